// The joystick, walking, facing, the animation states, the camera and the guide arrow.
#include <cmath>

#include "engine/rig/SkeletonAnimation.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ScreenAds.h"
#include "game/gameplay/WorldText.h"
#include "tests/game/gameplay/PlayWorld.h"

namespace {

using Movement = PlayWorld;

// The drag length moves only the knob: 30 puts it at 330, and 200 is held back to 370 by the
// radius of 70. The direction is a unit vector in both cases, so half a second covers the same
// distance.
TEST_F(Movement, TheHandleStaysWithinTheRadiusAndEveryDragWalksAtOneSpeed) {
  Start();
  JoystickManager* js = JoystickManager::ins();
  ASSERT_EQ(js->JoystickRadius(), 70);
  struct Case {
    float drag;
    float handle;
  } cases[] = {{30, 30}, {200, 70}};
  for (const Case& c : cases) {
    player->transform().SetPosition({2, 2});
    Tick();
    js->Press({300, 200});
    js->Drag({300 + c.drag, 200});
    Vector2 knob = js->joystick->transform().position();
    EXPECT_NEAR(knob.x - 300, c.handle, 1e-3f) << c.drag;
    EXPECT_EQ(Vector2(js->joystickBg->transform().position()), (Vector2{300, 200})) << "the ring stays";
    EXPECT_EQ(js->joystickVec2, (Vector2{1, 0}));
    Wait(0.5f);
    js->JoystickBack();
    EXPECT_NEAR(PlayerPos().x - 2, player->PlayerSpeed() * 0.5f, 0.06f) << c.drag;
  }
  // Letting go must clear the direction as well as move the knob home, or the player would keep
  // walking.
  EXPECT_EQ(js->joystickVec2, Vector2{});
  EXPECT_EQ(Vector2(js->joystick->transform().position()), Vector2(js->joystickBase->transform().position()));
  js->Press({300, 200}, 2);  // a second finger is down
  js->Drag({400, 200});
  EXPECT_EQ(js->joystickVec2, Vector2{}) << "ignored";
}

// The art faces left as drawn, so walking right mirrors it with a scale of -1. Only the sign of x
// matters: the last case goes mostly down, but still turns right.
TEST_F(Movement, FacingFollowsXAndStraightUpShowsTheArtAsDrawn) {
  Start();
  struct Case {
    Vector2 dir;
    float scaleX;
  } cases[] = {{{1, 0}, -1}, {{-1, 0}, 1}, {{0, 1}, 1}, {{0.6f, -0.8f}, -1}};
  for (const Case& c : cases) {
    Walk(c.dir, 0.1f);
    EXPECT_EQ(player->playerLocalScale->transform().localScale.x, c.scaleX) << c.dir.x << "," << c.dir.y;
  }
}

TEST_F(Movement, AnimationStatesFollowMovementAndCarrying) {
  map.items = {Loot({2.6f, 2}, 10)};
  Start();
  // Asks the track again on each call, so every check sees the animation playing at that moment.
  auto anim = [this] { return player->skeleton->state().GetCurrent(0)->AnimationName(); };
  EXPECT_EQ(anim(), "Idle1");
  // The stick is set directly because Walk lets go of it before returning, and the running state
  // would be over by the time it is checked.
  JoystickManager::ins()->joystickVec2 = {0, -1};
  Tick();
  EXPECT_EQ(player->eState, EStateAnimPlayer::Run);
  EXPECT_EQ(anim(), "Run2");
  JoystickManager::ins()->joystickVec2 = {};
  Tick();
  EXPECT_EQ(anim(), "Idle1");
  player->carry->itemCurrent = {Item(0)};
  player->PickUp();
  EXPECT_EQ(anim(), "Idle2");
  EXPECT_TRUE(player->listLaser[2]->activeSelf());
  Walk({0, 1}, 0.1f);
  // Walk ends with a tick on a released stick, so the state has already gone back from moving to
  // standing with a load.
  EXPECT_EQ(player->eState, EStateAnimPlayer::IdlePick);
  player->CheckAnim();
  EXPECT_EQ(anim(), "Idle2");
}

TEST_F(Movement, ReadyAndPauseFreezeThePlayer) {
  Start();
  for (EStateGamePlay s : {EStateGamePlay::Ready, EStateGamePlay::Pause}) {
    // The state is written directly, without ChangeStatePlay, so nothing but the value itself can
    // hold the player still.
    gm->eStateGamePlay = s;
    Vector2 at = PlayerPos();
    Walk({1, 0}, 0.3f);
    EXPECT_EQ(PlayerPos(), at);
    EXPECT_EQ(player->eState, EStateAnimPlayer::Idle);
  }
}

// The wall begins at x = 3 and is as tall as the map, so there is no way round. The upper bound
// keeps the player's body out of it, and the lower one shows that the player did walk up from x =
// 2.
TEST_F(Movement, WallsStopThePlayer) {
  Wall(3, 0, 0.5f, 8);
  Start();
  Walk({1, 0}, 1.5f);
  EXPECT_LT(PlayerPos().x, 3 - 0.25f);
  EXPECT_GT(PlayerPos().x, 2.4f);
}

TEST_F(Movement, TheCameraFollowsWithinTheMap) {
  map.size = {40, 30};
  map.player = {20, 15};
  Start();
  Camera* cam = Camera::main();
  EXPECT_NEAR(cam->transform().position().x, 20, 1e-3f) << "on the player from the start";
  player->transform().SetPosition({22, 15});
  Tick();
  // The player jumped 2 units, and a tenth of that is 0.2.
  EXPECT_NEAR(cam->transform().position().x, 20.2f, 1e-3f) << "a tenth of the way each frame";
  player->transform().SetPosition({0.5f, 0.5f});
  // Two seconds are 120 frames. With a tenth of the gap closed each frame, 0.9 to the power 120
  // leaves almost nothing, so the camera has settled well within the tolerance below.
  Wait(2);
  float halfH = cam->orthographicSize;
  ASSERT_GT(follow->CoveredBottom(), 0) << "the HUD's buttons cover the foot of the screen";
  // Turns covered pixels into world units, the screen height being 2 * halfH units. With halfH 5
  // and 100 of 1000 pixels covered, this is 1 unit, and the camera may sink to y = 4 instead of 5.
  const float below = follow->CoveredBottom() * 2 * halfH / static_cast<float>(Screen::height);
  EXPECT_NEAR(cam->transform().position().y, halfH - below, 1e-2f) << "the view stops at the map's edge, grown by the HUD";
  gm->ChangeStateScene(EStateScene::SceneHome);
  Vector3 at = cam->transform().position();
  player->transform().SetPosition({30, 20});
  Wait(0.5f);
  EXPECT_EQ(cam->transform().position(), at) << "only while playing";
}

// At the map's edges the view goes on by what the HUD and a banner cover, so the player and its name
// tag come clear of the action button below and the status panel above.
TEST_F(Movement, AtTheMapsEdgesThePlayerComesClearOfTheHudAndTheBanner) {
  map.size = {40, 30};
  map.player = {20, 15};
  ScreenAds::Recording ads;
  // Declared after the recording it points to, so it is destroyed first and never outlives it.
  ScreenAds::Scope useAds(&ads);
  for (float banner : {0.f, 90.f}) {
    SCOPED_TRACE(banner);
    // Set before Start, so the run begins with the banner already in place.
    ads.bannerInset = banner;
    Start();
    Camera* cam = Camera::main();
    const float halfH = cam->orthographicSize, upp = 2 * halfH / static_cast<float>(Screen::height);
    // Gives the height in pixels above the bottom of the screen, the unit of the HUD rectangles.
    // With halfH 5, the camera at y = 4 and 0.01 units per pixel, a world y of 0.3 comes out at
    // 130.
    auto onScreen = [&](float worldY) { return (worldY - (cam->transform().position().y - halfH)) / upp; };
    player->transform().SetPosition({20, 0.3f});
    Wait(3);
    const Rect button = RectOf(hud->click->gameObject())->WorldRect();
    EXPECT_GT(button.yMin(), banner) << "the button stands above the banner";
    EXPECT_GT(onScreen(0.3f), button.yMax()) << "the player at the foot of the map stands above the action button";
    player->transform().SetPosition({20, 29.7f});
    Wait(3);
    const Rect status = RectOf(hud->transform().Find("Status")->gameObject())->WorldRect();
    const float tagTop = player->txtName->transform().position().y + player->txtName->fontSize;
    EXPECT_LT(onScreen(tagTop), status.yMin()) << "the name tag at the top of the map shows below the status panel";
    // The map has to go before the next pass, which calls Start again and would otherwise meet the
    // old run.
    gm->DespawnMap();
    Tick();
  }
}

TEST_F(Movement, TheGuideArrowPointsAtLootOrAtTheReceiver) {
  map.items = {Loot({5, 2.45f}, 10)};
  Start();
  Tick();
  EXPECT_EQ(player->guide->targetObjInMap.get(), Item(0)->gameObject());
  // Zero points up and negative angles turn clockwise. The loot is 0.45 above the player's
  // position, and a line from (2, 2) would give about -81.5, so the expected -90 takes that height
  // into account.
  EXPECT_NEAR(player->ArrowTarget()->transform().rotation(), -90, 0.5f) << "to the right";
  player->carry->itemCurrent = {Item(0)};
  player->PickUp();
  EXPECT_EQ(player->guide->targetObjInMap.get(), player->carry->posReceiver.get()) << "hands full: to the receiver";
  // Moved to the player's own x, so the arrow has to turn to zero.
  player->carry->posReceiver->transform().SetPosition({2, 10});
  Tick();
  EXPECT_NEAR(player->ArrowTarget()->transform().rotation(), 0, 0.5f) << "straight above";
}

}  // namespace
