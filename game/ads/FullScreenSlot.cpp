#include "game/ads/FullScreenSlot.h"

#include "game/ads/AdServices.h"
#include "game/ads/Mng.h"

FullScreenSlot::FullScreenSlot(AdFormat format, Source source, const char* showEvent, std::function<void()> reloadOwn)
    : format_(format), source_(source), showEvent_(showEvent), reloadOwn_(std::move(reloadOwn)) {}

FullScreenSlot::Ticket FullScreenSlot::Request(std::string id, WalkId walk) {
  id_ = id;
  walk_ = walk;
  status_ = StatusAds::none;
  return Ticket{++serial_, walk, std::move(id)};
}

bool FullScreenSlot::Wanted(const Ticket& ticket) const {
  Mng* m = Mng::ins();
  if (waterfall() && m && !m->IsCurrentWalk(format_, ticket.walk)) {
    AdServices::Log(std::string(AdFormatTitle(format_)) + " " + ticket.id + " answered for an earlier walk; dropped");
    return false;
  }
  return ticket.serial == serial_;
}

void FullScreenSlot::Loaded() {
  status_ = StatusAds::loaded;
  if (Mng* m = Mng::ins(); m && waterfall()) m->LoadAdLoaded(format_, walk_);
}

void FullScreenSlot::LoadFailed() {
  status_ = StatusAds::failed;
  if (Mng* m = Mng::ins(); m && waterfall()) m->LoadAdFail(format_, walk_);
}

void FullScreenSlot::BeginShow() {
  Mng* m = Mng::ins();
  if (format_ == AdFormat::open) AdServices::LoadingScreenStop();
  if (m) m->isSkipResumeAd = true;
  if (format_ == AdFormat::interstitial) AdServices::AnalyticsWithVersion("inter_show_all_game_para");
  if (format_ == AdFormat::rewarded) AdServices::AnalyticsWithVersion("video_show_all_game_para");
  if (m && format_ == AdFormat::interstitial) m->CancleShowInterstitialAgain();
  if (showEvent_) AdServices::EventServer(showEvent_);
}

void FullScreenSlot::Opened() {
  if (format_ == AdFormat::interstitial) AdServices::AnalyticsWithVersion("start_inter_show_all_game_para");
  if (format_ == AdFormat::open) AdServices::LoadingScreenStop();
}

void FullScreenSlot::Closed() {
  Mng* m = Mng::ins();
  if (format_ == AdFormat::open) AdServices::LoadingScreenEnd();
  if (!m) return;
  if (format_ == AdFormat::interstitial) m->OnInterstitialAdClose();
  if (format_ == AdFormat::rewarded) m->OnRewardedAdClose();
}

void FullScreenSlot::FailedToShow() {
  if (format_ == AdFormat::open) AdServices::LoadingScreenEnd();
  if (Mng* m = Mng::ins()) m->isSkipResumeAd = false;
  Renew();
}

void FullScreenSlot::Renew() {
  if (!waterfall()) {
    if (reloadOwn_) reloadOwn_();
    return;
  }
  if (Mng* m = Mng::ins()) m->LoadAd(format_);
}
