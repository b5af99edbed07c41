/*
 * Runs a banner's life: placing its view, loading, counting the impression, clicking and
 * refreshing itself. LoadAd draws a result and delivers it after a delay; a fill on a visible
 * banner, or showing a filled one, leads to MaybeImpression, which reports the revenue and sets
 * the click and refresh timers. Delayed callbacks hold the banner weakly and check its state again
 * when they run, since it may have been dropped, destroyed or loaded anew by then.
 */
#include "sdk/admob/BannerView.h"

#include <cmath>
#include <cstdio>

#include "sdk/admob/MobileAds.h"
#include "sdk/sandbox/AdSandbox.h"
#include "sdk/sandbox/SandboxLog.h"
#include "sdk/sandbox/SandboxView.h"

namespace admob {

BannerView::BannerView(std::string unit, AdSize size) : unit_(std::move(unit)), size_(size) {}

BannerView::~BannerView() { Destroy(); }

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size, AdPosition position) {
  std::shared_ptr<BannerView> v(new BannerView(adUnitId, size));
  // Place has to follow the construction of the shared pointer: it calls weak_from_this, which
  // yields an empty pointer while no shared_ptr owns the object, and clicks would then be lost.
  v->Place(position == AdPosition::Top ? 0 : 1, 0, 0);
  return v;
}

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size, int x, int y) {
  std::shared_ptr<BannerView> v(new BannerView(adUnitId, size));
  v->Place(2, x, y);
  return v;
}

const char* BannerView::Format() const { return size_.width == 300 && size_.height == 250 ? "mrec" : "banner"; }

// Anchor 0 is the top, 1 the bottom, and any other value the point x, y in dp. A full-width size
// is passed to the view as a width of -1.
void BannerView::Place(int anchor, int x, int y) {
  ViewPlacement p;
  p.anchor = anchor == 0 ? ViewPlacement::Anchor::Top : anchor == 1 ? ViewPlacement::Anchor::Bottom : ViewPlacement::Anchor::Point;
  p.pointDp = {static_cast<float>(x), static_cast<float>(y)};
  p.sizeDp = {size_.width == AdSize::FullWidth ? -1.f : static_cast<float>(size_.width), static_cast<float>(size_.height)};
  view_ = std::make_unique<SandboxView>("AdMob", Format(), unit_, p);
  // The banner owns the view and the view keeps this handler, so a strong pointer here would form
  // a cycle and neither would be freed.
  std::weak_ptr<BannerView> weak = weak_from_this();
  view_->SetOnClick([weak] {
    if (auto self = weak.lock()) self->Clicked();
  });
}

void BannerView::Clicked() {
  AdSandbox* s = AdSandbox::Current();
  if (!s || destroyed_ || !loaded_) return;
  SandboxLog::Line(std::string("admob ") + Format() + " " + unit_ + ": clicked");
  std::weak_ptr<BannerView> weak = weak_from_this();
  s->After(0, [weak] {
    auto self = weak.lock();
    if (self && !self->destroyed_) self->OnAdClicked.Invoke();
  });
  s->LeaveApp(kBrowserSeconds);  // the click opened the browser
}

void BannerView::LoadAd(const AdRequest&) {
  AdSandbox* s = AdSandbox::Current();
  if (!s || destroyed_) return;
  // Each load outdates the ones before it. After two quick calls the serial is 2, so the answer to
  // load 1 finds a mismatch and is dropped; the click and refresh timers compare it in the same
  // way.
  const uint64_t serial = ++loadSerial_;
  SandboxDraw d = s->Draw(MobileAds::kNetwork, unit_);
  // A load asked for before the SDK is ready waits out the rest of its start as well as its own
  // latency.
  const double delay = MobileAds::SecondsUntilReady() + d.latency;
  const std::string responseId = "sandbox-" + std::to_string(s->NextSerial());
  std::weak_ptr<BannerView> weak = weak_from_this();
  s->After(delay, [weak, serial, d, delay, responseId] {
    std::shared_ptr<BannerView> self = weak.lock();  // held for the call: a handler may drop the view
    if (!self || self->destroyed_ || serial != self->loadSerial_) return;
    self->response_ = ResponseInfo{};
    self->response_.responseId = responseId;
    // An empty unit id fails with code 1 whatever was drawn. A failure leaves loaded_ alone, so an
    // ad from an earlier load still counts as loaded.
    if (self->unit_.empty() || !d.fill) {
      LoadAdError e;
      e.code = self->unit_.empty() ? 1 : d.error.code;
      e.message = self->unit_.empty() ? "Invalid request: the ad unit id is empty." : d.error.message;
      e.responseInfo = self->response_;
      SandboxLog::Line(std::string("admob ") + self->Format() + " " + self->unit_ + ": no ad (" + std::to_string(e.code) + " " + e.message + ")");
      self->OnBannerAdLoadFailed.Invoke(e);
      return;
    }
    AdapterResponseInfo& a = self->response_.loadedAdapterResponseInfo;
    a.adSourceName = d.unit->sourceName;
    a.adSourceId = d.unit->sourceId;
    a.adSourceInstanceName = d.unit->sourceName + " (sandbox)";
    a.latencyMillis = static_cast<int64_t>(std::llround(delay * 1000));
    self->loaded_ = true;
    // Allows one new impression for this fill.
    self->paidSent_ = false;
    self->refreshDue_ = false;
    self->ecpm_ = d.ecpm;
    self->refreshSeconds_ = d.unit->refreshSeconds;
    self->clickSeconds_ = d.unit->clickSeconds;
    if (self->view_) self->view_->SetFilled(d.ecpm);
    char ecpm[32];
    std::snprintf(ecpm, sizeof ecpm, "%.4f", d.ecpm);
    SandboxLog::Line(std::string("admob ") + self->Format() + " " + self->unit_ + ": filled, eCPM " + ecpm);
    self->OnBannerAdLoaded.Invoke();
    if (!self->destroyed_) self->MaybeImpression();
  });
}

