#pragma once
// A screen panel whose height is fitted once at start from the display density: a marker is
// moved to the world height of the screen point 250 dp above the bottom edge, and the panel is
// made 720 wide and as high as the marker's anchored height plus 50 (canvas units). The first
// instance is kept across scenes; a later one destroys itself. Show and Hide do nothing, and
// nothing in the game calls them.
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

class CollapFake : public Component {
 public:
  static CollapFake* ins() { return ins_.get(); }

  // ---- scene data ----
  Ref<RectTransform> popup;  ///< the panel
  Ref<RectTransform> point;  ///< the height marker

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Show() {}
  void Hide() {}

 private:
  static inline Ref<CollapFake> ins_;
};
