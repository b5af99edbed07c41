// The step file and its checks against the tutorial map.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/scenes/MapBuilder.h"
#include "game/data/TutorialLoader.h"
#include "tests/support/Paths.h"
#include "tests/support/TempDir.h"

namespace {

// A small tutorial map: loot worth 40, a cart, a hiding spot, the receiver (2 x 1: sale reach 0.5 + range).
const char* kMap = R"({
  "name": "t", "size": [12, 8], "player": [1.5, 1.5], "walls": [],
  "receiver": {"rect": [9, 1, 2, 1], "drop": [10, 1.5]},
  "items": [{"kind": "coin", "type": 1, "pos": [3, 3], "coin": 40},
            {"kind": "cart", "type": 30, "pos": [2, 6]},
            {"kind": "hide", "type": 40, "pos": [4, 6], "slots": 4}],
  "bosses": [],
  "tutorial": {"targets": [{"step": 1, "target": "item 0", "offset": 0.8},
                           {"step": 3, "target": "receiver", "offset": 1.0},
                           {"step": 5, "target": "hide 0", "offset": 0.9}]}
})";

// Joystick, walk to the loot, pick it up, sell it, look, walk to the box, hide, come out.
const char* kSteps = R"({"timeTxt": 0.05, "steps": [
  {"step": 0, "parameter": "UseJoyStick", "triggerTutorial": "ClickButton", "txtOpenTutorial": "Drag"},
  {"step": 1, "parameter": "MoveToPostion", "triggerTutorial": "Move", "timeEndStep": 0.5},
  {"step": 2, "parameter": "ClickPickUp", "triggerTutorial": "ClickButton"},
  {"step": 3, "parameter": "MoveToCollection", "triggerTutorial": "Move"},
  {"step": 4, "parameter": "ScreenShort"},
  {"step": 5, "parameter": "MoveToPostion", "triggerTutorial": "Move"},
  {"step": 6, "parameter": "ClickHide", "triggerTutorial": "ClickButton"},
  {"step": 7, "parameter": "ClickOutHide", "triggerTutorial": "ClickButton"}
]})";

