#pragma once
// Facts about the running application and the services of the operating system under it.
#include <functional>
#include <optional>
#include <string>

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

namespace Application {
/// The application's version text, store identifier and name, set by the executable at start-up
/// (empty until then).
inline std::string version;
inline std::string identifier;
inline std::string productName;
/// "Linux" here; "Android" on the phone build.
const std::string& platform();

/// Save folder (--save-dir) and data folder (--data-dir).
std::string& persistentDataPath();
std::string& dataPath();

/// Read from the operating system (an interface other than loopback that is up), unless overridden.
NetworkReachability internetReachability();
/// Forces the answer (--offline, tests); nullopt returns to the operating system's answer.
void SetReachabilityOverride(std::optional<NetworkReachability> value);

/// Opens an http(s) or market address in the system's browser. The address is handed over as one
/// argument to the opener (no shell is involved) and anything but those schemes is refused.
/// Returns false when refused or when the opener could not be started.
bool OpenURL(const std::string& url);
/// Replaces the opener (tests, headless runs record instead of launching a browser).
void SetUrlOpener(std::function<bool(const std::string&)> opener);
/// True when the address is one OpenURL would hand over.
bool IsOpenableUrl(const std::string& url);

/// Sends OnApplicationPause / OnApplicationFocus to every component (window minimised, ads on top).
void SetPaused(bool paused);
void SetFocused(bool focused);
bool isPaused();
bool isFocused();

void Quit();
bool quitRequested();
void ResetQuit();
}  // namespace Application
