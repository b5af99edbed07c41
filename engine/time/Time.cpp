/*
 * Accepts or refuses a proposed time scale: NaN and infinities fail the finite test, and a refusal
 * is logged under `who`.
 */
#include "engine/time/Time.h"

#include <cmath>
#include <string>

#include "engine/platform/Log.h"

bool TimeState::AcceptTimeScale(float scale, const char* who) {
  if (std::isfinite(scale) && scale >= 0 && scale <= kMaxTimeScale) return true;
  LogError(std::string(who) + ": a time scale of " + std::to_string(scale) + " is refused (it must lie between 0 and " +
           std::to_string(kMaxTimeScale) + ")");
  return false;
}
