// Each sound is a few lines of synthesis, short and distinct, shaped after what plays it: a
// button's tick, a pick-up's rising blip, a boss's strike, the win fanfare. The chase loops of
// the frog, the ghost and the reaper ("frog_coaking", "ghost_move", "raven_monter") last about a
// second and loop cleanly. "Bgm" is a seamless loop of a small tune.
#include "game/audio/GameSounds.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace {
using W = Synth::Wave;

AudioClip Tune(const std::string& name, const std::vector<int>& melody, const std::vector<int>& bass, float beat) {
  float len = beat * static_cast<float>(melody.size());
  Synth s(len);
  for (size_t i = 0; i < melody.size(); ++i)
    if (melody[i] > 0) s.Note(i * beat, beat * 0.95f, Synth::Midi(melody[i]), Synth::Midi(melody[i]), 0.22f, W::Triangle, 0.01f);
  float bassBeat = len / static_cast<float>(bass.size());
  for (size_t i = 0; i < bass.size(); ++i)
    s.Note(i * bassBeat, bassBeat * 0.9f, Synth::Midi(bass[i]), Synth::Midi(bass[i]), 0.2f, W::Sine, 0.02f);
  for (size_t i = 0; i < melody.size(); i += 2) s.Noise(i * beat, 0.05f, 0.06f, 0.9f, static_cast<uint32_t>(i + 1));
  return s.Done(name);
}

