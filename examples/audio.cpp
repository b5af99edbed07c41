// audio: clips made in code with the synthesiser play on the recording device, as a headless run
// plays them: a hum that loops from the start, a chime struck every half second as overlapping
// one-shots, a click on a muted source (it still plays, silently), and a bell whose source is
// stopped before its clip ends. The output is what the device recorded: each sound started, when,
// at what volume, looping or not, and the voices still sounding at the end.
#include <cstdio>
#include <fstream>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "examples/Example.h"

namespace {
AudioSource* Source(const char* name, const char* clip, float volume) {
  auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
  s->SetClip(clip);
  s->volume = volume;
  return s;
}

bool Recorded(Platform& p, const std::string& file) {
  const RecordingAudioDevice* rec = p.recorder();
  std::ofstream out(file);
  if (!rec || !out) return false;
  for (const RecordingAudioDevice::Played& s : rec->played()) {
    char line[128];
    std::snprintf(line, sizeof line, "%6.3f s  %-6s volume %.2f%s\n", s.time, s.clip.c_str(), s.volume, s.loop ? "  loop" : "");
    out << line;
  }
  out << "sounding at the end: " << rec->ActiveVoices() << "\n";
  return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
  return example::Run(
      argc, argv, 120,
      [](Platform&) {
        AudioClips::Add("hum", [](const std::string& n) {
          Synth s(0.5f);
          s.Note(0, 0.5f, 110, 110, 0.3f, Synth::Triangle);
          return s.Done(n);
        });
        AudioClips::Add("chime", [](const std::string& n) {
          Synth s(0.7f);
          s.Chord(0, 0.7f, {Synth::Midi(72), Synth::Midi(76), Synth::Midi(79)}, 0.3f);
          return s.Done(n);
        });
        AudioClips::Add("click", [](const std::string& n) {
          Synth s(0.05f);
          s.Noise(0, 0.05f, 0.5f, 0.6f);
          return s.Done(n);
        });
        AudioClips::Add("bell", [](const std::string& n) {
          Synth s(3.f);
          s.Note(0, 3.f, 660, 640, 0.4f);
          return s.Done(n);
        });
        AudioSource* hum = Source("Hum", "hum", 0.5f);
        hum->loop = true;
        hum->Play();
        AudioSource* chimes = Source("Chimes", "chime", 0.8f);
        AudioSource* click = Source("Click", "click", 1.f);
        click->mute = true;
        AudioSource* bell = Source("Bell", "bell", 0.6f);
        return std::function<void(int)>([=](int frame) {
          if (frame % 30 == 10) chimes->PlayOneShot(AudioClips::Get("chime"), 0.5f + 0.1f * (frame / 30));
          if (frame == 45) click->Play();
          if (frame == 60) bell->Play();
          if (frame == 90) bell->Stop();
        });
      },
      Recorded);
}
