/*
 * Plays the part of an ad SDK inside the engine: ad loads, shows, clicks and revenue are drawn
 * from a sandbox and reported through event callbacks. The public functions find the current
 * engine's state and do nothing, or return an empty result, when there is no engine. A full-screen
 * unit is loaded on request and used up by a show; a banner or MREC instead keeps reloading itself
 * from its first load until it is destroyed. Waiting is done with the sandbox's timers, so
 * start-up, load answers and automatic clicks arrive as callbacks that look their unit or view up
 * again.
 */
#include "sdk/max/MaxSdk.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "engine/platform/DeviceInfo.h"
#include "engine/scene/Engine.h"
#include "sdk/sandbox/AdSandbox.h"
#include "sdk/sandbox/SandboxLog.h"
#include "sdk/sandbox/SandboxView.h"

namespace maxsdk {

// The return after the switch serves values outside the enumerators, which can occur because the
// sandbox's error codes are cast to ErrorCode.
const char* ErrorCodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::Unspecified: return "Unspecified";
    case ErrorCode::NoFill: return "NoFill";
    case ErrorCode::AdLoadFailed: return "AdLoadFailed";
    case ErrorCode::AdDisplayFailed: return "AdDisplayFailed";
    case ErrorCode::NetworkError: return "NetworkError";
    case ErrorCode::NetworkTimeout: return "NetworkTimeout";
    case ErrorCode::NoNetwork: return "NoNetwork";
    case ErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
    case ErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
    case ErrorCode::SdkNotInitialized: return "SdkNotInitialized";
  }
  return "Unspecified";
}

namespace {

std::string EcpmText(double ecpm) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", ecpm);
  return buf;
}

ErrorInfo Error(ErrorCode code, std::string message) {
  ErrorInfo e;
  e.code = code;
  e.message = std::move(message);
  return e;
}

// One SDK per engine: its key, start-up, ad units and events.
class MaxState : public EngineModule {
 public:
  // The ad's details are overwritten at each fill and describe a usable ad only while the state is
  // ready. The format points to a string literal and also selects which events the unit reports
  // to.
  struct FullUnit {
    std::string id;
    const char* format = "INTER";
    // Load moves idle to loading, the answer moves it to ready or back to idle, and a show returns
    // ready to idle.
    enum class State { idle, loading, ready } state = State::idle;
    AdInfo info;
    double ecpm = 0, showSeconds = 5, rewardSeconds = 5, showFail = 0, clickSeconds = -1;
  };
  // The map holds the lasting reference and timers hold weak ones, so erasing a view from the map
  // also ends its reloading.
  struct View {
    std::string id;
    bool mrec = false;
    ViewPlacement placement;
    bool adaptive = false;
    bool hidden = true;  // views are created hidden; Show... puts them on screen
    bool loaded = false;
    // Set by the first load and left set: it means that the chain of reloads has begun, not that a
    // request is out now.
    bool loading = false;
    // Limits each loaded ad to one revenue event, however often the view is hidden and shown; the
    // next fill clears it.
    bool paidSent = false;
    // Kept apart from info, which is replaced as a whole at every fill.
    std::string placementName;
    AdInfo info;
    double ecpm = 0;
    double clickSeconds = -1;
    // Lets a delayed click tell whether the ad it was meant for is still the one loaded.
    uint64_t serial = 0;  // of the loaded ad
    std::unique_ptr<SandboxView> sv;
  };

  // Pending callbacks keep pointers into this member, so it must stay at the same address as long
  // as they can run.
  Callbacks events;
  std::string key;
  bool initCalled = false;
  bool initialized = false;
  double readyAt = 0;
  std::map<std::string, FullUnit> interstitials, rewardeds;
  std::map<std::string, std::shared_ptr<View>> banners, mrecs;

  static AdSandbox& Sandbox() { return *AdSandbox::Current(); }

