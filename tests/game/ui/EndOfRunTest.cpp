// The win popup's pay-out and its coins, the revive offer and its countdown, the lose popup and
// the break-time popup.
#include <gtest/gtest.h>

#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/RunState.h"
#include "tests/game/ui/ScreenFixture.h"

namespace {

// Starts each test inside a running map 1. The base SetUp goes first because the helpers here use
// the game and screens it prepares, and a failed ASSERT in SetUp makes gtest skip the test body.
struct EndOfRun : ScreenFixture {
  void SetUp() override {
    ScreenFixture::SetUp();
    std::string why;
    ASSERT_TRUE(StartMapDirect(1, why)) << why;
    Frames(1);
  }
  /// Sells loot worth the target plus `extra` and stops the HUD's own way to the win popup, so
  /// that the test opens it.
  void MeetTarget(int extra) {
    UiPlay* hud = ui->play.get();
    ItemInGame* item = gm->MapControllerActive()->listItemInMap.front().get();
    // The single item is worth the target plus the extra, and it replaces the whole sold list, so
    // the excess is exact: an extra of 40 pays 40, and 0 just meets the target, which still wins.
    item->coinItem = hud->CoinNeed() + extra;
    hud->Run()->itemSell = {item};
    hud->CheckWin(true);
    // Cancelling comes after CheckWin so that it catches what that call scheduled. The win latch
    // must survive it, as the next line asserts.
    hud->Run()->CancelInvoke();
    ASSERT_TRUE(hud->IsWinLatched());
  }
  // Looks the map up by id, not by position, and falls back to one shared empty entry when the id
  // is absent. The result refers into the live record, so it shows the current values without a
  // copy.
  const DataGame::ListMap& Entry(int id) {
    for (auto& m : gm->DataPlayer().listMap)
      if (m.idMap == id) return m;
    static DataGame::ListMap none;
    return none;
  }
  /// The record as stored, not as held in memory.
  DataGame::DataPlayer Stored() { return DataGame::FromJson(Prefs::GetString("Data")).value_or(DataGame::DataPlayer{}); }
};

TEST_F(EndOfRun, TheWinPaysExactlyTheExcessAtTwoSecondsAndTakesTapsFromTwoPointTwo) {
  struct Case {
    int map, excess;
  };
  for (Case c : {Case{1, 40}, Case{2, 0}}) {
    SCOPED_TRACE(c.excess);
    if (gm->indexMap != c.map) {
      std::string why;
      ASSERT_TRUE(StartMapDirect(c.map, why)) << why;
      Frames(1);
    }
    const int before = gm->DataPlayer().coin;
    MeetTarget(c.excess);
    PopUpWin* w = ui->win.get();
    w->Init();
    // Times add up from Init: 0.9 s, 1.9 s with nothing paid, 2.05 s paid, 2.25 s taps accepted,
    // 4.05 s balance counted up. Changing one step shifts all the later checks.
    Run(0.9f);
    EXPECT_EQ(w->txtCoinCurrent->text, "<color=yellow>$ 0</color>");
    Run(1.0f);
    EXPECT_EQ(gm->DataPlayer().coin, before) << "nothing is paid before 2 s";
    EXPECT_FALSE(Entry(c.map).isWinMap);
    Run(0.15f);
    EXPECT_EQ(w->txtCoinCurrent->text, "<color=yellow>$ " + std::to_string(c.excess) + "</color>");
    EXPECT_EQ(gm->DataPlayer().coin, before + c.excess);
    EXPECT_EQ(Stored().coin, before + c.excess);
    EXPECT_TRUE(Stored().listMap[static_cast<size_t>(c.map)].isWinMap);
    EXPECT_FALSE(Stored().listMap[static_cast<size_t>(c.map) + 1].islock) << "the next map opens";
    // The record already holds the new balance, while the label still shows the old one and
    // catches up later. The pay-out does not depend on the animation finishing.
    EXPECT_EQ(w->txtCoinHave->text, "<color=green>$ " + std::to_string(before) + "</color>");

    w->OnClickTapToContinue();  // 2.05 s: the coins are still flying
    EXPECT_TRUE(w->IsOpen());
    EXPECT_FALSE(w->isBlock);
    Run(0.2f);
    // Despite its name, isBlock is false while taps are ignored and becomes true once they are
    // accepted.
    EXPECT_TRUE(w->isBlock);
    EXPECT_TRUE(w->imgNext->gameObject()->activeSelf());
    for (auto& coin : w->objectPool) EXPECT_FALSE(coin->activeSelf());
    Run(1.8f);
    EXPECT_EQ(w->txtCoinHave->text, "<color=green>$ " + std::to_string(before + c.excess) + "</color>");
    w->OnClickTapToContinue();
    EXPECT_EQ(gm->eStateScene, EStateScene::SceneHome);
    EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Ready);
    EXPECT_EQ(gm->MapControllerActive(), nullptr);
    EXPECT_TRUE(ui->home->gameObject()->activeSelf());
    EXPECT_FALSE(w->IsOpen());
    Frames(1);
  }
}

