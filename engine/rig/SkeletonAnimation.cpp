/*
 * Plays a rig on one object. Initialize builds a new AnimationState and Skeleton from the asset,
 * Update advances that state by scaled time, and CurrentParts combines the skin with the animation
 * on track 0 into a sorted list of posed parts. The accessors initialise on demand, but Awake
 * always rebuilds, replacing whatever was set on the earlier state or skeleton.
 */
#include "engine/rig/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

bool Skeleton::SetSkin(const std::string& name) {
  // Checked before assigning, so an unknown name leaves the current skin in place.
  if (!data_ || !data_->FindSkin(name)) {
    LogError("rig '" + (data_ ? data_->name : std::string()) + "': no skin named '" + name + "'");
    return false;
  }
  skin_ = name;
  return true;
}

void SkeletonAnimation::Awake() { Initialize(true); }

void SkeletonAnimation::Initialize(bool overwrite) {
  if (initialized_ && !overwrite) return;
  initialized_ = true;
  SkeletonDataAsset data = skeletonDataAsset ? skeletonDataAsset : std::make_shared<SkeletonData>();
  // A listener may re-initialise from inside the state's own update: the state being updated
  // then lives on until that update has returned.
  if (updating_) retiredStates_.push_back(std::move(state_));
  else previousState_ = std::move(state_);
  state_ = std::make_unique<AnimationState>(data);
  skeleton_ = Skeleton();
  skeleton_.data_ = data;
  skeleton_.skin_ = data->DefaultSkinName();
  if (!initialSkinName.empty()) skeleton_.SetSkin(initialSkinName);
  // The state is new here, so no listener can hear the Start of this first animation.
  if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonAnimation::EnsureInitialized() const {
  if (!initialized_) const_cast<SkeletonAnimation*>(this)->Initialize(true);
}

AnimationState& SkeletonAnimation::state() {
  EnsureInitialized();
  return *state_;
}

Skeleton& SkeletonAnimation::skeleton() {
  EnsureInitialized();
  return skeleton_;
}

const Skeleton& SkeletonAnimation::skeleton() const {
  EnsureInitialized();
  return skeleton_;
}

void SkeletonAnimation::Update() {
  EnsureInitialized();
  float dt = unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
  updating_ = true;
  state_->Update(dt * timeScale);
  updating_ = false;
  if (!retiredStates_.empty()) {
    // Only the last state replaced during the update is kept; earlier ones can go now that none is
    // still running.
    previousState_ = std::move(retiredStates_.back());
    retiredStates_.clear();
  }
}

std::vector<RigDrawPart> SkeletonAnimation::CurrentParts() const {
  std::vector<RigDrawPart> out;
  CurrentParts(out);
  return out;
}

void SkeletonAnimation::CurrentParts(std::vector<RigDrawPart>& out) const {
  EnsureInitialized();
  out.clear();
  const SkinData* skin = skeleton_.data_->FindSkin(skeleton_.skin_);
  if (!skin) return;
  const TrackEntry* e = state_->GetCurrent(0);
  const AnimationData* anim = e ? e->Animation() : nullptr;
  // The fraction of the animation played, 0 to 1; it stays 0 when nothing plays or the duration is
  // zero.
  const float u = anim && anim->duration > 0 ? e->AnimationTime() / anim->duration : 0;
  out.reserve(skin->parts.size());
  for (const RigPart& p : skin->parts) {
    RigDrawPart d;
    // Points into the skin's own data, so the list must not outlive the rig asset.
    d.part = &p;
    d.position = p.position;
    d.rotation = p.rotation;
    d.color = p.color * skeleton_.color;
    d.order = p.order;
    if (anim)
      for (const PartMotion& m : anim->motions) {
        if (m.part != p.name) continue;
        // With cycles 1 and phase 0, u = 0.25 gives w = 1, the full offset, and u = 0.5 brings it
        // back to 0. Whole cycles make a loop's end meet its start.
        float w = std::sin(2 * Mathf::PI * (m.cycles * u + m.phase));
        d.position += m.move * w;
        d.rotation += m.rotate * w;
        d.scale += m.scale * w;
      }
    out.push_back(d);
  }
  // A stable insertion sort: a rig has a few dozen parts, mostly in order already, and
  // std::stable_sort takes a buffer from the heap.
  for (size_t i = 1; i < out.size(); ++i) {
    RigDrawPart d = out[i];
    size_t j = i;
    // The strict comparison keeps parts of equal order in the skin's own sequence.
    for (; j > 0 && d.order < out[j - 1].order; --j) out[j] = out[j - 1];
    out[j] = d;
  }
}

void SkeletonAnimation::DumpState(nlohmann::json& out) const {
  EnsureInitialized();
  const TrackEntry* e = state_->GetCurrent(0);
  out["data"] = skeleton_.data_->name;
  out["animation"] = e ? e->AnimationName() : "";
  out["time"] = e ? e->AnimationTime() : 0.f;
  out["loop"] = e ? e->Loop : false;
  out["skin"] = skeleton_.skin_;
  const Color& c = skeleton_.color;
  out["color"] = {c.r, c.g, c.b, c.a};
  out["timeScale"] = timeScale;
}
