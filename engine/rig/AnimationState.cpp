#include "engine/rig/AnimationState.h"

#include <cmath>

#include "engine/platform/Log.h"

namespace {
constexpr size_t kKeptEntries = 8;
constexpr int kMaxLoopsPerUpdate = 1000;
}  // namespace

float TrackEntry::AnimationTime() const { return static_cast<float>(loopTime_); }

AnimationState::AnimationState(SkeletonDataAsset data) : data_(data ? std::move(data) : std::make_shared<SkeletonData>()) {
  empty_.duration = 0;
  // Entries enough for the kept list and the one playing, made now rather than mid-play.
  retired_.reserve(kKeptEntries + 1);
  spare_.reserve(kKeptEntries + 2);
  while (spare_.size() < kKeptEntries + 2) spare_.push_back(std::make_shared<TrackEntry>());
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  if (track < 0 || track > 15) {
    LogError("SetAnimation: track " + std::to_string(track) + " out of range; track 0 used");
    track = 0;
  }
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
  std::shared_ptr<TrackEntry> e = NewEntry();
  const AnimationData* a = data_->FindAnimation(name);
  if (!a) {
    LogWarning("rig '" + data_->name + "': no animation named '" + name + "'");
    a = &empty_;
  }
  e->animation_ = a;
  e->name_.assign(name);
  e->Loop = loop;
  e->track_ = track;
  if (tracks_[track]) Retire(std::move(tracks_[track]));
  tracks_[track] = e;
  start_.Invoke(e.get());
  return e.get();
}

TrackEntry* AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[track].get();
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track]) return;
  Retire(std::move(tracks_[track]));
  tracks_[track].reset();
}

// Entries are recycled once they leave the kept list and nobody else holds them, so a rig that
// changes animation every few frames allocates nothing once warm.
std::shared_ptr<TrackEntry> AnimationState::NewEntry() {
  if (spare_.empty()) return std::make_shared<TrackEntry>();
  std::shared_ptr<TrackEntry> e = std::move(spare_.back());
  spare_.pop_back();
  TrackEntry& t = *e;
  t.Loop = false;
  t.TimeScale = 1;
  t.animation_ = nullptr;
  t.trackTime_ = 0;
  t.loopTime_ = 0;
  t.completed_ = false;
  t.track_ = 0;
  return e;
}

void AnimationState::Retire(std::shared_ptr<TrackEntry> e) {
  retired_.push_back(std::move(e));
  if (retired_.size() <= kKeptEntries) return;
  std::shared_ptr<TrackEntry> old = std::move(retired_.front());
  retired_.erase(retired_.begin());  // a short list: a vector keeps its room, a deque does not
  if (old.use_count() == 1 && spare_.size() < kKeptEntries + 2) spare_.push_back(std::move(old));
}

void AnimationState::Update(float dt) {
  for (size_t i = 0; i < tracks_.size(); ++i)
    if (tracks_[i]) Advance(static_cast<int>(i), dt);
}

// Fires the events with from <= time < to (or <= to); false when a listener replaced the entry.
bool AnimationState::FireEvents(TrackEntry* e, int track, double from, double to, bool inclusiveEnd) {
  for (const EventData& ev : e->animation_->events) {
    const double t = ev.time;
    if (t < from) continue;
    if (inclusiveEnd ? t > to : t >= to) break;
    event_.Invoke(e, ev);
    if (GetCurrent(track) != e) return false;
  }
  return true;
}

void AnimationState::Advance(int track, float dt) {
  std::shared_ptr<TrackEntry> keep = tracks_[track];  // listeners may replace it meanwhile
  TrackEntry* e = keep.get();
  if (e->completed_ && !e->Loop) return;
  const double step = static_cast<double>(dt) * TimeScale * e->TimeScale;
  if (!(step > 0)) return;
  const double dur = e->animation_->duration;
  e->trackTime_ += step;
  if (dur <= 0) {  // nothing to play: it completes at once
    if (!FireEvents(e, track, 0, 0, true)) return;
    if (!e->completed_ || e->Loop) {
      e->completed_ = true;
      complete_.Invoke(e);
    }
    return;
  }
  double from = e->loopTime_;
  double to = from + step;
  if (!e->Loop) {
    e->loopTime_ = std::min(to, dur);
    if (to >= dur) {
      if (!FireEvents(e, track, from, dur, true)) return;
      e->completed_ = true;
      complete_.Invoke(e);
    } else {
      FireEvents(e, track, from, to, false);
    }
    return;
  }
  // Each loop fires its events in [start, end]; the next loop's events at 0 come after Complete.
  for (int guard = 0; guard < kMaxLoopsPerUpdate; ++guard) {
    if (to < dur) {
      e->loopTime_ = to;
      FireEvents(e, track, from, to, false);
      return;
    }
    e->loopTime_ = dur;
    if (!FireEvents(e, track, from, dur, true)) return;
    e->completed_ = true;
    e->loopTime_ = 0;
    complete_.Invoke(e);
    if (GetCurrent(track) != e) return;
    to -= dur;
    from = 0;
    if (to <= 0) return;  // exactly on the loop boundary: events at 0 fire in the next update
  }
  e->loopTime_ = std::fmod(to, dur);
}
