#pragma once
// What the UI event system sends to components under the pointer.
//
// A component takes part by deriving from IPointerHandler and saying what it handles: a press
// (down, up, click) and/or a drag (begin, drag, end). The event system hit-tests the top-most
// raycast target under the pointer, then gives the press to the nearest component on that object
// or its ancestors that HandlesPress(), and the drag to the nearest that HandlesDrag(). A click is
// sent on release when the press began on the same handler that the pointer is over at release,
// unless a different handler took the drag (a scroll view dragged from a button).
#include "engine/scene/Math.h"

class GameObject;

/// Valid during the handler's call only: do not store it or its pointers (keep a Ref to an object).
struct PointerEventData {
  int pointerId = 0;       ///< 0 the mouse; touches 1, 2, …
  Vector2 position;        ///< screen pixels from the lower-left corner
  Vector2 pressPosition;
  Vector2 delta;           ///< since the previous event of this pointer
  GameObject* pointerPress = nullptr;          ///< the object of the press handler
  GameObject* pointerCurrentRaycast = nullptr; ///< the top-most target under the pointer
  bool dragging = false;
};

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  /// The selection moved elsewhere (an input field loses focus).
  virtual void OnDeselect() {}
};
