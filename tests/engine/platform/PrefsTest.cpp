#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"

namespace fs = std::filesystem;

namespace {

class PrefsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("lootrun-prefs-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override {
    Files::failBeforeRename = false;
    fs::remove_all(dir);
  }
  void Write(const std::string& name, const std::string& text) {
    fs::create_directories(dir);
    std::ofstream(dir / name) << text;
  }
  fs::path dir;
};

TEST_F(PrefsFiles, RoundTripOfEveryType) {
  {
    PrefsStore p(dir.string());
    p.SetInt("coins", 120);
    p.SetFloat("volume", 0.25f);
    p.SetString("name", "Zoë \"the\" \\ fox");
    ASSERT_TRUE(p.Save());
  }
  PrefsStore p(dir.string());
  EXPECT_EQ(p.GetInt("coins"), 120);
  EXPECT_FLOAT_EQ(p.GetFloat("volume"), 0.25f);
  EXPECT_EQ(p.GetString("name"), "Zoë \"the\" \\ fox");
  EXPECT_TRUE(p.HasKey("coins"));
  p.DeleteKey("coins");
  EXPECT_FALSE(p.HasKey("coins"));
  EXPECT_EQ(p.GetInt("coins", 7), 7);
  EXPECT_EQ(p.GetInt("name", 3), 3) << "a key of another type reads as the fallback";
}

TEST_F(PrefsFiles, SaveInterruptedBeforeRenameKeepsPreviousRecord) {
  {
    PrefsStore p(dir.string());
    p.SetInt("level", 1);
    ASSERT_TRUE(p.Save());
    p.SetInt("level", 2);
    Files::failBeforeRename = true;
    EXPECT_FALSE(p.Save());
    Files::failBeforeRename = false;
  }
  EXPECT_TRUE(fs::exists(dir / "prefs.json.tmp")) << "the half-done write is left where a crash leaves it";
  PrefsStore again(dir.string());
  EXPECT_EQ(again.GetInt("level"), 1);
}

TEST_F(PrefsFiles, EverySaveKeepsTheOneBeforeAsBackup) {
  PrefsStore p(dir.string());
  p.SetInt("n", 1);
  ASSERT_TRUE(p.Save());
  p.SetInt("n", 2);
  ASSERT_TRUE(p.Save());
  auto bak = Files::Read((dir / "prefs.json.bak").string());
  ASSERT_TRUE(bak);
  EXPECT_NE(bak->find("1"), std::string::npos);
}

struct CorruptCase {
  const char* label;
  const char* main;
  const char* backup;  // null: no backup file
  int expected;        // value of "n" after loading
};

class CorruptPrefs : public PrefsFiles, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptPrefs, SetAsideLoggedAndStartsFromBackupOrEmpty) {
  const CorruptCase& k = GetParam();
  Write("prefs.json", k.main);
  if (k.backup) Write("prefs.json.bak", k.backup);
  LogCapture log;
  PrefsStore p(dir.string());
  EXPECT_EQ(p.GetInt("n", -1), k.expected);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "does not parse"));
  ASSERT_FALSE(p.setAsidePath().empty());
  auto kept = Files::Read(p.setAsidePath());
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, k.main) << "the unreadable file is kept, byte for byte";
  p.SetInt("m", 1);
  EXPECT_TRUE(p.Save());
  PrefsStore reread(dir.string());
  EXPECT_EQ(reread.GetInt("n", -1), k.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CorruptPrefs,
                         ::testing::Values(CorruptCase{"truncated_with_backup", "{\"n\": 5", "{\"n\": 4}", 4},
                                           CorruptCase{"garbage_no_backup", "\x01\x02 not json", nullptr, -1},
                                           CorruptCase{"array_not_object", "[1,2]", "{\"n\": 3}", 3},
                                           CorruptCase{"both_bad", "{", "{", -1}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(PrefsFiles, OnlyBackupLeftIsUsed) {
  Write("prefs.json.bak", "{\"n\": 9}");
  PrefsStore p(dir.string());
  EXPECT_EQ(p.GetInt("n"), 9);
}

}  // namespace
