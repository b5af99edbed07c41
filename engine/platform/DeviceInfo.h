#pragma once
// Facts about the device that a phone's system settings give: the display density and the
// secure-settings id of the installation. On the desktop the density is 1 unless set, and the id is a
// random 16-digit hexadecimal text made once and kept in the save folder, as a phone keeps it per app.
#include <optional>
#include <string>

namespace DeviceInfo {
/// Physical pixels per density-independent pixel, as the system reports it (may be anything a
/// driver says, even 0: callers that divide by it decide what a bad value means).
float density();
void SetDensity(float density);

/// The secure-settings id: made on first use and kept in `<save folder>/device_id`; kept in memory
/// only while no save folder is set. An unreadable or malformed file is replaced by a new id.
std::string SecureId();
/// Forces the answer (tests); nullopt returns to the stored id.
void SetSecureIdOverride(std::optional<std::string> id);
}  // namespace DeviceInfo
