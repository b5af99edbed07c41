#pragma once
// The rectangle of a UI object inside its parent's rectangle.
//
// Anchors (0..1 of the parent's rect) and sizeDelta give the size: width = parentWidth *
// (anchorMax.x - anchorMin.x) + sizeDelta.x. The pivot (0..1 of the own rect) is the point the
// object's Transform stands on. transform().localPosition stays the truth for position (tweens
// and game code write it freely); anchoredPosition is the pivot's offset from the anchor point,
// and it is kept when the parent's rect changes size (a window resize).
//
// UI world space is the screen: a canvas places its root so that world x, y are screen pixels
// from the lower-left corner.
#include <array>

#include "engine/render/Matrix2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  void Awake() override;

  /// The own rectangle in local space (relative to the pivot).
  Rect rect() const { return RectIn(ParentRectNow()); }
  /// The same inside a parent rectangle `parent` (the parent's rect(), or an empty one).
  Rect RectIn(const Rect& parent) const;
  Vector2 size() const { return rect().size(); }
  /// Sets the size, whatever the anchors.
  void SetSize(Vector2 size);
  void SetSizeWithCurrentAnchors(bool horizontal, float size);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  /// Anchors, pivot and position in one call: the common way to lay out a widget.
  void Place(Vector2 anchor, Vector2 pivot, Vector2 anchoredPos, Vector2 size);
  /// Fills the parent, with optional insets (left, bottom, right, top).
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

  RectTransform* parentRect() const;
  /// The parent's rect (empty when the parent has none).
  Rect ParentRect() const { return ParentRectNow(); }
  /// Corners in world (screen) space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  /// The world-space bounding box.
  Rect WorldRect() const;
  bool ContainsScreenPoint(Vector2 screen) const;
  /// A world point in this rect's local space.
  Vector2 WorldToLocal(Vector3 world) const { return transform().InverseTransformPoint(world); }

  /// Keeps the anchored position when the parent's rect has changed (run by the canvas update).
  void Sync() { SyncWith(ParentRectNow()); }
  /// The same with the parent's rect given (a walk down the tree knows it).
  void SyncWith(const Rect& parent);
  /// Takes the current parent rect as the reference without moving (after a layout placed it).
  void MarkSynced();
  void DumpState(nlohmann::json& out) const override;

 private:
  Vector2 AnchorReference(const Rect& parent) const;
  Rect ParentRectNow() const;
  Rect lastParent_;
  bool hasLast_ = false;
};

/// The RectTransform of an object, added when missing.
RectTransform* RectOf(GameObject* go);
