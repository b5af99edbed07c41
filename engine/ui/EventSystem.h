#pragma once
// Sends pointer events to the UI, in the frame's input phase (after input is sampled).
//
// For each pointer (ids tell fingers apart): a press hit-tests the top-most raycast target and
// goes to the nearest handler that takes presses (see PointerEvents.h); moving past
// dragThreshold pixels begins a drag on the nearest handler that takes drags; the release sends
// up, a click when still over the pressing handler, and the end of the drag. A press outside the
// selected input field takes its focus away.
#include <map>

#include "engine/platform/Context.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerEvents.h"

class Component;
class InputModule;

class EventSystem : public EngineModule {
 public:
  EventSystem();
  ~EventSystem() override;
  void InputPhase() override;

  /// The event system the UI reaches: the newest one alive (Context).
  static EventSystem* current() { return Context::Get().Find<EventSystem>(); }
  float dragThreshold = 10;  ///< pixels

  Component* selected() const { return selected_.get(); }
  void SetSelected(Component* c);
  /// True when the pointer is over a raycast target of the UI.
  bool IsPointerOverGameObject(int pointerId = 0) const;
  /// The object of the top-most raycast target at a screen point; null when none.
  static GameObject* RaycastTop(Vector2 screen);

  /// Processes one pointer event now (the input phase does this for the frame's events).
  void Process(int pointerId, int type, Vector2 position);

 private:
  struct PointerState {
    Ref<Component> press;
    Ref<Component> drag;
    Ref<GameObject> pressObject;
    Vector2 pressPosition, last;
    bool dragging = false;
    bool eligibleForClick = false;
  };
  std::map<int, PointerState> pointers_;
  Ref<Component> selected_;
  Context::Use<EventSystem> installed_{this};  // current() while it lives
};
