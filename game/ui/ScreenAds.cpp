/*
 * Routes ad requests from the free functions to the Source that Current() picks, once Exists() has
 * confirmed that there is an ad system to ask. The fallback Waterfall holds no state and looks Mng
 * up again on each call, while Recording answers from its own fields. A rewarded request carries
 * two callbacks, one for each outcome.
 */
#include "game/ui/ScreenAds.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/platform/Context.h"
#include "game/ads/Mng.h"

namespace ScreenAds {
namespace {
// The game's ad waterfall, when it exists.
class Waterfall : public Source {
 public:
  bool Exists() const override { return Mng::ins() != nullptr; }
  void ShowMRec() override {
    if (Mng* m = Mng::ins()) m->ShowMRec();
  }
  void HideMRec() override {
    if (Mng* m = Mng::ins()) m->HideMRec();
  }
  void ShowInterstitialAd(bool isCapping) override {
    if (Mng* m = Mng::ins()) m->ShowInterstitialAd(isCapping);
  }
  void ShowRewardedAd(Object* owner, std::function<void()> onReward, std::function<void()> onNoReward) override {
    Mng* m = Mng::ins();
    // Captures both callbacks by value because the ad can close in a later frame, after this call
    // has returned. Either may be empty, and calling an empty std::function throws, hence the
    // tests.
    auto closed = [onReward, onNoReward](bool earned) {
      if (earned) {
        if (onReward) onReward();
      } else if (onNoReward) {
        onNoReward();
      }
    };
    // One fallback serves a null Mng and a refused request: && stops before m is dereferenced.
    // onNoReward is still usable here because the lambda took copies.
    if (!(m && m->ShowRewardedAd(Mng::RewardedRequest{owner, {}, closed})) && onNoReward) onNoReward();
  }
  float BannerInsetBottom() const override {
    Mng* m = Mng::ins();
    return m ? m->BannerInsetBottom() : 0;
  }
};

}  // namespace

Source& Current() {
  static Waterfall waterfall;
  Source* installed = Context::Get().Find<Source>();
  return installed ? *installed : static_cast<Source&>(waterfall);
}

void ShowMRec() {
  if (Exists()) Current().ShowMRec();
}
void HideMRec() {
  if (Exists()) Current().HideMRec();
}
void ShowInterstitialAd(bool isCapping) {
  if (Exists()) Current().ShowInterstitialAd(isCapping);
}
float BannerInsetBottom() {
  if (!Exists()) return 0;
  const float h = Current().BannerInsetBottom();
  // Layout code gets a finite offset: 80 stays 80, while -12, NaN and infinity become 0.
  return std::isfinite(h) && h > 0 ? h : 0;
}

void ShowRewardedAd(Object* owner, std::function<void()> onReward, std::function<void()> onNoReward) {
  if (!Exists()) {
    if (onNoReward) onNoReward();
    return;
  }
  Current().ShowRewardedAd(owner, std::move(onReward), std::move(onNoReward));
}

void Recording::ShowRewardedAd(Object*, std::function<void()> onReward, std::function<void()> onNoReward) {
  calls.push_back("Rewarded");
  switch (rewarded) {
    case Rewarded::Grant:
      if (onReward) onReward();
      break;
    case Rewarded::Refuse:
      if (onNoReward) onNoReward();
      break;
    case Rewarded::Hold:
      // Neither callback runs here; the holder of this object runs one later. A second held
      // request overwrites the first pair.
      heldReward = std::move(onReward);
      heldNoReward = std::move(onNoReward);
      break;
  }
}

int Recording::Count(const std::string& name) const {
  // Names must match in full: Count("Interstitial") is 0, since the recorded names end in
  // "(capped)" or "(uncapped)".
  return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

}  // namespace ScreenAds
