// The booster popup's countdown and purchases, the settings-and-pause popup's two layouts, its
// switches and the name field, and the rating popup.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/ui/InputField.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/WorldText.h"
#include "tests/game/ui/ScreenFixture.h"

namespace {

using Booster = ScreenFixture;

TEST_F(Booster, CountdownLinesAndTheRunStartingAtFiveSeconds) {
  WithAds();
  StartFromHome(1);  // an ordinary map: map 0 plays its tutorial instead
  PopUpBooster* b = ui->booster.get();
  EXPECT_EQ(b->txtCoin->text, "$ 0");
  // Each pass reads the line before running its second: the first sees 00:05 as the popup opens,
  // the last sees 00:01 after four seconds. The state must stay Ready all that time.
  for (int left = 5; left >= 1; --left) {
    EXPECT_EQ(b->txtStartGame->text, "Game will start in <color=red>00:0" + std::to_string(left) + "<color=white> second");
    EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Ready);
    Run(1);
  }
  // Five whole seconds have run; one more frame lets the step to zero land before the text and the
  // state are read.
  Frames(1);
  EXPECT_EQ(b->txtStartGame->text, "Game will start in <color=red>00:00<color=white> second");
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Play);
  EXPECT_FALSE(b->IsOpen());
  EXPECT_TRUE(ui->play->isShowAdsBreak);
  EXPECT_LT(ui->play->TimeCurrent(), 0.1f) << "the break-time clock starts from zero";
  EXPECT_EQ(ads.Count("ShowMRec"), 1);
  EXPECT_GE(ads.Count("HideMRec"), 1);
}

TEST_F(Booster, BuyingWithExactlyThePriceAndBothBoostersStartTheRun) {
  WithAds();
  PopUpBooster* b = ui->booster.get();
  // One coin short of both prices together, so that either booster can be bought but not both.
  // With prices of 100 and 150, say, the 249 coins leave 149 after the speed booster.
  gm->dataGame->UpdateCoin(b->priceSpeed + b->priceShield - 1, true);
  StartFromHome(1);  // an ordinary map: map 0 plays its tutorial instead
  b->OnClickBuySpeed();
  EXPECT_EQ(gm->DataPlayer().coin, b->priceShield - 1);
  EXPECT_EQ(b->txtCoin->text, std::to_string(b->priceShield - 1)) << "the bare balance after a purchase";
  EXPECT_TRUE(gm->isSpeed);
  EXPECT_FALSE(b->btnSpeed->gameObject()->activeSelf());
  // Calling the handler directly gets past the hidden button, so the handler itself has to ignore
  // a repeat purchase.
  b->OnClickBuySpeed();  // bought already
  EXPECT_EQ(gm->DataPlayer().coin, b->priceShield - 1);

  b->OnClickBuyShield();  // one coin short: refused, silently
  EXPECT_FALSE(gm->isShield);
  EXPECT_TRUE(b->btnShield->gameObject()->activeSelf());
  EXPECT_TRUE(b->IsOpen());
  Run(1.5f);
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Ready) << "one booster leaves the countdown running";

  // This coin brings the balance to exactly the shield's price, which must be enough: the purchase
  // goes through and leaves 0. Holding both boosters then starts the run without waiting for the
  // countdown.
  gm->dataGame->UpdateCoin(1, true);
  b->OnClickBuyShield();
  EXPECT_EQ(gm->DataPlayer().coin, 0);
  EXPECT_EQ(b->txtCoin->text, "0");
  EXPECT_TRUE(gm->isShield);
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Play);
  EXPECT_FALSE(b->IsOpen());
  EXPECT_EQ(ads.Count("Interstitial(capped)"), 2) << "the map's card, then the second purchase";
  // The countdown had used 1.5 s, so its remaining 3.5 s would run out well within these 5 s if it
  // were still going.
  Run(5);
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Play) << "the stopped countdown ends nothing later";

  // Both boosters last for one run; going home clears them.
  ui->SwitchScene(EStateScene::SceneHome);
  EXPECT_FALSE(gm->isShield || gm->isSpeed);
}

// ---------------------------------------------------------------- settings and pause

using SettingsPopup = ScreenFixture;

TEST_F(SettingsPopup, FirstOpeningWritesTheSwitchesAndMusicTogglesBack) {
  // The key must be missing at first, or the check below could not tell a default written by the
  // opening from an old value.
  ASSERT_FALSE(Prefs::HasKey("Music"));
  ui->OpenSetting();
  // The stored number is also the index into listImg. Music alternates between 2 and 3, where 3
  // mutes the source, and sound between 4 and 5, so a changed value or a reordered list breaks the
  // icons.
  EXPECT_EQ(Prefs::GetInt("Music"), 2);
  EXPECT_EQ(Prefs::GetInt("Sound"), 4);
  PopUpSettngAndPause* p = ui->settngAndPause.get();
  EXPECT_EQ(p->imgMusic->sprite, p->listImg[2]);
  EXPECT_EQ(p->imgSound->sprite, p->listImg[4]);
  p->OnMusic();
  EXPECT_EQ(Prefs::GetInt("Music"), 3);
  EXPECT_EQ(p->imgMusic->sprite, p->listImg[3]);
  EXPECT_FLOAT_EQ(AudioManager::ins()->musicSource->volume, 0);
  p->OnMusic();
  EXPECT_EQ(Prefs::GetInt("Music"), 2);
  EXPECT_EQ(p->imgMusic->sprite, p->listImg[2]);
  p->OnSound();
  EXPECT_EQ(Prefs::GetInt("Sound"), 5);
  EXPECT_EQ(p->imgSound->sprite, p->listImg[5]);

  // Reopened: the stored switches pick the icons.
  p->Back();
  // This opening finds the keys present, so it must keep the stored 5 and not write the default 4
  // over it.
  ui->OpenSetting();
  EXPECT_EQ(p->imgSound->sprite, p->listImg[5]);
  EXPECT_TRUE(p->inputField->gameObject()->activeSelf());
  EXPECT_FALSE(p->btnHome->gameObject()->activeSelf());
}

