#include "engine/platform/Log.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
struct LogState {
  std::mutex mu;
  FILE* file = nullptr;
  std::string path;
  bool rotates = false;   // a regular file; a device or a pipe is never renamed
  size_t written = 0;     // bytes in the current file
  size_t rotateAt = Logging::kRotateBytes;
  std::string failure;    // why the file could not be written; empty while it can
  bool toStderr = true;
  LogLevel stderrLevel = LogLevel::Info;
  std::vector<LogCapture*> captures;
};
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

bool Logging::SetFile(const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "a");
  {
    std::lock_guard<std::mutex> lock(State().mu);
    if (f) {
      LogState& s = State();
      if (s.file) std::fclose(s.file);
      s.file = f;
      s.path = path;
      s.failure.clear();
      struct stat st {};
      s.rotates = ::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode);
      s.written = s.rotates ? static_cast<size_t>(st.st_size) : 0;
    }
  }
  if (!f) LogError("log: cannot open log file '" + path + "'");
  return f != nullptr;
}

void Logging::CloseFile() {
  std::lock_guard<std::mutex> lock(State().mu);
  LogState& s = State();
  if (s.file && std::fclose(s.file) != 0 && s.failure.empty()) s.failure = std::strerror(errno);
  s.file = nullptr;
}

std::string Logging::FileFailure() {
  std::lock_guard<std::mutex> lock(State().mu);
  return State().failure;
}

void Logging::SetRotateBytes(size_t bytes) {
  std::lock_guard<std::mutex> lock(State().mu);
  State().rotateAt = bytes;
}

void Logging::SetStderr(bool on) {
  std::lock_guard<std::mutex> lock(State().mu);
  State().toStderr = on;
}

void Logging::SetStderrLevel(LogLevel level) {
  std::lock_guard<std::mutex> lock(State().mu);
  State().stderrLevel = level;
}

namespace {
// A long session's log is kept to two files: at the limit the file becomes FILE.1 (the one
// before is dropped) and a new FILE starts. Called with the lock held.
void Rotate(LogState& s) {
  std::fclose(s.file);
  const std::string kept = s.path + ".1";
  std::rename(s.path.c_str(), kept.c_str());
  s.file = std::fopen(s.path.c_str(), "a");
  s.written = 0;
  if (!s.file) s.failure = std::string("cannot reopen after keeping '") + kept + "': " + std::strerror(errno);
}

// The line goes to the file; a failed write closes it (every later one would fail too) and
// returns the reason once.
std::string WriteToFile(LogState& s, const char* prefix, std::string_view message) {
  const int n = std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
  if (n < 0 || std::fflush(s.file) != 0) {
    s.failure = std::strerror(errno);
    std::fclose(s.file);
    s.file = nullptr;
    return s.failure;
  }
  s.written += static_cast<size_t>(n);
  if (s.rotates && s.written >= s.rotateAt) Rotate(s);
  return s.file ? "" : s.failure;
}
}  // namespace

void LogAt(LogLevel level, std::string_view message) {
  LogState& s = State();
  std::string failed, path;
  {
    std::lock_guard<std::mutex> lock(s.mu);
    const char* prefix = level == LogLevel::Error ? "[error] " : level == LogLevel::Warning ? "[warning] " : "";
    if (s.toStderr && level >= s.stderrLevel)
      std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    if (s.file) {
      failed = WriteToFile(s, prefix, message);
      path = s.path;
    }
    for (LogCapture* c : s.captures) c->Add(level, message);
  }
  // The file is closed by now, so this line goes only to standard error and the captures.
  if (!failed.empty()) LogError("log: cannot write the log file '" + path + "' (" + failed + "); it is closed");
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

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard<std::mutex> lock(mu_);
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return e.level == level && e.text.find(fragment) != std::string::npos; });
}

size_t LogCapture::Count(std::string_view fragment) const {
  std::lock_guard<std::mutex> lock(mu_);
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [&](const Entry& e) { return e.text.find(fragment) != std::string::npos; }));
}

void LogCapture::Clear() {
  std::lock_guard<std::mutex> lock(mu_);
  entries_.clear();
}
