#include "game/ui/UiPlay.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/core/HealthManager.h"
#include "game/core/TimeManager.h"
#include "game/gameplay/JoystickManager.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/ButtonSpeed.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UiManager.h"

namespace {
constexpr const char* kOnClickTimer = "OnClick";

GameObject* Node(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
  GameObject* g = GameObject::Create(name, parent);
  RectOf(g)->Place(anchor, pivot, pos, size);
  return g;
}

Image* Picture(GameObject* g, const char* sprite, Color c = Color::white(), bool sliced = false) {
  auto* img = g->AddComponent<Image>(Sprites::Get(sprite));
  img->color = c;
  if (sliced) img->type = Image::Type::Sliced;
  return img;
}

Text* Label(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size, float fontSize,
            TextAnchor align = TextAnchor::MiddleCenter) {
  GameObject* g = Node(name, parent, anchor, pivot, pos, size);
  auto* t = g->AddComponent<Text>("", fontSize);
  t->bold = true;
  t->alignment = align;
  t->raycastTarget = false;
  t->wrap = false;
  return t;
}

// A bar: a dark rounded track with a filled picture over it.
Image* Bar(const char* name, Transform* parent, Vector2 pos, Vector2 size, Color fill) {
  GameObject* track = Node(name, parent, {0, 1}, {0, 1}, pos, size);
  Picture(track, "ui_rounded", Color::Hex(0x1d1d2b, 0.85f), true)->raycastTarget = false;
  GameObject* f = Node("Fill", &track->transform(), {0, 0}, {0, 0}, {6, 6}, size - Vector2{12, 12});
  Image* img = Picture(f, "ui_rounded", fill, false);
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->raycastTarget = false;
  return img;
}

Button* RoundButton(const char* name, Transform* parent, Vector2 pos, float size, Color face, const char* icon, Image** iconOut,
                    Image** faceOut = nullptr) {
  GameObject* g = Node(name, parent, {1, 0}, {0.5f, 0.5f}, pos, {size, size});
  Image* f = Picture(g, "ui_circle", face);
  if (faceOut) *faceOut = f;
  auto* b = g->AddComponent<Button>();
  GameObject* ic = Node("Icon", &g->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {size * 0.62f, size * 0.62f});
  Image* img = Picture(ic, icon);
  img->raycastTarget = false;
  img->preserveAspect = true;
  if (iconOut) *iconOut = img;
  return b;
}
}  // namespace

