#pragma once
// The AdMob stand-in's rewarded ad. Show takes the reward callback, which runs (in a later frame)
// once the player has watched for the unit's reward time; closing earlier earns nothing.
#include <functional>
#include <memory>
#include <optional>

#include "sdk/admob/FullScreenAd.h"

namespace admob {

class RewardedAd final : public FullScreenAd {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> error)>;
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
  void Show(std::function<void(Reward)> onUserEarnedReward);
  Reward GetRewardItem() const { return reward_; }

 private:
  explicit RewardedAd(Loaded l) : FullScreenAd("rewarded", std::move(l)) {}
};

}  // namespace admob
