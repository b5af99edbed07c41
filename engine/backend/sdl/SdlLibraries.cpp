/*
 * Opens SDL_mixer and SDL_image at run time and fills tables of function pointers from them. Each
 * public call keeps its loader's result in a function-local static, so a library is tried once,
 * even when that fails, and later calls return the same pointer or null.
 */
#include "engine/backend/sdl/SdlLibraries.h"

#include <dlfcn.h>

#include <initializer_list>
#include <string>

#include "engine/platform/Log.h"

namespace {
// The library under its versioned name (desktop Linux), else its plain one (as packaged on Android).
void* Open(std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (void* h = dlopen(n, RTLD_NOW | RTLD_LOCAL)) return h;
  return nullptr;
}

// Fn is deduced from the table's field, and the symbol is cast to it, so the field's declared
// signature has to match the library's function.
template <class Fn>
bool Resolve(void* lib, const char* symbol, Fn& fn) {
  fn = reinterpret_cast<Fn>(dlsym(lib, symbol));
  return fn != nullptr;
}

const SdlMixerApi* LoadMixer() {
  static SdlMixerApi api;
  void* lib = Open({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"});
  // The chain stops at the first missing symbol, and the table is handed out only when complete,
  // so callers need not test single pointers.
  const bool ok = lib && Resolve(lib, "Mix_OpenAudio", api.OpenAudio) && Resolve(lib, "Mix_CloseAudio", api.CloseAudio) &&
                  Resolve(lib, "Mix_AllocateChannels", api.AllocateChannels) &&
                  Resolve(lib, "Mix_QuickLoad_RAW", api.QuickLoad_RAW) && Resolve(lib, "Mix_FreeChunk", api.FreeChunk) &&
                  Resolve(lib, "Mix_PlayChannelTimed", api.PlayChannelTimed) && Resolve(lib, "Mix_Volume", api.Volume) &&
                  Resolve(lib, "Mix_HaltChannel", api.HaltChannel) && Resolve(lib, "Mix_Playing", api.Playing) &&
                  Resolve(lib, "Mix_GetChunk", api.GetChunk);
  if (ok) return &api;
  // When no name could be opened, dlerror() describes the last one tried.
  LogWarning(std::string("audio: SDL_mixer cannot be opened: ") + (lib ? "a function is missing" : dlerror()));
  return nullptr;
}

const SdlImageApi* LoadImage() {
  static SdlImageApi api;
  void* lib = Open({"libSDL2_image-2.0.so.0", "libSDL2_image.so"});
  if (lib && Resolve(lib, "IMG_SavePNG_RW", api.SavePNG_RW) && Resolve(lib, "IMG_Load", api.Load)) return &api;
  LogError(std::string("render: SDL_image cannot be opened: ") + (lib ? "a function is missing" : dlerror()));
  return nullptr;
}
}  // namespace

const SdlMixerApi* SdlLibraries::Mixer() {
  static const SdlMixerApi* api = LoadMixer();
  return api;
}

const SdlImageApi* SdlLibraries::Image() {
  static const SdlImageApi* api = LoadImage();
  return api;
}