const std::vector<std::pair<const char*, AudioClips::Maker>>& Sounds() {
  static const std::vector<std::pair<const char*, AudioClips::Maker>> table = {
      // ---------------------------------------------------------------- music
      // A small looping tune: a triangle melody over a sine bass line, a soft noise tick on the beats.
      {"Bgm", [](const std::string& n) {
         return Tune(n, {72, 0, 76, 79, 77, 0, 74, 72, 71, 0, 74, 77, 76, 74, 72, 0, 69, 0, 72, 76, 74, 0, 71, 67, 69, 71, 72, 74, 72, 0, 0, 0},
                     {48, 48, 53, 53, 50, 50, 43, 48}, 0.18f); }},
      // ---------------------------------------------------------------- buttons, popups, screens
      // A tick: a 60 ms triangle falling 1400 -> 900 Hz, sharp attack, quick decay.
      {"Click", [](const std::string& n) { Synth s(0.06f); s.Note(0, 0.06f, 1400, 900, 0.5f, W::Triangle); return s.Done(n); }},
      // A clock's tick: one 1200 Hz square blip of 60 ms.
      {"TimeCount", [](const std::string& n) { Synth s(0.08f); s.Note(0, 0.06f, 1200, 1200, 0.35f, W::Square); return s.Done(n); }},
      // Counting money: two square pings, 988 then 1319 Hz, the second ringing longer.
      {"MoneyCount", [](const std::string& n) {
         Synth s(0.3f); s.Note(0, 0.08f, 988, 988, 0.4f, W::Square); s.Note(0.07f, 0.22f, 1319, 1319, 0.4f, W::Square); return s.Done(n); }},
      // A notification: a rising fifth, 660 then 990 Hz square.
      {"Noti", [](const std::string& n) {
         Synth s(0.35f); s.Note(0, 0.12f, 660, 660, 0.4f, W::Square); s.Note(0.12f, 0.23f, 990, 990, 0.4f, W::Square); return s.Done(n); }},
      // Doors sliding shut: half a second of dark rumbling noise over a sine thud sinking 90 -> 60 Hz.
      {"Door", [](const std::string& n) { Synth s(0.6f); s.Noise(0, 0.5f, 0.5f, 0.05f, 3); s.Note(0, 0.6f, 90, 60, 0.5f); return s.Done(n); }},
      // A fanfare: C5, E5, G5 rising in 150 ms steps, then a held C major chord with the octave.
      {"Win", [](const std::string& n) {
         Synth s(1.2f); s.Note(0, 0.15f, 523, 523, 0.4f, W::Triangle); s.Note(0.15f, 0.15f, 659, 659, 0.4f, W::Triangle);
         s.Note(0.3f, 0.15f, 784, 784, 0.4f, W::Triangle); s.Chord(0.45f, 0.75f, {523, 659, 784, 1047}, 0.7f, W::Triangle); return s.Done(n); }},
      // A sad fall: G4, F4, then D4 sagging to C4, slow triangle notes.
      {"Lose", [](const std::string& n) {
         Synth s(1.1f); s.Note(0, 0.3f, 392, 392, 0.4f, W::Triangle); s.Note(0.3f, 0.3f, 349, 349, 0.4f, W::Triangle);
         s.Note(0.6f, 0.5f, 294, 262, 0.4f, W::Triangle); return s.Done(n); }},
      // A rocket's whistle rising 300 -> 1600 Hz, then the bang (bright noise) and its crackle.
      {"Fireworks", [](const std::string& n) {
         Synth s(1.2f); s.Note(0, 0.4f, 300, 1600, 0.2f); s.Noise(0.4f, 0.8f, 0.6f, 0.5f, 11); s.Noise(0.7f, 0.5f, 0.3f, 0.7f, 12); return s.Done(n); }},
      // ---------------------------------------------------------------- the player
      // Two soft footfalls: 60 ms bursts of dark noise, 140 ms apart.
      {"Run", [](const std::string& n) { Synth s(0.28f); s.Noise(0, 0.06f, 0.35f, 0.15f, 5); s.Noise(0.14f, 0.06f, 0.3f, 0.12f, 6); return s.Done(n); }},
      // A pick-up: a quick triangle blip rising 400 -> 900 Hz.
      {"PickUp", [](const std::string& n) { Synth s(0.15f); s.Note(0, 0.15f, 400, 900, 0.5f, W::Triangle); return s.Done(n); }},
      // Setting down: a triangle falling 500 -> 160 Hz with a short thump of noise.
      {"Drop", [](const std::string& n) { Synth s(0.2f); s.Note(0, 0.2f, 500, 160, 0.5f, W::Triangle); s.Noise(0, 0.08f, 0.2f, 0.3f); return s.Done(n); }},
      // Taking up a weapon: a bright scrape of noise, then a C major "ready" chord.
      {"EquidWeapon", [](const std::string& n) {
         Synth s(0.35f); s.Noise(0, 0.05f, 0.3f, 0.6f, 13); s.Chord(0.04f, 0.3f, {523, 784, 1047}, 0.5f, W::Triangle); return s.Done(n); }},
      // Coins into the till: four high clinks (sine pings 2.1-3.2 kHz, 70 ms apart, short decays)
      // over a soft cash-register chord.
      {"ItemSell", [](const std::string& n) {
         Synth s(0.5f);
         float clinks[] = {2637, 3136, 2349, 2794};
         for (int i = 0; i < 4; ++i) s.Note(0.07f * i, 0.12f, clinks[i], clinks[i] * 0.99f, 0.35f, W::Sine, 0.001f);
         s.Chord(0.05f, 0.45f, {784, 988, 1175}, 0.35f, W::Triangle);
         return s.Done(n); }},
      // A refusal buzz: two detuned low squares (110 and 117 Hz) beating for a third of a second.
      {"Error", [](const std::string& n) {
         Synth s(0.34f); s.Note(0, 0.34f, 110, 108, 0.4f, W::Square, 0.005f); s.Note(0, 0.34f, 117, 115, 0.3f, W::Square, 0.005f);
         return s.Done(n); }},
      // Slipping into a box: a rustle of dark noise over a soft sine sinking 300 -> 200 Hz.
      {"Hide", [](const std::string& n) { Synth s(0.25f); s.Noise(0, 0.25f, 0.4f, 0.08f, 8); s.Note(0, 0.2f, 300, 200, 0.2f); return s.Done(n); }},
      // A frying pan's clang: a click of bright noise, then inharmonic metal partials (520, 1390,
      // 2340, 3270 Hz) ringing out over 0.6 s.
      {"Pan", [](const std::string& n) {
         Synth s(0.65f); s.Noise(0, 0.03f, 0.5f, 0.9f, 14);
         s.Note(0, 0.65f, 520, 515, 0.35f, W::Sine, 0.001f); s.Note(0, 0.5f, 1390, 1385, 0.25f, W::Sine, 0.001f);
         s.Note(0, 0.35f, 2340, 2330, 0.18f, W::Sine, 0.001f); s.Note(0, 0.22f, 3270, 3260, 0.12f, W::Sine, 0.001f);
         return s.Done(n); }},
      // A chicken's squawk, "b'gawk": a short square yelp up 700 -> 1500 Hz, then a longer one
      // swooping 1450 -> 600 Hz, both roughened with noise.
      {"Chicken", [](const std::string& n) {
         Synth s(0.42f); s.Note(0, 0.09f, 700, 1500, 0.35f, W::Square); s.Noise(0, 0.09f, 0.12f, 0.5f, 21);
         s.Note(0.12f, 0.28f, 1450, 600, 0.4f, W::Square); s.Noise(0.12f, 0.2f, 0.15f, 0.6f, 22); return s.Done(n); }},
      // A swing through the air: a whoosh of noise with a triangle falling 900 -> 300 Hz.
      {"AttackMelee", [](const std::string& n) {
         Synth s(0.22f); s.Noise(0, 0.22f, 0.4f, 0.6f, 4); s.Note(0, 0.18f, 900, 300, 0.2f, W::Triangle); return s.Done(n); }},
      // ---------------------------------------------------------------- the bosses
      // A blade's swish: bright noise with a triangle sweeping down 1500 -> 400 Hz.
      {"sword", [](const std::string& n) { Synth s(0.25f); s.Noise(0, 0.2f, 0.45f, 0.8f, 15); s.Note(0, 0.22f, 1500, 400, 0.25f, W::Triangle); return s.Done(n); }},
      // A stab: a 50 ms snap of bright noise and a quick falling 1800 -> 600 Hz edge.
      {"knife_stab", [](const std::string& n) {
         Synth s(0.2f); s.Noise(0, 0.05f, 0.5f, 0.9f, 16); s.Note(0.02f, 0.15f, 1800, 600, 0.3f, W::Triangle); return s.Done(n); }},
      // A ghost's lunge: a long dark whoosh with a triangle wail falling 600 -> 200 Hz.
      {"AttackGhost", [](const std::string& n) {
         Synth s(0.5f); s.Noise(0, 0.45f, 0.35f, 0.04f, 17); s.Note(0, 0.5f, 600, 200, 0.35f, W::Triangle); return s.Done(n); }},
      // A monster's roar: dark noise over a square growl sinking 120 -> 70 Hz.
      {"monter_attack", [](const std::string& n) {
         Synth s(0.5f); s.Noise(0, 0.45f, 0.5f, 0.06f, 18); s.Note(0, 0.5f, 120, 70, 0.45f, W::Square); return s.Done(n); }},
      // The frog's chase loop: two croaks a second, low squares 140 -> 110 Hz with a little noise.
      {"frog_coaking", [](const std::string& n) {
         Synth s(1.0f); for (float t : {0.f, 0.5f}) { s.Note(t, 0.22f, 140, 110, 0.45f, W::Square); s.Noise(t, 0.15f, 0.15f, 0.1f, 19); }
         return s.Done(n); }},
      // The ghost's chase loop: a slow "oooh" wavering between 300 and 360 Hz, soft attack.
      {"ghost_move", [](const std::string& n) {
         Synth s(1.0f); s.Note(0, 0.5f, 300, 360, 0.3f, W::Sine, 0.1f); s.Note(0.5f, 0.5f, 360, 300, 0.3f, W::Sine, 0.1f); return s.Done(n); }},
      // The reaper's chase loop: a raven's two caws, squares dropping 700 -> 500 Hz.
      {"raven_monter", [](const std::string& n) {
         Synth s(1.0f); for (float t : {0.f, 0.45f}) s.Note(t, 0.25f, 700, 500, 0.4f, W::Square); return s.Done(n); }},
      // Two quacks: nasal squares dropping 350 -> 250 Hz.
      {"duck_quacking", [](const std::string& n) {
         Synth s(0.6f); for (float t : {0.f, 0.3f}) s.Note(t, 0.18f, 350, 250, 0.45f, W::Square); return s.Done(n); }},
  };
  return table;
}
}  // namespace

void RegisterGameSounds() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const auto& [name, make] : Sounds()) AudioClips::Add(name, make);
}

std::vector<std::string> GameSoundNames() {
  std::vector<std::string> out;
  for (const auto& [name, make] : Sounds()) out.push_back(name);
  return out;
}
