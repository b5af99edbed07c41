// Selling at the receiver, the coin goal and the one result of a run.
#include "engine/ui/Text.h"
#include "game/gameplay/DropItem.h"
#include "tests/game/gameplay/PlayWorld.h"

namespace {

// Adds a receiver close by and two ways to sell. SellNow stops on the frame of the sale, for tests
// that time what follows it; SellWhatIsCarried walks in and out again, for tests that only need
// the sale done.
class Sale : public PlayWorld {
 protected:
  // The player stands at the receiver's edge, so walking right enters it.
  void SetUp() override {
    // The base set-up comes first because it writes its own far receiver into the map, which would
    // replace the one given here.
    PlayWorld::SetUp();
    map.receiver = {4.2f, 1, 1.6f, 2};
    map.receiverDrop = {5, 2};
  }
  /// Walks into the receiver and stops on the frame the sale happens.
  void SellNow() {
    player->transform().SetPosition({2, 2});
    JoystickManager::ins()->joystickVec2 = {1, 0};
    // Runs until the list of sold items grows past the count from the last call. The limit of 120
    // frames, two seconds, ends the loop when no sale comes, and the test then fails on its own
    // checks.
    for (int i = 0; i < 120 && hud->Run()->itemSell.size() == sold_; ++i) Tick();
    JoystickManager::ins()->joystickVec2 = {};
    sold_ = hud->Run()->itemSell.size();
  }
  size_t sold_ = 0;
  void SellWhatIsCarried() {
    player->transform().SetPosition({2, 2});
    Walk({1, 0}, 0.6f);
    // Steps back for longer than it walked in, so the player ends up outside and the next call
    // enters the receiver anew.
    Walk({-1, 0}, 0.7f);
  }
  void Take(size_t item) {
    // Placed at the front so that PickUp takes this item even when others are in range.
    player->carry->itemCurrent.insert(player->carry->itemCurrent.begin(), Item(item));
    player->PickUp();
  }
};

// The first sale brings 30 and leaves the game in play; the second makes 75, passes the goal of 70
// and pauses it. The waits of 1.9 s and then 0.2 s close in on the two-second delay from both
// sides.
TEST_F(Sale, ThirtyAndFortyFiveTowardSeventyWinWithFiveToSpare) {
  map.items = {Loot({2.5f, 2}, 30), Loot({1.5f, 2}, 45)};
  Start(70);
  LogCapture log;
  Take(0);
  SellNow();
  EXPECT_EQ(hud->CoinCurrent(), 30);
  EXPECT_TRUE(Item(0)->isSell);
  EXPECT_EQ(Sound().Count(AudioManager::SFX_ITEMSELL), 1);
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Play);
  Take(1);
  SellNow();
  EXPECT_EQ(hud->CoinCurrent(), 75);
  EXPECT_TRUE(gm->MapControllerActive()->objfireWork->activeSelf());
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause);
  EXPECT_EQ(hud->CointExcessInMap(), 5);
  Wait(1.9f);
  EXPECT_FALSE(log.Contains("UiManager: OpenWin")) << "the win is asked for 2 s after the target";
  Wait(0.2f);
  EXPECT_TRUE(log.Contains("UiManager: OpenWin"));
  Wait(2.1f);
  EXPECT_EQ(hud->txtCoinPlayer->text, "75/<color=green>70</color>");
  EXPECT_EQ(hud->PayExcess(), 5);
  EXPECT_EQ(hud->PayExcess(), 0) << "paid once";
}

// The first sale hits the goal exactly, so the excess is 70 - 70 = 0. It has to stay 0 when the
// second sale raises the coins to 170.
TEST_F(Sale, ARunHasOneResult) {
  map.items = {Loot({2.5f, 2}, 70), Loot({1.5f, 2}, 100)};
  Start(70);
  LogCapture log;
  Take(0);
  SellWhatIsCarried();
  ASSERT_TRUE(hud->IsWinLatched());
  // A later sale changes neither the excess nor the number of wins asked for.
  gm->ChangeStatePlay(EStateGamePlay::Play);
  // Play was switched back on because the win paused the game, and a paused player cannot walk to
  // the receiver.
  Take(1);
  SellWhatIsCarried();
  EXPECT_EQ(hud->CoinCurrent(), 170);
  EXPECT_EQ(hud->CointExcessInMap(), 0);
  // A death in the wait for the win popup decides nothing.
  player->healthManager->TakeDamage(1000);
  Wait(2.5f);
  EXPECT_EQ(log.Count("UiManager: OpenWin"), 1u);
  EXPECT_FALSE(log.Contains("UiManager: OpenLose"));
  EXPECT_FALSE(log.Contains("UiManager: OpenRevive"));
}

TEST_F(Sale, TheDelayedWinOfARunThatEndedDoesNothing) {
  map.items = {Loot({2.5f, 2}, 80)};
  Start(70);
  LogCapture log;
  Take(0);
  SellWhatIsCarried();
  ASSERT_TRUE(hud->IsWinLatched());
  gm->ChangeStateScene(EStateScene::SceneHome);
  gm->DespawnMap();
  Start(70);  // another run within the two seconds
  // Long enough for the first run's two-second delay to end inside the second run, where a
  // leftover call would open the win popup.
  Wait(2.5f);
  EXPECT_FALSE(log.Contains("UiManager: OpenWin"));
  EXPECT_FALSE(hud->IsWinLatched());
}