  void Initialize() {
    // A second call is ignored, even after a start that failed for lack of a key.
    if (initCalled) return;
    initCalled = true;
    readyAt = Sandbox().NetworkReadyAt(MaxSdk::kNetwork);
    Sandbox().After(std::max(0.0, readyAt - AdSandbox::Now()), [this] {
      SdkConfiguration c;
      // The key is read when the delay ends, so it may still be set after Initialize was called.
      if (key.empty()) {
        SandboxLog::Line("max: no SDK key was set; the SDK did not start");
        events.OnSdkInitializedEvent.Invoke(c);
        return;
      }
      // Set before the event, so a handler that creates a view or loads an ad already finds the
      // SDK started.
      initialized = true;
      c.isSuccessfullyInitialized = true;
      SandboxLog::Line("max: initialised");
      // Views created before the start begin loading now.
      for (auto* views : {&banners, &mrecs})
        for (auto& [id, v] : *views)
          if (!v->loading) LoadView(v, 0);
      events.OnSdkInitializedEvent.Invoke(c);
    });
  }

  double SecondsUntilReady() const { return std::max(0.0, readyAt - AdSandbox::Now()); }

  AdInfo Info(const std::string& id, const char* format, const SandboxDraw& d, double delay) {
    AdInfo i;
    i.adUnitIdentifier = id;
    i.adFormat = format;
    i.networkName = d.unit->sourceName;
    i.networkPlacement = d.unit->sourceId;
    i.creativeIdentifier = "sandbox-" + std::to_string(Sandbox().NextSerial());
    // eCPM is the price of a thousand impressions, so an eCPM of 12.5 gives 0.0125 for this one.
    i.revenue = d.ecpm / 1000;
    i.latencyMillis = static_cast<int64_t>(std::llround(delay * 1000));
    return i;
  }

  // ---- full-screen ads ----

  FullUnit& Unit(std::map<std::string, FullUnit>& units, const std::string& id, const char* format) {
    // An unknown id gets a new idle entry, which is why showing a unit that was never loaded ends
    // as not ready. Map references survive later insertions, so the result stays usable.
    FullUnit& u = units[id];
    u.id = id;
    u.format = format;
    return u;
  }

  FullScreenEvents& EventsOf(const FullUnit& u) {
    // Compares the text, not the pointers. The cast gives both branches the common base type, so a
    // reference comes back rather than a copy.
    return u.format == std::string("REWARDED") ? static_cast<FullScreenEvents&>(events.Rewarded) : events.Interstitial;
  }

  void Load(std::map<std::string, FullUnit>& units, const std::string& id, const char* format) {
    FullUnit& u = Unit(units, id, format);
    FullScreenEvents* ev = &EventsOf(u);
    // A load made while the SDK is still starting is accepted and waits; it is refused only if the
    // start was never requested, or its time has passed without success, as with an empty key.
    if (!initCalled || (initialized == false && SecondsUntilReady() <= 0)) {
      SandboxLog::Line(std::string("max ") + format + " " + id + ": load before the SDK started");
      Sandbox().After(0, [ev, id] { ev->OnAdLoadFailedEvent.Invoke(id, Error(ErrorCode::SdkNotInitialized, "The SDK is not initialised.")); });
      return;
    }
    if (u.state == FullUnit::State::loading) {
      SandboxLog::Line(std::string("max ") + format + " " + id + ": a load is already under way; this one is ignored");
      return;
    }
    if (u.state == FullUnit::State::ready) {
      // The ad already held is announced again without a new draw. The copy keeps the event's
      // details fixed if the unit changes before the callback runs.
      AdInfo info = u.info;
      Sandbox().After(0, [ev, id, info] { ev->OnAdLoadedEvent.Invoke(id, info); });
      return;
    }
    u.state = FullUnit::State::loading;
    SandboxDraw d = Sandbox().Draw(MaxSdk::kNetwork, id);
    // With 2 seconds of start-up left and a latency of 0.5, the answer comes after 2.5 seconds,
    // and the ad reports 2500 ms as its latency.
    const double delay = SecondsUntilReady() + d.latency;
    Sandbox().After(delay, [this, &units, id, d, delay] {
      FullUnit& unit = units[id];
      FullScreenEvents& e = EventsOf(unit);
      // The draw was made at request time, but start-up is judged only now. A failed start takes
      // precedence over an empty id, and that over the draw's own error.
      if (!initialized || id.empty() || !d.fill) {
        // Back to idle before the event, so the handler can load again at once instead of being
        // turned away as already loading.
        unit.state = FullUnit::State::idle;
        ErrorInfo err = !initialized ? Error(ErrorCode::SdkNotInitialized, "The SDK is not initialised.")
                        : id.empty() ? Error(ErrorCode::Unspecified, "The ad unit id is empty.")
                                     : Error(static_cast<ErrorCode>(d.error.code), d.error.message);
        SandboxLog::Line(std::string("max ") + unit.format + " " + id + ": no ad (" + ErrorCodeName(err.code) + " " + err.message + ")");
        e.OnAdLoadFailedEvent.Invoke(id, err);
        return;
      }
      // State and details are complete before the event, so the handler may show the ad straight
      // away.
      unit.state = FullUnit::State::ready;
      unit.info = Info(id, unit.format, d, delay);
      unit.ecpm = d.ecpm;
      unit.showSeconds = d.unit->showSeconds;
      unit.rewardSeconds = d.unit->rewardSeconds;
      unit.showFail = d.unit->showFail;
      unit.clickSeconds = d.unit->clickSeconds;
      SandboxLog::Line(std::string("max ") + unit.format + " " + id + ": filled, eCPM " + EcpmText(d.ecpm) + " by " + unit.info.networkName);
      e.OnAdLoadedEvent.Invoke(id, unit.info);
    });
  }

