// The guided first map from an empty save folder, played by scripted input as a new player would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/App.h"
#include "engine/platform/Json.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "tests/support/GameRun.h"
#include "tests/support/Paths.h"

namespace {
namespace fs = std::filesystem;

constexpr float kWalkSpeed = 3;  // the player's walking speed, units per second

Vector2 TargetPos(const MapFile& m, const std::string& ref) {
  if (ref == "receiver") return m.receiver.Center();
  size_t n = std::stoul(ref.substr(ref.find(' ') + 1));
  if (ref.rfind("item ", 0) == 0) return m.items.at(n).pos;
  for (const ItemData& it : m.items)
    if (it.kind == ItemKind::Hide && n-- == 0) return it.pos;
  ADD_FAILURE() << "no target " << ref;
  return {};
}

// From the shipped map 0 and steps: a tap on the joystick, a straight walk towards each move step's
// target that stops inside its arrival radius, a tap on the action button for each click step, the
// steps' own waits, and a check of the step number before each step. `shots` gets three pictures.
std::string TutorialScript(const GameContent& c, const fs::path& shots) {
  const MapFile& m = c.maps.at(c.catalogue.at(0).templ);
  std::vector<StepTutorial> steps = c.tutorial.stepTutorials;
  std::sort(steps.begin(), steps.end(), [](auto& a, auto& b) { return a.step < b.step; });
  std::ostringstream s;
  const char* tm = "objects[\"Canvas/UiPlay/Tutorial\"].components.TutorialManager";
  const Vector2 stick{200, 200};  // a point in the joystick's area, screen pixels
  Vector2 at = m.player;
  s << "wait 0.5\nexpect objects[\"Canvas/UiHome/Maps/Viewport/Content/Map0\"].active == true\n"
    << "tap Canvas/UiHome/Maps/Viewport/Content/Map0\nwait 0.5\nexpect " << tm << ".tutorialActive == true\n";
  for (const StepTutorial& st : steps) {
    s << "expect " << tm << ".step == " << st.step << "\nwait 0.2\n";
    switch (st.parameter) {
      case Enum::Parameter::UseJoyStick: s << "screenshot " << (shots / "step_joystick.png").string() << "\ntap 200,200\n"; break;
      case Enum::Parameter::MoveToPostion:
      case Enum::Parameter::MoveToCollection: {
        const TutorialTarget* t = nullptr;
        for (const TutorialTarget& k : m.tutorialTargets)
          if (k.step == st.step) t = &k;
        if (!t) {
          ADD_FAILURE() << "move step " << st.step << " has no target";
          break;
        }
        Vector2 d = TargetPos(m, t->target) - at;
        float len = d.magnitude(), walk = std::max(0.f, len - t->offset * 0.5f);
        Vector2 u = d / len;
        char q[64];
        std::snprintf(q, sizeof q, "%.0f,%.0f", stick.x + u.x * 60, stick.y + u.y * 60);
        s << "down 200,200\nmove " << q << "\nwait " << walk / kWalkSpeed << "\n";
        if (t->target == "receiver" && st.step == steps.back().step) s << "screenshot " << (shots / "step_sell.png").string() << "\n";
        s << "up " << q << "\n";
        at = at + u * walk;
        break;
      }
      case Enum::Parameter::ClickHide: s << "screenshot " << (shots / "step_hide.png").string() << "\ntap Canvas/UiPlay/Click\n"; break;
      case Enum::Parameter::ClickPickUp:
      case Enum::Parameter::ClickOutHide:
      case Enum::Parameter::ClickDrop: s << "tap Canvas/UiPlay/Click\n"; break;
      case Enum::Parameter::ScreenShort: s << "wait 3\n"; break;
      // Spent hidden, the wait lasts until the boss has gone by: 20 s at most.
      case Enum::Parameter::None: s << "wait " << st.timeEndStep + 20 << "\n"; break;
    }
    s << "wait " << st.timeEndStep + 0.15f << "\n";
  }
  s << "expect " << tm << ".step == " << steps.size() << "\n";
  return s.str();
}

class TutorialRun : public GameRun {
 protected:
  void SetUp() override {
    std::string why;
    ASSERT_TRUE(LoadGameContent(DataDir(), why)) << why;
  }
};

TEST_F(TutorialRun, AScriptedPlayerFinishesTheTutorialWinsMapZeroAndFindsMapOneOpen) {
  std::ofstream(dir / "run.txt") << TutorialScript(GameData::Content(), dir)
                                 << "wait 9\n"
                                    "expect game.popups contains PopUpWin\n"
                                    "tap Canvas/PopUpWin/BtnTapToContinue\n"
                                    "wait 1.5\n"
                                    "expect game.eStateScene == \"SceneHome\"\n"
                                    "expect objects[\"Canvas/UiHome/Maps/Viewport/Content/Map0\"].active == false\n"
                                    "expect objects[\"Canvas/UiHome/Maps/Viewport/Content/Map1/Lock\"].active == false\n";
  ASSERT_EQ(Run({"--script", (dir / "run.txt").string()}), 0);
  Json record = Record();
  EXPECT_EQ(record["tutorialComplete"], true);
  EXPECT_EQ(record["listMap"][0]["isWinMap"], true);
  EXPECT_EQ(record["listMap"][1]["islock"], false);
  EXPECT_EQ(record["coin"], 10) << "the 70 sold beyond the target of 60";
  for (const char* shot : {"step_joystick.png", "step_hide.png", "step_sell.png"})
    EXPECT_GT(fs::exists(dir / shot) ? fs::file_size(dir / shot) : 0u, 1000u) << shot;
}

// The bot knows nothing of the steps: it reads the texts and follows the arrows. Two runs: the
// tutorial, then map 1.
TEST_F(TutorialRun, TheBotFollowsTheTutorialThenWinsMapOne) {
  ASSERT_EQ(Run({"--autoplay", "--autoplay-runs", "2", "--seconds", "1200"}), 0);
  Json record = Record();
  EXPECT_EQ(record["tutorialComplete"], true);
  EXPECT_EQ(record["listMap"][0]["isWinMap"], true);
  EXPECT_EQ(record["listMap"][1]["isWinMap"], true);
}

}  // namespace