TEST_F(SettingsPopup, PauseHoldsTheRunAndHomeLeavesTheStateAtPause) {
  std::string why;
  ASSERT_TRUE(StartMapDirect(1, why)) << why;
  Frames(1);
  Tap(ui->play->setting.get());
  PopUpSettngAndPause* p = ui->settngAndPause.get();
  ASSERT_TRUE(p->IsOpen());
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause);
  EXPECT_FALSE(p->inputField->gameObject()->activeSelf());
  EXPECT_FALSE(p->btnBack->gameObject()->activeSelf());
  EXPECT_EQ(p->imgBorder->sprite, p->listSprite[1]);

  p->OnClickResume();
  // Resume has to restore both the play state and the scene, since opening the popup changed the
  // state to Pause.
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Play);
  EXPECT_EQ(gm->eStateScene, EStateScene::ScenePlay);
  EXPECT_FALSE(p->IsOpen());

  ui->OpenPause();
  Run(0.4f);
  Tap(p->btnHome.get());
  Frames(1);
  EXPECT_EQ(gm->MapControllerActive(), nullptr);
  EXPECT_EQ(gm->eStateScene, EStateScene::SceneHome);
  // Going home from here removes the map but leaves the state at Pause, whereas leaving through
  // the win or lose popup ends at Ready. Code that runs on the home screen can therefore meet
  // either value.
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause);
  EXPECT_TRUE(ui->home->gameObject()->activeSelf());
  EXPECT_FALSE(ui->play->gameObject()->activeSelf());
  // The next map sets the state again.
  StartFromHome(1);
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Ready);
}

TEST_F(SettingsPopup, TheNameFieldShowsTheStoredNameAndStoresAnyTextLiterally) {
  PopUpSettngAndPause* p = ui->settngAndPause.get();
  gm->dataGame->UpdateName("Robin");
  ui->OpenSetting();
  Frames(1);
  EXPECT_EQ(p->inputField->text, "Robin");

  struct Case {
    const char* typed;
    const char* stored;
  };
  // Names are cut to ten characters, not bytes: "<color=red>x" loses its last two, and the fourth
  // case keeps six leading characters plus "abcd". The order matters, because the empty case
  // expects the "Ann" stored by the one before it.
  for (Case c : {Case{"Ann", "Ann"}, Case{"", "Ann"}, Case{"<color=red>x", "<color=red"},
                 Case{"\"q\\\"é😀abcdefgh", "\"q\\\"é😀abcd"}}) {
    SCOPED_TRACE(c.typed);
    // Emptying the field keeps the previous case's text out of this one. For the empty case
    // nothing is appended, so Submit has to put the stored name back into the field.
    p->inputField->SetTextWithoutNotify("");
    p->inputField->AppendText(c.typed);
    p->Submit();
    EXPECT_EQ(gm->DataPlayer().namePlayer, c.stored);
    EXPECT_EQ(p->inputField->text, c.stored);
    // Parsing the saved record again shows that quotes, backslashes and multi-byte characters
    // survive the JSON, which the copy in memory could not show.
    auto back = DataGame::FromJson(Prefs::GetString("Data"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->namePlayer, c.stored) << "stored and read back unchanged";
  }
  EXPECT_FALSE(p->inputField->textComponent->richText) << "shown as typed, never as rich text";
  EXPECT_EQ(InputField::CharCount(gm->DataPlayer().namePlayer), 10);

  // The name tag over the player shows it as typed too.
  p->Back();
  std::string why;
  ASSERT_TRUE(StartMapDirect(1, why)) << why;
  Frames(2);
  ASSERT_NE(gm->Player(), nullptr);
  EXPECT_EQ(gm->Player()->txtName->text, gm->DataPlayer().namePlayer);
  EXPECT_FALSE(gm->Player()->txtName->richText);
}

TEST_F(SettingsPopup, TheRatingPopupBindsItsButtonsOnceAndOpensTheStorePage) {
  std::vector<std::string> opened;
  Application::SetUrlOpener([&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  PopUpRating* r = ui->rating.get();
  r->storePage = "market://details?id=com.lootrun.game";
  // Three openings and two closings leave the popup open for the tap. If each opening bound the
  // button again, that one tap would put three entries in the list instead of one.
  for (int i = 0; i < 3; ++i) {
    ui->OpenRating();
    Run(0.3f);
    if (i < 2) r->ClosePopUp();
  }
  Tap(r->btnYes.get());
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.lootrun.game"});
  EXPECT_FALSE(r->IsOpen());
  // The opener refers to the local vector, so it must be removed before the test returns; a later
  // call would otherwise write to a destroyed object.
  Application::SetUrlOpener(nullptr);
}

}  // namespace
