/*
 * Plays short synthesised clips through a recording device and checks what it heard: how many
 * voices sound, at what volume, and when they run out. The fixture joins an engine, an audio
 * module and one source, and its tests move time on by ticking the engine. The registry tests at
 * the end need no engine: they check when clips are made and that wild numbers leave the synth
 * within bounds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"

namespace {
// Test clips: a tone of the given length (the engine has no sounds of its own but the beep).
const AudioClip* Tone(const std::string& name, float seconds, float hz = 440) {
  // The first call for a name settles its length and pitch; a later call with other numbers gets
  // the clip already registered.
  if (!AudioClips::Has(name))
    AudioClips::Add(name, [seconds, hz](const std::string& n) {
      Synth s(seconds);
      s.Note(0, seconds, hz, hz, 0.4f);
      return s.Done(n);
    });
  return AudioClips::Get(name);
}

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
    // Objects go first, while the module is still attached. The module is then detached because it
    // is declared after the engine and so destroyed before it, which would leave the engine a
    // dangling pointer.
    engine.Clear();
    engine.RemoveModule(&module);
  }
  void Run(float seconds) {
    // Time moves in whole frames, rounded up: Run(1/60) ticks once.
    for (float t = 0; t < seconds; t += 1.f / 60.f) engine.Tick(1.f / 60.f);
  }
};
}  // namespace

TEST_F(AudioFixture, PlayOneShotOverlapsWithoutInterrupting) {
  const AudioClip* coin = Tone("test_shot", 0.3f, 988);
  source->clip = Tone("test_music", 4.f);
  source->loop = true;
  source->Play();
  source->PlayOneShot(coin);
  source->PlayOneShot(coin, 0.5f);
  EXPECT_EQ(rec().ActiveVoices(), 3);
  EXPECT_EQ(rec().Count("test_shot"), 2);
  EXPECT_FLOAT_EQ(rec().played().back().volume, 0.5f);
  // 0.4 s outlasts the 0.3 s shots but not the looping clip of 4 s.
  Run(coin->length() + 0.1f);
  EXPECT_EQ(rec().ActiveVoices(), 1);  // the shots ran out, the loop goes on
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(rec().ActiveVoices(), 0);
}

// A headless soak plays a sound every few frames for hours: the recorder keeps the newest only.
TEST_F(AudioFixture, TheRecorderKeepsTheNewestSoundsOnly) {
  const AudioClip* tick = Tone("test_tick", 0.01f);
  const size_t n = RecordingAudioDevice::kKeptPlays + 50;
  for (size_t i = 0; i < n; ++i) {
    // Only the last play is at 0.25, so finding it at the back shows that the oldest entries were
    // the ones dropped.
    source->PlayOneShot(tick, i == n - 1 ? 0.25f : 1.f);
    engine.Tick(1.f / 60.f);
  }
  EXPECT_EQ(rec().played().size(), RecordingAudioDevice::kKeptPlays);
  EXPECT_FLOAT_EQ(rec().played().back().volume, 0.25f);
  // A 0.01 s clip is shorter than a 1/60 s frame, so voices don't pile up.
  EXPECT_LE(rec().ActiveVoices(), 1);
}

TEST_F(AudioFixture, PlayRestartsFromTheBeginning) {
  source->clip = Tone("test_fanfare", 1.2f);
  source->Play();
  Run(0.5f);
  source->Play();
  EXPECT_EQ(rec().Count("test_fanfare"), 2);
  // Two plays are recorded but one voice sounds: Play replaces the source's own voice, unlike
  // PlayOneShot.
  EXPECT_EQ(rec().ActiveVoices(), 1);
  // The restarted clip runs its whole length again.
  Run(source->clip->length() - 0.1f);
  EXPECT_TRUE(source->isPlaying());
  Run(0.2f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, AMutedSourceStillPlaysSilently) {
  source->clip = Tone("test_steps", 0.3f);
  source->mute = true;
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(rec().played().back().volume, 0.f);
  source->PlayOneShot(Tone("test_tick", 0.06f, 1400));
  EXPECT_FLOAT_EQ(rec().played().back().volume, 0.f);
  // Unmuting mid-play turns the sounding voices up.
  source->mute = false;
  source->volume = 0.7f;
  // The new volume reaches the voices on a tick; one frame leaves the 0.3 s clip still sounding.
  Run(1.f / 60.f);
  ASSERT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(rec().VolumeOf(1), 0.7f);
}

TEST(AudioClipsRegistry, AClipIsMadeOnceOnFirstUseAndUnknownNamesBeep) {
  int made = 0;
  AudioClips::Add("test_made_once", [&](const std::string& n) {
    ++made;
    Synth s(0.1f);
    s.Note(0, 0.1f, 600, 300, 0.5f, Synth::Triangle);
    return s.Done(n);
  });
  EXPECT_TRUE(AudioClips::Has("test_made_once"));
  EXPECT_EQ(made, 0) << "registering makes nothing";
  const AudioClip* c = AudioClips::Get("test_made_once");
  EXPECT_EQ(AudioClips::Get("test_made_once"), c);
  EXPECT_EQ(made, 0) << "handing the clip out makes nothing either";
  EXPECT_EQ(c->name, "test_made_once");
  EXPECT_NEAR(c->length(), 0.1f, 1e-3f);
  // 0.1 s at 44100 samples per second.
  EXPECT_EQ(c->samples().size(), 4410u);
  EXPECT_EQ(made, 1) << "made once, when first needed";
  // A maker replaced after use remakes the clip where sources hold it.
  AudioClips::Add("test_made_once", [](const std::string& n) { return Synth(0.5f).Done(n); });
  EXPECT_NEAR(c->length(), 0.5f, 1e-3f);

  LogCapture logs;
  EXPECT_EQ(AudioClips::Get("no such clip")->name, "beep");
  EXPECT_TRUE(logs.Contains(LogLevel::Warning, "no such clip"));
}

TEST(AudioClipsRegistry, TheSynthSurvivesWildNumbers) {
  Synth huge(1e30f), nan(std::nanf("")), neg(-1);
  EXPECT_LE(huge.length(), 60.f);
  EXPECT_EQ(nan.length(), 0.f);
  EXPECT_EQ(neg.length(), 0.f);
  Synth s(0.1f);
  s.Note(std::nanf(""), 1e30f, 440, 440, 1);
  s.Note(0, 0.1f, std::nanf(""), 1e30f, 1e30f);
  s.Noise(-5, 0.1f, 1, 0.5f);
  AudioClip c = s.Done("wild");
  // Even with NaN and 1e30 going in, samples stay below the 16-bit limit of 32767.
  for (int16_t v : c.samples()) EXPECT_LE(std::abs(v), 32000);
}