UiPlay* UiPlay::Build(Transform* canvas) {
  GameObject* root = GameObject::Create("UiPlay", canvas);
  RectOf(root)->Stretch();
  auto* hud = root->AddComponent<UiPlay>();
  Transform* r = &root->transform();

  // ---- top left: health and energy
  {
    GameObject* panel = Node("Status", r, {0, 1}, {0, 1}, {28, -24}, {560, 170});
    Picture(panel, "ui_rounded", Color::Hex(0x000000, 0.35f), true)->raycastTarget = false;
    Transform* p = &panel->transform();
    Picture(Node("HeartIcon", p, {0, 1}, {0.5f, 0.5f}, {52, -46}, {64, 64}), "icon_heart")->raycastTarget = false;
    hud->imgSliceHealth = Bar("HealthBar", p, {96, -20}, {300, 52}, Color::Hex(0xff4d5e));
    hud->txtHealth = Label("TxtHealth", p, {0, 1}, {0, 0.5f}, {410, -46}, {150, 56}, 40, TextAnchor::MiddleLeft);
    Picture(Node("EnergyIcon", p, {0, 1}, {0.5f, 0.5f}, {52, -124}, {64, 64}), "icon_energy")->raycastTarget = false;
    hud->imgSliceEnergy = Bar("EnergyBar", p, {96, -98}, {300, 52}, Color::Hex(0x45c8ff));
    hud->txtEngery = Label("TxtEnergy", p, {0, 1}, {0, 0.5f}, {410, -124}, {150, 56}, 40, TextAnchor::MiddleLeft);
  }
  // ---- top centre: coins sold / target
  {
    // A light panel: the target's green reads on it as well as the dark count.
    GameObject* panel = Node("Coins", r, {0.5f, 1}, {0.5f, 1}, {0, -24}, {420, 96});
    Picture(panel, "ui_rounded", Color::Hex(0xfff3d6, 0.92f), true)->raycastTarget = false;
    Picture(Node("CoinIcon", &panel->transform(), {0, 0.5f}, {0.5f, 0.5f}, {56, 0}, {72, 72}), "icon_coin")->raycastTarget = false;
    hud->txtCoinPlayer = Label("TxtCoin", &panel->transform(), {0, 0.5f}, {0, 0.5f}, {104, 0}, {300, 80}, 52, TextAnchor::MiddleLeft);
    hud->txtCoinPlayer->color = Color::Hex(0x3a2a10);
  }
  // ---- top right: pause
  {
    GameObject* g = Node("Pause", r, {1, 1}, {1, 1}, {-28, -24}, {120, 120});
    Picture(g, "ui_button", Color::Hex(0x5a6bd8), true);
    hud->setting = g->AddComponent<Button>();
    Picture(Node("Icon", &g->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {68, 68}), "icon_pause")->raycastTarget = false;
  }
  // ---- bottom right: action button, sprint and drop beside it, the weapon panel above
  {
    Image* icon = nullptr;
    Image* face = nullptr;
    hud->click = RoundButton("Click", r, {-190, 200}, 260, Color::Hex(0xffb02e), "icon_pick", &icon, &face);
    hud->click->gameObject()->name = "Click";
    hud->imgClick = icon;
    hud->imgBorderClick = face;
    hud->listImgClick = {Sprites::Get("icon_pick"), Sprites::Get("icon_drop"), Sprites::Get("icon_hide"),
                         Sprites::Get("icon_exit_hide"), Sprites::Get("icon_attack")};

    Image* sprintIcon = nullptr;
    Image* sprintFace = nullptr;
    Button* sprint = RoundButton("Sprint", r, {-430, 120}, 170, Color::Hex(0x45c8ff), "icon_sprint", &sprintIcon, &sprintFace);
    auto* bs = sprint->gameObject()->AddComponent<ButtonSpeed>();
    bs->btn = sprint;
    bs->img = sprintIcon;
    bs->listSprite = {Sprites::Get("icon_sprint"), Sprites::Get("icon_sprint_on")};
    bs->uiPlay = hud;
    hud->btnSpeed = bs;

    Button* drop = RoundButton("Drop", r, {-430, 330}, 150, Color::Hex(0xff6b6b), "icon_drop", nullptr);
    hud->drop = drop;
    drop->gameObject()->SetActive(false);

    GameObject* use = Node("WeaponPanel", r, {1, 0}, {1, 0}, {-40, 360}, {300, 110});
    Picture(use, "ui_rounded", Color::Hex(0x000000, 0.4f), true)->raycastTarget = false;
    GameObject* ic = Node("Icon", &use->transform(), {0, 0.5f}, {0.5f, 0.5f}, {62, 0}, {88, 88});
    hud->imgUse = Picture(ic, "pan");
    hud->imgUse->preserveAspect = true;
    hud->imgUse->raycastTarget = false;
    hud->listImgItem = {Sprites::Get("chicken"), Sprites::Get("pan")};
    hud->txtDurability = Label("TxtDurability", &use->transform(), {0, 0.5f}, {0, 0.5f}, {120, 0}, {170, 80}, 48, TextAnchor::MiddleLeft);
    hud->borderUse = use;
    use->SetActive(false);
  }
  // ---- bottom left: the joystick's area (the left half of the lower screen)
  JoystickManager* joystick = JoystickManager::Build(r);

  for (Component* c : std::initializer_list<Component*>{hud->click.get(), hud->btnSpeed.get(), hud->drop.get(), joystick})
    if (RectTransform* rt = c ? c->GetComponent<RectTransform>() : nullptr) hud->bottomControls_.push_back({rt, rt->anchoredPosition()});
  if (RectTransform* rt = hud->borderUse ? hud->borderUse->GetComponent<RectTransform>() : nullptr)
    hud->bottomControls_.push_back({rt, rt->anchoredPosition()});
  root->SetActive(false);
  return hud;
}

void UiPlay::OnEnable() {
  GameManager* gm = GameManager::ins();
  MapController* map = gm ? gm->MapControllerActive() : nullptr;
  bool tutorial = map && map->IsMapTutorial();
  if (click) click->gameObject()->SetActive(!tutorial);
  if (btnSpeed) btnSpeed->gameObject()->SetActive(!tutorial);
}

