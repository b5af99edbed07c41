#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"

namespace {
struct AudioFixture : ::testing::Test {
  Engine engine;
  AudioModule module{std::make_unique<RecordingAudioDevice>()};
  RecordingAudioDevice& rec() { return static_cast<RecordingAudioDevice&>(module.device()); }
  AudioSource* source = nullptr;
  void SetUp() override {
    engine.AddModule(&module);
    source = GameObject::Create("Sfx")->AddComponent<AudioSource>();
  }
  void TearDown() override {
    engine.Clear();
    engine.RemoveModule(&module);
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.f / 60.f) engine.Tick(1.f / 60.f);
  }
};
}  // namespace

TEST_F(AudioFixture, PlayOneShotOverlapsWithoutInterrupting) {
  const AudioClip* coin = AudioClips::Get("coin");
  source->clip = AudioClips::Get("bgm");
  source->loop = true;
  source->Play();
  source->PlayOneShot(coin);
  source->PlayOneShot(coin, 0.5f);
  EXPECT_EQ(rec().ActiveVoices(), 3);
  EXPECT_EQ(rec().Count("coin"), 2);
  EXPECT_FLOAT_EQ(rec().played().back().volume, 0.5f);
  Run(coin->length() + 0.1f);
  EXPECT_EQ(rec().ActiveVoices(), 1);  // the shots ran out, the loop goes on
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(rec().ActiveVoices(), 0);
}

TEST_F(AudioFixture, PlayRestartsFromTheBeginning) {
  source->clip = AudioClips::Get("win");
  source->Play();
  Run(0.5f);
  source->Play();
  EXPECT_EQ(rec().Count("win"), 2);
  EXPECT_EQ(rec().ActiveVoices(), 1);
  // The restarted clip runs its whole length again.
  Run(source->clip->length() - 0.1f);
  EXPECT_TRUE(source->isPlaying());
  Run(0.2f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, AMutedSourceStillPlaysSilently) {
  source->clip = AudioClips::Get("run");
  source->mute = true;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(rec().played().back().volume, 0.f);
  source->PlayOneShot(AudioClips::Get("click"));
  EXPECT_FLOAT_EQ(rec().played().back().volume, 0.f);
  // Unmuting mid-play turns the sounding voices up.
  source->mute = false;
  source->volume = 0.7f;
  Run(1.f / 60.f);
  ASSERT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(rec().VolumeOf(1), 0.7f);
}

TEST(AudioClipsSynth, EveryClipIsShortAndDistinctAndUnknownNamesBeep) {
  std::vector<std::string> names = AudioClips::Names();
  ASSERT_GE(names.size(), 15u);
  for (auto& n : names) {
    const AudioClip* c = AudioClips::Get(n);
    EXPECT_GT(c->length(), 0.04f) << n;
    EXPECT_LT(c->length(), n.rfind("bgm", 0) == 0 ? 10.f : 1.5f) << n;
  }
  EXPECT_NE(AudioClips::Get("coin")->samples, AudioClips::Get("sell")->samples);
  EXPECT_EQ(AudioClips::Get("no such clip")->name, "beep");
}
