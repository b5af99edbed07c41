// Remote ad-unit text: the eCPM lists remote configuration hands the ad manager, and its fix list.
// The input is each format's list at once; applying the same text twice changes nothing more.
#include <cmath>

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "fuzz/FuzzSupport.h"
#include "game/ads/Mng.h"

namespace {
// Made once and never destroyed: at exit the engine would outlive the registries its objects leave.
Engine* engine = nullptr;
Mng* mng = nullptr;

std::vector<DataIdAd> Units(const std::string& prefix) {
  return {DataIdAd(prefix + "0", 0.004, Network::admob), DataIdAd(prefix + "1", 0.002, Network::admob),
          DataIdAd(prefix + "0", 0.001, Network::admob)};
}

std::vector<double> Revenues() {
  std::vector<double> out;
  for (AdFormat f : {AdFormat::open, AdFormat::banner, AdFormat::mrec, AdFormat::interstitial, AdFormat::rewarded})
    for (const DataIdAd& e : mng->Ids(f)) out.push_back(e.revenue);
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  engine = new Engine();
  ConstructionScope scope;
  mng = GameObject::Create("Mng")->AddComponent<Mng>();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Text(data, size);
  for (AdFormat f : {AdFormat::open, AdFormat::banner, AdFormat::mrec, AdFormat::interstitial, AdFormat::rewarded})
    mng->Ids(f) = Units(AdFormatName(f));
  mng->ConfigId("[]", text, text, text, text, text, true);
  const std::vector<double> once = Revenues();
  for (double r : once) fuzz::Check(std::isfinite(r) && r >= 0, "a revenue is a finite number of at least 0");
  mng->ConfigId("[]", text, text, text, text, text, true);
  fuzz::Check(Revenues() == once, "the same lists applied again change nothing");
  mng->FixEcpm(text);
  fuzz::Check(Revenues() == once, "a fix list changes no entry");
  return 0;
}
