#include "game/ui/ScreenAds.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/platform/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/ads/Mng.h"

namespace ScreenAds {
namespace {
constexpr float kAppearSeconds = 1.5f;  // an ad that has not come up by then was not shown
constexpr float kRewardGrace = 0.5f;    // a reward may arrive just after the ad has gone

// Follows one rewarded ad on behalf of a popup that may already have closed: the ad is on screen
// while the application is paused. Ends with the reward, or without it when no ad came up in
// time or the ad went away and no reward followed.
class RewardWatch : public Component {
 public:
  struct Pending {
    std::function<void()> onReward, onNoReward;
    bool done = false;
  };
  std::shared_ptr<Pending> pending;
  float elapsed = 0, sinceClose = 0;
  bool seen = false;
  bool rewarded = false;  // earned while the ad is still up: handed over once it has gone

  void Begin(std::shared_ptr<Pending> p) {
    // A rewarded ad still being followed is over: only one shows at a time.
    End(false);
    pending = std::move(p);
    elapsed = sinceClose = 0;
    seen = false;
    rewarded = false;
  }
  /// The reward arrived; the game goes on only once the ad no longer covers it.
  void Rewarded() {
    rewarded = true;
    if (!Application::isPaused()) End(true);
  }
  void Update() override {
    if (!pending || pending->done) return;
    const float dt = Time::unscaledDeltaTime;
    elapsed += dt;
    if (Application::isPaused()) {
      seen = true;
      sinceClose = 0;
      return;
    }
    if (rewarded) return End(true);
    if (!seen) {
      if (elapsed >= kAppearSeconds) End(false);
      return;
    }
    sinceClose += dt;
    if (sinceClose >= kRewardGrace) End(false);
  }
  void End(bool rewarded) {
    if (!pending || pending->done) return;
    pending->done = true;
    auto p = std::move(pending);
    if (rewarded) {
      if (p->onReward) p->onReward();
    } else if (p->onNoReward) {
      p->onNoReward();
    }
  }
};

RewardWatch* Watch() {
  static Ref<RewardWatch> watch;
  if (!watch) watch = GameObject::Create("RewardedAdWatch")->AddComponent<RewardWatch>();
  return watch.get();
}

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
  void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onNoReward) override {
    Mng* m = Mng::ins();
    if (!m) {
      if (onNoReward) onNoReward();
      return;
    }
    auto pending = std::make_shared<RewardWatch::Pending>();
    pending->onReward = std::move(onReward);
    pending->onNoReward = std::move(onNoReward);
    Ref<RewardWatch> watch = Watch();
    watch->Begin(pending);
    m->ShowRewardedAd([watch, pending] {
      if (pending->done) return;
      if (watch && watch->pending == pending) watch->Rewarded();
      else {
        pending->done = true;
        if (pending->onReward) pending->onReward();
      }
    });
  }
  float BannerInsetBottom() const override {
    Mng* m = Mng::ins();
    return m ? m->BannerInsetBottom() : 0;
  }
};

Source*& Installed() {
  static Source* s = nullptr;
  return s;
}
}  // namespace

Source& Current() {
  static Waterfall waterfall;
  return Installed() ? *Installed() : static_cast<Source&>(waterfall);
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
float BannerInsetBottom() {
  if (!Exists()) return 0;
  const float h = Current().BannerInsetBottom();
  return std::isfinite(h) && h > 0 ? h : 0;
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
