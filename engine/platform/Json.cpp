#include "engine/platform/Json.h"

#include "engine/platform/Files.h"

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
}  // namespace

std::optional<Json> JsonUtil::Parse(std::string_view text, std::string* error) {
  if (TooDeep(text)) {
    if (error) *error = DepthReason();
    return std::nullopt;
  }
  Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    if (error) {
      try {
        Json ignored = Json::parse(text.begin(), text.end());
        (void)ignored;
      } catch (const std::exception& e) {
        *error = e.what();
      }
    }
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
    if (error) {
      try {
        OrderedJson ignored = OrderedJson::parse(text.begin(), text.end());
        (void)ignored;
      } catch (const std::exception& e) {
        *error = e.what();
      }
    }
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
