// The built-in clips. Each is a few lines of synthesis: tones with an attack-decay envelope,
// frequency sweeps, filtered noise and chords, so every effect is short and distinct. "bgm" and
// "bgm_home" are seamless loops of a small tune.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>

#include "engine/platform/Log.h"

namespace {
constexpr float kRate = AudioClip::kSampleRate;
constexpr float kTau = 6.2831853f;

struct Synth {
  std::vector<float> buf;
  explicit Synth(float seconds) : buf(static_cast<size_t>(seconds * kRate), 0.f) {}
  // A note: frequency sweep f0 → f1, wave 0 sine, 1 square, 2 triangle; attack/decay envelope.
  void Note(float start, float dur, float f0, float f1, float amp, int wave = 0, float attack = 0.005f) {
    size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
    float phase = 0;
    for (size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
      float t = i / kRate, u = static_cast<float>(i) / std::max<size_t>(n, 1);
      float f = f0 + (f1 - f0) * u;
      phase += kTau * f / kRate;
      float s = std::sin(phase);
      if (wave == 1) s = s > 0 ? 0.6f : -0.6f;
      if (wave == 2) s = 2.f / 3.14159f * std::asin(s);
      float env = std::min(1.f, t / attack) * std::pow(1 - u, 1.6f);
      buf[s0 + i] += s * amp * env;
    }
  }
  void Noise(float start, float dur, float amp, float smooth, uint32_t seed = 7) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> d(-1, 1);
    size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
    float y = 0;
    for (size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
      float u = static_cast<float>(i) / std::max<size_t>(n, 1);
      y += (d(rng) - y) * smooth;  // one-pole low-pass: smaller is darker
      buf[s0 + i] += y * amp * std::pow(1 - u, 2.f);
    }
  }
  void Chord(float start, float dur, std::initializer_list<float> freqs, float amp, int wave = 0) {
    for (float f : freqs) Note(start, dur, f, f, amp / static_cast<float>(freqs.size()), wave, 0.01f);
  }
  AudioClip Done(const std::string& name) const {
    AudioClip c;
    c.name = name;
    c.samples.resize(buf.size());
    for (size_t i = 0; i < buf.size(); ++i) c.samples[i] = static_cast<int16_t>(std::clamp(buf[i], -1.f, 1.f) * 32000.f);
    return c;
  }
};

float Midi(int n) { return 440.f * std::pow(2.f, (n - 69) / 12.f); }

AudioClip Tune(const std::string& name, const std::vector<int>& melody, const std::vector<int>& bass, float beat) {
  float len = beat * static_cast<float>(melody.size());
  Synth s(len);
  for (size_t i = 0; i < melody.size(); ++i)
    if (melody[i] > 0) s.Note(i * beat, beat * 0.95f, Midi(melody[i]), Midi(melody[i]), 0.22f, 2, 0.01f);
  float bassBeat = len / static_cast<float>(bass.size());
  for (size_t i = 0; i < bass.size(); ++i) s.Note(i * bassBeat, bassBeat * 0.9f, Midi(bass[i]), Midi(bass[i]), 0.2f, 0, 0.02f);
  for (size_t i = 0; i < melody.size(); i += 2) s.Noise(i * beat, 0.05f, 0.06f, 0.9f, static_cast<uint32_t>(i + 1));
  return s.Done(name);
}

