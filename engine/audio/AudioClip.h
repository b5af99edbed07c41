#pragma once
// Sound clips: mono 16-bit samples at 44.1 kHz, made in code (there are no sound files). Whoever
// owns the sounds registers a maker per name at start-up (AudioClips::Add, usually with a Synth);
// a clip is made the first time its name is asked for. The engine itself only has "beep", which
// also stands in for unknown names (logged once).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;
  std::string name;
  std::vector<int16_t> samples;
  float length() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

namespace AudioClips {
using Maker = std::function<AudioClip(const std::string& name)>;
/// The clip of that name (the beep, logged once, when the name is unknown). Pointers stay valid
/// for the whole run.
const AudioClip* Get(std::string_view name);
bool Has(std::string_view name);
/// Registers (or replaces) the maker of a name; a clip already made is remade in place. Call it
/// at start-up.
void Add(const std::string& name, Maker make);
/// Names of the registered clips, sorted.
std::vector<std::string> Names();
}  // namespace AudioClips
