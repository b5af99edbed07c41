#pragma once
// What the remote configuration read (game/services/MngFirebase) goes into the waterfall through
// its public entry points: the interstitial cap and the master switch when they converted, then
// ConfigId and FixEcpm with the ad unit texts.
struct RemoteAdConfig;
class Mng;

void ApplyRemoteAdConfig(Mng& mng, const RemoteAdConfig& config);
