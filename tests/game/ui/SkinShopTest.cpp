// The skin shop: what the buttons and the tick show for each state of an entry, purchases with
// coins and rewarded ads (including a reward that arrives after the player moved on), wearing a
// skin, reopening, and a record whose skin the catalogue does not sell.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/rig/SkeletonAnimation.h"
#include "game/ui/PopupSkinShop.h"
#include "game/ui/ShopItem.h"
#include "tests/game/ui/ScreenFixture.h"

namespace {

// Puts a test in front of the live shop: shop is borrowed from ui->skinShop once the base fixture
// has set up ui, and tests then edit the record, open, pick and read the widgets back.
struct Shop : ScreenFixture {
  PopupSkinShop* shop = nullptr;

  void SetUp() override {
    ScreenFixture::SetUp();
    shop = ui->skinShop.get();
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can use shop without a
    // null check.
    ASSERT_NE(shop, nullptr);
  }
  // A reference to the live record, so a test's edits are in place when the shop opens. Set coins,
  // skins and the worn skin before calling Open().
  DataGame::DataPlayer& Record() { return gm->DataPlayer(); }
  /// Opens the shop and lets its panel grow to full size.
  void Open() {
    ui->OpenskinShop();
    // 0.4 s ends well inside the first second of the coin count that opening starts, and tests
    // below rely on that.
    Run(0.4f);
  }
  /// Taps an entry, as a finger does.
  void Pick(const std::string& skin) {
    ShopItem* item = shop->Item(skin);
    // A failed ASSERT only leaves Pick(), not the calling test; the return just keeps a null item
    // from being dereferenced.
    ASSERT_NE(item, nullptr) << skin;
    Tap(item->button.get());
  }
  bool Owns(const std::string& skin) {
    const auto& l = Record().listSkin;
    // Exactly one, so a skin listed twice reads as not owned; the late-reward test uses this to
    // catch a double grant.
    return std::count(l.begin(), l.end(), skin) == 1;
  }
  bool Shown(Component* c) const { return c && c->gameObject()->activeSelf(); }
  /// The skins whose entries show the tick.
  std::vector<std::string> Ticked() const {
    std::vector<std::string> out;
    for (const auto& e : shop->Items())
      if (e->IsUsed()) out.push_back(e->SkinConfig.skinName);
    return out;
  }
  std::string StoredRecord() const { return Prefs::GetString(DataGame::kKey); }
};

// Each row: the record's skins, the entry tapped, and what the shop then shows.
struct StateCase {
  const char* label;
  std::vector<std::string> owned;
  const char* worn;
  const char* tapped;  // nullptr: the entry selected at opening
  const char* selected;
  // withAd is compared only when buy is true, and price only when buy is true and withAd is false;
  // other rows leave them at false and empty.
  bool buy, withAd, use;
  const char* price;
  std::vector<std::string> ticked;
};
// gtest finds this by argument-dependent lookup, so it has to stay in StateCase's namespace;
// failures then print the label.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.label; }

class ShopStates : public Shop, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ShopStates, ButtonsAndTick) {
  const StateCase& c = GetParam();
  Record().listSkin = c.owned;
  Record().CurrentSkin = c.worn;
  // Capturing starts before Open(), because the missing-skin error is expected from the opening
  // itself.
  LogCapture log;
  Open();
  if (c.tapped) Pick(c.tapped);
  EXPECT_EQ(shop->currentSkin.skinName, c.selected);
  EXPECT_EQ(shop->skeleton->skeleton().Skin(), c.selected) << "the preview wears the selection";
  EXPECT_EQ(Shown(shop->buyButton.get()), c.buy);
  if (c.buy) {
    EXPECT_EQ(Shown(shop->adsIcon.get()), c.withAd);
    EXPECT_EQ(Shown(shop->moneyIcon.get()), !c.withAd);
    EXPECT_EQ(Shown(shop->priceText.get()), !c.withAd);
    if (!c.withAd) {
      EXPECT_EQ(shop->priceText->text, c.price);
    }
  }
  EXPECT_EQ(Shown(shop->useButton.get()), c.use);
  EXPECT_EQ(Ticked(), c.ticked);
  for (const auto& e : shop->Items()) {
    const bool owned = std::count(c.owned.begin(), c.owned.end(), e->SkinConfig.skinName) > 0;
    EXPECT_EQ(e->IsLocked(), !owned) << e->SkinConfig.skinName;
  }
  // The std::string makes this a comparison of text, not of pointers. Only the Skin99 row has sold
  // false and so requires the error; the others require its absence.
  const bool sold = std::string(c.worn) != "Skin99";
  EXPECT_EQ(log.Contains(LogLevel::Error, "Skin Skin99 not found in SkinPoolSO."), !sold);
}

