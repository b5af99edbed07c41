#pragma once
// AudioDevice on SDL_mixer: each voice is a mixer channel; clips become stereo chunks on first use.
// SDL_mixer itself is opened when the first device is (SdlLibraries).
#include <SDL2/SDL_mixer.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/backend/sdl/SdlLibraries.h"

class SdlMixerAudioDevice : public AudioDevice {
 public:
  /// Null (and a log line) when the audio device cannot be opened.
  static std::unique_ptr<SdlMixerAudioDevice> Open();
  ~SdlMixerAudioDevice() override;
  int Play(const AudioClip& clip, float volume, bool loop) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;

 private:
  explicit SdlMixerAudioDevice(const SdlMixerApi& mix) : mix_(mix) {}
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  struct Chunk {
    std::vector<int16_t> pcm;
    Mix_Chunk* chunk;
  };
  std::map<const AudioClip*, Chunk> chunks_;
  struct Voice {
    int channel;
    Mix_Chunk* chunk;
  };
  const SdlMixerApi& mix_;
  std::map<int, Voice> voices_;
  int next_ = 1;
};
