#pragma once
// An orthographic camera: the object's position is the centre of the view, `orthographicSize` is
// half the view's height in world units. Screen points are pixels from the lower-left corner.
#include <vector>

#include "engine/render/Matrix2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class Camera : public Component {
 public:
  float orthographicSize = 5;
  Color backgroundColor = Color::Hex(0x202028);
  int depth = 0;

  void DumpState(nlohmann::json& out) const override;

  /// The camera tagged "MainCamera", else the first enabled one; null when none.
  static Camera* main();
  static std::vector<Camera*> All();

  float PixelsPerUnit() const;
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  /// World units to device pixels (y down), for drawing.
  Matrix2D ViewMatrix() const;
};
