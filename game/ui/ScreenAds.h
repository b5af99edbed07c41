#pragma once
// The ad requests of the screens and popups, in one place: the medium rectangle, capped and
// uncapped interstitials and the revive's rewarded ad. Every request is skipped when there is no
// ad system, which is also how the game runs with ads switched off.
//
// The answers come from a Source. The default one is the game's ad waterfall (Mng) when it
// exists; tests install their own (a spy that records the calls and grants or refuses rewards).
// The waterfall tells only of a reward earned, so a rewarded ad is followed by the application's
// pause while it is on screen: no pause within 1.5 s means nothing was shown, and a resume with no
// reward in the next 0.5 s means it was closed without one. A reward earned while the ad is still
// up is handed over when it has gone, as on a phone, where the game does not run under an ad.
#include <functional>
#include <string>
#include <vector>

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
  /// Shows a rewarded ad. Exactly one of the two callbacks runs, at once or in a later frame:
  /// `onReward` when the reward is earned, `onNoReward` when nothing could be shown or the ad
  /// was closed without the reward.
  virtual void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onNoReward) = 0;
  /// Screen pixels of the bottom edge a banner covers now.
  virtual float BannerInsetBottom() const { return 0; }
};

/// The source in use: the installed one, else the game's waterfall.
Source& Current();
/// Installs a source (not owned); null returns to the default.
void Use(Source* source);

inline bool Exists() { return Current().Exists(); }
/// Each request is skipped without an ad system.
void ShowMRec();
void HideMRec();
void ShowInterstitialAd(bool isCapping);
/// Without an ad system `onNoReward` runs at once.
void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onNoReward);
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
  void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onNoReward) override;
  float BannerInsetBottom() const override { return bannerInset; }
  /// How many requests of this name were made.
  int Count(const std::string& name) const;
};

}  // namespace ScreenAds
