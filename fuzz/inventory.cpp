// The sandbox ad networks' inventory (what each unit fills, how late, for how much).
#include "fuzz/FuzzSupport.h"
#include "sdk/sandbox/SandboxInventory.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto inv = SandboxInventory::Parse(fuzz::Text(data, size), "inventory.json", error);
  fuzz::Check(inv.has_value() == error.empty(), "an inventory is refused with a reason, or accepted without one");
  return 0;
}