void UiPlay::Start() {
  if (click) click->onClick.Add(this, &UiPlay::OnClick);
  if (drop) drop->onClick.Add(this, &UiPlay::OnClickDrop);
  if (setting) setting->onClick.Add(this, &UiPlay::OnClickPause);
}

void UiPlay::LiftBottomControls() {
  const Canvas* canvas = GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.f;
  const float pixels = ScreenAds::BannerInsetBottom();
  // Never more than half the screen: a bad banner height must not push the controls off it.
  float lift = scale > 0 && std::isfinite(scale) ? pixels / scale : 0;
  if (canvas) lift = std::min(lift, canvas->referenceResolution.y * 0.5f);
  if (!std::isfinite(lift) || std::abs(lift - bottomLift_) < 0.5f) return;
  bottomLift_ = lift;
  for (auto& [rt, base] : bottomControls_)
    if (rt) rt->SetAnchoredPosition({base.x, base.y + lift});
}

void UiPlay::Update() {
  LiftBottomControls();
  if (imgSliceEnergy && energyElapsed_ < kEnergyBarSeconds) {
    energyElapsed_ = std::min(kEnergyBarSeconds, energyElapsed_ + Time::deltaTime);
    imgSliceEnergy->fillAmount = energyFrom_ + (energyTo_ - energyFrom_) * (energyElapsed_ / kEnergyBarSeconds);
  }
  GameManager* gm = GameManager::ins();
  if (!gm || gm->eStateScene != EStateScene::ScenePlay || gm->eStateGamePlay == EStateGamePlay::Pause || !isShowAdsBreak)
    return;
  if (timeCurrent > timeMax) ShowAdsBreak();
  else timeCurrent += Time::deltaTime;
}

namespace {
float HealthBase() {
  GameManager* gm = GameManager::ins();
  PlayerManager* p = gm ? gm->Player() : nullptr;
  return p && p->healthManager ? p->healthManager->HealthBase() : 100.f;
}
}  // namespace

void UiPlay::Init() {
  ShowDrop(false);
  valueEngery = valueEngeryMax;
  if (btnSpeed) btnSpeed->Init();
  eStateClick = EStateClick::Pick;
  coinCurrent = 0;
  coinWaitUpdate = 0;
  GameManager* gm = GameManager::ins();
  coinNeed = 0;
  if (gm && gm->dataGame && gm->dataGame->DataDefaultMap()) {
    if (const DataMap::MapProperty* mp = gm->dataGame->DataDefaultMap()->Find(gm->indexMap)) coinNeed = mp->coinNeed;
  }
  winLatched_ = false;
  excess_ = 0;
  excessPaid_ = false;
  winMap_.reset();
  UpdateCoinPlay();
  UiManager::TweenTextNumbers(txtHealth, 100, HealthBase(), 0, 1, false);
  // The energy text is the sprint button's: refilled above, it reads 50/50.
  if (borderUse) borderUse->SetActive(false);
  if (imgSliceHealth) imgSliceHealth->fillAmount = 1;
  if (imgSliceEnergy) imgSliceEnergy->fillAmount = 1;
  energyTo_ = 1;
  energyElapsed_ = kEnergyBarSeconds;
  itemSell.clear();
}

void UiPlay::InitRevive() {
  valueEngery = valueEngeryMax;
  if (btnSpeed) btnSpeed->Init();
  if (imgSliceHealth) imgSliceHealth->fillAmount = 1;
  if (imgSliceEnergy) imgSliceEnergy->fillAmount = 1;
  energyTo_ = 1;
  energyElapsed_ = kEnergyBarSeconds;
  UiManager::TweenTextNumbers(txtHealth, 100, HealthBase(), 0, 1, false);
  // What the player still carries decides the button, the weapon panel and the drop button.
  GameManager* gm = GameManager::ins();
  PlayerManager* p = gm ? gm->Player() : nullptr;
  ItemInGame* first = p && !p->itemPick.empty() ? p->itemPick.front().get() : nullptr;
  bool weapon = first && first->eStateItem == EStateItem::ItemMelee;
  ShowDrop(weapon);
  if (borderUse) borderUse->SetActive(weapon && durability > 0);
  if (!first) StatusChangeClick(EStateClick::Pick);
  else if (weapon) StatusChangeClick(EStateClick::AttackMelee);
  else StatusChangeClick(EStateClick::Drop);
  CheckLineBtn(first ? LightOn : LightOff);
}

