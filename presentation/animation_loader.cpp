/*
 * Resolves a picture id to an array of frames, trying the cache, then an animation description,
 * then a still image, and last the error picture. LoadFrames reads and parses the description, and
 * BuildFrames joins its records with one texture per frame. Both caches hold shared pointers, and
 * ForgetUnused reads the reference counts to tell what is still in use outside them. The error
 * picture is loaded through its own path, because its own failure cannot be answered with itself.
 */
#include "presentation/animation_loader.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/resources.h"

namespace qh::presentation {

using platform::LogError;
using platform::LogWarning;

namespace {

std::string Folder(int ppu) { return "sprites_" + std::to_string(ppu); }

// Stands in when even "error_sprite" is missing from the assets: a magenta square, so the
// game still has something to draw and the log says what to fix.
FrameArray BuiltInErrorFrames(int ppu) {
  constexpr int kSize = 64;
  std::vector<std::uint32_t> px(kSize * kSize, 0xFFFF00FFu);
  auto sprite = platform::Sprite::Whole(platform::Texture::FromPixels(kSize, kSize, px, "error_sprite"),
                                        static_cast<float>(ppu), {0.5f, 0.5f}, "error_sprite_0");
  auto frames = std::make_shared<std::vector<FrameSpec>>(1);
  (*frames)[0].sprite = std::move(sprite);
  return frames;
}

}  // namespace

// Calls LoadFrames directly, since GetFrames sends this id back here. The result is cached even
// when it is the built-in square, so the load and its log line happen once.
FrameArray AnimationLoader::ErrorFrames() {
  const std::string kError = "error_sprite";
  if (const auto it = framesCache.find(kError); it != framesCache.end()) return it->second;
  FrameArray frames = LoadFrames(kError, defaultPixelsPerUnit);
  if (!frames || frames->empty() || !(*frames)[0].sprite || !(*frames)[0].sprite->texture) {
    LogError("Resource error_sprite does not exist: the assets are incomplete");
    frames = BuiltInErrorFrames(defaultPixelsPerUnit);
  }
  framesCache[kError] = frames;
  return frames;
}

FrameArray AnimationLoader::GetFrames(const std::string& id, bool silent) {
  if (const auto it = framesCache.find(id); it != framesCache.end()) return it->second;
  if (id == "error_sprite") return ErrorFrames();
  // A broken animation arrives here as the error array and is cached under its own id, so it is
  // parsed and logged once. An id with nothing behind it is not cached and is looked up again at
  // each request.
  if (FrameArray frames = LoadFrames(id, defaultPixelsPerUnit)) {
    framesCache[id] = frames;
    return frames;
  }
  auto cached = spriteCache.find(id);
  if (cached == spriteCache.end()) {
    const std::string folder = Folder(defaultPixelsPerUnit);
    // The first path that loads wins, so a placeholder hides the other two.
    for (const std::string& path : {folder + "/placeholders/" + id, folder + "/" + id, folder + "/index/" + id}) {
      platform::Texture texture = platform::Resources::LoadTexture(path);
      if (!texture) continue;
      cached = spriteCache
                   .emplace(id, platform::Sprite::Whole(std::move(texture), static_cast<float>(defaultPixelsPerUnit),
                                                        {0.5f, 0.5f}, id))
                   .first;
      break;
    }
  }
  if (cached == spriteCache.end()) {
    if (!silent) LogError("Resource " + id + " does not exist.");
    FrameArray error = ErrorFrames();
    // The mark lands on the one shared error array, so everyone holding that array sees it.
    if (!error->empty()) (*error)[0].notFound = true;
    return error;
  }
  // The sprite is cached but this array is new at each request, so marks made on it do not reach
  // later requests.
  auto frames = std::make_shared<std::vector<FrameSpec>>(1);
  (*frames)[0].sprite = cached->second;
  (*frames)[0].useSpriteShader = true;
  return frames;
}

// Gathers the unheld pictures of both caches, sorts them by the last look that found them held,
// and erases from the oldest until the rest fit. With three unheld pictures of 16 KB and keepBytes
// of 32 KB, one goes: 48 becomes 32, which is within the limit.
int AnimationLoader::ForgetUnused(std::size_t keepBytes) {
  ++looks_;
  // Counts four bytes per pixel, so 64 x 64 is 16384; a frame without a texture counts as zero.
  auto bytesOf = [](const std::shared_ptr<const platform::Sprite>& s) {
    return s && s->texture ? static_cast<std::size_t>(s->texture.Width()) * static_cast<std::size_t>(s->texture.Height()) * 4 : 0;
  };
  struct Unheld {
    std::uint64_t heldAt;
    std::size_t bytes;
    bool still;  // a still image (spriteCache), else an animation (framesCache)
    std::string id;
  };
  std::vector<Unheld> unheld;
  // Bound by reference on purpose: a copied pointer would raise the count and make everything look
  // held. The cache itself accounts for one reference, so more than one means an outside holder,
  // of the array or of a single sprite in it.
  for (const auto& [id, frames] : framesCache) {
    // The error picture carries its marks for as long as the loader lives.
    bool held = id == "error_sprite" || frames.use_count() > 1;
    std::size_t bytes = 0;
    for (const FrameSpec& f : *frames) {
      held = held || (f.sprite && f.sprite.use_count() > 1);
      bytes += bytesOf(f.sprite);
    }
    if (held)
      heldAt_[id] = looks_;
    else
      unheld.push_back({heldAt_[id], bytes, false, id});
  }
  // Still images live in a cache of their own: their looks are kept under keys of their own.
  for (const auto& [id, sprite] : spriteCache) {
    const std::string key = "still:" + id;
    if (sprite.use_count() > 1)
      heldAt_[key] = looks_;
    else
      unheld.push_back({heldAt_[key], bytesOf(sprite), true, id});
  }
  std::sort(unheld.begin(), unheld.end(), [](const Unheld& a, const Unheld& b) { return a.heldAt < b.heldAt; });
  std::size_t kept = 0;
  for (const Unheld& u : unheld) kept += u.bytes;
  int forgotten = 0;
  // Erasing waits until both maps have been walked, and uses the copied ids, because the key in
  // the map dies with its entry.
  for (const Unheld& u : unheld) {
    if (kept <= keepBytes) break;
    if (u.still) {
      spriteCache.erase(u.id);
      heldAt_.erase("still:" + u.id);
    } else {
      framesCache.erase(u.id);
      heldAt_.erase(u.id);
    }
    kept -= u.bytes;
    ++forgotten;
  }
  return forgotten;
}

bool AnimationLoader::HasFrames(const std::string& id) {
  // Asking loads the pictures as a side effect. An animation with no frames counts as present.
  const FrameArray frames = GetFrames(id, true);
  return frames->empty() || !(*frames)[0].notFound;
}

FrameArray AnimationLoader::LoadFrames(const std::string& id, int ppu) {
  const std::string path = Folder(ppu) + "/swf/" + id;
  const auto bytes = platform::Resources::LoadBytes(path);
  if (!bytes) return nullptr;
  std::string problem;
  const auto description = ParseAnimationDescription(*bytes, &problem);
  if (!description) {
    LogError("AnimationLoader - " + id + " has a broken description (" + problem + "); showing error_sprite");
    // Null sends ErrorFrames to the built-in square; asking for ErrorFrames from here would
    // recurse without end.
    if (id == "error_sprite") return nullptr;
    FrameArray error = ErrorFrames();
    if (!error->empty()) (*error)[0].notFound = true;
    return error;
  }
  // Another version is still shown, as long as its bytes parsed.
  if (description->version != MIN_VERSION)
    LogWarning("WARNING: AnimationLoader - " + id + " is version " + std::to_string(description->version) +
               " but expected version is " + std::to_string(MIN_VERSION));
  return BuildFrames(id, *description, ppu);
}

FrameArray AnimationLoader::BuildFrames(const std::string& id, const AnimationDescription& d, int ppu) {
  auto frames = std::make_shared<std::vector<FrameSpec>>(d.frames.size());
  const std::string folder = Folder(ppu) + "/swf/";
  for (std::size_t i = 0; i < d.frames.size(); ++i) {
    const FrameRecord& r = d.frames[i];
    FrameSpec& f = (*frames)[i];
    for (const MarkerRecord& m : r.markers)
      f.details.push_back({m.name, MarkerTransform(m.a, m.b, m.c, m.d, m.tx, m.ty, static_cast<float>(ppu))});
    f.padding = r.padding;
    const std::string name = id + "_" + std::to_string(i);
    platform::Texture texture = platform::Resources::LoadTexture(folder + name);
    // One missing picture gives up the whole animation, including frames already built.
    if (!texture) {
      LogError("AnimationLoader - picture " + folder + name + " of " + id + " is missing; showing error_sprite");
      if (id == "error_sprite") return nullptr;
      FrameArray error = ErrorFrames();
      if (!error->empty()) (*error)[0].notFound = true;
      return error;
    }
    // The file measures the pivot from the top and the sprite from the bottom, as fractions:
    // pivotY 50 in a height of 200 gives (200 - 50) / 200 = 0.75.
    auto sprite = platform::Sprite::Whole(std::move(texture), static_cast<float>(ppu),
                                          {r.pivotX / static_cast<float>(r.width),
                                           (static_cast<float>(r.height) - r.pivotY) / static_cast<float>(r.height)},
                                          name);
    f.sprite = std::move(sprite);
  }
  return frames;
}

}  // namespace qh::presentation