  bool Ready(std::map<std::string, FullUnit>& units, const std::string& id) {
    // Uses find rather than the index operator, so asking about an unknown unit does not create
    // it.
    auto it = units.find(id);
    return it != units.end() && it->second.state == FullUnit::State::ready;
  }

  void Show(std::map<std::string, FullUnit>& units, const std::string& id, const std::string& placement, const char* format) {
    FullUnit& u = Unit(units, id, format);
    FullScreenEvents* ev = &EventsOf(u);
    // Failures of every kind in a show leave through here; the state is not touched, so a branch
    // that uses up the ad must set idle itself.
    auto fail = [this, ev, id](ErrorCode code, const std::string& message, AdInfo info) {
      SandboxLog::Line("max " + id + ": show failed (" + message + ")");
      Sandbox().After(0, [ev, id, code, message, info] { ev->OnAdDisplayFailedEvent.Invoke(id, Error(code, message), info); });
    };
    if (u.state != FullUnit::State::ready) return fail(ErrorCode::FullscreenAdNotReady, "No ad is ready to show.", AdInfo{});
    AdInfo info = u.info;
    // Written to the copy only, so a placement from a refused show does not stick to the stored
    // ad.
    info.placement = placement;
    // A showFail of 0.2 fails the show when the drawn number is below 0.2; at 0 no number is drawn
    // at all.
    if (u.showFail > 0 && Sandbox().Uniform(MaxSdk::kNetwork, id) < u.showFail) {
      u.state = FullUnit::State::idle;  // a failed show uses the ad up
      return fail(ErrorCode::AdDisplayFailed, "The ad failed to show.", info);
    }
    const bool rewarded = format == std::string("REWARDED");
    FullScreenDef def;
    def.network = "MAX";
    def.format = rewarded ? "rewarded" : "interstitial";
    def.unit = id + " (" + info.networkName + ")";
    def.ecpm = u.ecpm;
    def.showSeconds = u.showSeconds;
    // An interstitial passes -1, and no reward handler is set for it below.
    def.rewardSeconds = rewarded ? u.rewardSeconds : -1;
    // Revenue is reported on opening, right after the display event, and does not depend on the ad
    // being watched to its end.
    def.onOpened = [ev, id, info] {
      ev->OnAdDisplayedEvent.Invoke(id, info);
      ev->OnAdRevenuePaidEvent.Invoke(id, info);
    };
    if (rewarded)
      def.onRewarded = [this, id, info] { events.Rewarded.OnAdReceivedRewardEvent.Invoke(id, Reward{}, info); };
    def.clickSeconds = u.clickSeconds;
    def.onClicked = [ev, id, info] { ev->OnAdClickedEvent.Invoke(id, info); };
    def.onClosed = [ev, id, info](bool) { ev->OnAdHiddenEvent.Invoke(id, info); };
    // When another ad holds the screen the unit stays ready, so the same ad can be shown later
    // without a new load.
    if (!Sandbox().ShowFullScreen(std::move(def)))
      return fail(ErrorCode::FullscreenAdAlreadyShowing, "Another full-screen ad is already showing.", info);
    u.state = FullUnit::State::idle;
    SandboxLog::Line(std::string("max ") + format + " " + id + ": showing");
  }

