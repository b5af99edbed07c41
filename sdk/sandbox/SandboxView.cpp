/*
 * Builds and updates the on-screen panel of one banner or MREC. The constructor registers the view
 * with the sandbox and builds its objects; SetVisible and SetFilled then change flags and leave it
 * to Refresh to rewrite the caption and switch the root on or off. PixelRect is the one source of
 * geometry: Layout places the frame by it and Dump reports it. Remove is final, since Refresh and
 * Layout return early once the root is gone.
 */
#include "sdk/sandbox/SandboxView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/platform/DeviceInfo.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/sandbox/AdSandbox.h"

namespace {
// Far beyond any screen, small enough that sums of two stay inside an int.
constexpr float kMaxPixels = 1'000'000;

// Five decimals, because one impression earns a fraction of a cent: an eCPM of 1.25 gives
// $0.00125.
std::string Money(double usd) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "$%.5f", usd);
  return buf;
}
}  // namespace

float SandboxView::Density() {
  float d = DeviceInfo::density();
  return std::isfinite(d) && d > 0 ? d : 1.f;
}

// The clamp comes before the cast because converting a float outside int's range is undefined. The
// cast drops the fraction: 33 dp at density 1.5 is 49.5 and gives 49.
int SandboxView::ToPixels(float dp) {
  float px = dp * Density();
  if (!std::isfinite(px)) return 0;
  return static_cast<int>(std::clamp(px, -kMaxPixels, kMaxPixels));
}

SandboxView::SandboxView(std::string network, std::string format, std::string unit, ViewPlacement placement)
    : network_(std::move(network)), format_(std::move(format)), unit_(std::move(unit)), placement_(placement) {
  if (AdSandbox* s = AdSandbox::Current()) s->AddView(this);
  Build();
}

SandboxView::~SandboxView() {
  Remove();
  // Existing, not Current, so that destroying a view never makes a sandbox just to leave it.
  if (AdSandbox* s = AdSandbox::Existing()) s->RemoveView(this);
}

// Without an engine root_ stays null, and the view only keeps its flags and answers PixelRect.
void SandboxView::Build() {
  if (!Engine::Current()) return;
  GameObject* root = GameObject::Create("AdView " + network_ + " " + format_);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = AdSandbox::kViewSortingOrder;
  GameObject* frame = GameObject::Create("Frame", &root->transform());
  frame->AddComponent<Image>()->color = Color::Hex(0xd8d8e0);
  // The view dies with its root, so the button never outlives it.
  frame->AddComponent<Button>()->onClick.Add([this] { Click(); });
  GameObject* inner = GameObject::Create("Inner", &frame->transform());
  // The inset of 3 leaves the frame's own colour showing as a border.
  RectOf(inner)->Stretch(3, 3, 3, 3);
  inner->AddComponent<Image>()->color = Color::Hex(0x1f3a5f);
  // The "Ad" badge every served ad carries, in the top-left corner.
  GameObject* badge = GameObject::Create("Badge", &inner->transform());
  RectOf(badge)->Place({0, 1}, {0, 1}, {0, 0}, {34, 20});
  badge->AddComponent<Image>()->color = Color::Hex(0xf2c14e);
  GameObject* badgeText = GameObject::Create("Text", &badge->transform());
  RectOf(badgeText)->Stretch();
  auto* ad = badgeText->AddComponent<Text>("Ad", 14);
  ad->bold = true;
  ad->color = Color::Hex(0x1f1f1f);
  ad->raycastTarget = false;
  GameObject* label = GameObject::Create("Caption", &inner->transform());
  // A banner reads on one line beside the badge; an MREC stacks its lines under it.
  if (format_ == "mrec") RectOf(label)->Stretch(8, 8, 8, 28);
  else RectOf(label)->Stretch(40, 4, 12, 4);
  auto* text = label->AddComponent<Text>("", 18);
  text->raycastTarget = false;
  caption_ = text;
  root_ = root;
  frame_ = frame;
  DontDestroyOnLoad(root);
  Layout();
  // A new view is not filled yet, so this leaves the root inactive until SetFilled.
  Refresh();
}

