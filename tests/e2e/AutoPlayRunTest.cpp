// The --autoplay bot on the home screen: a map whose card is off the edge of the list is dragged
// into view and started, wherever the list stood.
#include <gtest/gtest.h>

#include "app/AutoPlay.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/GameManager.h"
#include "game/ui/UiHome.h"
#include "game/ui/UiManager.h"
#include "tests/support/AdRun.h"

namespace {

using BotRun = AdRun;

// Only the AdMob networks, filling at once.
const char* kInventory = R"({"networks": {"admob": {"init": 0.1, "default": {"fill": 1, "latency": 0.1, "ecpm": 1, "show": 1}}}})";

// A drag released while the finger still moved flung the list past the card; the bot dragged it
// back and forth for ever and never started the map. The list stands at its left end, or its right.
class BotHome : public BotRun, public ::testing::WithParamInterface<float> {};

TEST_P(BotHome, StartsAMapWhoseCardIsOffTheEdgeOfTheList) {
  maps = {{0, "Grandma's House", false, true},  {1, "Corner Shop", false, true}, {2, "Night Museum", false, true},
          {3, "Old Mansion", false, true},       {4, "Bank Vault", false, false}, {5, "Royal Palace", true, false},
          {6, "Midnight Casino", true, false}};
  Start(kInventory);
  AutoPlay bot({});
  Run(2);
  ui->home->scrollRect->SetHorizontalNormalizedPosition(GetParam());
  Run(30, &bot, [this] { return gm->eStateScene == EStateScene::ScenePlay; });
  ASSERT_EQ(gm->eStateScene, EStateScene::ScenePlay) << "the bot is still at home: " << bot.doing();
  EXPECT_EQ(gm->indexMap, 4);
}

INSTANTIATE_TEST_SUITE_P(ListAt, BotHome, ::testing::Values(0.f, 1.f), [](const auto& info) { return info.param == 0 ? "left_end" : "right_end"; });

}  // namespace