// Buy goes with a selection that is not owned, use with one owned but not worn, and neither with
// the worn skin, so no row shows both buttons.
INSTANTIATE_TEST_SUITE_P(
    Table, ShopStates,
    ::testing::Values(
        StateCase{"fresh_record_opens_on_the_worn_skin", {"Skin4"}, "Skin4", nullptr, "Skin4", false, false, false, "", {"Skin4"}},
        StateCase{"coin_skin_not_owned", {"Skin4"}, "Skin4", "Skin2", "Skin2", true, false, false, "100", {"Skin4"}},
        StateCase{"ad_skin_not_owned", {"Skin4"}, "Skin4", "Skin3", "Skin3", true, true, false, "", {"Skin4"}},
        StateCase{"owned_not_worn_offers_use", {"Skin4", "Skin2"}, "Skin4", "Skin2", "Skin2", false, false, true, "", {"Skin4"}},
        StateCase{"back_on_the_worn_skin_hides_use", {"Skin4", "Skin2"}, "Skin2", "Skin2", "Skin2", false, false, false, "", {"Skin2"}},
        // A stored skin the catalogue does not sell: the first entry, no tick, and wearing it is offered.
        StateCase{"worn_skin_not_sold", {"Skin4"}, "Skin99", nullptr, "Skin4", false, false, true, "", {}}));

TEST_F(Shop, BuyingWithExactlyThePriceLeavesNothingAndCountsDownAfterAPause) {
  Record().coin = 100;
  Open();
  Pick("Skin2");
  shop->BuyCurrentItem();  // while the opening's count still runs
  EXPECT_EQ(Record().coin, 0);
  EXPECT_TRUE(Owns("Skin2"));
  EXPECT_NE(StoredRecord().find("\"coin\":0"), std::string::npos) << "saved with the skin";
  EXPECT_NE(StoredRecord().find("Skin2"), std::string::npos);
  EXPECT_EQ(Record().CurrentSkin, "Skin4") << "owned, not worn until the use button";
  // 0.9 s falls inside the second for which the old balance is held; with the next 1.2 s, 2.1 s
  // have passed, enough for the hold and the count down to 0.
  Run(0.9f);
  EXPECT_EQ(shop->txtCoin->text, "<color=green>100</color>") << "the old balance for a second";
  Run(1.2f);
  EXPECT_EQ(shop->txtCoin->text, "<color=green>0</color>");
  EXPECT_FALSE(Shown(shop->buyButton.get()));
  EXPECT_TRUE(Shown(shop->useButton.get()));
  EXPECT_EQ(ui->home->txtCoin->text, "0") << "the home screen under the shop follows";

  shop->UseCurrentSkin();
  EXPECT_EQ(Record().CurrentSkin, "Skin2");
  EXPECT_EQ(Ticked(), std::vector<std::string>{"Skin2"});
  EXPECT_FALSE(Shown(shop->useButton.get()));
  EXPECT_NE(StoredRecord().find("\"CurrentSkin\":\"Skin2\""), std::string::npos);
}

TEST_F(Shop, OneCoinShortBuysNothing) {
  Record().coin = 99;
  Open();
  Pick("Skin2");
  LogCapture log;
  shop->BuyCurrentItem();
  EXPECT_EQ(Record().coin, 99);
  EXPECT_FALSE(Owns("Skin2"));
  EXPECT_TRUE(log.Contains("Not enough money to purchase this skin."));
  EXPECT_TRUE(Shown(shop->buyButton.get()));
}

// Rewarded ads: earned, closed early, and a reward that arrives once the player has moved on.
struct AdCase {
  const char* label;
  ScreenAds::Recording::Rewarded answer;
  bool owned;
};
void PrintTo(const AdCase& c, std::ostream* os) { *os << c.label; }
class ShopAds : public Shop, public ::testing::WithParamInterface<AdCase> {};

TEST_P(ShopAds, AnAdSkinIsGrantedOnlyWhenTheRewardIsEarned) {
  WithAds();
  ads.rewarded = GetParam().answer;
  // Plenty of coins, so an unchanged balance shows that a refused ad does not fall back to paying.
  Record().coin = 1000;
  Open();
  Pick("Skin3");
  shop->BuyCurrentItem();
  EXPECT_EQ(ads.Count("Rewarded"), 1);
  EXPECT_EQ(Owns("Skin3"), GetParam().owned);
  EXPECT_EQ(Record().coin, 1000) << "an ad skin costs no coins";
  EXPECT_EQ(Shown(shop->buyButton.get()), !GetParam().owned);
  EXPECT_EQ(Shown(shop->useButton.get()), GetParam().owned);
}

INSTANTIATE_TEST_SUITE_P(Table, ShopAds,
                         ::testing::Values(AdCase{"earned", ScreenAds::Recording::Rewarded::Grant, true},
                                           AdCase{"closed_early", ScreenAds::Recording::Rewarded::Refuse, false}));

TEST_F(Shop, WithoutAnAdSystemAnAdSkinStaysLocked) {
  Open();
  Pick("Skin3");
  shop->BuyCurrentItem();
  EXPECT_FALSE(Owns("Skin3"));
}