void SandboxView::SetVisible(bool visible) {
  visible_ = visible;
  Refresh();
}

// May come before or after SetVisible, since both flags must hold for the view to show. A later
// fill replaces the revenue in the caption.
void SandboxView::SetFilled(double ecpm) {
  filled_ = true;
  ecpm_ = ecpm;
  Refresh();
}

// The frame's button calls this too, so a tap passes the same checks as a click made from code.
bool SandboxView::Click() {
  if (!visible() || removed_ || !onClick_) return false;
  onClick_();
  return true;
}

// Can run twice, as it does when the destructor follows an explicit call: the second time root_ is
// null and nothing is destroyed.
void SandboxView::Remove() {
  removed_ = true;
  if (root_) Destroy(root_.get());
  root_.reset();
}

void SandboxView::Refresh() {
  if (!root_) return;
  if (caption_) {
    // eCPM is per thousand impressions, hence the division: 2.5 reads "$0.00250 per impression",
    // and the next line cuts the dollar sign to give "eCPM 2.50000".
    const std::string revenue = Money(ecpm_ / 1000) + " per impression";
    const std::string ecpm = "eCPM " + Money(ecpm_).substr(1);
    if (format_ == "mrec") {
      caption_->text = network_ + " " + format_ + "\n" + unit_ + "\n\n" + revenue + "\n" + ecpm;
      caption_->fontSize = 12;
    } else {
      caption_->text = network_ + " " + format_ + "  " + unit_ + "\n" + revenue + " (" + ecpm + ")";
      // Sized so that two lines fit the panel's height: 50 pixels give 15, while 150 would give 45
      // and is held at 22.
      caption_->fontSize = std::clamp(PixelRect().height * 0.3f, 10.f, 22.f);
    }
  }
  bool on = visible() && !removed_;
  if (root_->activeSelf() != on) root_->SetActive(on);
}

// Placements count down from the top of the screen, but the result counts up from the bottom. On
// an 800 by 600 screen at density 1, a 320 by 50 view lands at (240, 0) for Bottom and (240, 550)
// for Top; for Point (10, 20) it lands at (10, 530), from 600 - 20 - 50.
Rect SandboxView::PixelRect() const {
  const float sw = static_cast<float>(Screen::width), sh = static_cast<float>(Screen::height);
  float w = placement_.sizeDp.x < 0 ? sw : static_cast<float>(ToPixels(placement_.sizeDp.x));
  float h = static_cast<float>(ToPixels(placement_.sizeDp.y));
  switch (placement_.anchor) {
    case ViewPlacement::Anchor::Top: return {(sw - w) * 0.5f, sh - h, w, h};
    case ViewPlacement::Anchor::Bottom: return {(sw - w) * 0.5f, 0, w, h};
    case ViewPlacement::Anchor::Point:
      break;
  }
  float x = static_cast<float>(ToPixels(placement_.pointDp.x));
  float top = static_cast<float>(ToPixels(placement_.pointDp.y));
  return {x, sh - top - h, w, h};
}

void SandboxView::Layout() {
  if (!root_ || !frame_) return;
  if (auto* canvas = root_->GetComponent<Canvas>()) {
    // One canvas unit per screen pixel, so the panel lands on the pixels it reports.
    canvas->referenceResolution = {std::max(1.f, static_cast<float>(Screen::width)), std::max(1.f, static_cast<float>(Screen::height))};
    canvas->UpdateRoot();
  }
  Rect r = PixelRect();
  RectOf(frame_.get())->Place({0, 0}, {0, 0}, {r.x, r.y}, {r.width, r.height});
}

// Replaces whatever `out` held; "rect" is x, y, width and height in screen pixels.
void SandboxView::Dump(nlohmann::json& out) const {
  Rect r = PixelRect();
  out = {{"network", network_}, {"format", format_}, {"unit", unit_}, {"visible", visible()},
         {"ecpm", ecpm_}, {"rect", {r.x, r.y, r.width, r.height}}};
}
