/*
 * Loads app-open ads through the shared full-screen loader and hands the callback either a new ad
 * or the load error.
 */
#include "sdk/admob/AppOpenAd.h"

namespace admob {

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
  LoadFor("app-open", adUnitId, [cb = std::move(callback)](std::optional<Loaded> l, std::optional<LoadAdError> e) {
    if (!cb) return;
    if (l) cb(std::shared_ptr<AppOpenAd>(new AppOpenAd(std::move(*l))), std::nullopt);
    else cb(nullptr, std::move(e));
  });
}

}  // namespace admob
