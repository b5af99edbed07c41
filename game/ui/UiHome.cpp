/*
 * Builds the home screen and keeps its map list, balance and notice in step with the player's
 * data. Build lays out the objects switched off, Start binds the buttons and creates the cards,
 * and OnEnable refreshes what may have changed since the last showing. Update settles the foot of
 * the screen each frame, where the hint and the notice share one place. The screen reads its data
 * through GameManager, and opens popups through that manager's ui.
 */
#include "game/ui/UiHome.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/Format.h"
#include "game/core/GameManager.h"
#include "game/ui/DotweenAnim.h"
#include "game/ui/ItemHome.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiManager.h"

namespace {
// The tutorial map leaves the list once the tutorial is done and the map won: a tutorial saved as
// done moments before its win must never take away the only open map.
bool TutorialMapDone(GameManager* gm) {
  // The manager and its dataGame must exist; both callers check this first.
  if (!gm->DataPlayer().tutorialComplete) return false;
  // The first record with id 0 decides. Without such a record the answer is false, so the tutorial
  // card stays in the list.
  for (const DataGame::ListMap& m : gm->DataPlayer().listMap)
    if (m.idMap == 0) return m.isWinMap;
  return false;
}
}  // namespace

UiHome* UiHome::Build(Transform* canvas) {
  using namespace UiKit;
  GameObject* root = Stretched("UiHome", canvas);
  // Off before the component is added, so OnEnable does not run on a half-built screen.
  root->SetActive(false);
  auto* home = root->AddComponent<UiHome>();
  Transform* r = &root->transform();
  Picture(Stretched("Background", r), "ui_home_bg", Color::white(), false, true);

  Picture(Node("Logo", r, {0, 1}, {0, 1}, {50, -20}, {560, 170}), "ui_logo")->preserveAspect = true;

  // ---- top right: balance, rating, settings
  home->setting = IconButton("BtnSetting", r, "icon_gear", Palette::kBlue, {1, 1}, {-90, -92}, 130);
  home->rate = IconButton("BtnRate", r, "icon_star", Palette::kPurple, {1, 1}, {-240, -92}, 130);
  {
    GameObject* pill = Node("Coins", r, {1, 1}, {1, 0.5f}, {-330, -92}, {340, 110});
    Picture(pill, "ui_pill", Color::Hex(0x0b0820, 0.6f), true);
    Picture(Node("Icon", &pill->transform(), {0, 0.5f}, {0.5f, 0.5f}, {58, 0}, {100, 100}), "icon_coin");
    home->txtCoin = Label("TxtCoin", &pill->transform(), "0", 62, {0, 0.5f}, {0, 0.5f}, {118, 4}, {210, 100},
                          Color::Hex(Palette::kYellow), TextAnchor::MiddleLeft);
  }

  Label("Heading", r, "CHOOSE YOUR NEXT HEIST", 56, {0.5f, 1}, {0.5f, 0.5f}, {0, -225}, {1200, 70}, Color::white(),
        TextAnchor::MiddleCenter, true);

  // ---- the map list
  {
    GameObject* maps = GameObject::Create("Maps", r);
    RectTransform* mr = RectOf(maps);
    mr->anchorMin = {0, 0.5f};
    mr->anchorMax = {1, 0.5f};
    mr->sizeDelta = {0, 540};
    mr->SetAnchoredPosition({0, 10});
    auto* sr = maps->AddComponent<ScrollRect>();
    GameObject* view = GameObject::Create("Viewport", &maps->transform());
    RectTransform* vr = RectOf(view);
    // The origin a card is scrolled to sits a little in from the left edge.
    vr->pivot = {0.05f, 0.5f};
    vr->Stretch();
    view->AddComponent<RectMask2D>();
    // The viewport takes the drags that start between the cards.
    Picture(view, "", Color(0, 0, 0, 0), false, true);
    GameObject* content = Node("Content", &view->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {100, 520});
    auto* layout = content->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 56;
    layout->paddingLeft = 40;
    layout->paddingRight = 220;
    layout->fitWidth = true;
    sr->content = RectOf(content);
    sr->viewport = vr;
    sr->horizontal = true;
    sr->vertical = false;
    home->scrollRect = sr;
    home->contenScroll = RectOf(content);
    home->content = content;
  }

  // ---- bottom, above where a banner goes: spin and shop, and the hint between them
  home->spin = TextButton("BtnSpin", r, "SPIN", Palette::kPurple, {0, 0}, {210, 200}, {340, 116}, 52, "icon_spin");
  home->shop = TextButton("BtnShop", r, "SKINS", 0xff8a3c, {1, 0}, {-210, 200}, {340, 116}, 52, "icon_shop");
  Text* hint = Label("Hint", r, "Sell enough loot to unlock the next map!", 38, {0.5f, 0}, {0.5f, 0.5f}, {0, 200}, {900, 60},
                     Color::Hex(0xcfc4ff), TextAnchor::MiddleCenter, true);
  home->hint_ = hint->gameObject();
  // Whatever stands at the foot is registered here, and Update moves it clear of a banner. A new
  // element placed down there needs adding too, or it stays behind when the others rise.
  home->footLift_.Add(RectOf(home->spin->gameObject()));
  home->footLift_.Add(RectOf(home->shop->gameObject()));
  home->footLift_.Add(RectOf(hint->gameObject()));
  // The hint's shadow is a separate object found by its name, here and in Update, so renaming the
  // hint means changing both lookups. Left out of the lift, it would part from its text.
  if (Transform* shadow = r->Find("HintShadow")) home->footLift_.Add(RectOf(shadow->gameObject()));

  // ---- the notice for locked maps: grows in, hides itself after a few seconds
  {
    GameObject* box = Node("Notice", r, {0.5f, 0}, {0.5f, 0.5f}, {0, 200}, {880, 130});
    Picture(box, "ui_pill", Color::Hex(0xc8283a), true);
    home->footLift_.Add(RectOf(box));
    Picture(Node("Icon", &box->transform(), {0, 0.5f}, {0.5f, 0.5f}, {78, 4}, {92, 92}), "icon_lock")->preserveAspect = true;
    home->txtNoti = Label("TxtNoti", &box->transform(), "", 52, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 4}, {740, 110});
    box->transform().localScale = {0, 0, 0};
    // Switched off before the animation component is added, so the grow-in waits until the notice
    // is first shown.
    box->SetActive(false);
    auto* anim = box->AddComponent<DotweenAnim>();
    anim->type = DotweenAnim::DotweenType::ScaleUp;
    anim->duration = 0.25f;
    anim->loop = 1;
    anim->offAfterLoop = 2.5f;
    home->objTextLock = box;
  }
  home->itemTemplate = ItemHome::EntryTemplate();
  return home;
}