void UiPlay::UpdateCoinPlay() {
  UiManager::TweenTextNumbers(txtCoinPlayer, static_cast<float>(coinWaitUpdate), static_cast<float>(coinCurrent),
                              static_cast<float>(coinNeed), 1, true);
  coinWaitUpdate = coinCurrent;
}

void UiPlay::CheckWin(bool openWin) {
  long long sum = 0;
  for (auto& it : itemSell)
    if (it) sum += it->coinItem;
  coinCurrent = static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
  UpdateCoinPlay();
  if (!openWin || coinCurrent < coinNeed || winLatched_) return;
  GameManager* gm = GameManager::ins();
  PlayerManager* p = gm ? gm->Player() : nullptr;
  // A player who died in this run cannot win it by a late sale.
  if (p && !p->IsAlive()) return;
  winLatched_ = true;
  excess_ = std::max(0, coinCurrent - coinNeed);
  winMap_ = gm ? gm->MapControllerActive() : nullptr;
  if (winMap_) winMap_->ActiveFireWork();
  if (gm) gm->ChangeStatePlay(EStateGamePlay::Pause);
  Invoke(&UiPlay::DelayWin, 2.0f);
}

void UiPlay::DelayWin() {
  GameManager* gm = GameManager::ins();
  // The run this win belongs to may have ended meanwhile (home, another map).
  if (!gm || !winMap_ || gm->MapControllerActive() != winMap_.get() || gm->eStateScene != EStateScene::ScenePlay) {
    Log("UiPlay: DelayWin: the run has ended; no win popup");
    return;
  }
  if (gm->ui) gm->ui->OpenWin();
}

void UiPlay::InTutorial() {
  if (coinCurrent < coinNeed || winLatched_) return;
  GameManager* gm = GameManager::ins();
  winLatched_ = true;
  excess_ = std::max(0, coinCurrent - coinNeed);
  winMap_ = gm ? gm->MapControllerActive() : nullptr;
  if (winMap_) winMap_->ActiveFireWork();
  Invoke(&UiPlay::DelayWin, 1.0f);
}

int UiPlay::PayExcess() {
  if (!winLatched_ || excessPaid_) return 0;
  excessPaid_ = true;
  return excess_;
}

void UiPlay::ChangeSliceHealth(float heath) {
  if (!imgSliceHealth) return;
  Image* img = imgSliceHealth;
  float target = std::clamp(std::isfinite(heath) ? heath / 100.f : 0.f, 0.f, 1.f);
  Tweens::To([img] { return img->fillAmount; }, [img](float v) { img->fillAmount = v; }, target, 1, img).SetEase(Ease::Linear);
}

void UiPlay::ChangeSliceEngery(float currentEnergy) {
  float target = std::clamp(std::isfinite(currentEnergy) ? currentEnergy / static_cast<float>(valueEngeryMax) : 0.f, 0.f, 1.f);
  if (!imgSliceEnergy || target == energyTo_) return;
  // A linear 0.25 s run to the new value, advanced in Update: the sprint retargets it every frame,
  // and a tween object per frame would cost an allocation each time.
  energyFrom_ = imgSliceEnergy->fillAmount;
  energyTo_ = target;
  energyElapsed_ = 0;
}

void UiPlay::OnClickDrop() {
  AudioManager::Sfx(AudioManager::SFX_DROP);
  GameManager* gm = GameManager::ins();
  if (PlayerManager* p = gm ? gm->Player() : nullptr) p->Drop(true);
}

void UiPlay::OnClickPause() {
  GameManager* gm = GameManager::ins();
  // Pausing is for a live run: not during the booster countdown, after death or after the win.
  if (!gm || gm->eStateGamePlay != EStateGamePlay::Play) return;
  // The interstitial request joins here once the ad waterfall exists.
  if (gm->ui) gm->ui->OpenPause();
}

void UiPlay::ShowAdsBreak() {
  isShowAdsBreak = false;
  GameManager* gm = GameManager::ins();
  if (gm && gm->ui) gm->ui->OpenBreakTIme();
}

void UiPlay::ResetTime() {
  isShowAdsBreak = true;
  timeCurrent = 0;
}

// ---------------------------------------------------------------- the action button

