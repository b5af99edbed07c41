// The app as a phone starts it, from an empty save folder: the loading screen with its bar, the
// home screen, the tutorial from the first map's card; the launch counter over two launches; and
// the offline layer of a start without a network.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/platform/Prefs.h"
#include "game/ui/LoadScene.h"
#include "tests/support/GameRun.h"

namespace {

class LoadRun : public GameRun {};

TEST_F(LoadRun, AFreshInstallShowsTheLoadingScreenThenHomeThenTheTutorial) {
  const char* screen = "objects.LoadCanvas.components.LoadScene";
  std::string script = std::string("wait 0.1\n") +
                       "expect scene == \"LoadScene\"\n"
                       "expect " + screen + ".fill < 0.3\n"
                       "wait 4\n"
                       "expect scene == \"LoadScene\"\n"
                       "expect " + screen + ".fill > 0.3\n"
                       "expect " + screen + ".fill < 1\n"
                       "wait 9\n"
                       "expect scene == \"GamePlay\"\n"
                       "expect game.eStateScene == \"SceneHome\"\n"
                       "expect ads.isStartLoadAd == true\n"
                       "tap Canvas/UiHome/Maps/Viewport/Content/Map0\n"
                       "wait 0.5\n"
                       "expect objects[\"Canvas/UiPlay/Tutorial\"].components.TutorialManager.tutorialActive == true\n";
  // Seed 1: the sandbox's app-open ad does not fill, so the bar runs its whole creep.
  std::vector<std::string> args = Script(script);
  args.insert(args.end(), {"--scene", "LoadScene"});
  ASSERT_EQ(Run(args), 0);
  PrefsStore after((dir / "save").string());
  EXPECT_EQ(after.GetInt(LoadScene::kPrefOpenGame), 1);
}

TEST_F(LoadRun, EachLaunchCountsOnce) {
  for (int launch = 1; launch <= 2; ++launch) {
    ASSERT_EQ(Run({"--scene", "LoadScene", "--seconds", "13"}), 0);
    PrefsStore after((dir / "save").string());
    EXPECT_EQ(after.GetInt(LoadScene::kPrefOpenGame), launch);
    EXPECT_EQ(EndState()["scene"], "GamePlay") << "launch " << launch;
  }
}

TEST_F(LoadRun, StartingOfflineCoversTheLoadingScreenUntilTheNetworkComesBack) {
  const std::string script =
      "wait 0.9\n"
      "expect objects[\"Reconnect/Bg\"].active == false\n"
      "wait 0.2\n"
      "expect objects[\"Reconnect/Bg\"].active == true\n"
      "expect scene == \"LoadScene\"\n"
      "wait 14\n"
      "expect scene == \"GamePlay\"\n"
      "expect objects[\"Reconnect/Bg\"].active == true\n"
      "online\n"
      "wait 1.1\n"
      "expect objects[\"Reconnect/Bg\"].active == false\n";
  std::vector<std::string> args = Script(script);
  args.insert(args.end(), {"--scene", "LoadScene", "--offline"});
  ASSERT_EQ(Run(args), 0);
  std::ifstream in(dir / "run.log");
  const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("Reconnect: online again"), std::string::npos);
}

}  // namespace
