/*
 * Plays clips by list index, with PlayMusicSound and PlaySound both going through Put and
 * differing only in which volume field they hand it.
 */
#include "game/audio/SoundManager.h"

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"

void SoundManager::Awake() { instance_ = this; }

void SoundManager::OnDestroy() {
  // A later instance may have replaced this one in Awake, and its registration must survive this
  // object's end.
  if (instance_.get() == this) instance_.reset();
}

void SoundManager::Start() {
  SFXVolume = Prefs::HasKey(SettingsSFXVol) ? Prefs::GetFloat(SettingsSFXVol) : 1.f;
  ChangeVolume(SFXVolume);
  SFXVolumeChangeAction.Add(this, &SoundManager::ChangeVolume);
}

void SoundManager::ChangeVolume(float volume) {
  if (audioSource) audioSource->volume = volume;
}

void SoundManager::Put(int index, bool isLoop, AudioSource* source, float volume) {
  AudioSource* s = source ? source : audioSource.get();
  // The index is checked before the source, so a bad index is logged even when there is no source
  // to play on. An empty slot in the list counts as a bad index.
  if (index < 0 || index >= TotalSounds() || !sounds[static_cast<size_t>(index)]) {
    LogWarning("SoundManager: no sound at index " + std::to_string(index));
    return;
  }
  if (!s) return;
  s->clip = sounds[static_cast<size_t>(index)];
  s->loop = isLoop;
  s->volume = volume;
  s->Play();
}

void SoundManager::PlayMusicSound(int index, bool isLoop, AudioSource* source) { Put(index, isLoop, source, SoundVolume); }
void SoundManager::PlaySound(int index, bool isLoop, AudioSource* source) { Put(index, isLoop, source, SFXVolume); }

void SoundManager::StopSound(int /*index*/, AudioSource* source) {
  AudioSource* s = source ? source : audioSource.get();
  if (s) s->Stop();
}
