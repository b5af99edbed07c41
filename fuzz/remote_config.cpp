// Remote configuration: the fetched document and the typed readings of each value. An accepted
// document written back as entries of its text values parses to the same values.
#include <cmath>
#include <nlohmann/json.hpp>

#include "fuzz/FuzzSupport.h"
#include "sdk/firebase/RemoteValues.h"

namespace rc = firebase::remote_config;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto values = rc::ParseRemoteDocument(fuzz::Text(data, size), error);
  fuzz::Check(values.has_value() == error.empty(), "a document is refused with a reason, or accepted without one");
  if (!values) return 0;
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& [key, value] : *values) {
    entries[key] = value;
    rc::ToBoolean(value);
    rc::ToLong(value);
    rc::ToDouble(value);
  }
  std::string text;
  try {
    text = nlohmann::json{{"entries", entries}}.dump();
  } catch (const nlohmann::json::exception&) {
    fuzz::Check(false, "accepted values are valid text");
  }
  std::string again;
  auto reread = rc::ParseRemoteDocument(text, again);
  fuzz::Check(reread.has_value(), "a written document parses");
  fuzz::Check(*reread == *values, "a written document parses to the same values");
  return 0;
}
