#pragma once
// Plays animations of a rig on numbered tracks (the game uses track 0). Update(dt) advances the
// current entry of each track and raises, in time order:
//   Event     for every event whose time the animation passes: an event at time t fires in the
//             update that moves the time from before t to t or past it (an event at 0 fires in
//             the first update; a looping animation fires its events again on every loop)
//   Complete  each time a looping animation ends a loop, once when a non-looping one reaches
//             its end (it then holds its last pose and fires nothing more)
// Listeners may set another animation from inside a callback; the old entry then stops firing.
// Entries stay valid for a while after they are replaced (the last few are kept), so a pointer
// read right after SetAnimation can be used in that frame.
#include <memory>
#include <string>
#include <vector>

#include "engine/rig/SkeletonData.h"
#include "engine/scene/Signal.h"

class TrackEntry {
 public:
  const AnimationData* Animation() const { return animation_; }
  const std::string& AnimationName() const { return name_; }
  bool Loop = false;
  float TimeScale = 1;  ///< multiplies the state's time scale
  /// Seconds of animation played since the entry started.
  double TrackTime() const { return trackTime_; }
  /// Time within the animation: wrapped for a loop, held at the end otherwise.
  float AnimationTime() const;
  bool IsComplete() const { return completed_; }
  int TrackIndex() const { return track_; }

 private:
  friend class AnimationState;
  const AnimationData* animation_ = nullptr;
  std::string name_;
  double trackTime_ = 0;
  double loopTime_ = 0;
  bool completed_ = false;
  int track_ = 0;
};

class AnimationState {
 public:
  explicit AnimationState(SkeletonDataAsset data);

  /// Starts the named animation from its beginning on a track, replacing what played there.
  /// An unknown name is logged and plays as an empty animation (no events, no motion).
  TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
  /// The entry playing on a track, null when none.
  TrackEntry* GetCurrent(int track) const;
  void ClearTrack(int track);
  void Update(float dt);

  float TimeScale = 1;
  Sink<TrackEntry*, const EventData&> Event{event_};
  Sink<TrackEntry*> Complete{complete_};
  Sink<TrackEntry*> Start{start_};

  const SkeletonData& Data() const { return *data_; }

 private:
  void Advance(int track, float dt);
  bool FireEvents(TrackEntry* e, int track, double from, double to, bool inclusiveEnd);

  Signal<TrackEntry*, const EventData&> event_;
  Signal<TrackEntry*> complete_;
  Signal<TrackEntry*> start_;
  SkeletonDataAsset data_;
  std::vector<std::shared_ptr<TrackEntry>> tracks_;
  std::shared_ptr<TrackEntry> NewEntry();
  void Retire(std::shared_ptr<TrackEntry> e);
  std::vector<std::shared_ptr<TrackEntry>> retired_;  // oldest first, at most kKeptEntries
  std::vector<std::shared_ptr<TrackEntry>> spare_;    // entries nobody holds any more
  AnimationData empty_;
};
