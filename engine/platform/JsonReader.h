#pragma once
// A strict reader of one JSON file's document: the first failure is kept as "file: field: reason"
// and every check returns false once one has failed, so a loader chains its checks and reports one
// clear line. Loaders derive from it for their own field kinds.
#include <initializer_list>
#include <string>

#include "engine/platform/Json.h"

struct JsonReader {
  JsonReader(const std::string& file, std::string& error) : file(file), error(error) {}

  const std::string& file;
  std::string& error;
  bool ok = true;

  /// Records the first failure; always false.
  bool Fail(const std::string& field, const std::string& why);
  /// `j` is an object holding no key but these (`field` names it in a failure; "" for the top).
  bool OnlyKeys(const Json& j, const std::string& field, std::initializer_list<const char*> keys);
};
