// One map file's text (parsed and checked as the loader does).
#include "fuzz/FuzzSupport.h"
#include "game/data/ContentLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<ContentError> errors;
  auto m = ContentLoader::ParseMap(fuzz::Text(data, size), "map.json", errors);
  fuzz::Check(m.has_value() == errors.empty(), "a map is refused with a reason, or accepted without one");
  return 0;
}
