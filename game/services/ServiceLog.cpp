/*
 * Prefixes service log lines with the run's time before handing them to the global log functions,
 * and formats numbers through std::to_chars.
 */
#include "game/services/ServiceLog.h"

#include <charconv>
#include <cstdio>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace {
template <class T>
std::string Shortest(T v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero; r.ptr marks the end.
  return std::string(buf, r.ptr);
}
}  // namespace

std::string ServiceLog::Stamp() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "[%8.3f] ", Time::State().unscaledTime);
  return buf;
}

void ServiceLog::Line(std::string_view text) { ::Log(Stamp() + std::string(text)); }
void ServiceLog::Error(std::string_view text) { ::LogError(Stamp() + std::string(text)); }
// Stays a float: 0.1f gives "0.1", but widened to double it would give "0.10000000149011612".
std::string ServiceLog::NumberText(float value) { return Shortest(value); }
std::string ServiceLog::NumberText(double value) { return Shortest(value); }
