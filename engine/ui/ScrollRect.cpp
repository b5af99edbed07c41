/*
 * Scrolls by shifting the content's localPosition. Bounds measures the content in the viewport's
 * local space, and MoveContent carries a delta from that space back into the space of the
 * content's parent. A drag moves the content, clamps it and feeds a smoothed velocity; after
 * release LateUpdate uses that velocity up, until it falls to 1 unit per second or a bound stops
 * it.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/render/Matrix2D.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

RectTransform* ScrollRect::View() const { return viewport ? viewport.get() : RectOf(gameObject()); }

void ScrollRect::Bounds(Rect& view, Rect& cr) const {
  RectTransform* v = View();
  view = v->rect();
  auto corners = content->GetWorldCorners();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& c : corners) {
    Vector2 p = v->WorldToLocal(c);
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  cr = {x0, y0, x1 - x0, y1 - y0};
}

void ScrollRect::MoveContent(Vector2 d) {
  // Viewport space to the content's parent space.
  RectTransform* v = View();
  // Converting two points and subtracting them cancels the translation, so only rotation and scale
  // act on d.
  Vector3 w0 = v->transform().TransformPoint({0, 0, 0}), w1 = v->transform().TransformPoint({d.x, d.y, 0});
  Transform* parent = content->transform().parent();
  Vector3 l0 = parent ? parent->InverseTransformPoint(w0) : w0, l1 = parent ? parent->InverseTransformPoint(w1) : w1;
  content->transform().localPosition.x += l1.x - l0.x;
  content->transform().localPosition.y += l1.y - l0.y;
}

void ScrollRect::Clamp() {
  if (!content) return;
  Rect view, cr;
  Bounds(view, cr);
  Vector2 d;
  // Content that fits is pinned to the view's left edge. Wider content may leave no gap at either
  // side: with the view from 0 to 100 and content from 20 to 320, d.x is -20.
  if (cr.width <= view.width) d.x = view.x - cr.x;
  else if (cr.x > view.x) d.x = view.x - cr.x;
  else if (cr.xMax() < view.xMax()) d.x = view.xMax() - cr.xMax();
  // Vertically the top edge takes precedence, so content shorter than the view hangs from its top.
  if (cr.height <= view.height) d.y = view.yMax() - cr.yMax();
  else if (cr.yMax() < view.yMax()) d.y = view.yMax() - cr.yMax();
  else if (cr.y > view.y) d.y = view.y - cr.y;
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  if (d.x != 0 || d.y != 0) {
    MoveContent(d);
    // Only the axis that was corrected stops; the other keeps gliding.
    if (d.x != 0) velocity.x = 0;
    if (d.y != 0) velocity.y = 0;
  }
}

float ScrollRect::horizontalNormalizedPosition() const {
  if (!content) return 0;
  Rect view, cr;
  Bounds(view, cr);
  float hidden = cr.width - view.width;
  // With nothing hidden the division below has no usable divisor, so the answer is one of the
  // ends: 1 when the content starts left of the view, otherwise 0.
  if (hidden <= 1e-4f) return view.x > cr.x ? 1.f : 0.f;
  return (view.x - cr.x) / hidden;
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  if (!content) return;
  Rect view, cr;
  Bounds(view, cr);
  float hidden = cr.width - view.width;
  // Content 500 wide in a view 200 wide hides 300, so v 0.5 puts its left edge 150 to the left of
  // the view's.
  float target = view.x - Mathf::Clamp01(v) * std::max(hidden, 0.f);
  MoveContent({target - cr.x, 0});
  velocity = {};
  valueChanged_.Invoke(normalizedPosition());
}

float ScrollRect::verticalNormalizedPosition() const {
  if (!content) return 0;
  Rect view, cr;
  Bounds(view, cr);
  float hidden = cr.height - view.height;
  if (hidden <= 1e-4f) return view.y > cr.y ? 1.f : 0.f;
  return (view.y - cr.y) / hidden;
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
  if (!content) return;
  Rect view, cr;
  Bounds(view, cr);
  float hidden = cr.height - view.height;
  float target = view.y - Mathf::Clamp01(v) * std::max(hidden, 0.f);
  MoveContent({0, target - cr.y});
  velocity = {};
  valueChanged_.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData&) {
  dragging_ = true;
  velocity = {};
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!content) return;
  // Screen delta into viewport units.
  Matrix2D inv = Matrix2D::Of(View()->transform()).Inverse();
  Vector2 d = inv.ApplyVector(e.delta);
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  MoveContent(d);
  Clamp();
  // Stands in for a time step of zero, which would make the division below meaningless.
  float dt = Time::unscaledDeltaTime > 0 ? Time::unscaledDeltaTime : 1.f / 60.f;
  // Averaging evens out jerky pointer moves: from rest, 10 units in 0.02 s is a speed of 500 and
  // gives 250.
  velocity = Vector2::Lerp(velocity, d / dt, 0.5f);
  valueChanged_.Invoke(normalizedPosition());
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  // The velocity is left alone during a drag, so the glide starts from it on release.
  if (!content || dragging_) return;
  float dt = Time::unscaledDeltaTime;
  if (inertia && velocity.magnitude() > 1) {
    MoveContent(velocity * dt);
    // The power makes the slowdown independent of frame rate: two steps of half a second multiply
    // to the same factor as one of a full second.
    velocity *= std::pow(decelerationRate, dt);
    Clamp();
    valueChanged_.Invoke(normalizedPosition());
  } else {
    velocity = {};
  }
}

void ScrollRect::DumpState(nlohmann::json& out) const {
  out["horizontalNormalizedPosition"] = horizontalNormalizedPosition();
  out["verticalNormalizedPosition"] = verticalNormalizedPosition();
  out["dragging"] = dragging_;
}
