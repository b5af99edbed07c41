/*
 * Builds the map cards, fills them from the map data and turns a tap into a run or a notice.
 * EntryTemplate lays out a card and wires its references, Init gives it a map, and UpdateUI copies
 * picture, name and lock state from the store. OnClick goes by the overlay that UpdateUI last set,
 * not by the store, so a card does what it appears to offer until it is refreshed.
 */
#include "game/ui/ItemHome.h"

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/RunState.h"
#include "game/ui/PopUpBooster.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UIDoor.h"
#include "game/ui/UiHome.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiManager.h"

namespace {
// Null until both the game manager and its data exist; callers test the result.
DataGame* Store() {
  GameManager* gm = GameManager::ins();
  return gm && gm->dataGame ? gm->dataGame.get() : nullptr;
}
}  // namespace

// The node names are part of the contract: UpdateUI finds the lock's caption by the path
// "Pill/Why" under the overlay, so renaming either node here would leave the caption at "LOCKED".
Template ItemHome::EntryTemplate() {
  return Template("ItemHome", [](Transform* parent) {
    using namespace UiKit;
    GameObject* root = Node("ItemHome", parent, {0, 0.5f}, {0, 0.5f}, {0, 0}, {480, 520});
    Transform* r = &root->transform();
    Picture(root, "ui_card", Color::white(), true, true);
    auto* item = root->AddComponent<ItemHome>();
    item->btn = root->AddComponent<Button>();
    item->btn->pressedScale = 0.95f;

    GameObject* pic = Node("Picture", r, {0.5f, 1}, {0.5f, 1}, {0, -24}, {432, 280});
    item->img = Picture(pic, "white");
    item->txtName = Label("Name", r, "", 44, {0.5f, 1}, {0.5f, 0.5f}, {0, -348}, {450, 70}, Color::Hex(Palette::kText));
    item->txtName->wrap = false;
    GameObject* play = Node("PlayPill", r, {0.5f, 0}, {0.5f, 0}, {0, 28}, {250, 86});
    Picture(play, "ui_btn", Color::Hex(Palette::kGreen), true);
    Picture(Node("Icon", &play->transform(), {0, 0.5f}, {0.5f, 0.5f}, {52, 4}, {50, 50}), "icon_play");
    Label("Caption", &play->transform(), "PLAY", 46, {0.5f, 0.5f}, {0.5f, 0.5f}, {26, 6}, {160, 70});

    // Locked: the card darkens, a padlock sits on the picture and a grey pill covers the play one.
    GameObject* lock = Stretched("Lock", r);
    item->imglock = Picture(lock, "ui_lock_veil", Color::white(), true);
    Picture(Node("Icon", &lock->transform(), {0.5f, 1}, {0.5f, 0.5f}, {0, -164}, {170, 170}), "icon_lock")->preserveAspect = true;
    // Shares the play pill's anchor, offset and height and is 340 wide against its 250, so nothing
    // of the green one shows at the sides.
    GameObject* pill = Node("Pill", &lock->transform(), {0.5f, 0}, {0.5f, 0}, {0, 28}, {340, 86});
    Picture(pill, "ui_btn", Color::Hex(0x8a83a0), true);
    Text* why = Label("Why", &pill->transform(), "LOCKED", 42, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 6}, {300, 70});
    why->wrap = false;
    return root;
  });
}

// The id is stored first because UpdateUI reads it. A card enabled before this call works with id
// 0, which is why the refresh is repeated here.
void ItemHome::Init(int IdMap) {
  idMap = IdMap;
  UpdateUI();
}

void ItemHome::OnEnable() { UpdateUI(); }

void ItemHome::Start() {
  if (btn) btn->onClick.Add(this, &ItemHome::OnClick);
}

void ItemHome::UpdateUI() {
  DataGame* store = Store();
  DataMap* cat = store ? store->DataDefaultMap() : nullptr;
  // With no map data, or an id it does not hold, the card keeps its present look, lock included.
  if (!cat || !cat->Has(idMap)) return;
  if (img) img->sprite = Sprites::Get(cat->ImageMap(idMap));
  bool locked = store->MapIsLock(idMap);
  if (imglock) {
    imglock->gameObject()->SetActive(locked);
    if (Transform* why = imglock->transform().Find("Pill/Why")) {
      auto* label = why->gameObject()->GetComponent<Text>();
      // The caption is set whether or not the overlay shows. It is fitted afterwards because
      // "COMING SOON" is much longer than "LOCKED" and the label does not wrap.
      UiKit::SetLabel(label, cat->MapComingSoon(idMap) ? "COMING SOON" : "LOCKED");
      UiKit::FitText(label);
    }
  }
  if (txtName) txtName->text = cat->GetNameMap(idMap);
}

// A card without an overlay counts as open.
bool ItemHome::IsOpen() const { return !imglock || !imglock->gameObject()->activeSelf(); }

void ItemHome::OnClick() {
  // The ad request and the click sound come before the lock is looked at, so taps on locked cards
  // set them off too.
  ScreenAds::ShowInterstitialAd(true);
  AudioManager::Sfx(AudioManager::SFX_ClICK);
  GameManager* gm = GameManager::ins();
  if (!gm) return;
  UiManager* ui = gm->ui.get();
  if (IsOpen()) {
    // The map is spawned before any state changes, so the failure check below can return with the
    // scene state still as it was.
    gm->SpawnMap(idMap);
    // A map that could not be built leaves the player on the home screen.
    if (!gm->MapControllerActive()) {
      LogError("ItemHome: map " + std::to_string(idMap) + " could not be started");
      return;
    }
    gm->eStateScene = EStateScene::ScenePlay;
    if (ui) ui->SwitchScene(EStateScene::ScenePlay);
    // The HUD has just shown: on the tutorial map the tutorial has taken the run.
    RunState* run = gm->MapControllerActive() ? gm->MapControllerActive()->Run() : nullptr;
    // A tutorial run goes straight to Play. Other runs wait in Ready while the booster popup, when
    // there is one, is set up.
    if (run && run->tutorial) {
      gm->ChangeStatePlay(EStateGamePlay::Play);
    } else {
      gm->ChangeStatePlay(EStateGamePlay::Ready);
      if (ui && ui->booster) ui->booster->Init();
    }
    if (ui && ui->door) ui->door->gameObject()->SetActive(false);
    return;
  }
  UiHome* home = ui ? ui->home.get() : nullptr;
  // A notice already on screen is left alone: a tap on another locked card changes neither its
  // text nor its timing.
  if (!home || !home->objTextLock || home->objTextLock->activeSelf()) return;
  DataGame* store = Store();
  // Without a store the text falls back to "Complete Previous Map".
  bool soon = store && store->MapComingSoon(idMap);
  home->SetTextLock(soon ? "Map Coming Soon" : "Complete Previous Map");
  home->objTextLock->SetActive(true);
}

void ItemHome::DumpState(nlohmann::json& out) const {
  out["idMap"] = idMap;
  out["open"] = IsOpen();
}
