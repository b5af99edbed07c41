/*
 * Runs the game in-process through its command line and judges each run by what it leaves behind:
 * the exit code, standard error, and the files in a temporary folder. One table feeds good and bad
 * flags to RunLootrun, and a second plays scripts whose expect lines decide the exit code. The
 * last two tests plant a damaged or unreadable save, run a few frames and compare the save with
 * what was planted. Across the tests, 0 is a good run, 1 a run that failed at an expectation or at
 * writing a file, and 2 arguments or input that were refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app/App.h"
#include "engine/platform/FileFaults.h"
#include "engine/platform/Files.h"
#include "engine/platform/Prefs.h"
#include "tests/support/GameRun.h"

#include <fstream>

namespace {

// One command line and its outcome. A case that leaves out the reason also demands an empty
// standard error, so a failing case should give one.
struct FlagCase {
  const char* label;
  std::vector<std::string> args;
  int exitCode;
  const char* reason = nullptr;  // a bad flag's one line on standard error; none for a good run
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.label; }

class Flags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(Flags, ExitCodes) {
  TempDir save("flags");
  std::vector<std::string> args = GetParam().args;
  // Added to every case, so that no run touches a save outside its own temporary folder.
  args.push_back("--save-dir");
  args.push_back(save.string());
  ::testing::internal::CaptureStderr();
  const int code = RunLootrun(args);
  // This ends the capture as well as reading it. GoogleTest allows one stderr capture at a time,
  // so nothing between the two calls may return early.
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, GetParam().exitCode);
  if (GetParam().reason) {
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(err.rfind("lootrun: ", 0), 0u) << err;
    // Counting newlines also checks that the message ends in one: an unterminated line would count
    // 0 and fail just as two lines would.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    // A substring is enough, so a case can name just the part that matters, such as "--seconds
    // must be between 0 and" without its upper limit.
    EXPECT_NE(err.find(GetParam().reason), std::string::npos) << err;
  } else {
    EXPECT_EQ(err, "");
  }
}

// The large numbers sit just past a type's range: 9223372036854775808 is one more than a signed
// 64-bit integer holds, 4294967296 one more than 32 unsigned bits, 2147483648 one more than a
// 32-bit int. A run's length is also checked after division: 1 second at 1e-9 is 1000000000
// frames, ten times the limit, though each flag alone is acceptable. Maps are refused for three
// separate reasons: out of range, absent from the catalogue, or coming soon; a locked map still
// starts. Labels become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, Flags,
    ::testing::Values(FlagCase{"empty_scene_ticks", {"--headless", "--frames", "30", "--seed", "3"}, 0},
                      FlagCase{"seconds", {"--headless", "--seconds", "0.5", "--dt", "0.05"}, 0},
                      FlagCase{"unknown_flag", {"--headless", "--nope"}, 2, "not expected: --nope"},
                      FlagCase{"bad_number", {"--headless", "--frames", "many"}, 2, "--frames = many"},
                      FlagCase{"negative_frames", {"--headless", "--frames", "-1"}, 2, "--frames must be between 0 and 100000000"},
                      // Every integer flag is checked against its range, never saturated or wrapped.
                      FlagCase{"frames_of_2_to_the_63", {"--headless", "--frames", "9223372036854775808"}, 2,
                               "--frames must be between 0 and 100000000"},
                      FlagCase{"frames_of_a_billion", {"--headless", "--frames", "1000000000"}, 2, "--frames must be between 0 and"},
                      FlagCase{"seed_beyond_32_bits", {"--headless", "--seed", "4294967296"}, 2, "--seed must be between 0 and 4294967295"},
                      FlagCase{"map_beyond_any_id", {"--headless", "--map", "99999999999"}, 2, "--map must be between 0 and 10000"},
                      FlagCase{"runs_beyond_int", {"--headless", "--autoplay", "--autoplay-runs", "2147483648"}, 2,
                               "--autoplay-runs must be between 0 and 1000000"},
                      FlagCase{"runs_not_a_number", {"--headless", "--autoplay", "--autoplay-runs", "two"}, 2,
                               "--autoplay-runs = two is not a whole number"},
                      FlagCase{"a_billion_tiny_steps", {"--headless", "--dt", "1e-9", "--seconds", "1"}, 2,
                               "--seconds 1 at --dt 1e-09 is more than 100000000 frames, the most a run has"},
                      FlagCase{"zero_dt", {"--headless", "--dt", "0"}, 2, "--dt must be more than 0"},
                      FlagCase{"endless_seconds", {"--headless", "--seconds", "1e300"}, 2, "--seconds must be between 0 and"},
                      FlagCase{"both_limits", {"--headless", "--frames", "1", "--seconds", "1"}, 2, "give --frames or --seconds, not both"},
                      FlagCase{"unknown_scene", {"--headless", "--scene", "Nowhere"}, 2, "no scene named 'Nowhere'"},
                      FlagCase{"unwritable_log", {"--headless", "--log", "/nonexistent/dir/x.log"}, 2,
                               "cannot open the log file '/nonexistent/dir/x.log'"},
                      // A file that opens but takes no byte is a file that cannot be written.
                      FlagCase{"full_log", {"--headless", "--frames", "2", "--scene", "Empty", "--log", "/dev/full"}, 1,
                               "cannot write the log file '/dev/full': No space left on device"},
                      FlagCase{"full_screenshot", {"--headless", "--frames", "2", "--scene", "Empty", "--screenshot", "/dev/full"}, 1,
                               "cannot write the screenshot '/dev/full'"},
                      FlagCase{"full_dump", {"--headless", "--frames", "2", "--scene", "Empty", "--dump-state", "/dev/full"}, 1,
                               "cannot write the state dump '/dev/full'"},
                      // Files that never end or never answer are refused, not read.
                      FlagCase{"settings_from_dev_zero", {"--headless", "--frames", "1", "--settings", "/dev/zero"}, 2,
                               "bad data: /dev/zero: cannot be read (not a regular file)"},
                      FlagCase{"inventory_from_dev_zero", {"--headless", "--frames", "1", "--ad-inventory", "/dev/zero"}, 2,
                               "bad data: /dev/zero: cannot be read (not a regular file)"},
                      FlagCase{"script_from_dev_zero", {"--headless", "--script", "/dev/zero"}, 2,
                               "cannot read the script '/dev/zero' (not a regular file)"},
                      FlagCase{"straight_into_a_locked_map", {"--headless", "--frames", "10", "--map", "4"}, 0},
                      FlagCase{"coming_soon_map", {"--headless", "--frames", "1", "--map", "7"}, 2, "--map 7: map 7 is coming soon"},
                      FlagCase{"unknown_map", {"--headless", "--frames", "1", "--map", "70"}, 2, "--map 70: no map 70 in the catalogue"},
                      FlagCase{"empty_map", {"--headless", "--frames", "1", "--map", ""}, 2, "--map: needs a value"},
                      FlagCase{"empty_remote_config", {"--headless", "--frames", "1", "--remote-config", ""}, 2, "--remote-config: needs a value"},
                      FlagCase{"missing_data", {"--headless", "--frames", "1", "--data-dir", "/nonexistent"}, 2,
                               "bad data: /nonexistent/"},
                      FlagCase{"engine_only_scene", {"--headless", "--frames", "3", "--scene", "Empty"}, 0}),
    [](const auto& info) { return std::string(info.param.label); });

// A script, the extra flags it is played with, and the exit code that its expectations should lead
// to.
struct ScriptCase {
  const char* label;
  std::vector<std::string> args;
  const char* script;
  int exitCode;
};

// Both bases have a member called Run, since GoogleTest's own Test class declares one. The
// using-declaration picks the runner's; without it the call in the test body would be ambiguous.
class GameScripts : public ::testing::TestWithParam<ScriptCase>, public GameRunner {
 protected:
  using GameRunner::Run;
};

// A whole headless run driven by a script whose expect lines read the game's own dump section.
TEST_P(GameScripts, ExpectReadsTheGameSection) {
  std::vector<std::string> args = Script(GetParam().script);
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  EXPECT_EQ(Run(args), GetParam().exitCode);
  // This holds for the failing case too: an expectation that does not hold must not keep the run
  // from writing its end state.
  EXPECT_TRUE(std::filesystem::exists(dir / "end.json"));
}

// The last case fails on purpose: it starts map 1 and expects index 5, so exit code 1 shows that a
// false expectation is really noticed and the zeros above it mean something.
INSTANTIATE_TEST_SUITE_P(
    Cases, GameScripts,
    ::testing::Values(ScriptCase{"home_screen", {}, "wait 0.2\n"
                                                     "expect game.eStateScene == \"SceneHome\"\n"
                                                     "expect game.map == null\n"
                                                     "expect objects[\"DataGame\"].components.DataGame.record.namePlayer == \"You\"\n",
                                 0},
                      ScriptCase{"dark_map", {"--map", "2"}, "wait 0.2\n"
                                                             "expect game.eStateScene == \"ScenePlay\"\n"
                                                             "expect game.eStateGamePlay == \"Play\"\n"
                                                             "expect game.indexMap == 2\n"
                                                             "expect game.light.dark == true\n"
                                                             "expect game.map.items[0].isSell == false\n"
                                                             "expect game.map.bosses[0].started == true\n",
                                 0},
                      // The bot plays and the script watches it: the music it heard, the run under way.
                      ScriptCase{"watching_the_bot", {"--autoplay"}, "wait 4\n"
                                                                    "expect game.eStateScene == \"ScenePlay\"\n"
                                                                    "expect objects[\"AudioManager\"].components.AudioManager.playedNames "
                                                                    "contains \"Bgm\"\n",
                                 0},
                      ScriptCase{"failed_expect", {"--map", "1"}, "wait 0.1\nexpect game.indexMap == 5\n", 1}),
    [](const auto& info) { return std::string(info.param.label); });

// The prefs file itself is valid JSON; only the record held as a string under "Data" is cut off
// after "coin":. The run must therefore load the file, fail on the record alone and carry on with
// a new player.
TEST(Save, CorruptRecordDoesNotStopTheGameAndIsKept) {
  TempDir save("corrupt");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // game starts.
  std::ofstream(save / "prefs.json") << R"({"Data": "{\"namePlayer\":\"Ann\",\"coin\":"})";
  EXPECT_EQ(RunLootrun({"--headless", "--frames", "5", "--save-dir", save.string()}), 0);
  // Opened only after the run has ended, so it reads what the game left on disk.
  PrefsStore after(save.string());
  // The damaged text must survive character for character under its own key, while "Data" now
  // holds a fresh record with the default name.
  EXPECT_EQ(after.GetString("DataUnreadable"), R"({"namePlayer":"Ann","coin":)");
  EXPECT_NE(after.GetString("Data").find(R"("namePlayer":"You")"), std::string::npos);
}

// A save file the game cannot read holds the only copy of the player's progress: a whole run that
// saves (the record is written at start and at exit) leaves it as it was. Root can read any file,
// so the denied read is acted out rather than made with chmod.
TEST(Save, UnreadablePrefsFileIsNeverSavedOver) {
  TempDir save("unreadable");
  const std::string prefs = R"({"Data": "{\"namePlayer\":\"Ann\",\"coin\":123}"})";
  std::ofstream(save / "prefs.json") << prefs;
  FileFaults::MakeUnreadable((save / "prefs.json").string());
  // Unlike the corrupt record above, which ends in 0, this run must report failure, because its
  // progress could not be stored.
  EXPECT_EQ(RunLootrun({"--headless", "--frames", "5", "--map", "1", "--save-dir", save.string()}), 1) << "the save failed";
  // Lifted before the file is read back, or the check itself would meet the acted-out fault. The
  // expectation above does not return on failure, so this line is still reached.
  FileFaults::Reset();
  EXPECT_EQ(Files::Read((save / "prefs.json").string()), prefs);
  // The refused save must not leave a backup beside the original either.
  EXPECT_FALSE(std::filesystem::exists(save / "prefs.json.bak"));
}

}  // namespace