void UiPlay::StatusChangeClick(EStateClick EState) {
  eStateClick = EState;
  int icon = -1;
  switch (EState) {
    case EStateClick::Pick: icon = 0; break;
    case EStateClick::Drop: icon = 1; break;
    case EStateClick::Hide: icon = 2; break;
    case EStateClick::ExitHide: icon = 3; break;
    case EStateClick::AttackMelee: icon = 4; break;
    default: break;  // the icon stays
  }
  if (icon >= 0 && imgClick && icon < static_cast<int>(listImgClick.size())) imgClick->sprite = listImgClick[static_cast<size_t>(icon)];
}

void UiPlay::CheckLineBtn(float numeberCur) {
  for (Image* img : {imgBorderClick.get(), imgClick.get()})
    if (img) Tweens::Fade(img, numeberCur, 0.25f).SetEase(Ease::Linear);
}

void UiPlay::DelineClickBtn() {
  for (Image* img : {imgBorderClick.get(), imgClick.get()}) {
    if (!img) continue;
    Ref<Image> ref = img;
    Color base = img->color;
    Tweens::ColorTo(img, Color(1, 0, 0, base.a), 0.25f).SetEase(Ease::Linear).OnComplete([ref] {
      if (ref) Tweens::ColorTo(ref.get(), Color(1, 1, 1, ref->color.a), 0.25f).SetEase(Ease::Linear);
    });
  }
}

void UiPlay::OnClick() {
  // The engine's button plays the press animation itself.
  if (TimeManager* tm = TimeManager::instance()) {
    if (!tm->IsTimerComplete(kOnClickTimer)) return;
    tm->StartTime(kOnClickTimer, 0.5f);
  }
  GameManager* gm = GameManager::ins();
  PlayerManager* p = gm ? gm->Player() : nullptr;
  if (!p) return;
  if (!p->IsBlockMove()) p->CheckAnim();
  switch (eStateClick) {
    case EStateClick::Pick: p->PickUp(); break;
    case EStateClick::Drop: p->Drop(true); break;
    case EStateClick::Hide:
      p->Hide();
      if (TutorialManager::StepIs(Enum::Parameter::ClickHide)) TutorialManager::Instance()->EndStepAction.Invoke();
      break;
    case EStateClick::ExitHide:
      p->Hide();
      if (TutorialManager::StepIs(Enum::Parameter::ClickOutHide)) TutorialManager::Instance()->EndStepAction.Invoke();
      break;
    case EStateClick::AttackMelee:
    case EStateClick::AttackGun: p->Attack(eStateClick); break;
    default: break;
  }
}

// ---------------------------------------------------------------- the held-weapon panel

void UiPlay::SetDurability(int dura, int duraBase, int index) {
  if (imgUse && listImgItem.size() >= 2) imgUse->sprite = listImgItem[index == PlayerManager::kChicken ? 0 : 1];
  if (borderUse) borderUse->SetActive(true);
  durability = dura;
  curDurability = duraBase;
  UiManager::TextCollow(txtDurability, static_cast<float>(dura), static_cast<float>(duraBase));
}

void UiPlay::UpdateDurability(int dura) {
  UiManager::TextCollow(txtDurability, static_cast<float>(dura), static_cast<float>(curDurability));
  durability = dura;
  if (dura == 0) {
    ShowDrop(false);
    if (borderUse) borderUse->SetActive(false);
  }
}

void UiPlay::DeActiveBtnWeapon() {
  ShowDrop(false);
  if (borderUse) borderUse->SetActive(false);
  StatusChangeClick(EStateClick::Pick);
}

void UiPlay::ShowDrop(bool value) {
  if (drop) drop->gameObject()->SetActive(value);
}

void UiPlay::DumpState(nlohmann::json& out) const {
  out["eStateClick"] = EStateClickName(eStateClick);
  out["coinCurrent"] = coinCurrent;
  out["coinNeed"] = coinNeed;
  out["excess"] = excess_;
  out["winLatched"] = winLatched_;
  out["itemSell"] = static_cast<int>(itemSell.size());
  out["durability"] = durability;
  out["timeCurrent"] = timeCurrent;
  out["isShowAdsBreak"] = isShowAdsBreak;
  out["txtCoinPlayer"] = txtCoinPlayer ? txtCoinPlayer->text : "";
  out["txtHealth"] = txtHealth ? txtHealth->text : "";
  out["txtEngery"] = txtEngery ? txtEngery->text : "";
}
