/*
 * Plays clips through SDL_mixer channels. Open starts SDL audio and the mixer; Play fetches or
 * builds the clip's chunk, takes a free channel and returns an id that stands for both. Channels
 * are reused, so Stop and IsPlaying also check that the channel still holds the voice's chunk.
 */
#include "engine/backend/sdl/SdlMixerAudioDevice.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/backend/sdl/SdlLibraries.h"
#include "engine/platform/Log.h"

std::unique_ptr<SdlMixerAudioDevice> SdlMixerAudioDevice::Open() {
  const SdlMixerApi* mix = SdlLibraries::Mixer();
  if (!mix) return nullptr;
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogWarning(std::string("audio: SDL audio failed to start: ") + SDL_GetError());
    return nullptr;
  }
  if (mix->OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    LogWarning(std::string("audio: cannot open the audio device: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mix->AllocateChannels(32);
  return std::unique_ptr<SdlMixerAudioDevice>(new SdlMixerAudioDevice(*mix));
}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
  // Channels are halted first because the chunks they play are freed next, and the chunks go
  // before the mixer closes.
  mix_.HaltChannel(-1);
  for (auto& [clip, c] : chunks_) mix_.FreeChunk(c.chunk);
  mix_.CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudioDevice::ChunkFor(const AudioClip& clip) {
  auto it = chunks_.find(&clip);
  if (it != chunks_.end()) return it->second.chunk;
  Chunk c;
  const std::vector<int16_t>& samples = clip.samples();
  c.pcm.reserve(samples.size() * 2);
  // The device was opened with two channels, so each mono sample is written twice: 5, 9 becomes 5,
  // 5, 9, 9.
  for (int16_t s : samples) c.pcm.insert(c.pcm.end(), {s, s});
  c.chunk = mix_.QuickLoad_RAW(reinterpret_cast<Uint8*>(c.pcm.data()), static_cast<Uint32>(c.pcm.size() * sizeof(int16_t)));
  if (!c.chunk) return nullptr;
  Mix_Chunk* raw = c.chunk;
  // The mixer's chunk points into pcm rather than copying it. Moving the vector keeps its buffer,
  // so that pointer still holds in the map.
  chunks_[&clip] = std::move(c);
  return raw;
}

int SdlMixerAudioDevice::Play(const AudioClip& clip, float volume, bool loop) {
  Mix_Chunk* ch = ChunkFor(clip);
  if (!ch) return 0;
  int channel = mix_.PlayChannelTimed(-1, ch, loop ? -1 : 0, -1);
  if (channel < 0) return 0;  // every channel busy: the sound is dropped
  mix_.Volume(channel, static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME)));
  int id = next_++;
  // The mixer has just given this channel out, so a voice still listed on it has ended; erasing it
  // keeps the old id from answering for the new sound.
  for (auto it = voices_.begin(); it != voices_.end();) it = it->second.channel == channel ? voices_.erase(it) : std::next(it);
  voices_[id] = {channel, ch};
  return id;
}

void SdlMixerAudioDevice::Stop(int voice) {
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (mix_.GetChunk(it->second.channel) == it->second.chunk) mix_.HaltChannel(it->second.channel);
  voices_.erase(it);
}

void SdlMixerAudioDevice::SetVolume(int voice, float v) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) mix_.Volume(it->second.channel, static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)));
}

bool SdlMixerAudioDevice::IsPlaying(int voice) const {
  auto it = voices_.find(voice);
  return it != voices_.end() && mix_.Playing(it->second.channel) && mix_.GetChunk(it->second.channel) == it->second.chunk;
}
