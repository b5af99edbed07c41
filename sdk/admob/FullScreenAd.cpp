/*
 * Carries an ad from a sandbox draw to its one show. LoadFor draws the outcome at once but answers
 * after the network's start-up and the drawn latency, with either a Loaded value or an error. The
 * constructor unpacks that value, and ShowAd turns it into a FullScreenDef whose callbacks raise
 * the ad's signals. Those callbacks look at destroyed_ when they run, so a Destroy() in between
 * silences them.
 */
#include "sdk/admob/FullScreenAd.h"

#include <cmath>
#include <cstdio>

#include "sdk/admob/MobileAds.h"
#include "sdk/sandbox/AdSandbox.h"
#include "sdk/sandbox/SandboxLog.h"

namespace admob {

FullScreenAd::FullScreenAd(const char* format, Loaded l)
    : format_(format),
      unit_(std::move(l.unit)),
      ecpm_(l.ecpm),
      showSeconds_(l.showSeconds),
      rewardSeconds_(l.rewardSeconds),
      showFail_(l.showFail),
      clickSeconds_(l.clickSeconds),
      response_(std::move(l.response)) {}

void FullScreenAd::LoadFor(const char* format, const std::string& unit,
                           std::function<void(std::optional<Loaded>, std::optional<LoadAdError>)> done) {
  AdSandbox* s = AdSandbox::Current();
  // With no current sandbox the load ends here and `done` is not called, so a caller gets neither
  // an ad nor an error.
  if (!s || !done) return;
  SandboxDraw d = s->Draw(MobileAds::kNetwork, unit);
  const std::string responseId = "sandbox-" + std::to_string(s->NextSerial());
  // With start-up 2 s away and a latency of 0.5 s the answer comes after 2.5 s, and a filled load
  // reports 2500 as latencyMillis.
  const double delay = MobileAds::SecondsUntilReady() + d.latency;
  std::string f = format;
  s->After(delay, [d, unit, f, responseId, delay, done = std::move(done)] {
    ResponseInfo info;
    info.responseId = responseId;
    // An empty unit id is an error whatever was drawn, and its code 1 takes the place of the drawn
    // one. d.unit is read only past this branch.
    if (unit.empty() || !d.fill) {
      LoadAdError e;
      if (unit.empty()) {
        e.code = 1;
        e.message = "Invalid request: the ad unit id is empty.";
      } else {
        e.code = d.error.code;
        e.message = d.error.message;
      }
      e.responseInfo = info;
      SandboxLog::Line("admob " + f + " " + unit + ": no ad (" + std::to_string(e.code) + " " + e.message + ")");
      done(std::nullopt, e);
      return;
    }
    info.loadedAdapterResponseInfo.adSourceName = d.unit->sourceName;
    info.loadedAdapterResponseInfo.adSourceId = d.unit->sourceId;
    info.loadedAdapterResponseInfo.adSourceInstanceName = d.unit->sourceName + " (sandbox)";
    info.loadedAdapterResponseInfo.latencyMillis = static_cast<int64_t>(std::llround(delay * 1000));
    Loaded l{unit, d.ecpm, d.unit->showSeconds, d.unit->rewardSeconds, d.unit->showFail, d.unit->clickSeconds, info};
    char ecpm[32];
    std::snprintf(ecpm, sizeof ecpm, "%.4f", d.ecpm);
    SandboxLog::Line("admob " + f + " " + unit + ": filled, eCPM " + ecpm);
    done(l, std::nullopt);
  });
}

void FullScreenAd::PostFailure(int code, const std::string& message) {
  AdSandbox* s = AdSandbox::Current();
  if (!s) return;
  // The queued call holds a weak pointer, so a failure does not keep the ad alive: if the last
  // shared pointer goes before the call runs, the event is dropped.
  std::weak_ptr<FullScreenAd> weak = weak_from_this();
  AdError e;
  e.code = code;
  e.message = message;
  SandboxLog::Line(std::string("admob ") + format_ + " " + unit_ + ": show failed (" + message + ")");
  s->After(0, [weak, e] {
    auto self = weak.lock();
    if (self && !self->destroyed_) self->OnAdFullScreenContentFailed.Invoke(e);
  });
}

void FullScreenAd::ShowAd(std::function<void(Reward)> onReward) {
  AdSandbox* s = AdSandbox::Current();
  if (!s || destroyed_) return;
  if (shown_) {
    PostFailure(1, "The ad has already been shown.");
    return;
  }
  // Testing showFail_ first means a unit with 0 draws no number here. With 0.25, a draw of 0.1
  // fails and a draw of 0.25 goes on to show.
  if (showFail_ > 0 && s->Uniform(MobileAds::kNetwork, unit_) < showFail_) {
    shown_ = true;  // a failed show uses the ad up, as on the phone
    PostFailure(0, "The ad failed to show.");
    return;
  }
  // The SDK holds the ad while it is on screen: the game may release its pointer meanwhile.
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  FullScreenDef def;
  def.network = "AdMob";
  def.format = format_;
  def.unit = unit_;
  def.ecpm = ecpm_;
  def.showSeconds = showSeconds_;
  def.rewardSeconds = onReward ? rewardSeconds_ : -1;
  def.clickSeconds = clickSeconds_;
  def.onClicked = [self] {
    if (!self->destroyed_) self->OnAdClicked.Invoke();
  };
  // Any of these handlers may call Destroy(), so the flag is tested again before each next signal.
  def.onOpened = [self] {
    if (self->destroyed_) return;
    self->OnAdFullScreenContentOpened.Invoke();
    if (self->destroyed_) return;
    self->OnAdImpressionRecorded.Invoke();
    if (self->destroyed_) return;
    AdValue v;
    // An eCPM of 2.5 gives 2500 micros.
    v.valueMicros = static_cast<int64_t>(std::llround(self->ecpm_ * 1000.0));  // eCPM / 1000 dollars, in micros
    self->OnAdPaid.Invoke(v);
  };
  if (onReward)
    def.onRewarded = [self, onReward] {
      if (!self->destroyed_) onReward(self->reward_);
    };
  def.onClosed = [self](bool) {
    if (!self->destroyed_) self->OnAdFullScreenContentClosed.Invoke();
  };
  // A refused show returns before shown_ is set, so the same ad can be shown later.
  if (!s->ShowFullScreen(std::move(def))) {
    PostFailure(2, "Another full-screen ad is already showing.");
    return;
  }
  shown_ = true;
  SandboxLog::Line(std::string("admob ") + format_ + " " + unit_ + ": showing");
}

}  // namespace admob