// Only the first match is replaced, so `from` must begin early enough to pick out one step. A text
// that is not found fails the running test and returns the input unchanged; without that check a
// bad case would quietly run on the good file.
std::string Edit(std::string s, const std::string& from, const std::string& to) {
  auto at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

// The map and the steps report into one list, in that order. The map must parse even in the bad
// cases, so an edit of the map may break its fit with the steps but not its own format. The
// default need of 40 equals the single coin in kMap, which leaves the good pair exactly enough to
// sell.
std::vector<ContentError> CheckAll(const std::string& steps, const std::string& map, int coinNeed = 40) {
  std::vector<ContentError> errs;
  auto m = ContentLoader::ParseMap(map, "map.json", errs);
  EXPECT_TRUE(m) << (errs.empty() ? "" : errs[0].Message());
  auto asset = TutorialLoader::Parse(steps, "tutorial.json", errs);
  // The comparison with the map needs both objects, so a step file that fails to parse yields only
  // its parse errors. That is why each case carries one kind of defect: a second one, visible only
  // against the map, would stay hidden behind the first.
  if (m && asset) TutorialLoader::Check(*asset, *m, coinNeed, MapBuilder::kPickUpRadius, "tutorial.json", errs);
  return errs;
}

// Reads the fields back one by one, then runs the unedited pair through the map checks as well.
TEST(TutorialFile, GoodFileParsesInListOrder) {
  std::vector<ContentError> errs;
  // kSteps has no closing text, so one is put into step 0 here. Its colour tags have to come
  // through the parser unchanged.
  auto asset = TutorialLoader::Parse(Edit(kSteps, R"({"step": 0,)", R"({"step": 0, "txtCloseTutorial": "<color=red>Yes</color>",)"),
                                     "tutorial.json", errs);
  // An assertion, because the asset is dereferenced from here on. The message reads errs[0] only
  // when the assertion fails.
  ASSERT_TRUE(asset) << errs[0].Message();
  EXPECT_FLOAT_EQ(asset->timeTxt, 0.05f);
  ASSERT_EQ(asset->stepTutorials.size(), 8u);
  const StepTutorial& s0 = asset->stepTutorials[0];
  EXPECT_EQ(s0.parameter, Enum::Parameter::UseJoyStick);
  EXPECT_EQ(s0.triggerTutorial, Enum::TriggerTutorial::ClickButton);
  EXPECT_EQ(s0.txtOpenTutorial, "Drag");
  EXPECT_EQ(s0.txtCloseTutorial, "<color=red>Yes</color>");
  EXPECT_FLOAT_EQ(asset->stepTutorials[1].timeEndStep, 0.5f);
  // Step 4 is the one entry in kSteps without a trigger, so it shows the value an omitted field
  // gets.
  EXPECT_EQ(asset->stepTutorials[4].triggerTutorial, Enum::TriggerTutorial::None) << "default trigger";
  // This is the baseline for the bad cases: the good pair gives no error at all, so an error in a
  // case comes from its edit.
  EXPECT_TRUE(CheckAll(kSteps, kMap).empty());
}

// One defect and the error it must cause. Both texts are complete files, so a case can spoil the
// steps, the map or both. The label becomes part of the test's name, so it has to be unique and
// made of letters, digits and underscores.
struct BadCase {
  const char* label;
  std::string steps;
  std::string map;
  const char* field;   // the error's field, exactly
  const char* reason;  // a piece of its reason
};

class BadTutorial : public ::testing::TestWithParam<BadCase> {};

// A case passes when one error carries both the exact field and the piece of the reason. Further
// errors caused by the same edit are allowed.
TEST_P(BadTutorial, RejectedNamingTheStepAndTheField) {
  std::vector<ContentError> errs = CheckAll(GetParam().steps, GetParam().map);
  // Stops here on an empty list, since the message below reads errs[0].
  ASSERT_FALSE(errs.empty()) << "accepted";
  bool found = false;
  for (auto& e : errs) found |= e.field == GetParam().field && e.reason.find(GetParam().reason) != std::string::npos;
  EXPECT_TRUE(found) << "first error: " << errs[0].Message();
}

// The good texts under short names. A case that passes one of them unedited has its defect in the
// other.
const std::string S = kSteps, Map = kMap;

// In a field such as "steps[4] (step 3).step" the first number is the place in the list and the
// second is the number the step gives itself; they differ once step 4 is renumbered to 3. In the
// gap case eight steps run 0 to 6 and then 9, so the allowed range is 0 to 7. The receiver case
// turns step 2 into the move and step 3 into the pick-up, and moves the map's receiver target to
// step 2 too, or the missing target would be an error of its own. Receiver offset 1.0 passes and
// 1.4 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTutorial,
    ::testing::Values(
        // the file's own fields
        BadCase{"not_json", "{\"steps\": [", Map, "(file)", "not valid JSON"},
        BadCase{"no_steps", R"({"steps": []})", Map, "steps", "at least one step"},
        BadCase{"unknown_parameter", Edit(S, "\"ScreenShort\"", "\"ScreenShot\""), Map, "steps[4].parameter", "must be one of"},
        BadCase{"unknown_key", Edit(S, R"({"step": 4,)", R"({"step": 4, "delay": 1,)"), Map, "steps[4].delay", "unknown key"},
        BadCase{"negative_delay", Edit(S, "\"timeEndStep\": 0.5", "\"timeEndStep\": -1"), Map, "steps[1].timeEndStep", "from 0 to 60"},
        BadCase{"huge_delay", Edit(S, "\"timeEndStep\": 0.5", "\"timeEndStep\": 1e300"), Map, "steps[1].timeEndStep", "from 0 to 60"},
        BadCase{"text_not_string", Edit(S, "\"Drag\"", "7"), Map, "steps[0].txtOpenTutorial", "must be a text"},
        BadCase{"pace_not_number", Edit(S, "\"timeTxt\": 0.05", "\"timeTxt\": \"fast\""), Map, "timeTxt", "from 0 to 1"},
        // numbering
        BadCase{"repeated_number", Edit(S, R"({"step": 4,)", R"({"step": 3,)"), Map, "steps[4] (step 3).step", "appears twice"},
        BadCase{"gap", Edit(S, R"({"step": 7,)", R"({"step": 9,)"), Map, "steps[7] (step 9).step", "from 0 to 7"},
        // against the map
        BadCase{"move_without_target", S, Edit(Map, R"("step": 1, "target")", R"("step": 2, "target")"),
                "steps[1] (step 1).parameter", "needs a target on the map"},
        BadCase{"move_without_move_trigger", Edit(S, R"("MoveToPostion", "triggerTutorial": "Move", "timeEndStep")",
                                                  R"("MoveToPostion", "triggerTutorial": "ClickButton", "timeEndStep")"),
                Map, "steps[1] (step 1).triggerTutorial", "arriving is what ends it"},
        BadCase{"move_trigger_on_a_click", Edit(S, R"("ClickHide", "triggerTutorial": "ClickButton")", R"("ClickHide", "triggerTutorial": "Move")"),
                Map, "steps[6] (step 6).triggerTutorial", "only move steps"},
        BadCase{"pick_up_after_a_move_to_the_receiver",
                Edit(Edit(S, R"({"step": 2, "parameter": "ClickPickUp")", R"({"step": 2, "parameter": "MoveToCollection", "triggerTutorial": "Move")"),
                     R"({"step": 3, "parameter": "MoveToCollection", "triggerTutorial": "Move"})", R"({"step": 3, "parameter": "ClickPickUp"})"),
                Edit(Map, R"("step": 3, "target": "receiver")", R"("step": 2, "target": "receiver")"), "steps[3] (step 3).parameter",
                "move step to a loot"},
        BadCase{"step_5_not_a_hiding_spot", S, Edit(Map, R"("step": 5, "target": "hide 0")", R"("step": 5, "target": "item 1")"),
                "steps[5] (step 5)", "hiding spot"},
        BadCase{"receiver_radius_outside_the_sale", S, Edit(Map, R"("target": "receiver", "offset": 1.0)", R"("target": "receiver", "offset": 1.4)"),
                "steps[3] (step 3).parameter", "sold before the step ends"},
        BadCase{"loot_short_of_the_target", S, Edit(Map, R"("coin": 40})", R"("coin": 30})"), "steps", "short of the tutorial map's target 40"}),
    [](const auto& info) { return std::string(info.param.label); });

