// The waterfall lists (data/ads/units.json's text), read against the shipped settings' unit names.
#include "fuzz/FuzzSupport.h"
#include "game/ads/AdUnits.h"
#include "game/data/Settings.h"

namespace {
// Points into a static local of the initialiser, so it stays valid for every input.
const Settings* shipped = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  std::string error;
  static std::optional<Settings> s = Settings::LoadFile(fuzz::DataDir() + "/settings.json", error);
  fuzz::Check(s.has_value(), "the shipped settings load");
  shipped = &*s;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto u = AdUnits::Parse(fuzz::Text(data, size), "units.json", *shipped, error);
  // Arbitrary text may go either way; the run stops only when a result comes with an error or a
  // refusal comes without one. The error string starts empty for each input.
  fuzz::Check(u.has_value() == error.empty(), "lists are refused with a reason, or accepted without one");
  return 0;
}
