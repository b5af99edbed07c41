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
  timers_[timeName] = duration;
  // The routine's own handle says whether it lives: switching the object off stops it without the
  // routine seeing its end, and an inactive object starts none (the handle stays empty).
  if (!countdown_.IsRunning()) countdown_ = StartCoroutine(CountDown());
}

float TimeManager::GetTimeRemaining(const std::string& timerName) const {
  auto it = timers_.find(timerName);
  return it == timers_.end() ? 0.f : it->second;
}

bool TimeManager::IsTimerRunning(const std::string& timerName) const {
  return timers_.count(timerName) > 0 && pausedTime_.count(timerName) == 0;
}

bool TimeManager::IsTimerComplete(const std::string& timeName) const {
  return timers_.count(timeName) == 0 && pausedTime_.count(timeName) == 0;
}

void TimeManager::PauseTimer(const std::string& timerName) {
  if (timers_.count(timerName)) pausedTime_.insert(timerName);
}

void TimeManager::ResumeTimer(const std::string& timerName) { pausedTime_.erase(timerName); }

void TimeManager::StopTimer(const std::string& timerName) {
  if (timers_.erase(timerName)) pausedTime_.erase(timerName);
}

Routine TimeManager::CountDown() {
  while (true) {
    if (timers_.empty()) co_return;
    // Nothing else runs during a pass, so the table can be walked and trimmed in place.
    for (auto it = timers_.begin(); it != timers_.end();) {
      if (pausedTime_.count(it->first) == 0) it->second -= Time::deltaTime;
      if (it->second <= 0 && pausedTime_.count(it->first) == 0) {
        it = timers_.erase(it);
      } else {
        ++it;
      }
    }
    co_await NextFrame();
  }
}

void TimeManager::DumpState(nlohmann::json& out) const {
  nlohmann::json t = nlohmann::json::object();
  for (auto& [name, left] : timers_) t[name] = {{"remaining", left}, {"paused", pausedTime_.count(name) > 0}};
  out["timers"] = t;
  out["isRunning"] = isRunning();
}
