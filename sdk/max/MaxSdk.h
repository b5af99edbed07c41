#pragma once
// The MAX stand-in: one ad unit per format, loaded by id; interstitials and rewarded ads loaded on
// request; banners and MRECs that load themselves once created and reload on their own timer.
// Behaviour comes from the sandbox inventory's "max" network (per ad unit id: fill, latency,
// eCPM, errors, show and reward times, the winning network's name as the unit's source).
//
// Timing: every event arrives in a later frame than the call that caused it, on the main thread
// through the engine's dispatcher, and goes to the current engine's MaxSdk::Events(). State lives
// with the engine (a new engine starts a new SDK).
//
// Start-up: SetSdkKey, then InitializeSdk; OnSdkInitializedEvent follows after the network's
// start-up time (not successfully, with an error line, when no key was set). A load asked for
// before the start-up fails with SdkNotInitialized; one asked for while it is under way waits.
//
// Full-screen ads (interstitial, rewarded): Load... answers OnAdLoadedEvent or OnAdLoadFailedEvent.
// A load while one is under way for the unit is ignored; a load while an ad is ready answers
// OnAdLoadedEvent again for the same ad. Show... puts the ready ad on screen: OnAdDisplayedEvent
// and OnAdRevenuePaidEvent as it opens, OnAdReceivedRewardEvent once the watch time has passed
// (rewarded), OnAdHiddenEvent when it closes. A show with no ready ad, while another full-screen
// ad is up, or failing by the unit's showFail chance answers OnAdDisplayFailedEvent; a failed show
// by chance uses the ad up. Once shown, the unit has no ready ad until the next load.
//
// Banners and MRECs: Create... places the view (hidden only by Hide...) and starts loading it when
// the SDK is up. Each answer (OnAdLoadedEvent or OnAdLoadFailedEvent) is followed by the next load
// kRefreshSeconds later, shown or hidden. A failed reload leaves the previous ad drawn.
// OnAdRevenuePaidEvent follows the first time each loaded ad is on screen.
#include <string>

#include "engine/scene/Signal.h"
#include "sdk/max/MaxTypes.h"

namespace maxsdk {

struct FullScreenEvents {
  Signal<std::string, AdInfo> OnAdLoadedEvent;
  Signal<std::string, ErrorInfo> OnAdLoadFailedEvent;
  Signal<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
  Signal<std::string, AdInfo> OnAdDisplayedEvent;
  Signal<std::string, AdInfo> OnAdClickedEvent;
  Signal<std::string, AdInfo> OnAdHiddenEvent;
  Signal<std::string, AdInfo> OnAdRevenuePaidEvent;
};

struct RewardedEvents : FullScreenEvents {
  Signal<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;
};

struct ViewEvents {
  Signal<std::string, AdInfo> OnAdLoadedEvent;
  Signal<std::string, ErrorInfo> OnAdLoadFailedEvent;
  Signal<std::string, AdInfo> OnAdClickedEvent;
  Signal<std::string, AdInfo> OnAdRevenuePaidEvent;
};

struct Callbacks {
  Signal<SdkConfiguration> OnSdkInitializedEvent;
  FullScreenEvents Interstitial;
  RewardedEvents Rewarded;
  ViewEvents Banner;
  ViewEvents MRec;
};

class MaxSdk {
 public:
  /// Name of the network in the sandbox inventory.
  static constexpr const char* kNetwork = "max";
  /// Seconds between a banner's or MREC's answer and its next load.
  static constexpr double kRefreshSeconds = 15;

  /// The current engine's events (a spare set, never raised, without an engine).
  static Callbacks& Events();

  static void SetSdkKey(const std::string& key);
  /// Starts the SDK with no ad unit list.
  static void InitializeSdk();
  static bool IsInitialized();

  static void LoadInterstitial(const std::string& adUnitId);
  static bool IsInterstitialReady(const std::string& adUnitId);
  static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "");

  static void LoadRewardedAd(const std::string& adUnitId);
  static bool IsRewardedAdReady(const std::string& adUnitId);
  static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "");

  static void CreateBanner(const std::string& adUnitId, BannerPosition position);
  /// "adaptive_banner" = "true" spans the screen's width; other keys are kept and change nothing.
  static void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
  static void SetBannerPlacement(const std::string& adUnitId, const std::string& placement);
  /// Colour as 0xRRGGBBAA; the sandbox draws its own frame, so it is only recorded.
  static void SetBannerBackgroundColor(const std::string& adUnitId, uint32_t rgba);
  static void ShowBanner(const std::string& adUnitId);
  static void HideBanner(const std::string& adUnitId);
  static void DestroyBanner(const std::string& adUnitId);

  /// At a point: x, y in dp of the MREC's top-left corner from the screen's top-left.
  static void CreateMRec(const std::string& adUnitId, float x, float y);
  static void ShowMRec(const std::string& adUnitId);
  static void HideMRec(const std::string& adUnitId);
  static void DestroyMRec(const std::string& adUnitId);

  /// Screen pixels of a banner or MREC on screen now (0 when hidden, not filled or unknown).
  static float VisibleHeightInPixels(const std::string& adUnitId);
};

class MaxSdkUtils {
 public:
  /// Physical pixels per density-independent pixel, as the display reports it.
  static float GetScreenDensity();
};

}  // namespace maxsdk
