/*
 * Runs the loading screen, from building its layout to letting the next scene in. Start picks one
 * of two coroutines by the static begin flag; both start the held load and feed the bar, and they
 * differ in who decides the end. On a first load that is the creep or a call from the ad side, on
 * later ones the load itself. The endings meet in Activate, whose guard makes the hand-over happen
 * once, while Finish makes sure a single closing animation owns the bar.
 */
#include "game/ui/LoadScene.h"

#include <algorithm>
#include <climits>

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdServices.h"
#include "game/ads/Mng.h"
#include "game/ui/DotweenAnim.h"
#include "game/ui/UiKit.h"

// These two are static and outlive the screen, so a new launch has to reset them by hand.
void LoadScene::NewLaunch() {
  begin = false;
  sceneLoad = "GamePlay";
}

void LoadScene::Load(const std::string& name) {
  // Set before the loading scene is requested, since that scene's StartOperation reads it.
  sceneLoad = name;
  SceneManager::LoadScene(kSceneName);
}

LoadScene* LoadScene::Build() {
  using namespace UiKit;
  GameObject* canvasObj = GameObject::Create("LoadCanvas");
  auto* canvas = canvasObj->AddComponent<Canvas>();
  canvas->referenceResolution = {1920, 1080};
  canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
  Transform* c = &canvasObj->transform();
  Picture(Stretched("Background", c), "ui_home_bg", Color::white(), false, true);

  GameObject* logo = Node("Logo", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150}, {980, 300});
  Picture(logo, "ui_logo")->preserveAspect = true;
  // ScaleUp grows from the current scale to 1, so the logo has to begin at 0 to be seen growing.
  logo->transform().localScale = {0, 0, 0};
  auto* grow = logo->AddComponent<DotweenAnim>();
  grow->type = DotweenAnim::DotweenType::ScaleUp;
  grow->duration = 0.6f;
  // One leg: a second would shrink the logo again, as the tween runs back and forth.
  grow->loop = 1;

  Picture(Node("BarRim", c, {0.5f, 0}, {0.5f, 0.5f}, {0, 230}, {1112, 72}), "ui_rounded", Color::Hex(Palette::kPanel, 0.55f), true);
  GameObject* track = Node("Bar", c, {0.5f, 0}, {0.5f, 0.5f}, {0, 230}, {1100, 60});
  Picture(track, "ui_rounded", Color::Hex(Palette::kInk), true);
  // Inset by 10 on each side of the track: 1100 - 20 = 1080 and 60 - 20 = 40.
  GameObject* fillObj = Node("Fill", &track->transform(), {0, 0}, {0, 0}, {10, 10}, {1080, 40});
  Image* fill = Picture(fillObj, "", Color::Hex(Palette::kYellow));
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillAmount = 0;
  Label("Caption", c, "LOADING...", 48, {0.5f, 0}, {0.5f, 0.5f}, {0, 150}, {900, 70}, Color::white(), TextAnchor::MiddleCenter,
        true);

  auto* screen = canvasObj->AddComponent<LoadScene>();
  screen->progess = fill;
  return screen;
}

void LoadScene::Awake() {
  ins_ = this;
  // Later loading screens of the same launch find begin set and are not counted.
  if (!begin) {
    // A stored count out of its range (an edited or damaged store) neither wraps nor stays below 1.
    const int launches = Prefs::GetInt(kPrefOpenGame, 0);
    // A stored -3 becomes 1, 0 becomes 1, 7 becomes 8, and INT_MAX stays as it is, because adding
    // 1 to it would overflow.
    Prefs::SetInt(kPrefOpenGame, launches < 0 ? 1 : launches == INT_MAX ? launches : launches + 1);
  }
  // The callbacks keep a Ref and test it, so an ad that reports after this screen is gone does
  // nothing.
  AdServices::SetLoadingScreen(this, [self = Ref<LoadScene>(this)] {
    if (self) self->Stop();
  }, [self = Ref<LoadScene>(this)] {
    if (self) self->End();
  });
}

void LoadScene::Start() {
  if (!begin) StartCoroutine(FirstLoad());
  else StartCoroutine(LaterLoad());
}

void LoadScene::OnDestroy() {
  // Awake takes the reference without a check, so a newer screen may hold it by now; this one then
  // leaves it alone.
  if (ins_.get() == this) ins_.reset();
}

