/*
 * Sends a line to up to three places: standard error, a LineFile and the live LogCapture objects.
 * One LogState holds the settings, the file and the capture list behind a single mutex. Log,
 * LogWarning and LogError all pass through LogAt, which holds that mutex for the whole delivery.
 * Captures register in their constructor and leave in their destructor, and each guards its own
 * entries with a second mutex that LogAt takes after the first.
 */
#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/LineFile.h"

namespace {
struct LogState {
  std::mutex mu;
  LineFile file{Logging::kRotateBytes};
  bool toStderr = true;
  LogLevel stderrLevel = LogLevel::Info;
  std::vector<LogCapture*> captures;
};
// Built on first use, so a line logged during another file's static initialization finds it ready.
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* Logging::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

namespace {
bool OpenLogFile(const std::string& path, bool fresh) {
  bool ok;
  {
    std::lock_guard<std::mutex> lock(State().mu);
    ok = fresh ? State().file.OpenNew(path) : State().file.Open(path);
  }
  // LogError takes the same mutex, which is not recursive, so it is called only after the block
  // above has released it.
  if (!ok) LogError("log: cannot open log file '" + path + "'");
  return ok;
}
}  // namespace

bool Logging::SetFile(const std::string& path) { return OpenLogFile(path, false); }
bool Logging::SetNewFile(const std::string& path) { return OpenLogFile(path, true); }

void Logging::CloseFile() {
  std::lock_guard<std::mutex> lock(State().mu);
  State().file.Close();
}

std::string Logging::FileFailure() {
  std::lock_guard<std::mutex> lock(State().mu);
  return State().file.failure();
}

void Logging::SetRotateBytes(size_t bytes) {
  std::lock_guard<std::mutex> lock(State().mu);
  State().file.SetRotateBytes(bytes);
}

void Logging::SetStderr(bool on) {
  std::lock_guard<std::mutex> lock(State().mu);
  State().toStderr = on;
}

void Logging::SetStderrLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(State().mu);
  State().stderrLevel = level;
}

void LogAt(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::string failed;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    const char* prefix = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "";
    // A string_view need not end in a null, so its length is passed to fprintf as the precision.
    if (s.toStderr && level >= s.stderrLevel)
      std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    if (s.file.isOpen() && !s.file.Append(std::string(prefix).append(message)))
      failed = "log: cannot write the log file '" + s.file.path() + "' (" + s.file.failure() + "); it is closed";
    // A capture's destructor needs the mutex held here, so a capture cannot leave the list during
    // this loop.
    for (LogCapture* c : s.captures) c->Add(level, message);
  }
  // The file is closed by now, so this line goes only to standard error and the captures.
  if (!failed.empty()) LogError(failed);
}

void Log(std::string_view message) { LogAt(LogLevel::Info, message); }
void LogWarning(std::string_view message) { LogAt(LogLevel::Warning, message); }
void LogError(std::string_view message) { LogAt(LogLevel::Error, message); }

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(State().mu);
  State().captures.push_back(this);
}

LogCapture::~LogCapture() {
  std::lock_guard<std::mutex> lock(State().mu);
  auto& v = State().captures;
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
  std::lock_guard<std::mutex> lock(mu_);
  entries_.push_back({level, std::string(text)});
}

std::vector<LogCapture::Entry> LogCapture::Entries() const {
  std::lock_guard<std::mutex> lock(mu_);
  return entries_;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// The level must match exactly: an error line is not found when Warning is asked for.
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard<std::mutex> lock(mu_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.level == level && e.text.find(fragment) != std::string::npos; });
}

// Counts lines, not occurrences: a line holding the fragment twice adds one, and an empty fragment
// matches every line.
size_t LogCapture::Count(std::string_view fragment) const {
  std::lock_guard<std::mutex> lock(mu_);
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [&](const Entry& e) { return e.text.find(fragment) != std::string::npos; }));
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(mu_);
  entries_.clear();
}
