#pragma once
// Who the executable is: the name on the window, the store identifier and the version text.
// RunApp hands them to the engine's Application before anything else runs.
namespace AppInfo {
inline constexpr const char* kProductName = "Loot Run";
inline constexpr const char* kIdentifier = "com.lootrun.game";
inline constexpr const char* kVersion = "1.0.0";
}  // namespace AppInfo
