/*
 * Runs the in-play HUD: health, energy and coin figures, the action, sprint and drop buttons, the
 * held-weapon panel and the clock of the ad break. Build makes the widgets, Start hooks up the
 * taps, and Init binds the HUD to the present run and player. From then on events drive it: taps
 * go to the player, and what the run, player, weapon and health report comes back through the
 * listeners set in Bind. Update raises the lower controls over a banner, tells the camera which
 * edges are covered, moves the energy bar and counts towards the break.
 */
#include "game/ui/UiPlay.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/HealthManager.h"
#include "game/core/TimeManager.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/JoystickManager.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerCombat.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/RunState.h"
#include "game/ui/ButtonSpeed.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UiManager.h"

namespace {
// The same key must reach both timer calls in OnClick, or the limit on presses does not hold.
constexpr const char* kOnClickTimer = "OnClick";

GameObject* Node(const char* name, Transform* parent, Vector2 anchor, Vector2 pivot, Vector2 pos, Vector2 size) {
  GameObject* g = GameObject::Create(name, parent);
  RectOf(g)->Place(anchor, pivot, pos, size);
  return g;
}

// Does not set raycastTarget: callers clear it on everything but button faces, so that decoration
// does not catch taps meant for the controls.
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
  // Inset 6 units on each side, so a 300x52 track holds a 288x40 fill. The fill's image is what
  // the caller gets back, and its fillAmount from 0 to 1 sets how much of it is drawn.
  GameObject* f = Node("Fill", &track->transform(), {0, 0}, {0, 0}, {6, 6}, size - Vector2{12, 12});
  Image* img = Picture(f, "ui_rounded", fill, false);
  img->type = Image::Type::Filled;
  img->fillMethod = Image::FillMethod::Horizontal;
  img->raycastTarget = false;
  return img;
}

Button* RoundButton(const char* name, Transform* parent, Vector2 pos, float size, Color face, const char* icon, Image** iconOut,
                    Image** faceOut = nullptr) {
  // Placed from the parent's lower right corner by its centre, hence the negative x. At (-190,
  // 200) and 260 across, a button covers 60 to 320 units in from the edge and 70 to 330 up from
  // the foot.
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
    // Dark enough that its white figures read over any floor, wide enough that they keep clear of its edge.
    GameObject* panel = Node("Status", r, {0, 1}, {0, 1}, {28, -24}, {600, 170});
    Picture(panel, "ui_rounded", Color::Hex(0x141420, 0.72f), true)->raycastTarget = false;
    hud->topPanels_.push_back(RectOf(panel));
    Transform* p = &panel->transform();
    Picture(Node("HeartIcon", p, {0, 1}, {0.5f, 0.5f}, {52, -46}, {64, 64}), "icon_heart")->raycastTarget = false;
    hud->imgSliceHealth = Bar("HealthBar", p, {96, -20}, {300, 52}, Color::Hex(0xff4d5e));
    hud->txtHealth = Label("TxtHealth", p, {0, 1}, {0, 0.5f}, {414, -46}, {170, 56}, 36, TextAnchor::MiddleLeft);
    Picture(Node("EnergyIcon", p, {0, 1}, {0.5f, 0.5f}, {52, -124}, {64, 64}), "icon_energy")->raycastTarget = false;
    hud->imgSliceEnergy = Bar("EnergyBar", p, {96, -98}, {300, 52}, Color::Hex(0x45c8ff));
    hud->txtEngery = Label("TxtEnergy", p, {0, 1}, {0, 0.5f}, {414, -124}, {170, 56}, 36, TextAnchor::MiddleLeft);
  }
  // ---- top centre: coins sold / target
  {
    // A light panel: the target's green reads on it as well as the dark count.
    GameObject* panel = Node("Coins", r, {0.5f, 1}, {0.5f, 1}, {0, -24}, {420, 96});
    hud->topPanels_.push_back(RectOf(panel));
    Picture(panel, "ui_rounded", Color::Hex(0xfff3d6, 0.92f), true)->raycastTarget = false;
    Picture(Node("CoinIcon", &panel->transform(), {0, 0.5f}, {0.5f, 0.5f}, {56, 0}, {72, 72}), "icon_coin")->raycastTarget = false;
    hud->txtCoinPlayer = Label("TxtCoin", &panel->transform(), {0, 0.5f}, {0, 0.5f}, {104, 0}, {300, 80}, 52, TextAnchor::MiddleLeft);
    hud->txtCoinPlayer->color = Color::Hex(0x3a2a10);
  }
  // ---- top right: pause
  {
    GameObject* g = Node("Pause", r, {1, 1}, {1, 1}, {-28, -24}, {120, 120});
    hud->topPanels_.push_back(RectOf(g));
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
    // The order is fixed by ShowAction, which picks by index: 0 pick, 1 drop, 2 hide, 3 exit hide,
    // 4 attack.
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
    // SetDurability picks from this by index: 0 for the chicken, 1 for anything else.
    hud->listImgItem = {Sprites::Get("chicken"), Sprites::Get("pan")};
    hud->txtDurability = Label("TxtDurability", &use->transform(), {0, 0.5f}, {0, 0.5f}, {120, 0}, {170, 80}, 48, TextAnchor::MiddleLeft);
    hud->borderUse = use;
    use->SetActive(false);
  }
  // ---- bottom left: the joystick's area (the left half of the lower screen)
  JoystickManager* joystick = JoystickManager::Build(r);

  // Added while the rectangles still have their built positions, which bottomLift_ keeps as the
  // base to raise them from.
  for (Component* c : std::initializer_list<Component*>{hud->click.get(), hud->btnSpeed.get(), hud->drop.get(), joystick})
    if (RectTransform* rt = c ? c->GetComponent<RectTransform>() : nullptr) hud->bottomLift_.Add(rt);
  if (hud->borderUse) hud->bottomLift_.Add(RectOf(hud->borderUse.get()));
  // The joystick is lifted but left out here: its area takes the left half of the lower screen,
  // and counting it would tell the camera that all of that height is covered.
  for (Component* c : std::initializer_list<Component*>{hud->click.get(), hud->btnSpeed.get(), hud->drop.get()})
    if (RectTransform* rt = c ? c->GetComponent<RectTransform>() : nullptr) hud->cornerControls_.push_back(rt);
  if (hud->borderUse) hud->cornerControls_.push_back(RectOf(hud->borderUse.get()));
  root->SetActive(false);
  return hud;
}

