#include "engine/platform/Json.h"

#include "engine/platform/Files.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/Utf8.h"

#include <algorithm>

bool JsonUtil::TooDeep(std::string_view text, size_t maxDepth) {
  size_t depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

namespace {
std::string DepthReason() { return "nested deeper than " + std::to_string(JsonUtil::kMaxDepth) + " levels"; }

// Where a text stops being JSON, as line and column only: the parser's own message quotes what it
// read last, which may be a key or a token of the file, and error lines get logged.
template <class J>
std::string WhereItBroke(std::string_view text) {
  size_t at = text.size();
  try {
    J ignored = J::parse(text.begin(), text.end());
    (void)ignored;
  } catch (const nlohmann::json::parse_error& e) {
    at = e.byte > 0 ? std::min(text.size(), static_cast<size_t>(e.byte - 1)) : 0;
  } catch (const std::exception&) {
  }
  size_t line = 1, column = 1;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') ++line, column = 1;
    else ++column;
  }
  return "not valid JSON at line " + std::to_string(line) + ", column " + std::to_string(column);
}
}  // namespace

std::optional<Json> JsonUtil::Parse(std::string_view text, std::string* error) {
  if (TooDeep(text)) {
    if (error) *error = DepthReason();
    return std::nullopt;
  }
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    if (error) *error = WhereItBroke<Json>(text);
    return std::nullopt;
  }
  return j;
}

std::optional<OrderedJson> JsonUtil::ParseOrdered(std::string_view text, std::string* error) {
  if (TooDeep(text)) {
    if (error) *error = DepthReason();
    return std::nullopt;
  }
  OrderedJson j = OrderedJson::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = WhereItBroke<OrderedJson>(text);
    return std::nullopt;
  }
  return j;
}

namespace {
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a \uXXXX escape at `s[i]` (at the backslash); -1 when it is not one.
long Escape(std::string_view s, size_t i) {
  if (i + 6 > s.size() || s[i] != '\\' || s[i + 1] != 'u') return -1;
  long v = 0;
  for (size_t k = i + 2; k < i + 6; ++k) {
    int h = Hex(s[k]);
    if (h < 0) return -1;
    v = v * 16 + h;
  }
  return v;
}

// The length of the readable piece of string content at `s[i]` (an escape, a character), or 0.
size_t ReadablePiece(std::string_view s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if (c == '\\') {
    if (i + 1 >= s.size()) return 0;
    if (std::string_view("\"\\/bfnrt").find(s[i + 1]) != std::string_view::npos) return 2;
    long v = Escape(s, i);
    if (v < 0 || (v >= 0xDC00 && v <= 0xDFFF)) return 0;
    if (v < 0xD800 || v > 0xDBFF) return 6;
    long low = Escape(s, i + 6);  // a high surrogate needs its low half
    return low >= 0xDC00 && low <= 0xDFFF ? 12 : 0;
  }
  if (c < 0x20) return 0;
  char32_t cp;
  return Utf8::Next(s, i, cp);
}

// Rewrites the text with unreadable string values as null (see ParseSalvaging).
std::string Salvage(std::string_view t, std::vector<std::string>& dropped) {
  struct Level {
    bool array;
    size_t index = 0;
    std::string key;
  };
  std::vector<Level> stack;
  auto path = [&] {
    std::string p;
    for (const Level& l : stack) p += l.array ? "[" + std::to_string(l.index) + "]" : (p.empty() ? "" : ".") + l.key;
    return p;
  };
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size();) {
    const char c = t[i];
    if (c != '"') {
      if (c == '{' || c == '[') stack.push_back(Level{c == '[', 0, {}});
      else if ((c == '}' || c == ']') && !stack.empty()) stack.pop_back();
      else if (c == ',' && !stack.empty() && stack.back().array) ++stack.back().index;
      out += c;
      ++i;
      continue;
    }
    // A string: find its end, noting whether every piece reads.
    size_t j = i + 1;
    bool readable = true;
    std::string repaired = "\"";
    while (j < t.size() && t[j] != '"') {
      size_t n = ReadablePiece(t, j);
      if (n == 0) {
        readable = false;
        repaired += "\\ufffd";
        // Skip the whole escape or the one bad byte.
        n = t[j] == '\\' && j + 1 < t.size() ? (t[j + 1] == 'u' && Escape(t, j) >= 0 ? 6 : 2) : 1;
      } else {
        repaired.append(t.substr(j, n));
      }
      j += n;
    }
    const size_t end = std::min(j + 1, t.size());
    size_t after = end;
    while (after < t.size() && (t[after] == ' ' || t[after] == '\t' || t[after] == '\n' || t[after] == '\r')) ++after;
    const bool isKey = after < t.size() && t[after] == ':' && !stack.empty() && !stack.back().array;
    if (isKey) {
      repaired += '"';
      // The key as the parser will read it, for the paths of what follows.
      auto k = JsonUtil::Parse(repaired);
      stack.back().key = k && k->is_string() ? k->get<std::string>() : "?";
      out += readable ? std::string(t.substr(i, end - i)) : repaired;
    } else if (readable) {
      out.append(t.substr(i, end - i));
    } else {
      dropped.push_back(path());
      out += "null";
    }
    i = end;
  }
  return out;
}
}  // namespace

std::optional<Json> JsonUtil::ParseSalvaging(std::string_view text, std::vector<std::string>& dropped, std::string* error) {
  std::string why;
  if (auto j = Parse(text, &why)) return j;
  std::vector<std::string> paths;
  const std::string repaired = Salvage(text, paths);
  auto j = paths.empty() && repaired == text ? std::nullopt : Parse(repaired);
  if (!j) {
    if (error) *error = why;
    return std::nullopt;
  }
  dropped.insert(dropped.end(), paths.begin(), paths.end());
  return j;
}

std::optional<Json> JsonUtil::ParseFile(const std::string& path, std::string* error) {
  JsonErrors errors(JsonErrors::Keep::First);
  auto j = JsonReader::LoadFile(path, Files::kDefaultMaxBytes, errors);
  if (error) *error = errors.First();
  return j;
}
