#pragma once
// Where sound goes: SDL_mixer (engine/backend/sdl) or the silent recorder, which tests and headless
// runs use: it plays nothing, advances each voice with the frame time, and keeps a list of the
// last kKeptPlays sounds played and at what volume (a headless soak plays millions).
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// Starts a voice; returns its id (> 0), or 0 when it could not start.
  virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  /// Advances time (the recorder's voices end when their clip has run out).
  virtual void Update(float /*dt*/) {}

  /// The device sources play on: the one an AudioModule installs (Context), else a process-wide
  /// recorder.
  static AudioDevice& Current();
};

class RecordingAudioDevice : public AudioDevice {
 public:
  struct Played {
    std::string clip;
    float volume;
    bool loop;
    double time;  ///< the recorder's clock when it started
  };
  int Play(const AudioClip& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void Update(float dt) override;

  static constexpr size_t kKeptPlays = 1000;
  /// The newest kKeptPlays, oldest first.
  const std::deque<Played>& played() const { return played_; }
  /// How many times a clip was started, among those kept.
  int Count(const std::string& clip) const;
  /// Voices sounding now.
  int ActiveVoices() const { return static_cast<int>(voices_.size()); }
  float VolumeOf(int voice) const;
  void Clear() { played_.clear(); }

 private:
  struct Voice {
    const AudioClip* clip;
    float volume;
    bool loop;
    float elapsed;
  };
  std::map<int, Voice> voices_;
  std::deque<Played> played_;
  int next_ = 1;
  double clock_ = 0;
};
