#pragma once
// The on-screen joystick: a press anywhere in its area puts the ring and the handle there,
// dragging gives a direction (a unit vector, zero at rest) that the player reads every frame, and
// the handle follows the finger up to joystickRadius pixels from the press point. A press while
// another finger is down is ignored.
#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"
#include "engine/ui/PointerEvents.h"

class JoystickManager : public Component, public IPointerHandler {
 public:
  static JoystickManager* ins() { return ins_.get(); }

  Ref<GameObject> joystick;      ///< the handle that follows the finger
  Ref<GameObject> joystickBg;    ///< the ring under it
  Ref<GameObject> joystickBase;  ///< where handle and ring rest
  Vector2 joystickVec2;          ///< unit while dragging, zero otherwise
  Sink<> OnPress{pressSignal_};  ///< a press took the joystick (the tutorial's first step ends on it)

  /// Builds the joystick's area (the lower left of the HUD) with its ring, handle and rest mark.
  static JoystickManager* Build(Transform* hud);

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override { OnDrag(e); }
  void OnDrag(PointerEventData& e) override;

  /// Press, drag and release at screen points (what the pointer handlers call).
  void Press(Vector2 screen, int touchCount = 1);
  void Drag(Vector2 screen);
  /// Direction to zero; handle and ring back to the rest mark.
  void JoystickBack();

  float JoystickRadius() const { return joystickRadius; }
  void SetJoystickRadius(float r) { joystickRadius = r; }
  Vector2 JoystickTouch() const { return joystickTouch; }

  void DumpState(nlohmann::json& out) const override;

 private:
  static inline Ref<JoystickManager> ins_;
  Vector2 joystickTouch;
  float joystickRadius = 70;  // screen pixels
  bool pressed_ = false;
  int pointer_ = -1;  // the finger that holds the joystick
  Signal<> pressSignal_;
};
