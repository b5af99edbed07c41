#pragma once
// One run on a map: the loot sold, the coin target, the result, and the coins sold beyond the
// target that the win pays out. It sits on the map's root, so a run ends with its map: a win still
// on its way when the map goes (home, another map) never arrives.
//
// The run decides; the screens only draw and forward. The HUD listens to the signals below (the
// count changed, the win or the loss is due, a revive is offered) and the UI hub opens what each
// one asks for.
//
// One result per run: the first of a met target or a final death decides it. Once the target is
// met the win is latched (a later sale or death of the same run changes nothing), the excess is
// fixed (never below 0) and paid out once. A player who is down cannot win by a sale that lands
// meanwhile.
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Signal.h"

class ItemInGame;

class RunState : public Component {
 public:
  enum class Result { None, Won, Lost };

  std::vector<Ref<ItemInGame>> itemSell;  ///< every item sold in this run, in order of sale
  /// True while the tutorial guides this run: the player's line-of-sight tests pass, the guide
  /// arrow is the tutorial's, and a sale that meets the target waits for the tutorial's end.
  bool tutorial = false;

  /// A new run toward the catalogue target of the game manager's map: nothing sold, no result.
  void Begin();
  /// Recounts the sold coins; with `openWin`, meeting the target (alive, once per run) starts the
  /// fireworks, pauses play and makes the win due 2 s later.
  void CheckWin(bool openWin);
  /// The tutorial's end: at the target, fireworks and the win due 1 s later, without pausing.
  void InTutorial();
  /// The run is lost (a final death); nothing once it has a result.
  void Lose();
  /// A death with revives left: the run asks for a revive.
  void OfferRevive();

  int CoinCurrent() const { return coinCurrent; }
  int CoinNeed() const { return coinNeed; }
  Result result() const { return result_; }
  /// True once this run's target has been met.
  bool IsWinLatched() const { return result_ == Result::Won; }
  /// Coins sold beyond the target, fixed when it was met; 0 before that.
  int Excess() const { return excess_; }
  /// The excess the first time after the win, 0 afterwards: the win popup pays through this.
  int PayExcess();

  Sink<> OnCoinsCounted{coinsCounted_};    ///< after every recount
  Sink<> OnWinDue{winDue_};                ///< the win popup is due now
  Sink<> OnLost{lost_};                    ///< the lose popup is due now
  Sink<> OnReviveOffered{reviveOffered_};  ///< the revive popup is due now

  void DumpState(nlohmann::json& out) const override;

 private:
  void Win(float delay, bool pause);
  void DelayWin();

  int coinCurrent = 0;
  int coinNeed = 0;
  Result result_ = Result::None;
  int excess_ = 0;
  bool excessPaid_ = false;
  Signal<> coinsCounted_, winDue_, lost_, reviveOffered_;
};

const char* RunResultName(RunState::Result r);
