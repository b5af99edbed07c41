#pragma once
// Small file helpers shared by the stores that must survive a crash in the middle of a write.
#include <optional>
#include <string>

namespace Files {
/// The most a file may hold when the reader names no limit of its own.
constexpr size_t kDefaultMaxBytes = size_t{16} << 20;
/// The whole file, or nothing when it cannot be read (the reason in `why`, when given). Only a
/// regular file is read, and only up to `maxBytes`: a FIFO would block the start for ever and
/// /dev/zero never ends, so either is refused with its reason, as is a larger file.
std::optional<std::string> Read(const std::string& path, std::string* why = nullptr, size_t maxBytes = kDefaultMaxBytes);
/// Writes `content` to `path` in place (no temporary file: the path may be a device or a pipe);
/// false, with a log line naming the file and the reason, when any of it cannot be written.
bool Write(const std::string& path, const std::string& content);
/// "16 MiB", "64 KiB", "100 bytes": a limit as messages name it.
std::string SizeText(size_t bytes);
/// Writes `path` atomically: a temporary file beside it is written, flushed to disk and renamed over
/// it, so a reader sees either the old or the new content. With `backup`, the previous file is first
/// copied to `backup`; a previous file that exists but cannot be read is never replaced. False (and
/// a log line) on failure; the old file is then untouched.
bool WriteAtomic(const std::string& path, const std::string& content, const std::string& backup = "");
bool Exists(const std::string& path);
/// Creates the folder and its parents; true when it exists afterwards.
bool EnsureDir(const std::string& dir);
std::string Join(const std::string& dir, const std::string& name);
}  // namespace Files
