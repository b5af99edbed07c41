#pragma once
// The connectivity guards' layers: a canvas of their own over the game's screens (under the ad
// networks' views), a dark veil that takes every tap, and a panel with the notice and the button
// that opens the Wi-Fi settings.
class Reconnect;
class LostConnect;

namespace GuardBuilder {
inline constexpr int kSortingOrder = 29000;
/// The guard the scenes carry; its restart of the ads reaches the waterfall's MAX adapter.
Reconnect* BuildReconnect();
/// The simpler notice (no scene carries it; tests and tools build it).
LostConnect* BuildLostConnect();
}  // namespace GuardBuilder
