// The generated asset tree as a picture source, read from disk without a display: descriptions
// and markers as the loader reads them, and a picture counts as there only when every frame's
// PNG is there too. Records every id asked for that is missing. Scene tests only.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "presentation/animations.h"

namespace qh::testing {

class AssetTreePictures : public presentation::PictureSource {
 public:
  explicit AssetTreePictures(std::filesystem::path spritesFolder) : folder_(std::move(spritesFolder)) {}

  presentation::FrameArray GetFrames(const std::string& id, bool silent) const override {
    if (const auto it = cache_.find(id); it != cache_.end()) {
      if (!silent && (*it->second)[0].notFound) missing_.insert(id);
      return it->second;
    }
    auto frames = Load(id);
    if (!frames) {
      frames = std::make_shared<std::vector<presentation::FrameSpec>>(1);
      (*frames)[0].notFound = true;
    }
    cache_[id] = frames;
    if (!silent && (*frames)[0].notFound) missing_.insert(id);
    return frames;
  }
  bool HasSettingTemplate(const std::string&) const override { return false; }

  // Ids asked for without `silent` that do not exist (what would have shown the error picture).
  const std::set<std::string>& Missing() const { return missing_; }

 private:
  presentation::FrameArray Load(const std::string& id) const {
    const std::filesystem::path swf = folder_ / "swf";
    std::ifstream in(swf / (id + ".bytes"), std::ios::binary);
    if (in) {
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      std::string problem;
      const auto d = presentation::ParseAnimationDescription(bytes, &problem);
      if (!d) return nullptr;
      auto frames = std::make_shared<std::vector<presentation::FrameSpec>>(d->frames.size());
      for (std::size_t i = 0; i < d->frames.size(); ++i) {
        if (!std::filesystem::exists(swf / (id + "_" + std::to_string(i) + ".png"))) return nullptr;
        for (const presentation::MarkerRecord& m : d->frames[i].markers)
          (*frames)[i].details.push_back({m.name, presentation::MarkerTransform(m.a, m.b, m.c, m.d, m.tx, m.ty, 768)});
      }
      return frames;
    }
    for (const char* place : {"placeholders/", "", "index/"})
      if (std::filesystem::exists(folder_ / (std::string(place) + id + ".png"))) {
        auto frames = std::make_shared<std::vector<presentation::FrameSpec>>(1);
        (*frames)[0].useSpriteShader = true;
        return frames;
      }
    return nullptr;
  }

  std::filesystem::path folder_;
  mutable std::map<std::string, presentation::FrameArray> cache_;
  mutable std::set<std::string> missing_;
};

}  // namespace qh::testing
