#include "engine/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/Log.h"

namespace fs = std::filesystem;

std::optional<std::string> Files::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

bool Files::EnsureDir(const std::string& dir) {
  if (dir.empty()) return true;
  std::error_code ec;
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec);
}

std::string Files::Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  return (fs::path(dir) / name).string();
}

namespace {
bool WriteAndSync(const std::string& path, const std::string& content) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

void SyncDir(const std::string& file) {
  const fs::path parent = fs::path(file).parent_path();
  const std::string dir = parent.empty() ? std::string(".") : parent.string();
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}
}  // namespace

bool Files::WriteAtomic(const std::string& path, const std::string& content, const std::string& backup) {
  const std::string tmp = path + ".tmp";
  if (!WriteAndSync(tmp, content)) {
    LogError("files: cannot write '" + tmp + "': " + std::strerror(errno));
    std::error_code ec;
    fs::remove(tmp, ec);
    return false;
  }
  if (failBeforeRename) return false;
  if (!backup.empty() && Exists(path)) {
    // The backup goes through its own temporary file, so a crash here leaves both files whole.
    if (auto old = Read(path)) {
      const std::string btmp = backup + ".tmp";
      if (WriteAndSync(btmp, *old)) {
        if (::rename(btmp.c_str(), backup.c_str()) != 0) LogWarning("files: cannot keep backup '" + backup + "'");
      }
    }
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    LogError("files: cannot replace '" + path + "': " + std::strerror(errno));
    return false;
  }
  SyncDir(path);
  return true;
}
