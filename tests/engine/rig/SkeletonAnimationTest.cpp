// Rig playback: events at their times with loops and time scales, completion, skins and tints as
// a renderer sees them, rig swaps dropping old listeners.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/rig/SkeletonAnimation.h"
#include "engine/scene/Engine.h"
#include "engine/time/Time.h"

namespace {

EventData Ev(const char* name, float time) {
  EventData e;
  e.name = name;
  e.time = time;
  return e;
}

// Builds the rig most tests share. "Attack" lasts 1 s, with events at its very start, at 0.33 and
// at its very end, so both boundaries get tested; its one motion moves the arm by (0, 1), turns it
// by 90 and widens it by 0.5. "Skin7" lists the hat before the body although the hat has the
// higher draw order, which lets a test tell list order from draw order.
SkeletonDataAsset Rig(const std::string& name = "frog") {
  auto d = std::make_shared<SkeletonData>();
  d->name = name;
  AnimationData attack;
  attack.name = "Attack";
  attack.duration = 1;
  attack.events = {Ev("start", 0), Ev("hit", 0.33f), Ev("end", 1)};
  attack.motions = {{"arm", {0, 1}, 90, {0.5f, 0}, 1, 0}};
  AnimationData idle;
  idle.name = "Idle";
  idle.duration = 2;
  d->animations = {attack, idle};
  RigPart body{"body", RigShape::Circle, {0, 0}, {1, 1}, 0, {}, 0, Color::Hex(0x336633), 0};
  RigPart arm{"arm", RigShape::RoundedRect, {0.5f, 0}, {0.6f, 0.2f}, 0.1f, {}, 0, Color::white(), 1};
  RigPart hat{"hat", RigShape::Polygon, {0, 0.6f}, {1, 1}, 0, {{-0.3f, 0}, {0.3f, 0}, {0, 0.4f}}, 0, Color::red(), 2};
  d->skins = {{"Skin4", {body, arm}}, {"Skin7", {hat, body}}};
  d->Finish();
  return d;
}

// Counts events by name and notes the tick of each name's first one: the post-increment yields 0
// only the first time. The test's loop advances tick, so a listener can stamp the current step.
// The listeners capture this, so the recorder has to stay where it is while the state can still
// raise events.
struct Recorder {
  std::map<std::string, int> count;
  std::map<std::string, int> firstTick;
  int completes = 0;
  int tick = 0;
  void Attach(AnimationState& s) {
    s.Event.Add([this](TrackEntry*, const EventData& e) {
      if (!count[e.name]++) firstTick[e.name] = tick;
    });
    s.Complete.Add([this](TrackEntry*) { ++completes; });
  }
};

struct EventCase {
  const char* name;
  bool loop;
  float timeScale;
  int ticks;  // of 0.1 s
  int start, hit, end, completes;
  // Left at 0 and not checked when no "hit" is expected.
  int hitTick;  // tick in which "hit" first fires
};

// GoogleTest finds this overload by argument lookup and prints the case's name in place of its raw
// bytes.
void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class RigEvents : public ::testing::TestWithParam<EventCase> {};

TEST_P(RigEvents, FireAsTimeCrossesThem) {
  const EventCase& c = GetParam();
  Engine e;
  auto* go = GameObject::Create("boss");
  auto* sk = go->AddComponent<SkeletonAnimation>();
  sk->skeletonDataAsset = Rig();
  sk->Initialize();
  Recorder r;
  r.Attach(sk->state());
  // The recorder is attached before this call, so it would hear anything raised here. The
  // "stopped" case expects no "start", which means the event at time 0 waits for the clock to
  // move.
  TrackEntry* entry = sk->state().SetAnimation(0, "Attack", c.loop);
  EXPECT_EQ(entry->Loop, c.loop);
  sk->timeScale = c.timeScale;
  for (r.tick = 1; r.tick <= c.ticks; ++r.tick) e.Tick(0.1f);
  EXPECT_EQ(r.count["start"], c.start);
  EXPECT_EQ(r.count["hit"], c.hit);
  EXPECT_EQ(r.count["end"], c.end);
  EXPECT_EQ(r.completes, c.completes);
  if (c.hit) {
    EXPECT_EQ(r.firstTick["hit"], c.hitTick);
  }
}

// "once" moves 0.1 s a tick, so 0.33 is crossed in tick 4, between 0.3 and 0.4; at half speed it
// falls between 0.30 and 0.35, in tick 7, and 15 ticks reach only 0.75, short of "end". The moving
// loop cases all cover 2.4 s: "start" at 0, 1 and 2, "hit" at 0.33, 1.33 and 2.33, "end" and
// completion at 1 and 2. The big step does this in a single tick, so no loop in between may be
// skipped.
INSTANTIATE_TEST_SUITE_P(Rig, RigEvents,
                         ::testing::Values(EventCase{"once", false, 1, 15, 1, 1, 1, 1, 4},
                                           EventCase{"once_half_speed", false, 0.5f, 15, 1, 1, 0, 0, 7},
                                           EventCase{"loop", true, 1, 24, 3, 3, 2, 2, 4},
                                           EventCase{"loop_double_speed", true, 2, 12, 3, 3, 2, 2, 2},
                                           EventCase{"loop_one_big_step", true, 24, 1, 3, 3, 2, 2, 1},
                                           EventCase{"stopped", true, 0, 10, 0, 0, 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Rig, ListenerMaySwitchAnimationFromAnEvent) {
  Engine e;
  auto* sk = GameObject::Create("boss")->AddComponent<SkeletonAnimation>();
  sk->skeletonDataAsset = Rig();
  sk->Initialize();
  int ends = 0;
  sk->state().Event.Add([&](TrackEntry*, const EventData& ev) {
    // Replaces the entry whose events are being walked at that moment, so the update has to notice
    // the change before it raises the next one.
    if (ev.name == "hit") sk->state().SetAnimation(0, "Idle", true);
    if (ev.name == "end") ++ends;
  });
  sk->state().SetAnimation(0, "Attack", false);
  sk->state().Update(5);  // one step past everything: the switch at "hit" stops the rest
  EXPECT_EQ(sk->state().GetCurrent(0)->AnimationName(), "Idle");
  EXPECT_EQ(ends, 0);
}

TEST(Rig, ReinitialisingDropsListenersAndAnimation) {
  Engine e;
  auto* sk = GameObject::Create("duck")->AddComponent<SkeletonAnimation>();
  sk->skeletonDataAsset = Rig("duck1");
  sk->Initialize();
  int heard = 0;
  sk->state().Event.Add([&](TrackEntry*, const EventData&) { ++heard; });
  sk->state().SetAnimation(0, "Attack", true);
  // A fully transparent tint, so that the white expected below can only come from the reset.
  sk->skeleton().color = {1, 1, 1, 0};
  sk->skeletonDataAsset = Rig("duck2");
  sk->Initialize(true);
  EXPECT_EQ(sk->state().GetCurrent(0), nullptr);
  EXPECT_EQ(sk->skeleton().color, Color::white());
  EXPECT_EQ(sk->skeleton().Data().name, "duck2");
  // Playing "Attack" on the new state raises events again, so the zero below means the old
  // listener is gone and not that nothing happened.
  sk->state().SetAnimation(0, "Attack", true);
  for (int i = 0; i < 20; ++i) e.Tick(0.1f);
  EXPECT_EQ(heard, 0);
}

TEST(Rig, ARigReplacedTwiceFromItsOwnEventFinishesTheUpdateSafely) {
  Engine e;
  auto* sk = GameObject::Create("boss")->AddComponent<SkeletonAnimation>();
  sk->skeletonDataAsset = Rig();
  sk->Initialize();
  int replaced = 0;
  // The callback reads its captured sk again after the first Initialize has replaced the state
  // that owns the listener, so the old state must live until the callback returns. Replacing twice
  // rules out keeping just the latest predecessor alive.
  sk->state().Event.Add([&](TrackEntry*, const EventData&) {
    ++replaced;
    sk->Initialize(true);  // the state raising this event is replaced...
    sk->Initialize(true);  // ...and so is its successor, within the same update
  });
  sk->state().SetAnimation(0, "Attack", true);
  for (int i = 0; i < 10; ++i) e.Tick(0.1f);
  EXPECT_EQ(replaced, 1) << "the new states have no listener";
  EXPECT_EQ(sk->state().GetCurrent(0), nullptr);
}

TEST(Rig, SkinAndTintReachTheDrawnParts) {
  Engine e;
  auto* sk = GameObject::Create("player")->AddComponent<SkeletonAnimation>();
  sk->skeletonDataAsset = Rig();
  sk->Initialize();
  auto parts = sk->CurrentParts();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].part->name, "body");
  EXPECT_EQ(sk->skeleton().Skin(), "Skin4");  // the first skin by default

  ASSERT_TRUE(sk->skeleton().SetSkin("Skin7"));
  // The tint multiplies each part's own colour: the hat is red already and stays red, while the
  // body's green is multiplied by 0.
  sk->skeleton().SetColor({1, 0, 0, 0.5f});
  parts = sk->CurrentParts();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].part->name, "body");  // draw order, not list order
  EXPECT_EQ(parts[1].part->shape, RigShape::Polygon);
  EXPECT_EQ(parts[1].color, (Color{1, 0, 0, 0.5f}));
  EXPECT_FLOAT_EQ(parts[0].color.g, 0);  // green body tinted red

  // A failed SetSkin reports false, logs the name and leaves the present skin in place.
  LogCapture log;
  EXPECT_FALSE(sk->skeleton().SetSkin("Skin99"));
  EXPECT_EQ(sk->skeleton().Skin(), "Skin7");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Skin99"));

  sk->state().SetAnimation(0, "Attack", true);
  // One wave spans the 1 s animation, so 0.25 s is where its sine reaches 1.
  e.Tick(0.25f);  // a quarter wave: the arm is at its full swing
  nlohmann::json dump;
  sk->DumpState(dump);
  EXPECT_EQ(dump["animation"], "Attack");
  EXPECT_EQ(dump["skin"], "Skin7");
  EXPECT_FLOAT_EQ(dump["color"][3].get<float>(), 0.5f);
  EXPECT_NEAR(dump["time"].get<float>(), 0.25f, 1e-5f);
  EXPECT_EQ(dump["loop"], true);
  // "Skin7" has no arm, so the skin goes back to "Skin4" to see the motion; the animation keeps
  // its time across the switch. The arm rests at y 0, rotation 0 and scale 1, and the full swing
  // adds 1, 90 and 0.5.
  sk->skeleton().SetSkin("Skin4");
  parts = sk->CurrentParts();
  EXPECT_NEAR(parts[1].position.y, 1, 1e-4f);
  EXPECT_NEAR(parts[1].rotation, 90, 1e-3f);
  EXPECT_NEAR(parts[1].scale.x, 1.5f, 1e-4f);
}

