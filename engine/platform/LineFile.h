#pragma once
// A file that a long session appends to one line at a time (the log, the records the service
// stand-ins write). Each line is written and flushed at once, so a crash cuts at most the last one
// short. At the size limit the file becomes FILE.1 (replacing the one before) and a new FILE
// starts: a session keeps at most two files, the newest lines always in FILE. Only a regular file
// is renamed; a device or a pipe (--log /dev/stdout) is written without a limit.
// Not thread-safe: a caller that writes from several threads holds its own lock.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

class LineFile {
 public:
  explicit LineFile(size_t rotateBytes) : rotateBytes_(rotateBytes) {}
  ~LineFile() { Close(); }
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  /// Opens `path` for appending (a file open before is closed first). False, with the reason in
  /// failure(), when it cannot be opened.
  bool Open(const std::string& path);
  /// Opens `path` as a new file: a regular file is emptied and its FILE.1 removed, so what it holds
  /// is this session's alone. A link, a device or a pipe is appended to as Open does (a shell's
  /// `>>` behind /dev/stdout keeps what it had).
  bool OpenNew(const std::string& path);
  /// Writes `line` and a newline. False when it could not be written: the file is closed then
  /// (every later line would fail too) and failure() says why.
  bool Append(std::string_view line);
  /// False when closing lost what was written (failure() says why).
  bool Close();
  bool isOpen() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  /// Why the file could not be opened or written; empty while it could.
  const std::string& failure() const { return failure_; }
  void SetRotateBytes(size_t bytes) { rotateBytes_ = bytes; }

 private:
  void Rotate();
  bool OpenWith(const std::string& path, const char* mode);
  std::FILE* file_ = nullptr;
  std::string path_;
  std::string failure_;
  size_t rotateBytes_;
  size_t written_ = 0;
  bool rotates_ = false;
};
