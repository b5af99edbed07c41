#pragma once
// The ad requests of the screens and popups, in one place: the medium rectangle, capped and
// uncapped interstitials and the revive's rewarded ad. Every request is skipped when there is no
// ad system, which is also how the game runs with ads switched off.
//
// The answers come from a Source. The default one is the game's ad waterfall (Mng) when it
// exists; tests install their own (a spy that records the calls and grants or refuses rewards).
// A rewarded ad's outcome is its close: the waterfall tells whether the reward was earned once the
// ad has gone, so the game goes on only when nothing covers it any more.
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Context.h"

class Object;

namespace ScreenAds {

/// Where the screens' ad requests go. All calls come on the main thread.
class Source {
 public:
  virtual ~Source() = default;
  /// False when there is no ad system: every request below is then skipped by the screens.
  virtual bool Exists() const = 0;
  virtual void ShowMRec() = 0;
  virtual void HideMRec() = 0;
  virtual void ShowInterstitialAd(bool isCapping) = 0;
  /// Shows a rewarded ad for the screen `owner` (may be null). At most one of the two callbacks
  /// runs, at once or in a later frame: `onReward` when the ad has gone with its reward earned,
  /// `onNoReward` when nothing could be shown or the ad was closed without the reward. Neither runs
  /// once `owner` has been destroyed.
  virtual void ShowRewardedAd(Object* owner, std::function<void()> onReward, std::function<void()> onNoReward) = 0;
  /// Screen pixels of the bottom edge a banner covers now.
  virtual float BannerInsetBottom() const { return 0; }
};

/// The source in use: the installed one, else the game's waterfall.
Source& Current();
/// Installs a source (not owned) for the guard's life: `ScreenAds::Scope use(&spy);`.
using Scope = Context::Use<Source>;

inline bool Exists() { return Current().Exists(); }
/// Each request is skipped without an ad system.
void ShowMRec();
void HideMRec();
void ShowInterstitialAd(bool isCapping);
/// Without an ad system `onNoReward` runs at once.
void ShowRewardedAd(Object* owner, std::function<void()> onReward, std::function<void()> onNoReward);
/// Screen pixels of the bottom edge a banner covers now (0 without an ad system, never negative).
float BannerInsetBottom();

/// A source that records each request ("ShowMRec", "HideMRec", "Interstitial(capped)",
/// "Interstitial(uncapped)", "Rewarded") and answers rewarded ads as told.
class Recording : public Source {
 public:
  enum class Rewarded { Grant, Refuse, Hold };
  bool exists = true;
  Rewarded rewarded = Rewarded::Grant;
  std::vector<std::string> calls;
  std::function<void()> heldReward, heldNoReward;  ///< the last rewarded ad's callbacks, with Hold
  float bannerInset = 0;  ///< what BannerInsetBottom answers

  bool Exists() const override { return exists; }
  void ShowMRec() override { calls.push_back("ShowMRec"); }
  void HideMRec() override { calls.push_back("HideMRec"); }
  void ShowInterstitialAd(bool isCapping) override {
    calls.push_back(isCapping ? "Interstitial(capped)" : "Interstitial(uncapped)");
  }
  void ShowRewardedAd(Object* owner, std::function<void()> onReward, std::function<void()> onNoReward) override;
  float BannerInsetBottom() const override { return bannerInset; }
  /// How many requests of this name were made.
  int Count(const std::string& name) const;
};

}  // namespace ScreenAds
