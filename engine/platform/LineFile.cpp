/*
 * Writes lines to one stdio stream and counts bytes to decide when to rotate. Open and OpenNew
 * both end in OpenWith, which sets the starting count; Append adds to it and calls Rotate once the
 * limit is reached. The first failure stays in failure_ until the next open.
 */
#include "engine/platform/LineFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

bool LineFile::Open(const std::string& path) { return OpenWith(path, "a"); }

bool LineFile::OpenNew(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a link to a regular file is appended to, not emptied.
  const bool absent = ::lstat(path.c_str(), &st) != 0 && errno == ENOENT;
  if (!absent && !S_ISREG(st.st_mode)) return OpenWith(path, "a");
  const std::string kept = path + ".1";
  if (::lstat(kept.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(kept.c_str());
  return OpenWith(path, "w");
}

bool LineFile::OpenWith(const std::string& path, const char* mode) {
  Close();
  path_ = path;
  failure_.clear();
  file_ = std::fopen(path.c_str(), mode);
  if (!file_) {
    failure_ = std::strerror(errno);
    return false;
  }
  struct stat st {};
  rotates_ = ::fstat(::fileno(file_), &st) == 0 && S_ISREG(st.st_mode);
  written_ = rotates_ ? static_cast<size_t>(st.st_size) : 0;
  return true;
}

bool LineFile::Append(std::string_view line) {
  if (!file_) return false;
  const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fputc('\n', file_) != EOF &&
                  std::fflush(file_) == 0;
  if (!ok) {
    // errno is read before fclose, which may change it.
    failure_ = std::strerror(errno);
    std::fclose(file_);
    file_ = nullptr;
    return false;
  }
  written_ += line.size() + 1;
  // Checked after the write: with a limit of 100, a 15-character line after 90 bytes makes 106,
  // then rotates.
  if (rotates_ && written_ >= rotateBytes_) Rotate();
  return file_ != nullptr;
}

void LineFile::Rotate() {
  std::fclose(file_);
  const std::string kept = path_ + ".1";
  std::rename(path_.c_str(), kept.c_str());
  file_ = std::fopen(path_.c_str(), "a");
  written_ = 0;
  if (!file_) failure_ = "cannot start a new file after keeping '" + kept + "': " + std::strerror(errno);
}

bool LineFile::Close() {
  if (!file_) return failure_.empty();
  const bool ok = std::fclose(file_) == 0;
  file_ = nullptr;
  if (!ok && failure_.empty()) failure_ = std::strerror(errno);
  return ok;
}
