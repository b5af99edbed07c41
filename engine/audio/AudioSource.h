#pragma once
// Plays clips on its object. Play restarts the clip from the beginning; PlayOneShot starts an
// overlapping copy without interrupting what plays; Stop ends both. isPlaying is true while the
// clip or any one-shot still sounds. A muted source keeps playing, silently (volume 0), so timing
// and isPlaying stay the same whether the sound switch is on or off.
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

class AudioSource : public Component {
 public:
  const AudioClip* clip = nullptr;
  float volume = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;

  void Play();
  void Stop();
  void PlayOneShot(const AudioClip* oneShot, float volumeScale = 1);
  bool isPlaying() const;
  /// Sets `clip` by name.
  void SetClip(std::string_view name) { clip = AudioClips::Get(name); }

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void DumpState(nlohmann::json& out) const override;

 private:
  float Effective(float scale) const { return mute ? 0.f : volume * scale; }
  struct Shot {
    int voice;
    float scale;
  };
  int voice_ = 0;
  std::vector<Shot> shots_;
  float appliedVolume_ = -1;
  bool appliedMute_ = false;
};