  // ---- banners and MRECs ----

  std::shared_ptr<View> FindView(bool mrec, const std::string& id) {
    // Banners and MRECs have separate maps, so one id may exist in both. The shared pointer
    // returned keeps the view alive while the caller uses it.
    auto& views = mrec ? mrecs : banners;
    auto it = views.find(id);
    return it == views.end() ? nullptr : it->second;
  }

  // Builds a new on-screen view in place of the old one, so the click handler, the fill and the
  // visibility all have to be applied again. Use it after a change to the placement.
  void Place(View& v) {
    if (!v.mrec && v.adaptive) v.placement.sizeDp.x = -1;
    v.sv = std::make_unique<SandboxView>("MAX", v.mrec ? "mrec" : "banner", v.id, v.placement);
    const bool mrec = v.mrec;
    const std::string id = v.id;
    // Captures the id instead of the view: the view owns this handler, and a shared pointer here
    // would form a cycle that keeps both alive. Clicked accepts the null found after a destroy.
    v.sv->SetOnClick([this, mrec, id] { Clicked(FindView(mrec, id)); });
    if (v.loaded) v.sv->SetFilled(v.ecpm);
    v.sv->SetVisible(!v.hidden);
  }

  void Create(bool mrec, const std::string& id, ViewPlacement p) {
    auto& views = mrec ? mrecs : banners;
    // The existing view keeps its position and its ad; to move it, destroy it first.
    if (views.count(id)) {
      SandboxLog::Line(std::string("max ") + (mrec ? "mrec " : "banner ") + id + ": already created; ignored");
      return;
    }
    auto v = std::make_shared<View>();
    v->id = id;
    v->mrec = mrec;
    v->placement = p;
    Place(*v);
    views[id] = v;
    // Before start-up nothing is requested; Initialize begins the load when the SDK is ready.
    if (initialized) LoadView(v, 0);
  }

  void LoadView(const std::shared_ptr<View>& v, double after) {
    v->loading = true;
    // A strong pointer here would keep a destroyed view reloading for good. With a weak one, the
    // chain stops at the next timer that fires.
    std::weak_ptr<View> weak = v;
    Sandbox().After(after, [this, weak] {
      std::shared_ptr<View> view = weak.lock();
      if (!view) return;
      // Drawn when the wait is over, and answered after the draw's latency. With a refresh of 30
      // seconds and a latency of 0.5, answers come 30.5 seconds apart.
      SandboxDraw d = Sandbox().Draw(MaxSdk::kNetwork, view->id);
      Sandbox().After(d.latency, [this, weak, d] { Answer(weak, d); });
    });
  }

  void Answer(const std::weak_ptr<View>& weak, const SandboxDraw& d) {
    std::shared_ptr<View> v = weak.lock();  // held for the call: a handler may destroy the view
    if (!v) return;
    ViewEvents& e = v->mrec ? events.MRec : events.Banner;
    const char* label = v->mrec ? "mrec " : "banner ";
    // The next load, whatever this one gave: the unit's own refresh time, else MAX's.
    LoadView(v, d.unit->refreshSeconds > 0 ? d.unit->refreshSeconds : MaxSdk::kRefreshSeconds);
    // Without a fill the earlier ad stays as it was: still loaded, still visible and with its
    // details unchanged.
    if (!d.fill) {
      ErrorInfo err = Error(static_cast<ErrorCode>(d.error.code), d.error.message);
      SandboxLog::Line("max " + std::string(label) + v->id + ": no ad (" + ErrorCodeName(err.code) + " " + err.message + ")");
      e.OnAdLoadFailedEvent.Invoke(v->id, err);
      return;
    }
    v->loaded = true;
    v->paidSent = false;
    v->ecpm = d.ecpm;
    v->clickSeconds = d.unit->clickSeconds;
    // A click still waiting for the previous ad no longer matches after this.
    ++v->serial;
    v->info = Info(v->id, v->mrec ? "MREC" : "BANNER", d, d.latency);
    v->info.placement = v->placementName;
    if (v->sv) v->sv->SetFilled(d.ecpm);
    SandboxLog::Line("max " + std::string(label) + v->id + ": filled, eCPM " + EcpmText(d.ecpm) + " by " + v->info.networkName);
    e.OnAdLoadedEvent.Invoke(v->id, v->info);
    // Comparing pointers also covers a handler that destroyed the view and created another under
    // the same id; the new one must not be credited with this ad.
    if (FindView(v->mrec, v->id) == v) Impression(v);  // unless a handler destroyed it
  }

