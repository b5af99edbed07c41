#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "engine/backend/Platform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "game/ads/AdsSetup.h"
#include "game/ads/Mng.h"
#include "game/data/GameData.h"
#include "game/services/MngAdjust.h"
#include "game/scenes/GameScenes.h"
#include "sdk/sandbox/AdSandbox.h"
#include "tests/support/GameRun.h"
#include "tests/support/Paths.h"

namespace {
namespace fs = std::filesystem;

const std::string kFirst = "ca-app-pub-1000000000000001/3100000001", kSecond = "ca-app-pub-1000000000000001/3100000002",
                  kThird = "ca-app-pub-1000000000000001/3100000003";

/// The seconds of a line's "[  12.345] " stamp; -1 when it has none.
double StampOf(const std::string& line) {
  for (size_t open = line.find('['); open != std::string::npos; open = line.find('[', open + 1)) {
    size_t close = line.find("] ", open);
    if (close == std::string::npos) return -1;
    std::string inside = line.substr(open + 1, close - open - 1);
    size_t start = inside.find_first_not_of(' '), dot = inside.find('.');
    if (start == std::string::npos || dot == std::string::npos || inside.size() - dot != 4) continue;
    if (inside.find_first_not_of("0123456789.", start) != std::string::npos) continue;
    return std::stod(inside.substr(start));
  }
  return -1;
}

/// The stamped ad lines of a headless run of `seconds` with the third-banner-fills inventory.
std::vector<std::string> AdLog(const fs::path& dir, uint32_t seed, std::vector<std::string> extra = {}) {
  const fs::path log = dir / ("run-" + std::to_string(seed) + ".log");
  fs::remove(log);
  std::vector<std::string> args{"--headless", "--seconds", "30", "--seed", std::to_string(seed), "--save-dir", (dir / "save").string(),
                                "--ad-inventory", DataDir() + "/sandbox/banner_third_fills.json", "--log", log.string()};
  args.insert(args.end(), extra.begin(), extra.end());
  EXPECT_EQ(RunLootrun(args), 0);
  fs::remove_all(dir / "save");
  std::vector<std::string> lines;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);)
    if (StampOf(line) >= 0) lines.push_back(line);
  return lines;
}

/// The first line at or after `from` that contains `text`; lines.size() when there is none.
size_t Find(const std::vector<std::string>& lines, const std::string& text, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].find(text) != std::string::npos) return i;
  return lines.size();
}

class BannerRun : public ::testing::TestWithParam<std::vector<std::string>> {};

// The first two banner units fail, the third fills and is shown; 25 s of display later the banner
// refreshes and the walk runs again. A seed gives the same log every time.
TEST_P(BannerRun, FailsTwiceLoadsTheThirdShowsItAndRefreshes) {
  const TempDir dir("ads-banner");
  const auto log = AdLog(dir, 7, GetParam());
  size_t at = Find(log, "Banner Load Fail Admob: " + kFirst);
  at = Find(log, "Banner Load Fail Admob: " + kSecond, at);
  at = Find(log, "Banner Loaded Admob: " + kThird, at);
  at = Find(log, "event: ShowBannerAd: admob", at);
  at = Find(log, kThird + ": on screen", at);
  ASSERT_LT(at, log.size()) << ::testing::PrintToString(log);
  const size_t refresh = Find(log, "Banner refresh", at);
  ASSERT_LT(refresh, log.size());
  EXPECT_NEAR(StampOf(log[refresh]), 25.0, 0.1);
  at = Find(log, "Banner Load Fail Admob: " + kFirst, refresh);
  at = Find(log, "Banner Loaded Admob: " + kThird, at);
  EXPECT_LT(at, log.size());

  EXPECT_EQ(log, AdLog(dir, 7, GetParam()));
  EXPECT_NE(log, AdLog(dir, 8, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Screens, BannerRun, ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"--map", "1"}),
                         [](const auto& info) { return info.index == 0 ? std::string("home") : std::string("map_1"); });

TEST(AdFlags, BadSettingsOrInventoryStopTheStart) {
  const TempDir dir("ads-flags");
  std::ofstream(dir / "bad.json") << R"({"networks": {"admob": {"default": {"fill": 2}}}})";
  const std::string save = (dir / "save").string();
  EXPECT_EQ(RunLootrun({"--headless", "--frames", "1", "--save-dir", save, "--settings", (dir / "none.json").string()}), 2);
  EXPECT_EQ(RunLootrun({"--headless", "--frames", "1", "--save-dir", save, "--ad-inventory", (dir / "bad.json").string()}), 2);
}

