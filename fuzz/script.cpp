// Scripts for --script: taps, drags, keys, waits, screenshots and expectations.
#include "app/Script.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ScriptRunner runner;
  std::string error;
  const bool ok = runner.Parse(fuzz::Text(data, size), "run.txt", error);
  fuzz::Check(ok == error.empty(), "a script is refused with a reason, or accepted without one");
  return 0;
}
