/*
 * Builds the skin shop and runs selecting, buying and wearing on top of the stored player record.
 * Initialize fills the grid once, and from then on a tap leads through SelectItem to
 * UpdateSideView, which redraws the preview and decides which of the buy button, the use button
 * and the wearing line shows. Coin and ad purchases take separate ways through ProcressPurchase
 * and meet in OnPurchaseCompleted, where the skin is added and the record saved. Two entries are
 * tracked apart: currentShopItem is the one looked at, shopItemUsed the one worn.
 */
#include "game/ui/PopupSkinShop.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/render/SkeletonRenderer.h"
#include "engine/rig/SkeletonAnimation.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/ShopItem.h"
#include "game/ui/UiHome.h"
#include "game/ui/UiKit.h"
#include "game/ui/UiManager.h"

namespace {
constexpr float kCell = 196;        // reference units between two entries of the grid
constexpr int kRows = 2;
constexpr float kPreviewScale = 290;  // reference units per rig unit: the robber stands about 360 tall
constexpr float kDropHeight = 280;    // how far above its rest the preview starts its drop

// Entries fill the first row, then the second, each row as long as half the catalogue.
int Columns(size_t entries) { return std::max(1, static_cast<int>((entries + kRows - 1) / kRows)); }

// Gives the position with two decimals, such as (0.00, -120.00, 0.00); snprintf cuts a longer text
// to fit the buffer.
std::string PositionText(Vector3 p) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return buf;
}

// The player's record, or null while there is no game manager or no data; callers have to test it.
DataGame* Store() {
  GameManager* gm = GameManager::ins();
  return gm && gm->dataGame ? gm->dataGame.get() : nullptr;
}

// The buy button: a coin and the price for a coin skin, the ad badge and "FREE" for an ad skin.
Button* BuyButton(PopupSkinShop* shop, Transform* zone) {
  using namespace UiKit;
  GameObject* g = Node("BtnBuy", zone, {0.5f, 0}, {0.5f, 0.5f}, {0, 60}, {380, 124});
  Picture(g, "ui_btn", Color::Hex(Palette::kGreen), true, true);
  auto* b = g->AddComponent<Button>();
  Transform* t = &g->transform();
  shop->moneyIcon = Picture(Node("MoneyIcon", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {-96, 4}, {84, 84}), "icon_coin");
  shop->moneyIcon->preserveAspect = true;
  shop->priceText = Label("PriceText", t, "", 64, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 6}, {220, 100});
  shop->adsIcon = Picture(Node("AdsIcon", t, {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, 4}, {100, 76}), "icon_ad");
  shop->adsIcon->preserveAspect = true;
  // A child of the ad badge, so ToggleBuyButton shows and hides the word along with the icon.
  Label("Free", &shop->adsIcon->transform(), "FREE", 60, {0.5f, 0.5f}, {0.5f, 0.5f}, {140, 2}, {200, 100});
  return b;
}
}  // namespace

