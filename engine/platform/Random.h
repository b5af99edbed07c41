#pragma once
// The one seeded generator of the game (--seed). Integer ranges exclude the maximum; float ranges
// include both ends.
#include <cstdint>
#include <random>

namespace Random {
std::mt19937& Engine();
void InitState(uint32_t seed);
/// [min, max) ; returns min when max <= min.
int Range(int min, int max);
/// [min, max].
float Range(float min, float max);
/// [0, 1].
float Value();
}  // namespace Random
