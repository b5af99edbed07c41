#include "game/ads/AdUnits.h"

#include <cmath>
#include <set>

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonReader.h"
#include "game/data/Settings.h"

namespace {
using Reader = JsonReader;

bool Seconds(Reader& r, const Json& d, const char* key, int& out) {
  if (!d.contains(key)) return true;
  if (!d[key].is_number_integer() || d[key].get<int64_t>() < 1 || d[key].get<int64_t>() > 3600)
    return r.Fail(key, "must be a whole number of seconds from 1 to 3600");
  out = d[key].get<int>();
  return true;
}

bool Point(Reader& r, const Json& j, const std::string& field, Vector2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return r.Fail(field, "must be [x, y]");
  out = {j[0].get<float>(), j[1].get<float>()};
  if (!std::isfinite(out.x) || !std::isfinite(out.y) || std::fabs(out.x) > 1e5f || std::fabs(out.y) > 1e5f)
    return r.Fail(field, "must be finite and within 100000 units");
  return true;
}

bool List(Reader& r, const Json& d, const char* key, const Settings& settings, std::vector<DataIdAd>& out) {
  if (!d.contains(key)) return true;
  const Json& list = d[key];
  if (!list.is_array()) return r.Fail(key, "must be a list of entries");
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string f = std::string(key) + "[" + std::to_string(i) + "]";
    const Json& e = list[i];
    if (!e.is_object()) return r.Fail(f, "must be an object");
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it.key() != "unit" && it.key() != "revenue" && it.key() != "network") return r.Fail(f + "." + it.key(), "unknown key");
    if (!e.contains("unit") || !e["unit"].is_string()) return r.Fail(f + ".unit", "must name an ad unit of the settings' adUnits");
    const std::string name = e["unit"].get<std::string>();
    auto unit = settings.adUnits.find(name);
    if (unit == settings.adUnits.end()) return r.Fail(f + ".unit", "'" + name + "' is not in the settings' adUnits");
    if (!e.contains("revenue") || !e["revenue"].is_number() || !std::isfinite(e["revenue"].get<double>()) || e["revenue"].get<double>() < 0)
      return r.Fail(f + ".revenue", "must be a number of US dollars of at least 0");
    if (!e.contains("network") || !e["network"].is_string()) return r.Fail(f + ".network", "must be a network name");
    auto net = ParseNetwork(e["network"].get<std::string>());
    if (!net) return r.Fail(f + ".network", "must be admob, unity, mintegral, max or cross");
    if (*net == Network::admob && !Settings::IsAdmobUnitId(unit->second))
      return r.Fail(f + ".unit", "'" + name + "' is not an AdMob ad unit id (ca-app-pub-<digits>/<digits>)");
    out.emplace_back(unit->second, e["revenue"].get<double>(), *net);
  }
  return true;
}
}  // namespace

std::optional<AdUnits> AdUnits::Parse(const std::string& text, const std::string& file, const Settings& settings, std::string& error) {
  std::string why;
  auto doc = JsonUtil::Parse(text, &why);
  if (!doc) {
    error = file + ": " + why;
    return std::nullopt;
  }
  Reader r(file, error);
  const Json& d = *doc;
  if (!d.is_object()) {
    r.Fail("(top)", "must be an object");
    return std::nullopt;
  }
  static const std::set<std::string> keys{"posBanner", "timeRefreshBannerTarget", "timeRefreshMrecTarget", "timeCappingInterstitial",
                                          "mrecPlaceholder", "open", "banner", "mrec", "interstitial", "rewarded"};
  for (auto it = d.begin(); it != d.end(); ++it)
    if (!keys.count(it.key())) {
      r.Fail(it.key(), "unknown key");
      return std::nullopt;
    }
  AdUnits u;
  if (d.contains("posBanner")) {
    std::string p = d["posBanner"].is_string() ? d["posBanner"].get<std::string>() : "";
    if (p != "top" && p != "bottom") {
      r.Fail("posBanner", "must be \"top\" or \"bottom\"");
      return std::nullopt;
    }
    u.posBanner = p == "top" ? PosBanner::top : PosBanner::bottom;
  }
  if (!Seconds(r, d, "timeRefreshBannerTarget", u.timeRefreshBannerTarget) || !Seconds(r, d, "timeRefreshMrecTarget", u.timeRefreshMrecTarget) ||
      !Seconds(r, d, "timeCappingInterstitial", u.timeCappingInterstitial))
    return std::nullopt;
  if (d.contains("mrecPlaceholder")) {
    const Json& p = d["mrecPlaceholder"];
    if (!p.is_object() || !p.contains("max") || !p.contains("admob") || p.size() != 2) {
      r.Fail("mrecPlaceholder", "must be {\"max\": [x, y], \"admob\": [x, y]}");
      return std::nullopt;
    }
    if (!Point(r, p["max"], "mrecPlaceholder.max", u.mrecMax) || !Point(r, p["admob"], "mrecPlaceholder.admob", u.mrecAdmob)) return std::nullopt;
  }
  if (!List(r, d, "open", settings, u.open) || !List(r, d, "banner", settings, u.banner) || !List(r, d, "mrec", settings, u.mrec) ||
      !List(r, d, "interstitial", settings, u.interstitial) || !List(r, d, "rewarded", settings, u.rewarded))
    return std::nullopt;
  return u;
}

std::optional<AdUnits> AdUnits::LoadFile(const std::string& path, const Settings& settings, std::string& error) {
  std::string why;
  auto text = Files::Read(path, &why);
  if (!text) {
    error = path + ": cannot be read (" + why + ")";
    return std::nullopt;
  }
  return Parse(*text, path, settings, error);
}