TEST_F(Sale, APlayerWhoDiedCannotWinByALaterSale) {
  map.items = {Loot({2.5f, 2}, 80)};
  Start(70);
  LogCapture log;
  Take(0);
  player->healthManager->TakeDamage(1000);
  // The loot reaches the receiver after the fall (a sale already on its way).
  player->carry->dropItem->DropItemReceviver({Item(0)});
  // The 80 coins are over the goal of 70, so it is the earlier death, not a lack of coins, that
  // stops the win.
  EXPECT_EQ(hud->CoinCurrent(), 80) << "the sale counts";
  EXPECT_FALSE(hud->IsWinLatched()) << "but wins nothing";
  EXPECT_FALSE(gm->MapControllerActive()->objfireWork->activeSelf());
  Wait(2.5f);
  EXPECT_FALSE(log.Contains("UiManager: OpenWin"));
  EXPECT_TRUE(log.Contains("UiManager: OpenRevive")) << "the fall decides the run";
}

TEST_F(Sale, OnlyACartOrOnlyAWeaponSellsNothing) {
  for (ItemKind kind : {ItemKind::Cart, ItemKind::Melee}) {
    map.items = {Of(kind, {2.5f, 2}, kind == ItemKind::Cart ? 30 : 22, 3, 3)};
    Start(70);
    player->PickUp();
    ASSERT_EQ(player->carry->itemPick.size(), 1u);
    // The sound count is taken per pass and compared afterwards, so earlier sounds do not matter.
    int sells = Sound().Count(AudioManager::SFX_ITEMSELL);
    SellWhatIsCarried();
    EXPECT_EQ(player->carry->itemPick.size(), 1u) << ItemKindName(kind);
    EXPECT_EQ(Sound().Count(AudioManager::SFX_ITEMSELL), sells);
    EXPECT_EQ(hud->CoinCurrent(), 0);
    // The hands stay full, so the button must keep the action that belongs to the thing carried.
    EXPECT_EQ(hud->eStateClick, kind == ItemKind::Cart ? EStateClick::Drop : EStateClick::AttackMelee);
    gm->DespawnMap();
    Tick();
  }
}

TEST_F(Sale, ACartSellsItsLootAndIsKept) {
  map.items = {Of(ItemKind::Cart, {2.6f, 2}, 30, 3), Loot({1.4f, 2}, 10), Loot({2, 2.7f}, 15)};
  Start(70);
  player->PickUp();
  Wait(0.1f);
  player->PickUp();
  player->PickUp();
  ASSERT_EQ(player->carry->itemPick.size(), 3u);
  SellWhatIsCarried();
  // The two loots make 10 + 15 = 25, well below the goal, so the run goes on and the cart can be
  // checked in play.
  EXPECT_EQ(hud->CoinCurrent(), 25);
  ASSERT_EQ(player->carry->itemPick.size(), 1u);
  EXPECT_TRUE(player->carry->isCart);
  EXPECT_EQ(hud->eStateClick, EStateClick::Drop);
  // Index 0 is the cart, which is kept, so only the loots are looked at.
  for (size_t i : {1u, 2u}) {
    // Sold loot lies in the receiver's area, drawn one step above its tray, and stays put.
    Vector3 local = Item(i)->transform().localPosition;
    // The position is relative to the receiver, the item's parent, so 0.8 to either side is half
    // of its width of 1.6.
    EXPECT_GE(local.x, -0.8f);
    EXPECT_LE(local.x, 0.8f);
    EXPECT_GE(local.y, -0.7f);
    EXPECT_LE(local.y, 0.15f);
    EXPECT_EQ(Item(i)->transform().parent(), &player->carry->posReceiver->transform());
  }
}

TEST_F(Sale, TheBreakClockOpensTheBreakAfterAMinuteOfUnpausedPlay) {
  Start(70);
  LogCapture log;
  EXPECT_FALSE(hud->isShowAdsBreak) << "disarmed until a pause or an ad arms it";
  Wait(2);
  EXPECT_EQ(hud->TimeCurrent(), 0.f);
  // This starts the clock, which the two seconds before it left at zero.
  hud->ResetTime();
  Wait(30);
  gm->ChangeStatePlay(EStateGamePlay::Pause);
  Wait(40);
  EXPECT_NEAR(hud->TimeCurrent(), 30, 0.1f) << "the clock stops while paused";
  gm->ChangeStatePlay(EStateGamePlay::Ready);
  Wait(40);
  EXPECT_NEAR(hud->TimeCurrent(), 30, 0.1f) << "and while the booster offer counts down";
  EXPECT_FALSE(log.Contains("OpenBreakTIme"));
  gm->ChangeStatePlay(EStateGamePlay::Play);
  // 30 s from before the pause and 29.5 s now make 59.5 s, just short of the minute; the next
  // second crosses it.
  Wait(29.5f);
  EXPECT_FALSE(log.Contains("OpenBreakTIme"));
  Wait(1.0f);
  EXPECT_TRUE(log.Contains("OpenBreakTIme"));
  // Opening the break disarms the clock again, so it does not open a second time by itself.
  EXPECT_FALSE(hud->isShowAdsBreak);
}

TEST_F(Sale, ThePauseButtonWorksOnlyInPlay) {
  Start(70);
  LogCapture log;
  // Three clicks, one in each state, may open the popup just once.
  for (EStateGamePlay s : {EStateGamePlay::Ready, EStateGamePlay::Pause, EStateGamePlay::Play}) {
    gm->eStateGamePlay = s;
    hud->OnClickPause();
  }
  EXPECT_EQ(log.Count("OpenPause"), 1u);
}

}  // namespace
