// game.json: the revive count, the light's defaults and the booster prices (read before the
// catalogue, which is missing here).
#include "fuzz/FuzzSupport.h"
#include "game/data/ContentLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz::Scratch();
  fuzz::Write(dir / "game.json", fuzz::Text(data, size));
  std::vector<ContentError> errors;
  auto c = ContentLoader::Load(dir.string(), errors);
  fuzz::Check(!c && !errors.empty(), "a folder without a catalogue is refused with a reason");
  return 0;
}
