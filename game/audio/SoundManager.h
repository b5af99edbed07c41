#pragma once
// A second, index-based player: clips by list position on its own source or on one it is given.
// Nothing in the game calls it; it reads its effect volume from "SettingsSFXVol" (1 when missing)
// and follows later changes raised on SFXVolumeChangeAction.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"

class SoundManager : public Component {
 public:
  static inline const std::string SettingsSoundVol = "SettingsSoundVol";
  static inline const std::string SettingsSFXVol = "SettingsSFXVol";
  static inline const std::string SettingsHapstics = "SettingsHapstics";

  static SoundManager* Instance() { return instance_.get(); }

  Ref<AudioSource> audioSource;
  std::vector<const AudioClip*> sounds;
  Signal<float> SoundVolumeChangeAction;
  Signal<float> SFXVolumeChangeAction;
  float SFXVolume = 1;
  float SoundVolume = 1;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Clip `index` on `source` (audioSource when null) at SoundVolume; an index out of range is logged.
  void PlayMusicSound(int index, bool isLoop, AudioSource* source = nullptr);
  /// The same at SFXVolume.
  void PlaySound(int index, bool isLoop, AudioSource* source = nullptr);
  /// Stops the source (the index is not used).
  void StopSound(int index, AudioSource* source = nullptr);
  void ChangeVolume(float volume);
  int TotalSounds() const { return static_cast<int>(sounds.size()); }

 private:
  void Put(int index, bool isLoop, AudioSource* source, float volume);
  static inline Ref<SoundManager> instance_;
};
