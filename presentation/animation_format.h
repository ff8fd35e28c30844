// The binary animation description: how many frames an animation has, each frame's picture
// size and pivot, and the named markers other pictures attach to. Reading never trusts the
// bytes: a short or inconsistent file is refused with a message saying where it broke.
//
// Layout (little-endian; int32, float32):
//   version u8 | frameCount u8 | frameCount x {
//     width i32 | height i32 | pivotX f32 | pivotY f32 | padding i32 | detailCount u8 |
//     detailCount x { reserved u8 | nameLength i32 | name (nameLength UTF-8 characters) |
//                     a b c d f32 (2x2 linear part) | tx ty f32 (pixels, y down) } }
// No SDL and no files here: the parser is shared by the loader, the asset generator and the
// fuzz target.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "util/geometry.h"

namespace qh::presentation {

struct DetailTransform {
  util::Vector3 trans;               // scene units
  util::Vector3 scale{1, 1, 1};
  float rotDeg = 0;
};

struct FrameDetail {
  std::string id;
  DetailTransform transform;
};

// A marker as stored in the file.
struct MarkerRecord {
  std::string name;
  float a = 1, b = 0, c = 0, d = 1;
  float tx = 0, ty = 0;
};

struct FrameRecord {
  std::int32_t width = 0, height = 0;
  float pivotX = 0, pivotY = 0;  // pixels from the left and from the top
  std::int32_t padding = 0;
  std::vector<MarkerRecord> markers;
};

struct AnimationDescription {
  int version = 4;
  std::vector<FrameRecord> frames;
};

// Refuses (nullopt, `error` says why and where) a file that ends early, a frame with a size
// that is not positive, or a marker name whose length is negative or runs past the end.
std::optional<AnimationDescription> ParseAnimationDescription(std::span<const std::uint8_t> bytes, std::string* error);
// The exact bytes of a description; frames and markers beyond 255 are refused by assert.
std::vector<std::uint8_t> WriteAnimationDescription(const AnimationDescription& description);

// The marker's 2x2 matrix and translation as position, scale and rotation, at `ppu` pixels per
// scene unit. A matrix with no x column (a = c = 0) has no angle: rotation 0.
DetailTransform MarkerTransform(float a, float b, float c, float d, float tx, float ty, float ppu);

}  // namespace qh::presentation
