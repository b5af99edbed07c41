#pragma once
// What the AdMob stand-in's app-open, interstitial and rewarded ads share: loading from the
// sandbox inventory, one show, and the full-screen events.
//
// Ads are handed out as shared pointers. An ad that is showing is kept alive by the SDK until it
// closes, so the game may drop its pointer (release it) in the paid event. Destroy() ends every
// later event of the ad; if it is on screen it stays there until the player closes it, silently.
// All events arrive in a later frame than the call that caused them, through the dispatcher.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Signal.h"
#include "sdk/admob/AdTypes.h"

struct UnitBehaviour;

namespace admob {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  Signal<> OnAdFullScreenContentOpened;
  Signal<> OnAdFullScreenContentClosed;
  Signal<AdError> OnAdFullScreenContentFailed;
  Signal<AdValue> OnAdPaid;  ///< once per impression, right after the content opened
  Signal<> OnAdImpressionRecorded;
  Signal<> OnAdClicked;

  /// Loaded, not destroyed and not shown yet (each ad shows once).
  bool CanShowAd() const { return !destroyed_ && !shown_; }
  void Destroy() { destroyed_ = true; }
  bool IsDestroyed() const { return destroyed_; }
  const ResponseInfo& GetResponseInfo() const { return response_; }
  const std::string& GetAdUnitID() const { return unit_; }

 protected:
  struct Loaded {
    std::string unit;
    double ecpm = 0;
    double showSeconds = 5, rewardSeconds = 5, showFail = 0, clickSeconds = -1;
    ResponseInfo response;
  };
  FullScreenAd(const char* format, Loaded l);
  /// Shows the ad; `onReward` (rewarded ads) runs when the watch time is reached.
  void ShowAd(std::function<void(Reward)> onReward);
  Reward reward_;

  /// Draws a load for `unit` and answers `done` with what was loaded (or the error) in a later frame.
  static void LoadFor(const char* format, const std::string& unit, std::function<void(std::optional<Loaded>, std::optional<LoadAdError>)> done);

 private:
  void PostFailure(int code, const std::string& message);
  const char* format_;
  std::string unit_;
  double ecpm_;
  double showSeconds_, rewardSeconds_, showFail_, clickSeconds_;
  ResponseInfo response_;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace admob
