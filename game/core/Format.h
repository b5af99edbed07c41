#pragma once
// Numbers as the game's log lines and labels print them: shortest form, no trailing zeros ("7.5", "10").
#include <charconv>
#include <string>

inline std::string FormatNumber(double v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
inline std::string FormatNumber(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}