// The whole data folder: the file is needed when map 0 has targets.
class TutorialFolder : public ::testing::Test {
 protected:
  // Leaves tutorial.json out on purpose; the test adds it when it wants the folder complete.
  void SetUp() override {
    std::filesystem::create_directories(dir / "maps");
    std::ofstream(dir / "maps" / "t.json") << kMap;
    std::ofstream(dir / "game.json") << "{}";
  }
  // Can be called again after the folder has changed, since it reads everything anew into a fresh
  // error list. The map's coinNeed of 40 matches the loot in kMap, so the target check has nothing
  // to report.
  std::vector<ContentError> Load() {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the loader opens it.
    std::ofstream(dir / "maps.json") << R"({"maps": [{"idMap": 0, "nameMap": "A", "template": "t", "coinNeed": 40}]})";
    std::vector<ContentError> errs;
    auto c = ContentLoader::Load(dir.string(), errs);
    // Set only by a successful load; after a failed one it keeps its earlier value.
    if (c) steps = c->tutorial.stepTutorials.size();
    return errs;
  }
  TempDir dir{"tutorial"};
  size_t steps = 0;
};

// The same folder is loaded twice, and the step file is the only difference between the two loads.
TEST_F(TutorialFolder, NeededByTheTutorialMap) {
  auto errs = Load();
  // Exactly one error shows that the rest of this small folder is acceptable, so the missing step
  // file alone is to blame.
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_NE(errs[0].reason.find("missing: map 0 carries tutorial targets"), std::string::npos) << errs[0].Message();
  std::ofstream(dir / "tutorial.json") << kSteps;
  EXPECT_TRUE(Load().empty());
  EXPECT_EQ(steps, 8u);
}

// Runs on the real data folder, so an edit of the shipped tutorial can fail here with no change in
// the code.
TEST(ShippedTutorial, LoadsWithTheContentAndTeachesEveryAction) {
  std::vector<ContentError> errs;
  auto c = ContentLoader::Load(DataDir(), errs);
  ASSERT_TRUE(c) << errs[0].Message();
  // A set, because a kind may be used by several steps, as walking is in kSteps, and only its
  // presence counts.
  std::set<Enum::Parameter> kinds;
  for (const StepTutorial& s : c->tutorial.stepTutorials) {
    kinds.insert(s.parameter);
    EXPECT_FALSE(s.txtOpenTutorial.empty()) << "step " << s.step;
  }
  // ScreenShort is not in this list, so the shipped steps may go without it. A new action that the
  // tutorial must teach has to be added here by hand.
  for (Enum::Parameter p : {Enum::Parameter::UseJoyStick, Enum::Parameter::MoveToPostion, Enum::Parameter::ClickPickUp,
                            Enum::Parameter::MoveToCollection, Enum::Parameter::ClickHide, Enum::Parameter::ClickOutHide})
    EXPECT_TRUE(kinds.count(p)) << ParameterName(p);
}

}  // namespace
