#include "game/enemies/IBossState.h"

#include "engine/time/Time.h"

bool CountdownEnded(float& timeLeft) {
  if (!(timeLeft > 0)) return true;
  timeLeft -= Time::deltaTime;
  return false;
}
