/*
 * Puts together laid-out nodes, pictures, labels and buttons, and keeps their text and layout
 * right once they stand. The button makers build on Node and Picture, and later calls find the
 * pieces again by child name: SetLabel looks for the label's name with "Shadow" added, Caption for
 * a child called "Caption". Renaming a piece cuts that tie without an error. Only FootLift keeps
 * state between calls: Add records positions as built, and Apply works from those records each
 * time.
 */
#include "game/ui/UiKit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ScreenAds.h"

namespace UiKit {

GameObject* Node(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
  GameObject* g = GameObject::Create(name, parent);
  RectOf(g)->Place(anchor, pivot, pos, size);
  return g;
}

GameObject* Stretched(const std::string& name, Transform* parent) {
  GameObject* g = GameObject::Create(name, parent);
  RectOf(g)->Stretch();
  return g;
}

Image* Picture(GameObject* g, std::string_view sprite, Color color, bool sliced, bool raycast) {
  auto* img = g->AddComponent<Image>(sprite.empty() ? nullptr : Sprites::Get(sprite));
  img->color = color;
  if (sliced) img->type = Image::Type::Sliced;
  img->raycastTarget = raycast;
  return img;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vector2 anchor, Vector2 pivot,
            Vector2 pos, Vector2 box, Color color, TextAnchor align, bool shadow) {
  if (shadow) {
    // Drawn first, so it lies under the label; offset down and right like a cast shadow.
    GameObject* s = Node(name + "Shadow", parent, anchor, pivot, pos + Vector2{4, -6}, box);
    auto* st = s->AddComponent<Text>(text, size);
    st->bold = true;
    st->alignment = align;
    st->raycastTarget = false;
    st->richText = false;
    st->color = Color::Hex(Palette::kInk, 0.75f);
  }
  GameObject* g = Node(name, parent, anchor, pivot, pos, box);
  auto* t = g->AddComponent<Text>(text, size);
  t->bold = true;
  t->alignment = align;
  t->raycastTarget = false;
  t->color = color;
  return t;
}

Button* TextButton(const std::string& name, Transform* parent, const std::string& caption, uint32_t color, Vector2 anchor,
                   Vector2 pos, Vector2 size, float fontSize, std::string_view icon) {
  GameObject* g = Node(name, parent, anchor, {0.5f, 0.5f}, pos, size);
  Picture(g, "ui_btn", Color::Hex(color), true, true);
  auto* b = g->AddComponent<Button>();
  Text* t = Label("Caption", &g->transform(), caption, fontSize, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, size - Vector2{24, 0},
                  Color::white(), TextAnchor::MiddleCenter, false);
  // Must equal s + gap below: an icon 0.58 of the height and a gap a quarter of that. On a 360x130
  // button that is 75.4 + 18.85 = 94.25, which leaves the caption 360 - 56 - 94.25 = 209.75 units.
  const float iconRoom = icon.empty() ? 0.f : size.y * 0.58f * 1.25f;
  // A caption too long for the button is set smaller rather than spilling out.
  if (float w = t->PreferredSize().x, room = size.x - 56 - iconRoom; w > room && w > 0) t->fontSize *= room / w;
  if (!icon.empty()) {
    // Icon and caption side by side, centred together.
    float s = size.y * 0.58f, gap = s * 0.25f;
    float textW = std::min(t->PreferredSize().x, size.x - s - gap - 40);
    // Half the pair's width left of centre. With s 58, gap 14.5 and text 200 wide, left is
    // -136.25, the icon's centre -107.25 and the caption's 36.25.
    float left = -(s + gap + textW) * 0.5f;
    GameObject* ic = Node("Icon", &g->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {left + s * 0.5f, 4}, {s, s});
    Picture(ic, icon)->preserveAspect = true;
    RectOf(t->gameObject())->SetAnchoredPosition({left + s + gap + textW * 0.5f, 6});
  }
  return b;
}

Button* IconButton(const std::string& name, Transform* parent, std::string_view icon, uint32_t color, Vector2 anchor, Vector2 pos,
                   float size) {
  GameObject* g = Node(name, parent, anchor, {0.5f, 0.5f}, pos, {size, size});
  Picture(g, "ui_btn_round", Color::Hex(color), false, true);
  auto* b = g->AddComponent<Button>();
  GameObject* ic = Node("Icon", &g->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {size * 0.6f, size * 0.6f});
  Picture(ic, icon)->preserveAspect = true;
  return b;
}

void SetLabel(Text* label, const std::string& text) {
  if (!label) return;
  label->text = text;
  Transform* parent = label->transform().parent();
  if (!parent) return;
  if (Transform* s = parent->Find(label->gameObject()->name + "Shadow"))
    if (auto* st = s->gameObject()->GetComponent<Text>()) st->text = text;
}

void SyncLayout(Transform* t) {
  std::vector<RectTransform*> chain;
  // Gathered from `t` up to the root and synced in reverse, since a rect is worked out from its
  // parent's; ancestors without a rect are passed over.
  for (Transform* at = t; at; at = at->parent())
    if (auto* rt = at->gameObject()->GetComponent<RectTransform>()) chain.push_back(rt);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->Sync();
}

Text* Caption(Button* b) {
  if (!b) return nullptr;
  Transform* t = b->transform().Find("Caption");
  return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

void FitText(Text* label, float smallest) {
  if (!label || label->fontSize <= smallest) return;
  const Rect box = RectOf(label->gameObject())->rect();
  // A few steps down are enough: the size a step tries is the one the box takes.
  for (int step = 0; step < 4 && label->fontSize > smallest; ++step) {
    const Vector2 need = label->PreferredSize(label->wrap);
    float k = 1;
    if (need.x > box.width && need.x > 0) k = std::min(k, box.width / need.x);
    // Smaller type makes wrapped lines both lower and fewer, so height falls roughly with the
    // square of the size: text 144 high in a box of 100 takes a size of 48 down to 40 in one step.
    if (label->wrap && need.y > box.height && need.y > 0) k = std::min(k, std::sqrt(box.height / need.y));
    if (k >= 0.999f) return;
    label->fontSize = std::max(smallest, label->fontSize * k);
  }
}

// All rectangles belong in before the first Apply: one added later stays down until the lift next
// changes.
void FootLift::Add(RectTransform* rt) {
  if (!rt) return;
  // Position plus the rect's bottom relative to its pivot: a centred button 260 high at y 200 has
  // its edge at 200 - 130 = 70.
  const float edge = rt->anchoredPosition().y + rt->rect().y;
  lowestEdge_ = items_.empty() ? edge : std::min(lowestEdge_, edge);
  items_.push_back({rt, rt->anchoredPosition()});
}

// Canvas units kept between a banner's top and what a screen lifts above it.
constexpr float kFootGap = 24;

bool FootLift::Apply(const Canvas* canvas) {
  const float scale = canvas ? canvas->scaleFactor() : 1.f;
  const float pixels = ScreenAds::BannerInsetBottom();
  // Never more than half the screen: a bad banner height must not push the controls off it.
  float lift = scale > 0 && std::isfinite(scale) ? pixels / scale : 0;
  if (canvas) lift = std::min(lift, canvas->referenceResolution.y * 0.5f);
  // A banner of 100 units over a lowest edge of 35 gives 100 + 24 - 35 = 89; over an edge of 200
  // it gives 0.
  if (onlyWhatIsCovered_ && lift > 0) lift = std::max(0.f, lift + kFootGap - lowestEdge_);
  // Meant to be called every frame, so a change under half a unit is skipped; a lift that is not
  // finite leaves the last one standing.
  if (!std::isfinite(lift) || std::abs(lift - lift_) < 0.5f) return false;
  lift_ = lift;
  // Counted from the built position, not from the present one, so repeated lifts do not add up and
  // a lift of 0 restores the layout.
  for (auto& [rt, base] : items_)
    if (rt) rt->SetAnchoredPosition({base.x, base.y + lift});
  return true;
}

}  // namespace UiKit
