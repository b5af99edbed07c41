/*
 * Works out a rect from the anchors, sizeDelta and the parent's rect. rect() asks for the parent's
 * rect afresh, so a size lookup climbs the chain of parents that have a RectTransform. Position is
 * held in localPosition, and the anchored position is its offset from a reference point in the
 * parent. lastParent_ is the parent rect that position was last matched to, which lets SyncWith
 * move the object by the change in the reference point.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/ui/ExactComponent.h"

RectTransform* RectOf(GameObject* go) {
  if (!go) return nullptr;
  if (auto* r = ExactComponent<RectTransform>(go)) return r;
  return go->AddComponent<RectTransform>();
}

void RectTransform::Awake() {
  // A position set before Awake has already recorded its parent rect, and that record must survive
  // for a later sync to notice a change.
  if (!hasLast_) MarkSynced();
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? ExactComponent<RectTransform>(p->gameObject()) : nullptr;
}

Rect RectTransform::ParentRectNow() const {
  RectTransform* p = parentRect();
  return p ? p->rect() : Rect{};
}

Rect RectTransform::RectIn(const Rect& pr) const {
  float w = pr.width * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  float h = pr.height * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  // The pivot is the local origin: a rect 200 wide with pivot.x 0.25 runs from -50 to 150.
  return {-pivot.x * w, -pivot.y * h, w, h};
}

void RectTransform::SetSize(Vector2 s) {
  Rect pr = ParentRectNow();
  // RectIn solved for sizeDelta: a width of 300 in a parent 400 wide with anchors at 0 and 1 needs
  // sizeDelta.x of -100.
  sizeDelta = {s.x - pr.width * (anchorMax.x - anchorMin.x), s.y - pr.height * (anchorMax.y - anchorMin.y)};
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float s) {
  Vector2 cur = size();
  SetSize(horizontal ? Vector2{s, cur.y} : Vector2{cur.x, s});
}

Vector2 RectTransform::AnchorReference(const Rect& pr) const {
  // Anchors that are apart give no single point, so the pivot picks one between them: 0 and 1 with
  // pivot 0.5 mean the parent's middle.
  float ax = Mathf::LerpUnclamped(anchorMin.x, anchorMax.x, pivot.x), ay = Mathf::LerpUnclamped(anchorMin.y, anchorMax.y, pivot.y);
  return {pr.x + pr.width * ax, pr.y + pr.height * ay};
}

Vector2 RectTransform::anchoredPosition() const {
  Vector2 ref = AnchorReference(ParentRectNow());
  return {transform().localPosition.x - ref.x, transform().localPosition.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
  Rect pr = ParentRectNow();
  Vector2 ref = AnchorReference(pr);
  transform().localPosition = {ref.x + p.x, ref.y + p.y, transform().localPosition.z};
  lastParent_ = pr;
  hasLast_ = true;
}

void RectTransform::Place(Vector2 anchor, Vector2 pv, Vector2 pos, Vector2 sz) {
  anchorMin = anchorMax = anchor;
  pivot = pv;
  sizeDelta = sz;
  // Comes last because the reference point depends on the anchors and pivot set above.
  SetAnchoredPosition(pos);
}

void RectTransform::Stretch(float l, float b, float r, float t) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {-(l + r), -(b + t)};
  // The pivot sits at the inset rect's pivot point.
  SetAnchoredPosition({l * (1 - pivot.x) - r * pivot.x, b * (1 - pivot.y) - t * pivot.y});
}

void RectTransform::SyncWith(const Rect& pr) {
  if (hasLast_ && !(pr == lastParent_)) {
    // With both anchors at 1 and a centred parent pivot, a parent growing from 400 to 600 wide
    // moves the reference from 200 to 300, so the object shifts right by 100.
    Vector2 oldRef = AnchorReference(lastParent_), newRef = AnchorReference(pr);
    transform().localPosition.x += newRef.x - oldRef.x;
    transform().localPosition.y += newRef.y - oldRef.y;
  }
  lastParent_ = pr;
  hasLast_ = true;
}

void RectTransform::MarkSynced() {
  lastParent_ = ParentRectNow();
  hasLast_ = true;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMax(), 0}),
          t.TransformPoint({r.xMax(), r.y, 0})};
}

Rect RectTransform::WorldRect() const {
  auto c = GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  // Takes in all four corners, since under rotation no fixed pair of them bounds the rect.
  for (auto& p : c) x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsScreenPoint(Vector2 s) const {
  // Testing in local space hits a rotated or scaled rect by its real shape, not by its bounding
  // box.
  Matrix2D inv = Matrix2D::Of(transform()).Inverse();
  return rect().Contains(inv.Apply(s));
}

void RectTransform::DumpState(nlohmann::json& out) const {
  Vector2 ap = anchoredPosition();
  Rect w = WorldRect();
  out["anchoredPosition"] = {ap.x, ap.y};
  out["size"] = {size().x, size().y};
  out["screenRect"] = {w.x, w.y, w.width, w.height};
}
