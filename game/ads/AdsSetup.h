#pragma once
// Loading the ad and service configuration, and building the long-lived managers that carry it:
// the waterfall manager with its four adapters, the attribution manager, the remote configuration
// and analytics manager (wired to the waterfall) and the event server client. The loading scene
// builds them and its screen's end starts the waterfall's walks; a game scene started directly
// builds them itself, and then the walks start before its first frame.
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
/// destroy themselves, as in any later scene. With `startWalks` the waterfall starts its walks
/// before its first frame; without, whoever ends the loading screen starts them.
void BuildManagers(bool startWalks = true);
}  // namespace AdsSetup
