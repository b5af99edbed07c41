#pragma once
// The loading screen: the app's first scene. It counts launches under "OpenGame", loads the game
// scene with its activation held back and shows a bar while it does.
//
// The first load of a launch is paced for the start-up app-open ad: the bar follows the real load
// up to 30 %, then creeps to 100 % over 10 s, and the game scene is shown at the end of the creep.
// The ad side stops the creep while its ad is up (Stop) and finishes the bar in 1 s when the ad is
// gone (End); a player who sends the app to the background while the bar is held gets a 5 s finish
// on return (Resume). Later loads through the same screen follow the real progress.
//
// It finishes once: a second End or Resume (an ad's "paid" after its "closed") changes nothing,
// and the game scene is shown and the ad walks started at most once. An End that comes before the
// load has started waits for it. A pause while a full-screen ad is on screen is that ad, not the
// player leaving: the bar stays held until the ad is gone. Every call to the waterfall is skipped
// when there is none; the bar then goes on as if the app-open ad had been shown.
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/time/Routine.h"
#include "engine/tween/Tween.h"

class Image;
struct AsyncOperation;

class LoadScene : public Component {
 public:
  static constexpr const char* kPrefOpenGame = "OpenGame";
  static constexpr const char* kSceneName = "LoadScene";
  static constexpr float kCreepFrom = 0.3f;
  static constexpr float kCreepSeconds = 10;
  static constexpr float kEndSeconds = 1;
  static constexpr float kResumeSeconds = 5;

  /// The scene to load; "GamePlay" unless Load named another.
  static inline std::string sceneLoad = "GamePlay";
  /// The first load of this launch has reached its end of loading.
  static inline bool begin = false;
  static LoadScene* ins() { return ins_.get(); }
  /// A new launch of the app: the next loading screen is the launch's first.
  static void NewLaunch();
  /// Loads `name` through the loading screen.
  static void Load(const std::string& name);
  /// The screen's layout on a canvas of its own: the home screen's backdrop, the logo growing in,
  /// the bar and its caption.
  static LoadScene* Build();

  // ---- scene data ----
  Ref<Image> progess;  ///< the bar; its fill runs from 0 to 1

  // ---- state ----
  std::shared_ptr<AsyncOperation> operation;
  bool isRun = true;  ///< false while an app-open ad holds the bar
  Tween tweener;      ///< the creep of the first load

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void DumpState(nlohmann::json& out) const override;

  /// An app-open ad is up: the creep halts where it is.
  void Stop();
  /// The app-open ad is gone: the bar fills in 1 s and the game scene is shown.
  void End();
  /// The app came back while the bar was held: the bar fills in 5 s and the game scene is shown.
  void Resume();

  /// The bar's fill now (0 without a bar).
  float Fill() const;
  /// The game scene has been let in (it replaces this one at the end of the frame it is ready in).
  bool Activated() const { return activated_; }

 private:
  Routine FirstLoad();
  Routine LaterLoad();
  void StartOperation();
  void Finish(float seconds);
  void SetFill(float v);
  /// Lets the game scene in, once; `startAds` starts the waterfall's walks.
  void Activate(bool startAds);

  static inline Ref<LoadScene> ins_;
  bool finishing_ = false;
  float pendingFinish_ = 0;  ///< an End or Resume that came before the load started: its seconds
  bool activated_ = false;
};
