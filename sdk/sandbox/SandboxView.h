#pragma once
// A banner or MREC of a sandbox network, drawn where the network placed it: a canvas of its own
// (above the game's canvases, below the full-screen overlay) holding a framed panel that names the
// network, the format, the unit and, once filled, the revenue. Sizes and positions are in
// density-independent pixels (dp); the view turns them into screen pixels with the display density,
// a density of 0 or less (or not a number) counting as 1.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/render/Matrix2D.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

class GameObject;
class Text;

struct ViewPlacement {
  enum class Anchor { Top, Bottom, Point };
  Anchor anchor = Anchor::Bottom;  ///< Top and Bottom centre the view horizontally
  Vector2 pointDp;                 ///< Point: the view's top-left corner, from the screen's top-left
  Vector2 sizeDp{320, 50};         ///< a width below 0 spans the screen's full width
};

class SandboxView {
 public:
  SandboxView(std::string network, std::string format, std::string unit, ViewPlacement placement);
  ~SandboxView();
  SandboxView(const SandboxView&) = delete;
  SandboxView& operator=(const SandboxView&) = delete;

  /// On screen or not (a view shows nothing until it has content).
  void SetVisible(bool visible);
  bool visible() const { return visible_ && filled_; }
  /// The filled ad: shown with its revenue once visible.
  void SetFilled(double ecpm);
  /// Takes the view off the screen for good.
  void Remove();
  /// What a tap on the view does (the network's click); the view is a button only while visible.
  void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }
  /// Clicks it as a tap would; false when it is not on screen or has no click.
  bool Click();

  /// Places the panel for the current screen size and density (the sandbox calls it each frame).
  void Layout();
  /// The panel in screen pixels from the lower-left corner.
  Rect PixelRect() const;
  void Dump(nlohmann::json& out) const;

  /// Screen pixels per dp as the views use it (bad densities count as 1).
  static float Density();
  /// dp to whole pixels, clamped to a range that any screen fits in (non-finite values give 0).
  static int ToPixels(float dp);

 private:
  void Build();
  void Refresh();
  std::string network_, format_, unit_;
  ViewPlacement placement_;
  bool visible_ = true;
  bool filled_ = false;
  bool removed_ = false;
  double ecpm_ = 0;
  Ref<GameObject> root_;
  Ref<GameObject> frame_;
  Ref<Text> caption_;
  std::function<void()> onClick_;
};
