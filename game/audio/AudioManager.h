#pragma once
// The game's audio player: the background music, the one-shot effects every part of the game asks
// for by name, and one chase loop per normal boss kind. Applies the "Music" and "Sound" switches of
// the preferences store (2 and 4 mean on), which the settings popup writes. Reached through ins();
// its object survives scene loads.
//
// Callers pass one of the SFX_ names, never a literal:
//   AudioManager::Sfx(AudioManager::SFX_PICKUP);      // safe without an audio manager
//
// Muting never stops a source: it only sets its volume to 0, so the music keeps its place.
//
// What it started (music, effects, chase loops, muted or not) is kept with the game time, the last
// kPlayedKept of them, for the state dump: a script or a test can tell that a sale clinked.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"

class AudioManager : public Component {
 public:
  struct Sound {
    std::string name;
    const AudioClip* clip = nullptr;
  };

  static AudioManager* ins() { return ins_.get(); }

  // ---- effect names ----
  static inline const std::string SFX_ClICK = "Click";
  static inline const std::string SFX_DROP = "Drop";
  static inline const std::string SFX_TIME_COUNT = "TimeCount";
  static inline const std::string SFX_MONEY_COUNT = "MoneyCount";
  static inline const std::string SFX_PAN = "Pan";
  static inline const std::string SFX_ATTACK_GHOST = "AttackGhost";
  static inline const std::string SFX_GHOST_MOVE = "ghost_move";
  static inline const std::string SFX_LOSE = "Lose";
  static inline const std::string SFX_ATTACK_MELLEE = "AttackMelee";
  static inline const std::string SFX_NOTi = "Noti";
  static inline const std::string SFX_PICKUP = "PickUp";
  static inline const std::string SFX_RUN = "Run";
  static inline const std::string SFX_CHICKEN = "Chicken";
  static inline const std::string SFX_WIN = "Win";
  static inline const std::string SFX_DOOR = "Door";
  static inline const std::string SFX_HIDE = "Hide";
  static inline const std::string SFX_DUCK_QUACKING = "duck_quacking";
  static inline const std::string SFX_FROG_COAKING = "frog_coaking";
  static inline const std::string SFX_KNIFE_STAB = "knife_stab";
  static inline const std::string SFX_MONTER_ATTACK = "monter_attack";
  static inline const std::string SFX_RAVEN_MONTER = "raven_monter";
  static inline const std::string SFX_SWORD = "sword";
  static inline const std::string SFX_EQUIDWEAPON = "EquidWeapon";
  static inline const std::string SFX_ERROR = "Error";
  static inline const std::string SFX_ITEMSELL = "ItemSell";
  static inline const std::string SFX_FIREWORk = "Fireworks";
  /// The only music in use.
  static inline const std::string MUSIC_BGM = "Bgm";

  // ---- preference keys and values ----
  static inline const std::string KEY_MUSIC = "Music";
  static inline const std::string KEY_SOUND = "Sound";
  static constexpr int MUSIC_ON = 2, MUSIC_OFF = 3, SOUND_ON = 4, SOUND_OFF = 5;

  /// Every effect name above, in table order.
  static const std::vector<std::string>& SfxNames();

  Ref<AudioSource> musicSource;
  Ref<AudioSource> sfxSource;
  Ref<AudioSource> sfxSourceFrog;
  Ref<AudioSource> sfxSourceGhost;
  Ref<AudioSource> sfxSourceReaper;

  /// Builds the audio manager as the game scene holds it: five sources, the music "Bgm" (looping),
  /// every effect name with its clip, and the three chase loops.
  static AudioManager* Create(Transform* parent = nullptr);

  /// The clip tables (scene data). Names are compared exactly, case included.
  void SetSounds(std::vector<Sound> music, std::vector<Sound> sfx);
  const std::vector<Sound>& MusicSounds() const { return _musicSounds; }
  const std::vector<Sound>& SfxSounds() const { return _sfxSounds; }

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// Puts the named music on musicSource and starts it from the beginning; "sound not found" otherwise.
  void PlayMusic(const std::string& nameMusic);
  /// Plays the named effect once on sfxSource, overlapping what plays; "sound not found" otherwise.
  void PlaySfx(const std::string& nameSfx);
  /// True starts the kind's chase loop from the beginning; false stops it.
  void PlaySoundFrog(bool value);
  void PlaySoundGhost(bool value);
  void PlaySoundReaper(bool value);
  /// Applies the stored switches again (music at 0.8 when on); the settings popup calls it.
  void CheckSound();
  void MusicVolume(float volume);
  /// The volume of sfxSource only.
  void SfxVolume(float volume);

  /// PlaySfx on the instance, when there is one.
  static void Sfx(const std::string& nameSfx) {
    if (AudioManager* a = ins()) a->PlaySfx(nameSfx);
  }

  /// One start of a sound: its name, "music", "sfx" or "loop", and the game time (Time::time).
  struct Played {
    std::string name;
    const char* kind = "";
    double time = 0;
  };
  static constexpr std::size_t kPlayedKept = 64;
  /// The sounds started, oldest first, at most kPlayedKept.
  std::vector<Played> PlayedLast() const;

  void DumpState(nlohmann::json& out) const override;

 private:
  void Record(const std::string& name, const char* kind);
  static const Sound* Find(const std::vector<Sound>& list, const std::string& name);
  void EffectVolume(float v);
  void Loop(AudioSource* s, bool value);

  static inline Ref<AudioManager> ins_;
  std::vector<Sound> _musicSounds;
  std::vector<Sound> _sfxSounds;
  // A ring: slots are assigned over, so a name's text is allocated once per slot at most.
  std::array<Played, kPlayedKept> played_;
  std::size_t playedCount_ = 0;  // ever started; the newest is at (playedCount_ - 1) % kPlayedKept
};