// Called both after a fill and from Show, so the impression counts at whichever comes last.
// paidSent_ keeps it to one per fill, however often the banner is hidden and shown.
void BannerView::MaybeImpression() {
  if (destroyed_ || !loaded_ || hidden_ || paidSent_) return;
  AdSandbox* s = AdSandbox::Current();
  if (!s) return;
  paidSent_ = true;
  SandboxLog::Line(std::string("admob ") + Format() + " " + unit_ + ": on screen");
  AdValue v;
  // eCPM is the price of a thousand impressions, so one impression is worth ecpm / 1000 units, or
  // ecpm * 1000 micros: 2.5 gives 2500 micros, which is 0.0025.
  v.valueMicros = static_cast<int64_t>(std::llround(ecpm_ * 1000.0));
  std::weak_ptr<BannerView> weak = weak_from_this();
  s->After(0, [weak, v] {
    std::shared_ptr<BannerView> self = weak.lock();
    if (!self || self->destroyed_) return;
    self->OnAdImpressionRecorded.Invoke();
    // Checked again because the impression handler may have destroyed the banner.
    if (!self->destroyed_) self->OnAdPaid.Invoke(v);
  });
  const uint64_t serial = loadSerial_;
  // A negative value means no automatic click, while 0 still asks for one. A banner hidden at that
  // moment is not clicked.
  if (clickSeconds_ >= 0)
    s->After(clickSeconds_, [weak, serial] {
      auto self = weak.lock();
      if (self && serial == self->loadSerial_ && !self->hidden_) self->Clicked();
    });
  // The SDK's own refresh: a shown banner loads again by itself (a hidden one once it is shown).
  if (refreshSeconds_ > 0)
    s->After(refreshSeconds_, [weak, serial] {
      auto self = weak.lock();
      if (!self || self->destroyed_ || serial != self->loadSerial_) return;
      if (self->hidden_) self->refreshDue_ = true;
      else self->LoadAd({});
    });
}

void BannerView::Show() {
  if (destroyed_) return;
  hidden_ = false;
  if (view_) view_->SetVisible(true);
  // A refresh that fell due while hidden runs now. Returning early loses no impression: the old
  // fill has already been counted, and the new one is counted when its load answers.
  if (refreshDue_) {
    refreshDue_ = false;
    LoadAd({});
    return;
  }
  MaybeImpression();
}

void BannerView::Hide() {
  if (destroyed_) return;
  hidden_ = true;
  if (view_) view_->SetVisible(false);
}

// Can be called repeatedly, and the destructor does so too. The flag stays set, so later loads,
// shows and pending callbacks do nothing.
void BannerView::Destroy() {
  destroyed_ = true;
  view_.reset();
}

float BannerView::GetHeightInPixels() const { return view_ ? view_->PixelRect().height : 0.f; }
// Unlike GetHeightInPixels, which reports the placed view even before an ad arrives, this is 0
// unless a loaded banner is showing.
float BannerView::GetVisibleHeightInPixels() const { return loaded_ && !hidden_ && !destroyed_ ? GetHeightInPixels() : 0.f; }
float BannerView::GetWidthInPixels() const { return view_ ? view_->PixelRect().width : 0.f; }

}  // namespace admob
