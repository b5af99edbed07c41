/*
 * Picks the active camera by scanning the engine's components and converts between world units and
 * pixels. The conversions share one scale from PixelsPerUnit and put the camera's position at the
 * middle of the screen.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/render/Drawable.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

std::vector<Camera*> Camera::All() { return ActiveComponents<Camera>(); }

Camera* Camera::main() {
  // Asked every frame (drawing, the game's followers): a scan, no list built.
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  Camera* first = nullptr;
  for (Component* c : e->AllComponents()) {
    if (!c || !c->isActiveAndEnabled()) continue;
    auto* cam = dynamic_cast<Camera*>(c);
    if (!cam) continue;
    if (cam->CompareTag("MainCamera")) return cam;
    if (!first) first = cam;
  }
  return first;
}

// The floor on the size prevents a division by zero. A height of 1080 with size 5 gives 108 pixels
// per unit.
float Camera::PixelsPerUnit() const { return Screen::height / (2.f * std::max(orthographicSize, 1e-4f)); }

Matrix2D Camera::ViewMatrix() const {
  float k = PixelsPerUnit();
  Vector3 c = transform().position();
  // The y scale is negative because device rows grow downwards, whereas WorldToScreenPoint keeps y
  // upwards.
  return {k, 0, 0, -k, Screen::width * 0.5f - c.x * k, Screen::height * 0.5f + c.y * k};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
  float k = PixelsPerUnit();
  Vector3 c = transform().position();
  return {(w.x - c.x) * k + Screen::width * 0.5f, (w.y - c.y) * k + Screen::height * 0.5f, w.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
  float k = PixelsPerUnit();
  Vector3 c = transform().position();
  // Exact inverse of WorldToScreenPoint, z included, up to rounding.
  return {(s.x - Screen::width * 0.5f) / k + c.x, (s.y - Screen::height * 0.5f) / k + c.y, s.z + c.z};
}

void Camera::DumpState(nlohmann::json& out) const {
  out["orthographicSize"] = orthographicSize;
  out["main"] = main() == this;
}