// A tutorial map hides the action and sprint buttons. The map is looked up only when the HUD is
// switched on, so it must stand by then; with no map both buttons show.
void UiPlay::OnEnable() {
  GameManager* gm = GameManager::ins();
  MapController* map = gm ? gm->MapControllerActive() : nullptr;
  bool tutorial = map && map->IsMapTutorial();
  if (click) click->gameObject()->SetActive(!tutorial);
  if (btnSpeed) btnSpeed->gameObject()->SetActive(!tutorial);
}

// Taps belong to the HUD for its whole life, so they are hooked once here rather than in Bind,
// which runs at every start of a run.
void UiPlay::Start() {
  if (click) click->onClick.Add(this, &UiPlay::OnClick);
  if (drop) drop->onClick.Add(this, &UiPlay::OnClickDrop);
  if (setting) setting->onClick.Add(this, &UiPlay::OnClickPause);
}

// Lets a further panel count towards the covered top edge. Nothing takes it out of the list again;
// while hidden, or once destroyed, it is skipped.
void UiPlay::CoverTop(RectTransform* rt) {
  if (rt) topPanels_.push_back(rt);
}

// Both edges are in pixels, so the banner's height needs no scaling here. On a screen 1080 high at
// scale 1 with no banner, the status panel reaches 24 + 170 = 194 down, the action button 330 up,
// and the weapon panel 360 + 110 = 470 up when shown.
void UiPlay::ReportCoveredEdges() {
  GameManager* gm = GameManager::ins();
  CameraController* cam = gm ? gm->cam.get() : nullptr;
  if (!cam) return;
  // UI space is screen pixels from the lower-left corner.
  float top = 0, bottom = ScreenAds::BannerInsetBottom();
  for (auto& rt : topPanels_)
    if (rt && rt->gameObject()->activeInHierarchy()) top = std::max(top, static_cast<float>(Screen::height) - rt->WorldRect().yMin());
  for (auto& rt : cornerControls_)
    if (rt && rt->gameObject()->activeInHierarchy()) bottom = std::max(bottom, rt->WorldRect().yMax());
  cam->SetCoveredEdges(top, bottom);
}

