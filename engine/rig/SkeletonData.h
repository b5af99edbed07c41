#pragma once
// A character rig as data: named animations (duration, events at times, how each drawn part
// moves while it plays), named skins (the coloured primitive parts the character is drawn from)
// and a default skin. Assets are shared read-only between the characters that use them.
//
// Drawing is procedural: a skin is a list of circles, rounded rectangles and polygons in the
// rig's local space; an animation offsets, turns and scales parts as functions of its time.
// A renderer draws SkeletonAnimation::CurrentParts(); nothing here draws.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

enum class RigShape { Circle, RoundedRect, Polygon };

struct RigPart {
  std::string name;
  RigShape shape = RigShape::Circle;
  Vector2 position;             ///< centre in the rig's local space (world units at scale 1)
  Vector2 size{1, 1};           ///< circle: diameters along x and y; rectangle: width and height
  float corner = 0;             ///< rounded rectangle: corner radius
  std::vector<Vector2> points;  ///< polygon: outline relative to `position`, counter-clockwise
  float rotation = 0;           ///< degrees, counter-clockwise
  Color color;
  int order = 0;                ///< draw order within the rig: lower first (behind)
};

struct SkinData {
  std::string name;
  std::vector<RigPart> parts;
};

/// How one part moves during an animation: each amount is multiplied by
/// sin(2π · (cycles · t / duration + phase)), t the animation time.
struct PartMotion {
  std::string part;
  Vector2 move;        ///< offset amplitude, rig units
  float rotate = 0;    ///< degrees
  Vector2 scale;       ///< added to a scale of 1
  float cycles = 1;    ///< whole waves per run of the animation
  float phase = 0;     ///< fraction of a wave
};

struct EventData {
  std::string name;
  float time = 0;  ///< seconds from the start of the animation
  int intValue = 0;
  float floatValue = 0;
  std::string stringValue;
};

struct AnimationData {
  std::string name;
  float duration = 1;             ///< seconds
  std::vector<EventData> events;  ///< in time order (FromJson and Finish sort them)
  std::vector<PartMotion> motions;
};

class SkeletonData {
 public:
  std::string name;
  std::vector<AnimationData> animations;
  std::vector<SkinData> skins;
  std::string defaultSkin;  ///< empty: the first skin

  const AnimationData* FindAnimation(std::string_view n) const;
  const SkinData* FindSkin(std::string_view n) const;
  const std::string& DefaultSkinName() const;
  /// Sorts events and clamps durations and times to sane values (FromJson calls it).
  void Finish();

  /// Reads a rig from JSON; problems are logged and the bad entries skipped, so a broken file
  /// gives a rig with fewer parts, never a crash. The format:
  ///   { "defaultSkin": "Skin4",
  ///     "animations": [ { "name": "Attack", "duration": 0.8,
  ///                       "events":  [ { "name": "hit", "time": 0.4, "int": 0, "float": 0, "string": "" } ],
  ///                       "motions": [ { "part": "arm", "move": [0, 0.2], "rotate": 30, "scale": [0, 0],
  ///                                      "cycles": 1, "phase": 0 } ] } ],
  ///     "skins": [ { "name": "Skin4", "parts": [ { "name": "body", "shape": "circle" | "rect" | "polygon",
  ///                  "position": [0, 0], "size": [1, 1], "corner": 0.1, "rotation": 0,
  ///                  "points": [[0, 0], [1, 0], [0, 1]], "color": "#rrggbb" or [r, g, b, a], "order": 0 } ] } ] }
  static std::shared_ptr<SkeletonData> FromJson(const nlohmann::json& j, const std::string& name);
};

using SkeletonDataAsset = std::shared_ptr<const SkeletonData>;