TEST_F(EndOfRun, TheSecondWinReusesTheTenCoinsAndLeavingTheFirstWinLetsInterstitialsBegin) {
  WithAds();
  MeetTarget(10);
  PopUpWin* w = ui->win.get();
  w->Init();
  ASSERT_EQ(w->objectPool.size(), 10u);
  // Keeps the addresses only for comparison after the second win; the pool goes on owning the
  // coins.
  std::vector<GameObject*> first;
  for (auto& c : w->objectPool) first.push_back(c.get());
  Run(0.3f);
  int flying = 0;
  for (auto& c : w->objectPool) flying += c->activeSelf();
  EXPECT_EQ(flying, 10);
  Run(2.2f);
  // At 2.5 s the popup accepts taps but has not been left. The flag changes on leaving it, not on
  // winning or being paid.
  EXPECT_EQ(Prefs::GetInt(PopUpWin::kKeyOpenGame), 0);
  w->OnClickTapToContinue();
  EXPECT_EQ(Prefs::GetInt(PopUpWin::kKeyOpenGame), 1);
  Run(0.5f);

  std::string why;
  ASSERT_TRUE(StartMapDirect(2, why)) << why;
  Frames(1);
  MeetTarget(10);
  w->Init();
  Run(0.1f);
  ASSERT_EQ(w->objectPool.size(), 10u);
  // Equal addresses prove the same objects are reused, and the child count below proves that no
  // extra coins were created beside the pool.
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(w->objectPool[i].get(), first[i]);
  EXPECT_EQ(w->pos->transform().childCount(), 10);
  EXPECT_EQ(ads.Count("Interstitial(capped)"), 2) << "each opening asks; the waterfall decides";
}

TEST_F(EndOfRun, TheReviveCountsThreeTwoOneZeroAndTheLosePopupFollowsOneAndAHalfSecondsLater) {
  // Set beforehand so that the check after the lose popup opens has something to see cleared.
  gm->isShield = true;
  ui->OpenRevive();
  PopUpRevive* r = ui->revive.get();
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause);
  EXPECT_TRUE(r->isReTime);
  // Reads the number in the middle of each second, at 0.5, 1.5 and 2.5 s, so that a frame more or
  // less around the change cannot matter.
  for (const char* shown : {"3", "2", "1"}) {
    Run(0.5f);
    EXPECT_EQ(r->txtCountTime->text, shown);
    Run(0.5f);
  }
  Frames(2);
  EXPECT_EQ(r->txtCountTime->text, "0");
  EXPECT_FALSE(r->IsOpen());
  EXPECT_FALSE(r->isReTime);
  EXPECT_TRUE(ui->door->gameObject()->activeSelf());
  EXPECT_EQ(ui->door->imgTxt->sprite, ui->door->spriteTxtFalse);
  // The lose popup must still be closed 1.4 s after the door appears and open at 1.55 s, which
  // brackets the delay of one and a half seconds.
  Run(1.4f);
  EXPECT_FALSE(ui->lose->IsOpen());
  Run(0.15f);
  EXPECT_TRUE(ui->lose->IsOpen());
  EXPECT_FALSE(gm->isShield) << "the lose popup clears the boosters";

  Run(0.3f);
  Tap(ui->lose->btnContinue.get());
  EXPECT_EQ(gm->eStateScene, EStateScene::SceneHome);
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Ready);
  EXPECT_EQ(gm->MapControllerActive(), nullptr);
  EXPECT_TRUE(ui->home->gameObject()->activeSelf());
}

