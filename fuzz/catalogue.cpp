// The catalogue (maps.json) in a data folder whose maps/ is empty: its entries, ids and templates
// are read and checked against maps that are not there.
#include "fuzz/FuzzSupport.h"
#include "game/data/ContentLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz::Scratch();
  std::filesystem::create_directories(dir / "maps");
  fuzz::Write(dir / "game.json", "{}");
  fuzz::Write(dir / "maps.json", fuzz::Text(data, size));
  std::vector<ContentError> errors;
  auto c = ContentLoader::Load(dir.string(), errors);
  fuzz::Check(!c, "no catalogue is playable without its maps");
  fuzz::Check(!errors.empty(), "a refused catalogue says why");
  return 0;
}
