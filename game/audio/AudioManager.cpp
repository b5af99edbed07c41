/*
 * Plays the game's music, one-shot effects and three chase loops through five audio sources, and
 * keeps a short history of what was started. Create builds the sources and fills the two clip
 * tables; Start then applies the stored switches as volumes and starts the music. PlayMusic and
 * PlaySfx look a name up in their table, while the chase loops go straight to a source whose clip
 * was set in Create. All three paths end in Record, whose ring DumpState reads back through
 * PlayedLast.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/time/Time.h"

const std::vector<std::string>& AudioManager::SfxNames() {
  // Create builds the effect table from this list, so a new SFX_ constant must be added here too;
  // otherwise PlaySfx logs "sound not found" for it.
  static const std::vector<std::string> names = {
      SFX_ClICK,         SFX_DROP,          SFX_TIME_COUNT,    SFX_MONEY_COUNT, SFX_PAN,         SFX_ATTACK_GHOST,
      SFX_GHOST_MOVE,    SFX_LOSE,          SFX_ATTACK_MELLEE, SFX_NOTi,        SFX_PICKUP,      SFX_RUN,
      SFX_CHICKEN,       SFX_WIN,           SFX_DOOR,          SFX_HIDE,        SFX_DUCK_QUACKING, SFX_FROG_COAKING,
      SFX_KNIFE_STAB,    SFX_MONTER_ATTACK, SFX_RAVEN_MONTER,  SFX_SWORD,       SFX_EQUIDWEAPON, SFX_ERROR,
      SFX_ITEMSELL,      SFX_FIREWORk,
  };
  return names;
}

AudioManager* AudioManager::Create(Transform* parent) {
  GameObject* go = GameObject::Create("AudioManager", parent);
  auto source = [go](const char* name) {
    GameObject* child = GameObject::Create(name, &go->transform());
    return child->AddComponent<AudioSource>();
  };
  AudioSource* music = source("Music");
  music->loop = true;
  AudioSource* sfx = source("Sfx");
  // The chase loops: one per normal boss kind, looping while that boss chases.
  AudioSource* frog = source("SfxFrog");
  frog->clip = AudioClips::Get(SFX_FROG_COAKING);
  frog->loop = true;
  AudioSource* ghost = source("SfxGhost");
  ghost->clip = AudioClips::Get(SFX_GHOST_MOVE);
  ghost->loop = true;
  AudioSource* reaper = source("SfxReaper");
  reaper->clip = AudioClips::Get(SFX_RAVEN_MONTER);
  reaper->loop = true;

  auto* am = go->AddComponent<AudioManager>();
  am->musicSource = music;
  am->sfxSource = sfx;
  am->sfxSourceFrog = frog;
  am->sfxSourceGhost = ghost;
  am->sfxSourceReaper = reaper;
  std::vector<Sound> musicList{{MUSIC_BGM, AudioClips::Get(MUSIC_BGM)}};
  std::vector<Sound> sfxList;
  for (const std::string& n : SfxNames()) sfxList.push_back({n, AudioClips::Get(n)});
  // The tables must be filled before Start runs, because Start looks up MUSIC_BGM in them.
  am->SetSounds(std::move(musicList), std::move(sfxList));
  return am;
}

void AudioManager::SetSounds(std::vector<Sound> music, std::vector<Sound> sfx) {
  _musicSounds = std::move(music);
  _sfxSounds = std::move(sfx);
}

void AudioManager::Awake() {
  ins_ = this;
  if (!transform().parent()) DontDestroyOnLoad(gameObject());
}

void AudioManager::OnDestroy() {
  // Clears the instance only if it is still this one, so destroying an older manager leaves a
  // newer one, registered by its own Awake, in place.
  if (ins_.get() == this) ins_.reset();
}

void AudioManager::Start() {
  float music = 1, effects = 1;
  // With no stored "Music" key neither switch is read, and both volumes stay at 1.
  if (Prefs::HasKey(KEY_MUSIC)) {
    music = Prefs::GetInt(KEY_MUSIC) == MUSIC_ON ? 1.f : 0.f;
    // A missing "Sound" reads as 0 here, so effects start off.
    effects = Prefs::GetInt(KEY_SOUND) == SOUND_ON ? 1.f : 0.f;
  }
  MusicVolume(music);
  EffectVolume(effects);
  PlayMusic(MUSIC_BGM);
}

void AudioManager::CheckSound() {
  int m = Prefs::GetInt(KEY_MUSIC), s = Prefs::GetInt(KEY_SOUND);
  Log("Music" + std::to_string(m));
  Log("Sound" + std::to_string(s));
  // Only volumes change here, so no source is started or restarted. Any stored value other than
  // the "on" one mutes.
  MusicVolume(m == MUSIC_ON ? 0.8f : 0.f);
  EffectVolume(s == SOUND_ON ? 1.f : 0.f);
}

void AudioManager::EffectVolume(float v) {
  for (AudioSource* s : {sfxSource.get(), sfxSourceFrog.get(), sfxSourceGhost.get(), sfxSourceReaper.get()})
    if (s) s->volume = v;
}

void AudioManager::MusicVolume(float volume) {
  if (musicSource) musicSource->volume = volume;
}

void AudioManager::SfxVolume(float volume) {
  if (sfxSource) sfxSource->volume = volume;
}

const AudioManager::Sound* AudioManager::Find(const std::vector<Sound>& list, const std::string& name) {
  for (const Sound& s : list)
    if (s.name == name) return &s;
  // The first match wins when names repeat. The pointer refers into the list, so it must not be
  // kept across a SetSounds call.
  return nullptr;
}

void AudioManager::PlayMusic(const std::string& nameMusic) {
  const Sound* s = Find(_musicSounds, nameMusic);
  // Checked before the source is touched, so an unknown name leaves the current music playing.
  if (!s || !s->clip) {
    Log("sound not found");
    return;
  }
  if (!musicSource) return;
  musicSource->clip = s->clip;
  musicSource->Play();
  Record(s->name, "music");
}

void AudioManager::PlaySfx(const std::string& nameSfx) {
  const Sound* s = Find(_sfxSounds, nameSfx);
  if (!s || !s->clip) {
    Log("sound not found");
    return;
  }
  if (!sfxSource) return;
  sfxSource->PlayOneShot(s->clip);
  Record(s->name, "sfx");
}

void AudioManager::Loop(AudioSource* s, bool value) {
  if (!s) return;
  if (!value) return s->Stop();
  s->Play();
  // The history takes its name from the clip, so a source without one adds no entry; stopping is
  // not recorded either.
  if (s->clip) Record(s->clip->name, "loop");
}

void AudioManager::PlaySoundFrog(bool value) { Loop(sfxSourceFrog, value); }
void AudioManager::PlaySoundGhost(bool value) { Loop(sfxSourceGhost, value); }
void AudioManager::PlaySoundReaper(bool value) { Loop(sfxSourceReaper, value); }

void AudioManager::Record(const std::string& name, const char* kind) {
  // The count never wraps back, only the index does: with 64 slots, the 65th start (count 64)
  // overwrites slot 0, the oldest.
  Played& slot = played_[playedCount_ % kPlayedKept];
  slot.name = name;
  slot.kind = kind;
  slot.time = Time::time;
  ++playedCount_;
}

std::vector<AudioManager::Played> AudioManager::PlayedLast() const {
  const std::size_t n = std::min(playedCount_, kPlayedKept);
  std::vector<Played> out;
  out.reserve(n);
  // Walks from the oldest kept start to the newest. After 70 starts n is 64, so i runs from 6 to
  // 69 and reads slots 6 to 63, then 0 to 5.
  for (std::size_t i = playedCount_ - n; i < playedCount_; ++i) out.push_back(played_[i % kPlayedKept]);
  return out;
}

void AudioManager::DumpState(nlohmann::json& out) const {
  out["musicVolume"] = musicSource ? musicSource->volume : 0.f;
  out["sfxVolume"] = sfxSource ? sfxSource->volume : 0.f;
  // This is the clip assigned to the source, whether or not it is audible.
  out["music"] = musicSource && musicSource->clip ? musicSource->clip->name : "";
  out["chaseFrog"] = sfxSourceFrog && sfxSourceFrog->isPlaying();
  out["chaseGhost"] = sfxSourceGhost && sfxSourceGhost->isPlaying();
  out["chaseReaper"] = sfxSourceReaper && sfxSourceReaper->isPlaying();
  // Also the names alone, for a script's `expect ... playedNames contains "ItemSell"`.
  nlohmann::json played = nlohmann::json::array(), names = nlohmann::json::array();
  for (const Played& p : PlayedLast()) {
    played.push_back({{"name", p.name}, {"kind", p.kind}, {"time", p.time}});
    names.push_back(p.name);
  }
  out["played"] = std::move(played);
  out["playedNames"] = std::move(names);
}
