/*
 * Spaces out calls to the Adjust SDK with a timer. A pending LimitSend invoke is itself the closed
 * window: while it exists, SendRevenue and SendEvent queue their arguments, and otherwise they
 * start it and report at once. Both share the one timer, so a revenue report also delays an event.
 */
#include "game/services/MngAdjust.h"

#include <cmath>

#include "game/services/ServiceLog.h"
#include "sdk/adjust/Adjust.h"

void MngAdjust::Awake() {
  if (ins_ && ins_.get() != this) {
    Destroy(gameObject());
    return;
  }
  ins_ = this;
  DontDestroyOnLoad(gameObject());
}

void MngAdjust::OnDestroy() {
  if (ins_.get() == this) ins_.reset();
}

void MngAdjust::SendRevenue(const std::string& source, double revenue, const std::string& network, const std::string& unit,
                            const std::string& placement) {
  if (!std::isfinite(revenue) || revenue < 0) {
    ServiceLog::Line("MngAdjust: revenue " + ServiceLog::NumberText(revenue) + " of " + network + " " + unit +
                    " is not a finite amount of at least 0; not reported");
    return;
  }
  if (IsInvoking(&MngAdjust::LimitSend)) {
    revWaitSends.push_back({source, revenue, network, unit, placement});
    return;
  }
  Invoke(&MngAdjust::LimitSend, kWindowSeconds);
  adjust::AdjustAdRevenue r(source);
  r.SetRevenue(revenue, "USD");
  r.adRevenueNetwork = network;
  r.adRevenueUnit = unit;
  r.adRevenuePlacement = placement;
  adjust::Adjust::TrackAdRevenue(r);
}

void MngAdjust::SendEvent(const std::string& nameEvent, const std::vector<ParameterAdjsut>& parameters) {
  if (IsInvoking(&MngAdjust::LimitSend)) {
    eventWaitSends.push_back({nameEvent, parameters});
    return;
  }
  Invoke(&MngAdjust::LimitSend, kWindowSeconds);
  adjust::AdjustEvent e(nameEvent);
  for (const ParameterAdjsut& p : parameters) e.AddCallbackParameter(p.key, p.value);
  adjust::Adjust::TrackEvent(e);
}

// Releasing through the public methods opens the next window, so the backlog drains by itself. Two
// revenues and an event made together go out at 0, 0.5 and 1 s. With both queues empty no window
// opens, and the next call goes straight out.
void MngAdjust::LimitSend() {
  if (!revWaitSends.empty()) {
    // Copied first, since erase would invalidate a reference to the front.
    RevWaitSend r = revWaitSends.front();
    revWaitSends.erase(revWaitSends.begin());
    SendRevenue(r.source, r.revenue, r.network, r.unit, r.placement);
  } else if (!eventWaitSends.empty()) {
    EventWaitSend e = eventWaitSends.front();
    eventWaitSends.erase(eventWaitSends.begin());
    SendEvent(e.name, e.parameters);
  }
}
