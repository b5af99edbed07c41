// A window's run and a headless run of the same length do the same physics, however uneven the
// window's frames are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "app/App.h"
#include "app/RunLoop.h"
#include "engine/backend/Platform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Application.h"
#include "engine/scene/Engine.h"

namespace {

// Sits beside a zone's trigger collider and tallies the callbacks it gets. A ball that crossed a
// zone in a different number of steps would change the stays even if it came to rest in the same
// place.
struct Counter : Component {
  int enters = 0, stays = 0, exits = 0;
  void OnTriggerEnter2D(Collider2D*) override { ++enters; }
  void OnTriggerStay2D(Collider2D*) override { ++stays; }
  void OnTriggerExit2D(Collider2D*) override { ++exits; }
};

// Balls thrown across a walled room through trigger zones: they hit walls and each other, and
// how far each gets in a step shows in where they end and in what the zones heard.
struct Room {
  std::vector<Rigidbody2D*> balls;
  std::vector<Counter*> zones;
  Room() {
    const float walls[][4] = {{0, -3, 12, 0.5f}, {0, 3, 12, 0.5f}, {-6, 0, 0.5f, 6}, {6, 0, 0.5f, 6}, {1, 0.5f, 0.5f, 2}};
    for (const auto& w : walls) {
      auto* g = GameObject::Create("wall");
      g->transform().localPosition = {w[0], w[1]};
      g->AddComponent<BoxCollider2D>()->size = {w[2], w[3]};
    }
    for (int i = 0; i < 3; ++i) {
      auto* g = GameObject::Create("zone");
      g->transform().localPosition = {-3.f + 3.f * static_cast<float>(i), -1.5f};
      auto* c = g->AddComponent<BoxCollider2D>();
      c->isTrigger = true;
      c->size = {1.5f, 1.5f};
      zones.push_back(g->AddComponent<Counter>());
    }
    for (int i = 0; i < 6; ++i) {
      auto* g = GameObject::Create("ball");
      // Balls start 1.3 apart in x, on three rows of y: -1.5, -1.1 and -0.7, then over again.
      g->transform().localPosition = {-4.f + 1.3f * static_cast<float>(i), -1.5f + 0.4f * static_cast<float>(i % 3)};
      auto* rb = g->AddComponent<Rigidbody2D>();
      // The x speed falls by 2.3 a ball, from 7 for the first to -2.2 and -4.5 for the last two,
      // so the ends of the row head towards each other; odd balls go up, even ones down.
      rb->velocity = {7.f - 2.3f * static_cast<float>(i), 1.5f * static_cast<float>(i % 2 ? 1 : -1)};
      g->AddComponent<CircleCollider2D>()->radius = 0.3f;
      balls.push_back(rb);
    }
  }
};

// Plain copies of a run's outcome, so two runs can be compared after their engines and rooms are
// gone.
struct End {
  int64_t frames = 0;
  std::vector<Vector3> positions;
  std::vector<int> heard;
};

End RunRoom(const AppOptions& o, FrameTimer timer) {
  Engine engine;
  Platform platform(engine, PlatformOptions{});
  Room room;
  // The quit request is static and outlives the engine. Clearing it before and after keeps one
  // run's Quit from ending the next.
  Application::ResetQuit();
  EXPECT_EQ(RunFrames(engine, platform, o, nullptr, nullptr, std::move(timer)), 0);
  Application::ResetQuit();
  End end;
  end.frames = engine.time().frameCount;
  for (Rigidbody2D* b : room.balls) end.positions.push_back(b->transform().position());
  // Three numbers a zone, in the order enters, stays, exits; the sum of stays in the test relies
  // on it.
  for (Counter* z : room.zones) end.heard.insert(end.heard.end(), {z->enters, z->stays, z->exits});
  return end;
}

TEST(RealTimeRun, UnevenFramesEndInTheStateOfTheFixedStepRunOfTheSameLength) {
  // 30 frames of 16 ms, one of 100 ms, 40 more of 16 ms: 1.22 s of real time.
  std::vector<double> frames(30, 0.016);
  // A 16 ms frame is shorter than a step of 16.67 ms, while this one is worth six steps.
  frames.push_back(0.1);
  frames.insert(frames.end(), 40, 0.016);
  AppOptions window;
  window.headless = false;
  double seconds = 0;
  for (double f : frames) seconds += f;
  // 1.22 s is 73.2 steps, and the unfinished one doesn't count. The 1e-9 keeps a quotient rounded
  // to just under a whole number from losing a step.
  const auto steps = static_cast<int64_t>(std::floor(seconds / window.dt + 1e-9));  // 73 of 1/60 s
  size_t next = 0;
  const End uneven = RunRoom(window, [&] {
    if (next < frames.size()) return frames[next++];
    // Once the list is used up the timer asks to quit and reports no time, so no further step
    // comes due.
    Application::Quit();
    return 0.0;
  });
  AppOptions headless;
  headless.headless = true;
  headless.frames = steps;
  const End fixed = RunRoom(headless, {});
  ASSERT_EQ(steps, 73);
  EXPECT_EQ(uneven.frames, steps);
  ASSERT_EQ(fixed.frames, steps);
  ASSERT_EQ(uneven.positions.size(), fixed.positions.size());
  for (size_t i = 0; i < fixed.positions.size(); ++i) {
    // Compared bit by bit, with no tolerance: both runs must do the same float operations in the
    // same order.
    EXPECT_EQ(std::memcmp(&uneven.positions[i], &fixed.positions[i], sizeof(Vector3)), 0)
        << "ball " << i << " ends at " << uneven.positions[i].x << "," << uneven.positions[i].y << " instead of "
        << fixed.positions[i].x << "," << fixed.positions[i].y;
  }
  EXPECT_EQ(uneven.heard, fixed.heard) << "the zones heard other enters, stays or exits";
  int stays = 0;
  // Indices 1, 4 and 7 are the stays of the three zones.
  for (size_t i = 1; i < fixed.heard.size(); i += 3) stays += fixed.heard[i];
  EXPECT_GT(stays, 0) << "the balls never went through a zone: the run shows nothing";
}

}  // namespace
