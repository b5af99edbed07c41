#include "game/data/Settings.h"

#include <cctype>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Http.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonReader.h"

namespace {
std::optional<Settings>& Slot() {
  static std::optional<Settings> s;
  return s;
}

bool AdmobId(const std::string& id, char sep) {
  const std::string prefix = "ca-app-pub-";
  if (id.rfind(prefix, 0) != 0) return false;
  size_t i = prefix.size(), digits = 0;
  while (i < id.size() && std::isdigit(static_cast<unsigned char>(id[i]))) ++i, ++digits;
  if (digits == 0 || i >= id.size() || id[i] != sep) return false;
  ++i;
  digits = 0;
  while (i < id.size() && std::isdigit(static_cast<unsigned char>(id[i]))) ++i, ++digits;
  return digits > 0 && i == id.size();
}

struct Reader : JsonReader {
  using JsonReader::JsonReader;
  bool Text(const Json& j, const char* key, const std::string& field, std::string& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) return Fail(field + key, "must be a string");
    out = j[key].get<std::string>();
    return true;
  }
};
}  // namespace

bool Settings::IsAdmobUnitId(const std::string& id) { return AdmobId(id, '/'); }
bool Settings::IsAdmobAppId(const std::string& id) { return AdmobId(id, '~'); }

std::optional<Settings> Settings::Parse(const std::string& text, const std::string& file, std::string& error) {
  std::string why;
  auto doc = JsonUtil::Parse(text, &why);
  if (!doc) {
    error = file + ": " + why;
    return std::nullopt;
  }
  Reader r(file, error);
  Settings s;
  const Json& d = *doc;
  if (!r.OnlyKeys(d, "", {"eventServer", "storePage", "remoteConfig", "admob", "max", "mintegral", "unityAds", "adjust", "adUnits"})) return std::nullopt;
  if (!r.Text(d, "eventServer", "", s.eventServer) || !r.Text(d, "storePage", "", s.storePage) ||
      !r.Text(d, "remoteConfig", "", s.remoteConfig))
    return std::nullopt;
  if (!s.eventServer.empty() && (!Http::CheckUrl(s.eventServer).empty() || s.eventServer.find_first_of("?#") != std::string::npos)) {
    r.Fail("eventServer", "must be an http or https address without spaces, credentials, query or fragment");
    return std::nullopt;
  }
  if ((s.remoteConfig.rfind("http://", 0) == 0 || s.remoteConfig.rfind("https://", 0) == 0) && !Http::CheckUrl(s.remoteConfig).empty()) {
    r.Fail("remoteConfig", "must be a file or an http or https address without spaces or credentials");
    return std::nullopt;
  }
  if (!s.storePage.empty() && !Application::IsOpenableUrl(s.storePage)) {
    r.Fail("storePage", "must be an http, https or market address without spaces");
    return std::nullopt;
  }
  if (d.contains("admob")) {
    const Json& a = d["admob"];
    if (!r.OnlyKeys(a, "admob", {"appId", "openAdLow", "bannerLow", "mrecLow", "interstitialLow"})) return std::nullopt;
    if (!r.Text(a, "appId", "admob.", s.admob.appId) || !r.Text(a, "openAdLow", "admob.", s.admob.openAdLow) ||
        !r.Text(a, "bannerLow", "admob.", s.admob.bannerLow) || !r.Text(a, "mrecLow", "admob.", s.admob.mrecLow) ||
        !r.Text(a, "interstitialLow", "admob.", s.admob.interstitialLow))
      return std::nullopt;
    if (!s.admob.appId.empty() && !IsAdmobAppId(s.admob.appId)) {
      r.Fail("admob.appId", "is not an AdMob app id (ca-app-pub-<digits>~<digits>)");
      return std::nullopt;
    }
    const std::pair<const char*, const std::string*> units[] = {{"openAdLow", &s.admob.openAdLow}, {"bannerLow", &s.admob.bannerLow},
                                                                {"mrecLow", &s.admob.mrecLow}, {"interstitialLow", &s.admob.interstitialLow}};
    for (const auto& [key, value] : units)
      if (!value->empty() && !IsAdmobUnitId(*value)) {
        r.Fail(std::string("admob.") + key, "is not an AdMob ad unit id (ca-app-pub-<digits>/<digits>)");
        return std::nullopt;
      }
  }
  if (d.contains("max")) {
    const Json& m = d["max"];
    if (!r.OnlyKeys(m, "max", {"sdkKey", "interstitial", "rewarded", "banner", "mrec"})) return std::nullopt;
    if (!r.Text(m, "sdkKey", "max.", s.max.sdkKey) || !r.Text(m, "interstitial", "max.", s.max.interstitial) ||
        !r.Text(m, "rewarded", "max.", s.max.rewarded) || !r.Text(m, "banner", "max.", s.max.banner) || !r.Text(m, "mrec", "max.", s.max.mrec))
      return std::nullopt;
  }
  if (d.contains("mintegral")) {
    const Json& m = d["mintegral"];
    if (!r.OnlyKeys(m, "mintegral", {"appId", "appKey"})) return std::nullopt;
    if (!r.Text(m, "appId", "mintegral.", s.mintegral.appId) || !r.Text(m, "appKey", "mintegral.", s.mintegral.appKey)) return std::nullopt;
  }
  if (d.contains("unityAds")) {
    const Json& u = d["unityAds"];
    if (!r.OnlyKeys(u, "unityAds", {"gameId", "interstitialLow"})) return std::nullopt;
    if (!r.Text(u, "gameId", "unityAds.", s.unityAds.gameId) || !r.Text(u, "interstitialLow", "unityAds.", s.unityAds.interstitialLow))
      return std::nullopt;
  }
  if (d.contains("adjust")) {
    const Json& a = d["adjust"];
    if (!r.OnlyKeys(a, "adjust", {"appToken", "environment"})) return std::nullopt;
    if (!r.Text(a, "appToken", "adjust.", s.adjust.appToken) || !r.Text(a, "environment", "adjust.", s.adjust.environment)) return std::nullopt;
    if (s.adjust.environment != "sandbox" && s.adjust.environment != "production") {
      r.Fail("adjust.environment", "must be \"sandbox\" or \"production\"");
      return std::nullopt;
    }
  }
  if (d.contains("adUnits")) {
    const Json& u = d["adUnits"];
    if (!u.is_object()) {
      r.Fail("adUnits", "must be an object of names and ad unit ids");
      return std::nullopt;
    }
    for (auto it = u.begin(); it != u.end(); ++it) {
      if (!it.value().is_string() || it.value().get<std::string>().empty()) {
        r.Fail("adUnits." + it.key(), "must be a non-empty string");
        return std::nullopt;
      }
      s.adUnits[it.key()] = it.value().get<std::string>();
    }
  }
  return s;
}

std::optional<Settings> Settings::LoadFile(const std::string& path, std::string& error) {
  std::string why;
  auto text = Files::Read(path, &why);
  if (!text) {
    error = path + ": cannot be read (" + why + ")";
    return std::nullopt;
  }
  return Parse(*text, path, error);
}

void Settings::Set(Settings s) { Slot() = std::move(s); }
bool Settings::Loaded() { return Slot().has_value(); }
const Settings& Settings::Current() {
  static const Settings empty;
  return Slot() ? *Slot() : empty;
}
void Settings::Reset() { Slot().reset(); }
