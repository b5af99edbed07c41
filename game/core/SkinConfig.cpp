/*
 * Finds skins by name and builds the catalogue from its JSON document. FromJson reads the
 * selection tween first and then the skins in listed order, handing each part to a helper that
 * fills the target struct. The readers and helpers share one error collector that keeps the first
 * failure, so each step asks it whether to go on. One refusal discards the whole pool.
 */
#include "game/core/SkinConfig.h"

#include <cmath>
#include <set>

#include "engine/platform/JsonReader.h"
#include "engine/platform/Log.h"
#include "engine/render/Sprite.h"

// The pointer leads into the pool's own vector, so it holds only until that vector changes or the
// pool goes away.
const SkinConfig* SkinPoolSO::GetSkinConfig(const std::string& skinName) const {
  for (const SkinConfig& c : skinConfigs)
    if (c.skinName == skinName) return &c;
  LogError("Skin " + skinName + " not found in SkinPoolSO.");
  return nullptr;
}

namespace {
// The catalogue reports its first failure only: each step stops at it.
bool Selection(const JsonReader& r, TweenAnimationConfig& out, const JsonErrors& errors) {
  if (!r.OnlyKeys({"duration", "endValue", "curve"})) return false;
  r.Number("duration", out.duration, 0.01, 10, false, "must be a number from 0.01 to 10");
  if (errors.ok()) r.Number("endValue", out.endValue, 0, 10, false, "must be a number from 0 to 10");
  // Without a "curve" key the tween keeps the linear curve it was created with.
  if (!errors.ok() || !r.Has("curve")) return errors.ok();
  const Json& c = *r.Find("curve");
  if (!c.is_array() || c.size() < 2 || c.size() > 32) return r.Fail("curve", "must be a list of 2 to 32 keys [time, value]");
  std::vector<AnimationCurve::Key> keys;
  for (size_t i = 0; i < c.size(); ++i) {
    const Json& k = c[i];
    const std::string field = "curve[" + std::to_string(i) + "]";
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) return r.Fail(field, "must be [time, value]");
    const double t = k[0].get<double>(), v = k[1].get<double>();
    // The finite test is needed by itself, since NaN would slip through each of the comparisons
    // after it.
    if (!std::isfinite(t) || t < 0 || t > 1 || (!keys.empty() && t <= keys.back().time))
      return r.Fail(field, "time must run from 0 to 1, each after the one before");
    if (!std::isfinite(v) || std::fabs(v) > 10) return r.Fail(field, "value must be a number from -10 to 10");
    keys.push_back({static_cast<float>(t), static_cast<float>(v)});
  }
  // The keys must span the whole tween: times 0, 0.5, 1 pass, while 0.1 to 1 or 0 to 0.9 is
  // refused.
  if (keys.front().time != 0 || keys.back().time != 1) return r.Fail("curve", "must start at time 0 and end at time 1");
  out.curve = AnimationCurve(std::move(keys));
  return true;
}

bool Skin(const JsonReader& e, const SkeletonDataAsset& rig, const JsonErrors& errors, SkinConfig& c) {
  if (!e.OnlyKeys({"skinName", "skinSprite", "price", "isClaimedByAds"})) return false;
  const Json* name = e.Find("skinName");
  if (!name) return e.Fail("skinName", "missing");
  if (!name->is_string() || name->get<std::string>().empty()) return e.Fail("skinName", "must be a text that is not empty");
  c.skinName = name->get<std::string>();
  // A missing rig counts as one without skins, so no entry can pass until the player's rig is
  // loaded.
  if (!rig || !rig->FindSkin(c.skinName)) return e.Fail("skinName", "the player's rig has no skin named '" + c.skinName + "'");
  if (const Json* icon = e.Find("skinSprite")) {
    if (!icon->is_string() || icon->get<std::string>().empty()) return e.Fail("skinSprite", "must be a text that is not empty");
    c.skinSprite = icon->get<std::string>();
    if (!Sprites::IsRecipe(c.skinSprite))
      return e.Fail("skinSprite", "no sprite recipe named '" + c.skinSprite + "' (leave it out for the skin's own icon)");
  }
  e.Bool("isClaimedByAds", c.isClaimedByAds);
  if (!errors.ok()) return false;
  // A price that is present is checked for skins claimed by ads too. Such a skin may leave it out
  // and then keeps price 0, while a coin skin without one is refused.
  if (e.Has("price")) return e.Integer("price", c.price, 0, 100000000, false, "must be a whole number from 0 to 100000000");
  if (!c.isClaimedByAds) return e.Fail("price", "missing (a skin is bought with coins unless isClaimedByAds is true)");
  return true;
}
}  // namespace

std::optional<SkinPoolSO> SkinPoolSO::FromJson(const Json& doc, const std::string& file, const SkeletonDataAsset& rig,
                                               std::string& error) {
  JsonErrors errors(JsonErrors::Keep::First);
  const JsonReader r(doc, file, errors);
  SkinPoolSO pool;
  pool.skeletonAsset = rig;
  if (!doc.is_object()) {
    r.Fail("skins", "must be a list of skins");
    errors.Report(error);
    return std::nullopt;
  }
  // The lambda gives the many early exits one common way out, where the collected failure is
  // turned into the caller's error text.
  auto done = [&]() -> std::optional<SkinPoolSO> {
    if (!r.OnlyKeys({"skins", "selection"})) return std::nullopt;
    if (const Json* sel = r.Find("selection"); sel && !Selection(r.Child(*sel, "selection"), pool.selection, errors))
      return std::nullopt;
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
      const std::string field = "skins[" + std::to_string(i) + "]";
      const JsonReader e = r.Child((*list)[i], field);
      SkinConfig c;
      // The collector is asked before the entry is read, so a failure noted while the child reader
      // was made stops the loop here.
      if (!errors.ok() || !Skin(e, rig, errors, c)) return std::nullopt;
      // Lookup by name returns the first match, so a second entry with the same name could never
      // be found.
      if (!seen.insert(c.skinName).second) {
        e.Fail("skinName", "'" + c.skinName + "' is listed twice");
        return std::nullopt;
      }
      pool.skinConfigs.push_back(std::move(c));
    }
    return pool;
  };
  auto out = done();
  if (!errors.Report(error)) return std::nullopt;
  return out;
}
