/*
 * Turns settings JSON into a checked Settings value and holds the one in use. Parse and LoadFile
 * both pass Read as the callback that fills the fields; Read reports problems to the reader and
 * carries on, so one run can list several. Set then places the result in the Context, where
 * Current finds it until Reset drops it.
 */
#include "game/data/Settings.h"

#include <cctype>
#include <initializer_list>
#include <utility>

#include "engine/platform/Application.h"
#include "engine/platform/Context.h"
#include "engine/platform/Http.h"
#include "engine/platform/JsonReader.h"

namespace {
// Walks the id once: prefix, digits, separator, digits, end. With '/' as separator,
// "ca-app-pub-12/34" passes, while "ca-app-pub-/34", "ca-app-pub-12/" and "ca-app-pub-12/34x"
// fail.
bool AdmobId(const std::string& id, char sep) {
  const std::string prefix = "ca-app-pub-";
  if (id.rfind(prefix, 0) != 0) return false;
  size_t i = prefix.size(), digits = 0;
  while (i < id.size() && std::isdigit(static_cast<unsigned char>(id[i]))) ++i, ++digits;
  if (digits == 0 || i >= id.size() || id[i] != sep) return false;
  ++i;
  digits = 0;
  while (i < id.size() && std::isdigit(static_cast<unsigned char>(id[i]))) ++i, ++digits;
  // Requiring the end of the string refuses trailing text after the second run of digits.
  return digits > 0 && i == id.size();
}

// A section of text fields (when the file has it): its keys are those of `fields`.
void Section(const JsonReader& top, const char* name, std::initializer_list<std::pair<const char*, std::string*>> fields) {
  const Json* v = top.Find(name);
  // A missing section leaves its fields at their defaults.
  if (!v) return;
  JsonReader r = top.Child(*v, name);
  // The allowed keys come from the same list that is read below, so adding a field to the list
  // also makes its key known.
  r.OnlyKeysWhere([&](const std::string& key) {
    for (const auto& f : fields)
      if (key == f.first) return true;
    return false;
  });
  for (const auto& [key, out] : fields) r.Text(key, *out);
}

// {"placement", "unit"}: ids of letters, digits, "-" and "." (the slot id joins them with "_").
void MintegralUnit(const JsonReader& parent, const Json& v, const std::string& field, Settings::Mintegral::Unit& out) {
  JsonReader r = parent.Child(v, field);
  r.OnlyKeys({"placement", "unit"});
  for (auto [key, value] : {std::pair<const char*, std::string*>{"placement", &out.placement}, {"unit", &out.unit}}) {
    // When the text can't be read there is no value to test for characters.
    if (!r.Text(key, *value, true)) continue;
    // Starting from non-empty matters: the loop alone would accept an empty id. An id such as
    // "a_b" fails on the underscore.
    bool ok = !value->empty();
    for (unsigned char c : *value) ok = ok && (std::isalnum(c) || c == '-' || c == '.');
    if (!ok) r.Fail(key, "must be letters, digits, \"-\" or \".\"");
  }
}

void ReadMintegral(const JsonReader& top, Settings::Mintegral& out) {
  const Json* v = top.Find("mintegral");
  if (!v) return;
  JsonReader r = top.Child(*v, "mintegral");
  r.OnlyKeys({"appId", "appKey", "interstitialLow", "banners", "interstitials", "rewardeds"});
  r.Text("appId", out.appId);
  r.Text("appKey", out.appKey);
  if (const Json* low = r.Find("interstitialLow")) MintegralUnit(r, *low, "interstitialLow", out.interstitialLow);
  for (auto [key, table] : {std::pair<const char*, std::vector<Settings::Mintegral::Unit>*>{"banners", &out.banners},
                            {"interstitials", &out.interstitials}, {"rewardeds", &out.rewardeds}}) {
    const Json* list = r.Find(key);
    if (!list) continue;
    // A wrong type in one list is reported and the other lists are still read.
    if (!list->is_array()) {
      r.Fail(key, "must be a list of {\"placement\", \"unit\"}");
      continue;
    }
    // The new unit is filled during this call, so later growth of the vector can't leave a stale
    // reference. The field name carries the index, as in "banners[0]", so a message points at the
    // entry.
    for (size_t i = 0; i < list->size(); ++i) MintegralUnit(r, (*list)[i], std::string(key) + "[" + std::to_string(i) + "]", table->emplace_back());
  }
}
}  // namespace

bool Settings::IsAdmobUnitId(const std::string& id) { return AdmobId(id, '/'); }
bool Settings::IsAdmobAppId(const std::string& id) { return AdmobId(id, '~'); }

