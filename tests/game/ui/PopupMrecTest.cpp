// Each popup that puts the MREC up hides it once as it closes (the popup base does it for every
// popup; a second hide from the popup itself would send the banner's show event twice).
#include <functional>

#include "tests/game/ui/ScreenFixture.h"

namespace {

// Opens one popup per row with the ad spy installed, then closes it and compares the number of
// HideMRec calls before and after. A row pairs an opening action with a closing one, and both
// receive the running fixture, so they can reach its screens and let game time pass. The revive
// popup has two rows because it can be left by two buttons.
struct MrecCase {
  const char* label;
  std::function<void(ScreenFixture&)> open, close;
};

class PopupMrec : public ScreenFixture, public ::testing::WithParamInterface<MrecCase> {};

TEST_P(PopupMrec, IsHiddenOnceAsThePopupCloses) {
  WithAds();
  GetParam().open(*this);
  Run(0.5f);
  ASSERT_GE(ads.Count("ShowMRec"), 1);
  // Only the difference counts, so hides recorded while the popup was opening do not disturb the
  // result. No frame runs after the closing action, so the hide must be requested during that
  // action.
  const int before = ads.Count("HideMRec");
  GetParam().close(*this);
  EXPECT_EQ(ads.Count("HideMRec") - before, 1) << ::testing::PrintToString(ads.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Popups, PopupMrec,
    ::testing::Values(MrecCase{"win", [](ScreenFixture& f) { f.ui->win->Init(); },
                               [](ScreenFixture& f) {
                                 // With the half second already run by the test body, the tap
                                 // comes three seconds after Init.
                                 f.Run(2.5f);
                                 f.ui->win->OnClickTapToContinue();
                               }},
                      MrecCase{"lose", [](ScreenFixture& f) { f.ui->lose->Init(); }, [](ScreenFixture& f) { f.ui->lose->OnClickContinue(); }},
                      MrecCase{"revive_declined", [](ScreenFixture& f) { f.ui->revive->Init(); },
                               [](ScreenFixture& f) { f.ui->revive->OnClickNothank(); }},
                      MrecCase{"revive_taken", [](ScreenFixture& f) { f.ui->revive->Init(); },
                               [](ScreenFixture& f) { f.ui->revive->OnClickContinue(); }},
                      MrecCase{"booster", [](ScreenFixture& f) { f.StartFromHome(1); }, [](ScreenFixture& f) { f.ui->booster->OnClickBack(); }},
                      MrecCase{"settings", [](ScreenFixture& f) { f.ui->OpenSetting(); }, [](ScreenFixture& f) { f.ui->settngAndPause->Back(); }},
                      MrecCase{"rating", [](ScreenFixture& f) { f.ui->OpenRating(); }, [](ScreenFixture& f) { f.ui->rating->ClosePopUp(); }}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
