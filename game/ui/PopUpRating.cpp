/*
 * Asks for a rating and leads to the store page or simply closes. Init opens the popup and binds
 * the buttons to Submit and ClosePopUp, which both end by closing it.
 */
#include "game/ui/PopUpRating.h"

#include <cstdlib>

#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/ScreenAds.h"
#include "game/ui/UiKit.h"

PopUpRating* PopUpRating::Build(Transform* canvas, const std::string& storePage) {
  using namespace UiKit;
  auto* p = NewPopUp<PopUpRating>("PopUpRating", canvas);
  p->storePage = storePage;
  Transform* panel = p->Frame({940, 760}, "RATE US", Palette::kYellow);
  for (int i = 0; i < 5; ++i) {
    float x = (i - 2) * 140.f;
    // Stars stand 140 apart and drop 18 per step from the middle, which makes an arch: the first
    // is at (-280, 114), the second at (-140, 132), the third at (0, 150).
    float y = 150 - std::abs(i - 2) * 18.f;
    Picture(Node("Star" + std::to_string(i + 1), panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, y}, {130, 130}), "icon_star");
  }
  Label("Ask", panel, "Having fun stealing the loot?\nTell us with five stars!", 46, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40},
        {860, 140}, Color::Hex(Palette::kText));
  p->btnYes = TextButton("BtnYes", panel, "RATE NOW", Palette::kGreen, {0.5f, 0}, {190, 130}, {400, 130}, 54);
  p->btnNo = TextButton("BtnNo", panel, "LATER", Palette::kRed, {0.5f, 0}, {-230, 130}, {320, 130}, 54);
  return p;
}

void PopUpRating::Init() {
  Open();
  ScreenAds::ShowMRec();
  // A second binding would make one tap open the store page twice. Work needed at each opening
  // belongs above this return.
  if (bound_) return;
  bound_ = true;
  if (btnYes) btnYes->onClick.Add(this, &PopUpRating::Submit);
  if (btnNo) btnNo->onClick.Add(this, &PopUpRating::ClosePopUp);
}

void PopUpRating::ClosePopUp() {
  ScreenAds::ShowInterstitialAd(true);
  Close();
  gameObject()->SetActive(false);
}

void PopUpRating::Submit() {
  // Without an address the tap is logged and the popup still closes.
  if (storePage.empty()) LogWarning("PopUpRating: no store page address in the settings");
  else Application::OpenURL(storePage);
  Close();
  gameObject()->SetActive(false);
}
