#include "game/core/SkinConfig.h"

#include <cmath>
#include <set>

#include "engine/platform/JsonReader.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"
#include "game/core/Format.h"

const SkinConfig* SkinPoolSO::GetSkinConfig(const std::string& skinName) const {
  for (const SkinConfig& c : skinConfigs)
    if (c.skinName == skinName) return &c;
  LogError("Skin " + skinName + " not found in SkinPoolSO.");
  return nullptr;
}

namespace {
struct Reader : JsonReader {
  using JsonReader::JsonReader;

  bool Number(const Json& j, const char* key, const std::string& field, double lo, double hi, double& out) {
    if (!j.contains(key)) return true;
    const Json& v = j[key];
    if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
      return Fail(field + key, "must be a number from " + FormatNumber(lo) + " to " + FormatNumber(hi));
    out = v.get<double>();
    return true;
  }
  bool Whole(const Json& j, const char* key, const std::string& field, long long lo, long long hi, int& out) {
    const Json& v = j[key];
    // An unsigned value beyond the signed range reads as a huge number, never as a wrapped one.
    if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<unsigned long long>() > static_cast<unsigned long long>(hi)) ||
        v.get<long long>() < lo || v.get<long long>() > hi)
      return Fail(field + key, "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
    out = static_cast<int>(v.get<long long>());
    return true;
  }
  bool Text(const Json& j, const char* key, const std::string& field, std::string& out) {
    if (!j[key].is_string() || j[key].get<std::string>().empty()) return Fail(field + key, "must be a text that is not empty");
    out = j[key].get<std::string>();
    return true;
  }

  bool Selection(const Json& j, TweenAnimationConfig& out) {
    if (!OnlyKeys(j, "selection", {"duration", "endValue", "curve"})) return false;
    double duration = out.duration, end = out.endValue;
    if (!Number(j, "duration", "selection.", 0.01, 10, duration) || !Number(j, "endValue", "selection.", 0, 10, end)) return false;
    out.duration = static_cast<float>(duration);
    out.endValue = static_cast<float>(end);
    if (!j.contains("curve")) return true;
    const Json& c = j["curve"];
    if (!c.is_array() || c.size() < 2 || c.size() > 32) return Fail("selection.curve", "must be a list of 2 to 32 keys [time, value]");
    std::vector<AnimationCurve::Key> keys;
    for (size_t i = 0; i < c.size(); ++i) {
      const Json& k = c[i];
      const std::string field = "selection.curve[" + std::to_string(i) + "]";
      if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) return Fail(field, "must be [time, value]");
      const double t = k[0].get<double>(), v = k[1].get<double>();
      if (!std::isfinite(t) || t < 0 || t > 1 || (!keys.empty() && t <= keys.back().time))
        return Fail(field, "time must run from 0 to 1, each after the one before");
      if (!std::isfinite(v) || std::fabs(v) > 10) return Fail(field, "value must be a number from -10 to 10");
      keys.push_back({static_cast<float>(t), static_cast<float>(v)});
    }
    if (keys.front().time != 0 || keys.back().time != 1) return Fail("selection.curve", "must start at time 0 and end at time 1");
    out.curve = AnimationCurve(std::move(keys));
    return true;
  }
};
}  // namespace

std::optional<SkinPoolSO> SkinPoolSO::FromJson(const Json& doc, const std::string& file, const SkeletonDataAsset& rig,
                                               std::string& error) {
  Reader r(file, error);
  SkinPoolSO pool;
  pool.skeletonAsset = rig;
  if (!r.OnlyKeys(doc, "", {"skins", "selection"})) return std::nullopt;
  if (doc.contains("selection") && !r.Selection(doc["selection"], pool.selection)) return std::nullopt;
  if (!doc.contains("skins") || !doc["skins"].is_array()) {
    r.Fail("skins", "must be a list of skins");
    return std::nullopt;
  }
  const Json& list = doc["skins"];
  if (list.size() > kMaxSkins) {
    r.Fail("skins", "lists " + std::to_string(list.size()) + " skins; at most " + std::to_string(kMaxSkins));
    return std::nullopt;
  }
  std::set<std::string> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    const Json& e = list[i];
    const std::string field = "skins[" + std::to_string(i) + "].";
    if (!r.OnlyKeys(e, field.substr(0, field.size() - 1), {"skinName", "skinSprite", "price", "isClaimedByAds"})) return std::nullopt;
    SkinConfig c;
    if (!e.contains("skinName")) {
      r.Fail(field + "skinName", "missing");
      return std::nullopt;
    }
    if (!r.Text(e, "skinName", field, c.skinName)) return std::nullopt;
    if (!rig || !rig->FindSkin(c.skinName)) {
      r.Fail(field + "skinName", "the player's rig has no skin named '" + c.skinName + "'");
      return std::nullopt;
    }
    if (!seen.insert(c.skinName).second) {
      r.Fail(field + "skinName", "'" + c.skinName + "' is listed twice");
      return std::nullopt;
    }
    if (e.contains("skinSprite")) {
      if (!r.Text(e, "skinSprite", field, c.skinSprite)) return std::nullopt;
      if (!Sprites::IsRecipe(c.skinSprite)) {
        r.Fail(field + "skinSprite", "no sprite recipe named '" + c.skinSprite + "' (leave it out for the skin's own icon)");
        return std::nullopt;
      }
    }
    if (e.contains("isClaimedByAds")) {
      if (!e["isClaimedByAds"].is_boolean()) {
        r.Fail(field + "isClaimedByAds", "must be true or false");
        return std::nullopt;
      }
      c.isClaimedByAds = e["isClaimedByAds"].get<bool>();
    }
    if (e.contains("price")) {
      if (!r.Whole(e, "price", field, 0, 100000000, c.price)) return std::nullopt;
    } else if (!c.isClaimedByAds) {
      r.Fail(field + "price", "missing (a skin is bought with coins unless isClaimedByAds is true)");
      return std::nullopt;
    }
    pool.skinConfigs.push_back(std::move(c));
  }
  return pool;
}
