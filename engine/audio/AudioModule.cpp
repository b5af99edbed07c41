/*
 * Owns the audio device, using the recorder when given null, and advances it in the input phase.
 */
#include "engine/audio/AudioModule.h"

#include "engine/time/Time.h"

AudioModule::AudioModule(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
  if (!device_) device_ = std::make_unique<RecordingAudioDevice>();
  installed_.emplace(device_.get());
}

AudioModule::~AudioModule() = default;

void AudioModule::InputPhase() { device_->Update(Time::unscaledDeltaTime); }
