// A picture source holding just the pictures a test names, with their frame counts and
// markers; anything else answers as the loader does for a missing id. Scene tests only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "presentation/animations.h"

namespace qh::testing {

using presentation::FrameArray;
using presentation::FrameDetail;
using presentation::FrameSpec;

class FakePictures : public presentation::PictureSource {
 public:
  // `frames` pictures, each carrying the named markers at the origin.
  FakePictures& Add(const std::string& id, int frames = 1, const std::vector<std::string>& markers = {}) {
    auto array = std::make_shared<std::vector<FrameSpec>>(static_cast<std::size_t>(frames));
    for (FrameSpec& f : *array)
      for (const std::string& m : markers) f.details.push_back({m, {}});
    pictures_[id] = array;
    return *this;
  }
  FakePictures& AddAll(std::initializer_list<std::string> ids) {
    for (const std::string& id : ids) Add(id);
    return *this;
  }
  FakePictures& AddTemplate(const std::string& path) {
    templates_.insert(path);
    return *this;
  }

  FrameArray GetFrames(const std::string& id, bool) const override {
    if (const auto it = pictures_.find(id); it != pictures_.end()) return it->second;
    auto error = std::make_shared<std::vector<FrameSpec>>(1);
    (*error)[0].notFound = true;
    return error;
  }
  bool HasSettingTemplate(const std::string& path) const override { return templates_.count(path) != 0; }

 private:
  std::map<std::string, FrameArray> pictures_;
  std::set<std::string> templates_;
};

}  // namespace qh::testing
