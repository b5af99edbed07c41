/*
 * Next decodes one code point, and Valid, Count and Clean walk a string by the length it returns,
 * so they agree on what is malformed.
 */
#include "engine/platform/Utf8.h"

size_t Utf8::Next(std::string_view s, size_t i, char32_t& cp) {
  if (i >= s.size()) return 0;
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  size_t len;
  char32_t min;
  // The lead byte fixes the length, the smallest value allowed at that length and the first
  // payload bits: E2 82 AC starts with cp = 2 and ends as 0x20AC.
  if (c >= 0xC2 && c <= 0xDF) len = 2, min = 0x80, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF) len = 3, min = 0x800, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4) len = 4, min = 0x10000, cp = c & 0x07;
  else return 0;  // a continuation byte, C0/C1 (always overlong) or F5..FF
  if (i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // The min test catches overlong forms the lead byte lets through: E0 80 80 decodes to 0, below
  // 0x800.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

bool Utf8::Valid(std::string_view s) {
  char32_t cp;
  for (size_t i = 0; i < s.size();) {
    size_t n = Next(s, i, cp);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

size_t Utf8::Count(std::string_view s) {
  size_t count = 0;
  char32_t cp;
  for (size_t i = 0; i < s.size(); ++count) {
    size_t n = Next(s, i, cp);
    // Stepping one byte past a bad one keeps the loop moving.
    i += n ? n : 1;
  }
  return count;
}

bool Utf8::IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

std::string Utf8::Clean(std::string_view s, size_t limit) {
  std::string out;
  size_t kept = 0;
  char32_t cp;
  for (size_t i = 0; i < s.size() && (limit == 0 || kept < limit);) {
    size_t n = Next(s, i, cp);
    if (n == 0) {
      ++i;
      continue;
    }
    if (!IsControl(cp)) {
      out.append(s.substr(i, n));
      ++kept;
    }
    i += n;
  }
  return out;
}
