/*
 * Draws all numbers from one function-local generator, so the same seed and the same order of
 * calls repeat the same sequence.
 */
#include "engine/platform/Random.h"

std::mt19937& Random::Engine() {
  static std::mt19937 gen(12345u);
  return gen;
}

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(Engine());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // Inclusive of max: draw a 24-bit fraction over [0, 1].
  uint32_t bits = Engine()() >> 8;
  // Dividing by 2^24 - 1 makes the largest draw, 16777215, exactly 1.
  float f = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return min + (max - min) * f;
}

float Random::Value() { return Range(0.f, 1.f); }
