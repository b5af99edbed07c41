// The clip registry: makers by name; each clip is handed out at once and made at its first use.
#include "engine/audio/AudioClip.h"

#include <map>
#include <memory>
#include <set>

#include "engine/audio/Synth.h"
#include "engine/platform/Log.h"

namespace {
struct ClipStore {
  std::map<std::string, AudioClips::Maker, std::less<>> makers;
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
  std::set<std::string, std::less<>> warned;
  ClipStore() {
    makers["beep"] = [](const std::string& n) {
      Synth s(0.12f);
      s.Note(0, 0.12f, 880, 880, 0.4f);
      return s.Done(n);
    };
  }
};
ClipStore& Store() {
  static ClipStore s;
  return s;
}
}  // namespace

void AudioClip::Make() const {
  Maker make = std::move(make_);
  make_ = nullptr;
  AudioClip made = make(name);
  made.samples();  // a maker may hand back a clip of its own to be made
  samples_ = std::move(made.samples_);
}

void AudioClips::Add(const std::string& name, Maker make) {
  if (!make) return;
  ClipStore& s = Store();
  s.makers[name] = std::move(make);
  // Given out already: remade in place, so sources holding the clip play the new sound.
  if (auto it = s.clips.find(name); it != s.clips.end()) *it->second = AudioClip(name, s.makers[name]);
}

const AudioClip* AudioClips::Get(std::string_view name) {
  ClipStore& s = Store();
  if (auto it = s.clips.find(name); it != s.clips.end()) return it->second.get();
  auto mk = s.makers.find(name);
  if (mk == s.makers.end()) {
    if (!s.warned.count(name)) {
      s.warned.insert(std::string(name));
      LogWarning("AudioClips: no clip named '" + std::string(name) + "'; playing a beep");
    }
    return Get("beep");
  }
  auto clip = std::make_unique<AudioClip>(mk->first, mk->second);
  const AudioClip* raw = clip.get();
  s.clips[mk->first] = std::move(clip);
  return raw;
}

bool AudioClips::Has(std::string_view name) { return Store().makers.count(name) > 0; }

std::vector<std::string> AudioClips::Names() {
  std::vector<std::string> out;
  for (auto& [n, m] : Store().makers) out.push_back(n);
  return out;
}
