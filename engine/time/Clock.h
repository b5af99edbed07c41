#pragma once
// Wall-clock readings for expiries and event times. UTC ticks count 100 ns since 0001-01-01 00:00 UTC,
// the unit the game's stored times and event-server times use. Tests install a FakeClock (ClockScope).
#include <cstdint>
#include <string>

#include "engine/platform/Context.h"

struct LocalDateTime {
  int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int dayOfYear = 1;
};

class IClock {
 public:
  virtual ~IClock() = default;
  virtual int64_t UtcNowTicks() const = 0;
  /// Offset of local time from UTC, in seconds.
  virtual int64_t LocalOffsetSeconds() const = 0;
};

class SystemClock final : public IClock {
 public:
  int64_t UtcNowTicks() const override;
  int64_t LocalOffsetSeconds() const override;
};

/// Starts at a given instant and moves only when told (the engine advances it with the frames).
class FakeClock final : public IClock {
 public:
  explicit FakeClock(int64_t startTicks = kDefaultStart, int64_t offsetSeconds = 0)
      : ticks_(startTicks), offset_(offsetSeconds) {}
  int64_t UtcNowTicks() const override { return ticks_; }
  int64_t LocalOffsetSeconds() const override { return offset_; }
  void Advance(double seconds) { ticks_ += static_cast<int64_t>(seconds * 1e7); }
  void SetTicks(int64_t t) { ticks_ = t; }
  /// 2026-01-01 00:00:00 UTC.
  static constexpr int64_t kDefaultStart = 639028224000000000LL;

 private:
  int64_t ticks_;
  int64_t offset_;
};

/// Installs a clock for the guard's life, and puts the one before back when it goes:
/// `FakeClock clock; ClockScope use(&clock);` (tests, and a fixed-step run's game time).
using ClockScope = Context::Use<IClock>;

namespace Clock {
constexpr int64_t kTicksPerSecond = 10'000'000;
/// Ticks at 1970-01-01 00:00:00 UTC.
constexpr int64_t kUnixEpochTicks = 621355968000000000LL;

/// The clock in use: the one installed (a ClockScope), else the system clock.
IClock& Get();

int64_t UtcNowTicks();
LocalDateTime LocalNow();
LocalDateTime UtcNow();
/// Calendar fields of a tick count (no time-zone shift applied).
LocalDateTime FromTicks(int64_t ticks);
int64_t ToTicks(const LocalDateTime& t);
/// "2026-01-31 13:05:09".
std::string Format(const LocalDateTime& t);
}  // namespace Clock
