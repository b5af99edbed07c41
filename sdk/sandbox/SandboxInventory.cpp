/*
 * Turns inventory JSON into a SandboxInventory and answers lookups by network and unit. Parse and
 * LoadFile hand Read to JsonReader, which supplies the parsed document and collects the error
 * text. Settings pass down by copying: a network's default starts from the struct's own values and
 * each unit starts from a copy of its network's default, so a level overrides just the keys it
 * names.
 */
#include "sdk/sandbox/SandboxInventory.h"

#include <climits>

#include "engine/platform/JsonReader.h"

namespace {
// The longest latency, show or reward time a file may ask for: a day is plenty for any test.
constexpr double kMaxSeconds = 86400;
// US dollars per thousand impressions, so the ceiling is $100 for a single impression.
constexpr double kMaxEcpm = 100000;

// One unit's fields over `b`, which holds its network's default (a unit names only what differs).
void ReadUnit(const JsonReader& u, UnitBehaviour& b) {
  u.OnlyKeys({"fill", "sequence", "latency", "ecpm", "errors", "show", "reward", "showFail", "source", "click", "refresh"});
  u.Number("fill", b.fill, 0, 1);
  // A list here replaces the inherited one instead of extending it. An empty list is accepted and
  // drops the default's sequence, so `fill` decides from the first load on.
  if (const Json* s = u.Find("sequence")) {
    if (!s->is_array()) {
      u.Fail("sequence", "must be a list of \"fill\" and \"fail\"");
    } else {
      b.sequence.clear();
      for (size_t i = 0; i < s->size(); ++i) {
        const Json& o = (*s)[i];
        // An entry that is not a string compares unequal to both words, so it needs no type check
        // of its own. A bad entry is reported with its index and not stored.
        if (o != "fill" && o != "fail") u.Fail("sequence[" + std::to_string(i) + "]", "must be \"fill\" or \"fail\"");
        else b.sequence.push_back(o == "fill");
      }
    }
  }
  u.Range("latency", b.latencyMin, b.latencyMax, 0, kMaxSeconds);
  u.Range("ecpm", b.ecpmMin, b.ecpmMax, 0, kMaxEcpm);
  // Unlike "sequence", this list may not be empty: a failed load reports one of its entries, so
  // there must be at least one. It also replaces the inherited list.
  if (const Json* e = u.Find("errors")) {
    if (!e->is_array() || e->empty()) {
      u.Fail("errors", "must be a non-empty list");
    } else {
      b.errors.clear();
      for (size_t i = 0; i < e->size(); ++i) {
        JsonReader r = u.Child((*e)[i], "errors[" + std::to_string(i) + "]");
        r.OnlyKeys({"code", "message"});
        // Made anew for each entry, so no code or message carries over from the one before.
        SandboxError err;
        r.Integer("code", err.code, INT_MIN, INT_MAX, true, "must be an integer");
        r.Text("message", err.message, true);
        b.errors.push_back(err);
      }
    }
  }
  u.Number("show", b.showSeconds, 0, kMaxSeconds);
  u.Number("reward", b.rewardSeconds, 0, kMaxSeconds);
  u.Number("showFail", b.showFail, 0, 1);
  // The range starts at 0, so the -1 that means "no click" comes only from leaving the key out of
  // both the unit and its network's default.
  u.Number("click", b.clickSeconds, 0, kMaxSeconds);
  u.Number("refresh", b.refreshSeconds, 0, kMaxSeconds);
  if (const Json* s = u.Find("source")) {
    JsonReader src = u.Child(*s, "source");
    src.OnlyKeys({"name", "id"});
    src.Text("name", b.sourceName);
    src.Text("id", b.sourceId);
  }
}
}  // namespace

SandboxInventory SandboxInventory::Read(const JsonReader& top) {
  SandboxInventory inv;
  if (!top.value().is_object()) {
    top.Fail("(top level)", "must be an object");
    return inv;
  }
  top.OnlyKeys({"networks", "consent", "device"});
  if (const Json* nets = top.Find("networks")) {
    if (!nets->is_object()) top.Fail("networks", "must be an object");
    else
      for (auto it = nets->begin(); it != nets->end(); ++it) {
        JsonReader n = top.Child(it.value(), "networks." + it.key());
        n.OnlyKeys({"init", "default", "units"});
        NetworkBehaviour nb;
        n.Number("init", nb.initSeconds, 0, kMaxSeconds);
        // Read before the units whatever the key order in the file, because each unit copies
        // nb.defaults as it stands at that moment.
        if (const Json* d = n.Find("default")) ReadUnit(n.Child(*d, "default"), nb.defaults);
        if (const Json* units = n.Find("units")) {
          if (!units->is_object()) n.Fail("units", "must be an object keyed by ad unit id");
          else
            for (auto u = units->begin(); u != units->end(); ++u) {
              // With a default of latency 2 and a unit that gives only fill 0.5, the unit ends up
              // with latency 2 to 2 and fill 0.5.
              UnitBehaviour b = nb.defaults;
              ReadUnit(n.Child(u.value(), "units." + u.key()), b);
              nb.units[u.key()] = b;
            }
        }
        inv.networks_[it.key()] = std::move(nb);
      }
  }
  if (const Json* c = top.Find("consent")) {
    JsonReader r = top.Child(*c, "consent");
    r.OnlyKeys({"required", "latency", "updateError", "formSeconds", "formError"});
    ConsentBehaviour& cb = inv.consent_;
    r.Bool("required", cb.required);
    r.Number("latency", cb.latency, 0, kMaxSeconds);
    r.Number("formSeconds", cb.formSeconds, 0, kMaxSeconds);
    r.Text("updateError", cb.updateError);
    r.Text("formError", cb.formError);
  }
  if (const Json* d = top.Find("device")) {
    JsonReader r = top.Child(*d, "device");
    r.OnlyKeys({"id", "density"});
    // Read into locals first, so the optionals are set only when the file gives a value and
    // otherwise stay empty. Density may be 0 or negative on purpose; SandboxView::Density counts
    // such values as 1.
    std::string id;
    float density = 1;
    if (r.Text("id", id)) inv.device_.id = id;
    if (r.Number("density", density, -100, 100)) inv.device_.density = density;
  }
  return inv;
}

std::optional<SandboxInventory> SandboxInventory::Parse(const std::string& text, const std::string& file, std::string& error) {
  return JsonReader::ParseOrReport(text, file, error, Read);
}

std::optional<SandboxInventory> SandboxInventory::LoadFile(const std::string& path, std::string& error) {
  return JsonReader::LoadOrReport(path, kMaxFileBytes, error, Read);
}

// The reference points into this inventory and is valid only while it lives. A unit without an
// entry in a listed network gets that network's default; a network that is not listed gets
// builtIn_, whatever the unit.
const UnitBehaviour& SandboxInventory::Unit(const std::string& network, const std::string& unit) const {
  auto n = networks_.find(network);
  if (n == networks_.end()) return builtIn_;
  auto u = n->second.units.find(unit);
  return u != n->second.units.end() ? u->second : n->second.defaults;
}

// A network that is not listed starts up in the struct's own 0.3 seconds, the same as a listed one
// without "init".
double SandboxInventory::InitSeconds(const std::string& network) const {
  auto n = networks_.find(network);
  return n == networks_.end() ? NetworkBehaviour{}.initSeconds : n->second.initSeconds;
}
