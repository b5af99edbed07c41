// The animation driver: animations start only when they change, the name table, and the rig swap
// behind a fade.
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/rig/SkeletonAnimation.h"
#include "engine/scene/Engine.h"
#include "game/enemies/AnimBase.h"

namespace {
using Anim = Enum::AnimationState;

// Builds a rig with three animations of one second each, where "hit" fires its event at 0.5 s.
// Each rig has the same animation names, so the name table filled once in SetUp still fits after a
// swap; only the rig's own name tells two of them apart.
SkeletonDataAsset Rig(const char* name) {
  auto d = std::make_shared<SkeletonData>();
  d->name = name;
  for (const char* a : {"idle", "walk", "hit"}) {
    AnimationData anim;
    anim.name = a;
    anim.duration = 1;
    if (std::string(a) == "hit") anim.events.push_back({"attack", 0.5f, 0, 0, ""});
    d->animations.push_back(anim);
  }
  d->skins.push_back({"default", {}});
  // Called last, once the animations and the skin are in place.
  d->Finish();
  return d;
}

struct AnimFixture : ::testing::Test {
  Engine engine;
  SkeletonAnimation* rig = nullptr;
  AnimBase* anim = nullptr;
  void SetUp() override {
    GameObject* g = GameObject::Create("Rig");
    rig = g->AddComponent<SkeletonAnimation>();
    rig->skeletonDataAsset = Rig("calm");
    anim = g->AddComponent<AnimBase>();
    anim->skeleton = rig;
    anim->AddAnim(Anim::Idle, "idle");
    anim->AddAnim(Anim::Move, "walk");
    anim->AddAnim(Anim::Move, "hit");  // a second entry for Move: never used
    anim->AddAnim(Anim::Attack, "hit");
  }
  void Tick(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Tick(1.f / 60);
  }
  // The entry on track 0, or null when nothing plays. Its address serves as identity: the same
  // pointer means the animation was not restarted.
  TrackEntry* Playing() { return rig->state().GetCurrent(0); }
};

TEST_F(AnimFixture, StartsOnlyWhatChanges) {
  anim->PlayAnim(Anim::Move, true);
  TrackEntry* walk = Playing();
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->AnimationName(), "walk") << "the first entry of a state wins";
  Tick(10);
  anim->PlayAnim(Anim::Move, true);
  EXPECT_EQ(Playing(), walk) << "the same state with the same loop flag goes on";
  // Ten ticks are about 0.167 s, so a time above 0.1 shows that the second request did not rewind
  // it.
  EXPECT_GT(Playing()->TrackTime(), 0.1);
  anim->PlayAnim(Anim::Move, false);
  ASSERT_NE(Playing(), walk) << "a changed loop flag restarts it";
  EXPECT_FALSE(Playing()->Loop);
  EXPECT_EQ(Playing()->TrackTime(), 0);
  TrackEntry* once = Playing();
  anim->PlayAnim(Anim::Move, false);
  EXPECT_EQ(Playing(), once);
  EXPECT_EQ(anim->CurrAnim(), Anim::Move);
}

TEST_F(AnimFixture, AStateWithoutANameLogsAndStillCounts) {
  LogCapture log;
  // Move2 has no entry in the table. The request is still recorded, and an entry with an empty
  // name takes the track.
  anim->PlayAnim(Anim::Move2, true);
  EXPECT_TRUE(log.Contains("noneanim"));
  EXPECT_EQ(anim->CurrAnim(), Anim::Move2);
  ASSERT_NE(Playing(), nullptr);
  EXPECT_EQ(Playing()->AnimationName(), "");
}

TEST_F(AnimFixture, SwapFadesOutChangesTheRigAndFadesIn) {
  anim->PlayAnim(Anim::Attack, false);
  int oldEvents = 0;
  // Subscribed on the state of the rig that is about to be replaced. That rig leaves after 0.3 s,
  // before its event at 0.5 s could fire, so the count can only rise if the listener outlives it.
  rig->state().Event.Add([&](TrackEntry*, const EventData&) { ++oldEvents; });
  rig->skeleton().color = Color(1, 0, 0, 1);  // a tint the swap must keep
  int frames = 0;
  int doneAt = -1;
  anim->Changer(Rig("angry"), [&] { doneAt = frames; }, 0.3f, 0.3f);
  for (; frames < 60 && doneAt < 0; ++frames) {
    Tick();
    // Nine ticks have run by now, which is 0.15 s of the 0.3 s fade, so alpha should be near 0.5.
    if (frames == 8) {
      EXPECT_NEAR(rig->skeleton().color.a, 0.5f, 0.06f) << "halfway out";
    }
  }
  // 0.6 s at 60 ticks a second makes 36 frames; the tolerance covers the waits between the parts.
  EXPECT_NEAR(doneAt, 36, 2) << "0.3 s out and 0.3 s in, a frame or so per wait";
  EXPECT_EQ(rig->skeleton().Data().name, "angry");
  EXPECT_EQ(rig->skeleton().color, Color(1, 0, 0, 1)) << "tint kept, alpha back to 1";
  EXPECT_EQ(anim->CurrAnim(), Anim::Attack) << "the swap leaves the requested state alone";
  // The new rig plays nothing by itself although the requested state is still Attack. The next
  // request for Attack must therefore not be skipped as unchanged.
  EXPECT_EQ(Playing(), nullptr);
  anim->PlayAnim(Anim::Attack, false);
  ASSERT_NE(Playing(), nullptr) << "right after a swap the same state starts again";
  // 40 ticks are about 0.67 s, past the new rig's event at 0.5 s.
  Tick(40);
  EXPECT_EQ(oldEvents, 0) << "listeners of the old rig's state are gone";
}

TEST_F(AnimFixture, ASwapOfNoLengthOrOfANonNumberEndsAtOnce) {
  bool done = false;
  // One length is zero and the other is not a number; neither may leave the fade waiting for ever.
  anim->Changer(Rig("angry"), [&] { done = true; }, 0, std::nanf(""));
  Tick(3);
  EXPECT_TRUE(done);
  EXPECT_EQ(rig->skeleton().color.a, 1);
}

}  // namespace