TEST_F(EndOfRun, ContinueStopsTheCountdownAndOnlyARewardRevives) {
  struct Case {
    const char* label;
    bool ads;
    ScreenAds::Recording::Rewarded answer;
    bool revived;
  };
  using R = ScreenAds::Recording::Rewarded;
  // The rows share one game. A refused revive ends in the lose popup, whose button removes the
  // map, so the next row starts a new one; the rewarded row keeps its map, and the third row
  // carries on in it.
  for (Case c : {Case{"no ad system", false, R::Refuse, false}, Case{"reward", true, R::Grant, true},
                 Case{"closed without reward", true, R::Refuse, false}}) {
    SCOPED_TRACE(c.label);
    if (!gm->MapControllerActive()) {
      std::string why;
      ASSERT_TRUE(StartMapDirect(1, why)) << why;
    }
    ui->door->gameObject()->SetActive(false);
    // The reset clears the earlier row's counts and also its answer, so the new answer has to be
    // set afterwards.
    ads = {};
    ads.rewarded = c.answer;
    if (c.ads) WithAds();
    else WithoutAds();
    ui->OpenRevive();
    Run(1.2f);
    ui->revive->OnClickContinue();
    EXPECT_FALSE(ui->revive->isReTime);
    EXPECT_EQ(ads.Count("Rewarded"), c.ads ? 1 : 0);
    EXPECT_EQ(gm->eStateGamePlay, c.revived ? EStateGamePlay::Play : EStateGamePlay::Pause);
    EXPECT_EQ(ui->door->gameObject()->activeSelf(), !c.revived) << "the lose door, at once";
    EXPECT_EQ(gm->eStateScene, c.revived ? EStateScene::ScenePlay : EStateScene::PopUpLose);
    // Three seconds outlast both the 1.8 s left on the stopped countdown and the 1.5 s between the
    // door and the lose popup.
    Run(3);
    EXPECT_FALSE(ui->revive->IsOpen());
    EXPECT_EQ(ui->lose->IsOpen(), !c.revived);
    if (ui->lose->IsOpen()) ui->lose->OnClickContinue();
    Frames(1);
  }
}

TEST_F(EndOfRun, TheCountdownNeverEndsTheOfferWhileTheAdPlays) {
  WithAds();
  // Hold keeps the ad's two callbacks in the recording, so the test itself decides when the ad
  // ends and how.
  ads.rewarded = ScreenAds::Recording::Rewarded::Hold;
  ui->OpenRevive();
  Run(2.5f);
  ui->revive->OnClickContinue();
  // Only 0.5 s of the offer was left. A countdown still running would shut the door and, 1.5 s
  // after that, open the lose popup, all within these 5 s.
  Run(5);
  EXPECT_FALSE(ui->door->gameObject()->activeSelf());
  EXPECT_FALSE(ui->lose->IsOpen());
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause);
  ads.heldNoReward();  // the ad is closed early
  EXPECT_TRUE(ui->door->gameObject()->activeSelf());
  // Closing the ad has already settled the offer as lost, so this second callback must not switch
  // the state to Play behind the door.
  ads.heldReward();  // a late reward changes nothing
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause);
}

TEST_F(EndOfRun, NoThanksAsksForACappedInterstitialAndClosesTheLoseDoorAtOnce) {
  WithAds();
  ui->OpenRevive();
  Run(0.5f);
  Tap(ui->revive->btnNothank.get());
  EXPECT_EQ(ads.Count("Interstitial(capped)"), 1);
  EXPECT_EQ(ads.Count("Rewarded"), 0);
  EXPECT_FALSE(ui->revive->IsOpen());
  EXPECT_TRUE(ui->door->gameObject()->activeSelf());
  EXPECT_EQ(gm->eStateScene, EStateScene::PopUpLose);
  // Just past the 1.5 s door delay, counted from the tap: the 2.5 s left on the offer are not
  // waited for.
  Run(1.6f);
  EXPECT_TRUE(ui->lose->IsOpen());
}

TEST_F(EndOfRun, BreakTimeAsksForAnUncappedInterstitialAtTwoSecondsAndResumesHalfASecondLater) {
  WithAds();
  UiPlay* hud = ui->play.get();
  ui->OpenBreakTIme();
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause);
  // The checks bracket both steps: no request at 1.95 s and one at 2.05 s, then still paused at
  // 2.45 s and playing at 2.55 s.
  Run(1.95f);
  EXPECT_EQ(ads.Count("Interstitial(uncapped)"), 0);
  Run(0.1f);
  EXPECT_EQ(ads.Count("Interstitial(uncapped)"), 1);
  Run(0.4f);
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause);
  Run(0.1f);
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Play);
  EXPECT_TRUE(hud->isShowAdsBreak);
  // The break-time clock restarts on resuming, so the time spent in the popup does not count
  // towards the next break.
  EXPECT_LT(hud->TimeCurrent(), 0.1f);

  // Next before the ad: play resumes at once and the pending steps are gone.
  Run(0.5f);
  ui->OpenBreakTIme();
  Run(0.5f);
  Tap(ui->breakTime->btnNext.get());
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Play);
  // Pausing by hand makes a leftover step visible, since a second OnNext would set Play again. The
  // 3 s cover the popup's full 2.5 s sequence, and the count stays at the 1 from the first half.
  gm->ChangeStatePlay(EStateGamePlay::Pause);
  Run(3);
  EXPECT_EQ(ads.Count("Interstitial(uncapped)"), 1);
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause) << "OnNext ran once";
}

}  // namespace
