#pragma once
// Frame time of the running engine, read as Time::deltaTime and friends. Durations are seconds.
#include <cstdint>

struct Time {
  static inline float deltaTime = 0;          ///< this frame's step, scaled by timeScale
  static inline float unscaledDeltaTime = 0;  ///< this frame's step, unscaled
  static inline double time = 0;              ///< scaled seconds since the engine started
  static inline double unscaledTime = 0;
  static inline double realtimeSinceStartup = 0;  ///< advances with the unscaled step
  static inline float timeScale = 1;
  static inline int64_t frameCount = 0;       ///< frames begun so far; 1 during the first Tick
  static inline float fixedDeltaTime = 1.f / 60.f;

  static void Reset() {
    deltaTime = unscaledDeltaTime = 0;
    time = unscaledTime = realtimeSinceStartup = 0;
    timeScale = 1;
    frameCount = 0;
  }
};
