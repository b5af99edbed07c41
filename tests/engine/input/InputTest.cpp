#include <gtest/gtest.h>

#include "app/Script.h"
#include "engine/platform/Json.h"
#include "engine/debug/JsonPath.h"
#include "engine/debug/StateDump.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/RenderFixture.h"

using InputRun = RenderFixture;

TEST_F(InputRun, PointersAreToldApartAndKeysGoDownForOneFrame) {
  ScriptedInput* in = platform->scripted();
  in->Press({100, 100}, 1);
  in->KeyDown(KeyCode::P);
  Tick();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::P));
  in->Press({500, 300}, 2);
  in->Move({120, 90}, 1);
  Tick();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::P));
  EXPECT_TRUE(Input::GetKey(KeyCode::P));
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{20, -10}));
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  in->Release({500, 300}, 2);
  Tick();
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);  // counted in the frame it ends
  Tick();
  EXPECT_EQ(Input::touchCount(), 1);
}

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

TEST(ScriptParse, RejectsMalformedLinesWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  for (Case c : {Case{"wait\n", "t:1: 'wait' takes 1"}, Case{"\n\nwait soon\n", "t:3: 'wait' needs a duration"},
                 Case{"fly 1\n", "unknown command 'fly'"}, Case{"key Hyper\n", "unknown key 'Hyper'"},
                 Case{"tap \"unclosed\n", "unclosed quote"}, Case{"expect a.b 3\n", "expect PATH OP VALUE"}}) {
    ScriptRunner r;
    std::string err;
    EXPECT_FALSE(r.Parse(c.text, "t", err)) << c.text;
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
}

TEST(JsonPathRead, ReadsFieldsKeysAndIndicesAndCompares) {
  nlohmann::json doc = {{"objects", {{"A/B.c", {{"position", {1.5, 2, 0}}, {"name", "B.c"}}}}}, {"n", 3}};
  ASSERT_NE(JsonPath::Find(doc, "objects[\"A/B.c\"].position[1]"), nullptr);
  EXPECT_EQ(*JsonPath::Find(doc, "objects[\"A/B.c\"].position[1]"), 2);
  std::string err;
  EXPECT_EQ(JsonPath::Find(doc, "objects[\"A/B.c\"].position[5]", &err), nullptr);
  EXPECT_NE(err.find("[5]"), std::string::npos);
  const auto* n = JsonPath::Find(doc, "n");
  EXPECT_TRUE(JsonPath::Compare(n, "==", JsonPath::ParseValue("3.00001")));
  EXPECT_TRUE(JsonPath::Compare(n, "<", JsonPath::ParseValue("4")));
  EXPECT_FALSE(JsonPath::Compare(n, ">", JsonPath::ParseValue("4")));
  EXPECT_TRUE(JsonPath::Compare(JsonPath::Find(doc, "objects[\"A/B.c\"].name"), "==", JsonPath::ParseValue("B.c")));
  EXPECT_TRUE(JsonPath::Compare(JsonPath::Find(doc, "objects[\"A/B.c\"].name"), "contains", JsonPath::ParseValue(".c")));
  EXPECT_TRUE(JsonPath::Compare(JsonPath::Find(doc, "nope"), "missing", {}));
  std::string why;
  EXPECT_FALSE(JsonPath::Compare(n, "~", 3, &why));
  EXPECT_NE(why.find("unknown comparison"), std::string::npos);
}

#include <filesystem>
#include <fstream>

#include "app/App.h"

TEST(LootrunScriptRun, SandboxScriptPassesAndAFailedExpectGivesExitCodeOne) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("lootrun_script_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto run = [&](const std::string& script) {
    std::ofstream((dir / "s.script").string()) << script;
    std::string save = (dir / "save").string(), s = (dir / "s.script").string(), shot = (dir / "end.png").string(),
                dump = (dir / "end.json").string();
    const char* argv[] = {"lootrun", "--headless", "--scene", "sandbox", "--save-dir", save.c_str(), "--script", s.c_str(),
                          "--screenshot", shot.c_str(), "--dump-state", dump.c_str()};
    return LootrunMain(12, argv);
  };
  EXPECT_EQ(run("tap Canvas/Panel/Play\nexpect objects[\"Canvas\"].components.SandboxController.clicks == 1\n"), 0);
  EXPECT_TRUE(fs::exists(dir / "end.png"));
  auto dump = JsonUtil::ParseFile((dir / "end.json").string());
  ASSERT_TRUE(dump);
  EXPECT_EQ((*dump)["scene"], "sandbox");
  EXPECT_EQ((*dump)["objects"]["Canvas/Panel/Play"]["components"]["Button"]["interactable"], true);
  EXPECT_EQ(run("expect objects[\"Canvas\"].components.SandboxController.clicks == 5\n"), 1);
  EXPECT_EQ(run("jump 3\n"), 2);
  fs::remove_all(dir);
}
