#pragma once
// Log lines to standard error and, when set, a log file. Safe to call from any thread.
// Tests read what was logged through a LogCapture.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

namespace Logging {
/// Appends every line to this file from now on; false (and a log line) when it cannot be opened.
/// A regular file that reaches kRotateBytes is kept as FILE.1 (replacing the one before) and a new
/// FILE starts, so a long session keeps at most two files.
bool SetFile(const std::string& path);
/// As SetFile, but the file starts empty (LineFile::OpenNew): the log of one run.
bool SetNewFile(const std::string& path);
void CloseFile();
constexpr size_t kRotateBytes = size_t{8} << 20;
/// For tests: rotate at this many bytes instead.
void SetRotateBytes(size_t bytes);
/// Why a line could not be written to the log file (it was closed then); empty while every line was.
std::string FileFailure();
/// Standard error on or off (tests turn it off to keep their output short).
void SetStderr(bool on);
/// Lowest level written to standard error; the file and the captures get everything.
void SetStderrLevel(LogLevel level);
const char* LevelName(LogLevel level);
}  // namespace Logging

/// Records every line logged while it exists (nestable).
class LogCapture {
 public:
  struct Entry {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Entry> Entries() const;
  /// True when a line at `level` (or any level when omitted) contains `fragment`.
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear();

 private:
  friend void LogAt(LogLevel, std::string_view);
  void Add(LogLevel level, std::string_view text);
  mutable std::mutex mu_;
  std::vector<Entry> entries_;
};

void LogAt(LogLevel level, std::string_view message);