Settings Settings::Read(const JsonReader& top) {
  Settings s;
  // The lookups below need an object, so anything else ends here with default settings and a
  // reported failure.
  if (!top.value().is_object()) {
    top.Fail("(top level)", "must be an object");
    return s;
  }
  top.OnlyKeys({"eventServer", "storePage", "remoteConfig", "admob", "max", "mintegral", "unityAds", "adjust", "adUnits"});
  top.Text("eventServer", s.eventServer);
  top.Text("storePage", s.storePage);
  top.Text("remoteConfig", s.remoteConfig);
  // CheckUrl answers with an empty string when it has no objection. The extra search refuses '?'
  // and '#', as this is a base address.
  if (!s.eventServer.empty() && (!Http::CheckUrl(s.eventServer).empty() || s.eventServer.find_first_of("?#") != std::string::npos))
    top.Fail("eventServer", "must be an http or https address without spaces, credentials, query or fragment");
  // A value without an http or https prefix is taken as a file name and skips the address check;
  // an empty one does too.
  if ((s.remoteConfig.rfind("http://", 0) == 0 || s.remoteConfig.rfind("https://", 0) == 0) && !Http::CheckUrl(s.remoteConfig).empty())
    top.Fail("remoteConfig", "must be a file or an http or https address without spaces or credentials");
  if (!s.storePage.empty() && !Application::IsOpenableUrl(s.storePage))
    top.Fail("storePage", "must be an http, https or market address without spaces");
  Settings::Admob& a = s.admob;
  Section(top, "admob",
          {{"appId", &a.appId}, {"openAdLow", &a.openAdLow}, {"bannerLow", &a.bannerLow}, {"mrecLow", &a.mrecLow}, {"interstitialLow", &a.interstitialLow}});
  // App ids use '~' and unit ids '/', so swapping the two kinds is caught here or in the loop
  // below. Empty ids are accepted.
  if (!a.appId.empty() && !IsAdmobAppId(a.appId)) top.Fail("admob.appId", "is not an AdMob app id (ca-app-pub-<digits>~<digits>)");
  for (const auto& [key, value] : {std::pair<const char*, const std::string*>{"openAdLow", &a.openAdLow}, {"bannerLow", &a.bannerLow},
                                   {"mrecLow", &a.mrecLow}, {"interstitialLow", &a.interstitialLow}})
    if (!value->empty() && !IsAdmobUnitId(*value))
      top.Fail(std::string("admob.") + key, "is not an AdMob ad unit id (ca-app-pub-<digits>/<digits>)");
  Settings::Max& m = s.max;
  Section(top, "max", {{"sdkKey", &m.sdkKey}, {"interstitial", &m.interstitial}, {"rewarded", &m.rewarded}, {"banner", &m.banner}, {"mrec", &m.mrec}});
  ReadMintegral(top, s.mintegral);
  Section(top, "unityAds", {{"gameId", &s.unityAds.gameId}, {"interstitialLow", &s.unityAds.interstitialLow}});
  Section(top, "adjust", {{"appToken", &s.adjust.appToken}, {"environment", &s.adjust.environment}});
  // Leaving out the whole section passes, because the field starts as "sandbox"; an empty text is
  // refused.
  if (s.adjust.environment != "sandbox" && s.adjust.environment != "production")
    top.Fail("adjust.environment", "must be \"sandbox\" or \"production\"");
  if (const Json* u = top.Find("adUnits")) {
    if (!u->is_object()) {
      top.Fail("adUnits", "must be an object of names and ad unit ids");
    } else {
      // Bad entries are reported one by one and left out of the map, while the good ones around
      // them are still stored.
      for (auto it = u->begin(); it != u->end(); ++it) {
        if (!it.value().is_string() || it.value().get<std::string>().empty()) top.Fail("adUnits." + it.key(), "must be a non-empty string");
        else s.adUnits[it.key()] = it.value().get<std::string>();
      }
    }
  }
  return s;
}

std::optional<Settings> Settings::Parse(const std::string& text, const std::string& file, std::string& error) {
  return JsonReader::ParseOrReport(text, file, error, Read);
}

std::optional<Settings> Settings::LoadFile(const std::string& path, std::string& error) {
  return JsonReader::LoadOrReport(path, kMaxFileBytes, error, Read);
}

void Settings::Set(Settings s) { Context::Get().Keep<Settings>(std::move(s)); }
bool Settings::Loaded() { return Context::Get().Find<Settings>() != nullptr; }
// Falls back to a default-constructed value instead of null, so callers need no check; Loaded
// tells the two cases apart. Fetch the reference afresh after Set or Reset, since those change
// what the Context holds.
const Settings& Settings::Current() {
  static const Settings empty;
  const Settings* s = Context::Get().Find<Settings>();
  return s ? *s : empty;
}
void Settings::Reset() { Context::Get().Drop<Settings>(); }
