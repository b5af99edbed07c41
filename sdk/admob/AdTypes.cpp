/*
 * Turns ad errors and response details into one-line JSON, and works out the adaptive banner size
 * from the screen.
 */
#include "sdk/admob/AdTypes.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/Screen.h"
#include "sdk/sandbox/SandboxView.h"

namespace admob {

// The ordered JSON type keeps the fields in the order written here; the plain one would sort them
// by key.
std::string AdError::ToString() const {
  return nlohmann::ordered_json{{"Code", code}, {"Message", message}, {"Domain", domain}}.dump();
}

std::string ResponseInfo::ToString() const {
  const AdapterResponseInfo& a = loadedAdapterResponseInfo;
  nlohmann::ordered_json j{{"Response ID", responseId},
                           {"Mediation Adapter Class Name", a.adapterClassName},
                           {"Loaded Adapter Response", {{"Adapter", a.adapterClassName}, {"Latency", a.latencyMillis},
                                                        {"Ad Source Name", a.adSourceName}, {"Ad Source ID", a.adSourceId}}}};
  return j.dump();
}

// The height depends on the screen alone. A shorter side of 1080 pixels at density 3 is 360 dp and
// gives 54; 720 dp would give 108, which is cut to 90. The width passes through unchanged,
// FullWidth included.
AdSize AdSize::CurrentOrientationAnchoredAdaptive(int width) {
  const float d = SandboxView::Density();
  const float shorter = std::min(Screen::width, Screen::height) / d;
  const int h = static_cast<int>(std::clamp(std::round(shorter * 0.15f), 50.f, 90.f));
  return {width, h, Type::AnchoredAdaptive};
}

}  // namespace admob
