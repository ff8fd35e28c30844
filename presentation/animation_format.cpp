/*
 * Turns the binary animation description into records and back, and converts a stored marker
 * matrix into position, scale and rotation. Reader moves one position through the caller's bytes
 * and returns false when they run out; parsing stops at the first such failure or rejected value
 * and returns none of the frames read so far. Writer emits the fields in the same order, so the
 * two must change together. Markers stay as raw matrices in the records, because MarkerTransform
 * needs the pixels per unit.
 */
#include "presentation/animation_format.h"

#include <cassert>
#include <cmath>
#include <cstring>

namespace qh::presentation {

namespace {

// Bytes of the UTF-8 character that starts with `lead`; a broken lead counts as one byte.
std::size_t CharLength(std::uint8_t lead) { return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1; }

class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool U8(std::uint8_t& v) {
    // A failed read leaves both the position and the output as they were.
    if (pos_ + 1 > bytes_.size()) return false;
    v = bytes_[pos_++];
    return true;
  }
  bool I32(std::int32_t& v) {
    std::uint32_t u = 0;
    if (!U32(u)) return false;
    std::memcpy(&v, &u, 4);
    return true;
  }
  bool F32(float& v) {
    std::uint32_t u = 0;
    if (!U32(u)) return false;
    std::memcpy(&v, &u, 4);
    return true;
  }
  // `count` UTF-8 characters (a character is its lead byte and its continuation bytes).
  bool Chars(std::int32_t count, std::string& out) {
    const std::size_t start = pos_;
    for (std::int32_t i = 0; i < count; ++i) {
      // Only lead bytes are examined: for count 1 and the bytes C3 A9, the lead gives length 2 and
      // both bytes are taken. Running out of input leaves `out` unassigned.
      if (pos_ >= bytes_.size()) return false;
      const std::size_t length = CharLength(bytes_[pos_]);
      if (pos_ + length > bytes_.size()) return false;
      pos_ += length;
    }
    out.assign(reinterpret_cast<const char*>(bytes_.data() + start), pos_ - start);
    return true;
  }
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }

 private:
  bool U32(std::uint32_t& v) {
    if (pos_ + 4 > bytes_.size()) return false;
    // Built by shifts, so the host's byte order does not matter: 00 03 00 00 gives 3 << 8 = 768.
    // The casts come before the shifts because a high byte of hex 80 or more would overflow a
    // signed int.
    v = static_cast<std::uint32_t>(bytes_[pos_]) | static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8 |
        static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16 | static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24;
    pos_ += 4;
    return true;
  }
  // A view, not a copy: the caller's buffer must outlive the reader.
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

class Writer {
 public:
  void U8(std::uint8_t v) { out.push_back(v); }
  void I32(std::int32_t v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    U32(u);
  }
  void F32(float v) {
    std::uint32_t u;
    std::memcpy(&u, &v, 4);
    U32(u);
  }
  std::vector<std::uint8_t> out;

 private:
  void U32(std::uint32_t u) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
  }
};

// Counted as the reader counts, so any name read writes back to the same bytes.
int Utf8Length(const std::string& s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size(); i += CharLength(static_cast<std::uint8_t>(s[i]))) ++n;
  return n;
}

}  // namespace

