// The input script driver and whole runs of the executable driven by scripts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/App.h"
#include "app/Script.h"
#include "engine/debug/StateDump.h"
#include "engine/platform/Json.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TempDir.h"

namespace {
struct ScriptFixture : RenderFixture {
  int clicks = 0;
  void SetUp() override {
    RenderFixture::SetUp();
    GameObject* c = GameObject::Create("Canvas");
    c->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", &c->transform());
    RectOf(panel)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {400, 0}, {600, 600});
    GameObject* b = GameObject::Create("Play Button", &panel->transform());
    RectOf(b)->Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
    b->AddComponent<Image>();
    b->AddComponent<Button>()->onClick.Add([this] { ++clicks; });
    StateDump::RegisterProvider("test", [this](nlohmann::json& j) { j["clicks"] = clicks; });
  }
  void TearDown() override {
    StateDump::UnregisterProvider("test");
    RenderFixture::TearDown();
  }
  /// Runs a script to its end; returns the failure text ("" when it passed).
  std::string Run(const std::string& text) {
    ScriptRunner r;
    std::string err;
    if (!r.Parse(text, "t.script", err)) return "parse: " + err;
    for (int i = 0; i < 2000 && !r.done(); ++i) {
      r.BeforeTick(*platform, 1.f / 60.f);
      Tick();
      r.AfterTick(*platform);
    }
    return r.failed() ? r.failure() : "";
  }
};
}  // namespace

TEST_F(ScriptFixture, ATapOnANamedButtonFiresItsHandler) {
  EXPECT_EQ(Run("tap \"Canvas/Panel/Play Button\"\n"
                "wait 0.1\n"
                "expect test.clicks == 1\n"
                "expect objects[\"Canvas/Panel/Play Button\"].components.Button.interactable == true\n"),
            "");
  EXPECT_EQ(clicks, 1);
  // A tap at a screen point off the button does nothing.
  EXPECT_EQ(Run("tap 10,10\nexpect test.clicks == 1\n"), "");
}

TEST_F(ScriptFixture, AFailedExpectationStopsTheScriptWithItsLineAndTheActualValue) {
  std::string f = Run("# comment\nexpect test.clicks >= 3\ntap \"Canvas/Panel/Play Button\"\n");
  EXPECT_NE(f.find("t.script:2"), std::string::npos) << f;
  EXPECT_NE(f.find("actual 0"), std::string::npos) << f;
  EXPECT_EQ(clicks, 0);  // nothing after the failure ran
  EXPECT_NE(Run("tap Canvas/Nowhere\n").find("no object at 'Canvas/Nowhere'"), std::string::npos);
  EXPECT_NE(Run("expect objects.Missing.active == true\n").find("no field 'Missing'"), std::string::npos);
}

// screenshot, dump and expect take no frame: a run of them sees one state, and the frames of a
// script are the frames its waits and input ask for.
TEST_F(ScriptFixture, LooksTakeNoFrame) {
  const TempDir dir("looks");
  auto file = [&](const char* name) { return (dir / name).string(); };
  ASSERT_EQ(Run("frames 5\ndump " + file("a.json") + "\nexpect test.clicks == 0\nscreenshot " + file("s.png") + "\ndump " +
                file("b.json") + "\nframes 1\ndump " + file("c.json") + "\n"),
            "");
  auto a = JsonUtil::ParseFile(file("a.json")), b = JsonUtil::ParseFile(file("b.json")), c = JsonUtil::ParseFile(file("c.json"));
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ((*b)["frame"], (*a)["frame"]);
  EXPECT_EQ((*c)["frame"].get<long long>(), (*a)["frame"].get<long long>() + 1);
}

TEST(ScriptParse, RejectsMalformedLinesWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (Case c : {Case{"wait\n", "t:1: 'wait' takes 1"}, Case{"\n\nwait soon\n", "t:3: 'wait' needs a duration"},
                 Case{"fly 1\n", "unknown command 'fly'"}, Case{"key Hyper\n", "unknown key 'Hyper'"},
                 Case{"tap \"unclosed\n", "unclosed quote"}, Case{"expect a.b 3\n", "expect PATH OP VALUE"},
                 // Numbers beyond what a count, an id or a duration can be.
                 Case{"tap 1,1 id=1e30\n", "bad pointer id 'id=1e30': must be a whole number from 0 to 99"},
                 Case{"tap 1,1 id=1.5\n", "bad pointer id"}, Case{"frames 1e30\n", "'frames' count must be a whole number"},
                 Case{"frames 99999999999999999999999\n", "'frames' count"}, Case{"wait 1e30\n", "from 0 to 86400 seconds"},
                 Case{"drag 1,1 2,2 1e9\n", "'drag' needs a duration"}}) {
    ScriptRunner r;
    std::string err;
    EXPECT_FALSE(r.Parse(c.text, "t", err)) << c.text;
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
}

// While the bot plays, a script watches: a hand's command is refused before the run, with its line.
TEST(ScriptParse, AWatchingScriptRefusesInputButLooksAndWaits) {
  ScriptRunner r;
  r.watchOnly = true;
  std::string err;
  EXPECT_TRUE(r.Parse("wait 1\nframes 2\noffline\ndump d.json\nscreenshot s.png\nexpect frame > 1\nlog hi\n", "w", err)) << err;
  for (const char* hand : {"tap 1,1", "press 1,1", "drag 1,1 2,2 1", "down 1,1", "move 1,1", "up 1,1", "key P", "type x", "ad close"}) {
    EXPECT_FALSE(r.Parse(std::string("wait 1\n") + hand + "\n", "w", err)) << hand;
    EXPECT_EQ(err.rfind("w:2: '", 0), 0u) << err;
    EXPECT_NE(err.find("refused: the bot plays (--autoplay)"), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
  }
}

// The game from its home screen: a script that opens the settings popup passes; a failed
// expectation gives exit code 1, a malformed script 2.
TEST(LootrunScriptRun, AHomeScreenScriptPassesAndAFailedExpectGivesExitCodeOne) {
  namespace fs = std::filesystem;
  const TempDir dir("script");
  auto run = [&](const std::string& script) {
    std::ofstream((dir / "s.script").string()) << script;
    std::string save = (dir / "save").string(), s = (dir / "s.script").string(), shot = (dir / "end.png").string(),
                dump = (dir / "end.json").string();
    const char* argv[] = {"lootrun", "--headless", "--seed", "1", "--scene", "GamePlay", "--save-dir", save.c_str(), "--script",
                          s.c_str(), "--screenshot", shot.c_str(), "--dump-state", dump.c_str()};
    return LootrunMain(14, argv);
  };
  EXPECT_EQ(run("wait 0.5\ntap Canvas/UiHome/BtnSetting\nwait 1\nexpect game.popups contains PopUpSettngAndPause\n"), 0);
  EXPECT_TRUE(fs::exists(dir / "end.png"));
  auto dump = JsonUtil::ParseFile((dir / "end.json").string());
  ASSERT_TRUE(dump);
  EXPECT_EQ((*dump)["scene"], "GamePlay");
  EXPECT_EQ((*dump)["objects"]["Canvas/UiHome/BtnSetting"]["components"]["Button"]["interactable"], true);
  EXPECT_EQ(run("wait 0.5\nexpect game.popups contains PopUpSettngAndPause\n"), 1);
  EXPECT_EQ(run("jump 3\n"), 2);
}
