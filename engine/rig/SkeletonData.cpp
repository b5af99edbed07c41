/*
 * Turns parsed JSON into a SkeletonData and answers lookups by name. FromJson reads most fields
 * through small helpers that test a value's type before converting it and fall back to a default,
 * so a mistyped field does not make the JSON library throw. It ends in Finish, which repairs
 * durations and event times and sorts the events; data filled in by hand needs its own call to
 * Finish.
 */
#include "engine/rig/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace {

// DefaultSkinName returns a reference, so its empty answer needs a string that outlives the call.
const std::string kEmpty;

float Num(const nlohmann::json& j, const char* key, float def) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : def;
}

std::string Str(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Vector2 Vec(const nlohmann::json& j, const char* key, Vector2 def) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number()) return def;
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

Color ParseColor(const nlohmann::json& j, const std::string& where) {
  auto it = j.find("color");
  if (it == j.end()) return Color::white();
  if (it->is_string()) {
    std::string s = it->get<std::string>();
    // Passes only '#' and six hex digits: "#ff8000" gives 0xff8000. The digit test comes first
    // because std::stoul throws on text that holds no number.
    if (s.size() == 7 && s[0] == '#' && s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
      return Color::Hex(static_cast<uint32_t>(std::stoul(s.substr(1), nullptr, 16)));
  } else if (it->is_array() && (it->size() == 3 || it->size() == 4)) {
    bool ok = std::all_of(it->begin(), it->end(), [](const nlohmann::json& v) { return v.is_number(); });
    if (ok) return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), it->size() == 4 ? (*it)[3].get<float>() : 1.f};
  }
  // Reached by a colour that is present but malformed; a missing one has already returned white
  // without a warning.
  LogWarning("rig: bad colour in " + where + "; white used");
  return Color::white();
}

}  // namespace

// Of two animations with the same name the first wins; null when none matches. The pointer aims
// into `animations` and holds until that vector changes.
const AnimationData* SkeletonData::FindAnimation(std::string_view n) const {
  for (auto& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

const SkinData* SkeletonData::FindSkin(std::string_view n) const {
  for (auto& s : skins)
    if (s.name == n) return &s;
  return nullptr;
}

// The name is not checked against `skins`, so FindSkin can still return null for it.
const std::string& SkeletonData::DefaultSkinName() const {
  if (!defaultSkin.empty()) return defaultSkin;
  return skins.empty() ? kEmpty : skins.front().name;
}

void SkeletonData::Finish() {
  for (auto& a : animations) {
    // The finite test is needed beside the comparison, since NaN < 0 is false.
    if (!std::isfinite(a.duration) || a.duration < 0) a.duration = 0;
    // Follows the duration repair because std::clamp needs an upper bound of at least 0. With a
    // duration of 0.8, a time of 1.2 becomes 0.8 and -0.5 becomes 0. NaN becomes 0 too, as it
    // would break the ordering the sort needs.
    for (auto& e : a.events) e.time = std::isfinite(e.time) ? std::clamp(e.time, 0.f, a.duration) : 0.f;
    // Stable, so events at equal times keep their listed order, including those clamped together
    // to the end.
    std::stable_sort(a.events.begin(), a.events.end(), [](const EventData& x, const EventData& y) { return x.time < y.time; });
  }
}

std::shared_ptr<SkeletonData> SkeletonData::FromJson(const nlohmann::json& j, const std::string& name) {
  auto d = std::make_shared<SkeletonData>();
  d->name = name;
  if (!j.is_object()) {
    LogError("rig '" + name + "': not a JSON object; empty rig used");
    return d;
  }
  d->defaultSkin = Str(j, "defaultSkin");
  if (auto it = j.find("animations"); it != j.end() && it->is_array()) {
    for (const auto& a : *it) {
      if (!a.is_object() || Str(a, "name").empty()) {
        LogWarning("rig '" + name + "': animation without a name skipped");
        continue;
      }
      AnimationData anim;
      anim.name = Str(a, "name");
      anim.duration = Num(a, "duration", 1);
      if (auto ev = a.find("events"); ev != a.end() && ev->is_array())
        for (const auto& e : *ev) {
          if (!e.is_object() || Str(e, "name").empty()) {
            LogWarning("rig '" + name + "': event without a name in " + anim.name + " skipped");
            continue;
          }
          anim.events.push_back({Str(e, "name"), Num(e, "time", 0), static_cast<int>(Num(e, "int", 0)), Num(e, "float", 0),
                                 Str(e, "string")});
        }
      if (auto mv = a.find("motions"); mv != a.end() && mv->is_array())
        for (const auto& m : *mv) {
          if (!m.is_object()) continue;
          anim.motions.push_back({Str(m, "part"), Vec(m, "move", {}), Num(m, "rotate", 0), Vec(m, "scale", {}),
                                  Num(m, "cycles", 1), Num(m, "phase", 0)});
        }
      d->animations.push_back(std::move(anim));
    }
  }
  if (auto it = j.find("skins"); it != j.end() && it->is_array()) {
    for (const auto& s : *it) {
      if (!s.is_object() || Str(s, "name").empty()) {
        LogWarning("rig '" + name + "': skin without a name skipped");
        continue;
      }
      SkinData skin;
      skin.name = Str(s, "name");
      if (auto ps = s.find("parts"); ps != s.end() && ps->is_array())
        for (const auto& p : *ps) {
          if (!p.is_object()) continue;
          RigPart part;
          part.name = Str(p, "name");
          // A missing shape is a circle without a warning; an unknown one keeps RigPart's default
          // circle and is logged.
          std::string shape = Str(p, "shape");
          if (shape == "rect") part.shape = RigShape::RoundedRect;
          else if (shape == "polygon") part.shape = RigShape::Polygon;
          else if (shape != "circle" && !shape.empty())
            LogWarning("rig '" + name + "': unknown shape '" + shape + "' drawn as a circle");
          part.position = Vec(p, "position", {});
          part.size = Vec(p, "size", {1, 1});
          part.corner = Num(p, "corner", 0);
          part.rotation = Num(p, "rotation", 0);
          part.order = static_cast<int>(Num(p, "order", 0));
          part.color = ParseColor(p, "skin " + skin.name);
          // Malformed points are dropped one by one without a log line; the others keep their
          // order.
          if (auto pts = p.find("points"); pts != p.end() && pts->is_array())
            for (const auto& q : *pts)
              if (q.is_array() && q.size() == 2 && q[0].is_number() && q[1].is_number())
                part.points.push_back({q[0].get<float>(), q[1].get<float>()});
          skin.parts.push_back(std::move(part));
        }
      d->skins.push_back(std::move(skin));
    }
  }
  d->Finish();
  return d;
}
