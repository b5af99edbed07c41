/*
 * Turns one finger's touches into a direction vector. Build lays out the touch area and its parts,
 * and the pointer handlers pass the finger's screen position to Press, Drag and JoystickBack. The
 * first finger accepted is kept in pointer_, and drags and releases from other fingers are dropped
 * until it lets go. Release and OnDisable both zero the direction, so it cannot outlive the touch.
 */
#include "game/gameplay/JoystickManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/ui/Image.h"

JoystickManager* JoystickManager::Build(Transform* hud) {
  GameObject* area = GameObject::Create("Joystick", hud);
  // The lower left of the screen: wide enough for a thumb wherever it lands.
  RectOf(area)->Place({0, 0}, {0, 0}, {0, 0}, {820, 620});
  auto* hit = area->AddComponent<Image>();
  hit->color = Color(1, 1, 1, 0);  // invisible, but it takes the touches
  GameObject* base = GameObject::Create("Base", &area->transform());
  RectOf(base)->Place({0, 0}, {0.5f, 0.5f}, {250, 240}, {10, 10});
  GameObject* ring = GameObject::Create("Ring", &area->transform());
  RectOf(ring)->Place({0, 0}, {0.5f, 0.5f}, {250, 240}, {250, 250});
  auto* ringImg = ring->AddComponent<Image>(Sprites::Get("ui_ring"));
  ringImg->color = Color(1, 1, 1, 0.75f);
  // Ring and knob ignore raycasts, so a touch on them still reaches the area behind, which carries
  // the handlers.
  ringImg->raycastTarget = false;
  GameObject* knob = GameObject::Create("Knob", &area->transform());
  RectOf(knob)->Place({0, 0}, {0.5f, 0.5f}, {250, 240}, {120, 120});
  knob->AddComponent<Image>(Sprites::Get("ui_knob"))->raycastTarget = false;
  auto* js = area->AddComponent<JoystickManager>();
  js->joystick = knob;
  js->joystickBg = ring;
  js->joystickBase = base;
  return js;
}

void JoystickManager::Awake() { ins_ = this; }

void JoystickManager::OnDestroy() {
  // Another joystick may have taken the static reference in its own Awake; only the current owner
  // clears it.
  if (ins_.get() == this) ins_.reset();
}

void JoystickManager::Start() { JoystickBack(); }

void JoystickManager::OnDisable() {
  // A finger lifted while the HUD was hidden must not leave the player walking.
  joystickVec2 = {};
  pressed_ = false;
  pointer_ = -1;
}

void JoystickManager::OnPointerDown(PointerEventData& e) {
  if (pressed_) return;
  Press(e.position, Input::touchCount());
  // Press can refuse the touch, so the finger is remembered only once the joystick is really held.
  if (pressed_) pointer_ = e.pointerId;
}

void JoystickManager::OnDrag(PointerEventData& e) {
  if (e.pointerId == pointer_) Drag(e.position);
}

void JoystickManager::OnPointerUp(PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  JoystickBack();
}

void JoystickManager::Press(Vector2 screen, int touchCount) {
  if (touchCount > 1) return;
  pressed_ = true;
  joystickTouch = screen;
  for (GameObject* g : {joystick.get(), joystickBg.get()})
    if (g) g->transform().SetPosition({screen.x, screen.y, 0});
  pressSignal_.Invoke();
}

void JoystickManager::Drag(Vector2 screen) {
  if (!pressed_) return;
  Vector2 d = screen - joystickTouch;
  float len = d.magnitude();
  // A drag back to the press point has no direction, and dividing by its length would give invalid
  // numbers, so it counts as rest.
  if (!std::isfinite(len) || len <= 0.00001f) {
    joystickVec2 = {};
    len = 0;
  } else {
    joystickVec2 = d / len;
  }
  // The radius limits the handle, not the direction. With radius 70, a drag of (30, 40) has length
  // 50 and the handle stays under the finger; (90, 120) has length 150 and the handle stops at
  // (42, 56). Both give the direction (0.6, 0.8).
  Vector2 knob = joystickTouch + joystickVec2 * (len < joystickRadius ? len : joystickRadius);
  if (joystick) joystick->transform().SetPosition({knob.x, knob.y, 0});
}

void JoystickManager::JoystickBack() {
  // The state is cleared before the test for a rest mark, so a release counts even when there is
  // nowhere to move the handle back to.
  joystickVec2 = {};
  pressed_ = false;
  pointer_ = -1;
  if (!joystickBase) return;
  Vector3 rest = joystickBase->transform().position();
  for (GameObject* g : {joystick.get(), joystickBg.get()})
    if (g) g->transform().SetPosition(rest);
}

void JoystickManager::DumpState(nlohmann::json& out) const {
  out["joystickVec2"] = {joystickVec2.x, joystickVec2.y};
  out["pressed"] = pressed_;
}
