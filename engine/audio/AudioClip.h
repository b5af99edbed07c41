#pragma once
// Sound clips: mono 16-bit samples at 44.1 kHz, made in code (there are no sound files). Whoever
// owns the sounds registers a maker per name at start-up (AudioClips::Add, usually with a Synth).
// Asking for a name gives its clip at once; the maker runs the first time the clip's samples or
// length are needed (its first play), so a sound never played is never made. The engine itself
// only has "beep", which also stands in for unknown names (logged once).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  using Maker = std::function<AudioClip(const std::string& name)>;
  std::string name;

  AudioClip() = default;
  AudioClip(std::string clipName, std::vector<int16_t> samples) : name(std::move(clipName)), samples_(std::move(samples)) {}
  /// A clip whose samples `make` makes when they are first needed.
  AudioClip(std::string clipName, Maker make) : name(std::move(clipName)), make_(std::move(make)) {}

  const std::vector<int16_t>& samples() const {
    if (make_) Make();
    return samples_;
  }
  float length() const { return static_cast<float>(samples().size()) / kSampleRate; }
  /// True once the samples exist.
  bool made() const { return !make_; }

 private:
  void Make() const;
  mutable Maker make_;
  mutable std::vector<int16_t> samples_;
};

namespace AudioClips {
using Maker = AudioClip::Maker;
/// The clip of that name (the beep, logged once, when the name is unknown). Pointers stay valid
/// for the whole run.
const AudioClip* Get(std::string_view name);
bool Has(std::string_view name);
/// Registers (or replaces) the maker of a name; a clip already given out is remade in place (at
/// its next use). Call it at start-up.
void Add(const std::string& name, Maker make);
/// Names of the registered clips, sorted.
std::vector<std::string> Names();
}  // namespace AudioClips