using Maker = std::function<AudioClip(const std::string&)>;
const std::map<std::string, Maker>& Makers() {
  static const std::map<std::string, Maker> m = {
      {"beep", [](const std::string& n) { Synth s(0.12f); s.Note(0, 0.12f, 880, 880, 0.4f); return s.Done(n); }},
      {"click", [](const std::string& n) { Synth s(0.06f); s.Note(0, 0.06f, 1400, 900, 0.5f, 2); return s.Done(n); }},
      {"coin", [](const std::string& n) { Synth s(0.3f); s.Note(0, 0.08f, 988, 988, 0.4f, 1); s.Note(0.07f, 0.22f, 1319, 1319, 0.4f, 1); return s.Done(n); }},
      {"pick", [](const std::string& n) { Synth s(0.15f); s.Note(0, 0.15f, 400, 900, 0.5f, 2); return s.Done(n); }},
      {"drop", [](const std::string& n) { Synth s(0.2f); s.Note(0, 0.2f, 500, 160, 0.5f, 2); s.Noise(0, 0.08f, 0.2f, 0.3f); return s.Done(n); }},
      {"sell", [](const std::string& n) { Synth s(0.45f); s.Chord(0, 0.45f, {784, 988, 1175}, 0.6f, 2); s.Note(0.1f, 0.3f, 1568, 1568, 0.2f); return s.Done(n); }},
      {"error", [](const std::string& n) { Synth s(0.3f); s.Note(0, 0.13f, 180, 170, 0.45f, 1); s.Note(0.15f, 0.15f, 150, 140, 0.45f, 1); return s.Done(n); }},
      {"door", [](const std::string& n) { Synth s(0.6f); s.Noise(0, 0.5f, 0.5f, 0.05f, 3); s.Note(0, 0.6f, 90, 60, 0.5f); return s.Done(n); }},
      {"firework", [](const std::string& n) {
         Synth s(1.2f); s.Note(0, 0.4f, 300, 1600, 0.2f); s.Noise(0.4f, 0.8f, 0.6f, 0.5f, 11); s.Noise(0.7f, 0.5f, 0.3f, 0.7f, 12); return s.Done(n); }},
      {"run", [](const std::string& n) { Synth s(0.28f); s.Noise(0, 0.06f, 0.35f, 0.15f, 5); s.Noise(0.14f, 0.06f, 0.3f, 0.12f, 6); return s.Done(n); }},
      {"hit", [](const std::string& n) { Synth s(0.25f); s.Noise(0, 0.2f, 0.6f, 0.4f, 9); s.Note(0, 0.2f, 220, 80, 0.5f); return s.Done(n); }},
      {"attack", [](const std::string& n) { Synth s(0.22f); s.Noise(0, 0.22f, 0.4f, 0.6f, 4); s.Note(0, 0.18f, 900, 300, 0.2f, 2); return s.Done(n); }},
      {"die", [](const std::string& n) { Synth s(0.9f); s.Note(0, 0.9f, 440, 110, 0.5f, 2); return s.Done(n); }},
      {"win", [](const std::string& n) {
         Synth s(1.2f); s.Note(0, 0.15f, 523, 523, 0.4f, 2); s.Note(0.15f, 0.15f, 659, 659, 0.4f, 2); s.Note(0.3f, 0.15f, 784, 784, 0.4f, 2);
         s.Chord(0.45f, 0.75f, {523, 659, 784, 1047}, 0.7f, 2); return s.Done(n); }},
      {"lose", [](const std::string& n) {
         Synth s(1.1f); s.Note(0, 0.3f, 392, 392, 0.4f, 2); s.Note(0.3f, 0.3f, 349, 349, 0.4f, 2); s.Note(0.6f, 0.5f, 294, 262, 0.4f, 2); return s.Done(n); }},
      {"notice", [](const std::string& n) { Synth s(0.35f); s.Note(0, 0.12f, 660, 660, 0.4f, 1); s.Note(0.12f, 0.23f, 990, 990, 0.4f, 1); return s.Done(n); }},
      {"shield", [](const std::string& n) { Synth s(0.5f); s.Chord(0, 0.5f, {392, 587, 784}, 0.6f); s.Note(0, 0.5f, 200, 800, 0.15f); return s.Done(n); }},
      {"speed", [](const std::string& n) { Synth s(0.4f); s.Note(0, 0.4f, 300, 1500, 0.4f, 2); return s.Done(n); }},
      {"hide", [](const std::string& n) { Synth s(0.25f); s.Noise(0, 0.25f, 0.4f, 0.08f, 8); s.Note(0, 0.2f, 300, 200, 0.2f); return s.Done(n); }},
      {"revive", [](const std::string& n) { Synth s(0.8f); s.Note(0, 0.8f, 262, 1047, 0.3f, 2); s.Chord(0.4f, 0.4f, {523, 659, 784}, 0.5f); return s.Done(n); }},
      {"bgm", [](const std::string& n) {
         return Tune(n, {72, 0, 76, 79, 77, 0, 74, 72, 71, 0, 74, 77, 76, 74, 72, 0, 69, 0, 72, 76, 74, 0, 71, 67, 69, 71, 72, 74, 72, 0, 0, 0},
                     {48, 48, 53, 53, 50, 50, 43, 48}, 0.18f); }},
      {"bgm_home", [](const std::string& n) {
         return Tune(n, {67, 71, 74, 0, 72, 71, 69, 0, 67, 69, 71, 72, 74, 0, 71, 0}, {43, 48, 45, 50}, 0.25f); }},
  };
  return m;
}

struct ClipStore {
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
  std::set<std::string, std::less<>> warned;
};
ClipStore& Store() {
  static ClipStore s;
  return s;
}
}  // namespace

const AudioClip* AudioClips::Get(std::string_view name) {
  ClipStore& s = Store();
  if (auto it = s.clips.find(name); it != s.clips.end()) return it->second.get();
  auto mk = Makers().find(std::string(name));
  if (mk == Makers().end()) {
    if (!s.warned.count(name)) {
      s.warned.insert(std::string(name));
      LogWarning("AudioClips: no clip named '" + std::string(name) + "'; playing a beep");
    }
    return Get("beep");
  }
  auto clip = std::make_unique<AudioClip>(mk->second(std::string(name)));
  const AudioClip* raw = clip.get();
  s.clips[std::string(name)] = std::move(clip);
  return raw;
}

bool AudioClips::Has(std::string_view name) { return Makers().count(std::string(name)) > 0; }

std::vector<std::string> AudioClips::Names() {
  std::vector<std::string> out;
  for (auto& [n, m] : Makers()) out.push_back(n);
  return out;
}
