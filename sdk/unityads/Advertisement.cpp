/*
 * Plays the part of the ad network on top of the sandbox: each placement goes from a load request
 * to a held ad to a single show. Load draws an outcome and, after its latency, stores the ad's
 * terms; Show turns those terms into a full-screen definition whose callbacks lead back to the
 * listener. The held ads, the request counters and the initialisation flags sit in one engine
 * module, which delayed callbacks fetch again when they run. Initialize has to finish first, since
 * Load and Show both check its flag.
 */
#include "sdk/unityads/Advertisement.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "engine/scene/Engine.h"
#include "sdk/sandbox/AdSandbox.h"
#include "sdk/sandbox/SandboxLog.h"

namespace unityads {
namespace {
// The terms of one filled load, copied from the draw so that Show needs nothing more from the
// inventory. showFail is the chance, from 0 to 1, that the show fails.
struct Ready {
  double ecpm = 0;
  double showSeconds = 5, rewardSeconds = 5, showFail = 0, clickSeconds = -1;
};

// The SDK's state lives with the engine, as the real one lives with the process.
struct UnityState : EngineModule {
  bool initialized = false;
  bool initializing = false;
  std::map<std::string, Ready> ready;        // loaded placements, one show each
  // The counters only grow and outlast the ad itself, so an old answer can't match a newer
  // request.
  std::map<std::string, uint64_t> requests;  // the latest load of each placement
};

UnityState* State() {
  Engine* e = Engine::Current();
  return e ? &e->GetOrCreateModule<UnityState>() : nullptr;
}

// Searching backwards from position 0 can match only at the start: "Rewarded_Android" passes,
// "MyRewarded" and "rewarded" do not.
bool IsRewarded(const std::string& placementId) { return placementId.rfind("Rewarded", 0) == 0; }

void Line(const std::string& placementId, const std::string& what) { SandboxLog::Line("unityads " + placementId + ": " + what); }
}  // namespace

const char* Name(UnityAdsInitializationError e) {
  switch (e) {
    case UnityAdsInitializationError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    case UnityAdsInitializationError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case UnityAdsInitializationError::AD_BLOCKER_DETECTED: return "AD_BLOCKER_DETECTED";
  }
  // Reached only by a value outside the enum. With no default case in the switch, a compiler can
  // warn about an enumerator that was added without a name.
  return "INTERNAL_ERROR";
}

const char* Name(UnityAdsLoadError e) {
  switch (e) {
    case UnityAdsLoadError::INITIALIZE_FAILED: return "INITIALIZE_FAILED";
    case UnityAdsLoadError::INTERNAL_ERROR: return "INTERNAL_ERROR";
    case UnityAdsLoadError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case UnityAdsLoadError::NO_FILL: return "NO_FILL";
    case UnityAdsLoadError::TIMEOUT: return "TIMEOUT";
  }
  return "INTERNAL_ERROR";
}

const char* Name(UnityAdsShowError e) {
  switch (e) {
    case UnityAdsShowError::NOT_INITIALIZED: return "NOT_INITIALIZED";
    case UnityAdsShowError::NOT_READY: return "NOT_READY";
    case UnityAdsShowError::VIDEO_PLAYER_ERROR: return "VIDEO_PLAYER_ERROR";
    case UnityAdsShowError::INVALID_ARGUMENT: return "INVALID_ARGUMENT";
    case UnityAdsShowError::NO_CONNECTION: return "NO_CONNECTION";
    case UnityAdsShowError::ALREADY_SHOWING: return "ALREADY_SHOWING";
    case UnityAdsShowError::INTERNAL_ERROR: return "INTERNAL_ERROR";
  }
  return "INTERNAL_ERROR";
}

const char* Name(UnityAdsShowCompletionState s) {
  switch (s) {
    case UnityAdsShowCompletionState::SKIPPED: return "SKIPPED";
    case UnityAdsShowCompletionState::COMPLETED: return "COMPLETED";
    case UnityAdsShowCompletionState::UNKNOWN: return "UNKNOWN";
  }
  return "UNKNOWN";
}

void Advertisement::Initialize(const std::string& gameId, bool, std::shared_ptr<IUnityAdsInitializationListener> listener) {
  AdSandbox* s = AdSandbox::Current();
  UnityState* st = State();
  // A repeated call during or after initialisation is dropped whole, and its listener is not
  // called.
  if (!s || !st || st->initialized || st->initializing) return;
  if (gameId.empty()) {
    SandboxLog::Line("unityads: initialisation failed (no game id)");
    // Neither flag has been set on this path, so a later call with a proper id can still
    // initialise.
    s->After(0, [listener] {
      if (listener) listener->OnInitializationFailed(UnityAdsInitializationError::INVALID_ARGUMENT, "The game id is empty.");
    });
    return;
  }
  st->initializing = true;
  // The ready time is a point on the sandbox clock, not a duration. If it has passed, the wait is
  // zero: ready at 0.1 and now 0.5 gives -0.4, raised to 0.
  const double wait = std::max(0.0, s->NetworkReadyAt(kNetwork) - AdSandbox::Now());
  s->After(wait, [listener] {
    UnityState* st = State();
    if (!st) return;
    st->initializing = false;
    st->initialized = true;
    SandboxLog::Line("unityads: initialised");
    if (listener) listener->OnInitializationComplete();
  });
}

bool Advertisement::isInitialized() {
  UnityState* st = State();
  return st && st->initialized;
}

bool Advertisement::isSupported() { return true; }

void Advertisement::Load(const std::string& placementId, std::shared_ptr<IUnityAdsLoadListener> listener) {
  AdSandbox* s = AdSandbox::Current();
  UnityState* st = State();
  if (!s || !st) return;
  if (!st->initialized) {
    s->After(0, [listener, placementId] {
      if (listener) listener->OnUnityAdsFailedToLoad(placementId, UnityAdsLoadError::INITIALIZE_FAILED, "Unity Ads is not initialized.");
    });
    return;
  }
  // A new load gives up the ad already held, so a Show before the answer fails with NOT_READY, and
  // so does one after a load without fill.
  st->ready.erase(placementId);
  // Two quick loads of one placement get serials 1 and 2; when the first answer arrives the
  // counter reads 2, so it stores nothing and calls no listener.
  const uint64_t serial = ++st->requests[placementId];
  // The outcome is drawn at the call, not at the answer, so the order of draws follows the order
  // of loads whatever their latencies.
  SandboxDraw d = s->Draw(kNetwork, placementId);
  s->After(d.latency, [listener, placementId, serial, d] {
    UnityState* st = State();
    if (!st || st->requests[placementId] != serial) return;  // a later load of the placement answers instead
    // The empty id is tested first here and in both choices below, so it reports INVALID_ARGUMENT
    // even when the draw filled. The unit is read only past this block, once there is a fill.
    if (placementId.empty() || !d.fill) {
      const std::string message = placementId.empty() ? "The placement id is empty." : d.error.message;
      Line(placementId, "no ad (" + message + ")");
      if (listener)
        listener->OnUnityAdsFailedToLoad(placementId, placementId.empty() ? UnityAdsLoadError::INVALID_ARGUMENT : UnityAdsLoadError::NO_FILL,
                                         message);
      return;
    }
    st->ready[placementId] = Ready{d.ecpm, d.unit->showSeconds, d.unit->rewardSeconds, d.unit->showFail, d.unit->clickSeconds};
    char ecpm[32];
    std::snprintf(ecpm, sizeof ecpm, "%.4f", d.ecpm);
    Line(placementId, std::string("filled, eCPM ") + ecpm);
    if (listener) listener->OnUnityAdsAdLoaded(placementId);
  });
}

void Advertisement::Show(const std::string& placementId, std::shared_ptr<IUnityAdsShowListener> listener) {
  AdSandbox* s = AdSandbox::Current();
  UnityState* st = State();
  if (!s || !st) return;
  // Logs at once but tells the listener through the sandbox's schedule, so the caller is not
  // re-entered from inside Show. Everything is captured by value because the inner callback
  // outlives this call.
  auto fail = [s, listener, placementId](UnityAdsShowError e, const std::string& message) {
    Line(placementId, std::string("show failed (") + Name(e) + ")");
    s->After(0, [listener, placementId, e, message] {
      if (listener) listener->OnUnityAdsShowFailure(placementId, e, message);
    });
  };
  if (!st->initialized) return fail(UnityAdsShowError::NOT_INITIALIZED, "Unity Ads is not initialized.");
  auto it = st->ready.find(placementId);
  if (it == st->ready.end()) return fail(UnityAdsShowError::NOT_READY, "Placement " + placementId + " is not ready.");
  const Ready r = it->second;
  // A chance of 0 skips the random draw altogether. With 0.25, a draw of 0.1 fails the show and a
  // draw of 0.25 lets it play.
  if (r.showFail > 0 && s->Uniform(kNetwork, placementId) < r.showFail) {
    st->ready.erase(it);  // the video could not play: the ad is used up
    return fail(UnityAdsShowError::VIDEO_PLAYER_ERROR, "The video player failed.");
  }
  const bool rewarded = IsRewarded(placementId);
  FullScreenDef def;
  def.network = "Unity Ads";
  def.format = rewarded ? "rewarded" : "interstitial";
  def.unit = placementId;
  def.ecpm = r.ecpm;
  def.showSeconds = r.showSeconds;
  // Ready holds a reward time for interstitials too, so it is replaced by -1 here for placements
  // that grant nothing.
  def.rewardSeconds = rewarded ? r.rewardSeconds : -1;
  def.clickSeconds = r.clickSeconds;
  def.onOpened = [listener, placementId] {
    if (listener) listener->OnUnityAdsShowStart(placementId);
  };
  def.onClicked = [listener, placementId] {
    if (listener) listener->OnUnityAdsShowClick(placementId);
  };
  // The sandbox decides whether the ad was watched to its end; this only maps the answer, so
  // UNKNOWN is not reported from here.
  def.onClosed = [listener, placementId](bool completed) {
    const auto state = completed ? UnityAdsShowCompletionState::COMPLETED : UnityAdsShowCompletionState::SKIPPED;
    Line(placementId, std::string("show complete (") + Name(state) + ")");
    if (listener) listener->OnUnityAdsShowComplete(placementId, state);
  };
  // The held ad is removed only once the sandbox has accepted the show. A refusal leaves it in
  // place, and the placement can be shown later without another load.
  if (!s->ShowFullScreen(std::move(def))) return fail(UnityAdsShowError::ALREADY_SHOWING, "Another ad is already showing.");
  st->ready.erase(placementId);
  Line(placementId, "showing");
}

}  // namespace unityads