PopupSkinShop* PopupSkinShop::Build(Transform* canvas, const SkinPoolSO& pool) {
  using namespace UiKit;
  auto* p = NewPopUp<PopupSkinShop>("PopupSkinShop", canvas);
  // The shop keeps its own catalogue. The content's width is worked out below from pool and the
  // cells in Initialize from this copy, so both must hold the same number of skins.
  p->skinPoolSO = pool;
  p->shopItemTemplate = ShopItem::EntryTemplate();
  Transform* panel = p->Frame({1560, 840}, "SKIN SHOP", 0xff8a3c);
  RectOf(panel->gameObject())->SetAnchoredPosition({0, 40});  // clear of a banner at the screen's foot
  p->CloseButton(panel)->onClick.Add(p, &PopUpBase::Close);

  GameObject* pill = Node("Coins", panel, {1, 1}, {1, 0.5f}, {-110, -150}, {300, 92});
  Picture(pill, "ui_pill", Color::Hex(0x2a1e5c, 0.9f), true);
  Picture(Node("Icon", &pill->transform(), {0, 0.5f}, {0.5f, 0.5f}, {48, 0}, {76, 76}), "icon_coin");
  p->txtCoin = Label("TxtCoin", &pill->transform(), "", 50, {0, 0.5f}, {0, 0.5f}, {96, 4}, {196, 80}, Color::Hex(Palette::kYellow),
                     TextAnchor::MiddleLeft);

  // ---- the preview: a stage, the robber on it, and the buy or use button below
  GameObject* zone = Node("Preview", panel, {0, 0.5f}, {0.5f, 0.5f}, {340, -40}, {540, 660});
  Transform* z = &zone->transform();
  Picture(Node("Stage", z, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 70}, {480, 480}), "shop_stage");
  GameObject* side = Node("SideView", z, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 480});
  p->sideView = side;
  // Shares its parent with SideView, so the local position of one can be given directly to the
  // other when the drop starts.
  p->fallingPoint = Node("FallingPoint", z, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, kDropHeight}, {10, 10});
  // The rig hangs below SideView as an object of its own: the drop moves the parent while the turn
  // flips the child's scale, so the two tweens can overlap.
  GameObject* rig = GameObject::Create("Skeleton", &side->transform());
  rig->transform().localPosition = {0, -120, 0};
  rig->transform().localScale = {kPreviewScale, kPreviewScale, 1};
  auto* graphic = rig->AddComponent<SkeletonGraphic>();
  graphic->skeletonDataAsset = pool.skeletonAsset;
  graphic->startingAnimation = p->defaultAnimationName;
  rig->AddComponent<SkeletonRenderer>();
  p->skeleton = graphic;
  p->buyButton = BuyButton(p, z);
  // The buy button, the use button and the wearing line sit on the same spot, 60 units above the
  // zone's foot, so at most one of them may be shown at a time.
  p->useButton = TextButton("BtnUse", z, "USE", Palette::kBlue, {0.5f, 0}, {0, 60}, {380, 124}, 64, "icon_check");
  p->useButton->gameObject()->SetActive(false);
  GameObject* wearing = Node("Wearing", z, {0.5f, 0}, {0.5f, 0.5f}, {0, 60}, {380, 104});
  Picture(wearing, "ui_pill", Color::Hex(0x2a1e5c, 0.9f), true);
  Label("Caption", &wearing->transform(), "WEARING", 52, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 4}, {340, 90}, Color::Hex(Palette::kGreen));
  wearing->SetActive(false);
  p->wearing_ = wearing;

  // ---- the entries: two rows, scrolled sideways when the catalogue is longer than the view
  GameObject* list = Node("Skins", panel, {1, 0.5f}, {1, 0.5f}, {-70, -60}, {kCell * 5, kCell * kRows + 20});
  auto* sr = list->AddComponent<ScrollRect>();
  GameObject* view = GameObject::Create("Viewport", &list->transform());
  RectTransform* vr = RectOf(view);
  vr->Stretch();
  view->AddComponent<RectMask2D>();
  Picture(view, "", Color(0, 0, 0, 0), false, true);  // drags between the entries scroll too
  // Eleven skins give (11 + 1) / 2 = 6 columns, 1176 units against a view of 980, so the list
  // scrolls; ten give five columns and just fit. An empty catalogue still counts as one column,
  // which keeps the division in Initialize valid.
  const int columns = Columns(pool.skinConfigs.size());
  GameObject* content = Node("Content", &view->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {kCell * columns, kCell * kRows});
  sr->content = RectOf(content);
  sr->viewport = vr;
  sr->horizontal = true;
  sr->vertical = false;
  p->shopItemParent = content;
  return p;
}

void PopupSkinShop::Awake() {
  if (sideView) Log("Init " + PositionText(sideView->transform().position()));
}

void PopupSkinShop::Start() {
  if (buyButton) buyButton->onClick.Add(this, &PopupSkinShop::BuyCurrentItem);
  if (useButton) useButton->onClick.Add(this, &PopupSkinShop::UseCurrentSkin);
}

void PopupSkinShop::OnEnable() {
  if (sideView) Log("Init " + PositionText(sideView->transform().position()));
  StartCoroutine(TurnPreview());
  Initialize();
}

