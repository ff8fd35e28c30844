// Animation descriptions come from asset files that may be damaged: any bytes must parse or
// be refused with a message, and whatever parses must write out to bytes that read back the
// same (the reserved marker byte is the one thing not kept).
#include <cstdint>
#include <span>
#include <vector>
#include <string>

// The parser needs no SDL; the fuzz build has no scene library, so it is compiled in here.
#include "presentation/animation_format.cpp"

using namespace qh::presentation;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto parsed = ParseAnimationDescription(std::span(data, size), &error);
  if (!parsed) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  const auto bytes = WriteAnimationDescription(*parsed);
  if (bytes.size() > size) __builtin_trap();
  const auto again = ParseAnimationDescription(bytes, &error);
  if (!again || WriteAnimationDescription(*again) != bytes) __builtin_trap();
  for (const FrameRecord& f : parsed->frames)
    for (const MarkerRecord& m : f.markers) {
      const DetailTransform t = MarkerTransform(m.a, m.b, m.c, m.d, m.tx, m.ty, 768);
      if (t.rotDeg != t.rotDeg) __builtin_trap();  // a finite matrix always has an angle
    }
  return 0;
}
