#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/platform/FileFaults.h"
#include "engine/platform/Log.h"

namespace fs = std::filesystem;

namespace {
struct Faults {
  bool failBeforeRename = false;
  std::string unreadable;  // normalised path
};
Faults& TheFaults() {
  static Faults f;
  return f;
}
std::string Normal(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// All of `content` to `fd`; 0, or the errno of the write that failed.
int WriteAll(int fd, const std::string& content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return 0;
}
}  // namespace

void FileFaults::FailBeforeRename(bool on) { TheFaults().failBeforeRename = on; }
void FileFaults::MakeUnreadable(const std::string& path) { TheFaults().unreadable = path.empty() ? "" : Normal(path); }
void FileFaults::Reset() { TheFaults() = Faults(); }

std::optional<std::string> Files::Read(const std::string& path, std::string* why, size_t maxBytes) {
  auto fail = [&](const std::string& reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (!TheFaults().unreadable.empty() && Normal(path) == TheFaults().unreadable) return fail(std::strerror(EACCES));
  // Non-blocking, so that opening a FIFO without a writer returns at once; it is refused below.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return fail(std::strerror(errno));
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    int err = errno;
    ::close(fd);
    return fail(std::strerror(err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail("not a regular file");
  }
  auto tooLarge = [&] {
    ::close(fd);
    return fail("larger than " + SizeText(maxBytes));
  };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
  std::string out;
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      int err = errno;
      ::close(fd);
      return fail(std::strerror(err));
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (out.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

std::string Files::SizeText(size_t bytes) {
  if (bytes >= (size_t{1} << 20) && bytes % (size_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + " bytes";
}

bool Files::Write(const std::string& path, const std::string& content) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int err = fd < 0 ? errno : WriteAll(fd, content);
  if (fd >= 0 && ::close(fd) != 0 && err == 0) err = errno;
  if (err == 0) return true;
  LogError("files: cannot write '" + path + "': " + std::strerror(err));
  return false;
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
// Sets errno to the first failure, as the caller reports it.
bool WriteAndSync(const std::string& path, const std::string& content) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  int err = WriteAll(fd, content);
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  errno = err;
  return err == 0;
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
  if (TheFaults().failBeforeRename) return false;
  if (!backup.empty() && Exists(path)) {
    // A file that cannot be read has no copy anywhere: replacing it would lose it.
    std::string why;
    auto old = Read(path, &why);
    if (!old) {
      LogError("files: '" + path + "' exists but cannot be read (" + why + "); it is not replaced");
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
    // The backup goes through its own temporary file, so a crash here leaves both files whole.
    const std::string btmp = backup + ".tmp";
    if (WriteAndSync(btmp, *old)) {
      if (::rename(btmp.c_str(), backup.c_str()) != 0) LogWarning("files: cannot keep backup '" + backup + "'");
    }
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    LogError("files: cannot replace '" + path + "': " + std::strerror(errno));
    return false;
  }
  SyncDir(path);
  return true;
}
