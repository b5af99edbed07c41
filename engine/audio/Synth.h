#pragma once
// A small synthesiser for clips made in code: notes (a frequency sweep with an attack-decay
// envelope), filtered noise and chords, mixed into one mono buffer of fixed length.
//
//   Synth s(0.3f);
//   s.Note(0, 0.08f, 988, 988, 0.4f, Synth::Square);
//   AudioClip clip = s.Done("ding");
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

class Synth {
 public:
  enum Wave { Sine = 0, Square = 1, Triangle = 2 };

  /// A silent buffer `seconds` long (negative or non-finite lengths give an empty one).
  explicit Synth(float seconds);
  /// A note from `start` for `dur` seconds sweeping f0 → f1 Hz; amplitude 0..1.
  void Note(float start, float dur, float f0, float f1, float amp, int wave = Sine, float attack = 0.005f);
  /// Noise through a one-pole low-pass (`smooth` 0..1: smaller is darker), fading out.
  void Noise(float start, float dur, float amp, float smooth, uint32_t seed = 7);
  /// The notes of a chord together, sharing the amplitude.
  void Chord(float start, float dur, std::initializer_list<float> freqs, float amp, int wave = Sine);
  /// The mix as 16-bit samples, clipped to full scale.
  AudioClip Done(const std::string& name) const;
  float length() const { return static_cast<float>(buf_.size()) / AudioClip::kSampleRate; }

  /// Frequency of a MIDI note number (69 is A4, 440 Hz).
  static float Midi(int note);

 private:
  std::vector<float> buf_;
};