void UiHome::WriteCoin() {
  GameManager* gm = GameManager::ins();
  // Does nothing until the manager and its data exist, so callers need no checks of their own.
  if (gm && gm->dataGame && txtCoin) txtCoin->text = std::to_string(gm->DataPlayer().coin);
}

void UiHome::Start() {
  // Handlers are bound here and not in OnEnable, which runs at each showing and would bind them
  // again, making one tap act several times.
  if (setting) setting->onClick.Add(this, &UiHome::OnClickSetting);
  if (spin) spin->onClick.Add(this, &UiHome::OnClickSpin);
  if (shop) shop->onClick.Add(this, &UiHome::OnClickShop);
  if (rate) rate->onClick.Add(this, &UiHome::OnClickRate);
  GameManager* gm = GameManager::ins();
  // A null catalogue leaves the list empty, and OnEnable then returns before it tries to scroll.
  DataMap* cat = gm && gm->dataGame ? gm->dataGame->DataDefaultMap() : nullptr;
  if (cat && content && itemTemplate) {
    const auto& byId = cat->CacheMapProperty();
    // Looks the ids up in rising order so that the cards follow the map numbers. A gap ends the
    // list: with ids 0, 1 and 3 the size is 3, k = 2 is not found, and map 3 gets no card.
    for (int k = 0; k < static_cast<int>(byId.size()); ++k) {
      auto it = byId.find(k);
      if (it == byId.end()) {
        LogError("UiHome: the catalogue has no map " + std::to_string(k) + "; the list stops before it");
        break;
      }
      GameObject* g = itemTemplate.Instantiate(&content->transform());
      ItemHome* entry = g ? g->GetComponent<ItemHome>() : nullptr;
      if (!entry) continue;
      g->name = "Map" + std::to_string(k);
      listItemHome.push_back(entry);
      entry->Init(it->second->idMap);
      if (entry->idMap == 0) {
        // Remembered so that OnEnable can hide the card later without a search. The card is
        // switched off, not removed, so it stays in listItemHome.
        itemTutorial = entry;
        if (TutorialMapDone(gm)) g->SetActive(false);
      }
    }
  }
  WriteCoin();
}

void UiHome::OnEnable() {
  WriteCoin();
  // The list is empty until Start has filled it, and there is nothing to scroll to before then.
  if (listItemHome.empty()) return;
  GameManager* gm = GameManager::ins();
  if (!gm || !gm->dataGame) return;
  // The tutorial may have been won since the last showing. The card is hidden before the scroll
  // below, because the positions of the other cards depend on which ones are showing.
  if (itemTutorial && TutorialMapDone(gm)) itemTutorial->gameObject()->SetActive(false);
  int n = gm->dataGame->IdMapOpenNew();
  // Map 0 heads the list, so no scroll is made for it.
  if (n == 0) return;
  // Matches on the card's idMap and not on its index, since a card that could not be created
  // leaves the two out of step. Without a match the list stays where it was.
  for (auto& e : listItemHome)
    if (e && e->idMap == n) {
      ScrollToV2(&e->transform());
      return;
    }
}

