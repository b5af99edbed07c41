// The tutorial's steps (data/tutorial.json's text).
#include "fuzz/FuzzSupport.h"
#include "game/data/TutorialLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The list starts empty for each input, so steps returned beside even one recorded error fail
  // the check, as does a refusal recording none.
  std::vector<ContentError> errors;
  auto t = TutorialLoader::Parse(fuzz::Text(data, size), "tutorial.json", errors);
  fuzz::Check(t.has_value() == errors.empty(), "steps are refused with a reason, or accepted without one");
  return 0;
}
