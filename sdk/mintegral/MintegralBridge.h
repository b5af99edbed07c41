#pragma once
// The Android-side bridge class of the Mintegral SDK, "com.drov.mintergral.Mng", implemented in
// C++ for the desktop and registered into the engine's Android bridge. On a phone the same class
// is Java code that wraps the Mintegral SDK; the game drives both the same way, by method name,
// and hears back through messages to one named object.
//
// Methods (arguments in order; a call whose arguments do not fit is a missing method):
//   Initialize(activity, packageName, appId, appKey)   InitializationComplete after the start-up
//   NewBanner(placement, unit, widthPx, heightPx, isTop), NewInterstitial(placement, unit),
//   NewRewarded(placement, unit)                       make a slot "<placement>_<unit>"
//   BiddingBanner(id), BiddingInterstitial(id), BiddingRewarded(id)
//        a bid and a load: after half the unit's latency the bid result ("BannerBidSus",
//        "InterstitialsBidSus", "RewardedBidSus" with {"id", "ecpm"} as JSON text), after the
//        whole latency "...Loaded"; an unfilled bid answers only "...LoadFail" after the latency
//   ShowBanner(), HideBanner()     the loaded banner slot with the highest bid is drawn;
//                                  "BannerImpression" once per loaded ad on screen, "BannerClick"
//                                  on a tap
//   ShowInterstitial(id), ShowRewarded(id)
//        a loaded slot's ad over the game: "InterstitialShowed" as it opens; "InterstitialClose"
//        or "RewardedClose" when it closes, by its button or by itself after the unit's show time.
//        The slot is then used up until its next bid.
// Every message names the slot id, except InitializationComplete, whose text is empty.
//
// Behaviour comes from the sandbox inventory's "mintegral" network, per slot id. What the bridge
// cannot do is logged and answered with nothing, as the Java side would: a bid or show before the
// start-up or for an unknown slot, a second bid while one is under way or while the slot's ad is
// on screen, a show of a slot with nothing loaded or over another full-screen ad, a start-up
// without an app id or key.
#include <string>

namespace mintegral {
inline constexpr const char* kBridgeClass = "com.drov.mintergral.Mng";
/// Name of the network in the sandbox inventory.
inline constexpr const char* kNetwork = "mintegral";

/// Registers the class; its messages go to the active object named `receiverObject`.
void RegisterBridgeClass(const std::string& receiverObject);
}  // namespace mintegral