TEST(Rig, UnknownAnimationPlaysAsEmpty) {
  Engine e;
  LogCapture log;
  auto* sk = GameObject::Create("boss")->AddComponent<SkeletonAnimation>();
  sk->skeletonDataAsset = Rig();
  sk->Initialize();
  // A name the rig lacks still yields an entry, so callers can use the result. It completes once,
  // not again on the second tick.
  TrackEntry* t = sk->state().SetAnimation(0, "", false);
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->Loop);
  int completes = 0;
  sk->state().Complete.Add([&](TrackEntry*) { ++completes; });
  e.Tick(0.1f);
  e.Tick(0.1f);
  EXPECT_EQ(completes, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no animation named ''"));
}

TEST(Rig, UiVariantPlaysWhilePaused) {
  Engine e;
  auto* ui = GameObject::Create("preview")->AddComponent<SkeletonGraphic>();
  auto* world = GameObject::Create("boss")->AddComponent<SkeletonAnimation>();
  // A braced list in a range-for needs a single element type, hence the cast of the derived
  // pointer to its base.
  for (SkeletonAnimation* s : {static_cast<SkeletonAnimation*>(ui), world}) {
    s->skeletonDataAsset = Rig();
    s->Initialize();
    s->state().SetAnimation(0, "Idle", true);
  }
  Time::timeScale = 0;
  // With the time scale at 0 the scaled step is 0 and the unscaled one 0.5, so only the UI rig
  // advances.
  e.Tick(0.5f);
  Time::timeScale = 1;
  EXPECT_NEAR(ui->state().GetCurrent(0)->AnimationTime(), 0.5f, 1e-5f);
  EXPECT_EQ(world->state().GetCurrent(0)->AnimationTime(), 0.f);
}

