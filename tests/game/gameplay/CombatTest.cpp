// Swinging a weapon, taking hits, dying and reviving.
#include <functional>

#include "engine/physics/CircleCollider2D.h"
#include "engine/rig/SkeletonAnimation.h"
#include "engine/ui/Text.h"
#include "tests/game/gameplay/PlayWorld.h"

namespace {

// A stand-in for the rewarded ad of the revive popup: it grants the reward at once.
struct FakeRewardedAd {
  // Counts the calls to Show, to be compared with the number of revives allowed.
  int shown = 0;
  // The reward runs before Show returns, so the player is already revived when the caller goes on.
  void Show(const std::function<void()>& onReward) {
    ++shown;
    onReward();
  }
};

class Combat : public PlayWorld {
 protected:
  // A target with a health on a collider tagged "boss" (what the bosses carry).
  HealthManager* Dummy(Vector2 pos) {
    GameObject* g = GameObject::Create("Dummy", &world->transform());
    g->tag = "boss";
    g->transform().SetPosition(pos);
    auto* c = g->AddComponent<CircleCollider2D>();
    c->radius = 0.3f;
    c->isTrigger = true;
    auto* h = g->AddComponent<HealthManager>(10.f);
    h->Init();
    return h;
  }
  // Puts the pan into the player's hand by the normal pick-up. A failed ASSERT leaves just this
  // helper, and the calling test runs on.
  void Arm() {
    map.items = {Of(ItemKind::Melee, {2.5f, 2}, PlayerManager::kPan, 0, 3)};
    Start();
    player->PickUp();
    ASSERT_EQ(hud->eStateClick, EStateClick::AttackMelee);
  }
};

// Each pass lasts 0.6 + 0.45 = 1.05 s, just over the second for which a swing blocks movement. The
// extra Attack at 0.6 s falls inside the swing and must cost no use, so durability reads 2, 1 and
// 0 after the three passes.
TEST_F(Combat, AWeaponOfThreeUsesSwingsThreeTimesThenBreaks) {
  Arm();
  ItemInGame* pan = Item(0);
  EXPECT_TRUE(player->combat->pan->activeSelf());
  EXPECT_TRUE(hud->drop->gameObject()->activeSelf());
  EXPECT_EQ(hud->txtDurability->text, "3/<color=green>3</color>");
  for (int swing = 1; swing <= 3; ++swing) {
    hud->OnClick();
    EXPECT_TRUE(player->IsBlockMove());
    EXPECT_EQ(player->eState, EStateAnimPlayer::AttackMelee);
    Wait(0.6f);
    player->Attack(EStateClick::AttackMelee);  // during the swing: nothing, no use spent
    EXPECT_EQ(pan->durability, 3 - swing);
    Wait(0.45f);
    // The third swing is left out because the weapon breaks as that swing ends; its clean-up is
    // checked after the loop.
    if (swing < 3) {
      EXPECT_FALSE(player->IsBlockMove());
    }
  }
  EXPECT_EQ(Sound().Count(AudioManager::SFX_PAN), 3);
  EXPECT_EQ(hud->txtDurability->text, "0/<color=green>3</color>");
  EXPECT_FALSE(hud->drop->gameObject()->activeSelf());
  EXPECT_FALSE(hud->borderUse->activeSelf());
  // One second after the last swing the broken weapon leaves the hand and vanishes.
  EXPECT_TRUE(player->carry->itemPick.empty());
  EXPECT_FALSE(pan->gameObject()->activeSelf());
  EXPECT_FALSE(player->combat->pan->activeSelf());
  EXPECT_EQ(hud->eStateClick, EStateClick::Pick);
}

// Both targets stand within reach and start with 10 health each, so one hit of 1 leaves 19 in all,
// whichever of them is struck. A hit on both would leave 18.
TEST_F(Combat, ASwingHitsOnlyItsFirstTarget) {
  Arm();
  HealthManager* a = Dummy({1.3f, 2.3f});
  HealthManager* b = Dummy({1.4f, 2.1f});
  Tick();
  player->Attack(EStateClick::AttackMelee);
  Wait(0.15f);
  EXPECT_FALSE(player->combat->objPlayerAttack->activeSelf()) << "closed until the swing's hit event";
  // By 0.35 s the hitbox has opened, struck and closed again. Closing at the first hit is what
  // spares the second target.
  Wait(0.2f);
  EXPECT_EQ(a->CurrentHealth() + b->CurrentHealth(), 19) << "one hit of 1 in all";
  EXPECT_FALSE(player->combat->objPlayerAttack->activeSelf());
}

// The player wears Skin2, so the change to Skin4 and back can be seen. Skin and colour return
// within 0.25 s, while the hurt effect may last longer and is gone by 0.55 s.
TEST_F(Combat, AHurtPlayerFlashesRedInTheDefaultSkinThenTurnsBack) {
  dataGame->dataPlayer.CurrentSkin = "Skin2";
  Start();
  EXPECT_EQ(player->skeleton->skeleton().Skin(), "Skin2");
  player->healthManager->TakeDamage(10);
  EXPECT_TRUE(player->combat->vfxHealth->activeSelf());
  EXPECT_EQ(player->skeleton->skeleton().Skin(), "Skin4");
  EXPECT_EQ(player->skeleton->skeleton().color, Color(1, 0, 0, 1));
  Wait(0.25f);
  EXPECT_EQ(player->skeleton->skeleton().Skin(), "Skin2");
  EXPECT_EQ(player->skeleton->skeleton().color, Color(1, 1, 1, 1));
  Wait(0.3f);
  EXPECT_FALSE(player->combat->vfxHealth->activeSelf());
}

// With one revive the first death opens the revive popup and the second the lose popup; with none
// the first death already loses.
TEST_F(Combat, TheReviveCountDecidesBetweenReviveAndLose) {
  struct Case {
    int countRevive;
    std::vector<const char*> popups;  // one per death
  } cases[] = {{1, {"OpenRevive", "OpenLose"}}, {0, {"OpenLose"}}};
  for (const Case& c : cases) {
    gm->countRevive = c.countRevive;
    map.items = {Loot({2.5f, 2}, 30)};
    Start(70);
    FakeRewardedAd ad;
    for (size_t death = 0; death < c.popups.size(); ++death) {
      // A new capture for each death keeps the popup of an earlier one from satisfying the check.
      LogCapture log;
      player->healthManager->TakeDamage(1000);
      EXPECT_EQ(player->eState, EStateAnimPlayer::Die);
      // The checks at 0.9 s and 1.1 s sit on either side of the one-second pause between death and
      // popup.
      Wait(0.9f);
      EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Play) << "a second passes between death and popup";
      Wait(0.2f);
      EXPECT_TRUE(log.Contains(c.popups[death])) << c.countRevive << " death " << death;
      EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause);
      // The next death needs a living player, so the revive has to happen before the loop goes
      // round.
      if (std::string(c.popups[death]) == "OpenRevive") ad.Show([this] { player->Revive(); });
    }
    EXPECT_EQ(ad.shown, c.countRevive);
    gm->DespawnMap();
    Tick();
  }
}

