/*
 * Drives the audio manager on a recording device and checks volumes, overlapping effects, chase
 * loops, the dump of started sounds and the clip behind each name. The fixture installs its own
 * preferences store before it builds the platform, and Make() creates a manager and runs one
 * frame, so a test sees it with its music already started. Stored switches must be set before
 * Make(), or be applied by CheckSound(). The last test plays through an index-based component
 * instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/Platform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "game/audio/AudioManager.h"
#include "game/audio/SoundManager.h"

namespace {

class Audio : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Use(&prefs);
    platform = std::make_unique<Platform>(engine, PlatformOptions{});
  }
  // The scene objects go before the platform whose device they play on. The global store pointer
  // is reset last, because prefs dies with the fixture.
  void TearDown() override {
    engine.Clear();
    platform.reset();
    Prefs::Use(nullptr);
  }
  // The tick is the first frame, in which the music starts, so game time stands at 1/60 s when a
  // test goes on.
  AudioManager* Make() {
    AudioManager* a = AudioManager::Create();
    engine.Tick(1 / 60.f);
    return a;
  }
  RecordingAudioDevice& Rec() { return *platform->recorder(); }
  PrefsStore prefs;
  Engine engine;
  std::unique_ptr<Platform> platform;
};

TEST_F(Audio, StartVolumesFollowTheStoredSwitches) {
  // Music 2 is on while 3 and 7 mute it; Sound 4 is on and 5 mutes. With both keys missing
  // everything plays at 1, but Music 2 without a Sound key leaves the effects at 0.
  struct Case {
    int music, sound;  // -1: key missing
    float musicVolume, sfxVolume;
  } cases[] = {{-1, -1, 1, 1}, {2, -1, 1, 0}, {3, 4, 0, 1}, {2, 5, 1, 0}, {7, 4, 0, 1}};
  for (const Case& c : cases) {
    prefs.DeleteAll();
    if (c.music >= 0) prefs.SetInt("Music", c.music);
    if (c.sound >= 0) prefs.SetInt("Sound", c.sound);
    AudioManager* a = Make();
    EXPECT_EQ(a->musicSource->volume, c.musicVolume) << c.music << "/" << c.sound;
    for (AudioSource* s : {a->sfxSource.get(), a->sfxSourceFrog.get(), a->sfxSourceGhost.get(), a->sfxSourceReaper.get()})
      EXPECT_EQ(s->volume, c.sfxVolume) << c.music << "/" << c.sound;
    EXPECT_TRUE(a->musicSource->isPlaying()) << "muted music keeps running";
    EXPECT_EQ(a->musicSource->clip->name, "Bgm");
    // Removes this row's manager so that the next row starts a new one from its own switches.
    engine.Clear();
  }
}

// The same stored 2 that gives volume 1 at start gives 0.8 once CheckSound() applies it.
TEST_F(Audio, AfterAToggleMusicPlaysAtEightTenths) {
  AudioManager* a = Make();
  prefs.SetInt("Music", 2);
  prefs.SetInt("Sound", 5);
  LogCapture log;
  a->CheckSound();
  EXPECT_FLOAT_EQ(a->musicSource->volume, 0.8f);
  EXPECT_EQ(a->sfxSourceGhost->volume, 0);
  EXPECT_TRUE(log.Contains("Music2"));
  EXPECT_TRUE(log.Contains("Sound5"));
}

TEST_F(Audio, EffectsOverlapAndUnknownNamesOnlyLog) {
  AudioManager* a = Make();
  // Drops the record of the music started in Make(), so the counts below cover the effects alone.
  Rec().Clear();
  a->PlaySfx(AudioManager::SFX_PAN);
  a->PlaySfx(AudioManager::SFX_PAN);
  EXPECT_EQ(Rec().Count("Pan"), 2);
  // Three voices are the music and the two Pan sounds.
  EXPECT_GE(Rec().ActiveVoices(), 3) << "both sound over the music";
  LogCapture log;
  // Differs from the real name "Pan" in case only, which is enough to make it unknown.
  a->PlaySfx("pan");
  a->PlayMusic("Nope");
  EXPECT_EQ(log.Count("sound not found"), 2u);
  EXPECT_EQ(Rec().played().size(), 2u);
}

TEST_F(Audio, ChaseLoopsStartAndStop) {
  AudioManager* a = Make();
  a->PlaySoundFrog(true);
  a->PlaySoundReaper(true);
  EXPECT_TRUE(a->sfxSourceFrog->isPlaying());
  EXPECT_TRUE(a->sfxSourceFrog->loop);
  a->PlaySoundFrog(false);
  EXPECT_FALSE(a->sfxSourceFrog->isPlaying());
  EXPECT_TRUE(a->sfxSourceReaper->isPlaying());
  EXPECT_FALSE(a->sfxSourceGhost->isPlaying());
}

// The dump's record of what started: the music, effects and loops by name and game time, the
// newest 64 in order; a name without a clip never started and is not there.
TEST_F(Audio, TheDumpKeepsTheLast64SoundsStartedWithTheirGameTimes) {
  AudioManager* a = Make();
  a->PlaySfx("nothing by this name");
  a->PlaySoundGhost(true);
  a->PlaySoundGhost(false);
  engine.Tick(0.5f);
  a->PlaySfx(AudioManager::SFX_ITEMSELL);
  nlohmann::json d;
  a->DumpState(d);
  ASSERT_EQ(d["played"].size(), 3u);
  EXPECT_EQ(d["played"][0]["name"], "Bgm");  // the music starts with the first frame
  EXPECT_EQ(d["played"][0]["kind"], "music");
  EXPECT_NEAR(d["played"][0]["time"].get<double>(), 1 / 60.0, 1e-6);
  EXPECT_EQ(d["played"][1]["name"], "ghost_move");
  EXPECT_EQ(d["played"][1]["kind"], "loop");
  EXPECT_EQ(d["played"][2]["kind"], "sfx");
  EXPECT_NEAR(d["played"][2]["time"].get<double>(), 1 / 60.0 + 0.5, 1e-6);
  EXPECT_EQ(d["playedNames"], (nlohmann::json{"Bgm", "ghost_move", "ItemSell"}));
  // With the 3 sounds above, 73 have started and the oldest 9 fall out: those 3 and passes 0 to 5.
  // Pass 6 is even, so the list begins with Drop, and pass 69 is odd, so it ends with Error.
  for (int i = 0; i < 70; ++i) a->PlaySfx(i % 2 ? AudioManager::SFX_ERROR : AudioManager::SFX_DROP);
  a->DumpState(d);
  ASSERT_EQ(d["played"].size(), AudioManager::kPlayedKept);
  EXPECT_EQ(d["playedNames"].front(), "Drop");  // the 7th of the 70
  EXPECT_EQ(d["playedNames"].back(), "Error");
}

TEST_F(Audio, EveryEffectNameHasItsClip) {
  AudioManager* a = Make();
  // The set folds duplicates, so a size of 26 also needs 26 different names.
  std::set<std::string> names(AudioManager::SfxNames().begin(), AudioManager::SfxNames().end());
  EXPECT_EQ(names.size(), 26u);
  for (const AudioManager::Sound& s : a->SfxSounds()) {
    ASSERT_NE(s.clip, nullptr);
    // Looking up an unknown clip name gives a clip called "beep" rather than null, so only the
    // name shows that the right clip was found.
    EXPECT_EQ(s.clip->name, s.name) << "no stand-in beep";
  }
}

TEST_F(Audio, TheIndexPlayerReadsItsVolumeAndRefusesBadIndexes) {
  prefs.SetFloat("SettingsSFXVol", 0.25f);
  GameObject* g = GameObject::Create("SoundManager");
  auto* sm = g->AddComponent<SoundManager>();
  sm->audioSource = g->AddComponent<AudioSource>();
  sm->sounds = {AudioClips::Get("Click"), AudioClips::Get("Win")};
  // The stored volume reaches the source once the component has had its first frame.
  engine.Tick(1 / 60.f);
  EXPECT_EQ(sm->audioSource->volume, 0.25f);
  sm->PlaySound(1, false);
  EXPECT_EQ(sm->audioSource->clip->name, "Win");
  LogCapture log;
  // With two sounds the valid indexes are 0 and 1; 5 and -1 fail on either side, each with one log
  // line.
  sm->PlaySound(5, false);
  sm->PlayMusicSound(-1, true);
  EXPECT_EQ(log.Count("no sound at index"), 2u);
  sm->SFXVolumeChangeAction.Invoke(0.5f);
  EXPECT_EQ(sm->audioSource->volume, 0.5f);
}

}  // namespace
