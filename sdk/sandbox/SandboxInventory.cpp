#include "sdk/sandbox/SandboxInventory.h"

#include <cmath>

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/JsonReader.h"

namespace {
// The longest latency, show or reward time a file may ask for: a day is plenty for any test.
constexpr double kMaxSeconds = 86400;
constexpr double kMaxEcpm = 100000;

struct Reader : JsonReader {
  using JsonReader::JsonReader;

  bool Number(const Json& v, const std::string& field, double lo, double hi, double& out) {
    if (!v.is_number()) return Fail(field, "must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
      return Fail(field, "must be between " + Num(lo) + " and " + Num(hi));
    out = d;
    return true;
  }
  bool Range(const Json& v, const std::string& field, double lo, double hi, double& min, double& max) {
    if (v.is_array()) {
      if (v.size() != 2) return Fail(field, "must be a number or [min, max]");
      if (!Number(v[0], field + "[0]", lo, hi, min) || !Number(v[1], field + "[1]", lo, hi, max)) return false;
      if (min > max) return Fail(field, "min is more than max");
      return true;
    }
    if (!Number(v, field, lo, hi, min)) return false;
    max = min;
    return true;
  }
  bool Text(const Json& v, const std::string& field, std::string& out) {
    if (!v.is_string()) return Fail(field, "must be a string");
    out = v.get<std::string>();
    return true;
  }
  static std::string Num(double d) {
    std::string s = std::to_string(d);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  bool Unit(const Json& u, const std::string& field, UnitBehaviour& b) {
    if (!OnlyKeys(u, field, {"fill", "sequence", "latency", "ecpm", "errors", "show", "reward", "showFail", "source", "click", "refresh"}))
      return false;
    if (u.contains("fill") && !Number(u["fill"], field + ".fill", 0, 1, b.fill)) return false;
    if (u.contains("sequence")) {
      const Json& s = u["sequence"];
      if (!s.is_array()) return Fail(field + ".sequence", "must be a list of \"fill\" and \"fail\"");
      b.sequence.clear();
      for (size_t i = 0; i < s.size(); ++i) {
        std::string o = s[i].is_string() ? s[i].get<std::string>() : "";
        if (o != "fill" && o != "fail") return Fail(field + ".sequence[" + std::to_string(i) + "]", "must be \"fill\" or \"fail\"");
        b.sequence.push_back(o == "fill");
      }
    }
    if (u.contains("latency") && !Range(u["latency"], field + ".latency", 0, kMaxSeconds, b.latencyMin, b.latencyMax)) return false;
    if (u.contains("ecpm") && !Range(u["ecpm"], field + ".ecpm", 0, kMaxEcpm, b.ecpmMin, b.ecpmMax)) return false;
    if (u.contains("errors")) {
      const Json& e = u["errors"];
      if (!e.is_array() || e.empty()) return Fail(field + ".errors", "must be a non-empty list");
      b.errors.clear();
      for (size_t i = 0; i < e.size(); ++i) {
        std::string f = field + ".errors[" + std::to_string(i) + "]";
        if (!OnlyKeys(e[i], f, {"code", "message"})) return false;
        SandboxError err;
        if (!e[i].contains("code") || !e[i]["code"].is_number_integer()) return Fail(f + ".code", "must be an integer");
        err.code = e[i]["code"].get<int>();
        if (!e[i].contains("message") || !Text(e[i]["message"], f + ".message", err.message)) return Fail(f + ".message", "must be a string");
        b.errors.push_back(err);
      }
    }
    if (u.contains("show") && !Number(u["show"], field + ".show", 0, kMaxSeconds, b.showSeconds)) return false;
    if (u.contains("reward") && !Number(u["reward"], field + ".reward", 0, kMaxSeconds, b.rewardSeconds)) return false;
    if (u.contains("showFail") && !Number(u["showFail"], field + ".showFail", 0, 1, b.showFail)) return false;
    if (u.contains("click") && !Number(u["click"], field + ".click", 0, kMaxSeconds, b.clickSeconds)) return false;
    if (u.contains("refresh") && !Number(u["refresh"], field + ".refresh", 0, kMaxSeconds, b.refreshSeconds)) return false;
    if (u.contains("source")) {
      const Json& s = u["source"];
      if (!OnlyKeys(s, field + ".source", {"name", "id"})) return false;
      if (s.contains("name") && !Text(s["name"], field + ".source.name", b.sourceName)) return false;
      if (s.contains("id") && !Text(s["id"], field + ".source.id", b.sourceId)) return false;
    }
    return true;
  }
};
}  // namespace

std::optional<SandboxInventory> SandboxInventory::Parse(const std::string& text, const std::string& file, std::string& error) {
  std::string why;
  auto doc = JsonUtil::Parse(text, &why);
  if (!doc) {
    error = file + ": " + why;
    return std::nullopt;
  }
  Reader r(file, error);
  SandboxInventory inv;
  if (!r.OnlyKeys(*doc, "", {"networks", "consent", "device"})) return std::nullopt;
  if (doc->contains("networks")) {
    const Json& nets = (*doc)["networks"];
    if (!nets.is_object()) {
      r.Fail("networks", "must be an object");
      return std::nullopt;
    }
    for (auto it = nets.begin(); it != nets.end(); ++it) {
      const std::string f = "networks." + it.key();
      const Json& n = it.value();
      if (!r.OnlyKeys(n, f, {"init", "default", "units"})) return std::nullopt;
      NetworkBehaviour nb;
      if (n.contains("init") && !r.Number(n["init"], f + ".init", 0, kMaxSeconds, nb.initSeconds)) return std::nullopt;
      if (n.contains("default") && !r.Unit(n["default"], f + ".default", nb.defaults)) return std::nullopt;
      if (n.contains("units")) {
        const Json& units = n["units"];
        if (!units.is_object()) {
          r.Fail(f + ".units", "must be an object keyed by ad unit id");
          return std::nullopt;
        }
        for (auto u = units.begin(); u != units.end(); ++u) {
          UnitBehaviour b = nb.defaults;  // a unit names only what differs from its network's default
          if (!r.Unit(u.value(), f + ".units." + u.key(), b)) return std::nullopt;
          nb.units[u.key()] = b;
        }
      }
      inv.networks_[it.key()] = std::move(nb);
    }
  }
  if (doc->contains("consent")) {
    const Json& c = (*doc)["consent"];
    if (!r.OnlyKeys(c, "consent", {"required", "latency", "updateError", "formSeconds", "formError"})) return std::nullopt;
    ConsentBehaviour& cb = inv.consent_;
    if (c.contains("required")) {
      if (!c["required"].is_boolean()) {
        r.Fail("consent.required", "must be true or false");
        return std::nullopt;
      }
      cb.required = c["required"].get<bool>();
    }
    if (c.contains("latency") && !r.Number(c["latency"], "consent.latency", 0, kMaxSeconds, cb.latency)) return std::nullopt;
    if (c.contains("formSeconds") && !r.Number(c["formSeconds"], "consent.formSeconds", 0, kMaxSeconds, cb.formSeconds)) return std::nullopt;
    if (c.contains("updateError") && !r.Text(c["updateError"], "consent.updateError", cb.updateError)) return std::nullopt;
    if (c.contains("formError") && !r.Text(c["formError"], "consent.formError", cb.formError)) return std::nullopt;
  }
  if (doc->contains("device")) {
    const Json& d = (*doc)["device"];
    if (!r.OnlyKeys(d, "device", {"id", "density"})) return std::nullopt;
    std::string id;
    double density = 1;
    if (d.contains("id")) {
      if (!r.Text(d["id"], "device.id", id)) return std::nullopt;
      inv.device_.id = id;
    }
    if (d.contains("density")) {
      if (!r.Number(d["density"], "device.density", -100, 100, density)) return std::nullopt;
      inv.device_.density = static_cast<float>(density);
    }
  }
  return inv;
}

std::optional<SandboxInventory> SandboxInventory::LoadFile(const std::string& path, std::string& error) {
  std::string why;
  auto text = Files::Read(path, &why);
  if (!text) {
    error = path + ": cannot be read (" + why + ")";
    return std::nullopt;
  }
  return Parse(*text, path, error);
}

const UnitBehaviour& SandboxInventory::Unit(const std::string& network, const std::string& unit) const {
  auto n = networks_.find(network);
  if (n == networks_.end()) return builtIn_;
  auto u = n->second.units.find(unit);
  return u != n->second.units.end() ? u->second : n->second.defaults;
}

double SandboxInventory::InitSeconds(const std::string& network) const {
  auto n = networks_.find(network);
  return n == networks_.end() ? NetworkBehaviour{}.initSeconds : n->second.initSeconds;
}
