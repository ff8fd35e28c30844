// Plain PCM WAV files: 16-bit mono, the format the generated clips and the tests' clips use.
// No SDL here; the audio platform reads these files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace qh::sound {

// Samples in [-1, 1] (clipped beyond) as the bytes of a 16-bit mono WAV file.
std::vector<std::uint8_t> EncodeWav(std::span<const float> samples, int sampleRate);
// Writes the file, creating its folder; false when it could not be written.
bool WriteWav(const std::filesystem::path& file, std::span<const float> samples, int sampleRate);

}  // namespace qh::sound