// The long-lived managers outlive a reload of the game scene; the copies the new scene builds go.
TEST(AdManagers, SurviveTheGameSceneAndDestroyTheirLaterCopies) {
  PrefsStore prefs;
  Prefs::Use(&prefs);
  std::string why;
  ASSERT_TRUE(LoadGameContent(DataDir(), why)) << why;
  ASSERT_TRUE(AdsSetup::LoadContent(DataDir(), DataDir() + "/settings.json", DataDir() + "/sandbox/banner_third_fills.json", 7, why)) << why;
  {
    Engine engine;
    engine.RegisterScene("GamePlay", BuildGamePlayScene);
    engine.LoadScene("GamePlay");
    for (int i = 0; i < 60 * 4; ++i) engine.Tick(1.f / 60.f);
    Mng* first = Mng::ins();
    MngAdjust* adjust = MngAdjust::ins();
    ASSERT_TRUE(first && adjust);
    ASSERT_EQ(AdSandbox::Current()->OnScreen()["views"].size(), 1u);
    engine.LoadScene("GamePlay");
    for (int i = 0; i < 60; ++i) engine.Tick(1.f / 60.f);
    EXPECT_EQ(Mng::ins(), first);
    EXPECT_EQ(MngAdjust::ins(), adjust);
    EXPECT_EQ(engine.FindObjectsOfType<Mng>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<MngAdjust>().size(), 1u);
    EXPECT_EQ(AdSandbox::Current()->OnScreen()["views"].size(), 1u);  // the banner stayed up
    EXPECT_TRUE(first->isShowBanner);                                  // the new game manager asked again
    engine.Clear();
  }
  AdsSetup::Reset();
  GameData::Reset();
  Prefs::Use(nullptr);
}

// Pictures of both placements: a run's last frame with the banner, and the settings popup on the
// home screen with its MREC, which takes the banner away. Written to LOOTRUN_SCREENSHOT_DIR when it
// is set, else to the test's temporary folder.
TEST(AdScreens, TheBannerAndTheMrecAreDrawnWhereTheyArePlaced) {
  const char* keep = std::getenv("LOOTRUN_SCREENSHOT_DIR");
  const TempDir tmp("ads-screens");
  const fs::path dir = keep && *keep ? fs::path(keep) : tmp / "shots";
  fs::create_directories(dir);
  const fs::path save = tmp / "save";
  ASSERT_EQ(RunLootrun({"--headless", "--seconds", "6", "--seed", "7", "--save-dir", save.string(), "--ad-inventory",
                        DataDir() + "/sandbox/banner_third_fills.json", "--screenshot", (dir / "banner.png").string(), "--dump-state",
                        (save / "banner.json").string()}),
            0);
  auto dump = JsonUtil::ParseFile((save / "banner.json").string());
  ASSERT_TRUE(dump);
  const Json views = (*dump)["ads"]["onScreen"]["views"];
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0]["format"], "banner");
  EXPECT_TRUE(fs::exists(dir / "banner.png"));

  // The settings popup on the home screen puts its MREC up in place of the banner.
  const fs::path script = save / "settings.script";
  {
    std::ofstream out(script);
    out << "wait 5\ntap Canvas/UiHome/BtnSetting\nwait 1\nscreenshot " << (dir / "mrec.png").string() << "\n";
  }
  ASSERT_EQ(RunLootrun({"--headless", "--seconds", "7", "--seed", "7", "--save-dir", save.string(), "--ad-inventory",
                        DataDir() + "/sandbox/banner_third_fills.json", "--script", script.string(), "--dump-state",
                        (save / "mrec.json").string()}),
            0);
  auto mrec = JsonUtil::ParseFile((save / "mrec.json").string());
  ASSERT_TRUE(mrec);
  const Json on = (*mrec)["ads"]["onScreen"]["views"];
  ASSERT_EQ(on.size(), 1u) << on.dump();
  EXPECT_EQ(on[0]["format"], "mrec");
  EXPECT_EQ(on[0]["rect"], Json::array({961.0, 236.0, 300.0, 250.0})) << "at the right edge, clear of the popup";
  EXPECT_TRUE((*mrec)["game"]["popups"].dump().find("PopUpSettngAndPause") != std::string::npos) << (*mrec)["game"]["popups"].dump();
  EXPECT_TRUE(fs::exists(dir / "mrec.png"));
}
}  // namespace

namespace {
// A headless run's clock follows its game time: a capped interstitial 40 game seconds after the
// last one's close passes a 30 s cap in a run that takes a moment, and one a second after it does not.
TEST(AdClock, AHeadlessRunPassesTheCapInGameTime) {
  const fs::path dir = TempDir("clock");
  {
    PrefsStore save((dir / "save").string());
    save.SetInt(Mng::kPrefOpenGame, 1);
    save.SetInt("OpenGame", 2);
    ASSERT_TRUE(save.Save());
  }
  std::ofstream(dir / "cap.script") << R"(wait 6
tap Canvas/UiHome/BtnSetting
wait 0.3
expect ads.onScreen.fullScreen.format == "interstitial"
ad close
wait 0.5
tap Canvas/PopUpSettngAndPause/Container/BtnClose
wait 0.3
expect ads.onScreen.fullScreen.format missing
wait 40
tap Canvas/UiHome/BtnSetting
wait 0.3
expect ads.onScreen.fullScreen.format == "interstitial"
)";
  ASSERT_EQ(RunLootrun({"--headless", "--seed", "7", "--save-dir", (dir / "save").string(), "--script", (dir / "cap.script").string(),
                        "--dump-state", (dir / "end.json").string()}),
            0);
  auto end = JsonUtil::ParseFile((dir / "end.json").string());
  ASSERT_TRUE(end);
  int interstitials = 0;
  for (const Json& a : (*end)["ads"]["onScreen"]["shown"]) interstitials += a["format"] == "interstitial";
  EXPECT_EQ(interstitials, 2);
  EXPECT_EQ((*end)["ads"]["onScreen"]["refused"], 0);
  fs::remove_all(dir);
}
}  // namespace
