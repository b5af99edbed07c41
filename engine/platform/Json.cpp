#include "engine/platform/Json.h"

#include "engine/platform/Files.h"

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

std::optional<Json> JsonUtil::ParseFile(const std::string& path, std::string* error) {
  auto text = Files::Read(path);
  if (!text) {
    if (error) *error = path + ": cannot be read";
    return std::nullopt;
  }
  std::string why;
  auto j = Parse(*text, &why);
  if (!j && error) *error = path + ": " + why;
  return j;
}
