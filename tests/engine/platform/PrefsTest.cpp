/*
 * Checks how PrefsStore loads, saves and recovers its record, and how Files::WriteAtomic treats
 * the file it is about to replace. The tests put prefs.json and prefs.json.bak on disk, open a
 * store on the folder and judge it by its values, its log lines and the files left behind. A store
 * loads while it is being constructed, so files, faults and the LogCapture must be in place before
 * it. A second store on the same folder plays the part of the program's next start.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include <filesystem>
#include <fstream>

#include "engine/platform/FileFaults.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a fresh temporary root. The prefs folder inside it is not created here, so a
// test that begins with Save also checks that the store makes its own folder.
class PrefsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = root / "prefs";  // made by the first save or Write
  }
  // Runs even when an ASSERT ends the test early, so an injected fault does not leak into the next
  // one.
  void TearDown() override { FileFaults::Reset(); }
  void Write(const std::string& name, const std::string& text) {
    fs::create_directories(dir);
    std::ofstream(dir / name) << text;
  }
  TempDir root{"prefs"};
  fs::path dir;
};

TEST_F(PrefsFiles, RoundTripOfEveryType) {
  {
    // This store is gone before the next one opens, so the values read afterwards must have come
    // from disk.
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

TEST_F(PrefsFiles, NumbersBeyondTheirTypeReadAsTheFallback) {
  // All three are valid JSON, so the file loads; the values just do not fit. The largest int is
  // 2147483647 and the largest float about 3.4e38.
  Write("prefs.json", R"({"big": 9999999999, "huge": 18446744073709551615, "far": 1e300})");
  PrefsStore p(dir.string());
  EXPECT_EQ(p.GetInt("big", 5), 5) << "not truncated into another number";
  EXPECT_EQ(p.GetInt("huge", 5), 5);
  EXPECT_EQ(p.GetFloat("far", 0.5f), 0.5f);
}

TEST_F(PrefsFiles, SaveInterruptedBeforeRenameKeepsPreviousRecord) {
  {
    PrefsStore p(dir.string());
    p.SetInt("level", 1);
    ASSERT_TRUE(p.Save());
    p.SetInt("level", 2);
    // Makes the save stop after its temporary file is written and before that file takes the place
    // of prefs.json.
    FileFaults::FailBeforeRename(true);
    EXPECT_FALSE(p.Save());
    FileFaults::FailBeforeRename(false);
  }
  EXPECT_TRUE(fs::exists(dir / "prefs.json.tmp")) << "the half-done write is left where a crash leaves it";
  // Planted by hand and cut off, so it would not parse if the store tried to use it.
  Write("prefs.json.bak.tmp", "{\"level\": 0");  // a backup's write cut short too
  LogCapture log;
  PrefsStore again(dir.string());
  // Level 2 existed only in the failed save, so reading 1 shows that the leftover was discarded
  // and not adopted.
  EXPECT_EQ(again.GetInt("level"), 1);
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp")) << "the next start removes the leftover";
  EXPECT_FALSE(fs::exists(dir / "prefs.json.bak.tmp"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "left by a save that did not finish"));
}

TEST_F(PrefsFiles, EverySaveKeepsTheOneBeforeAsBackup) {
  PrefsStore p(dir.string());
  p.SetInt("n", 1);
  ASSERT_TRUE(p.Save());
  p.SetInt("n", 2);
  ASSERT_TRUE(p.Save());
  // By now prefs.json holds 2, and the backup must still hold the first record with 1.
  auto bak = Files::Read((dir / "prefs.json.bak").string());
  ASSERT_TRUE(bak);
  EXPECT_NE(bak->find("1"), std::string::npos);
}

// A row expects -1 when neither file is usable; that is the fallback the test passes, and no file
// contains it.
struct CorruptCase {
  const char* label;
  const char* main;
  const char* backup;  // null: no backup file
  int expected;        // value of "n" after loading
};

// Parses, but printing it back would recurse once per level and overflow the stack.
const std::string kTooDeep = "{\"x\": " + std::string(100000, '[') + std::string(100000, ']') + "}";

// Uses WithParamInterface because PrefsFiles already derives from Test; TestWithParam would bring
// in a second Test base.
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
  // Saving must work again after the recovery and must carry the recovered values along: with the
  // truncated file, n is 4 from the backup and is still 4 when read back beside the new m.
  p.SetInt("m", 1);
  EXPECT_TRUE(p.Save());
  PrefsStore reread(dir.string());
  EXPECT_EQ(reread.GetInt("n", -1), k.expected);
}

// The array row is valid JSON, but its root is no object, so it is handled like broken text. The
// pointer from c_str() stays valid because the string it belongs to lives at namespace scope.
INSTANTIATE_TEST_SUITE_P(Cases, CorruptPrefs,
                         ::testing::Values(CorruptCase{"truncated_with_backup", "{\"n\": 5", "{\"n\": 4}", 4},
                                           CorruptCase{"garbage_no_backup", "\x01\x02 not json", nullptr, -1},
                                           CorruptCase{"array_not_object", "[1,2]", "{\"n\": 3}", 3},
                                           CorruptCase{"both_bad", "{", "{", -1},
                                           CorruptCase{"nested_too_deep", kTooDeep.c_str(), "{\"n\": 2}", 2}),
                         [](const auto& info) { return std::string(info.param.label); });

// The record stored as an object, with a name that holds a lone surrogate: that one value goes,
// the progress beside it stays (the whole file used to be set aside for the older backup).
TEST_F(PrefsFiles, ATextValueThatDoesNotReadCostsOnlyItself) {
  // In a raw string the backslashes reach the JSON text as they are, so the parser sees the escape
  // of a low surrogate without its high half.
  const std::string main = R"({"n": 5, "Data": {"namePlayer": "\udc80", "coin": 120}, "\udc80key": 1})";
  Write("prefs.json", main);
  Write("prefs.json.bak", R"({"n": 4})");
  LogCapture log;
  PrefsStore p(dir.string());
  // 5 is the main file's value; 4 would mean that the store had gone back to the backup.
  EXPECT_EQ(p.GetInt("n"), 5);
  // The unreadable text becomes null in its place, and its neighbour keeps its value.
  EXPECT_EQ(p.GetValue("Data"), (nlohmann::json{{"namePlayer", nullptr}, {"coin", 120}}));
  EXPECT_EQ(p.GetInt("\xef\xbf\xbdkey"), 1) << "a key keeps its place, with U+FFFD for what does not read";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "'Data.namePlayer'"));
  ASSERT_FALSE(p.setAsidePath().empty());
  // The loaded record has lost a value, so the original text is kept aside whole before a save can
  // replace it.
  EXPECT_EQ(Files::Read(p.setAsidePath()), main);
  ASSERT_TRUE(p.Save());
  EXPECT_EQ(PrefsStore(dir.string()).GetInt("n"), 5);
}

// The file named in unreadable must have its text in the same row, since the test reads it before
// locking it. In the last row the locked file is the backup, so nothing can be loaded and -1 is
// expected.
struct UnreadableCase {
  const char* label;
  const char* main;    // null: no main file
  const char* backup;  // null: no backup file
  const char* unreadable;
  int expected;        // value of "n" while running
};

class UnreadablePrefs : public PrefsFiles, public ::testing::WithParamInterface<UnreadableCase> {};

// A file that exists but cannot be read (no permission) holds the only copy of what it holds.
TEST_P(UnreadablePrefs, NeverSavedOverAndSetAsideOnceReadable) {
  const UnreadableCase& k = GetParam();
  if (k.main) Write("prefs.json", k.main);
  if (k.backup) Write("prefs.json.bak", k.backup);
  const std::string locked = (dir / k.unreadable).string();
  // Taken before the fault is set, for comparison with the copy set aside at the end.
  const std::string kept = *Files::Read(locked);
  FileFaults::MakeUnreadable(locked);
  LogCapture log;
  PrefsStore p(dir.string());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be read"));
  EXPECT_TRUE(p.saveRefused());
  EXPECT_EQ(p.GetInt("n", -1), k.expected);
  p.SetInt("n", 7);
  // Refused saves are repeated to show that the store stays locked and logs its complaint once.
  EXPECT_FALSE(p.Save());
  EXPECT_FALSE(p.Save());
  EXPECT_EQ(log.Count("still cannot be read"), 1u) << "one line, not one per save";
  FileFaults::Reset();
  // An empty optional stands for a file that does not exist, so a refused save must not create a
  // missing prefs.json either.
  EXPECT_EQ(Files::Read((dir / "prefs.json").string()), k.main ? std::optional<std::string>(k.main) : std::nullopt);
  EXPECT_EQ(Files::Read((dir / "prefs.json.bak").string()), k.backup ? std::optional<std::string>(k.backup) : std::nullopt);
  // Readable again: it goes aside whole before anything is written.
  ASSERT_TRUE(p.Save());
  EXPECT_EQ(Files::Read(p.setAsidePath()), kept);
  // The 7 was set while saving was refused; it stayed in memory and reaches the disk with the
  // first save that works.
  EXPECT_EQ(PrefsStore(dir.string()).GetInt("n"), 7);
}

const char* kRecord = R"({"Data": "{\"coin\":123}", "n": 1})";
INSTANTIATE_TEST_SUITE_P(Cases, UnreadablePrefs,
                         ::testing::Values(UnreadableCase{"no_backup", kRecord, nullptr, "prefs.json", -1},
                                           UnreadableCase{"with_backup", kRecord, "{\"n\": 4}", "prefs.json", 4},
                                           UnreadableCase{"only_a_backup", nullptr, kRecord, "prefs.json.bak", -1}),
                         [](const auto& info) { return std::string(info.param.label); });

// A prefs file that is a FIFO blocked the start for ever, one that links to /dev/zero ended it
// with bad_alloc: neither is read, and as with any file that cannot be read, neither is saved over.
TEST_F(PrefsFiles, AFileThatIsNotARegularOneOrTooLargeIsNeitherReadNorSavedOver) {
  struct Case {
    const char* label;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"fifo", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }},
      {"link_to_dev_zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"too_large",
       [](const fs::path& p) {
         // Begins as a valid empty object and grows to one byte over the limit, the smallest size
         // that must be refused.
         std::ofstream(p) << "{}";
         fs::resize_file(p, PrefsStore::kMaxFileBytes + 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears what the previous case left. Removing a symlink this way deletes the link and not the
    // device it points to.
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(dir / "prefs.json");
    LogCapture log;
    PrefsStore p(dir.string());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be read"));
    EXPECT_TRUE(p.saveRefused());
    p.SetInt("n", 1);
    EXPECT_FALSE(p.Save());
    // symlink_status looks at the entry itself and does not follow a link. A save that renamed a
    // new file over it would have turned the FIFO or the link into a regular file.
    EXPECT_EQ(fs::symlink_status(dir / "prefs.json").type(), c.label == std::string("fifo") ? fs::file_type::fifo
                                                             : c.label == std::string("too_large") ? fs::file_type::regular
                                                                                                   : fs::file_type::symlink);
  }
}

TEST_F(PrefsFiles, AtomicWriteNeverReplacesAFileItCannotBackUp) {
  Write("f.json", "old");
  const std::string path = (dir / "f.json").string();
  FileFaults::MakeUnreadable(path);
  // The old text has to reach the backup path before it may be replaced; as it cannot be read, the
  // call fails and the target stays as it was.
  EXPECT_FALSE(Files::WriteAtomic(path, "new", path + ".bak"));
  FileFaults::Reset();
  EXPECT_EQ(Files::Read(path), "old");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(PrefsFiles, OnlyBackupLeftIsUsed) {
  Write("prefs.json.bak", "{\"n\": 9}");
  // A missing main file is no fault when a backup exists: the store starts from the backup's
  // values.
  PrefsStore p(dir.string());
  EXPECT_EQ(p.GetInt("n"), 9);
}

}  // namespace
