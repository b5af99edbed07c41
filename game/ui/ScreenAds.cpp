#include "game/ui/ScreenAds.h"

#include <algorithm>

namespace ScreenAds {
namespace {
// Until the ad waterfall is part of the game there is no ad system: every request is skipped.
class NoAds : public Source {
 public:
  bool Exists() const override { return false; }
  void ShowMRec() override {}
  void HideMRec() override {}
  void ShowInterstitialAd(bool) override {}
  void ShowRewardedAd(std::function<void()>, std::function<void()> onNoReward) override {
    if (onNoReward) onNoReward();
  }
};

Source*& Installed() {
  static Source* s = nullptr;
  return s;
}
}  // namespace

Source& Current() {
  static NoAds none;
  return Installed() ? *Installed() : static_cast<Source&>(none);
}

void Use(Source* source) { Installed() = source; }

void ShowMRec() {
  if (Exists()) Current().ShowMRec();
}
void HideMRec() {
  if (Exists()) Current().HideMRec();
}
void ShowInterstitialAd(bool isCapping) {
  if (Exists()) Current().ShowInterstitialAd(isCapping);
}
void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onNoReward) {
  if (!Exists()) {
    if (onNoReward) onNoReward();
    return;
  }
  Current().ShowRewardedAd(std::move(onReward), std::move(onNoReward));
}

void Recording::ShowRewardedAd(std::function<void()> onReward, std::function<void()> onNoReward) {
  calls.push_back("Rewarded");
  switch (rewarded) {
    case Rewarded::Grant:
      if (onReward) onReward();
      break;
    case Rewarded::Refuse:
      if (onNoReward) onNoReward();
      break;
    case Rewarded::Hold:
      heldReward = std::move(onReward);
      heldNoReward = std::move(onNoReward);
      break;
  }
}

int Recording::Count(const std::string& name) const {
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

}  // namespace ScreenAds