std::optional<AnimationDescription> ParseAnimationDescription(std::span<const std::uint8_t> bytes, std::string* error) {
  Reader in(bytes);
  // The position is taken when the failure is reported, so for a rejected value it is the byte
  // just after that value.
  auto fail = [&](const std::string& what) -> std::optional<AnimationDescription> {
    if (error) *error = what + " at byte " + std::to_string(in.Position()) + " of " + std::to_string(bytes.size());
    return std::nullopt;
  };
  AnimationDescription d;
  std::uint8_t version = 0, frameCount = 0;
  if (!in.U8(version)) return fail("no version");
  if (!in.U8(frameCount)) return fail("no frame count");
  d.version = version;
  d.frames.reserve(frameCount);
  for (int i = 0; i < frameCount; ++i) {
    const std::string where = "frame " + std::to_string(i);
    FrameRecord f;
    std::uint8_t detailCount = 0;
    if (!in.I32(f.width) || !in.I32(f.height) || !in.F32(f.pivotX) || !in.F32(f.pivotY) || !in.I32(f.padding) ||
        !in.U8(detailCount))
      return fail("file ends inside the header of " + where);
    if (!std::isfinite(f.pivotX) || !std::isfinite(f.pivotY)) return fail(where + " has a pivot that is not a number");
    // BuildFrames divides the pivot by both sizes, so zero must not get through.
    if (f.width <= 0 || f.height <= 0)
      return fail(where + " has size " + std::to_string(f.width) + "x" + std::to_string(f.height));
    for (int k = 0; k < detailCount; ++k) {
      const std::string marker = where + " marker " + std::to_string(k);
      MarkerRecord m;
      std::uint8_t reserved = 0;
      std::int32_t nameLength = 0;
      if (!in.U8(reserved) || !in.I32(nameLength)) return fail("file ends inside " + marker);
      // A character takes at least one byte, so more characters than bytes left cannot be right. A
      // negative count has to be refused here, since Chars would read it as an empty name.
      if (nameLength < 0 || static_cast<std::size_t>(nameLength) > in.Remaining())
        return fail(marker + " has a name of " + std::to_string(nameLength) + " characters");
      if (!in.Chars(nameLength, m.name)) return fail("file ends inside the name of " + marker);
      if (!in.F32(m.a) || !in.F32(m.b) || !in.F32(m.c) || !in.F32(m.d) || !in.F32(m.tx) || !in.F32(m.ty))
        return fail("file ends inside the transform of " + marker);
      for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        if (!std::isfinite(v)) return fail(marker + " has a transform value that is not a number");
      f.markers.push_back(std::move(m));
    }
    d.frames.push_back(std::move(f));
  }
  return d;
}

std::vector<std::uint8_t> WriteAnimationDescription(const AnimationDescription& d) {
  assert(d.frames.size() <= 255);
  Writer w;
  w.U8(static_cast<std::uint8_t>(d.version));
  w.U8(static_cast<std::uint8_t>(d.frames.size()));
  for (const FrameRecord& f : d.frames) {
    assert(f.markers.size() <= 255);
    w.I32(f.width);
    w.I32(f.height);
    w.F32(f.pivotX);
    w.F32(f.pivotY);
    w.I32(f.padding);
    w.U8(static_cast<std::uint8_t>(f.markers.size()));
    for (const MarkerRecord& m : f.markers) {
      // The parser drops the reserved byte, so zero is written whatever the source file held.
      w.U8(0);
      w.I32(Utf8Length(m.name));
      for (char ch : m.name) w.U8(static_cast<std::uint8_t>(ch));
      for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) w.F32(v);
    }
  }
  // `out` is a member of a local, so without the move it would be copied.
  return std::move(w.out);
}

DetailTransform MarkerTransform(float a, float b, float c, float d, float tx, float ty, float ppu) {
  // The constants are the single-precision degree/radian factors the art pipeline used, so
  // angles near the 90-degree boundary fall on the same side.
  constexpr float kToDeg = 57.2957763671875f;
  constexpr float kToRad = 0.01745329238474369f;
  DetailTransform t;
  const float xLength = std::sqrt(a * a + c * c);
  t.scale = {xLength, std::sqrt(b * b + d * d), 1};
  if (xLength > 0) {
    // acos gives only 0 to 180 degrees; the sign of theta tells which half of the circle is meant.
    // With a = c = 0.7071, theta is -45 and phi 45, so the rotation is -45. With c = -0.7071,
    // theta is 45 and phi becomes 315, so the rotation is -315.
    const float theta = std::atan(-c / a);
    float phi = std::acos(std::fmax(-1.0f, std::fmin(1.0f, a / xLength)));
    const float phiDeg = phi * kToDeg;
    if ((theta < 0 && phiDeg > 90) || (theta > 0 && phiDeg < 90)) phi = (360 - phiDeg) * kToRad;
    t.rotDeg = -phi * kToDeg;
  }
  // The y axis flips from down to up: at 768 pixels per unit, (384, 192) becomes (0.5, -0.25).
  t.trans = {tx / ppu, -ty / ppu, 0};
  return t;
}

}  // namespace qh::presentation