  // Reached both from a tap on the sandbox view and from the timed click set up in Impression. A
  // hidden or unfilled view ignores it.
  void Clicked(const std::shared_ptr<View>& v) {
    if (!v || !v->loaded || v->hidden) return;
    SandboxLog::Line(std::string("max ") + (v->mrec ? "mrec " : "banner ") + v->id + ": clicked");
    std::weak_ptr<View> weak = v;
    AdInfo info = v->info;
    Sandbox().After(0, [this, weak, info] {
      if (auto view = weak.lock()) (view->mrec ? events.MRec : events.Banner).OnAdClickedEvent.Invoke(view->id, info);
    });
    Sandbox().LeaveApp(1);  // the click opened the browser for a moment
  }

  void Impression(const std::shared_ptr<View>& v) {
    // Called after a fill and after a visibility change, because either can come last. An ad that
    // loads while hidden earns nothing until it is shown, and hiding a view returns here.
    if (!v->loaded || v->hidden || v->paidSent) return;
    v->paidSent = true;
    // A negative value means no automatic click.
    if (v->clickSeconds >= 0) {
      std::weak_ptr<View> weak = v;
      const uint64_t serial = v->serial;
      Sandbox().After(v->clickSeconds, [this, weak, serial] {
        auto view = weak.lock();
        // If the click was set for serial 3 and a refresh has made it 4, the click is dropped.
        if (view && view->serial == serial) Clicked(view);
      });
    }
    SandboxLog::Line(std::string("max ") + (v->mrec ? "mrec " : "banner ") + v->id + ": on screen");
    std::weak_ptr<View> weak = v;
    AdInfo info = v->info;
    Sandbox().After(0, [this, weak, info] {
      std::shared_ptr<View> view = weak.lock();
      if (view) (view->mrec ? events.MRec : events.Banner).OnAdRevenuePaidEvent.Invoke(view->id, info);
    });
  }

  void SetHidden(bool mrec, const std::string& id, bool hidden) {
    std::shared_ptr<View> v = FindView(mrec, id);
    if (!v) return;
    v->hidden = hidden;
    if (v->sv) v->sv->SetVisible(!hidden);
    // The flag must be set first, since Impression reads it.
    Impression(v);
  }

  // Drops the map's reference only. When an event handler calls this during Answer, the view lives
  // on until Answer returns.
  void DestroyView(bool mrec, const std::string& id) { (mrec ? mrecs : banners).erase(id); }
};

MaxState* State() {
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  AdSandbox::Current();  // the sandbox the SDK draws from exists before the SDK
  return &e->GetOrCreateModule<MaxState>();
}
}  // namespace

Callbacks& MaxSdk::Events() {
  // Gives callers without an engine something to subscribe to; no MaxState raises events on it,
  // and handlers added here are not carried over to an engine made later.
  static Callbacks spare;
  MaxState* s = State();
  return s ? s->events : spare;
}

void MaxSdk::SetSdkKey(const std::string& key) {
  if (MaxState* s = State()) s->key = key;
}

void MaxSdk::InitializeSdk() {
  if (MaxState* s = State()) s->Initialize();
}

bool MaxSdk::IsInitialized() {
  MaxState* s = State();
  return s && s->initialized;
}

