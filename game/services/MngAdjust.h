#pragma once
// Reports ad revenue (and named events) to the attribution service, at most one call every 0.5 s:
// what arrives while the window is open waits in a queue, oldest first, and each window's end
// (LimitSend) releases one waiting item, revenue reports before events. Revenue that is negative,
// NaN or infinite is not reported (a log line says so) and opens no window. A long-lived service
// object: a later duplicate destroys itself.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

struct ParameterAdjsut {
  std::string key;
  std::string value;
};

struct RevWaitSend {
  std::string source;
  double revenue = 0;  ///< US dollars
  std::string network, unit, placement;
};

struct EventWaitSend {
  std::string name;  ///< the event token
  std::vector<ParameterAdjsut> parameters;
};

class MngAdjust : public Component {
 public:
  static MngAdjust* ins() { return ins_.get(); }
  static constexpr float kWindowSeconds = 0.5f;

  std::vector<EventWaitSend> eventWaitSends;
  std::vector<RevWaitSend> revWaitSends;

  void Awake() override;
  void OnDestroy() override;

  void SendRevenue(const std::string& source, double revenue, const std::string& network, const std::string& unit,
                   const std::string& placement);
  /// The parameters go with the event as callback parameters.
  void SendEvent(const std::string& nameEvent, const std::vector<ParameterAdjsut>& parameters);
  /// The end of a window: releases one waiting item.
  void LimitSend();

 private:
  static inline Ref<MngAdjust> ins_;
};
