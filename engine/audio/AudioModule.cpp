#include "engine/audio/AudioModule.h"

#include "engine/time/Time.h"

AudioModule::AudioModule(std::unique_ptr<AudioDevice> device) : device_(std::move(device)) {
  if (!device_) device_ = std::make_unique<RecordingAudioDevice>();
  AudioDevice::SetCurrent(device_.get());
}

AudioModule::~AudioModule() {
  if (&AudioDevice::Current() == device_.get()) AudioDevice::SetCurrent(nullptr);
}

void AudioModule::InputPhase() { device_->Update(Time::unscaledDeltaTime); }
