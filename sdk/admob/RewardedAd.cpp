#include "sdk/admob/RewardedAd.h"

namespace admob {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest&, LoadCallback callback) {
  LoadFor("rewarded", adUnitId, [cb = std::move(callback)](std::optional<Loaded> l, std::optional<LoadAdError> e) {
    if (!cb) return;
    if (l) cb(std::shared_ptr<RewardedAd>(new RewardedAd(std::move(*l))), std::nullopt);
    else cb(nullptr, std::move(e));
  });
}

void RewardedAd::Show(std::function<void(Reward)> onUserEarnedReward) {
  // Without a callback there is nothing to grant, but the ad still plays as a rewarded one.
  ShowAd(onUserEarnedReward ? std::move(onUserEarnedReward) : [](Reward) {});
}

}  // namespace admob
