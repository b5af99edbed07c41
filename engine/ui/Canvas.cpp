#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/render/Renderer2D.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace {
void UpdateTree(GameObject* g, const Rect& parent);
uint64_t nextSerial = 0;
}  // namespace

/// The enabled canvases of one engine (owned by it, so it outlives every canvas).
class CanvasList final : public EngineModule {
 public:
  std::vector<Canvas*> enabled;  // in the order they were enabled
  std::vector<Canvas*> sorted;   // Canvas::Sorted's answer
};

Canvas::Canvas() : serial_(nextSerial++) {}

void Canvas::OnEnable() {
  if (listedIn_) return;
  listedIn_ = &Engine::Current()->GetOrCreateModule<CanvasList>();
  listedIn_->enabled.push_back(this);
}

void Canvas::OnDisable() {
  if (!listedIn_) return;
  auto& list = listedIn_->enabled;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  listedIn_ = nullptr;
}

void Canvas::Awake() {
  RectOf(gameObject());
  UpdateRoot();
  // A tree built before the canvas woke was placed against a default-sized root: settle it now,
  // so the children's Awake and Start already see their final positions.
  UpdateTree(gameObject(), RectOf(gameObject())->ParentRect());
}

float Canvas::scaleFactor() const {
  float w = std::max(1.f, static_cast<float>(Screen::width)), h = std::max(1.f, static_cast<float>(Screen::height));
  float lw = std::log2(w / referenceResolution.x), lh = std::log2(h / referenceResolution.y);
  if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(lw, lh));
  return std::exp2(lw + (lh - lw) * Mathf::Clamp01(matchWidthOrHeight));
}

void Canvas::UpdateRoot() {
  if (transform().parent()) return;  // a nested canvas lays out like any other child
  RectTransform* rt = RectOf(gameObject());
  float s = scaleFactor();
  rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {Screen::width / s, Screen::height / s};
  transform().localPosition = {Screen::width * 0.5f, Screen::height * 0.5f, 0};
  transform().localScale = {s, s, 1};
  transform().localRotation = 0;
}

void Canvas::DumpState(nlohmann::json& out) const {
  out["sortingOrder"] = sortingOrder;
  out["scaleFactor"] = scaleFactor();
}

const std::vector<Canvas*>& Canvas::Sorted() {
  static const std::vector<Canvas*> none;
  Engine* e = Engine::Current();
  CanvasList* list = e ? e->FindModule<CanvasList>() : nullptr;
  if (!list) return none;
  auto& all = list->sorted;
  all.clear();
  for (Canvas* c : list->enabled) {
    if (!c->isActiveAndEnabled()) continue;  // its object is being destroyed
    if (!c->transform().parent() || !c->transform().parent()->gameObject()->GetComponentInParent<Canvas>()) all.push_back(c);
  }
  std::sort(all.begin(), all.end(), [](Canvas* a, Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->serial_ < b->serial_;
  });
  return all;
}

namespace {
// Walks down with each parent's rect in hand, so no rect is worked out twice.
void UpdateTree(GameObject* g, const Rect& parent) {
  if (!g->activeInHierarchy()) return;
  Rect mine;  // what the children are laid out in: this object's rect, or none without one
  if (auto* rt = ExactComponent<RectTransform>(g)) {
    rt->SyncWith(parent);
    ForEachExact<HorizontalLayoutGroup>(g, [](HorizontalLayoutGroup& lg) {
      if (lg.enabled()) lg.Layout();
    });
    mine = rt->RectIn(parent);  // after the layout, which may size it
  } else {
    ForEachExact<HorizontalLayoutGroup>(g, [](HorizontalLayoutGroup& lg) {
      if (lg.enabled()) lg.Layout();
    });
  }
  const auto& children = g->transform().children();
  for (size_t i = 0; i < children.size(); ++i) UpdateTree(children[i]->gameObject(), mine);
}

bool Masks(const GameObject* g) {
  bool any = false;
  ForEachExact<RectMask2D>(g, [&any](RectMask2D& m) { any = any || m.enabled(); });
  return any;
}

void DrawTree(GameObject* g, Renderer2D& ctx) {
  if (!g->activeInHierarchy()) return;
  float groupAlpha = 1;
  ForEachExact<CanvasGroup>(g, [&groupAlpha](CanvasGroup& cg) {
    if (cg.enabled()) groupAlpha *= cg.alpha;
  });
  if (groupAlpha <= 0) return;
  ctx.PushAlpha(groupAlpha);
  Matrix2D m = Matrix2D::Of(g->transform());
  for (auto& c : g->components()) {
    auto* d = dynamic_cast<Drawable*>(c.get());
    if (!d || !d->enabled()) continue;
    ctx.PushTransform(m);
    d->Draw(ctx);
    ctx.PopTransform();
  }
  bool clip = Masks(g);
  if (clip) {
    ctx.PushTransform(m);
    ctx.PushClip(RectOf(g)->rect());
    ctx.PopTransform();
  }
  for (size_t i = 0; i < g->transform().children().size(); ++i) DrawTree(g->transform().children()[i]->gameObject(), ctx);
  if (clip) ctx.PopClip();
  ctx.PopAlpha();
}

void CollectTargets(GameObject* g, Vector2 p, std::vector<Graphic*>& out) {
  if (!g->activeInHierarchy()) return;
  bool blocked = false;
  ForEachExact<CanvasGroup>(g, [&blocked](CanvasGroup& cg) { blocked = blocked || (cg.enabled() && !cg.blocksRaycasts); });
  if (blocked) return;
  for (const auto& c : g->components())
    if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->enabled() && gr->raycastTarget && gr->Raycast(p)) out.push_back(gr);
  if (Masks(g) && !RectOf(g)->ContainsScreenPoint(p)) return;  // clipped away below
  for (Transform* ch : g->transform().children()) CollectTargets(ch->gameObject(), p, out);
}
}  // namespace

// The loops below index the sorted list afresh at each step: what they call may ask for it again.
void Canvas::ForceUpdateCanvases() {
  const auto& sorted = Sorted();
  for (size_t i = 0; i < sorted.size(); ++i) {
    Canvas* c = sorted[i];
    c->UpdateRoot();
    UpdateTree(c->gameObject(), RectOf(c->gameObject())->ParentRect());
  }
}

void Canvas::DrawAll(Renderer2D& ctx) {
  ForceUpdateCanvases();
  // Screen y-up to device pixels y-down.
  ctx.SetView({1, 0, 0, -1, 0, static_cast<float>(Screen::height)});
  const auto& sorted = Sorted();
  for (size_t i = 0; i < sorted.size(); ++i) DrawTree(sorted[i]->gameObject(), ctx);
}

std::vector<Graphic*> Canvas::RaycastAll(Vector2 screen) {
  std::vector<Graphic*> out;
  const auto& sorted = Sorted();
  for (size_t i = 0; i < sorted.size(); ++i) CollectTargets(sorted[i]->gameObject(), screen, out);
  std::reverse(out.begin(), out.end());
  return out;
}
