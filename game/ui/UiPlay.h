#pragma once
// The in-play HUD: the coins sold toward the map's target, the health and energy texts and bars,
// the context-sensitive action button (pick up, drop, hide, leave, attack), the drop button and the
// held-weapon panel, the sprint and pause buttons, and the break-time clock that interrupts long
// runs with an ad break.
//
// One result per run: the first of a met target or a final death decides it. Once the target is
// met the win is latched (a later sale or death of the same run changes nothing), the excess is
// fixed (never below 0) and the delayed win does nothing if its map has gone meanwhile.
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "game/gameplay/ItemInGame.h"

class RectTransform;
class Text;
class Image;
class Button;
class ButtonSpeed;
class MapController;

class UiPlay : public Component {
 public:
  Ref<Text> txtHealth, txtEngery, txtCoinPlayer, txtDurability;
  int durability = 0;     ///< the held weapon's uses left
  int curDurability = 0;  ///< the held weapon's uses at start
  Ref<Button> click;      ///< the action button
  Ref<Button> drop;       ///< the separate drop button, shown while a weapon is held
  Ref<Button> setting;    ///< the pause button
  Ref<ButtonSpeed> btnSpeed;
  Ref<GameObject> borderUse;  ///< the held-weapon panel
  Ref<Image> imgUse;          ///< its icon
  Ref<Image> imgClick, imgBorderClick;
  Ref<Image> imgSliceHealth, imgSliceEnergy;
  EStateClick eStateClick = EStateClick::Pick;
  std::vector<const Sprite*> listImgClick;  ///< action icons: pick, drop, hide, leave, attack
  std::vector<const Sprite*> listImgItem;   ///< held-weapon icons: chicken, pan
  std::vector<Ref<ItemInGame>> itemSell;    ///< every item sold in this run, in order of sale
  bool isShowAdsBreak = false;              ///< the break-time clock is armed

  /// Builds the HUD under a canvas (laid out for a phone held sideways), inactive until a map starts.
  static UiPlay* Build(Transform* canvas);

  void OnEnable() override;
  void Start() override;
  /// The break-time clock.
  void Update() override;

  /// Readies the HUD for a new run on the game manager's map.
  void Init();
  /// Readies the HUD after a revive: energy and health refill; the coins sold on this map stay;
  /// the action mode, weapon panel and drop button follow what the player still carries.
  void InitRevive();
  void UpdateCoinPlay();
  /// Recounts the sold coins; with `openWin`, meeting the target starts the fireworks, pauses play
  /// and asks for the win 2 s later (once per run).
  void CheckWin(bool openWin);
  void DelayWin();
  /// The tutorial's end: at the target, fireworks and the win 1 s later, without pausing.
  void InTutorial();
  /// Coins sold beyond the target, fixed when it was met; 0 before that.
  int CointExcessInMap() const { return excess_; }
  /// CointExcessInMap the first time, 0 afterwards: the win popup pays through this.
  int PayExcess();
  /// True once this run's target has been met.
  bool IsWinLatched() const { return winLatched_; }
  int CoinCurrent() const { return coinCurrent; }
  int CoinNeed() const { return coinNeed; }

  void ChangeSliceHealth(float heath);
  void ChangeSliceEngery(float currentEnergy);
  void OnClickDrop();
  void OnClickPause();
  void ShowAdsBreak();
  void ResetTime();
  float TimeCurrent() const { return timeCurrent; }

  // ---- the action button ----
  void StatusChangeClick(EStateClick EState);
  /// Fades the button's border and icon to `numeberCur` over 0.25 s.
  void CheckLineBtn(float numeberCur);
  /// Flashes the button red: a refused drop.
  void DelineClickBtn();
  /// The action button's press: debounced by the "OnClick" countdown (0.5 s), then by mode.
  void OnClick();
  static constexpr float LightOn = 1, LightOff = 0.5f;

  // ---- the held-weapon panel ----
  void SetDurability(int dura, int duraBase, int index);
  void UpdateDurability(int dura);
  void DeActiveBtnWeapon();
  /// Shows or hides the drop button.
  void ShowDrop(bool value);

  void DumpState(nlohmann::json& out) const override;
  /// Canvas units the bottom controls stand raised now, above a banner at the screen's foot.
  float BottomLift() const { return bottomLift_; }

 private:
  // Keeps the joystick and the buttons at the foot of the screen clear of a banner shown there.
  void LiftBottomControls();
  std::vector<std::pair<Ref<RectTransform>, Vector2>> bottomControls_;  // each with its built position
  float bottomLift_ = 0;

  int coinCurrent = 0;
  int coinWaitUpdate = 0;
  int coinNeed = 0;
  int valueEngery = 50;
  int valueEngeryMax = 50;
  float timeCurrent = 0;
  float timeMax = 60;
  bool winLatched_ = false;
  int excess_ = 0;
  bool excessPaid_ = false;
  Ref<MapController> winMap_;  // the map whose target was met
  static constexpr float kEnergyBarSeconds = 0.25f;
  float energyFrom_ = 1, energyTo_ = 1, energyElapsed_ = kEnergyBarSeconds;  // the energy bar's run
};
