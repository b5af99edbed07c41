/*
 * Builds the window or off-screen device, then input, audio, UI events and rendering, and
 * registers those four with the engine in that order. A window that fails to open leaves ok_
 * false, while sound that fails falls back to the recorder. The destructor unregisters in reverse
 * and clears the engine while the devices still exist.
 */
#include "engine/backend/Platform.h"

#include <SDL2/SDL.h>

#include "engine/backend/sdl/SdlInputBackend.h"
#include "engine/backend/sdl/SdlMixerAudioDevice.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"

Platform::Platform(Engine& engine, const PlatformOptions& o) : engine_(engine) {
  Screen::width = o.width;
  Screen::height = o.height;
  std::unique_ptr<InputBackend> inputBackend;
  if (o.window) {
    auto dev = SdlRenderDevice::CreateWindow(o.title.empty() ? Application::productName : o.title, o.width, o.height,
                                            o.renderer);
    if (!dev) {
      // Construction carries on from here with a null render device and scripted input alone, so
      // callers need to ask ok() before running.
      ok_ = false;
    } else {
      inputBackend = std::make_unique<SdlInputBackend>(dev->window(), dev->renderer());
      device_ = std::move(dev);
    }
  } else {
    // Headless runs never need a display; the software renderer draws into memory.
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The last argument, 0, keeps a driver that the environment already names.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    device_ = SdlRenderDevice::CreateOffscreen(o.width, o.height);
  }
  // Scripted input is always there, so a script can drive a window too.
  auto s = std::make_unique<ScriptedInput>();
  // The raw pointer is taken before the object moves into the input backend, which owns it from
  // then on.
  scripted_ = s.get();
  if (inputBackend) {
    auto multi = std::make_unique<MultiInput>();
    multi->Add(std::move(inputBackend));
    multi->Add(std::move(s));
    inputBackend = std::move(multi);
  } else {
    inputBackend = std::move(s);
  }
  input_ = std::make_unique<InputModule>(std::move(inputBackend));

  std::unique_ptr<AudioDevice> audioDevice;
  if (o.window && o.sound) audioDevice = SdlMixerAudioDevice::Open();
  if (!audioDevice) {
    auto r = std::make_unique<RecordingAudioDevice>();
    recorder_ = r.get();
    audioDevice = std::move(r);
  }
  audio_ = std::make_unique<AudioModule>(std::move(audioDevice));
  events_ = std::make_unique<EventSystem>();
  render_ = std::make_unique<RenderModule>(device_.get(), o.window || o.drawEveryFrame);
  render_->AddOverlay([](Renderer2D& ctx) { Canvas::DrawAll(ctx); });

  engine_.AddModule(input_.get());
  engine_.AddModule(audio_.get());
  engine_.AddModule(events_.get());
  engine_.AddModule(render_.get());
}

// Members are destroyed after this body, so the audio device is still installed when Clear makes
// the sources stop.
Platform::~Platform() {
  engine_.RemoveModule(render_.get());
  engine_.RemoveModule(events_.get());
  engine_.RemoveModule(audio_.get());
  engine_.RemoveModule(input_.get());
  // The objects go first (their sources and fields stop), then the devices.
  engine_.Clear();
}
