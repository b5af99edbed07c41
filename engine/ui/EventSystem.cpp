/*
 * Turns the frame's pointer events into calls on UI handlers. InputPhase settles the canvases
 * first, so hit tests use current rects, then feeds each down, move and up to Process as type 0, 1
 * or 2. A press picks its press and drag handlers once and stores them under the pointer id. Moves
 * and the release work from that entry, and without one they do nothing.
 */
#include "engine/ui/EventSystem.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace {

IPointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<IPointerHandler*>(c) : nullptr; }

// The nearest component on `g` or its ancestors that takes presses (or drags).
Component* FindHandler(GameObject* g, bool drag) {
  // A component that is inactive or refuses the press is passed over and the walk goes on upwards;
  // a null `g` gives null.
  for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject()->components()) {
      auto* h = dynamic_cast<IPointerHandler*>(c.get());
      if (!h || !c->isActiveAndEnabled()) continue;
      if (drag ? h->HandlesDrag() : h->HandlesPress()) return c.get();
    }
  }
  return nullptr;
}
}  // namespace

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

void EventSystem::SetSelected(Component* c) {
  Component* old = selected_.get();
  if (old == c) return;
  // Set before the call below, so the old component's OnDeselect already sees the new selection.
  selected_ = c;
  if (auto* h = AsHandler(old)) h->OnDeselect();
}

GameObject* EventSystem::RaycastTop(Vector2 screen) {
  auto hits = Canvas::RaycastAll(screen);
  return hits.empty() ? nullptr : hits.front()->gameObject();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  InputModule* in = InputModule::current();
  if (!in) return false;
  for (auto& t : in->Touches())
    if (t.fingerId == pointerId) return RaycastTop(t.position) != nullptr;
  return false;
}

void EventSystem::InputPhase() {
  InputModule* in = InputModule::current();
  if (!in) return;
  Canvas::ForceUpdateCanvases();
  for (const InputEvent& e : in->events()) {
    if (e.type == InputEvent::Type::PointerDown) Process(e.pointerId, 0, e.position);
    else if (e.type == InputEvent::Type::PointerMove) Process(e.pointerId, 1, e.position);
    else if (e.type == InputEvent::Type::PointerUp) Process(e.pointerId, 2, e.position);
  }
}

void EventSystem::Process(int id, int type, Vector2 pos) {
  PointerEventData data;
  data.pointerId = id;
  data.position = pos;
  if (type == 0) {
    PointerState st;
    GameObject* hit = RaycastTop(pos);
    st.press = FindHandler(hit, false);
    st.drag = FindHandler(hit, true);
    st.pressObject = hit;
    st.pressPosition = st.last = pos;
    st.eligibleForClick = st.press != nullptr;
    // A press on empty space also deselects. This runs before OnPointerDown, so a handler that
    // selects itself there keeps the selection.
    if (selected_ && selected_.get() != st.press.get()) SetSelected(nullptr);
    data.pressPosition = pos;
    data.pointerCurrentRaycast = hit;
    data.pointerPress = st.press ? st.press->gameObject() : nullptr;
    pointers_[id] = st;
    if (auto* h = AsHandler(st.press.get())) h->OnPointerDown(data);
    return;
  }
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;  // a move without a press (the mouse hovering)
  PointerState& st = it->second;
  data.pressPosition = st.pressPosition;
  data.delta = pos - st.last;
  data.pointerPress = st.press ? st.press->gameObject() : nullptr;
  st.last = pos;
  if (type == 1) {
    // Measured from the press point, so slow moves add up: at the default threshold of 10, a total
    // offset of (6, 8) starts the drag.
    if (!st.dragging && st.drag && (pos - st.pressPosition).magnitude() >= dragThreshold) {
      st.dragging = true;
      data.dragging = true;
      // A different handler taking the drag (a scroll view under a button) cancels the press.
      if (st.press && st.press.get() != st.drag.get()) {
        if (auto* h = AsHandler(st.press.get())) h->OnPointerUp(data);
        st.press = nullptr;
        st.eligibleForClick = false;
      }
      if (auto* h = AsHandler(st.drag.get())) h->OnBeginDrag(data);
    }
    if (st.dragging) {
      data.dragging = true;
      if (auto* h = AsHandler(st.drag.get())) h->OnDrag(data);
    }
    return;
  }
  // Release.
  PointerState done = st;
  // Removed before the callbacks, which work from the copy, so they find the id free.
  pointers_.erase(it);
  data.dragging = done.dragging;
  GameObject* hit = RaycastTop(pos);
  data.pointerCurrentRaycast = hit;
  if (auto* h = AsHandler(done.press.get())) {
    h->OnPointerUp(data);
    // Searches upwards again, so a release over another child of the same button still clicks,
    // while a handler that stopped taking presses meanwhile gets no click.
    if (done.eligibleForClick && FindHandler(hit, false) == done.press.get()) {
      if (auto* h2 = AsHandler(done.press.get())) h2->OnPointerClick(data);
    }
  }
  if (done.dragging)
    if (auto* h = AsHandler(done.drag.get())) h->OnEndDrag(data);
}
