#pragma once
// Sound clips: mono 16-bit samples at 44.1 kHz, synthesised at start-up by name (the game ships no
// sound files). Unknown names log once and give a short beep.
#include <cstdint>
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
/// The clip of that name (a short beep, logged once, when the name is unknown).
const AudioClip* Get(std::string_view name);
bool Has(std::string_view name);
/// Names of the built-in clips, sorted.
std::vector<std::string> Names();
}  // namespace AudioClips