void PopupSkinShop::Initialize() {
  // Open switches the shop on, and switching it on runs this again: the inner run does nothing.
  if (initializing_) return;
  // Raised only around Open: the nested call returns at once and this outer run does the rest a
  // single time.
  initializing_ = true;
  Open();
  initializing_ = false;
  DataGame* store = Store();
  if (txtCoin) Tweens::Kill(txtCoin.get());  // one count at a time in the balance
  UiManager::TweenTextNumber(txtCoin.get(), 0, static_cast<float>(store ? store->dataPlayer.coin : 0), 1);
  // Later openings end here, after refreshing the balance, and so keep the entries, the selection
  // and the preview.
  if (isInitialized) return;

  if (sideView) {
    UiKit::SyncLayout(&sideView->transform());
    // The rest position is taken after the layout is brought up to date and before UpdateSideView
    // first moves the view; read later, it could be the top of a drop.
    sideImageOriginalPos = sideView->transform().localPosition;
  }
  const std::string worn = store ? store->dataPlayer.CurrentSkin : std::string();
  const auto& configs = skinPoolSO.SkinConfigs();
  const int columns = Columns(configs.size());
  for (size_t i = 0; i < configs.size(); ++i) {
    const ::SkinConfig& config = configs[i];
    GameObject* g = shopItemTemplate && shopItemParent ? shopItemTemplate.Instantiate(&shopItemParent->transform()) : nullptr;
    ShopItem* item = g ? g->GetComponent<ShopItem>() : nullptr;
    // A skipped entry leaves its cell empty, as the cell comes from the catalogue index and not
    // from the size of items_.
    if (!item) continue;
    g->name = "Item_" + config.skinName;
    // With six columns, entry 7 lands in column 1 of row 1, at x = 196 x 1.5 = 294 and y = 196 x
    // -0.5 = -98; the first row lies at y = 98.
    const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    RectOf(g)->SetAnchoredPosition({kCell * (column + 0.5f), kCell * (0.5f - row)});
    item->animConfig = skinPoolSO.selection;
    // The tap handler holds references that it tests when called, so a tap does nothing once the
    // shop or the entry is gone.
    Ref<PopupSkinShop> self = this;
    Ref<ShopItem> entry = item;
    item->SetUp(config, [self, entry] {
      if (self && entry) self->SelectItem(entry.get());
    });
    item->SetLock(!Owns(config.skinName));
    // The second test keeps the tick single: if the catalogue listed the worn name twice, only the
    // first entry would get it.
    if (config.skinName == worn && !shopItemUsed) {
      item->Use(true);
      item->Select();
      currentShopItem = item;
      shopItemUsed = item;
      currentSkin = config;
    } else {
      item->Use(false);
    }
    if (useButton) useButton->gameObject()->SetActive(false);
    items_.push_back(item);
  }
  if (!shopItemUsed && !items_.empty()) {
    // The record wears a skin the catalogue does not sell: show the first one, with no tick.
    skinPoolSO.GetSkinConfig(worn);
    // The lookup above is made for its log line alone. shopItemUsed stays empty here, so no entry
    // counts as worn until the player uses one.
    currentShopItem = items_.front();
    currentShopItem->Select();
    currentSkin = currentShopItem->SkinConfig;
  }
  isInitialized = true;
  // Comes last, since it reads the selection, the current skin and the rest position set above.
  UpdateSideView();
}

void PopupSkinShop::SelectItem(ShopItem* shopItem) {
  if (!shopItem) return;
  AudioManager::Sfx(AudioManager::SFX_ClICK);
  // The old entry is deselected before the new one is selected, so a tap on the entry already
  // selected leaves it selected and merely replays the drop.
  if (currentShopItem) currentShopItem->Deselect();
  currentShopItem = shopItem;
  shopItem->Select();
  currentSkin = shopItem->SkinConfig;
  UpdateSideView();
}

