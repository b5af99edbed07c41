// The player's record (the "Data" value): what reads is written and read again to the same record.
#include "fuzz/FuzzSupport.h"
#include "game/core/DataGame.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> notes;
  auto p = DataGame::FromJson(fuzz::Text(data, size), &notes);
  if (!p) return 0;
  const std::string written = DataGame::ToJson(*p);
  auto again = DataGame::FromJson(written);
  fuzz::Check(again.has_value(), "a written record reads");
  fuzz::Check(DataGame::ToJson(*again) == written, "a written record reads to the same record");
  return 0;
}
