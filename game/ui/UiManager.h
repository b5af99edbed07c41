#pragma once
// The UI hub of the game scene, reached as GameManager::ins()->ui: the home screen, the in-play HUD
// and every popup; it switches between home and HUD, opens the popups with the play state each
// needs, runs the door transition before the win and lose popups, and writes counting numbers
// into texts (the HUD's coins and health, the skin shop's balance, a boss's damage).
//
// Children of the canvas, bottom to top: the HUD, the door, the home screen (over the door, which
// stays shut behind the win and lose popups until the next map starts), then the popups.
//
//   OpenWin:  1 s later the door shuts on a win (DelayDoor), 2.5 s after that the win popup opens.
//   OpenLose: play pauses and the door shuts on a loss at once; 1.5 s later the lose popup opens.
// A delayed step whose run has ended meanwhile (no map standing) only logs.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/core/GameStates.h"

class Text;
class UiHome;
class UiPlay;
class PopUpRating;
class PopUpSettngAndPause;
class PopUpWin;
class PopUpLose;
class PopUpRevive;
class PopUpBooster;
class PopupSkinShop;
class PopUpBreakTime;
class PopUpBase;
class UIDoor;

class UiManager : public Component {
 public:
  Ref<UiHome> home;
  Ref<UiPlay> play;
  Ref<PopUpRating> rating;
  Ref<PopUpSettngAndPause> settngAndPause;
  Ref<PopUpWin> win;
  Ref<PopUpLose> lose;
  Ref<PopUpRevive> revive;
  Ref<PopUpBooster> booster;
  Ref<PopupSkinShop> skinShop;
  Ref<PopUpBreakTime> breakTime;
  Ref<PopUpBase> comingSoon;
  Ref<UIDoor> door;

  /// Builds the hub on a screen-space canvas with the HUD, the door, the home screen and every
  /// popup, all hidden until shown. The booster prices come from the game's content and the
  /// rating popup's store page from `storePage`.
  static UiManager* Create(Transform* parent = nullptr, const std::string& storePage = "");

  /// Before the first frame: SwitchScene(SceneHome).
  void Start() override;

  /// Shows the home screen only for SceneHome and the HUD only for ScenePlay (then UiPlay::Init);
  /// SceneHome also clears the game manager's booster flags. Does not store the state.
  void SwitchScene(EStateScene eStateGame);

  void OpenSetting();
  void OpenPause();
  void OpenRating();
  void OpenBooster();
  void OpenBreakTIme();
  void OpenskinShop();
  /// Switches the coming-soon popup on, asks for the MREC, then opens it.
  void OpenComingSoon();
  /// After 1 s the door closes on a win; 2.5 s later the win popup opens.
  void OpenWin();
  /// Pauses play, closes the door on a loss; 1.5 s later the lose popup opens.
  void OpenLose();
  /// Pauses play and opens the revive popup (no door).
  void OpenRevive();
  void OpenDoor();

  // ---- number texts ----
  /// Shows `currentNumber` (and "/<color=green>max</color>" when noMaxNumber is true) for
  /// `duration` seconds, then counts linearly to `score` over another `duration`.
  static Tween TweenTextNumbers(Text* text, float currentNumber, float score, float maxNumber, float duration, bool noMaxNumber);
  /// The same count written as "<color=green>value</color>".
  static Tween TweenTextNumber(Text* text, float currentNumber, float score, float duration);
  /// The count behind the number texts: `write` puts `currentNumber` into the text at once, and after
  /// `duration` seconds each value of a linear count to `score` over another `duration`. The tween
  /// belongs to the text and stops with it.
  static Tween TweenTextCount(Text* text, float currentNumber, float score, float duration,
                              std::function<void(Text*, float)> write);
  /// Writes "current/<color=green>max</color>" at once.
  static void TextCollow(Text* text, float currentNumber, float maxNumber);
  /// A count as the number texts print it: rounded to a whole number ("F0").
  static std::string WholeNumber(float v);

  // Delayed steps of OpenWin and OpenLose.
  void DelayDoor();
  void DelayOpenUIWin();
  void DelayOpenUILose();

  /// Names of the popups now open, bottom first.
  std::vector<std::string> OpenPopups() const;

  void DumpState(nlohmann::json& out) const override;
};
