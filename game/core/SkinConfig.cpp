#include "game/core/SkinConfig.h"

#include <cmath>
#include <set>

#include "engine/platform/JsonReader.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"

const SkinConfig* SkinPoolSO::GetSkinConfig(const std::string& skinName) const {
  for (const SkinConfig& c : skinConfigs)
    if (c.skinName == skinName) return &c;
  LogError("Skin " + skinName + " not found in SkinPoolSO.");
  return nullptr;
}

namespace {
// A text that must be there and not be empty.
bool NonEmptyText(const JsonReader& r, const char* key, std::string& out) {
  const Json* v = r.Find(key);
  if (!v || !v->is_string() || v->get<std::string>().empty()) return r.Fail(key, "must be a text that is not empty");
  out = v->get<std::string>();
  return true;
}

bool Selection(const JsonReader& r, TweenAnimationConfig& out) {
  if (!r.OnlyKeys({"duration", "endValue", "curve"})) return false;
  // The typed reads say whether they read a value: an absent one keeps its default.
  if ((r.Has("duration") && !r.Number("duration", out.duration, 0.01, 10, false, "must be a number from 0.01 to 10")) ||
      (r.Has("endValue") && !r.Number("endValue", out.endValue, 0, 10, false, "must be a number from 0 to 10")))
    return false;
  const Json* c = r.Find("curve");
  if (!c) return true;
  if (!c->is_array() || c->size() < 2 || c->size() > 32) return r.Fail("curve", "must be a list of 2 to 32 keys [time, value]");
  std::vector<AnimationCurve::Key> keys;
  for (size_t i = 0; i < c->size(); ++i) {
    const Json& k = (*c)[i];
    const std::string field = "curve[" + std::to_string(i) + "]";
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) return r.Fail(field, "must be [time, value]");
    const double t = k[0].get<double>(), v = k[1].get<double>();
    if (!std::isfinite(t) || t < 0 || t > 1 || (!keys.empty() && t <= keys.back().time))
      return r.Fail(field, "time must run from 0 to 1, each after the one before");
    if (!std::isfinite(v) || std::fabs(v) > 10) return r.Fail(field, "value must be a number from -10 to 10");
    keys.push_back({static_cast<float>(t), static_cast<float>(v)});
  }
  if (keys.front().time != 0 || keys.back().time != 1) return r.Fail("curve", "must start at time 0 and end at time 1");
  out.curve = AnimationCurve(std::move(keys));
  return true;
}

std::optional<SkinConfig> Entry(const JsonReader& e, const SkeletonDataAsset& rig, std::set<std::string>& seen) {
  if (!e.OnlyKeys({"skinName", "skinSprite", "price", "isClaimedByAds"})) return std::nullopt;
  SkinConfig c;
  if (!e.Has("skinName")) {
    e.Fail("skinName", "missing");
    return std::nullopt;
  }
  if (!NonEmptyText(e, "skinName", c.skinName)) return std::nullopt;
  if (!rig || !rig->FindSkin(c.skinName)) {
    e.Fail("skinName", "the player's rig has no skin named '" + c.skinName + "'");
    return std::nullopt;
  }
  if (!seen.insert(c.skinName).second) {
    e.Fail("skinName", "'" + c.skinName + "' is listed twice");
    return std::nullopt;
  }
  if (e.Has("skinSprite")) {
    if (!NonEmptyText(e, "skinSprite", c.skinSprite)) return std::nullopt;
    if (!Sprites::IsRecipe(c.skinSprite)) {
      e.Fail("skinSprite", "no sprite recipe named '" + c.skinSprite + "' (leave it out for the skin's own icon)");
      return std::nullopt;
    }
  }
  if (e.Has("isClaimedByAds") && !e.Bool("isClaimedByAds", c.isClaimedByAds)) return std::nullopt;
  if (e.Has("price")) {
    if (!e.Integer("price", c.price, 0, 100000000, false, "must be a whole number from 0 to 100000000")) return std::nullopt;
  } else if (!c.isClaimedByAds) {
    e.Fail("price", "missing (a skin is bought with coins unless isClaimedByAds is true)");
    return std::nullopt;
  }
  return c;
}
}  // namespace

std::optional<SkinPoolSO> SkinPoolSO::FromJson(const Json& doc, const std::string& file, const SkeletonDataAsset& rig,
                                               std::string& error) {
  JsonErrors errors(JsonErrors::Keep::First);
  const JsonReader r(doc, file, errors);
  auto pool = [&]() -> std::optional<SkinPoolSO> {
    SkinPoolSO pool;
    pool.skeletonAsset = rig;
    if (!doc.is_object()) {
      r.Fail("skins", "must be a list of skins");
      return std::nullopt;
    }
    if (!r.OnlyKeys({"skins", "selection"})) return std::nullopt;
    if (const Json* sel = r.Find("selection"); sel && !Selection(r.Child(*sel, "selection"), pool.selection)) return std::nullopt;
    const Json* list = r.Find("skins");
    if (!list || !list->is_array()) {
      r.Fail("skins", "must be a list of skins");
      return std::nullopt;
    }
    if (list->size() > kMaxSkins) {
      r.Fail("skins", "lists " + std::to_string(list->size()) + " skins; at most " + std::to_string(kMaxSkins));
      return std::nullopt;
    }
    std::set<std::string> seen;
    for (size_t i = 0; i < list->size(); ++i) {
      auto c = Entry(r.Child((*list)[i], "skins[" + std::to_string(i) + "]"), rig, seen);
      if (!c) return std::nullopt;
      pool.skinConfigs.push_back(std::move(*c));
    }
    return pool;
  }();
  if (!errors.Report(error)) return std::nullopt;
  return pool;
}
