#pragma once
// 2D lights. With no global light active the scene is fully lit. An active global light sets the
// ambient light of the whole world (a dark map: a dim global light); point lights add a soft lit
// circle: full `intensity` inside the inner radius, fading smoothly to nothing at the outer radius.
// Lighting applies to world drawables, not to the UI.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class Light2D : public Component {
 public:
  enum class Type { Global, Point };
  Type lightType = Type::Point;
  Color color = Color::white();
  float intensity = 1;
  float pointLightInnerRadius = 0.5f;  ///< world units
  float pointLightOuterRadius = 3;     ///< world units

  Light2D() = default;
  explicit Light2D(Type t) : lightType(t) {}
  void DumpState(nlohmann::json& out) const override;

  static std::vector<Light2D*> All();
  /// The light reaching a world point (what the light layer holds there), for tests and tools.
  static Color LightAt(Vector2 world);
  /// True when some global light is active (the world is drawn through the light layer).
  static bool AnyGlobal();
};