TEST_F(Combat, AReviveRestoresHealthAndEnergyAndKeepsTheCoinsAndWhatIsCarried) {
  map.receiver = {4.2f, 1, 1.6f, 2};
  map.receiverDrop = {5, 2};
  map.items = {Loot({2.5f, 2}, 30), Of(ItemKind::Melee, {2, 2.6f}, PlayerManager::kChicken, 0, 3)};
  Start(70);
  // The range list is set by hand so that the loot is taken first and the weapon stays for later.
  player->carry->itemCurrent = {Item(0)};
  player->PickUp();
  // The walk carries the loot into the receiver, which sells it for 30. The way back then brings
  // the player near the weapon again.
  Walk({1, 0}, 0.6f);
  ASSERT_EQ(hud->CoinCurrent(), 30);
  Walk({-1, 0}, 0.6f);
  player->carry->itemCurrent = {Item(1)};
  player->PickUp();
  ASSERT_EQ(hud->eStateClick, EStateClick::AttackMelee);
  // Energy is lowered to 1 first, so the 5 read after the revive shows a refill and not an
  // untouched value.
  hud->btnSpeed->SetCurrentEnergy(1);
  player->healthManager->TakeDamage(1000);
  // Just over a second lets the death open its popup and pause the game, so Revive also has to set
  // play going again.
  Wait(1.1f);
  player->Revive();
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Play);
  EXPECT_TRUE(player->IsAlive());
  EXPECT_EQ(player->healthManager->CurrentHealth(), 100);
  EXPECT_EQ(hud->btnSpeed->CurrentEnergy(), 5);
  EXPECT_EQ(hud->CoinCurrent(), 30) << "the coins sold on this map stay";
  EXPECT_EQ(hud->Run()->itemSell.size(), 1u);
  ASSERT_EQ(player->carry->itemPick.size(), 1u) << "revived where it fell, with what it carried";
  EXPECT_EQ(hud->eStateClick, EStateClick::AttackMelee);
  EXPECT_TRUE(hud->drop->gameObject()->activeSelf());
  EXPECT_TRUE(hud->borderUse->activeSelf());
  Tick();
  EXPECT_EQ(player->eState, EStateAnimPlayer::IdlePick) << "up again";
}

TEST_F(Combat, TheDevelopmentKeyHurtsEvenADeadPlayerWhoStaysStill) {
  Start();
  platform->scripted()->KeyDown(KeyCode::P);
  Tick();
  // The key is released so that the second KeyDown counts as a new press; otherwise the paused
  // check could pass for the wrong reason.
  platform->scripted()->KeyUp(KeyCode::P);
  EXPECT_FALSE(player->IsAlive());
  Vector2 at = PlayerPos();
  Walk({1, 0}, 0.3f);
  EXPECT_EQ(PlayerPos(), at) << "a dead player does not move";
  hud->OnClick();
  EXPECT_EQ(player->eState, EStateAnimPlayer::Die) << "nor gets up when a button is pressed";
  gm->ChangeStatePlay(EStateGamePlay::Pause);
  LogCapture log;
  platform->scripted()->KeyDown(KeyCode::P);
  Tick();
  // Damage writes a line with this text to the log, so its absence shows that the key was ignored
  // while paused.
  EXPECT_FALSE(log.Contains("heath: ")) << "paused: the key does nothing";
}

}  // namespace
