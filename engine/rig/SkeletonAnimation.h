#pragma once
// A rig on an object: the skeleton (skin and tint) and its animation state, advanced every frame
// by the frame's scaled time times `timeScale`. A renderer draws CurrentParts().
//
// Initialize() builds a fresh skeleton and animation state from skeletonDataAsset, overwriting
// what the component held: the playing animation and every listener of the old state are gone,
// and the tint starts white and opaque. Awake calls it; swapping rigs calls it again.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/rig/AnimationState.h"
#include "engine/rig/SkeletonData.h"
#include "engine/scene/Component.h"

/// One primitive to draw, in the rig's local space (apply the object's transform on top).
struct RigDrawPart {
  const RigPart* part = nullptr;  ///< shape, size, corner, points (valid while the asset lives)
  Vector2 position;
  float rotation = 0;  ///< degrees
  Vector2 scale{1, 1};
  Color color;         ///< the part's colour times the skeleton's tint
  int order = 0;
};

class Skeleton {
 public:
  Color color = Color::white();  ///< tint of every part, alpha included
  const std::string& Skin() const { return skin_; }
  /// Switches to a skin of the rig's data; an unknown name is logged and the skin stays.
  bool SetSkin(const std::string& name);
  void SetColor(Color c) { color = c; }
  const SkeletonData& Data() const { return *data_; }

 private:
  friend class SkeletonAnimation;
  SkeletonDataAsset data_;
  std::string skin_;
};

class SkeletonAnimation : public Component {
 public:
  SkeletonDataAsset skeletonDataAsset;
  std::string initialSkinName;     ///< empty: the data's default skin
  std::string startingAnimation;   ///< played on track 0 by Initialize when set
  bool startingLoop = true;
  float timeScale = 1;             ///< playback speed (1 = normal)
  bool unscaledTime = false;       ///< advance with unscaled time (UI previews)

  /// Re-creates skeleton and animation state from skeletonDataAsset (see above).
  void Initialize(bool overwrite = true);
  AnimationState& state();
  Skeleton& skeleton();
  const Skeleton& skeleton() const;
  /// The parts of the current skin posed at the current animation time, in draw order.
  std::vector<RigDrawPart> CurrentParts() const;
  /// The same into `out` (cleared first), which a renderer keeps so that a frame allocates nothing.
  void CurrentParts(std::vector<RigDrawPart>& out) const;

  void Awake() override;
  void Update() override;
  void DumpState(nlohmann::json& out) const override;

 private:
  void EnsureInitialized() const;
  std::unique_ptr<AnimationState> state_;
  std::unique_ptr<AnimationState> previousState_;  // keeps last frame's entries readable
  std::vector<std::unique_ptr<AnimationState>> retiredStates_;  // replaced during Update
  bool updating_ = false;
  Skeleton skeleton_;
  bool initialized_ = false;
};

/// The UI variant for previews on a canvas: the same rig, advanced with unscaled time so it
/// keeps playing while the game is paused.
class SkeletonGraphic final : public SkeletonAnimation {
 public:
  SkeletonGraphic() { unscaledTime = true; }
};
