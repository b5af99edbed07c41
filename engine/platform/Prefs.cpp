#include "engine/platform/Prefs.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/time/Clock.h"

PrefsStore::PrefsStore(std::string dir) : dir_(std::move(dir)), path_(Files::Join(dir_, "prefs.json")) {
  // A save stopped before its rename leaves its temporary file behind; the file it was to replace
  // still holds the last whole copy, so the leftover goes.
  for (const std::string& tmp : {path_ + ".tmp", backupPath() + ".tmp"}) {
    if (!Files::Exists(tmp)) continue;
    if (std::remove(tmp.c_str()) == 0) Log("prefs: removed '" + tmp + "', left by a save that did not finish");
    else LogWarning("prefs: cannot remove '" + tmp + "', left by a save that did not finish");
  }
  if (Files::Exists(path_)) {
    std::string why;
    if (!Files::Read(path_, &why, kMaxFileBytes)) {
      unreadable_ = why;
      unreadablePath_ = path_;
      LogError("prefs: '" + path_ + "' exists but cannot be read (" + why +
               "); nothing is saved over it until it can be read or is moved away");
      if (LoadFrom(backupPath(), false)) Log("prefs: running on the backup '" + backupPath() + "'");
      else LogError("prefs: no readable backup either; running on an empty store");
      return;
    }
    if (LoadFrom(path_, true)) return;
    if (LoadFrom(backupPath(), false)) {
      Log("prefs: started from the backup '" + backupPath() + "'");
      dirty_ = true;  // the next save rewrites a good main file
      return;
    }
    LogError("prefs: no readable backup; starting empty");
    return;
  }
  // A crash between keeping the backup and renaming the new file can leave only the backup, and
  // then it may be the only copy: the second save would replace it.
  std::string why;
  if (Files::Exists(backupPath()) && !Files::Read(backupPath(), &why, kMaxFileBytes)) {
    unreadable_ = why;
    unreadablePath_ = backupPath();
    LogError("prefs: no '" + path_ + "' and the backup '" + backupPath() + "' cannot be read (" + why +
             "); nothing is saved until it can be read or is moved away");
    return;
  }
  if (Files::Exists(backupPath()) && LoadFrom(backupPath(), false)) {
    Log("prefs: no '" + path_ + "'; started from the backup");
    dirty_ = true;
  }
}

bool PrefsStore::LoadFrom(const std::string& file, bool isMain) {
  auto text = Files::Read(file, nullptr, kMaxFileBytes);
  if (!text) return false;
  std::string why;
  std::vector<std::string> dropped;
  auto j = JsonUtil::ParseSalvaging(*text, dropped, &why);
  if (j && !j->is_object()) {
    why = "the top level is not an object";
  } else if (j && dropped.empty()) {
    values_ = std::move(*j);
    return true;
  } else if (j) {
    // Text values that do not read are dropped; everything else the file holds is used, and the
    // file itself is kept aside as it was.
    std::string list;
    for (const std::string& d : dropped) list += (list.empty() ? "'" : ", '") + d + "'";
    values_ = std::move(*j);
    dirty_ = true;
    setAside_ = file + ".corrupt-" + std::to_string(Clock::UtcNowTicks());
    if (std::rename(file.c_str(), setAside_.c_str()) != 0) setAside_.clear();
    LogError("prefs: '" + file + "' holds text that does not read (" + list + "); that is dropped, the rest is used, and the file is kept aside as '" +
             (setAside_.empty() ? std::string("(could not rename)") : setAside_) + "'");
    return true;
  }
  if (isMain) {
    setAside_ = file + ".corrupt-" + std::to_string(Clock::UtcNowTicks());
    if (std::rename(file.c_str(), setAside_.c_str()) != 0) setAside_.clear();
    LogError("prefs: '" + file + "' does not parse (" + why + "); kept aside as '" +
             (setAside_.empty() ? std::string("(could not rename)") : setAside_) + "'");
  } else {
    LogError("prefs: backup '" + file + "' does not parse either (" + why + ")");
  }
  return false;
}

int PrefsStore::GetInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_integer()) return fallback;
  // A stored number beyond int (an edited or corrupt file) would be truncated into another value.
  if (it->is_number_unsigned() ? it->get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)
                               : it->get<long long>() > INT_MAX || it->get<long long>() < INT_MIN)
    return fallback;
  return it->get<int>();
}

float PrefsStore::GetFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_float()) return fallback;
  const double v = it->get<double>();
  // Beyond float the conversion is undefined.
  if (!(std::fabs(v) <= FLT_MAX)) return fallback;
  return static_cast<float>(v);
}

std::string PrefsStore::GetString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

void PrefsStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}

void PrefsStore::SetFloat(const std::string& key, float value) {
  values_[key] = static_cast<double>(value);
  dirty_ = true;
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}

nlohmann::json PrefsStore::GetValue(const std::string& key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nlohmann::json() : *it;
}

void PrefsStore::SetValue(const std::string& key, nlohmann::json value) {
  values_[key] = std::move(value);
  dirty_ = true;
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.contains(key); }

void PrefsStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_ = true;
}

void PrefsStore::DeleteAll() {
  values_ = nlohmann::json::object();
  dirty_ = true;
}

// While the file cannot be read, what it holds exists nowhere else: writing is refused. Once it is
// gone or readable again, writing resumes; a readable one is first renamed aside, since this run
// never loaded it.
bool PrefsStore::MayWrite() {
  if (unreadable_.empty()) return true;
  const std::string& file = unreadablePath_;
  std::string why;
  if (!Files::Exists(file)) {
    Log("prefs: '" + file + "' has been moved away; saving again");
  } else if (Files::Read(file, &why, kMaxFileBytes)) {
    const std::string aside = file + ".unread-" + std::to_string(Clock::UtcNowTicks());
    if (std::rename(file.c_str(), aside.c_str()) != 0) {
      LogError("prefs: '" + file + "' can be read again but cannot be moved aside; nothing saved");
      return false;
    }
    setAside_ = aside;
    LogWarning("prefs: '" + file + "' can be read again; it is kept aside as '" + aside +
               "' (this run started without it) and saving resumes");
  } else {
    if (!refusalLogged_)
      LogError("prefs: '" + file + "' still cannot be read (" + why + "); nothing saved, the values stay in memory");
    refusalLogged_ = true;
    return false;
  }
  unreadable_.clear();
  return true;
}

bool PrefsStore::Save() {
  if (path_.empty() || !dirty_) return true;
  if (!MayWrite()) return false;
  if (!Files::EnsureDir(dir_)) {
    LogError("prefs: cannot create the save folder '" + dir_ + "'");
    return false;
  }
  // Invalid UTF-8 in a stored string must not make the whole save fail.
  std::string text = values_.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > kMaxFileBytes) {
    // The next start would refuse to read it: keep the last file that it can.
    LogError("prefs: the store has grown to " + std::to_string(text.size()) + " bytes, beyond " + Files::SizeText(kMaxFileBytes) +
             "; nothing saved, the values stay in memory");
    return false;
  }
  if (!Files::WriteAtomic(path_, text, backupPath())) return false;
  dirty_ = false;
  return true;
}

namespace {
PrefsStore*& Current() {
  static PrefsStore* p = nullptr;
  return p;
}
}  // namespace

PrefsStore& Prefs::Store() {
  static PrefsStore memory;
  return Current() ? *Current() : memory;
}

void Prefs::Use(PrefsStore* store) { Current() = store; }