void PopupSkinShop::UpdateSideView() {
  if (!currentShopItem) {  // an empty catalogue: nothing to sell or to wear
    // Passing "owned" is what hides the buy button; the ad flag has no effect then.
    ToggleBuyButton(false, true);
    SyncUseButton();
    return;
  }
  const std::string& name = currentSkin.skinName;
  if (skeleton) {
    // Kept as the starting skin as well: a preview woken later starts in it.
    skeleton->initialSkinName = name;
    skeleton->skeleton().SetSkin(name);
    Log("skinName" + name);
    skeleton->state().SetAnimation(0, defaultAnimationName, true);
  }
  if (sideView) {
    Transform& t = sideView->transform();
    // A drop still under way is stopped first, or after quick taps two moves would pull at the
    // same view.
    Tweens::Kill(sideView.get());
    if (fallingPoint) t.localPosition = fallingPoint->transform().localPosition;
    Tweens::LocalMove(t, sideImageOriginalPos, kDropTime);
  }
  ToggleBuyButton(currentSkin.isClaimedByAds, Owns(name));
  SyncUseButton();
}

void PopupSkinShop::ToggleBuyButton(bool isClaimedByAds, bool isOwned) {
  if (!buyButton) return;
  buyButton->gameObject()->SetActive(!isOwned);
  // The parts of a hidden button are left as they were; they are set again for the next skin not
  // owned.
  if (isOwned) return;
  if (moneyIcon) moneyIcon->gameObject()->SetActive(!isClaimedByAds);
  if (priceText) priceText->gameObject()->SetActive(!isClaimedByAds);
  if (adsIcon) adsIcon->gameObject()->SetActive(isClaimedByAds);
  if (!isClaimedByAds && priceText) priceText->text = std::to_string(currentSkin.price);
}

void PopupSkinShop::SyncUseButton() {
  const bool current = static_cast<bool>(currentShopItem);
  // Compares entries, not names, so the wearing line shows only while the ticked entry itself is
  // selected.
  const bool worn = current && currentShopItem == shopItemUsed;
  if (useButton) useButton->gameObject()->SetActive(current && !worn && Owns(currentShopItem->SkinConfig.skinName));
  if (wearing_) wearing_->SetActive(worn);
}

void PopupSkinShop::BuyCurrentItem() {
  if (!currentShopItem) return;
  ProcressPurchase(currentShopItem.get());
}

void PopupSkinShop::ProcressPurchase(ShopItem* shopItem) {
  if (!shopItem) return;
  const ::SkinConfig config = shopItem->SkinConfig;  // the entry's own skin, whatever is selected later
  if (Owns(config.skinName)) {
    Log("PopupSkinShop: " + config.skinName + " is owned already; nothing to pay");
    return;
  }
  AudioManager::Sfx(AudioManager::SFX_ClICK);
  if (config.isClaimedByAds) {
    // The ad may end long after this call returns, so the callbacks hold tested references and a
    // copied name instead of the bare pointer.
    Ref<PopupSkinShop> self = this;
    Ref<ShopItem> entry = shopItem;
    ScreenAds::ShowRewardedAd(
        this,
        [self, entry] {
          if (self && entry) self->OnPurchaseCompleted(entry.get());
        },
        [name = config.skinName] { Log("PopupSkinShop: no reward; " + name + " stays locked"); });
    return;
  }
  DataGame* store = Store();
  if (!store) return;
  const int balance = store->dataPlayer.coin, price = config.price;
  // An exact match is enough: a balance of 500 buys a skin at 500 and leaves 0.
  if (balance < price) {
    Log("Not enough money to purchase this skin.");
    return;
  }
  // The opening count may still be running in this text; it is stopped so that only the new one
  // writes to it.
  if (txtCoin) Tweens::Kill(txtCoin.get());
  UiManager::TweenTextNumber(txtCoin.get(), static_cast<float>(balance), static_cast<float>(balance - price), 1);
  store->dataPlayer.coin = balance - price;  // saved with the skin, next
  // Ownership and the store were checked above, so this call does not leave early after the coins
  // have been taken: it adds the skin and saves both changes together.
  OnPurchaseCompleted(shopItem);
}

