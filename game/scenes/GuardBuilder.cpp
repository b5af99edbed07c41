/*
 * Builds the two connectivity notices from one shared layout. BuildLayer makes the canvas, veil,
 * panel and button; each public function then adds its own component, hands it the veil and
 * connects the button to it. The panel and its texts hang under the veil, which starts inactive,
 * so that one object shows or hides the whole notice.
 */
#include "game/scenes/GuardBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/Mng.h"
#include "game/services/LostConnect.h"
#include "game/services/Reconnect.h"
#include "game/ui/UiKit.h"

namespace {
// Plain pointers to objects of the scene, returned so that each caller can wire up its own
// component.
struct Layer {
  GameObject* root;
  GameObject* veil;
  GameObject* panel;
  Button* connect;
};

Layer BuildLayer(const char* name) {
  using namespace UiKit;
  GameObject* root = GameObject::Create(name);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1920, 1080};
  canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
  canvas->sortingOrder = GuardBuilder::kSortingOrder;
  GameObject* veil = Stretched("Bg", &root->transform());
  Picture(veil, "", Color(0.03f, 0.02f, 0.08f, 0.82f), false, true);
  GameObject* panel = Node("Popup", &veil->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 640});
  Picture(panel, "ui_panel", Color::white(), true, true);
  GameObject* paper = Node("Paper", &panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {930, 490});
  Picture(paper, "ui_paper_inset", Color::white(), true);
  GameObject* ribbon = Node("Ribbon", &panel->transform(), {0.5f, 1}, {0.5f, 0.5f}, {0, -8}, {900, 150});
  Picture(ribbon, "ui_ribbon", Color::Hex(Palette::kRed), true);
  Label("Title", &ribbon->transform(), "NO INTERNET", 64, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 12}, {680, 110}, Color::white(),
        TextAnchor::MiddleCenter, true);
  Label("Why", &panel->transform(), "Your device is offline.\nConnect to the internet to keep playing.", 44, {0.5f, 0.5f},
        {0.5f, 0.5f}, {0, 10}, {880, 160}, Color::Hex(Palette::kText));
  Button* connect = TextButton("BtnConnect", &panel->transform(), "WI-FI SETTINGS", Palette::kGreen, {0.5f, 0}, {0, 130},
                               {560, 130}, 54);
  veil->SetActive(false);
  return {root, veil, panel, connect};
}
}  // namespace

Reconnect* GuardBuilder::BuildReconnect() {
  Layer l = BuildLayer("Reconnect");
  // The guard sits beside the veil, not under it, so it stays active while the notice is hidden.
  auto* guard = GameObject::Create("Guard", &l.root->transform())->AddComponent<Reconnect>();
  guard->bg = l.veil;
  guard->popup = l.panel;
  // The ad manager is looked up when the restart happens, so it may be created after the guard;
  // without it, or without its `max`, nothing is done.
  guard->restartAds = [] {
    if (Mng* m = Mng::ins(); m && m->max) m->max->LoadAllAd();
  };
  l.connect->onClick.Add(guard, &Reconnect::Connect);
  return guard;
}

LostConnect* GuardBuilder::BuildLostConnect() {
  Layer l = BuildLayer("LostConnect");
  // On the root for the same reason: hiding the veil does not switch the component off.
  auto* notice = l.root->AddComponent<LostConnect>();
  notice->lost = l.veil;
  l.connect->onClick.Add(notice, &LostConnect::Connect);
  return notice;
}