TEST_F(Shop, ALateRewardGrantsTheSkinThatAskedForItOnce) {
  WithAds();
  // Hold answers nothing yet and leaves the callback in ads.heldReward, for the test to fire when
  // it likes.
  ads.rewarded = ScreenAds::Recording::Rewarded::Hold;
  Record().coin = 1000;
  Open();
  Pick("Skin3");
  shop->BuyCurrentItem();
  Pick("Skin1");  // the player moves on while the ad is up
  ASSERT_TRUE(ads.heldReward);
  ads.heldReward();
  // The reward goes to Skin3, for which the ad was asked, and not to the current selection Skin1,
  // so the purchase must remember its own entry.
  EXPECT_TRUE(Owns("Skin3"));
  EXPECT_FALSE(Owns("Skin1"));
  EXPECT_FALSE(shop->Item("Skin3")->IsLocked());
  EXPECT_TRUE(shop->Item("Skin1")->IsLocked());
  EXPECT_EQ(shop->currentSkin.skinName, "Skin1") << "the selection stays where the player put it";
  EXPECT_TRUE(Shown(shop->buyButton.get()));
  EXPECT_FALSE(Shown(shop->useButton.get()));
  EXPECT_EQ(Record().coin, 1000);

  ads.heldReward();  // a second grant of the same ad
  EXPECT_TRUE(Owns("Skin3")) << "listed once";
}

TEST_F(Shop, AnOwnedSkinIsNeverChargedForAndOnlyOwnedSkinsAreWorn) {
  Record().coin = 500;
  Record().listSkin = {"Skin4", "Skin2"};
  Open();
  // Calls the purchase directly, since an owned skin shows no buy button; the ownership check has
  // to hold in the purchase itself.
  shop->ProcressPurchase(shop->Item("Skin2"));
  EXPECT_EQ(Record().coin, 500);
  EXPECT_EQ(std::count(Record().listSkin.begin(), Record().listSkin.end(), "Skin2"), 1);

  Pick("Skin1");
  shop->UseCurrentSkin();  // not owned: nothing is worn
  EXPECT_EQ(Record().CurrentSkin, "Skin4");
  EXPECT_EQ(Ticked(), std::vector<std::string>{"Skin4"});
}

TEST_F(Shop, ReopeningKeepsTheSelectionButCountsTheBalanceFromZero) {
  Record().coin = 40;
  Open();
  Pick("Skin9");
  Run(2.5f);
  EXPECT_EQ(shop->txtCoin->text, "<color=green>40</color>");
  shop->Close();
  Run(1);
  ASSERT_FALSE(shop->IsOpen());
  const size_t entries = shop->Items().size();
  Open();
  EXPECT_TRUE(shop->IsOpen());
  EXPECT_EQ(shop->Items().size(), entries) << "the list is built once";
  EXPECT_EQ(shop->currentSkin.skinName, "Skin9");
  EXPECT_EQ(shop->skeleton->skeleton().Skin(), "Skin9");
  // Opening ran 0.4 s and this adds 0.5 s, so at 0.9 s the count from zero still holds its start;
  // 2 s more carry it to 40.
  Run(0.5f);
  EXPECT_EQ(shop->txtCoin->text, "<color=green>0</color>");
  Run(2);
  EXPECT_EQ(shop->txtCoin->text, "<color=green>40</color>");
}

TEST_F(Shop, TheHomeButtonOpensTheShopAndASelectionPopsAndDropsThePreview) {
  WithAds();
  Tap(ui->home->shop.get());
  ASSERT_TRUE(shop->IsOpen());
  EXPECT_EQ(ads.Count("Interstitial(capped)"), 1);
  Run(0.5f);
  ShopItem* item = shop->Item("Skin6");
  // Taken once the panel has opened and before SelectItem() lifts the preview, so it is the true
  // rest position.
  const Vector3 rest = shop->sideView->transform().localPosition;
  shop->SelectItem(item);
  EXPECT_GT(shop->sideView->transform().localPosition.y, rest.y + 100) << "the preview starts above its rest";
  float peak = 0;
  // The pop is back to normal by the end, so the scale is sampled after each frame to catch its
  // peak.
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    peak = std::max(peak, item->transform().localScale.x);
  }
  EXPECT_GT(peak, 1.05f) << "the entry pops";
  EXPECT_NEAR(item->transform().localScale.x, 1, 1e-3f) << "and settles back";
  EXPECT_FALSE(item->isScaling);
  EXPECT_NEAR(shop->sideView->transform().localPosition.y, rest.y, 1e-3f) << "the preview has dropped into place";
  EXPECT_EQ(shop->skeleton->state().GetCurrent(0)->AnimationName(), "Idle1");
  const float facing = shop->skeleton->transform().localScale.x;
  // One wait, one turn and a 0.1 s margin. Turning round is a change of sign in the x scale, so
  // the result is -facing whichever way it stood.
  Run(PopupSkinShop::kTurnEvery + PopupSkinShop::kTurnTime + 0.1f);
  EXPECT_NEAR(shop->skeleton->transform().localScale.x, -facing, 1e-3f) << "the preview has turned round";
}

}  // namespace
