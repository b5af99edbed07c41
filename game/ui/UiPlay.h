#pragma once
// The in-play HUD: draws the run and the player and forwards the taps. It shows the coins sold
// toward the map's target, the health and energy texts and bars, the action button (what the
// player's press would do now: pick up, drop, hide, leave, attack), the drop button and the
// held-weapon panel, the sprint and pause buttons; and it keeps the break-time clock that
// interrupts long runs with an ad break.
//
// The run's state is not kept here: the coins, the target and the result belong to the map's
// RunState, the action button's mode to the player. Init binds the HUD to the run and the player
// of the map standing now; their signals then drive what it shows (the count, the win, the loss,
// the revive, the action button, the weapon panel, the health, whatever hurts the player). The
// calls below that change the run or the player's mode are thin calls into them.
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"
#include "game/gameplay/ItemInGame.h"
#include "game/ui/UiKit.h"

class RectTransform;
class Text;
class Image;
class Button;
class ButtonSpeed;
class MapController;
class PlayerManager;
class HealthManager;
class RunState;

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
  EStateClick eStateClick = EStateClick::Pick;  ///< the mode the action button shows (the player's)
  std::vector<const Sprite*> listImgClick;  ///< action icons: pick, drop, hide, leave, attack
  std::vector<const Sprite*> listImgItem;   ///< held-weapon icons: chicken, pan
  bool isShowAdsBreak = false;              ///< the break-time clock is armed

  /// Builds the HUD under a canvas (laid out for a phone held sideways), inactive until a map starts.
  static UiPlay* Build(Transform* canvas);

  void OnEnable() override;
  void Start() override;
  /// The break-time clock.
  void Update() override;

  /// Readies the HUD for a new run on the game manager's map: binds to its run and its player and
  /// begins the run (nothing sold, the catalogue's target).
  void Init();
  /// Readies the HUD after a revive: energy and health refill; the coins sold on this map stay;
  /// the weapon panel and drop button follow what the player still carries.
  void InitRevive();
  /// Counts the coin text from what it showed last to the run's sold coins, over the target.
  void UpdateCoinPlay();
  /// The run's recount (RunState::CheckWin).
  void CheckWin(bool openWin);
  /// Asks the UI hub for the win popup: the run's win is due.
  void DelayWin();
  /// The run's tutorial end (RunState::InTutorial).
  void InTutorial();
  /// Coins sold beyond the target, fixed when it was met; 0 before that.
  int CointExcessInMap() const;
  /// CointExcessInMap the first time, 0 afterwards: the win popup pays through this.
  int PayExcess();
  /// True once this run's target has been met.
  bool IsWinLatched() const;
  int CoinCurrent() const;
  int CoinNeed() const;
  /// The run the HUD draws; null before Init or when its map has gone.
  RunState* Run() const;

  void ChangeSliceHealth(float heath);
  void ChangeSliceEngery(float currentEnergy);
  void OnClickDrop();
  void OnClickPause();
  void ShowAdsBreak();
  void ResetTime();
  float TimeCurrent() const { return timeCurrent; }

  // ---- the action button: the player's mode, drawn here ----
  /// Sets the player's action mode (the icon follows).
  void StatusChangeClick(EStateClick EState);
  /// Lights the player's action button: the border and icon fade to `numeberCur` over 0.25 s.
  void CheckLineBtn(float numeberCur);
  /// Flashes the button red: a refused drop.
  void DelineClickBtn();
  /// The action button's press: debounced by the "OnClick" countdown (0.5 s), then the player acts by its mode.
  void OnClick();
  static constexpr float LightOn = 1, LightOff = 0.5f;

  // ---- the held-weapon panel (drawn as the player takes, swings and drops a weapon) ----
  void SetDurability(int dura, int duraBase, int index);
  void UpdateDurability(int dura);
  /// Hides the drop button and the panel; the action button goes back to Pick.
  void DeActiveBtnWeapon();
  /// Shows or hides the drop button.
  void ShowDrop(bool value);

  void DumpState(nlohmann::json& out) const override;
  /// Counts `rt` among what covers the screen's top edge while it shows (the camera keeps the
  /// player clear of it).
  void CoverTop(RectTransform* rt);
  /// Canvas units the bottom controls stand raised now, above a banner at the screen's foot.
  float BottomLift() const { return bottomLift_.Lift(); }

 private:
  // Keeps the joystick and the buttons at the foot of the screen clear of a banner shown there.
  UiKit::FootLift bottomLift_;
  // Tells the camera how much of the screen's top and bottom the HUD and a banner cover now.
  void ReportCoveredEdges();
  std::vector<Ref<RectTransform>> topPanels_;    // what the HUD draws along the top edge
  std::vector<Ref<RectTransform>> cornerControls_;  // the buttons and the weapon panel at the foot

  // Listens to the run and the player of the map standing now (once each, however often called).
  void Bind();
  PlayerManager* Player() const;
  // What the run and the player announce.
  void ShowAction(EStateClick mode);
  void FadeAction(float alpha);
  void FlashAction();
  void OnWeaponTaken();
  void OnWeaponDropped();
  void OnPlayerHealth(float health);
  void OnPlayerDeath();
  void OnLost();
  void OnReviveOffered();
  void ShowHealth(float health);
  Ref<RunState> run_;
  Ref<PlayerManager> player_;
  Connections heard_;  // to the run and the player bound last
  float shownHealth_ = 100;  // what the health text counted to last
  // The figures of the run drawn last, which the state dump reports once its map has gone.
  struct Shown {
    int coinCurrent = 0, coinNeed = 0, excess = 0, itemSell = 0;
    bool winLatched = false;
  };
  void KeepShown();
  Shown shown_;

  int coinWaitUpdate = 0;
  int valueEngery = 50;
  int valueEngeryMax = 50;
  float timeCurrent = 0;
  float timeMax = 60;
  static constexpr float kEnergyBarSeconds = 0.25f;
  float energyFrom_ = 1, energyTo_ = 1, energyElapsed_ = kEnergyBarSeconds;  // the energy bar's run
};
