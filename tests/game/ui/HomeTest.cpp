// The home screen: the map cards and their locks, the notice for locked maps, starting a map, its buttons,
// the balance and the scroll to the newest open map.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/PopUpBooster.h"
#include "game/ui/PopupSkinShop.h"
#include "game/ui/UIDoor.h"
#include "tests/game/ui/ScreenFixture.h"

namespace {

using Home = ScreenFixture;

std::vector<int> OpenCards(UiHome* home) {
  std::vector<int> open;
  for (auto& e : home->listItemHome)
    if (e->gameObject()->activeSelf() && e->IsOpen()) open.push_back(e->idMap);
  return open;
}

TEST_F(Home, AFreshInstallListsEveryMapAndOpensOnlyTheTutorialMap) {
  UiHome* home = ui->home.get();
  ASSERT_TRUE(home->gameObject()->activeSelf());
  ASSERT_EQ(home->listItemHome.size(), GameData::Catalogue().mapProperty.size());
  for (size_t k = 0; k < home->listItemHome.size(); ++k) EXPECT_EQ(home->listItemHome[k]->idMap, static_cast<int>(k));
  EXPECT_EQ(OpenCards(home), std::vector<int>{0});
  EXPECT_EQ(home->itemTutorial.get(), home->Entry(0));
  EXPECT_EQ(home->txtCoin->text, "0") << "a bare number, no currency sign";
}

TEST_F(Home, LockedMapsShowTheirNoticeOnceUntilItHidesItself) {
  WithAds();
  UiHome* home = ui->home.get();
  int comingSoon = -1;
  for (auto& m : GameData::Catalogue().mapProperty)
    if (m.mapComingSoon) comingSoon = m.idMap;
  ASSERT_GE(comingSoon, 0) << "the shipped catalogue announces a map";

  home->Entry(2)->OnClick();
  EXPECT_TRUE(home->objTextLock->activeSelf());
  EXPECT_EQ(home->txtNoti->text, "Complete Previous Map");
  home->Entry(comingSoon)->OnClick();  // the notice is showing: nothing changes
  EXPECT_EQ(home->txtNoti->text, "Complete Previous Map");
  EXPECT_EQ(ads.Count("Interstitial(capped)"), 2) << "every tap asks, open map or not";
  EXPECT_EQ(gm->MapControllerActive(), nullptr);

  Run(3);
  EXPECT_FALSE(home->objTextLock->activeSelf()) << "the notice hides itself";
  home->ScrollToV2(&home->Entry(comingSoon)->transform());  // the card is off screen until scrolled to
  Frames(1);
  Tap(home->Entry(comingSoon)->btn.get());
  EXPECT_TRUE(home->objTextLock->activeSelf());
  EXPECT_EQ(home->txtNoti->text, "Map Coming Soon");
}

TEST_F(Home, AnOpenMapStartsWithTheBoosterPopupAndTheDoorPutAway) {
  ui->door->SetDoor(true);  // still shut from the last run
  gm->dataGame->WinMap(0);  // map 1 open; map 0 plays its tutorial without boosters
  ui->home->Entry(1)->UpdateUI();
  Tap(ui->home->Entry(1)->btn.get());
  EXPECT_EQ(gm->eStateScene, EStateScene::ScenePlay);
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Ready);
  ASSERT_NE(gm->MapControllerActive(), nullptr);
  EXPECT_EQ(gm->indexMap, 1);
  EXPECT_TRUE(ui->play->gameObject()->activeSelf());
  EXPECT_FALSE(ui->home->gameObject()->activeSelf());
  EXPECT_TRUE(ui->booster->IsOpen());
  EXPECT_FALSE(ui->door->gameObject()->activeSelf());
}

TEST_F(Home, DuringTheTutorialAMapStartsInPlayWithoutBoosters) {
  // A fresh record: the tutorial map's card starts the tutorial, which takes the run.
  ui->home->Entry(0)->OnClick();
  ASSERT_TRUE(TutorialManager::Active());
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Play);
  EXPECT_FALSE(ui->booster->IsOpen());
}

TEST_F(Home, TheTutorialCardStaysHiddenOnceTheTutorialIsDoneAndItsMapWon) {
  gm->dataGame->UpdateTutorialComplete(true);
  ui->SwitchScene(EStateScene::ScenePlay);
  ui->SwitchScene(EStateScene::SceneHome);
  EXPECT_TRUE(ui->home->Entry(0)->gameObject()->activeSelf()) << "done but not won yet: still the one open map";
  gm->dataGame->WinMap(0);
  ui->SwitchScene(EStateScene::ScenePlay);
  ui->SwitchScene(EStateScene::SceneHome);
  EXPECT_FALSE(ui->home->Entry(0)->gameObject()->activeSelf());
  // A home screen built with the tutorial already done hides it from the start.
  engine.LoadScene("GamePlay");
  Frames(2);
  ASSERT_NE(GameManager::ins(), nullptr);
  EXPECT_FALSE(GameManager::ins()->ui->home->Entry(0)->gameObject()->activeSelf());
}

TEST_F(Home, EachShowingScrollsToTheMapBeforeTheNewestOpenOne) {
  UiHome* home = ui->home.get();
  Transform& content = home->contenScroll->transform();
  // Only map 0 open: the list stays where it is.
  content.localPosition.x = -37;
  ui->SwitchScene(EStateScene::ScenePlay);
  ui->SwitchScene(EStateScene::SceneHome);
  EXPECT_FLOAT_EQ(content.localPosition.x, -37);

  for (int id : {1, 2, 3}) gm->dataGame->WinMap(id - 1);
  ASSERT_EQ(gm->dataGame->IdMapOpenNew(), 2);
  ui->SwitchScene(EStateScene::ScenePlay);
  ui->SwitchScene(EStateScene::SceneHome);
  Canvas::ForceUpdateCanvases();
  Vector3 card = home->Entry(2)->transform().position();
  Vector2 inView = home->scrollRect->viewport->WorldToLocal(card);
  EXPECT_NEAR(inView.x, 0, 0.5f) << "map 2's card stands on the viewport's origin";
  EXPECT_EQ(OpenCards(home), (std::vector<int>{0, 1, 2, 3}));

  // With the tutorial done its card goes as the screen shows, and the scroll counts without it.
  gm->dataGame->UpdateTutorialComplete(true);
  ui->SwitchScene(EStateScene::ScenePlay);
  ui->SwitchScene(EStateScene::SceneHome);
  Frames(1);
  inView = home->scrollRect->viewport->WorldToLocal(home->Entry(2)->transform().position());
  EXPECT_NEAR(inView.x, 0, 0.5f);
}

TEST_F(Home, TheButtonsOpenSettingsRatingComingSoonAndTheShop) {
  Tap(ui->home->setting.get());
  EXPECT_TRUE(ui->settngAndPause->IsOpen());
  ui->settngAndPause->Back();
  Tap(ui->home->spin.get());
  EXPECT_TRUE(ui->comingSoon->IsOpen());
  ui->comingSoon->Close();
  Run(0.5f);
  Tap(ui->home->shop.get());
  EXPECT_TRUE(ui->skinShop->IsOpen());
  Run(0.3f);
  Tap(ui->skinShop->transform().Find("Container/BtnClose")->gameObject());
  Run(0.5f);
  EXPECT_FALSE(ui->skinShop->IsOpen());
  Tap(ui->home->rate.get());
  EXPECT_TRUE(ui->rating->IsOpen());
}

}  // namespace
