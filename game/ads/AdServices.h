#pragma once
// The shared rules of the ad mediation code, in one place:
//   - ad log lines, each stamped with the seconds the run has been going;
//   - "event-server event X": GameNetwork's LogEvent when the event server exists, else its static
//     SaveEvent, which keeps X for later;
//   - "action log X": the game manager's LogAction when it exists, else the same rule;
//   - analytics events, through the installed sink (tests), else the analytics manager when it exists,
//     else a log line;
//   - the loading screen's Stop and End, through the hooks the loading screen registers.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

class Component;

namespace AdServices {
/// "[  12.345] " from the run's unscaled seconds.
std::string Stamp();
void Log(std::string_view text);
void LogError(std::string_view text);

void EventServer(const std::string& name);
void ActionLog(const std::string& name);

/// Ordered parameters of an analytics event.
using Params = nlohmann::ordered_json;
using AnalyticsSink = std::function<void(const std::string& name, const Params& params)>;
/// Installs an analytics sink in place of the analytics manager (tests); null removes it.
void SetAnalyticsSink(AnalyticsSink sink);
void Analytics(const std::string& name, const Params& params);
/// "N with version": the event with the one parameter "version", the application's version.
void AnalyticsWithVersion(const std::string& name);
/// The predefined ad-impression event with its parameters in their fixed order.
void AdImpression(const std::string& platform, const std::string& source, const std::string& unitName,
                  const std::string& format, double value, const std::string& currency);

/// The loading screen registers itself; the hooks are dropped when `owner` is destroyed.
void SetLoadingScreen(Component* owner, std::function<void()> stop, std::function<void()> end);
bool LoadingScreenPresent();
void LoadingScreenStop();
void LoadingScreenEnd();

/// The last ad events, oldest first, each stamped as the log stamps it: the event-server events
/// and the paid impressions (network, format, dollars). Kept for the ad inspector; at most kRecent.
inline constexpr size_t kRecent = 12;
std::vector<std::string> RecentEvents();

/// A number's default decimal text: the shortest form that reads back the same (0.0025, 1e-06).
std::string NumberText(float value);
std::string NumberText(double value);
}  // namespace AdServices
