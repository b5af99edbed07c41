/*
 * Times start-up by the sandbox's ready time for the network, and holds one request configuration
 * for the whole process.
 */
#include "sdk/admob/MobileAds.h"

#include <algorithm>

#include "sdk/sandbox/AdSandbox.h"

namespace admob {
namespace {
RequestConfiguration& Config() {
  static RequestConfiguration c;
  return c;
}
}  // namespace

void MobileAds::Initialize(std::function<void(InitializationStatus)> onInitialized) {
  AdSandbox* s = AdSandbox::Current();
  if (!s) return;
  // Ready at 3.0 with the clock at 1.2 waits 1.8 s; a ready time already past gives 0 rather than
  // a negative delay.
  const double wait = std::max(0.0, s->NetworkReadyAt(kNetwork) - AdSandbox::Now());
  s->After(wait, [cb = std::move(onInitialized)] {
    if (cb) cb(InitializationStatus{});
  });
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& configuration) { Config() = configuration; }
RequestConfiguration MobileAds::GetRequestConfiguration() { return Config(); }

double MobileAds::SecondsUntilReady() {
  AdSandbox* s = AdSandbox::Current();
  return s ? std::max(0.0, s->NetworkReadyAt(kNetwork) - AdSandbox::Now()) : 0.0;
}

}  // namespace admob
