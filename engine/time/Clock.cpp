/*
 * Converts between UTC ticks and calendar fields with integer arithmetic, using Gregorian rules
 * for all dates. Current readings go through Get(), so an installed clock replaces the system one
 * for both UTC and local time. Local time is the UTC count shifted by the clock's offset before it
 * is split, so the resulting fields carry no zone.
 */
#include "engine/time/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

int64_t SystemClock::UtcNowTicks() const {
  using namespace std::chrono;
  auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  // One microsecond is 10 ticks of 100 ns.
  return Clock::kUnixEpochTicks + us * 10;
}

int64_t SystemClock::LocalOffsetSeconds() const {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Includes any daylight saving in force now, so the value can differ between calls.
  return local.tm_gmtoff;
}

namespace {
SystemClock gSystem;

// Days from 0001-01-01 for a proleptic Gregorian date.
int64_t DaysFromCivil(int y, int m, int d) {
  // Years run from March, which puts the leap day last; January and February belong to the year
  // before. For 0001-01-01, y becomes 0 and doy 306, so the result is 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // days since 0000-03-01 shifted to 0001-01-01
}
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
}  // namespace

namespace Clock {
IClock& Get() {
  IClock* installed = Context::Get().Find<IClock>();
  return installed ? *installed : gSystem;
}
int64_t UtcNowTicks() { return Get().UtcNowTicks(); }

LocalDateTime FromTicks(int64_t ticks) {
  // The fraction of a second is dropped here, so ToTicks(FromTicks(t)) gives back whole seconds
  // only.
  int64_t secs = ticks / kTicksPerSecond;
  int64_t days = secs / 86400;
  int64_t rem = secs % 86400;
  // Inverse of DaysFromCivil (Howard Hinnant's algorithm), relative to 0001-01-01.
  int64_t z = days + 306;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t y = yoe + era * 400;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Months count from March as 0, so 10 and 11 are January and February of the next year.
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp + (mp < 10 ? 3 : -9);
  y += (m <= 2);
  LocalDateTime t;
  t.year = static_cast<int>(y);
  t.month = static_cast<int>(m);
  t.day = static_cast<int>(d);
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem % 3600 / 60);
  t.second = static_cast<int>(rem % 60);
  static const int cum[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  // 1 March of a leap year is 59 + 1 + 1 = 61.
  t.dayOfYear = cum[t.month - 1] + t.day + (t.month > 2 && IsLeap(t.year) ? 1 : 0);
  return t;
}

int64_t ToTicks(const LocalDateTime& t) {
  int64_t days = DaysFromCivil(t.year, t.month, t.day);
  return ((days * 86400) + t.hour * 3600 + t.minute * 60 + t.second) * kTicksPerSecond;
}

LocalDateTime UtcNow() { return FromTicks(UtcNowTicks()); }
LocalDateTime LocalNow() { return FromTicks(UtcNowTicks() + Get().LocalOffsetSeconds() * kTicksPerSecond); }

std::string Format(const LocalDateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}
}  // namespace Clock
