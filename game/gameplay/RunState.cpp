/*
 * Counts the coins of one run and decides its result. Begin resets the run; CheckWin recounts
 * itemSell and, when the target is met, goes through Win, which latches the result and schedules
 * DelayWin, and that raises the signal for the popup. InTutorial takes the same path from the
 * coins last counted, so a recount must come before it. Lose and OfferRevive are ignored once the
 * run is won.
 */
#include "game/gameplay/RunState.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerManager.h"

const char* RunResultName(RunState::Result r) {
  switch (r) {
    case RunState::Result::None: return "None";
    case RunState::Result::Won: return "Won";
    case RunState::Result::Lost: return "Lost";
  }
  return "None";
}

void RunState::Begin() {
  coinCurrent = 0;
  coinNeed = 0;
  GameManager* gm = GameManager::ins();
  if (gm && gm->dataGame && gm->dataGame->DataDefaultMap()) {
    if (const DataMap::MapProperty* mp = gm->dataGame->DataDefaultMap()->Find(gm->indexMap)) coinNeed = mp->coinNeed;
  }
  result_ = Result::None;
  excess_ = 0;
  excessPaid_ = false;
  // A win still pending from the run before would otherwise announce itself in the new one.
  CancelInvoke(&RunState::DelayWin);
  itemSell.clear();
  coinsCounted_.Invoke();
}

void RunState::CheckWin(bool openWin) {
  long long sum = 0;
  for (auto& it : itemSell)
    if (it) sum += it->coinItem;
  // Summed in 64 bits and clamped, so two items of 2,000,000,000 give 2,147,483,647 and not a
  // negative count.
  coinCurrent = static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
  coinsCounted_.Invoke();
  if (!openWin || coinCurrent < coinNeed || result_ != Result::None) return;
  MapController* map = GetComponent<MapController>();
  // A player who is down cannot win by a sale that lands after the fall.
  if (PlayerManager* p = map ? map->Player() : nullptr; p && !p->IsAlive()) return;
  Win(2.0f, true);
}

void RunState::InTutorial() {
  if (coinCurrent < coinNeed || result_ != Result::None) return;
  Win(1.0f, false);
}

void RunState::Win(float delay, bool pause) {
  result_ = Result::Won;
  // Fixed here, before later sales can raise coinCurrent: 130 sold against a target of 100 leaves
  // 30.
  excess_ = std::max(0, coinCurrent - coinNeed);
  if (MapController* map = GetComponent<MapController>()) map->ActiveFireWork();
  if (GameManager* gm = GameManager::ins(); gm && pause) gm->ChangeStatePlay(EStateGamePlay::Pause);
  Invoke(&RunState::DelayWin, delay);
}

void RunState::DelayWin() {
  GameManager* gm = GameManager::ins();
  // This call dies with its map, but the map may be on its way out (despawned this frame) or the
  // screen gone home.
  if (!gm || gm->MapControllerActive() != GetComponent<MapController>() || gm->eStateScene != EStateScene::ScenePlay) {
    Log("RunState: DelayWin: the run has ended; no win popup");
    return;
  }
  winDue_.Invoke();
}

void RunState::Lose() {
  if (result_ == Result::Won) return;
  result_ = Result::Lost;
  lost_.Invoke();
}

void RunState::OfferRevive() {
  if (result_ == Result::Won) return;
  reviveOffered_.Invoke();
}

int RunState::PayExcess() {
  if (result_ != Result::Won || excessPaid_) return 0;
  // Marked before returning, so a second call gets 0 and the excess is not paid twice.
  excessPaid_ = true;
  return excess_;
}

void RunState::DumpState(nlohmann::json& out) const {
  out["coinCurrent"] = coinCurrent;
  out["coinNeed"] = coinNeed;
  out["result"] = RunResultName(result_);
  out["excess"] = excess_;
  out["excessPaid"] = excessPaid_;
  out["itemSell"] = static_cast<int>(itemSell.size());
  out["tutorial"] = tutorial;
}
