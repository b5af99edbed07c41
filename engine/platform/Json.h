#pragma once
// JSON helpers over nlohmann/json that never throw: outside text (saves, remote documents, data
// files) is parsed with a reason on failure, and fields are read with a fallback.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

namespace JsonUtil {
/// Deepest nesting Parse accepts: printing or comparing a value recurses once per level, so a
/// hostile file nested a million deep would overflow the stack long after it parsed.
constexpr size_t kMaxDepth = 256;
/// True when arrays and objects in `text` nest deeper than `maxDepth` (strings are skipped).
bool TooDeep(std::string_view text, size_t maxDepth = kMaxDepth);
/// Parses `text`; on failure (also when nested deeper than kMaxDepth) returns nothing and puts the
/// reason into `error` (when given).
std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
std::optional<OrderedJson> ParseOrdered(std::string_view text, std::string* error = nullptr);
/// Parses `text` as Parse does; when that fails, tries once more with every string value that
/// does not read (a lone-surrogate escape such as "\udc80", a bad escape, bytes that are not
/// UTF-8, a raw control character) replaced by null, and a key with such parts given U+FFFD in
/// their place. Each replaced value's path ("name", "list[2].name") goes into `dropped`. For
/// stored records: one unreadable text must not cost every other field.
std::optional<Json> ParseSalvaging(std::string_view text, std::vector<std::string>& dropped, std::string* error = nullptr);
/// Reads and parses a file through JsonReader::LoadFile (a regular file of at most
/// Files::kDefaultMaxBytes); the error names the file.
std::optional<Json> ParseFile(const std::string& path, std::string* error = nullptr);

/// obj[key] as T when present and of a fitting type, else `fallback`.
template <class T, class J>
T Get(const J& obj, std::string_view key, T fallback) {
  if (!obj.is_object()) return fallback;
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  const auto& v = *it;
  if constexpr (std::is_same_v<T, bool>) {
    return v.is_boolean() ? v.template get<bool>() : fallback;
  } else if constexpr (std::is_integral_v<T>) {
    // A number beyond T is the fallback: the conversion would wrap or, from a double, be undefined.
    const double hi = std::ldexp(1.0, std::numeric_limits<T>::digits), lo = std::is_signed_v<T> ? -hi : 0.0;
    if (v.is_number_unsigned()) {
      const auto u = v.template get<unsigned long long>();
      return static_cast<double>(u) < hi ? static_cast<T>(u) : fallback;
    }
    if (v.is_number_integer()) {
      const auto n = v.template get<long long>();
      return static_cast<double>(n) >= lo && static_cast<double>(n) < hi ? static_cast<T>(n) : fallback;
    }
    if (v.is_number_float()) {
      const double d = v.template get<double>();
      return d >= lo && d < hi ? static_cast<T>(d) : fallback;
    }
    return fallback;
  } else if constexpr (std::is_floating_point_v<T>) {
    return v.is_number() ? v.template get<T>() : fallback;
  } else if constexpr (std::is_same_v<T, std::string>) {
    return v.is_string() ? v.template get<std::string>() : fallback;
  } else {
    try {
      return v.template get<T>();
    } catch (const std::exception&) {
      return fallback;
    }
  }
}
}  // namespace JsonUtil
