#include "app/RunLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/App.h"
#include "app/AutoPlay.h"
#include "app/Script.h"
#include "engine/backend/Platform.h"
#include "engine/debug/StateDump.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace {
// A fixed-step run's wall clock: the instant it started plus the seconds of game it has played, so
// an ad's cap or expiry sees an hour pass in a run that takes seconds of real time.
class GameTimeClock final : public IClock {
 public:
  int64_t UtcNowTicks() const override {
    return start_ + static_cast<int64_t>(std::llround(static_cast<double>(Time::realtimeSinceStartup) * Clock::kTicksPerSecond));
  }
  int64_t LocalOffsetSeconds() const override { return offset_; }

 private:
  int64_t start_ = SystemClock().UtcNowTicks();
  int64_t offset_ = SystemClock().LocalOffsetSeconds();
};
}  // namespace

PlatformOptions PlatformOptionsFor(const AppOptions& o) {
  PlatformOptions p;
  p.window = !o.headless;
  p.title = Application::productName;
  p.renderer = o.renderer == "software" ? RendererChoice::Software
               : o.renderer == "accelerated" ? RendererChoice::Accelerated
                                             : RendererChoice::Auto;
  return p;
}

int RunFrames(Engine& engine, Platform& platform, const AppOptions& o, ScriptRunner* script, AutoPlay* bot) {
  // How long: --frames / --seconds when given; else a script runs to its end, and the bot with a
  // number of runs until it has played them; else a headless run does 60 frames and a window runs
  // until it is closed.
  int64_t limit = -1;
  if (o.frames) limit = *o.frames;
  else if (o.seconds) limit = static_cast<int64_t>(*o.seconds / o.dt + 0.5);
  else if (!script && !(bot && o.autoplayRuns > 0) && o.headless) limit = kDefaultHeadlessFrames;
  const bool untilScriptEnds = limit < 0 && script;
  const bool realTime = !o.headless;
  GameTimeClock gameClock;
  if (!realTime) Clock::Set(&gameClock);

  uint64_t last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  for (int64_t i = 0; (limit < 0 || i < limit) && !Application::quitRequested(); ++i) {
    float dt = o.dt;
    if (realTime) {
      uint64_t now = SDL_GetPerformanceCounter();
      dt = static_cast<float>(std::clamp((now - last) / freq, 0.0, 0.1));
      last = now;
      if (dt <= 0) dt = o.dt;
    }
    if (script) script->BeforeTick(platform, dt);
    if (bot) bot->BeforeTick(platform, dt);
    engine.Tick(dt);
    if (bot) bot->AfterTick(platform);
    if (script) {
      script->AfterTick(platform);
      if (script->failed()) break;
      if (untilScriptEnds && script->done()) break;
    }
    if (realTime) {
      // Vsync paces the window; without it, keep to about 60 frames a second.
      uint64_t spent = SDL_GetPerformanceCounter() - last;
      double ms = spent * 1000.0 / freq;
      if (ms < 15.0) SDL_Delay(static_cast<Uint32>(16.0 - ms));
    }
  }
  if (!realTime) Clock::Set(nullptr);
  int rc = 0;
  if (script && !script->failed() && !script->done())
    LogWarning("script: the run ended before the script did (--frames / --seconds)");
  if (!o.screenshot.empty() && !platform.render().SaveScreenshot(o.screenshot)) {
    std::fprintf(stderr, "lootrun: cannot write the screenshot '%s'\n", o.screenshot.c_str());
    rc = 1;
  }
  if (!o.dumpState.empty() && !StateDump::Write(o.dumpState)) {
    std::fprintf(stderr, "lootrun: cannot write the state dump '%s'\n", o.dumpState.c_str());
    rc = 1;
  }
  if (script && script->failed()) {
    std::fprintf(stderr, "lootrun: %s\n", script->failure().c_str());
    rc = 1;
  }
  return rc;
}