void UiPlay::Update() {
  bottomLift_.Apply(GetComponentInParent<Canvas>());
  ReportCoveredEdges();
  if (imgSliceEnergy && energyElapsed_ < kEnergyBarSeconds) {
    // Held to the full time, so a long frame lands on the target instead of running past it. On
    // the way from 1 to 0.5 the bar stands at 0.75 after half the time.
    energyElapsed_ = std::min(kEnergyBarSeconds, energyElapsed_ + Time::deltaTime);
    imgSliceEnergy->fillAmount = energyFrom_ + (energyTo_ - energyFrom_) * (energyElapsed_ / kEnergyBarSeconds);
  }
  GameManager* gm = GameManager::ins();
  // The break clock runs only in unpaused play and only while isShowAdsBreak is set; the bar and
  // edges above are kept up in any state.
  if (!gm || gm->eStateScene != EStateScene::ScenePlay || gm->eStateGamePlay == EStateGamePlay::Pause || !isShowAdsBreak)
    return;
  if (timeCurrent > timeMax) ShowAdsBreak();
  else timeCurrent += Time::deltaTime;
}

namespace {
float HealthBase(PlayerManager* p) { return p && p->healthManager ? p->healthManager->HealthBase() : 100.f; }

UiManager* Hub() {
  GameManager* gm = GameManager::ins();
  return gm ? gm->ui.get() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- what the HUD listens to

void UiPlay::Bind() {
  GameManager* gm = GameManager::ins();
  MapController* map = gm ? gm->MapControllerActive() : nullptr;
  RunState* run = map ? map->Run() : nullptr;
  PlayerManager* player = gm ? gm->Player() : nullptr;
  // Each listener once: Init runs at every start of a run, also on the same map.
  heard_.Clear();
  // Run() and Player() answer from these two, so later calls work on the run and player bound
  // here, not on whatever map is active by then.
  run_ = run;
  player_ = player;
  if (run) {
    heard_ += run->OnCoinsCounted.Add(this, &UiPlay::UpdateCoinPlay);
    heard_ += run->OnWinDue.Add(this, &UiPlay::DelayWin);
    heard_ += run->OnLost.Add(this, &UiPlay::OnLost);
    heard_ += run->OnReviveOffered.Add(this, &UiPlay::OnReviveOffered);
  }
  if (player) {
    heard_ += player->OnActionChanged.Add(this, &UiPlay::ShowAction);
    heard_ += player->OnActionLight.Add(this, &UiPlay::FadeAction);
    heard_ += player->OnActionRefused.Add(this, &UiPlay::FlashAction);
    heard_ += player->OnRevived.Add(this, &UiPlay::InitRevive);
    if (PlayerCombat* c = player->combat.get()) {
      heard_ += c->OnWeaponTaken.Add(this, &UiPlay::OnWeaponTaken);
      heard_ += c->OnWeaponShown.Add(this, &UiPlay::SetDurability);
      heard_ += c->OnWeaponUsed.Add(this, &UiPlay::UpdateDurability);
      heard_ += c->OnWeaponDropped.Add(this, &UiPlay::OnWeaponDropped);
    }
    if (HealthManager* h = player->healthManager.get()) {
      heard_ += h->OnHealthChange.Add(this, &UiPlay::OnPlayerHealth);
      heard_ += h->OnDeath.Add(this, &UiPlay::OnPlayerDeath);
    }
  }
}

RunState* UiPlay::Run() const { return run_.get(); }
PlayerManager* UiPlay::Player() const { return player_.get(); }

// Text and bar do not move together: from 100 to 60 the text holds 100 for 1 s and counts down
// during the next, while the bar starts at once and reaches 0.6 after 1 s.
void UiPlay::ShowHealth(float health) {
  UiManager::TweenTextNumbers(txtHealth, shownHealth_, health, HealthBase(Player()), 1, true);
  ChangeSliceHealth(health);
  // Stored last: the count above has to start from the old figure.
  shownHealth_ = health;
}

void UiPlay::OnPlayerHealth(float health) { ShowHealth(health); }

void UiPlay::OnPlayerDeath() {
  PlayerManager* p = Player();
  // The death event carries no figure, so it is read from the health manager, or taken as 0
  // without one.
  ShowHealth(p && p->healthManager ? p->healthManager->CurrentHealth() : 0.f);
}

void UiPlay::OnLost() {
  if (UiManager* ui = Hub()) ui->OpenLose();
}

void UiPlay::OnReviveOffered() {
  if (UiManager* ui = Hub()) ui->OpenRevive();
}

// ---------------------------------------------------------------- a run

void UiPlay::Init() {
  // Comes first, so that the steps below use the new run and player, and whatever Begin raises
  // finds its listeners in place.
  Bind();
  ShowDrop(false);
  valueEngery = valueEngeryMax;
  if (btnSpeed) btnSpeed->Init();
  // The mode is stored without refreshing the icon.
  eStateClick = EStateClick::Pick;
  if (PlayerManager* p = Player()) p->eStateClick = EStateClick::Pick;
  // Cleared before Begin, so the coin count starts from 0 and not from the last run's total.
  coinWaitUpdate = 0;
  if (RunState* run = Run()) run->Begin();
  else UpdateCoinPlay();
  shownHealth_ = HealthBase(Player());
  UiManager::TweenTextNumbers(txtHealth, 100, shownHealth_, 0, 1, false);
  // The energy text is the sprint button's: refilled above, it reads 50/50.
  if (borderUse) borderUse->SetActive(false);
  if (imgSliceHealth) imgSliceHealth->fillAmount = 1;
  if (imgSliceEnergy) imgSliceEnergy->fillAmount = 1;
  // Marks the bar as already arrived; otherwise Update could go on with an unfinished movement and
  // pull it away from full.
  energyTo_ = 1;
  energyElapsed_ = kEnergyBarSeconds;
}

// Refills energy and health within the same run. Unlike Init it neither binds again nor calls
// Begin, so the coins and listeners stay as they were.
void UiPlay::InitRevive() {
  valueEngery = valueEngeryMax;
  if (btnSpeed) btnSpeed->Init();
  if (imgSliceHealth) imgSliceHealth->fillAmount = 1;
  if (imgSliceEnergy) imgSliceEnergy->fillAmount = 1;
  energyTo_ = 1;
  energyElapsed_ = kEnergyBarSeconds;
  shownHealth_ = HealthBase(Player());
  UiManager::TweenTextNumbers(txtHealth, 100, shownHealth_, 0, 1, false);
  // What the player still carries decides the weapon panel and the drop button (the player sets
  // the action button itself as it revives).
  PlayerManager* p = Player();
  bool weapon = p && p->HeldWeapon();
  ShowDrop(weapon);
  // Both tests are needed: durability keeps its last value after a drop, so it does not tell by
  // itself that a weapon is held.
  if (borderUse) borderUse->SetActive(weapon && durability > 0);
}

void UiPlay::UpdateCoinPlay() {
  RunState* run = Run();
  const int current = run ? run->CoinCurrent() : 0, need = run ? run->CoinNeed() : 0;
  // Counts from the total given last time to the present one: after 20, a total of 35 with 50
  // needed shows 20 first and then climbs to 35.
  UiManager::TweenTextNumbers(txtCoinPlayer, static_cast<float>(coinWaitUpdate), static_cast<float>(current),
                              static_cast<float>(need), 1, true);
  coinWaitUpdate = current;
  KeepShown();
}

void UiPlay::KeepShown() {
  // Copies what DumpState reports once the run is gone; with no run the older copy stays. The
  // values go in by position, so they must keep the order of the fields of shown_.
  if (RunState* run = Run())
    shown_ = {run->CoinCurrent(), run->CoinNeed(), run->Excess(), static_cast<int>(run->itemSell.size()), run->IsWinLatched()};
}

void UiPlay::CheckWin(bool openWin) {
  if (RunState* run = Run()) run->CheckWin(openWin);
}

void UiPlay::DelayWin() {
  KeepShown();
  if (UiManager* ui = Hub()) ui->OpenWin();
}

void UiPlay::InTutorial() {
  if (RunState* run = Run()) run->InTutorial();
}

// Without a run the figures here read 0, and the win reads as not latched.
int UiPlay::CointExcessInMap() const { return run_ ? run_->Excess() : 0; }
int UiPlay::PayExcess() { return run_ ? run_->PayExcess() : 0; }
bool UiPlay::IsWinLatched() const { return run_ && run_->IsWinLatched(); }
int UiPlay::CoinCurrent() const { return run_ ? run_->CoinCurrent() : 0; }
int UiPlay::CoinNeed() const { return run_ ? run_->CoinNeed() : 0; }

void UiPlay::ChangeSliceHealth(float heath) {
  if (!imgSliceHealth) return;
  Image* img = imgSliceHealth;
  // A share of 100, held between 0 and 1: 60 fills 0.6 of the bar, 250 fills it whole, and a
  // figure that is not finite empties it.
  float target = std::clamp(std::isfinite(heath) ? heath / 100.f : 0.f, 0.f, 1.f);
  Tweens::To([img] { return img->fillAmount; }, [img](float v) { img->fillAmount = v; }, target, 1, img).SetEase(Ease::Linear);
}

void UiPlay::ChangeSliceEngery(float currentEnergy) {
  float target = std::clamp(std::isfinite(currentEnergy) ? currentEnergy / static_cast<float>(valueEngeryMax) : 0.f, 0.f, 1.f);
  // A repeated value has to return here: restarting the movement on every call would keep putting
  // off the bar's arrival.
  if (!imgSliceEnergy || target == energyTo_) return;
  // A linear 0.25 s run to the new value, advanced in Update: the sprint retargets it every frame,
  // and a tween object per frame would cost an allocation each time.
  energyFrom_ = imgSliceEnergy->fillAmount;
  // The movement starts from the fill drawn now, not from the old target, so a change half way
  // does not make the bar jump.
  energyTo_ = target;
  energyElapsed_ = 0;
}

void UiPlay::OnClickDrop() {
  AudioManager::Sfx(AudioManager::SFX_DROP);
  if (PlayerManager* p = Player()) p->Drop(true);
}

void UiPlay::OnClickPause() {
  GameManager* gm = GameManager::ins();
  // Pausing is for a live run: not during the booster countdown, after death or after the win.
  if (!gm || gm->eStateGamePlay != EStateGamePlay::Play) return;
  // The interstitial request joins here once the ad waterfall exists.
  if (gm->ui) gm->ui->OpenPause();
}

void UiPlay::ShowAdsBreak() {
  // Cleared at once, since Update would otherwise open the popup again on the next frame;
  // ResetTime arms the clock once more.
  isShowAdsBreak = false;
  if (UiManager* ui = Hub()) ui->OpenBreakTIme();
}

void UiPlay::ResetTime() {
  isShowAdsBreak = true;
  timeCurrent = 0;
}

// ---------------------------------------------------------------- the action button

void UiPlay::StatusChangeClick(EStateClick EState) {
  // The action is the player's, and the button follows through the OnActionChanged listener;
  // without a player the HUD changes itself. CheckLineBtn and DelineClickBtn are split the same
  // way, for the light and the refusal.
  if (PlayerManager* p = Player()) p->SetAction(EState);
  else ShowAction(EState);
}

void UiPlay::CheckLineBtn(float numeberCur) {
  if (PlayerManager* p = Player()) p->LightAction(numeberCur);
  else FadeAction(numeberCur);
}

void UiPlay::DelineClickBtn() {
  if (PlayerManager* p = Player()) p->RefuseAction();
  else FlashAction();
}

void UiPlay::ShowAction(EStateClick EState) {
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
  // Hide, for example, gives 2 and so icon_hide. An icon of -1 leaves the picture alone, and the
  // size test covers a list that has not been filled.
  if (icon >= 0 && imgClick && icon < static_cast<int>(listImgClick.size())) imgClick->sprite = listImgClick[static_cast<size_t>(icon)];
}

void UiPlay::FadeAction(float alpha) {
  for (Image* img : {imgBorderClick.get(), imgClick.get()})
    if (img) Tweens::Fade(img, alpha, 0.25f).SetEase(Ease::Linear);
}

void UiPlay::FlashAction() {
  for (Image* img : {imgBorderClick.get(), imgClick.get()}) {
    if (!img) continue;
    Ref<Image> ref = img;
    Color base = img->color;
    // Two legs of 0.25 s each. The second reads alpha afresh when it starts, so a fade that ran
    // meanwhile is kept, and the Ref covers an image destroyed in between.
    Tweens::ColorTo(img, Color(1, 0, 0, base.a), 0.25f).SetEase(Ease::Linear).OnComplete([ref] {
      if (ref) Tweens::ColorTo(ref.get(), Color(1, 1, 1, ref->color.a), 0.25f).SetEase(Ease::Linear);
    });
  }
}

void UiPlay::OnClick() {
  // The engine's button plays the press animation itself.
  if (TimeManager* tm = TimeManager::instance()) {
    // Presses within 0.5 s of the last accepted one are dropped; without a TimeManager each press
    // goes through.
    if (!tm->IsTimerComplete(kOnClickTimer)) return;
    tm->StartTime(kOnClickTimer, 0.5f);
  }
  if (PlayerManager* p = Player()) p->PressAction();
}

// ---------------------------------------------------------------- the held-weapon panel

void UiPlay::SetDurability(int dura, int duraBase, int index) {
  if (imgUse && listImgItem.size() >= 2) imgUse->sprite = listImgItem[index == PlayerManager::kChicken ? 0 : 1];
  if (borderUse) borderUse->SetActive(true);
  durability = dura;
  // curDurability holds the full figure and durability what is left: after a call with 5 of 5,
  // UpdateDurability(4) writes 4 over the 5 kept here.
  curDurability = duraBase;
  UiManager::TextCollow(txtDurability, static_cast<float>(dura), static_cast<float>(duraBase));
}

void UiPlay::UpdateDurability(int dura) {
  UiManager::TextCollow(txtDurability, static_cast<float>(dura), static_cast<float>(curDurability));
  durability = dura;
  // At 0 the drop button and the panel are both hidden; the action mode is not touched here.
  if (dura == 0) {
    ShowDrop(false);
    if (borderUse) borderUse->SetActive(false);
  }
}

void UiPlay::DeActiveBtnWeapon() {
  OnWeaponDropped();
  StatusChangeClick(EStateClick::Pick);
}

// Shows the drop button only; the panel comes with SetDurability, when OnWeaponShown is raised.
void UiPlay::OnWeaponTaken() { ShowDrop(true); }

void UiPlay::OnWeaponDropped() {
  ShowDrop(false);
  if (borderUse) borderUse->SetActive(false);
}

void UiPlay::ShowDrop(bool value) {
  if (drop) drop->gameObject()->SetActive(value);
}

// Once run_ is empty, the copy made by KeepShown answers for the run's figures. The texts are
// given as they stand, colour tags included, so a count in progress shows its value of the moment.
void UiPlay::DumpState(nlohmann::json& out) const {
  out["eStateClick"] = EStateClickName(eStateClick);
  // The run's own figures while its map stands; those drawn last once it has gone.
  const RunState* run = run_.get();
  out["coinCurrent"] = run ? run->CoinCurrent() : shown_.coinCurrent;
  out["coinNeed"] = run ? run->CoinNeed() : shown_.coinNeed;
  out["excess"] = run ? run->Excess() : shown_.excess;
  out["winLatched"] = run ? run->IsWinLatched() : shown_.winLatched;
  out["itemSell"] = run ? static_cast<int>(run->itemSell.size()) : shown_.itemSell;
  out["durability"] = durability;
  out["timeCurrent"] = timeCurrent;
  out["isShowAdsBreak"] = isShowAdsBreak;
  out["txtCoinPlayer"] = txtCoinPlayer ? txtCoinPlayer->text : "";
  out["txtHealth"] = txtHealth ? txtHealth->text : "";
  out["txtEngery"] = txtEngery ? txtEngery->text : "";
}