void MaxSdk::LoadInterstitial(const std::string& adUnitId) {
  if (MaxState* s = State()) s->Load(s->interstitials, adUnitId, "INTER");
}
bool MaxSdk::IsInterstitialReady(const std::string& adUnitId) {
  MaxState* s = State();
  return s && s->Ready(s->interstitials, adUnitId);
}
void MaxSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
  if (MaxState* s = State()) s->Show(s->interstitials, adUnitId, placement, "INTER");
}

void MaxSdk::LoadRewardedAd(const std::string& adUnitId) {
  if (MaxState* s = State()) s->Load(s->rewardeds, adUnitId, "REWARDED");
}
bool MaxSdk::IsRewardedAdReady(const std::string& adUnitId) {
  MaxState* s = State();
  return s && s->Ready(s->rewardeds, adUnitId);
}
void MaxSdk::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
  if (MaxState* s = State()) s->Show(s->rewardeds, adUnitId, placement, "REWARDED");
}

void MaxSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  MaxState* s = State();
  if (!s) return;
  ViewPlacement p;
  // Every position other than TopCenter puts the banner at the bottom.
  p.anchor = position == BannerPosition::TopCenter ? ViewPlacement::Anchor::Top : ViewPlacement::Anchor::Bottom;
  p.sizeDp = {320, 50};
  s->Create(false, adUnitId, p);
}

void MaxSdk::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
  MaxState* s = State();
  // The banner must already exist, or the setting is dropped; other keys are ignored, and only the
  // exact text "true" turns adaptive width on.
  if (!s || key != "adaptive_banner") return;
  if (auto v = s->FindView(false, adUnitId)) {
    v->adaptive = value == "true";
    // Place overwrote the width with -1 while the banner was adaptive, so the fixed 320 has to be
    // put back.
    if (!v->adaptive) v->placement.sizeDp.x = 320;
    s->Place(*v);
  }
}

void MaxSdk::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
  MaxState* s = State();
  // Set in both places: info covers the ad loaded now, and placementName is copied into each later
  // fill. Events already queued carry their own copy and keep the old name.
  if (auto v = s ? s->FindView(false, adUnitId) : nullptr) v->placementName = v->info.placement = placement;
}

void MaxSdk::SetBannerBackgroundColor(const std::string& /*adUnitId*/, uint32_t /*rgba*/) {}

void MaxSdk::ShowBanner(const std::string& adUnitId) {
  if (MaxState* s = State()) s->SetHidden(false, adUnitId, false);
}
void MaxSdk::HideBanner(const std::string& adUnitId) {
  if (MaxState* s = State()) s->SetHidden(false, adUnitId, true);
}
void MaxSdk::DestroyBanner(const std::string& adUnitId) {
  if (MaxState* s = State()) s->DestroyView(false, adUnitId);
}

void MaxSdk::CreateMRec(const std::string& adUnitId, float x, float y) {
  MaxState* s = State();
  if (!s) return;
  ViewPlacement p;
  // An MREC is placed at a given point, where a banner is tied to an edge of the screen.
  p.anchor = ViewPlacement::Anchor::Point;
  p.pointDp = {x, y};
  p.sizeDp = {300, 250};
  s->Create(true, adUnitId, p);
}
void MaxSdk::ShowMRec(const std::string& adUnitId) {
  if (MaxState* s = State()) s->SetHidden(true, adUnitId, false);
}
void MaxSdk::HideMRec(const std::string& adUnitId) {
  if (MaxState* s = State()) s->SetHidden(true, adUnitId, true);
}
void MaxSdk::DestroyMRec(const std::string& adUnitId) {
  if (MaxState* s = State()) s->DestroyView(true, adUnitId);
}

float MaxSdk::VisibleHeightInPixels(const std::string& adUnitId) {
  MaxState* s = State();
  if (!s) return 0;
  // Banners are searched first and the first match decides, so for an id used by both kinds a
  // hidden banner gives 0 even if the MREC is on screen.
  for (bool mrec : {false, true})
    if (auto v = s->FindView(mrec, adUnitId))
      return v->sv && v->sv->visible() && !v->hidden ? v->sv->PixelRect().height : 0.f;
  return 0;
}

float MaxSdkUtils::GetScreenDensity() { return DeviceInfo::density(); }

}  // namespace maxsdk
