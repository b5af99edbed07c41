#pragma once
// Wires the engine's services into one engine: input, audio, UI events and rendering, on SDL with
// a window, or headless (scripted input, the silent recording audio device, the software renderer
// on an off-screen surface). Tests and the executable build one of these next to their Engine.
//
//   Engine e;
//   Platform p(e, PlatformOptions{});          // headless, 1280×720
//   p.scripted()->Press({640, 360});           // drive input
//   e.Tick(1 / 60.f);
//   p.render().SaveScreenshot("frame.png");
//
// Modules run in this order within their phases: input sampling, audio, UI events; render last.
#include <memory>
#include <string>

#include "engine/audio/AudioModule.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/EventSystem.h"

class Engine;
class RecordingAudioDevice;
class SdlRenderDevice;

struct PlatformOptions {
  bool window = false;       ///< an SDL window (real time, SDL input and audio); false: headless
  RendererChoice renderer = RendererChoice::Auto;  ///< window: which renderer draws it
  int width = 1280;          ///< pixels of the window or the off-screen surface
  int height = 720;
  std::string title;          ///< window title; empty: Application::productName
  bool drawEveryFrame = false;  ///< headless: draw every frame, not only when a frame is asked for
  bool sound = true;            ///< window: play through SDL_mixer (else the silent recorder)
};

class Platform {
 public:
  Platform(Engine& engine, const PlatformOptions& options);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  /// False when a window was asked for and could not be opened (the run should stop).
  bool ok() const { return ok_; }
  InputModule& input() { return *input_; }
  /// The scripted input (alongside SDL's with a window).
  ScriptedInput* scripted() { return scripted_; }
  EventSystem& events() { return *events_; }
  AudioModule& audio() { return *audio_; }
  /// The silent device when sound is not going to speakers; null otherwise.
  RecordingAudioDevice* recorder() { return recorder_; }
  RenderModule& render() { return *render_; }
  RenderDevice* device() { return device_.get(); }

 private:
  Engine& engine_;
  bool ok_ = true;
  std::unique_ptr<RenderDevice> device_;
  std::unique_ptr<InputModule> input_;
  ScriptedInput* scripted_ = nullptr;
  std::unique_ptr<AudioModule> audio_;
  RecordingAudioDevice* recorder_ = nullptr;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<RenderModule> render_;
};
