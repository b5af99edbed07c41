/*
 * Keeps the state of one full-screen ad and turns an adapter's SDK callbacks into calls on the
 * live Mng. Each step looks the manager up again and still updates the slot when there is none.
 * Load answers reach a walk only for waterfall units, while show and close reports go to the
 * manager for both sources.
 */
#include "game/ads/FullScreenSlot.h"

#include <utility>

#include "game/ads/AdServices.h"
#include "game/ads/Mng.h"

FullScreenSlot::FullScreenSlot(AdFormat format, Source source, const char* showEvent, std::function<void()> reloadOwn)
    : format_(format), source_(source), showEvent_(showEvent), reloadOwn_(std::move(reloadOwn)) {}

// The exchange leaves the moved-from slot not showing; otherwise its destructor would report the
// ad as gone while the new slot still has it on screen.
FullScreenSlot::FullScreenSlot(FullScreenSlot&& o) noexcept
    : format_(o.format_), source_(o.source_), showEvent_(o.showEvent_), reloadOwn_(std::move(o.reloadOwn_)), id_(std::move(o.id_)),
      walk_(o.walk_), serial_(o.serial_), status_(o.status_), showing_(std::exchange(o.showing_, false)) {}

FullScreenSlot::~FullScreenSlot() {
  if (!showing_) return;
  if (Mng* m = Mng::ins()) m->OnFullScreenGone(format_, false);
}

FullScreenSlot::Ticket FullScreenSlot::Request(std::string id, WalkId walk) {
  id_ = id;
  walk_ = walk;
  status_ = StatusAds::none;
  // Raising the serial is what makes earlier tickets stale. The id was copied into id_ above, so
  // it can be moved here.
  return Ticket{++serial_, walk, std::move(id)};
}

bool FullScreenSlot::Wanted(const Ticket& ticket) const {
  Mng* m = Mng::ins();
  // The walk is tested first because only a superseded walk is logged; an older serial is refused
  // silently.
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
  showing_ = true;
  if (m) m->OnFullScreenShown(format_);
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
  showing_ = false;
  if (format_ == AdFormat::open) AdServices::LoadingScreenEnd();
  if (Mng* m = Mng::ins()) m->OnFullScreenGone(format_, true);
}

void FullScreenSlot::FailedToShow(bool usedUp) {
  // Cleared before the manager is told, so that the destructor does not report the same ad a
  // second time.
  showing_ = false;
  if (format_ == AdFormat::open) AdServices::LoadingScreenEnd();
  if (Mng* m = Mng::ins()) {
    if (usedUp) m->isSkipResumeAd = false;  // no ad came up: the next return to the game is a real one
    m->OnFullScreenGone(format_, false);
  }
  // Comes last, so the manager has already counted the ad as gone when the new load starts.
  if (usedUp) Renew();
}

void FullScreenSlot::Renew() {
  if (!waterfall()) {
    if (reloadOwn_) reloadOwn_();
    return;
  }
  if (Mng* m = Mng::ins()) m->LoadAd(format_);
}
