/*
 * Builds a mono 16-bit PCM WAV image in memory, header first and then the samples, and saves it
 * with a single write.
 */
#include "sound/wav_file.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string_view>

namespace qh::sound {

namespace {

// Lowest byte first, as RIFF requires, whatever the host's byte order: 44100 in 4 bytes becomes 44
// AC 00 00.
void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}
void Put(std::vector<std::uint8_t>& out, std::string_view tag) {
  for (char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(std::span<const float> samples, int sampleRate) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  Put(out, "RIFF");
  // Counts the bytes after this field: the 44-byte header less 8 for tag and size, plus the data;
  // two samples give 40.
  Put(out, 36 + dataBytes, 4);
  Put(out, "WAVE");
  Put(out, "fmt ");
  Put(out, 16, 4);  // chunk size
  Put(out, 1, 2);   // PCM
  Put(out, 1, 2);   // mono
  Put(out, static_cast<std::uint32_t>(sampleRate), 4);
  Put(out, static_cast<std::uint32_t>(sampleRate * 2), 4);  // bytes per second
  Put(out, 2, 2);                                            // bytes per frame
  Put(out, 16, 2);                                           // bits per sample
  Put(out, "data");
  Put(out, dataBytes, 4);
  for (const float s : samples) {
    // Infinities become silence too, not full scale; clamp would let NaN through to lrint.
    const float clipped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    const auto v = static_cast<std::int16_t>(std::lrint(clipped * 32767.0f));
    Put(out, static_cast<std::uint16_t>(v), 2);
  }
  return out;
}

bool WriteWav(const std::filesystem::path& file, std::span<const float> samples, int sampleRate) {
  std::error_code ec;
  // An error here does not throw: if the folder is still missing, the stream fails to open and the
  // result is false.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const auto bytes = EncodeWav(samples, sampleRate);
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace qh::sound
