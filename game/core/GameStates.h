#pragma once
// The screen state and the play state of the game.

enum class EStateScene { SceneHome, ScenePlay, PopUpSetting, PopUpPause, PopUpRateUs, PopUpWin, PopUpRevive, PopUpLose };

enum class EStateGamePlay { Ready = 0, Play = 1, Die = 2, Pause = 3 };

const char* EStateSceneName(EStateScene s);
const char* EStateGamePlayName(EStateGamePlay s);
