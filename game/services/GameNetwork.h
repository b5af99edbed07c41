#pragma once
// The game's own event server client. Events logged before it exists are kept in a static list,
// each with the UTC time (100 ns ticks since 0001-01-01) at which it was saved.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

class GameNetwork : public Component {
 public:
  struct EventServer {
    std::string name;
    std::string time;
    EventServer(std::string n, std::string t) : name(std::move(n)), time(std::move(t)) {}
  };

  static GameNetwork* ins() { return ins_.get(); }
  static inline std::vector<EventServer> eventServerSaves;
  /// Keeps the event, timed now, for when the service starts.
  static void SaveEvent(const std::string& eventName);
  /// The current UTC time as the server wants it: decimal ticks.
  static std::string NowTicks();

  void Awake() override;
  void OnDestroy() override;
  /// Puts the event in the pending slot, timed now; the next frame sends or queues it.
  void LogEvent(const std::string& eventName);

  std::vector<EventServer> eventServers;
  bool isSend = false;
  std::string nameEvent, timeEvent;

 private:
  static inline Ref<GameNetwork> ins_;
};
