#pragma once
// One reading of UTF-8 for every text a player types or a save holds: what counts as a character,
// what is not text at all, and where a limit cuts.
#include <cstddef>
#include <string>
#include <string_view>

namespace Utf8 {
/// Reads the code point at `s[i]`: its length in bytes, or 0 when the bytes there are not a
/// well-formed UTF-8 sequence (a stray continuation byte, an overlong form, a surrogate, a cut
/// sequence or a value beyond U+10FFFF). `cp` gets the code point when the length is not 0.
size_t Next(std::string_view s, size_t i, char32_t& cp);
/// True when all of `s` is well-formed UTF-8.
bool Valid(std::string_view s);
/// Code points in `s`; a byte that is not part of a well-formed sequence counts as one.
size_t Count(std::string_view s);
/// C0 controls (TAB and newlines too), DEL and the C1 controls: not text in a one-line field.
bool IsControl(char32_t cp);
/// `s` as a one-line text field keeps it: bytes that are not well-formed UTF-8 and control
/// characters are dropped, and at most `limit` code points are kept (0: no limit).
std::string Clean(std::string_view s, size_t limit = 0);
}  // namespace Utf8
