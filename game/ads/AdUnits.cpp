/*
 * Turns the ad unit list into typed waterfall lists, resolving each entry's unit name through the
 * settings to the id stored there. Parse and LoadFile both run Read, which checks the top-level
 * fields and then calls List once per format. Reading goes on after a failure is reported to the
 * reader, so what Read returns may be incomplete and counts only once ParseOrReport or
 * LoadOrReport has accepted it.
 */
#include "game/ads/AdUnits.h"

#include <cmath>

#include "engine/platform/JsonReader.h"
#include "game/data/Settings.h"

namespace {
// Where an MREC placeholder may stand: well beyond any screen, well within a float.
constexpr double kMaxPosition = 1e5;

// A missing key leaves the list empty and reports nothing here. Entries are appended in file
// order, and repeated units are kept.
void List(const JsonReader& r, const char* key, const Settings& settings, std::vector<DataIdAd>& out) {
  const Json* list = r.Find(key);
  if (!list) return;
  if (!list->is_array()) {
    r.Fail(key, "must be a list of entries");
    return;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    JsonReader e = r.Child((*list)[i], std::string(key) + "[" + std::to_string(i) + "]");
    if (!(*list)[i].is_object()) continue;
    e.OnlyKeys({"unit", "revenue", "network"});
    const Json* name = e.Find("unit");
    const Json* network = e.Find("network");
    // end() stands for no unit, whether the name is missing, is not a string or is not found, so
    // one test below covers all three.
    auto unit = settings.adUnits.end();
    if (!name || !name->is_string()) e.Fail("unit", "must name an ad unit of the settings' adUnits");
    else if ((unit = settings.adUnits.find(name->get<std::string>())) == settings.adUnits.end())
      e.Fail("unit", "'" + name->get<std::string>() + "' is not in the settings' adUnits");
    double revenue = 0;
    e.Number("revenue", revenue, 0, HUGE_VAL, true, "must be a number of US dollars of at least 0");
    std::optional<Network> net;
    if (!network || !network->is_string()) e.Fail("network", "must be a network name");
    else if (!(net = ParseNetwork(network->get<std::string>()))) e.Fail("network", "must be admob, unity, mintegral, max or cross");
    // Both values are dereferenced below, so an entry without a known unit and network must stop
    // here; its failure has already been reported.
    if (!net || unit == settings.adUnits.end()) continue;
    if (*net == Network::admob && !Settings::IsAdmobUnitId(unit->second))
      e.Fail("unit", "'" + unit->first + "' is not an AdMob ad unit id (ca-app-pub-<digits>/<digits>)");
    out.emplace_back(unit->second, revenue, *net);
  }
}

AdUnits Read(const JsonReader& top, const Settings& settings) {
  AdUnits u;
  if (!top.value().is_object()) {
    top.Fail("(top level)", "must be an object");
    return u;
  }
  top.OnlyKeys({"posBanner", "timeRefreshBannerTarget", "timeRefreshMrecTarget", "timeCappingInterstitial", "mrecPlaceholder", "open",
                "banner", "mrec", "interstitial", "rewarded"});
  if (const Json* p = top.Find("posBanner")) {
    // A value that is not a string equals neither text, so a number is refused by the same test. A
    // missing key keeps the default.
    if (*p != "top" && *p != "bottom") top.Fail("posBanner", "must be \"top\" or \"bottom\"");
    else u.posBanner = *p == "top" ? PosBanner::top : PosBanner::bottom;
  }
  const char* seconds = "must be a whole number of seconds from 1 to 3600";
  top.Integer("timeRefreshBannerTarget", u.timeRefreshBannerTarget, 1, 3600, false, seconds);
  top.Integer("timeRefreshMrecTarget", u.timeRefreshMrecTarget, 1, 3600, false, seconds);
  top.Integer("timeCappingInterstitial", u.timeCappingInterstitial, 1, 3600, false, seconds);
  if (const Json* p = top.Find("mrecPlaceholder")) {
    // Both names present and a size of 2 together rule out any other key: max, admob and a third
    // key give size 3 and fail.
    if (!p->is_object() || !p->contains("max") || !p->contains("admob") || p->size() != 2) {
      top.Fail("mrecPlaceholder", "must be {\"max\": [x, y], \"admob\": [x, y]}");
    } else {
      JsonReader r = top.Child(*p, "mrecPlaceholder");
      double max[2], admob[2];
      // The arrays start uninitialized, so they are read only after Vector succeeds; otherwise the
      // position keeps its default.
      if (r.Vector("max", max, 2, kMaxPosition, "[x, y]")) u.mrecMax = {static_cast<float>(max[0]), static_cast<float>(max[1])};
      if (r.Vector("admob", admob, 2, kMaxPosition, "[x, y]")) u.mrecAdmob = {static_cast<float>(admob[0]), static_cast<float>(admob[1])};
    }
  }
  List(top, "open", settings, u.open);
  List(top, "banner", settings, u.banner);
  List(top, "mrec", settings, u.mrec);
  List(top, "interstitial", settings, u.interstitial);
  List(top, "rewarded", settings, u.rewarded);
  return u;
}
}  // namespace

std::optional<AdUnits> AdUnits::Parse(const std::string& text, const std::string& file, const Settings& settings, std::string& error) {
  return JsonReader::ParseOrReport(text, file, error, [&](const JsonReader& top) { return Read(top, settings); });
}

std::optional<AdUnits> AdUnits::LoadFile(const std::string& path, const Settings& settings, std::string& error) {
  return JsonReader::LoadOrReport(path, kMaxFileBytes, error, [&](const JsonReader& top) { return Read(top, settings); });
}