void PopupSkinShop::OnPurchaseCompleted(ShopItem* shopItem) {
  DataGame* store = Store();
  if (!shopItem || !store) return;
  const std::string name = shopItem->SkinConfig.skinName;
  // Asked again because an ad reward arrives later: two ads started for the same entry would
  // otherwise add its name twice.
  if (Owns(name)) {
    Log("PopupSkinShop: " + name + " was granted already");
    return;
  }
  store->dataPlayer.listSkin.push_back(name);
  store->SaveData();
  AudioManager::Sfx(AudioManager::SFX_MONEY_COUNT);
  shopItem->SetLock(false);
  // Skipped when the player has moved on to another entry, so the preview does not jump while a
  // late reward is granted.
  if (shopItem == currentShopItem.get()) UpdateSideView();  // the buy button goes, the use button comes
  SyncUseButton();
  // The home screen under the shop shows the balance too.
  GameManager* gm = GameManager::ins();
  if (gm && gm->ui && gm->ui->home) gm->ui->home->WriteCoin();
}

void PopupSkinShop::UseCurrentSkin() {
  DataGame* store = Store();
  if (!currentShopItem || !store) return;
  const std::string name = currentShopItem->SkinConfig.skinName;
  // The use button is hidden for a locked skin, but the method is public and so checks for itself.
  if (!Owns(name)) {
    Log("PopupSkinShop: " + name + " is not owned; it cannot be worn");
    return;
  }
  AudioManager::Sfx(AudioManager::SFX_ClICK);
  store->dataPlayer.CurrentSkin = name;
  currentShopItem->Use(true);
  // Unticks the former entry only if it is a different one; without that test, using the worn skin
  // again would remove the tick just set.
  if (shopItemUsed && shopItemUsed != currentShopItem) shopItemUsed->Use(false);
  shopItemUsed = currentShopItem;
  SyncUseButton();
  store->SaveData();
}

// Matches the exact name in the record. Without a record nothing counts as owned, so entries show
// as locked and ProcressPurchase finds no store to charge.
bool PopupSkinShop::Owns(const std::string& skinName) const {
  DataGame* store = Store();
  if (!store) return false;
  const auto& owned = store->dataPlayer.listSkin;
  return std::find(owned.begin(), owned.end(), skinName) != owned.end();
}

// Returns the first entry with that name, or null when there is none or the list has not been
// built yet.
ShopItem* PopupSkinShop::Item(const std::string& skinName) const {
  for (const auto& e : items_)
    if (e && e->SkinConfig.skinName == skinName) return e.get();
  return nullptr;
}

Routine PopupSkinShop::TurnPreview() {
  while (true) {
    co_await WaitForSeconds(kTurnEvery);
    if (!skeleton) co_return;
    Ref<SkeletonGraphic> rig = skeleton;
    // Turns by mirroring: the scale runs from 290 through 0 to -290, and back at the next turn. A
    // turn must finish before the next one reads the scale, which holds while kTurnTime stays
    // below kTurnEvery; a value read halfway would leave the robber narrower.
    const float to = -rig->transform().localScale.x;
    // The tween belongs to the rig's object: it never writes to a preview that has gone.
    Tweens::To([rig] { return rig ? rig->transform().localScale.x : 0.f; },
               [rig](float x) {
                 if (rig) rig->transform().localScale.x = x;
               },
               to, kTurnTime, rig->gameObject())
        .SetEase(Ease::InOutSine);
  }
}

void PopupSkinShop::DumpState(nlohmann::json& out) const {
  PopUpBase::DumpState(out);
  out["isInitialized"] = isInitialized;
  out["entries"] = static_cast<int>(items_.size());
  // Taken from the selection, so it stays empty while no entry is selected.
  out["currentSkin"] = currentShopItem ? currentSkin.skinName : "";
  out["skinInUse"] = shopItemUsed ? shopItemUsed->SkinConfig.skinName : "";
  out["txtCoin"] = txtCoin ? txtCoin->text : "";
  out["buyShown"] = buyButton && buyButton->gameObject()->activeSelf();
  // Tells the state of the badge itself, which outlasts a hidden button, so it means something
  // only together with buyShown.
  out["buyWithAd"] = adsIcon && adsIcon->gameObject()->activeSelf();
  out["priceText"] = priceText && priceText->gameObject()->activeSelf() ? priceText->text : "";
  out["useShown"] = useButton && useButton->gameObject()->activeSelf();
  out["previewSkin"] = skeleton ? skeleton->skeleton().Skin() : "";
}
