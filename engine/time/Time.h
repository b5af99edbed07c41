#pragma once
// Frame time, read as Time::deltaTime and friends. Durations are seconds.
//
// Every Engine owns its clock (a TimeState). The Time fields read and write the clock of the
// current engine, so creating a second engine never resets a running one, and the frames of one
// engine never move another's clock. With no engine current, reads see a stopped clock and
// writes are dropped.
//
// The clock stays finite: a frame's step must be a finite number of seconds, at least 0 (others
// are refused with an error line and the frame takes no time) and is clamped to kMaxStep; a time
// scale must be finite and between 0 and kMaxTimeScale (others are refused with an error line and
// the scale is kept).
#include <cstdint>
#include <type_traits>

#include "engine/platform/Context.h"

/// One engine's clock. The engine advances it at the start of each Tick.
struct TimeState {
  float deltaTime = 0;              ///< this frame's step, scaled by timeScale
  float unscaledDeltaTime = 0;      ///< this frame's step, unscaled
  double time = 0;                  ///< scaled seconds since the engine started
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;  ///< advances with the unscaled step
  float timeScale = 1;
  int64_t frameCount = 0;           ///< frames begun so far; 1 during the first Tick
  float fixedDeltaTime = 1.f / 60.f;

  /// The longest step a frame takes, seconds: ten times the longest a run may ask for (--dt).
  static constexpr float kMaxStep = 10.f;
  static constexpr float kMaxTimeScale = 100.f;
  /// True for a time scale the clock takes; false (with an error line naming `who`) otherwise.
  static bool AcceptTimeScale(float scale, const char* who);
};

class Time {
 public:
  /// One value of the current engine's clock; reads and assigns like the plain number.
  template <class T, T TimeState::*M>
  class Field {
   public:
    constexpr Field() = default;
    // Not copyable: `auto x = Time::deltaTime` would hold a live view, not this frame's number.
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    operator T() const { return State().*M; }  // NOLINT: reads like the number it stands for
    Field& operator=(T v) {
      if constexpr (std::is_same_v<T, float>) {
        if constexpr (M == &TimeState::timeScale)
          if (!TimeState::AcceptTimeScale(v, "Time.timeScale")) return *this;
      }
      if (TimeState* t = Context::Get().time) t->*M = v;
      return *this;
    }
    Field& operator+=(T v) { return *this = static_cast<T>(*this) + v; }
    Field& operator-=(T v) { return *this = static_cast<T>(*this) - v; }
    Field& operator++() { return *this += T(1); }
    T operator++(int) {
      T old = *this;
      *this += T(1);
      return old;
    }
  };

  static inline Field<float, &TimeState::deltaTime> deltaTime;
  static inline Field<float, &TimeState::unscaledDeltaTime> unscaledDeltaTime;
  static inline Field<double, &TimeState::time> time;
  static inline Field<double, &TimeState::unscaledTime> unscaledTime;
  static inline Field<double, &TimeState::realtimeSinceStartup> realtimeSinceStartup;
  static inline Field<float, &TimeState::timeScale> timeScale;
  static inline Field<int64_t, &TimeState::frameCount> frameCount;
  static inline Field<float, &TimeState::fixedDeltaTime> fixedDeltaTime;

  /// The clock the fields read: the current engine's, or a stopped one when there is none.
  static const TimeState& State() {
    const TimeState* t = Context::Get().time;
    return t ? *t : kStopped;
  }

 private:
  static inline const TimeState kStopped{};
};
