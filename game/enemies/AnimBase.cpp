#include "game/enemies/AnimBase.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"

namespace {
// A fade or a wait of a length that is no number, or below zero, takes no time.
float Seconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.f; }
}  // namespace

const char* AnimationStateName(Enum::AnimationState s) {
  switch (s) {
    case Enum::AnimationState::None: return "None";
    case Enum::AnimationState::Idle: return "Idle";
    case Enum::AnimationState::Attack: return "Attack";
    case Enum::AnimationState::Move: return "Move";
    case Enum::AnimationState::Move2: return "Move2";
  }
  return "None";
}

const std::string& AnimBase::NameAnim(AnimationState state) const {
  for (const Anim& a : listAnim)
    if (a.state == state) return a.name;
  Log("noneanim");
  static const std::string none;
  return none;
}

void AnimBase::PlayAnim(AnimationState newAnim, bool loop) {
  SkeletonAnimation* rig = skeleton.get();
  if (!rig) return;
  if (newAnim != currAnim) {
    currAnim = newAnim;
    rig->state().SetAnimation(0, NameAnim(newAnim), loop);
    return;
  }
  // Nothing on the track (a rig just swapped) has no loop flag to compare: start it again.
  const TrackEntry* playing = rig->state().GetCurrent(0);
  if (!playing || playing->Loop != loop) rig->state().SetAnimation(0, NameAnim(newAnim), loop);
}

void AnimBase::SetTimeScaleAnim(float value) {
  if (SkeletonAnimation* rig = skeleton.get()) rig->timeScale = value;
}

Coroutine AnimBase::Changer(SkeletonDataAsset newSkeleton, std::function<void()> complete, float timeout, float timein) {
  return StartCoroutine(ChangerSkeletonAsset(std::move(newSkeleton), timeout, timein, std::move(complete)));
}

Routine AnimBase::ChangerSkeletonAsset(SkeletonDataAsset newSkeleton, float timeout, float timein,
                                       std::function<void()> complete) {
  timeout = Seconds(timeout);
  timein = Seconds(timein);
  StartCoroutine(FadeAlpha(0, timeout));
  co_await WaitForSeconds(timeout);
  if (SkeletonAnimation* rig = skeleton.get()) {
    // Re-initialising starts the tint white and opaque; keeping the faded tint lets the new rig
    // fade in instead of popping up at full alpha.
    const Color tint = rig->skeleton().color;
    rig->skeletonDataAsset = std::move(newSkeleton);
    rig->Initialize(true);
    rig->skeleton().color = tint;
  }
  StartCoroutine(FadeAlpha(1, timein));
  co_await WaitForSeconds(timein);
  if (complete) complete();
}

Routine AnimBase::FadeAlpha(float targetAlpha, float duration) {
  duration = Seconds(duration);
  SkeletonAnimation* rig = skeleton.get();
  if (!rig) co_return;
  const float start = rig->skeleton().color.a;
  float elapsed = 0;
  while (true) {
    rig = skeleton.get();
    if (!rig) co_return;
    if (!(elapsed < duration)) {
      rig->skeleton().color.a = targetAlpha;
      co_return;
    }
    elapsed += Time::deltaTime;
    rig->skeleton().color.a = start + Mathf::Clamp01(elapsed / duration) * (targetAlpha - start);
    co_await NextFrame();
  }
}

void AnimBase::DumpState(nlohmann::json& out) const {
  out["currAnim"] = AnimationStateName(currAnim);
  if (const SkeletonAnimation* rig = skeleton.get()) out["alpha"] = rig->skeleton().color.a;
}
