#pragma once
// Loading the ad and service configuration, and building the long-lived managers that carry it:
// the waterfall manager with its four adapters, the attribution manager, the remote configuration
// and analytics manager (wired to the waterfall) and the event server client. Until the loading
// scene exists, the game scene builds them, and the waterfall starts its walks before its first
// frame, as the loading screen's end would start them.
#include <cstdint>
#include <string>

namespace AdsSetup {
/// Reads `settingsPath`, `<dataDir>/ads/units.json` and the sandbox inventory `inventoryPath`, and
/// hands the inventory and `seed` to the sandbox networks. False with "file: field: reason".
bool LoadContent(const std::string& dataDir, const std::string& settingsPath, const std::string& inventoryPath, uint32_t seed,
                 std::string& error);
bool Loaded();
/// Forgets what LoadContent read (tests).
void Reset();
/// Builds the managers (nothing when no content is loaded): a second call builds duplicates, which
/// destroy themselves, as in any later scene.
void BuildManagers();
}  // namespace AdsSetup
