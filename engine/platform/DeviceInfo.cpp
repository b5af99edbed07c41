/*
 * Keeps the screen density and a device id of 16 lowercase hex digits behind one mutex. SecureId
 * answers from the override, else from the id cached for the current save folder, else from the
 * file there, and makes a new id when none of these serves. With no save folder the id lives in
 * memory only.
 */
#include "engine/platform/DeviceInfo.h"

#include <cctype>
#include <mutex>
#include <random>

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace {
struct DeviceState {
  std::mutex mu;
  float density = 1;
  std::optional<std::string> idOverride;
  std::string memoryId;     // used while no save folder is set
  std::string cachedFor;    // save folder the cached id belongs to
  std::string cachedId;
};
DeviceState& S() {
  static DeviceState s;
  return s;
}

bool WellFormed(const std::string& id) {
  if (id.size() != 16) return false;
  for (unsigned char c : id)
    if (!std::isxdigit(c) || std::isupper(c)) return false;
  return true;
}

std::string NewId() {
  std::random_device rd;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id(16, '0');
  for (char& c : id) c = "0123456789abcdef"[digit(rd)];
  return id;
}
}  // namespace

float DeviceInfo::density() {
  std::lock_guard<std::mutex> lock(S().mu);
  return S().density;
}

void DeviceInfo::SetDensity(float density) {
  std::lock_guard<std::mutex> lock(S().mu);
  S().density = density;
}

void DeviceInfo::SetSecureIdOverride(std::optional<std::string> id) {
  std::lock_guard<std::mutex> lock(S().mu);
  S().idOverride = std::move(id);
}

std::string DeviceInfo::SecureId() {
  // Held to the end, file work included, so that two threads asking at once cannot make two
  // different ids.
  std::lock_guard<std::mutex> lock(S().mu);
  DeviceState& s = S();
  if (s.idOverride) return *s.idOverride;
  const std::string dir = Application::persistentDataPath();
  if (dir.empty()) {
    if (s.memoryId.empty()) s.memoryId = NewId();
    return s.memoryId;
  }
  if (s.cachedFor == dir && !s.cachedId.empty()) return s.cachedId;
  const std::string path = Files::Join(dir, "device_id");
  std::string id;
  if (auto text = Files::Read(path, nullptr, 1024)) {  // an id is 36 characters
    // A stored id is 16 digits and a newline, 17 bytes; trimming brings it back to the 16 that
    // WellFormed asks for.
    id = *text;
    while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
    if (!WellFormed(id)) {
      LogWarning("device: the stored device id is malformed; a new one replaces it");
      id.clear();
    }
  }
  if (id.empty()) {
    id = NewId();
    if (!Files::EnsureDir(dir) || !Files::WriteAtomic(path, id + "\n"))
      LogWarning("device: cannot keep the device id in the save folder; it lasts this run only");
  }
  // Cached even when the write failed, so later calls in this run with the same folder give the
  // same id.
  s.cachedFor = dir;
  s.cachedId = id;
  return id;
}
