#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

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
  if (!everyFrame_ && !frameRequested_) return;
  frameRequested_ = false;
  RenderNow();
}

std::vector<Drawable*> RenderModule::SortedWorldDrawables() {
  struct Entry {
    Drawable* d;
    SortingGroup* group;
    size_t index;
    std::tuple<int, int, size_t, int, int, size_t> key;
  };
  std::vector<Entry> entries;
  std::map<SortingGroup*, size_t> groupFirst;  // a group ties on its first member's creation index
  auto all = Drawable::All();
  entries.reserve(all.size());
  for (size_t i = 0; i < all.size(); ++i) {
    Drawable* d = all[i];
    // Skip what a canvas draws; find the outermost enabled sorting group on the way up.
    bool overlay = false;
    SortingGroup* group = nullptr;
    for (Transform* t = &d->transform(); t && !overlay; t = t->parent()) {
      for (auto& c : t->gameObject()->components()) {
        if (dynamic_cast<OverlayRoot*>(c.get())) overlay = true;
        if (auto* sg = dynamic_cast<SortingGroup*>(c.get()); sg && sg->enabled()) group = sg;
      }
    }
    if (overlay) continue;
    if (group && !groupFirst.count(group)) groupFirst[group] = i;
    entries.push_back({d, group, i, {}});
  }
  for (auto& e : entries) {
    if (e.group) {
      e.key = {e.group->sortingLayer, e.group->sortingOrder, groupFirst[e.group], e.d->sortingLayer, e.d->sortingOrder, e.index};
    } else {
      e.key = {e.d->sortingLayer, e.d->sortingOrder, e.index, 0, 0, e.index};
    }
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  std::vector<Drawable*> out;
  out.reserve(entries.size());
  for (auto& e : entries) out.push_back(e.d);
  return out;
}

void RenderModule::DrawLights() {
  auto lights = Light2D::All();
  Color ambient{0, 0, 0, 1};
  bool any = false;
  for (Light2D* l : lights) {
    if (l->lightType != Light2D::Type::Global) continue;
    any = true;
    ambient.r += l->color.r * l->intensity, ambient.g += l->color.g * l->intensity, ambient.b += l->color.b * l->intensity;
  }
  if (!any) return;
  ambient = {std::min(ambient.r, 1.f), std::min(ambient.g, 1.f), std::min(ambient.b, 1.f), 1};
  device_->BeginLightLayer(ambient);
  ctx_->SetBlend(BlendMode::Add);
  for (Light2D* l : lights) {
    if (l->lightType != Light2D::Type::Point || l->intensity <= 0) continue;
    Vector3 p = l->transform().position();
    float in = std::max(0.f, l->pointLightInnerRadius), out = std::max(l->pointLightOuterRadius, in + 1e-3f);
    // Rings between the radii follow a smoothstep falloff; vertex colours blend each ring linearly.
    const int rings = 12, seg = 72;
    std::vector<Vertex> v;
    std::vector<int> idx;
    const Matrix2D& m = ctx_->matrix();
    auto colorAt = [&](float t) {
      float k = l->intensity * (1 - t * t * (3 - 2 * t));
      return Color{l->color.r * k, l->color.g * k, l->color.b * k, 1};
    };
    v.push_back({m.Apply({p.x, p.y}), colorAt(0), {}});
    for (int r = 0; r <= rings; ++r) {
      float t = static_cast<float>(r) / rings;
      float rad = r == 0 ? in : in + (out - in) * t;
      Color c = colorAt(t);
      for (int s = 0; s < seg; ++s) {
        float a = 2 * Mathf::PI * s / seg;
        v.push_back({m.Apply({p.x + std::cos(a) * rad, p.y + std::sin(a) * rad}), c, {}});
      }
    }
    for (int s = 0; s < seg; ++s) idx.insert(idx.end(), {0, 1 + s, 1 + (s + 1) % seg});
    for (int r = 0; r < rings; ++r)
      for (int s = 0; s < seg; ++s) {
        int a = 1 + r * seg + s, b = 1 + r * seg + (s + 1) % seg;
        idx.insert(idx.end(), {a, a + seg, b + seg, a, b + seg, b});
      }
    device_->DrawTriangles(nullptr, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), BlendMode::Add);
  }
  ctx_->SetBlend(BlendMode::Alpha);
  device_->EndLightLayer();
}

void RenderModule::RenderNow(bool present) {
  if (!device_) return;
  Camera* cam = Camera::main();
  device_->BeginFrame(cam ? cam->backgroundColor : Color::Hex(0x202028));
  Screen::width = device_->width();
  Screen::height = device_->height();
  ctx_->drawCalls = 0;
  order_ = SortedWorldDrawables();
  if (cam) {
    ctx_->SetView(cam->ViewMatrix());
    for (Drawable* d : order_) {
      ctx_->PushTransform(Matrix2D::Of(d->transform()));
      d->Draw(*ctx_);
      ctx_->PopTransform();
    }
    ctx_->SetView(cam->ViewMatrix());
    DrawLights();
  }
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
  device_->Present();
  if (ok) Log("screenshot: wrote " + path);
  return ok;
}