TEST(Rig, LoadsFromJsonAndSurvivesBadEntries) {
  LogCapture log;
  // Good and bad entries are mixed to show that a bad one costs only itself. The nameless event,
  // the nameless animation, the skin that is a plain string and the point "x" are dropped. Other
  // faults are repaired: the event at 9 moves to the end at 0.8, the duration of -3 becomes 0, and
  // the colour "purple" falls back to white with a log line.
  auto j = nlohmann::json::parse(R"({
    "defaultSkin": "Skin2",
    "animations": [
      {"name": "Attack", "duration": 0.8, "events": [{"name": "hit", "time": 0.5}, {"name": "late", "time": 9}, {"time": 1}],
       "motions": [{"part": "arm", "move": [0, 0.2], "rotate": 30}]},
      {"duration": 1},
      {"name": "Broken", "duration": -3}
    ],
    "skins": [
      {"name": "Skin1", "parts": [{"name": "body", "shape": "circle", "color": "#ff0000"}]},
      {"name": "Skin2", "parts": [{"name": "body", "shape": "blob", "size": [2, 1], "color": "purple"},
                                   {"name": "tail", "shape": "polygon", "points": [[0, 0], [1, 0], [0, 1], "x"]}]},
      "nonsense"
    ]})");
  auto d = SkeletonData::FromJson(j, "boss");
  ASSERT_EQ(d->animations.size(), 2u);
  const AnimationData* a = d->FindAnimation("Attack");
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->events.size(), 2u);
  EXPECT_FLOAT_EQ(a->events[1].time, 0.8f);  // clamped into the animation
  EXPECT_FLOAT_EQ(d->FindAnimation("Broken")->duration, 0);
  EXPECT_EQ(d->DefaultSkinName(), "Skin2");
  EXPECT_EQ(d->skins.size(), 2u);
  EXPECT_EQ(d->FindSkin("Skin1")->parts[0].color, Color::red());
  EXPECT_EQ(d->FindSkin("Skin2")->parts[0].color, Color::white());
  EXPECT_EQ(d->FindSkin("Skin2")->parts[1].points.size(), 3u);
  EXPECT_TRUE(log.Contains("unknown shape"));
  EXPECT_TRUE(log.Contains("bad colour"));
  // A document that is not an object still gives a usable, empty rig instead of null.
  EXPECT_EQ(SkeletonData::FromJson(nlohmann::json::array(), "x")->animations.size(), 0u);
}

}  // namespace
