#pragma once
// Base of everything that draws itself: sprites, rigs, shapes, UI graphics.
//
// World drawables (not under a canvas) are drawn every frame sorted by (sortingLayer, sortingOrder);
// a SortingGroup on an ancestor sorts its whole subtree as one unit at the group's place, with the
// members ordered among themselves by their own layer and order. Ties keep creation order. Drawables
// under a canvas (an OverlayRoot) are drawn by the canvas in hierarchy order instead.
//
// A subclass overrides Draw and draws through the context in its own local space:
//   void Draw(Renderer2D& ctx) override { ctx.FillCircle({0, 0}, 0.5f, color); }
// The context already holds the object's transform when Draw is called.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Engine.h"

class Renderer2D;

/// Marks a component whose subtree is drawn in screen space by its owner (the UI canvas).
class OverlayRoot {
 public:
  virtual ~OverlayRoot() = default;
};

class Drawable : public Component {
 public:
  int sortingLayer = 0;  ///< lower layers draw first
  int sortingOrder = 0;  ///< within a layer, lower orders draw first (further back)

  /// Draws in the object's local space (the context holds the object's transform).
  virtual void Draw(Renderer2D& ctx) = 0;

  /// Every enabled drawable on an active object, in creation order.
  static std::vector<Drawable*> All();
};

/// Enabled components of type T on active objects of the current engine, in creation order, into
/// `out` (cleared first; a kept vector allocates nothing once it has grown).
template <class T>
void ActiveComponents(std::vector<T*>& out) {
  out.clear();
  Engine* e = Engine::Current();
  if (!e) return;
  for (Component* c : e->AllComponents()) {
    if (!c || c->IsDestroyPending() || !c->isActiveAndEnabled()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
}
template <class T>
std::vector<T*> ActiveComponents() {
  std::vector<T*> out;
  ActiveComponents(out);
  return out;
}
