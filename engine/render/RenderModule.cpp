/*
 * Draws a whole frame: the world in sorted order, then the light layer, then the overlays.
 * RenderPhase decides whether a frame is due, while RenderNow draws regardless and SaveScreenshot
 * calls it directly. The sorting scratch, draw order and light lists are members reused between
 * frames. Without a device nothing is drawn.
 */
#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Font.h"
#include "engine/render/Light2D.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/GameObject.h"

RenderModule::RenderModule(RenderDevice* device, bool drawEveryFrame) : device_(device), everyFrame_(drawEveryFrame) {
  if (device_) {
    ctx_ = std::make_unique<Renderer2D>(*device_);
    Screen::width = device_->width();
    Screen::height = device_->height();
  }
}

void RenderModule::RenderPhase() {
  if (!device_) return;
  // The skip flag is cleared on each call, so it holds back one frame at most, and an explicit
  // request overrides it.
  const bool skip = std::exchange(skipFrame_, false);
  if ((!everyFrame_ || skip) && !frameRequested_) return;
  frameRequested_ = false;
  RenderNow();
}

std::vector<Drawable*> RenderModule::SortedWorldDrawables() {
  std::vector<Drawable*> out;
  SortScratch scratch;
  SortWorld(out, scratch);
  return out;
}

void RenderModule::SortWorld(std::vector<Drawable*>& out, SortScratch& s) {
  s.entries.clear();
  s.groups.clear();
  ActiveComponents(s.all);
  for (size_t i = 0; i < s.all.size(); ++i) {
    Drawable* d = s.all[i];
    // Skip what a canvas draws; find the outermost enabled sorting group on the way up.
    bool overlay = false;
    // The walk doesn't stop at the first group found: a later one, nearer the root, replaces it,
    // so the outermost wins.
    SortingGroup* group = nullptr;
    for (Transform* t = &d->transform(); t && !overlay; t = t->parent()) {
      for (auto& c : t->gameObject()->components()) {
        if (dynamic_cast<OverlayRoot*>(c.get())) overlay = true;
        if (auto* sg = dynamic_cast<SortingGroup*>(c.get()); sg && sg->enabled()) group = sg;
      }
    }
    if (overlay) continue;
    if (!group) {
      // Keys compare from left to right. A group at layer 0, order 5, first seen at index 3, gives
      // a member of order 2 at index 7 the key {0, 5, 3, 0, 2, 7}. A lone drawable at index 4 with
      // the same layer and order gets {0, 5, 4, 0, 0, 4} and so draws after the whole group, never
      // between its members.
      s.entries.push_back({d, {d->sortingLayer, d->sortingOrder, i, 0, 0, i}});
      continue;
    }
    auto g = std::find_if(s.groups.begin(), s.groups.end(), [group](const GroupFirst& f) { return f.group == group; });
    size_t first = g != s.groups.end() ? g->index : i;
    if (g == s.groups.end()) s.groups.push_back({group, i});
    s.entries.push_back({d, {group->sortingLayer, group->sortingOrder, first, d->sortingLayer, d->sortingOrder, i}});
  }
  // The last field is the drawable's own index, so no two keys are equal and the unstable sort
  // still gives one definite order.
  std::sort(s.entries.begin(), s.entries.end(), [](const SortEntry& a, const SortEntry& b) { return a.key < b.key; });
  out.clear();
  for (auto& e : s.entries) out.push_back(e.d);
}

void RenderModule::DrawLights() {
  ActiveComponents(lights_);
  Color ambient{0, 0, 0, 1};
  bool any = false;
  for (Light2D* l : lights_) {
    if (l->lightType != Light2D::Type::Global) continue;
    any = true;
    ambient.r += l->color.r * l->intensity, ambient.g += l->color.g * l->intensity, ambient.b += l->color.b * l->intensity;
  }
  if (!any) return;
  ambient = {std::min(ambient.r, 1.f), std::min(ambient.g, 1.f), std::min(ambient.b, 1.f), 1};
  spots_.clear();
  // Light positions are in world space, so the context must hold the plain camera view here, with
  // no drawable's transform pushed.
  const Matrix2D& m = ctx_->matrix();
  const float scale = ctx_->PixelScale();  // the camera keeps circles round
  for (Light2D* l : lights_) {
    if (l->lightType != Light2D::Type::Point || !(l->intensity > 0)) continue;
    Vector3 p = l->transform().position();
    float in = std::max(0.f, l->pointLightInnerRadius), out = std::max(l->pointLightOuterRadius, in + 1e-3f);
    LightSpot s;
    s.center = m.Apply({p.x, p.y});
    s.innerRadius = in * scale;
    s.outerRadius = out * scale;
    s.color = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
    spots_.push_back(s);
  }
  device_->DrawLightLayer(ambient, spots_.data(), static_cast<int>(spots_.size()));
}

void RenderModule::RenderNow(bool present) {
  if (!device_) return;
  Camera* cam = Camera::main();
  device_->BeginFrame(cam ? cam->backgroundColor : Color::Hex(0x202028));
  // Read after BeginFrame, which picks up a changed output size.
  Screen::width = device_->width();
  Screen::height = device_->height();
  ctx_->drawCalls = 0;
  SortWorld(order_, scratch_);
  if (cam) {
    ctx_->SetView(cam->ViewMatrix());
    for (Drawable* d : order_) {
      ctx_->PushTransform(Matrix2D::Of(d->transform()));
      d->Draw(*ctx_);
      ctx_->PopTransform();
    }
    // Sets the view again after the drawables, because DrawLights takes its matrix and pixel scale
    // from the context.
    ctx_->SetView(cam->ViewMatrix());
    DrawLights();
  }
  // Overlays come after the light layer, so it doesn't darken them. They run even without a main
  // camera, when the world and its lights are left out.
  for (auto& o : overlays_) o(*ctx_);
  if (present) device_->Present();
  device_->CollectGarbage();
  Fonts::NextFrame();
  ++framesDrawn_;
}

bool RenderModule::SaveScreenshot(const std::string& path) {
  if (!device_) {
    LogError("screenshot: no render device; '" + path + "' not written");
    return false;
  }
  // Drawn afresh: a window's back buffer is undefined once presented.
  RenderNow(false);
  bool ok = device_->SavePNG(path);
  // The frame is presented even when saving failed. RenderNow has already counted it and advanced
  // the font cache, so a screenshot costs one frame of cache age.
  device_->Present();
  if (ok) Log("screenshot: wrote " + path);
  return ok;
}
