#pragma once
// The AdMob stand-in's interstitial ad: Load answers with an ad or a load error in a later frame.
#include <functional>
#include <memory>
#include <optional>

#include "sdk/admob/FullScreenAd.h"

namespace admob {

class InterstitialAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> error)>;
  /// Exactly one of `ad` and `error` is set in the callback.
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
  void Show() { ShowAd(nullptr); }

 private:
  explicit InterstitialAd(Loaded l) : FullScreenAd("interstitial", std::move(l)) {}
};

}  // namespace admob
