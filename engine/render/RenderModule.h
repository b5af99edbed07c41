#pragma once
// Draws the frame as the engine's last phase: the main camera's background, the world drawables
// in sorted order, the light layer (when a global light is active), then the overlays (the UI
// canvases) on top. Headless runs draw only the frames asked for (screenshots), unless told to
// draw every frame.
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer2D.h"
#include "engine/scene/Engine.h"

class Drawable;
class Light2D;
class SortingGroup;

class RenderModule : public EngineModule {
 public:
  /// `device` may be null (nothing is drawn; screenshots fail with a log line).
  RenderModule(RenderDevice* device, bool drawEveryFrame);
  void RenderPhase() override;

  /// Draws at the end of this frame even when headless.
  void RequestFrame() { frameRequested_ = true; }
  /// The next frame draws nothing, unless one is asked for (a real-time run that catches up with
  /// several steps draws only the last).
  void SkipFrame() { skipFrame_ = true; }
  /// Draws a frame now, outside the engine's frame; `present` shows it on a window.
  void RenderNow(bool present = true);
  /// Draws the current state and writes it to a PNG file (also headless).
  bool SaveScreenshot(const std::string& path);

  using Overlay = std::function<void(Renderer2D&)>;
  /// Drawn after the world in registration order (the UI registers its canvases here).
  void AddOverlay(Overlay o) { overlays_.push_back(std::move(o)); }

  RenderDevice* device() const { return device_; }
  Renderer2D* context() { return ctx_.get(); }
  int framesDrawn() const { return framesDrawn_; }
  /// World drawables in the order the last frame drew them.
  const std::vector<Drawable*>& lastOrder() const { return order_; }

  /// The world drawables in draw order (not under a canvas), as the frame sorts them.
  static std::vector<Drawable*> SortedWorldDrawables();

 private:
  struct SortEntry {
    Drawable* d;
    // (layer, order, creation index) of the drawable or of its group, then its own within the group
    std::tuple<int, int, size_t, int, int, size_t> key;
  };
  struct GroupFirst {
    SortingGroup* group;
    size_t index;  // a group ties on its first member's creation index
  };
  /// Working buffers of the sort, kept so that drawing a frame allocates nothing once warm.
  struct SortScratch {
    std::vector<Drawable*> all;
    std::vector<SortEntry> entries;
    std::vector<GroupFirst> groups;
  };
  static void SortWorld(std::vector<Drawable*>& out, SortScratch& scratch);
  void DrawLights();
  RenderDevice* device_;
  std::unique_ptr<Renderer2D> ctx_;
  bool everyFrame_;
  bool frameRequested_ = false;
  bool skipFrame_ = false;
  int framesDrawn_ = 0;
  std::vector<Overlay> overlays_;
  std::vector<Drawable*> order_;
  SortScratch scratch_;
  std::vector<Light2D*> lights_;
  std::vector<LightSpot> spots_;
};
