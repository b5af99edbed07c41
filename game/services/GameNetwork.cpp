#include "game/services/GameNetwork.h"

#include "engine/time/Clock.h"

std::string GameNetwork::NowTicks() { return std::to_string(Clock::UtcNowTicks()); }

void GameNetwork::SaveEvent(const std::string& eventName) { eventServerSaves.emplace_back(eventName, NowTicks()); }

void GameNetwork::Awake() {
  if (ins_ && ins_.get() != this) {
    Destroy(gameObject());
    return;
  }
  ins_ = this;
}

void GameNetwork::OnDestroy() {
  if (ins_.get() == this) ins_.reset();
}

void GameNetwork::LogEvent(const std::string& eventName) {
  isSend = true;
  nameEvent = eventName;
  timeEvent = NowTicks();
}
