#pragma once
// SDL_mixer and SDL_image, opened the first time they are needed instead of at start-up: between
// them they bring in some thirty more shared libraries (decoders of every sound and picture
// format), which a headless run or a window without sound never uses. Each call resolves the
// functions the backends use once; null when the library cannot be opened (logged once), so sound
// stays silent and a screenshot fails with a line, as when a device is missing.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

struct SdlMixerApi {
  int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunksize);
  void (*CloseAudio)();
  int (*AllocateChannels)(int numchans);
  Mix_Chunk* (*QuickLoad_RAW)(Uint8* mem, Uint32 len);
  void (*FreeChunk)(Mix_Chunk* chunk);
  int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
  int (*Volume)(int channel, int volume);
  int (*HaltChannel)(int channel);
  int (*Playing)(int channel);
  Mix_Chunk* (*GetChunk)(int channel);
};

struct SdlImageApi {
  int (*SavePNG_RW)(SDL_Surface* surface, SDL_RWops* dst, int freedst);
  SDL_Surface* (*Load)(const char* file);
};

namespace SdlLibraries {
const SdlMixerApi* Mixer();
const SdlImageApi* Image();
}  // namespace SdlLibraries
