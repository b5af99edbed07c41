/*
 * Turns a fetched JSON document into a flat map of text values, and reads one such text as a
 * boolean, a 64-bit integer or a double. Parsing is all or nothing: the first rule broken ends it
 * with a reason and no values. The three readings are independent of the parser and of each other;
 * they share only the trimming step and return nothing for text that does not convert. No state is
 * kept between calls apart from a cached locale for number parsing.
 */
#include "sdk/firebase/RemoteValues.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <locale.h>

#include "engine/platform/Json.h"

namespace firebase::remote_config {
namespace {
// The result is a view into the caller's text and must not outlive it. The unsigned casts keep
// bytes from 0x80 up, as in UTF-8 text, from comparing as negative and being trimmed.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// Only a is lowered, so b must be given in lower case. The final length test refuses a longer
// text: "yesterday" matches the three letters of "yes" but has nine.
bool EqualsNoCase(std::string_view a, const char* b) {
  size_t i = 0;
  for (; b[i]; ++i)
    if (i >= a.size() || std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return i == a.size();
}

bool GoodKey(const std::string& k) {
  if (k.empty() || k.size() > kMaxKeyLength || std::isdigit(static_cast<unsigned char>(k[0]))) return false;
  for (unsigned char c : k)
    if (!(std::isalnum(c) || c == '_')) return false;
  return true;
}

// strtod in the "C" locale whatever the process's locale is.
double CStrtod(const char* text, char** end) {
  // Made on the first call and kept for the life of the process. Under a locale with a decimal
  // comma, plain strtod would stop at the point in "1.5".
  static locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(0));
  return strtod_l(text, end, c);
}
}  // namespace

std::optional<RemoteValues> ParseRemoteDocument(std::string_view text, std::string& error) {
  // Tested before parsing, so an oversized text costs no parse; exactly 1048576 bytes still pass.
  if (text.size() > kMaxDocumentBytes) {
    error = "the document is larger than 1 MiB";
    return std::nullopt;
  }
  std::string why;
  auto doc = JsonUtil::Parse(text, &why);
  if (!doc) {
    error = "not JSON: " + why;
    return std::nullopt;
  }
  if (!doc->is_object()) {
    error = "the document is not a JSON object";
    return std::nullopt;
  }
  auto entries = doc->find("entries");
  if (entries == doc->end() || !entries->is_object()) {
    error = "the document has no \"entries\" object";
    return std::nullopt;
  }
  if (entries->size() > kMaxEntries) {
    error = "more than 3000 entries";
    return std::nullopt;
  }
  RemoteValues values;
  for (auto it = entries->begin(); it != entries->end(); ++it) {
    const std::string& key = it.key();
    // Checked before the null test, whose message repeats the key in full; here the key may be of
    // any length, so its message is cut to 64 characters.
    if (!GoodKey(key)) {
      error = "entries: key '" + key.substr(0, 64) + "' is not 1 to 256 letters, digits or underscores starting with a letter or underscore";
      return std::nullopt;
    }
    const Json& v = it.value();
    if (v.is_null()) {
      error = "entries." + key + ": null is not a value";
      return std::nullopt;
    }
    // Strings are taken without their quotes, while dump would keep them: "abc" stays abc, and [1,
    // 2] becomes [1,2].
    values[key] = v.is_string() ? v.get<std::string>() : v.dump();
  }
  return values;
}

std::optional<bool> ToBoolean(std::string_view text) {
  const std::string_view t = Trim(text);
  for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
    if (EqualsNoCase(t, yes)) return true;
  for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
    if (EqualsNoCase(t, no)) return false;
  return std::nullopt;
}

std::optional<int64_t> ToLong(std::string_view text) {
  std::string_view t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    t.remove_prefix(1);
  }
  if (t.empty()) return std::nullopt;
  // Accumulated as a negative number, which reaches the one value more than the positive side.
  int64_t v = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return std::nullopt;
    const int d = c - '0';
    // Tests that the next step fits before taking it. With v at -922337203685477580, the digit 8
    // lands exactly on INT64_MIN and passes, while 9 is refused.
    if (v < (INT64_MIN + d) / 10) return std::nullopt;
    v = v * 10 - d;
  }
  if (!negative) {
    // This magnitude exists only on the negative side, so "9223372036854775808" is refused and the
    // same digits after a minus sign are accepted.
    if (v == INT64_MIN) return std::nullopt;
    return -v;
  }
  return v;
}

std::optional<double> ToDouble(std::string_view text) {
  std::string t(Trim(text));
  size_t at = 0;
  bool negative = false;
  // The sign is taken off by hand so that the tests below see the number's first character; a
  // second sign then fails them.
  if (at < t.size() && (t[at] == '+' || t[at] == '-')) negative = t[at++] == '-';
  const std::string rest = t.substr(at);
  if (rest == "NaN") return std::nan("");
  if (rest == "Infinity") return negative ? -HUGE_VAL : HUGE_VAL;
  // Only what the vendor's reader takes may reach strtod (which would also read "inf" or "nan(1)").
  if (rest.empty() || !(std::isdigit(static_cast<unsigned char>(rest[0])) || rest[0] == '.')) return std::nullopt;
  std::string body = rest;
  if (char last = body.back(); last == 'f' || last == 'F' || last == 'd' || last == 'D') {
    const bool hex = body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X');
    // In a hex number a final f or d may be a digit, so it counts as a suffix only once there is
    // an exponent: "0x1p3f" becomes "0x1p3", which is 8, while "0x1f" keeps its f and is refused
    // below.
    if (!hex || body.find_first_of("pP") != std::string::npos) body.pop_back();
  }
  const bool hex = body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X');
  if (hex && body.find_first_of("pP") == std::string::npos) return std::nullopt;  // a hex number needs its exponent
  if (body.empty() || body.find_first_of(" \t\r\n") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  double v = CStrtod(body.c_str(), &end);
  // The whole body must be used up: "1.2.3" stops at its second point, "1.5ff" at the f left after
  // one suffix is removed, and "." converts nothing.
  if (!end || *end != 0 || end == body.c_str()) return std::nullopt;
  return negative ? -v : v;
}

}  // namespace firebase::remote_config
