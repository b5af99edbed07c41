// The frog, the reaper and the ghost: their chase loops and attack sounds, and their hit on the
// player (shield, a dead player, the strike mark).
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/enemies/ChaseBossState.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiPlay.h"
#include "tests/game/enemies/BossFixture.h"

namespace {
using namespace bosstest;
using SB = Enum::StateBoss;

using BossNormalSound = BossFixture;

// Each boss leaves a chase in three ways: by attacking, by being switched off and by losing its
// map. A fresh chase starts before each of them, so that the silence checked afterwards has a loop
// to end.
TEST_F(BossNormalSound, TheChaseLoopPlaysExactlyWhileChasingAndStopsWithTheBoss) {
  struct Kind {
    TypeBoss kind;
    // A pointer to member names the field instead of the source itself, so a row is resolved
    // against the live AudioManager after Play has run.
    Ref<AudioSource> AudioManager::*loop;
    const std::string& strike;
  };
  for (const Kind& k : {Kind{TypeBoss::FROG, &AudioManager::sfxSourceFrog, AudioManager::SFX_SWORD},
                        Kind{TypeBoss::REAPER, &AudioManager::sfxSourceReaper, AudioManager::SFX_KNIFE_STAB},
                        Kind{TypeBoss::GHOST, &AudioManager::sfxSourceGhost, AudioManager::SFX_ATTACK_GHOST}}) {
    SCOPED_TRACE(TypeBossName(k.kind));
    Play(k.kind);
    Tick();
    AudioSource* loop = (AudioManager::ins()->*k.loop).get();
    ASSERT_NE(loop, nullptr);
    boss->TriggerEnterWork(playerCollider);
    ASSERT_EQ(boss->TypeStateBoss(), SB::CHASE);
    EXPECT_TRUE(loop->isPlaying());
    // The count is taken before the hit and compared as a difference, so strikes recorded for an
    // earlier boss in the table do not matter.
    const int strikes = platform->recorder()->Count(k.strike);
    boss->TriggerEnterAttack(playerCollider);
    EXPECT_FALSE(loop->isPlaying()) << "an attack ends the chase and its loop";
    EXPECT_EQ(platform->recorder()->Count(k.strike), strikes + 1);
    boss->ChangeStateBoss(std::make_unique<ChaseBossState>());
    boss->gameObject()->SetActive(false);
    EXPECT_FALSE(loop->isPlaying()) << "a boss switched off mid-chase stops its loop";
    boss->gameObject()->SetActive(true);
    boss->ChangeStateBoss(std::make_unique<ChaseBossState>());
    ASSERT_TRUE(loop->isPlaying());
    // loop is a raw pointer that is read again below, so the source has to outlive both the boss
    // and its map.
    gm->DespawnMap();  // the map goes while the boss chases: back to the home screen
    Tick();
    EXPECT_FALSE(loop->isPlaying());
  }
}

using BossNormalHit = BossFixture;

TEST_F(BossNormalHit, AShieldAbsorbsTheHitAndItsPictureGoes) {
  Play(TypeBoss::FROG);
  Tick();
  GameObject* shield = GameObject::Create("Shield", &player->transform());
  player->combat->shield = shield;
  playerHealth->SetBlockDamage(true);
  UiPlay* hud = gm->ui->play.get();
  boss->TrigerEnterTakeDame(playerCollider);
  EXPECT_FLOAT_EQ(playerHealth->CurrentHealth(), 100);
  EXPECT_FALSE(shield->activeSelf());
  // A hit that got through would take 10 of the 100 points, so "90" is what the HUD would show.
  // The wait gives the display time to change before its absence is checked.
  Seconds(2.5f);
  EXPECT_EQ(hud->txtHealth->text.find("90"), std::string::npos) << "the HUD shows no change: " << hud->txtHealth->text;
  EXPECT_NEAR(hud->imgSliceHealth->fillAmount, 1, 1e-4f);
  boss->TrigerEnterTakeDame(playerCollider);
  EXPECT_FLOAT_EQ(playerHealth->CurrentHealth(), 90) << "the next hit counts";
  EXPECT_TRUE(boss->combat->combatEffect->activeSelf());
  Seconds(0.6f);
  EXPECT_FALSE(boss->combat->combatEffect->activeSelf());
}

TEST_F(BossNormalHit, ADeadPlayerTakesNothingAndOthersAreNotHit) {
  Play(TypeBoss::GHOST);
  Tick();
  Collider2D* decoy = Decoy("Item", false);
  // No attack has run, so the hitbox is opened by hand; otherwise the decoy would have nothing to
  // leave open.
  boss->combat->objTakeDame->SetActive(true);
  boss->TrigerEnterTakeDame(decoy);
  EXPECT_TRUE(boss->combat->objTakeDame->activeSelf()) << "only the player closes the hitbox";
  playerHealth->TakeDamage(1000);
  // Health after death is read rather than assumed to be zero; the test asks just that a further
  // hit does not change it.
  const float dead = playerHealth->CurrentHealth();
  boss->TrigerEnterTakeDame(playerCollider);
  EXPECT_FLOAT_EQ(playerHealth->CurrentHealth(), dead);
  EXPECT_FALSE(boss->combat->objTakeDame->activeSelf());
}

}  // namespace
