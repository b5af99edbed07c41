/*
 * Checks the registered game sounds against a fixed list of 27 names: each has a clip that is
 * short, loud enough to hear and different from all the others. Equal counts together with a
 * lookup of every listed name mean that neither side has a name the other lacks.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioClip.h"
#include "game/audio/GameSounds.h"

namespace {
// Every name the audio manager plays, with the music: each needs a clip of exactly that name.
constexpr const char* kNames[] = {
    "Bgm",        "Click",       "Drop",      "TimeCount",     "MoneyCount",   "Pan",        "AttackGhost",
    "ghost_move", "Lose",        "AttackMelee", "Noti",        "PickUp",       "Run",        "Chicken",
    "Win",        "Door",        "Hide",      "duck_quacking", "frog_coaking", "knife_stab", "monter_attack",
    "raven_monter", "sword",     "EquidWeapon", "Error",       "ItemSell",     "Fireworks"};

TEST(GameSounds, EveryEffectNameHasItsOwnShortAudibleClip) {
  std::set<std::string> registered;
  for (const std::string& n : GameSoundNames()) registered.insert(n);
  EXPECT_EQ(registered.size(), std::size(kNames)) << "no sound without a name that plays it";
  // Holds whole sample arrays, so two names with identical samples shrink the set below 27.
  std::set<std::vector<int16_t>> distinct;
  for (const char* name : kNames) {
    ASSERT_TRUE(AudioClips::Has(name)) << name;
    const AudioClip* c = AudioClips::Get(name);
    EXPECT_EQ(c->name, name);
    EXPECT_GT(c->length(), 0.04f) << name;
    // The music may last up to 10 seconds, an effect only 1.5.
    EXPECT_LT(c->length(), std::string(name) == "Bgm" ? 10.f : 1.5f) << name;
    int peak = 0;
    // The sample is widened to int first, since the magnitude of -32768 does not fit in 16 bits.
    for (int16_t v : c->samples()) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 3000) << name << " is nearly silent";
    distinct.insert(c->samples());
  }
  EXPECT_EQ(distinct.size(), std::size(kNames)) << "two names share one sound";
  EXPECT_EQ(AudioClips::Get("click")->name, "beep") << "names are compared exactly, case included";
}
}  // namespace
