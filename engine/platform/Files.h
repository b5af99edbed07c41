#pragma once
// Small file helpers shared by the stores that must survive a crash in the middle of a write.
#include <optional>
#include <string>

namespace Files {
/// The whole file, or nothing when it cannot be read (the reason in `why`, when given).
std::optional<std::string> Read(const std::string& path, std::string* why = nullptr);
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
