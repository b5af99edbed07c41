#pragma once
// Where the repository's files are, for tests that read shipped content.
#include <cstdlib>
#include <string>

inline std::string SourceDir() {
  const char* s = std::getenv("LOOTRUN_SOURCE_DIR");
  return s && *s ? s : ".";
}
inline std::string DataDir() { return SourceDir() + "/data"; }
