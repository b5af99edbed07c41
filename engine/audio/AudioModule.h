#pragma once
// Installs an audio device for the engine's sources and advances it once per frame (unscaled
// time: sound does not slow down with the game).
#include <memory>
#include <optional>

#include "engine/audio/AudioDevice.h"
#include "engine/platform/Context.h"
#include "engine/scene/Engine.h"

class AudioModule : public EngineModule {
 public:
  explicit AudioModule(std::unique_ptr<AudioDevice> device);
  ~AudioModule() override;
  void InputPhase() override;
  AudioDevice& device() { return *device_; }

 private:
  std::unique_ptr<AudioDevice> device_;
  std::optional<Context::Use<AudioDevice>> installed_;  // AudioDevice::Current() while it lives
};