void UiHome::Update() {
  footLift_.Apply(GetComponentInParent<Canvas>());
  // The notice takes the hint's place while it shows.
  if (hint_ && objTextLock) {
    const bool notice = objTextLock->activeSelf();
    // The hint must be the opposite of the notice, so equal states mean it needs a switch: with
    // both on, the hint goes off; with both off, it comes back. Otherwise SetActive is not called.
    if (hint_->activeSelf() == notice) hint_->SetActive(!notice);
    if (Transform* shadow = hint_->transform().parent() ? hint_->transform().parent()->Find("HintShadow") : nullptr)
      if (shadow->gameObject()->activeSelf() == notice) shadow->gameObject()->SetActive(!notice);
  }
}

void UiHome::OnDisable() {
  if (objTextLock) objTextLock->SetActive(false);
}

void UiHome::OnClickSetting() {
  // The ad request returns nothing and is not waited for, so the popup is opened in the same call
  // whether or not an ad appears. Spin and shop follow the same order.
  ScreenAds::ShowInterstitialAd(true);
  AudioManager::Sfx(AudioManager::SFX_ClICK);
  if (GameManager* gm = GameManager::ins(); gm && gm->ui) gm->ui->OpenSetting();
}

void UiHome::OnClickSpin() {
  ScreenAds::ShowInterstitialAd(true);
  AudioManager::Sfx(AudioManager::SFX_ClICK);
  if (GameManager* gm = GameManager::ins(); gm && gm->ui) gm->ui->OpenComingSoon();
}

void UiHome::OnClickShop() {
  ScreenAds::ShowInterstitialAd(true);
  AudioManager::Sfx(AudioManager::SFX_ClICK);
  if (GameManager* gm = GameManager::ins(); gm && gm->ui) gm->ui->OpenskinShop();
}

void UiHome::OnClickRate() {
  // Unlike the other three buttons, rating asks for no interstitial.
  AudioManager::Sfx(AudioManager::SFX_ClICK);
  if (GameManager* gm = GameManager::ins(); gm && gm->ui) gm->ui->OpenRating();
}

void UiHome::ScrollToV2(Transform* item) {
  if (!item || !contenScroll) return;
  Canvas::ForceUpdateCanvases();
  // Called as the screen is being switched on, before the canvas lays out its list (and just
  // after a card may have been hidden): the list is laid out here first.
  UiKit::SyncLayout(&contenScroll->transform());
  // The row is laid out by hand because the card's position is read just below; an old layout
  // would give an old position and a wrong scroll.
  if (auto* row = contenScroll->GetComponent<HorizontalLayoutGroup>()) row->Layout();
  Transform& c = contenScroll->transform();
  // The position is taken in the list's own space, so the present scroll does not affect it. A
  // card at x = 900 moves the list to -900, which brings the card onto the viewport's origin.
  // Nothing is clamped to the ends of the list here, unlike in ScrollTo.
  float p = c.InverseTransformPoint(item->position()).x;
  c.localPosition = {-p, c.localPosition.y, 0};
}

void UiHome::ScrollTo(RectTransform* item) {
  if (!item || !contenScroll || !scrollRect) return;
  Canvas::ForceUpdateCanvases();
  // Falls back to the scroll rect's own area when no viewport is set.
  RectTransform* view = scrollRect->viewport ? scrollRect->viewport.get() : RectOf(scrollRect->gameObject());
  Transform& c = contenScroll->transform();
  float a = c.InverseTransformPoint(item->transform().position()).x;
  float b = c.InverseTransformPoint(view->transform().position()).x;
  float range = contenScroll->size().x - view->size().x;
  // Turns the distance into a share of the list's overflow: 600 of 1500 gives 0.4, and 2000 is
  // held at 1. A list no wider than its view has no overflow, so the result is 0 and the division
  // is skipped.
  float v = range > 0 ? std::clamp((a - b) / range, 0.f, 1.f) : 0.f;
  scrollRect->SetHorizontalNormalizedPosition(v);
  LogError("nomaly " + FormatNumber(v) + " scrol " + FormatNumber(scrollRect->horizontalNormalizedPosition()));
}

void UiHome::SetTextLock(const std::string& txt) {
  // Writes the text only; the notice shows once objTextLock is switched on separately.
  if (txtNoti) txtNoti->text = txt;
}

// Does not look at whether the card is showing, so a hidden tutorial card is still returned for
// map 0.
ItemHome* UiHome::Entry(int idMap) const {
  for (auto& e : listItemHome)
    if (e && e->idMap == idMap) return e.get();
  return nullptr;
}

void UiHome::DumpState(nlohmann::json& out) const {
  out["txtCoin"] = txtCoin ? txtCoin->text : "";
  out["entries"] = static_cast<int>(listItemHome.size());
  // The label keeps its last text after the notice has gone, so the text is reported only while
  // the box is on.
  out["notice"] = objTextLock && objTextLock->activeSelf() && txtNoti ? txtNoti->text : "";
  nlohmann::json open = nlohmann::json::array();
  // Hidden cards are left out here but counted in "entries", so a hidden tutorial card makes the
  // two differ.
  for (auto& e : listItemHome)
    if (e && e->IsOpen() && e->gameObject()->activeSelf()) open.push_back(e->idMap);
  out["open"] = open;
}
