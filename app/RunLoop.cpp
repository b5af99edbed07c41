#include "app/RunLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "app/App.h"
#include "app/AutoPlay.h"
#include "app/Script.h"
#include "engine/backend/Platform.h"
#include "engine/debug/StateDump.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/time/FixedStep.h"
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
  p.drawEveryFrame = o.drawEvery == 1;
  p.renderer = o.renderer == "software" ? RendererChoice::Software
               : o.renderer == "accelerated" ? RendererChoice::Accelerated
                                             : RendererChoice::Auto;
  return p;
}

namespace {
FrameTimer SdlFrameTimer() {
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  return [freq, last = SDL_GetPerformanceCounter()]() mutable {
    // Vsync paces the window; without it, keep to about 60 frames a second.
    uint64_t now = SDL_GetPerformanceCounter();
    const double ms = static_cast<double>(now - last) * 1000.0 / freq;
    if (ms < 15.0) {
      SDL_Delay(static_cast<Uint32>(16.0 - ms));
      now = SDL_GetPerformanceCounter();
    }
    const double seconds = static_cast<double>(now - last) / freq;
    last = now;
    return seconds;
  };
}
}  // namespace

int RunFrames(Engine& engine, Platform& platform, const AppOptions& o, ScriptRunner* script, AutoPlay* bot,
              FrameTimer timer) {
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
  std::optional<ClockScope> gameTime;
  if (!realTime) gameTime.emplace(&gameClock);

  // A window steps the engine as a headless run does, o.dt at a time, so a slow frame changes how
  // many steps run, never what one does (physics, routines and the game's updates alike).
  if (realTime && !timer) timer = SdlFrameTimer();
  FixedStepper stepper(o.dt, kMaxStepsPerFrame);
  const float dt = o.dt;
  int64_t ran = 0;
  bool stop = false;
  auto more = [&] { return !stop && (limit < 0 || ran < limit) && !Application::quitRequested(); };
  while (more()) {
    const int steps = realTime ? stepper.Advance(timer()) : 1;
    for (int s = 0; s < steps && more(); ++s) {
      if (s + 1 < steps) platform.render().SkipFrame();  // a real frame shows its last step
      if (script) script->BeforeTick(platform, dt);
      if (bot) bot->BeforeTick(platform, dt);
      if (o.drawEvery > 1 && ran % o.drawEvery == 0) platform.render().RequestFrame();
      if (o.afterFrame) {
        const int drawn = platform.render().framesDrawn();
        const uint64_t before = SDL_GetPerformanceCounter();
        engine.Tick(dt);
        o.afterFrame(static_cast<double>(SDL_GetPerformanceCounter() - before) / static_cast<double>(SDL_GetPerformanceFrequency()),
                     platform.render().framesDrawn() != drawn);
      } else {
        engine.Tick(dt);
      }
      ++ran;
      if (bot) bot->AfterTick(platform);
      if (script) {
        script->AfterTick(platform);
        stop = script->failed() || (untilScriptEnds && script->done());
      }
    }
  }
  gameTime.reset();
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
