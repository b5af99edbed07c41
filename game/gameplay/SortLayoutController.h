#pragma once
// Draw order from height on a top-down map: what stands lower on the screen is drawn in front.
// The order of a height y is -(y * 100) truncated toward zero (2.345 gives -234, -1.5 gives 150).
// Moving objects (dynamicOrder) recompute it every frame; a held weapon (isPick) is lifted above
// everything on the map.
#include "engine/scene/GameObject.h"

class SpriteRenderer;
class SortingGroup;

class SortLayoutController : public Component {
 public:
  bool dynamicOrder = false;
  bool isPick = false;
  bool isItem = false;
  Ref<SpriteRenderer> sprite;
  Ref<SpriteRenderer> spriteBorder;
  Ref<SortingGroup> sortingGroup;

  static int OrderOf(float y);

  void Start() override;
  void Update() override;
  Vector3 StartPosition() const { return vector3; }
  void DumpState(nlohmann::json& out) const override;

 private:
  Vector3 vector3;
};
