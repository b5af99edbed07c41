#pragma once
// The AdMob stand-in's app-open ad: Load answers with an ad or a load error in a later frame.
#include <functional>
#include <memory>
#include <optional>

#include "sdk/admob/FullScreenAd.h"

namespace admob {

class AppOpenAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error)>;
  /// Exactly one of `ad` and `error` is set in the callback.
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
  void Show() { ShowAd(nullptr); }

 private:
  explicit AppOpenAd(Loaded l) : FullScreenAd("app-open", std::move(l)) {}
};

}  // namespace admob
