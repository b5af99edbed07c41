/*
 * Checks the tween library from the outside: most tests build an Engine, start tweens through
 * Tweens, advance time by hand with Tick, then read back values, callback counts and handles. The
 * expected numbers follow from the sum of the steps so far. A tween belongs to an owner or target
 * object, and several tests destroy that object or kill its tweens part way, then tick far past
 * the duration to catch late callbacks. Parameterized suites run one test body over easing curves,
 * loop settings, owner kinds and kill functions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "engine/tween/Tween.h"

namespace {

// Reference curves written out independently of the library.
float RefOutQuad(float t) { return 1 - (1 - t) * (1 - t); }
float RefInOutSine(float t) { return -(std::cos(Mathf::PI * t) - 1) / 2; }
// The curve passes its end value and comes back: t = 0.5 gives about 1.088. A library that clamped
// its output to 1 would fail here.
float RefOutBack(float t) {
  const float c1 = 1.70158f, c3 = c1 + 1;
  return 1 + c3 * std::pow(t - 1, 3.f) + c1 * std::pow(t - 1, 2.f);
}
// Four parabolas that meet at the value 1. n1 is d1 squared, so the first reaches exactly 1 at t =
// 1 / d1. For t = 0.5 the second branch applies: t becomes about -0.045 and the result is 0.0156 +
// 0.75, about 0.766.
float RefOutBounce(float t) {
  const float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) { t -= 1.5f / d1; return n1 * t * t + 0.75f; }
  if (t < 2.5f / d1) { t -= 2.25f / d1; return n1 * t * t + 0.9375f; }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

// ref is a plain function pointer, so a lambda used as a reference curve must capture nothing.
// label becomes part of the test's name.
struct EaseCase {
  Ease ease;
  float (*ref)(float);
  const char* label;
};

class EasingCurves : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasingCurves, MatchKnownValues) {
  for (float t : {0.f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.f})
    EXPECT_NEAR(Evaluate(GetParam().ease, t), GetParam().ref(t), 2e-3f) << "t=" << t;
}

INSTANTIATE_TEST_SUITE_P(Cases, EasingCurves,
                         ::testing::Values(EaseCase{Ease::Linear, [](float t) { return t; }, "Linear"},
                                           EaseCase{Ease::OutQuad, RefOutQuad, "OutQuad"},
                                           EaseCase{Ease::InOutSine, RefInOutSine, "InOutSine"},
                                           EaseCase{Ease::OutBack, RefOutBack, "OutBack"},
                                           EaseCase{Ease::OutBounce, RefOutBounce, "OutBounce"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Tweens, DefaultEaseIsOutQuadAndValuesFollowTime) {
  Engine e;
  GameObject* o = GameObject::Create("o");
  float v = -1;
  Tweens::Value(0, 10, 1, [&](float x) { v = x; }, o);
  // No ease is set, so the default shows. The steps should give 4.375, 7.5 and 9.375, where a
  // linear tween would give 2.5, 5 and 7.5.
  for (float t : {0.25f, 0.5f, 0.75f}) {
    e.Tick(0.25f);
    EXPECT_NEAR(v, 10 * RefOutQuad(t), 1e-3f) << t;
  }
  e.Tick(0.25f);
  EXPECT_FLOAT_EQ(v, 10);
}

TEST(Tweens, CustomCurve) {
  Engine e;
  float v = 0;
  // The curve is back at 0 when time runs out. A tween that wrote its end value of 2 on
  // completion, instead of the curve's last value, would fail the second check.
  AnimationCurve up_down({{0, 0}, {0.5f, 1}, {1, 0}});
  Tweens::Value(0, 2, 1, [&](float x) { v = x; }, GameObject::Create("o")).SetEase(up_down);
  e.Tick(0.5f);
  EXPECT_NEAR(v, 2, 1e-4f);
  e.Tick(0.5f);
  EXPECT_NEAR(v, 0, 1e-4f);
}

TEST(Tweens, DelayThenStartValueReadWhenItStarts) {
  Engine e;
  GameObject* g = GameObject::Create("g");
  // Two ticks use up the delay, then half of the one-second move is played. From 4 it reaches 4 +
  // 6 / 2 = 7; with a start of 0 read at creation it would reach 5.
  Tweens::Move(g->transform(), {10, 0, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  e.Tick(0.25f);
  g->transform().SetPosition({4, 0, 0});  // moved before the tween starts
  e.Tick(0.25f);
  EXPECT_NEAR(g->transform().position().x, 4, 1e-4f);
  e.Tick(0.5f);
  EXPECT_NEAR(g->transform().position().x, 7, 1e-4f);
}

struct LoopCase {
  const char* label;
  int loops;
  LoopType type;
  float endValue;
  int completions;
};

class Loops : public ::testing::TestWithParam<LoopCase> {};

TEST_P(Loops, CountsAndEndValue) {
  const LoopCase& k = GetParam();
  Engine e;
  float v = 0;
  int completes = 0;
  std::vector<float> samples;
  Tween tw = Tweens::Value(0, 1, 1, [&](float x) { v = x; }, GameObject::Create("o")).SetEase(Ease::Linear).SetLoops(k.loops, k.type).OnComplete([&] { ++completes; });
  // Four seconds in all, more than the three plays of the longest finite case, so the finite
  // tweens have ended.
  for (int i = 0; i < 4 * 10; ++i) {
    e.Tick(0.1f);
    // samples[i] is taken after i + 1 steps: samples[14] belongs to 1.5 s and samples[11] to 1.2
    // s.
    samples.push_back(v);
  }
  EXPECT_EQ(completes, k.completions);
  if (k.loops > 0) {
    EXPECT_FALSE(tw.IsActive());
    EXPECT_NEAR(v, k.endValue, 1e-4f);
    EXPECT_EQ(tw.CompletedLoops(), k.loops);
  } else {
    EXPECT_TRUE(tw.IsActive());
  }
  if (k.type == LoopType::Yoyo) EXPECT_NEAR(samples[14], 0.5f, 1e-3f) << "half way back in the second play";
  else EXPECT_NEAR(samples[14], 0.5f, 1e-3f) << "half way in the second play";
  // Half way both loop types read 0.5, so this sample tells them apart: 0.2 s into the second play
  // a yoyo is back at 0.8, while a restart has climbed to 0.2.
  if (k.type == LoopType::Yoyo) EXPECT_NEAR(samples[11], 0.8f, 1e-3f);
  else EXPECT_NEAR(samples[11], 0.2f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, Loops,
                         ::testing::Values(LoopCase{"restart_x2", 2, LoopType::Restart, 1, 1},
                                           LoopCase{"yoyo_x2_ends_at_start", 2, LoopType::Yoyo, 0, 1},
                                           LoopCase{"yoyo_x3_ends_at_end", 3, LoopType::Yoyo, 1, 1},
                                           LoopCase{"yoyo_endless", -1, LoopType::Yoyo, 0, 0}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Tweens, KillCompleteJumpsToEndAndCallsComplete) {
  Engine e;
  GameObject* g = GameObject::Create("g");
  int completes = 0;
  Tween tw = Tweens::Scale(g->transform(), 3.f, 2).OnComplete([&] { ++completes; });
  e.Tick(0.1f);
  tw.Kill(true);
  EXPECT_FLOAT_EQ(g->transform().localScale.x, 3);
  EXPECT_EQ(completes, 1);
  tw.Kill(true);
  EXPECT_EQ(completes, 1) << "a dead tween completes only once";
  // This tween starts from the scale of 3 left by the first. The tick of 5 s after the plain Kill
  // would be enough to finish it, so a scale below 5 shows that it neither jumped nor went on.
  Tween quiet = Tweens::Scale(g->transform(), 5.f, 2).OnComplete([&] { ++completes; });
  e.Tick(0.1f);
  quiet.Kill();
  e.Tick(5);
  EXPECT_EQ(completes, 1);
  EXPECT_LT(g->transform().localScale.x, 5);
}

TEST(Tweens, KillByTargetLeavesOthers) {
  Engine e;
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  Tweens::LocalMove(a->transform(), {1, 0, 0}, 1);
  Tweens::LocalMove(b->transform(), {1, 0, 0}, 1);
  EXPECT_EQ(Tweens::Kill(a), 1);
  e.Tick(2);
  EXPECT_FLOAT_EQ(a->transform().localPosition.x, 0);
  EXPECT_FLOAT_EQ(b->transform().localPosition.x, 1);
}

struct Fader : Component {
  float alpha = 1;
  int writes = 0;
  float GetAlpha() const { return alpha; }
  void SetAlpha(float a) {
    alpha = a;
    ++writes;
  }
};

TEST(Tweens, TargetDestroyedTweenDiesWithoutWriting) {
  Engine e;
  GameObject* g = GameObject::Create("g");
  auto* f = g->AddComponent<Fader>();
  int updates = 0, completes = 0;
  Tween tw = Tweens::Fade(f, 0, 1).OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
  Tween move = Tweens::Move(g->transform(), {5, 5, 0}, 1);
  e.Tick(0.1f);
  Destroy(g);
  e.Tick(0.1f);  // the object lives to the end of this frame
  // Updates are compared from after the frame in which g was destroyed; what ran during that frame
  // is not judged.
  const int before = updates;
  e.Tick(0.1f);  // freed now: ASan would catch a write
  e.Tick(2);
  EXPECT_EQ(updates, before);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_FALSE(move.IsActive());
}

TEST(Tweens, UnscaledTweenRunsWhilePaused) {
  Engine e;
  GameObject* o = GameObject::Create("o");
  float scaled = 0, unscaled = 0;
  Tweens::Value(0, 1, 1, [&](float x) { scaled = x; }, o).SetEase(Ease::Linear);
  Tweens::Value(0, 1, 1, [&](float x) { unscaled = x; }, o).SetEase(Ease::Linear).SetUpdate(true);
  Time::timeScale = 0;
  e.Tick(0.5f);
  EXPECT_FLOAT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
}

TEST(Tweens, JumpLandsOnTargetAndRisesOnTheWay) {
  Engine e;
  GameObject* g = GameObject::Create("g");
  // x moves evenly and is at 2 of 4 at half time, while y peaks at the jump height of 2 and is
  // back at 0 on landing.
  Tweens::Jump(g->transform(), {4, 0, 0}, 2, 1, 1);
  e.Tick(0.5f);
  EXPECT_NEAR(g->transform().position().y, 2, 1e-3f);
  EXPECT_NEAR(g->transform().position().x, 2, 1e-3f);
  e.Tick(0.5f);
  EXPECT_NEAR(g->transform().position().y, 0, 1e-4f);
  EXPECT_NEAR(g->transform().position().x, 4, 1e-4f);
}

TEST(Tweens, DelayedCallAndTweensMadeInCallbacks) {
  Engine e;
  GameObject* o = GameObject::Create("o");
  int calls = 0;
  // The call falls due between the ticks that end at 0.2 s and 0.4 s. The one made inside the
  // callback has no delay, yet it waits for the next tick, so calls is 1 and not 2 after the
  // second.
  Tweens::DelayedCall(
      0.3f,
      [&] {
        ++calls;
        Tweens::DelayedCall(0, [&] { ++calls; }, o);
      },
      o);
  e.Tick(0.2f);
  EXPECT_EQ(calls, 0);
  e.Tick(0.2f);
  EXPECT_EQ(calls, 1);
  e.Tick(0.1f);
  EXPECT_EQ(calls, 2);
}

}  // namespace

namespace {

// make starts a tween that belongs to owner and counts its callbacks in *calls. The counter is
// passed in because a function pointer cannot carry captures.
struct OwnedCase {
  const char* label;
  Tween (*make)(GameObject* owner, int* calls);
};

class OwnerDestroyedMidFlight : public ::testing::TestWithParam<OwnedCase> {};

TEST_P(OwnerDestroyedMidFlight, EndsWithItsOwner) {
  Engine e;
  int calls = 0;
  GameObject* owner = GameObject::Create("owner");
  Tween tw = GetParam().make(owner, &calls);
  e.Tick(0.1f);
  const int before = calls;
  Destroy(owner);
  e.Tick(0.1f);  // the owner goes at the end of this frame
  EXPECT_FALSE(tw.IsActive()) << "the owner's destruction ends the tween at once";
  // One last callback is tolerated in the frame of the destruction, hence the upper bound of 1
  // below; after it the count must stand still.
  const int atDestroy = calls;
  e.Tick(2);
  EXPECT_EQ(calls, atDestroy) << "no callback after the owner is gone";
  EXPECT_LE(atDestroy - before, 1);
  EXPECT_EQ(e.tweens().ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnerDestroyedMidFlight,
    ::testing::Values(
        OwnedCase{"Value",
                  [](GameObject* o, int* calls) { return Tweens::Value(0, 1, 1, [calls](float) { ++*calls; }, o); }},
        OwnedCase{"To",
                  [](GameObject* o, int* calls) {
                    return Tweens::To([] { return 0.f; }, [calls](float) { ++*calls; }, 1, 1, o);
                  }},
        OwnedCase{"DelayedCall",
                  [](GameObject* o, int* calls) { return Tweens::DelayedCall(0.5f, [calls] { ++*calls; }, o); }},
        OwnedCase{"Fade_of_a_component",
                  [](GameObject* o, int* calls) {
                    return Tweens::Fade(o->AddComponent<Fader>(), 0, 1).OnUpdate([calls] { ++*calls; });
                  }}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Tweens, NoOwnerIsRefused) {
  Engine e;
  LogCapture log;
  int calls = 0;
  Tween tw = Tweens::DelayedCall(0.1f, [&] { ++calls; }, nullptr);
  e.Tick(1);
  EXPECT_FALSE(tw.IsActive());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "owner"));
}

TEST(Tweens, MadeDuringUpdateFirstMovesNextFrame) {
  struct Maker : Component {
    float v = -1;
    bool made = false;
    void Update() override {
      if (made) return;
      made = true;
      // The component itself is given as the owner. If the tween also advanced in the frame that
      // made it, v would no longer be -1 after the first tick and would be 5 after the second.
      Tweens::Value(0, 10, 1, [this](float x) { v = x; }, this).SetEase(Ease::Linear);
    }
  };
  Engine e;
  auto* m = GameObject::Create("m")->AddComponent<Maker>();
  e.Tick(0.25f);
  EXPECT_FLOAT_EQ(m->v, -1) << "made in this frame's Update";
  e.Tick(0.25f);
  EXPECT_NEAR(m->v, 2.5f, 1e-4f);
}

// A pulse whose OnComplete starts the next pulse on the same target; capped so that a kill that
// chases the chain ends instead of hanging the test.
struct Pulse {
  GameObject* target;
  int started = 0;
  void Next() {
    // The callback below holds this, so the Pulse must stay where it is while its tween can still
    // complete.
    if (++started > 1000) return;
    Tweens::Value(0, 1, 1, [](float) {}, target).SetId("pulse").OnComplete([this] { Next(); });
  }
};

struct KillCase {
  const char* label;
  int (*kill)(GameObject* target);
};

class KillWithCompletion : public ::testing::TestWithParam<KillCase> {};

TEST_P(KillWithCompletion, StopsAtTheTweensThatExistedWhenItBegan) {
  Engine e;
  Pulse p{GameObject::Create("pulse")};
  p.Next();
  e.Tick(0.1f);
  EXPECT_EQ(GetParam().kill(p.target), 1);
  EXPECT_EQ(p.started, 2) << "the completed pulse started one more, which lives on";
  EXPECT_EQ(e.tweens().ActiveCount(), 1u);
  // Longer than the second pulse's one second, so it completes and starts the third. The third
  // must not use up the time left over in the same tick.
  e.Tick(1.5f);
  EXPECT_EQ(p.started, 3) << "and it runs to its own end";
}

INSTANTIATE_TEST_SUITE_P(Cases, KillWithCompletion,
                         ::testing::Values(KillCase{"Kill_target", [](GameObject* g) { return Tweens::Kill(g, true); }},
                                           KillCase{"KillId", [](GameObject*) { return Tweens::KillId("pulse", true); }},
                                           KillCase{"KillAll", [](GameObject*) { return Tweens::KillAll(true); }}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(Tweens, KillByTargetCountsMatchAfterChurn) {
  // Tweens made, killed, finished and orphaned in turn; each kill must see exactly the live ones.
  Engine e;
  std::vector<GameObject*> targets;
  for (int i = 0; i < 8; ++i) targets.push_back(GameObject::Create("t" + std::to_string(i)));
  std::vector<int> live(targets.size(), 0);
  for (int round = 0; round < 30; ++round) {
    for (size_t i = 0; i < targets.size(); ++i) {
      if ((round + i) % 3 == 0) continue;
      // A duration of 100 s is far beyond the 0.8 s ticked in all, so no tween ends by itself and
      // live[i] changes only here and at a kill. In round 0 target 0 is skipped, so its kill must
      // return 0.
      Tweens::Value(0, 1, 100, [](float) {}, targets[i]);
      ++live[i];
    }
    const size_t k = static_cast<size_t>(round) % targets.size();
    EXPECT_EQ(Tweens::Kill(targets[k]), live[k]) << "round " << round;
    live[k] = 0;
    if (round % 4 == 0) e.Tick(0.1f);
  }
  for (size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(Tweens::Kill(targets[i]), live[i]);
  EXPECT_EQ(e.tweens().ActiveCount(), 0u);
}

}  // namespace

namespace {

TEST(Tweens, DurationThatIsNotATimeEndsAtOnce) {
  Engine e;
  LogCapture log;
  GameObject* g = GameObject::Create("g");
  int completes = 0;
  // A NaN duration still takes the tween to its end value and calls OnComplete. This one and the
  // negative duration below log one message each.
  Tweens::LocalMove(g->transform(), {2, 0, 0}, std::nanf("")).OnComplete([&] { ++completes; });
  Tweens::LocalMove(g->transform(), {2, 0, 0}, -1);
  e.Tick(0.1f);
  EXPECT_FLOAT_EQ(g->transform().localPosition.x, 2) << "no NaN written into the transform";
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(log.Count("is not a length of time"), 2u);
}

}  // namespace

namespace {

// Tweens live in slots of a pool that are used again: a handle kept after its tween ended must go
// on describing that tween, never a newer one in the same slot, and may outlive the engine.
TEST(Tweens, KeptHandleIsNeverAnotherTween) {
  Tween kept;
  {
    Engine e;
    GameObject* g = GameObject::Create("g");
    // Two plays of 0.1 s are over well within the four ticks below. The second tween runs on after
    // its only handle is let go.
    kept = Tweens::Value(0, 1, 0.1f, [](float) {}, g).SetLoops(2);
    Tween dropped = Tweens::Value(0, 1, 0.1f, [](float) {}, g);
    dropped = Tween();
    for (int i = 0; i < 4; ++i) e.Tick(0.1f);
    ASSERT_FALSE(kept.IsActive());
    EXPECT_EQ(kept.CompletedLoops(), 2);
    // Enough new tweens to fill every free slot and some: none may take the kept one's.
    std::vector<Tween> fresh;
    // Endless loops keep all 600 alive, so the Kill by target at the end must count exactly these
    // and not the two that ended earlier.
    for (int i = 0; i < 600; ++i) fresh.push_back(Tweens::Value(0, 1, 5, [](float) {}, g).SetLoops(-1));
    e.Tick(0.1f);
    for (const Tween& t : fresh) EXPECT_NE(t.core(), kept.core());
    EXPECT_FALSE(kept.IsActive());
    EXPECT_EQ(kept.CompletedLoops(), 2);
    kept.Kill(true);  // an ended tween: nothing happens
    EXPECT_EQ(Tweens::Kill(g), 600);
  }
  EXPECT_FALSE(kept.IsActive());  // the engine is gone; the handle still answers
}

}  // namespace
