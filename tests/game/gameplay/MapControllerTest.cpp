/*
 * Checks how a map controller chooses the nearest item and how it sets up lights, bosses and
 * fireworks. Both fixtures build bare scene objects by hand instead of loading a map, so each test
 * controls the lists and flags that the controller reads. The nearest-item test changes one shared
 * list step by step, and each expectation depends on the steps before it. The lighting tests fill
 * in a map first, then run one engine tick and look at the result.
 */
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "game/enemies/BossBase.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/LightController.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerManager.h"

namespace {

class Nearest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* root = GameObject::Create("Map");
    mc = root->AddComponent<MapController>();
    player = GameObject::Create("Player", &root->transform())->AddComponent<PlayerManager>();
    mc->player = player;
  }
  // Items enter the list in the order of the calls, which is what decides between two at equal
  // distance.
  ItemInGame* Item(Vector2 pos) {
    auto* it = GameObject::Create("Item", &mc->transform())->AddComponent<ItemInGame>();
    it->transform().SetPosition(pos);
    mc->listItemInMap.push_back(it);
    return it;
  }
  Engine e;
  MapController* mc = nullptr;
  PlayerManager* player = nullptr;
};

// The player is at the origin, so the distances are 5, 2 and 2. Selling and carrying then rule out
// the closer items one at a time until only the far one is left.
TEST_F(Nearest, Table) {
  ItemInGame* far = Item({5, 0});
  ItemInGame* tieA = Item({0, 2});
  ItemInGame* tieB = Item({2, 0});
  EXPECT_EQ(mc->GetItemNearest(), tieA) << "equal distance: earlier in the list";
  tieA->isSell = true;
  EXPECT_EQ(mc->GetItemNearest(), tieB) << "sold items are not candidates";
  player->carry->itemPick.push_back(tieB);
  EXPECT_EQ(mc->GetItemNearest(), far) << "carried items are not candidates";
  far->gameObject()->SetActive(false);
  EXPECT_EQ(mc->GetItemNearest(), far) << "a switched-off item still counts";
  player->carry->itemPick.clear();
  // The far item is still unsold, so this shows that a dropped item at distance 2 wins again over
  // one at distance 5.
  EXPECT_EQ(mc->ItemNearest(), tieB) << "dropped again: a candidate";
  tieB->isSell = true;
  far->isSell = true;
  EXPECT_EQ(mc->GetItemNearest(), nullptr);
}

class Lighting : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* lights = GameObject::Create("Lights");
    lc = lights->AddComponent<LightController>();
    lc->minRadiusLightIn = 1.5f;
    lc->minRadiusLightOut = 4;
    lc->minintensity = 0.7f;
    overlay = GameObject::Create("Overlay", &lights->transform());
    lc->objImgLight = overlay;
    global = GameObject::Create("Global", &lights->transform())->AddComponent<Light2D>(Light2D::Type::Global);
    lc->light2DGloble = global;
    spot = GameObject::Create("Spot", &lights->transform())->AddComponent<Light2D>(Light2D::Type::Point);
    // The starting radius and intensity match neither the dark nor the bright result, so a passing
    // check means the values were really written.
    spot->pointLightInnerRadius = 7;  // whatever the scene holds
    spot->intensity = 3;
    lc->light2DSpotLight = spot;
  }
  // The flag and the boss list are filled before the caller's first tick, after which the tests
  // look at the outcome. The bosses are also kept in their own vector, so that a test can index
  // them in the order of bossActive.
  MapController* Map(bool dark, std::vector<bool> bossActive) {
    GameObject* root = GameObject::Create("Map");
    auto* mc = root->AddComponent<MapController>();
    mc->haveDark = dark;
    for (bool active : bossActive) {
      GameObject* b = GameObject::Create("Boss", &root->transform());
      auto* boss = b->AddComponent<BossBase>();
      b->SetActive(active);
      mc->listBoss.push_back(boss);
      bosses.push_back(boss);
    }
    // Both lighting tests that tick run over this null, so the controller has to step past it when
    // it goes through its bosses.
    mc->listBoss.push_back(nullptr);  // a missing entry
    return mc;
  }
  Engine e;
  LightController* lc = nullptr;
  GameObject* overlay = nullptr;
  Light2D* global = nullptr;
  Light2D* spot = nullptr;
  std::vector<BossBase*> bosses;
};

TEST_F(Lighting, DarkMapUsesTheDarknessValuesAndStartsActiveBosses) {
  Map(true, {true, false});
  e.Tick(0.1f);
  EXPECT_TRUE(overlay->activeSelf());
  EXPECT_TRUE(global->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(spot->intensity, 0.7f);
  EXPECT_FLOAT_EQ(spot->pointLightInnerRadius, 1.5f);
  EXPECT_FLOAT_EQ(spot->pointLightOuterRadius, 4);
  EXPECT_TRUE(bosses[0]->started());
  EXPECT_FALSE(bosses[1]->started()) << "an inactive boss is not started";
}

TEST_F(Lighting, BrightMapAlwaysEndsFullyLit) {
  Map(false, {});
  e.Tick(0.1f);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FALSE(global->gameObject()->activeSelf());
  // The darkness values set in the fixture, 0.7, 1.5 and 4, must not show up here: a bright map
  // replaces them with full intensity and a radius of 20.
  EXPECT_FLOAT_EQ(spot->intensity, 1);
  EXPECT_FLOAT_EQ(spot->pointLightInnerRadius, 20);
  EXPECT_FLOAT_EQ(spot->pointLightOuterRadius, 20);
}

TEST_F(Lighting, FireworksSwitchOn) {
  MapController* mc = Map(false, {});
  GameObject* fw = GameObject::Create("Fireworks", &mc->transform());
  fw->SetActive(false);
  mc->objfireWork = fw;
  // Called without a tick, so the switch has to happen within the call itself.
  mc->ActiveFireWork();
  EXPECT_TRUE(fw->activeSelf());
}

}  // namespace
