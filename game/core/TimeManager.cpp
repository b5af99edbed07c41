/*
 * Counts named timers down from one shared coroutine. StartTime marks a slot live and starts the
 * routine when none is alive; each pass lowers the live, unpaused slots, and the routine ends once
 * live_ is 0. That counter has to change together with a slot's live flag, or the routine would
 * stop early or never.
 */
#include "game/core/TimeManager.h"

#include <nlohmann/json.hpp>

void TimeManager::Awake() {
  if (instance_ && instance_.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance_ = this;
}

void TimeManager::OnDestroy() {
  if (instance_.get() == this) instance_.reset();
}

void TimeManager::StartTime(const std::string& timeName, float duration) {
  auto it = timers_.find(timeName);
  if (it == timers_.end()) it = timers_.emplace(timeName, Timer{}).first;
  // Restarting a live name only replaces its remaining time; counting it again would leave live_
  // above 0 for good.
  if (!it->second.live) {
    it->second.live = true;
    ++live_;
  }
  // The time is set before the routine starts because its first pass runs at once: with no routine
  // alive on an active object, a duration of 0 is over before this call returns.
  it->second.remaining = duration;
  // The routine's own handle says whether it lives: switching the object off stops it without the
  // routine seeing its end, and an inactive object starts none (the handle stays empty).
  if (!countdown_.IsRunning()) countdown_ = StartCoroutine(CountDown());
}

const TimeManager::Timer* TimeManager::Find(const std::string& name) const {
  auto it = timers_.find(name);
  return it != timers_.end() && it->second.live ? &it->second : nullptr;
}

float TimeManager::GetTimeRemaining(const std::string& timerName) const {
  const Timer* t = Find(timerName);
  return t ? t->remaining : 0.f;
}

// A paused timer is neither running nor complete.
bool TimeManager::IsTimerRunning(const std::string& timerName) const {
  const Timer* t = Find(timerName);
  return t && !t->paused;
}

// A name that was never started counts as complete too.
bool TimeManager::IsTimerComplete(const std::string& timeName) const { return !Find(timeName); }

void TimeManager::PauseTimer(const std::string& timerName) {
  auto it = timers_.find(timerName);
  if (it != timers_.end() && it->second.live) it->second.paused = true;
}

void TimeManager::ResumeTimer(const std::string& timerName) {
  auto it = timers_.find(timerName);
  if (it != timers_.end()) it->second.paused = false;
}

void TimeManager::StopTimer(const std::string& timerName) {
  auto it = timers_.find(timerName);
  if (it == timers_.end() || !it->second.live) return;
  it->second = Timer{};
  --live_;
}

Routine TimeManager::CountDown() {
  while (true) {
    // Tested at the start of a pass, so the routine outlives the last timer by one frame, and a
    // name started in between joins it.
    if (live_ == 0) co_return;
    // Nothing else runs during a pass, so the table can be walked and updated in place.
    for (auto& [name, t] : timers_) {
      if (!t.live || t.paused) continue;
      t.remaining -= Time::deltaTime;
      // A timer of 0.05 at 0.02 per frame goes 0.03, 0.01, -0.01 and ends on the third pass. The
      // reset clears the pause flag as well.
      if (t.remaining <= 0) {
        t = Timer{};
        --live_;
      }
    }
    co_await NextFrame();
  }
}

void TimeManager::DumpState(nlohmann::json& out) const {
  nlohmann::json t = nlohmann::json::object();
  for (auto& [name, timer] : timers_)
    if (timer.live) t[name] = {{"remaining", timer.remaining}, {"paused", timer.paused}};
  out["timers"] = t;
  out["isRunning"] = isRunning();
}
