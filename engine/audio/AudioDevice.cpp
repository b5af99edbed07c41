/*
 * Finds the device that sounds go to and implements the silent recorder. Play files a voice under
 * a rising id, and Update moves the clock and erases voices that have run out, so IsPlaying is
 * only a lookup.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/platform/Context.h"

AudioDevice& AudioDevice::Current() {
  static RecordingAudioDevice fallback;
  AudioDevice* d = Context::Get().Find<AudioDevice>();
  return d ? *d : fallback;
}

int RecordingAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  int id = next_++;
  voices_[id] = {&clip, volume, loop, 0};
  played_.push_back({clip.name, volume, loop, clock_});
  if (played_.size() > kKeptPlays) played_.pop_front();
  return id;
}
void RecordingAudioDevice::Stop(int voice) { voices_.erase(voice); }
void RecordingAudioDevice::SetVolume(int voice, float v) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = v;
}
bool RecordingAudioDevice::IsPlaying(int voice) const { return voices_.count(voice) > 0; }
float RecordingAudioDevice::VolumeOf(int voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0.f : it->second.volume;
}
void RecordingAudioDevice::Update(float dt) {
  clock_ += dt;
  for (auto it = voices_.begin(); it != voices_.end();) {
    it->second.elapsed += dt;
    // length() makes the clip's samples if nothing has yet; a looping voice skips that and stays
    // until Stop. An empty clip has length 0 and ends at its first Update.
    if (!it->second.loop && it->second.elapsed >= it->second.clip->length()) it = voices_.erase(it);
    else ++it;
  }
}
int RecordingAudioDevice::Count(const std::string& clip) const {
  int n = 0;
  for (auto& p : played_) n += p.clip == clip;
  return n;
}