void LoadScene::StartOperation() {
  operation = SceneManager::LoadSceneAsync(sceneLoad);
  // Held back from the start, so the scene cannot come in before Activate allows it.
  operation->allowSceneActivation = false;
  Log("LoadScene: loading " + sceneLoad);
  // Replays an End or Resume that arrived while there was no operation to finish.
  if (pendingFinish_ > 0) Finish(pendingFinish_);
}

Routine LoadScene::FirstLoad() {
  co_await NextFrame();
  StartOperation();
  while (!operation->isDone) {
    // A progress of 0.9 counts as fully loaded. At 0.45, p is 0.5 and the bar of a first load
    // stands at 0.5 * 0.3 = 0.15.
    const float p = std::clamp(operation->progress / 0.9f, 0.f, 1.f);
    if (!begin && isRun && !finishing_) SetFill(p * kCreepFrom);
    if (p >= 1 && !begin) {
      // Setting begin here keeps the creep from being started again on the next frame. If the bar
      // is held at this moment no creep starts at all, and the ending is left to End or Resume.
      begin = true;
      if (isRun && !finishing_) {
        tweener = Tweens::Value(kCreepFrom, 1, kCreepSeconds, [this](float v) { SetFill(v); }, gameObject())
                      .SetEase(Ease::Linear)
                      .OnComplete([this] {
                        if (isRun) Activate(true);
                      });
      }
    }
    co_await NextFrame();
  }
}

Routine LoadScene::LaterLoad() {
  co_await NextFrame();
  StartOperation();
  while (!operation->isDone) {
    const float p = std::clamp(operation->progress / 0.9f, 0.f, 1.f);
    // Once finishing_ is set the closing tween owns the bar; writing the real progress as well
    // would make it jump.
    if (!finishing_) SetFill(p);
    // No creep here: the scene is let in on the first frame the load is ready. The false leaves
    // the ad walks unstarted.
    if (p >= 1 && !activated_) {
      Activate(false);
      if (Mng* m = Mng::ins()) m->HideMRec();
    }
    co_await NextFrame();
  }
}

// Clearing isRun also stops FirstLoad from moving the bar or starting a creep. Nothing in this
// class sets it back, so from here the first load ends through Finish.
void LoadScene::Stop() {
  isRun = false;
  tweener.Kill();
}

void LoadScene::End() { Finish(kEndSeconds); }

void LoadScene::Resume() { Finish(kResumeSeconds); }

// The gate for all early endings. A call during a finish or after activation is dropped, and one
// before the load is remembered: End followed by Resume keeps End's 1 s.
void LoadScene::Finish(float seconds) {
  if (finishing_ || activated_) return;
  if (!operation) {
    // The ad went before the load began: the finish waits for it (the first of them counts).
    if (pendingFinish_ <= 0) pendingFinish_ = seconds;
    return;
  }
  finishing_ = true;
  tweener.Kill();
  if (Mng* m = Mng::ins(); m && !m->isEndShowAOA) m->ShowOpenAd(false);
  // Starts from the present fill, so the bar does not jump back, whether it was held at 0.3 or at
  // 0.8.
  Tweens::Value(Fill(), 1, seconds, [this](float v) { SetFill(v); }, gameObject())
      .SetEase(Ease::Linear)
      .OnComplete([this] { Activate(true); });
}

// Permits the switch but does not wait for the load: if the bar fills first, the scene follows
// when it is ready. The flag is set before anything else happens, so a repeated call cannot start
// the ads twice.
void LoadScene::Activate(bool startAds) {
  if (activated_ || !operation) return;
  activated_ = true;
  operation->allowSceneActivation = true;
  if (startAds)
    if (Mng* m = Mng::ins()) m->StartLoadAd();
}

// Works on the way into the background; the call for the return, with paused false, does nothing.
// While the bar is still running freely there is nothing to release.
void LoadScene::OnApplicationPause(bool paused) {
  if (!paused || isRun) return;
  if (Mng* m = Mng::ins(); m && m->FullScreenUp()) return;
  Resume();
}

void LoadScene::SetFill(float v) {
  if (Image* bar = progess.get()) bar->fillAmount = std::clamp(v, 0.f, 1.f);
}

float LoadScene::Fill() const {
  const Image* bar = progess.get();
  return bar ? bar->fillAmount : 0;
}

void LoadScene::DumpState(nlohmann::json& out) const {
  out["fill"] = Fill();
  out["isRun"] = isRun;
  out["begin"] = begin;
  out["finishing"] = finishing_;
  out["activated"] = activated_;
  out["progress"] = operation ? operation->progress : 0.f;
}
