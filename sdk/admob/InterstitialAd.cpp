/*
 * Turns the shared load's answer into an interstitial: a filled load is moved into a new ad,
 * otherwise the callback gets null and the error.
 */
#include "sdk/admob/InterstitialAd.h"

namespace admob {

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
  LoadFor("interstitial", adUnitId, [cb = std::move(callback)](std::optional<Loaded> l, std::optional<LoadAdError> e) {
    if (!cb) return;
    if (l) cb(std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(*l))), std::nullopt);
    else cb(nullptr, std::move(e));
  });
}

}  // namespace admob
