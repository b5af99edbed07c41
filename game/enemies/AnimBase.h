#pragma once
// Lets boss code speak in animation states instead of animation names: each state of
// Enum::AnimationState maps to a name of the rig (the map data's table), an animation starts only
// when it actually changes, and the whole rig can be swapped for another behind a fade.
//
// Sits beside the rig it drives (`skeleton`). Its routines (the swap and the fades) belong to this
// component: deactivating its object stops them, and a stopped swap never calls its `complete`.
#include <functional>
#include <string>
#include <vector>

#include "engine/rig/SkeletonAnimation.h"
#include "engine/scene/GameObject.h"
#include "game/core/Enum.h"

class AnimBase : public Component {
 public:
  using AnimationState = Enum::AnimationState;
  /// One entry of the name table.
  struct Anim {
    AnimationState state = AnimationState::None;
    std::string name;  ///< the animation's name in the rig
  };

  Ref<SkeletonAnimation> skeleton;  ///< the rig that is driven

  /// Appends an entry to the name table (map data); for a state listed twice the first entry wins.
  void AddAnim(AnimationState state, std::string name) { listAnim.push_back({state, std::move(name)}); }
  const std::vector<Anim>& ListAnim() const { return listAnim; }
  /// The state last requested through PlayAnim; None until then. A rig swap leaves it alone.
  AnimationState CurrAnim() const { return currAnim; }

  /// Shows `newAnim` on track 0: starts it from its beginning when it differs from the state last
  /// asked for, or when the loop flag differs from the one playing (also when nothing plays, as
  /// right after a rig swap); otherwise the running animation goes on untouched.
  void PlayAnim(AnimationState newAnim, bool loop);
  /// The rig's playback speed (1 is normal).
  void SetTimeScaleAnim(float value);
  /// Swaps the rig for `newSkeleton` behind a fade: out over `timeout` seconds, re-initialise
  /// (every listener of the old animation state is dropped; the tint is kept), in over `timein`,
  /// then `complete`. Returns the routine's handle.
  Coroutine Changer(SkeletonDataAsset newSkeleton, std::function<void()> complete, float timeout, float timein);
  /// The swap itself, for callers that start it on this component themselves.
  Routine ChangerSkeletonAsset(SkeletonDataAsset newSkeleton, float timeout, float timein, std::function<void()> complete);

  void DumpState(nlohmann::json& out) const override;

 private:
  /// The name of `state` in the table; "noneanim" is logged and "" returned when it has none.
  const std::string& NameAnim(AnimationState state) const;
  /// Moves the rig's alpha from where it is to `targetAlpha` over `duration` seconds.
  Routine FadeAlpha(float targetAlpha, float duration);

  std::vector<Anim> listAnim;
  AnimationState currAnim = AnimationState::None;
};

const char* AnimationStateName(Enum::AnimationState s);
