/*
 * Gives each state the spelling of its enumerator, for log lines and the state dump. The switches
 * have no default case, so a compiler can warn about an enumerator without a name; a value outside
 * the enum gets the first state's name.
 */
#include "game/core/GameStates.h"

const char* EStateSceneName(EStateScene s) {
  switch (s) {
    case EStateScene::SceneHome: return "SceneHome";
    case EStateScene::ScenePlay: return "ScenePlay";
    case EStateScene::PopUpSetting: return "PopUpSetting";
    case EStateScene::PopUpPause: return "PopUpPause";
    case EStateScene::PopUpRateUs: return "PopUpRateUs";
    case EStateScene::PopUpWin: return "PopUpWin";
    case EStateScene::PopUpRevive: return "PopUpRevive";
    case EStateScene::PopUpLose: return "PopUpLose";
  }
  return "SceneHome";
}

const char* EStateGamePlayName(EStateGamePlay s) {
  switch (s) {
    case EStateGamePlay::Ready: return "Ready";
    case EStateGamePlay::Play: return "Play";
    case EStateGamePlay::Die: return "Die";
    case EStateGamePlay::Pause: return "Pause";
  }
  return "Ready";
}
