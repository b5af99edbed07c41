/*
 * Turns a component's clip and volume fields into voices on the current audio device. The main
 * voice lives in voice_, overlapping one-shots in shots_ with their own scale; Update carries a
 * changed volume or mute to both, and disabling the component stops them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioDevice.h"

void AudioSource::Play() {
  AudioDevice& d = AudioDevice::Current();
  if (voice_) d.Stop(voice_);
  voice_ = 0;
  if (!clip) return;
  voice_ = d.Play(*clip, Effective(1), loop);
  appliedVolume_ = volume;
  appliedMute_ = mute;
}

void AudioSource::Stop() {
  AudioDevice& d = AudioDevice::Current();
  if (voice_) d.Stop(voice_);
  voice_ = 0;
  for (auto& s : shots_) d.Stop(s.voice);
  shots_.clear();
}

void AudioSource::PlayOneShot(const AudioClip* c, float scale) {
  if (!c) return;
  AudioDevice& d = AudioDevice::Current();
  // Finished one-shots are dropped before a new one is added, so the list does not grow with every
  // shot fired. A shot that could not start (id 0) is not listed.
  shots_.erase(std::remove_if(shots_.begin(), shots_.end(), [&](const Shot& s) { return !d.IsPlaying(s.voice); }), shots_.end());
  if (int v = d.Play(*c, Effective(scale), false)) shots_.push_back({v, scale});
}

bool AudioSource::isPlaying() const {
  AudioDevice& d = AudioDevice::Current();
  if (voice_ && d.IsPlaying(voice_)) return true;
  return std::any_of(shots_.begin(), shots_.end(), [&](const Shot& s) { return d.IsPlaying(s.voice); });
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip && !isPlaying()) Play();
}

void AudioSource::Update() {
  // Volume and mute may be changed as plain fields; carry them to the sounding voices.
  if (volume == appliedVolume_ && mute == appliedMute_) return;
  appliedVolume_ = volume;
  appliedMute_ = mute;
  AudioDevice& d = AudioDevice::Current();
  if (voice_) d.SetVolume(voice_, Effective(1));
  // The scale is kept per shot: at volume 0.5, a shot of scale 0.5 gets 0.25.
  for (auto& s : shots_) d.SetVolume(s.voice, Effective(s.scale));
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::DumpState(nlohmann::json& out) const {
  out["clip"] = clip ? clip->name : "";
  out["volume"] = volume;
  out["mute"] = mute;
  out["loop"] = loop;
  out["isPlaying"] = isPlaying();
}
