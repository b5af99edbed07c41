/*
 * Routes what the ad code reports to whichever service exists at the moment of the call, falling
 * back to a saved event or a log line when none does. ActionLog without a game manager goes
 * through EventServer, which also adds the event to a short history; AdImpression adds paid
 * impressions to the same history, and RecentEvents returns a copy of it. The sink, the
 * loading-screen hooks and the history are function-local statics, built on first use and shared
 * by all callers.
 */
#include "game/ads/AdServices.h"

#include <cstdio>
#include <deque>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/Object.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/services/GameNetwork.h"
#include "game/services/MngFirebase.h"
#include "game/services/ServiceLog.h"

namespace {
AdServices::AnalyticsSink& Sink() {
  static AdServices::AnalyticsSink s;
  return s;
}
struct LoadingHooks {
  Ref<Component> owner;
  std::function<void()> stop, end;
};
LoadingHooks& Loading() {
  static LoadingHooks h;
  return h;
}
std::deque<std::string>& Recent() {
  static std::deque<std::string> r;
  return r;
}
// The stamp is taken when the line is remembered, not when it is read back. A thirteenth line
// pushes out the first.
void Remember(const std::string& line) {
  Recent().push_back(AdServices::Stamp() + line);
  if (Recent().size() > AdServices::kRecent) Recent().pop_front();
}
}  // namespace

std::string AdServices::Stamp() { return ServiceLog::Stamp(); }
void AdServices::Log(std::string_view text) { ServiceLog::Line(text); }
void AdServices::LogError(std::string_view text) { ServiceLog::Error(text); }

void AdServices::EventServer(const std::string& name) {
  Log("event: " + name);
  Remember(name);
  if (GameNetwork* net = GameNetwork::ins()) net->LogEvent(name);
  else GameNetwork::SaveEvent(name);
}

void AdServices::ActionLog(const std::string& name) {
  if (GameManager* gm = GameManager::ins()) {
    Log("event: " + name);
    gm->LogAction(name);
  } else {
    // EventServer writes the log line itself, so logging ahead of this branch would print the
    // event twice.
    EventServer(name);
  }
}

void AdServices::SetAnalyticsSink(AnalyticsSink sink) { Sink() = std::move(sink); }

void AdServices::Analytics(const std::string& name, const Params& params) {
  if (Sink()) {
    Sink()(name, params);
    return;
  }
  MngFirebase* firebase = MngFirebase::ins();
  if (!firebase) {
    Log("analytics: " + name + " " + params.dump());
    return;
  }
  // Texts stay texts, integers and booleans go as integers, other numbers as doubles.
  std::vector<Parameter> list;
  // The order of the tests matters: is_number is also true for integers, so it must follow
  // is_number_integer. 3 goes as an integer, 0.5 as a double, and null, lists and objects as their
  // JSON text.
  for (auto it = params.begin(); it != params.end(); ++it) {
    const auto& v = it.value();
    if (v.is_string()) list.emplace_back(it.key(), v.get<std::string>());
    else if (v.is_boolean()) list.emplace_back(it.key(), static_cast<int64_t>(v.get<bool>()));
    else if (v.is_number_integer()) list.emplace_back(it.key(), v.get<int64_t>());
    else if (v.is_number()) list.emplace_back(it.key(), v.get<double>());
    else list.emplace_back(it.key(), v.dump());
  }
  firebase->Log(name, std::move(list));
}

void AdServices::AnalyticsWithVersion(const std::string& name) { Analytics(name, Params{{"version", Application::version}}); }

void AdServices::AdImpression(const std::string& platform, const std::string& source, const std::string& unitName,
                              const std::string& format, double value, const std::string& currency) {
  Params p;
  p["ad_platform"] = platform;
  p["ad_source"] = source;
  p["ad_unit_name"] = unitName;
  p["ad_format"] = format;
  p["value"] = value;
  p["currency"] = currency;
  Analytics("ad_impression", p);
  char usd[32];
  // Five decimals keep tiny payments visible: 0.0025 is remembered as $0.00250. snprintf cuts a
  // longer text to fit the buffer.
  std::snprintf(usd, sizeof usd, "$%.5f", value);
  Remember("paid " + source + " " + format + " " + usd);
}

std::vector<std::string> AdServices::RecentEvents() { return {Recent().begin(), Recent().end()}; }

void AdServices::SetLoadingScreen(Component* owner, std::function<void()> stop, std::function<void()> end) {
  Loading() = LoadingHooks{owner, std::move(stop), std::move(end)};
}

bool AdServices::LoadingScreenPresent() { return static_cast<bool>(Loading().owner); }

void AdServices::LoadingScreenStop() {
  // The owner is tested before the hook because the stored function outlives the loading screen
  // and may refer to it; an empty hook is skipped, as calling one throws.
  if (LoadingScreenPresent() && Loading().stop) Loading().stop();
}

void AdServices::LoadingScreenEnd() {
  if (LoadingScreenPresent() && Loading().end) Loading().end();
}

std::string AdServices::NumberText(float value) { return ServiceLog::NumberText(value); }
std::string AdServices::NumberText(double value) { return ServiceLog::NumberText(value); }
