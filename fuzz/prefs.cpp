// The preferences file: any text in prefs.json starts a store; an object is read key by key as it
// stands, and saved and read again to the same values.
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Text(data, size);
  const auto& dir = fuzz::Scratch();
  fuzz::Write(dir / "prefs.json", text);
  PrefsStore first(dir.string());
  auto parsed = JsonUtil::Parse(text);
  if (!parsed || !parsed->is_object()) return 0;  // set aside, an empty store
  for (const auto& [key, value] : parsed->items()) fuzz::Check(first.GetValue(key) == value, "a key reads as written");
  first.SetValue("fuzz.touch", 1);
  if (parsed->contains("fuzz.touch")) first.SetValue("fuzz.touch", (*parsed)["fuzz.touch"]);
  else first.DeleteKey("fuzz.touch");
  fuzz::Check(first.Save(), "an accepted store saves");
  PrefsStore second(dir.string());
  for (const auto& [key, value] : parsed->items()) fuzz::Check(second.GetValue(key) == value, "a saved key reads back");
  fuzz::Check(!second.HasKey("fuzz.touch") || parsed->contains("fuzz.touch"), "no key added");
  return 0;
}
