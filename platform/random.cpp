/*
 * Draws numbers from one shared Mersenne Twister, so a draw by one caller shifts what the next
 * receives.
 */
#include "platform/random.h"

#include <random>

namespace qh::platform::Random {

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator(12345u);
  return generator;
}
}  // namespace

void InitState(std::uint32_t seed) { Generator().seed(seed); }

float Value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(Generator()); }

float Range(float min, float max) { return min + (max - min) * Value(); }

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

}  // namespace qh::platform::Random
