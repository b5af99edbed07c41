#pragma once
// The AdMob stand-in's banner view (banners and MRECs): placed at the top or bottom of the screen
// or at a point, drawn there once loaded and not hidden.
//
// A unit may refresh on the SDK's own timer (the inventory's "refresh"): a banner on screen loads
// again by itself that long after its impression, answering with loaded or failed as any load, and
// paying again. A click (a tap on it, or the inventory's "click" time) raises OnAdClicked and
// sends the app to the browser for a second.
//
// Lifetime: made by Create and held as a shared pointer; Destroy() (or dropping the last pointer)
// takes it off the screen and ends its events. A later LoadAd replaces the answer of an earlier one
// still under way. The paid event follows the first time a loaded ad is on screen, once per load.
// Events arrive in a later frame than the call that caused them.
#include <memory>
#include <string>

#include "engine/scene/Signal.h"
#include "sdk/admob/AdTypes.h"

class SandboxView;

namespace admob {

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);
  /// At a point: x, y in dp of the view's top-left corner from the screen's top-left.
  static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, int x, int y);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  Signal<> OnBannerAdLoaded;
  Signal<LoadAdError> OnBannerAdLoadFailed;
  Signal<AdValue> OnAdPaid;
  Signal<> OnAdImpressionRecorded;
  Signal<> OnAdClicked;

  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  bool IsDestroyed() const { return destroyed_; }
  const std::string& GetAdUnitID() const { return unit_; }
  const ResponseInfo& GetResponseInfo() const { return response_; }
  float GetHeightInPixels() const;
  float GetWidthInPixels() const;
  /// The height it takes on screen now: 0 until loaded, while hidden and once destroyed.
  float GetVisibleHeightInPixels() const;

 private:
  BannerView(std::string unit, AdSize size);
  void Place(int anchor, int x, int y);
  void MaybeImpression();
  void Clicked();
  static constexpr double kBrowserSeconds = 1;
  const char* Format() const;

  std::string unit_;
  AdSize size_;
  std::unique_ptr<SandboxView> view_;
  ResponseInfo response_;
  double ecpm_ = 0;
  uint64_t loadSerial_ = 0;
  bool loaded_ = false;
  bool hidden_ = false;
  bool paidSent_ = false;
  bool destroyed_ = false;
  bool refreshDue_ = false;
  double refreshSeconds_ = 0, clickSeconds_ = -1;
};

}  // namespace admob
