#include "engine/platform/JsonReader.h"

#include <set>

bool JsonReader::Fail(const std::string& field, const std::string& why) {
  if (ok) error = file + ": " + field + ": " + why;
  ok = false;
  return false;
}

bool JsonReader::OnlyKeys(const Json& j, const std::string& field, std::initializer_list<const char*> keys) {
  if (!j.is_object()) return Fail(field, "must be an object");
  const std::set<std::string> allowed(keys.begin(), keys.end());
  for (auto it = j.begin(); it != j.end(); ++it)
    if (!allowed.count(it.key())) return Fail(field.empty() ? it.key() : field + "." + it.key(), "unknown key");
  return true;
}
