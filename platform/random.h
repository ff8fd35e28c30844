// Uniform random numbers for the scene (never for the story rules, which are deterministic).
// One generator per process; a fixed-step run seeds it with a constant so it replays exactly.
#pragma once

#include <cstdint>

namespace qh::platform::Random {

void InitState(std::uint32_t seed);
float Value();                                 // [0, 1]
float Range(float min, float max);             // [min, max]
int Range(int minInclusive, int maxExclusive); // minInclusive when the range is empty

}  // namespace qh::platform::Random
