// The settings file: ad ids, keys and addresses.
#include "fuzz/FuzzSupport.h"
#include "game/data/Settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  // error must be empty exactly when Parse returns settings, so a refusal without a reason and
  // accepted settings with one both fail.
  auto s = Settings::Parse(fuzz::Text(data, size), "settings.json", error);
  fuzz::Check(s.has_value() == error.empty(), "settings are refused with a reason, or accepted without one");
  return 0;
}
