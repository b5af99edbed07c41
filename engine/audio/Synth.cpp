/*
 * Builds short sounds by adding notes and noise into a float buffer whose length is fixed at
 * construction; Done turns the sum into 16-bit samples. Parts that overlap add up, and whatever
 * falls past the buffer's end is cut off.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {
constexpr float kRate = AudioClip::kSampleRate;
constexpr float kTau = 6.2831853f;
// Longest buffer a clip may ask for; a wild length must not eat the memory.
constexpr float kMaxSeconds = 60;

size_t Samples(float seconds) {
  // Written as a negation so that NaN gives 0 too; infinity is capped below at 60 s, or 2,646,000
  // samples.
  if (!(seconds > 0)) return 0;
  return static_cast<size_t>(std::min(seconds, kMaxSeconds) * kRate);
}
}  // namespace

Synth::Synth(float seconds) : buf_(Samples(seconds), 0.f) {}

void Synth::Note(float start, float dur, float f0, float f1, float amp, int wave, float attack) {
  if (!(start >= 0)) return;
  const size_t s0 = Samples(start), n = Samples(dur);
  const float att = attack > 0 ? attack : 1e-4f;
  float phase = 0;
  for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i) {
    float t = i / kRate, u = static_cast<float>(i) / std::max<size_t>(n, 1);
    float f = f0 + (f1 - f0) * u;
    // The phase is summed step by step so the wave stays continuous while its frequency sweeps.
    phase += kTau * f / kRate;
    float s = std::sin(phase);
    if (wave == Square) s = s > 0 ? 0.6f : -0.6f;
    // asin(sin) folds the phase into a triangle within ±π/2, and 2/π scales that to ±1.
    if (wave == Triangle) s = 2.f / 3.14159f * std::asin(s);
    float env = std::min(1.f, t / att) * std::pow(1 - u, 1.6f);
    buf_[s0 + i] += s * amp * env;
  }
}

void Synth::Noise(float start, float dur, float amp, float smooth, uint32_t seed) {
  if (!(start >= 0)) return;
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-1, 1);
  const size_t s0 = Samples(start), n = Samples(dur);
  float y = 0;
  for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i) {
    float u = static_cast<float>(i) / std::max<size_t>(n, 1);
    // With smooth at 1, y is the raw noise; at 0.1 it moves a tenth of the way to each new value,
    // which dulls the high frequencies.
    y += (d(rng) - y) * smooth;
    buf_[s0 + i] += y * amp * std::pow(1 - u, 2.f);
  }
}

void Synth::Chord(float start, float dur, std::initializer_list<float> freqs, float amp, int wave) {
  if (freqs.size() == 0) return;
  for (float f : freqs) Note(start, dur, f, f, amp / static_cast<float>(freqs.size()), wave, 0.01f);
}

AudioClip Synth::Done(const std::string& name) const {
  std::vector<int16_t> samples(buf_.size());
  for (size_t i = 0; i < buf_.size(); ++i) {
    float v = std::isfinite(buf_[i]) ? std::clamp(buf_[i], -1.f, 1.f) : 0.f;
    samples[i] = static_cast<int16_t>(v * 32000.f);
  }
  return AudioClip(name, std::move(samples));
}

float Synth::Midi(int note) { return 440.f * std::pow(2.f, (note - 69) / 12.f); }
