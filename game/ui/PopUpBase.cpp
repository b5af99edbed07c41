/*
 * Shows and hides a popup by tweening a panel and a backdrop, and builds both for the popups
 * derived from it. Frame comes first, since it sets the two refs the tweens work on; without them
 * Open and Close still switch the object itself on and off. The object's active flag is the state
 * they share: Open raises it before its tweens start, Close drops it when the shrink has ended.
 */
#include "game/ui/PopUpBase.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/JoystickManager.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UiKit.h"

void PopUpBase::Open() {
  // A close still running would switch the popup off under the player's eyes.
  if (containter) {
    Tweens::Kill(containter.get());
    Tweens::Kill(containter->gameObject());
  }
  if (blackScene) Tweens::Kill(blackScene.get());
  gameObject()->SetActive(true);
  // A finger that was steering when the popup came up does not keep the player walking under it.
  if (JoystickManager* j = JoystickManager::ins()) j->JoystickBack();
  // The alpha is set back to 0, the scale is not: it grows from where it stands, which is 0 after
  // Frame or some value in between when a running close was cut short.
  if (containter) {
    containter->alpha = 0;
    Tweens::Fade(containter.get(), 1, kPanelTime).SetEase(Ease::Linear);
    Tweens::Scale(containter->transform(), 1, kPanelTime).SetEase(Ease::Linear);
  }
  if (blackScene) {
    blackScene->gameObject()->SetActive(true);
    Tweens::Fade(blackScene.get(), kBackdropAlpha, kBackdropTime).SetEase(Ease::Linear);
  }
}

void PopUpBase::Close() {
  ScreenAds::HideMRec();  // the one place a closing popup hides its MREC
  AudioManager::Sfx(AudioManager::SFX_ClICK);
  // With no panel there is no shrink whose end could switch the popup off, so it goes off here.
  if (!containter) {
    if (blackScene) blackScene->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
    return;
  }
  Tweens::Fade(containter.get(), 0, kPanelTime).SetEase(Ease::Linear);
  // The callback runs 0.25 s later and tests this ref first, so it does nothing for a popup that
  // is gone by then.
  Ref<PopUpBase> self = this;
  Tweens::Scale(containter->transform(), 0, kPanelTime).SetEase(Ease::Linear).OnComplete([self] {
    if (!self) return;
    if (Image* b = self->blackScene.get()) {
      Tweens::Fade(b, 0, kBackdropTime).SetEase(Ease::Linear);
      b->gameObject()->SetActive(false);
    }
    self->gameObject()->SetActive(false);
  });
}

Text* PopUpBase::Title() const { return title_.get(); }

// Stays true during the closing shrink, until the object goes off. The flag is the object's own; a
// parent that is switched off does not count.
bool PopUpBase::IsOpen() const { return gameObject()->activeSelf(); }

Transform* PopUpBase::Frame(Vector2 panelSize, const std::string& title, uint32_t ribbonColor) {
  using namespace UiKit;
  Transform* root = &gameObject()->transform();
  RectOf(gameObject())->Stretch();
  GameObject* back = Stretched("BlackScene", root);
  // Takes every tap meant for what lies below the popup.
  blackScene = Picture(back, "", Color(0, 0, 0, 0), false, true);
  back->SetActive(false);

  GameObject* box = Node("Container", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, panelSize);
  containter = box->AddComponent<CanvasGroup>();
  box->transform().localScale = {0, 0, 1};
  Picture(box, "ui_panel", Color::white(), true, true);
  // The paper is 70 narrower and 150 lower than the panel: 960 x 860 gives 890 x 710.
  GameObject* inner = Node("Paper", &box->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, panelSize - Vector2{70, 150});
  Picture(inner, "ui_paper_inset", Color::white(), true);
  if (!title.empty()) {
    // The ribbon is 80 wider than the panel but at most 900: a 700 wide panel gets 780, a 940 wide
    // one 900 and not 1020. An empty title makes no ribbon and leaves Title() null.
    GameObject* ribbon = Node("Ribbon", &box->transform(), {0.5f, 1}, {0.5f, 0.5f}, {0, -8}, {std::min(panelSize.x + 80, 900.f), 150});
    Picture(ribbon, "ui_ribbon", Color::Hex(ribbonColor), true);
    title_ = Label("Title", &ribbon->transform(), title, 64, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 12}, {680, 110}, Color::white(),
                   TextAnchor::MiddleCenter, true);
  }
  return &box->transform();
}

// Makes the button without a click handler; the caller binds one.
Button* PopUpBase::CloseButton(Transform* panel) {
  return UiKit::IconButton("BtnClose", panel, "icon_close_white", UiKit::Palette::kRed, {1, 1}, {-20, -20}, 120);
}

// A key is left out when its ref is empty, so a reader must not count on the panel and backdrop
// values.
void PopUpBase::DumpState(nlohmann::json& out) const {
  out["open"] = IsOpen();
  if (containter) out["panelAlpha"] = containter->alpha;
  if (containter) out["panelScale"] = containter->transform().localScale.x;
  if (blackScene) out["backdropAlpha"] = blackScene->color.a;
}
