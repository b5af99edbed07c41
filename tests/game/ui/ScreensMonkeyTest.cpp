// Every screen's entry points and handlers pressed in a random order, out of turn and during each
// other's animations, with a few frames between them and now and then a reload of the scene: under
// the sanitizers nothing may crash, and never more than one map may stand.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/platform/Application.h"
#include "game/gameplay/MapController.h"
#include "game/ui/PopupSkinShop.h"
#include "game/ui/ShopItem.h"
#include "tests/game/ui/ScreenFixture.h"

namespace {

// Drives the screens through 1500 steps, each picking one action from a table, running a few
// frames and then checking the scene. The generator has a fixed seed, so a failing step number can
// be reached again by rerunning. The actions find the hub anew through the current GameManager,
// because a scene reload happens among them and the fixture sets its own pointers only once, in
// SetUp.
struct Monkey : ScreenFixture {};

TEST_F(Monkey, RandomPressesOutOfTurnBreakNothing) {
  WithAds();
  Application::SetUrlOpener([](const std::string&) { return true; });
  std::mt19937 rng(20260101);
  // Gives 0 to n - 1; n must be above zero, since it is the divisor.
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto U = [] { return GameManager::ins() ? GameManager::ins()->ui.get() : nullptr; };
  const std::vector<std::function<void()>> actions = {
      [&] {
        if (ItemHome* e = U()->home->Entry(pick(8))) e->OnClick();
      },
      [&] { U()->booster->OnClickBuySpeed(); },
      [&] { U()->booster->OnClickBuyShield(); },
      [&] { U()->booster->OnClickBack(); },
      [&] { U()->OpenBooster(); },
      [&] { U()->OpenPause(); },
      [&] { U()->OpenSetting(); },
      [&] { U()->settngAndPause->OnClickResume(); },
      [&] { U()->settngAndPause->OnClickHome(); },
      [&] { U()->settngAndPause->OnClickBack(); },
      [&] { U()->settngAndPause->OnMusic(); },
      [&] { U()->settngAndPause->Submit(); },
      [&] { U()->OpenRevive(); },
      [&] { U()->revive->OnClickContinue(); },
      [&] { U()->revive->OnClickNothank(); },
      [&] {
        ads.rewarded = static_cast<ScreenAds::Recording::Rewarded>(pick(3));
        // A held reward is paid out about half the time; otherwise the no-reward callback runs, if
        // one is held.
        if (ads.heldReward && pick(2)) ads.heldReward();
        else if (ads.heldNoReward) ads.heldNoReward();
      },
      [&] { U()->OpenLose(); },
      [&] { U()->lose->OnClickContinue(); },
      [&] { U()->OpenWin(); },
      [&] { U()->win->Init(); },
      [&] { U()->win->OnClickTapToContinue(); },
      [&] { U()->OpenBreakTIme(); },
      [&] { U()->breakTime->OnNext(); },
      [&] { U()->OpenComingSoon(); },
      [&] { U()->comingSoon->Close(); },
      [&] { U()->OpenRating(); },
      [&] { U()->rating->Submit(); },
      [&] { U()->rating->ClosePopUp(); },
      [&] { U()->door->SetDoor(pick(2) == 0); },
      [&] { U()->SwitchScene(static_cast<EStateScene>(pick(8))); },
      [&] { GameManager::ins()->DespawnMap(); },
      [&] {
        std::string why;
        // Asks for maps 1 to 6 and ignores the result, as a refused start is acceptable here.
        StartMapDirect(1 + pick(6), why);
      },
      [&] { U()->play->CheckWin(true); },
      [&] { U()->OpenskinShop(); },
      [&] {
        // An empty list must be skipped, or pick would divide by zero.
        const auto& items = U()->skinShop->Items();
        if (!items.empty()) U()->skinShop->SelectItem(items[static_cast<size_t>(pick(static_cast<int>(items.size())))].get());
      },
      [&] {
        GameManager::ins()->dataGame->UpdateCoin(pick(400), true);
        U()->skinShop->BuyCurrentItem();
      },
      [&] { U()->skinShop->UseCurrentSkin(); },
      [&] { U()->skinShop->Close(); },
      [&] { engine.LoadScene("GamePlay"); },
  };
  for (int step = 0; step < 1500; ++step) {
    // The reload must stay the last entry, since the check below knows it by its index.
    const int a = pick(static_cast<int>(actions.size()));
    // Scene reloads are rare; the rest is pressed freely.
    if (a + 1 == static_cast<int>(actions.size()) && pick(10) != 0) continue;
    actions[static_cast<size_t>(a)]();
    // One time in four up to 39 frames pass, about 0.65 s; otherwise at most two. With zero frames
    // the next action lands before the engine has ticked.
    Frames(pick(4) == 0 ? pick(40) : pick(3));
    ASSERT_NE(GameManager::ins(), nullptr) << "step " << step;
    int standing = 0;
    // A map already waiting to be destroyed is not counted as standing.
    for (MapController* m : engine.FindObjectsOfType<MapController>()) standing += !m->gameObject()->IsDestroyPending();
    EXPECT_LE(standing, 1) << "step " << step << " action " << a;
  }
  Application::SetUrlOpener(nullptr);
}

}  // namespace
