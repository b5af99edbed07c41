#pragma once
// The key-value preferences store: ints, floats and strings in one JSON file ("prefs.json") in the
// save folder. Save replaces the file atomically and keeps the previous one as "prefs.json.bak".
// A file that does not parse is renamed aside ("prefs.json.corrupt-<ticks>"), logged, and the store
// starts from the backup, or empty. A file that exists but cannot be read (no permission) is never
// saved over: the store runs on the backup or empty, and Save writes nothing until the file is gone
// or readable again; a file readable again is first renamed aside ("prefs.json.unread-<ticks>").
// The same holds for an unreadable backup left without a main file (its only copy).
// The game reads it through the static Prefs facade.
#include <nlohmann/json.hpp>
#include <string>

class PrefsStore {
 public:
  /// The largest file the store reads or writes; a larger one is treated as one that cannot be
  /// read (never saved over), as is anything but a regular file (a FIFO, a device).
  static constexpr size_t kMaxFileBytes = size_t{16} << 20;

  /// An empty in-memory store that saves nowhere (tests).
  PrefsStore() = default;
  /// Loads `<dir>/prefs.json` (see above); `dir` is created on first save.
  explicit PrefsStore(std::string dir);

  int GetInt(const std::string& key, int fallback = 0) const;
  float GetFloat(const std::string& key, float fallback = 0) const;
  std::string GetString(const std::string& key, const std::string& fallback = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  /// The stored value as it is, whatever its type (null when absent): for records that must be
  /// kept even when they are not what the reader expects.
  nlohmann::json GetValue(const std::string& key) const;
  void SetValue(const std::string& key, nlohmann::json value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  /// Writes the file when something changed since the last save; false when the write failed or
  /// was refused (see above).
  bool Save();
  bool dirty() const { return dirty_; }

  const std::string& path() const { return path_; }
  std::string backupPath() const { return path_ + ".bak"; }
  /// What was last set aside as unparsable or once unreadable (empty when nothing was).
  const std::string& setAsidePath() const { return setAside_; }
  /// True while the file exists but cannot be read, so saving is refused.
  bool saveRefused() const { return !unreadable_.empty(); }

 private:
  bool LoadFrom(const std::string& file, bool isMain);
  bool MayWrite();
  std::string dir_;
  std::string path_;
  std::string setAside_;
  std::string unreadable_;      // why the file cannot be read; empty when it can
  std::string unreadablePath_;  // the file, or the backup when it is the only copy
  bool refusalLogged_ = false;
  nlohmann::json values_ = nlohmann::json::object();
  bool dirty_ = false;
};

/// The store the game uses (set by the app at start-up; an in-memory one until then).
namespace Prefs {
PrefsStore& Store();
void Use(PrefsStore* store);  // not owned; null returns to the in-memory default

inline int GetInt(const std::string& k, int d = 0) { return Store().GetInt(k, d); }
inline float GetFloat(const std::string& k, float d = 0) { return Store().GetFloat(k, d); }
inline std::string GetString(const std::string& k, const std::string& d = "") { return Store().GetString(k, d); }
inline void SetInt(const std::string& k, int v) { Store().SetInt(k, v); }
inline void SetFloat(const std::string& k, float v) { Store().SetFloat(k, v); }
inline void SetString(const std::string& k, const std::string& v) { Store().SetString(k, v); }
inline nlohmann::json GetValue(const std::string& k) { return Store().GetValue(k); }
inline void SetValue(const std::string& k, nlohmann::json v) { Store().SetValue(k, std::move(v)); }
inline bool HasKey(const std::string& k) { return Store().HasKey(k); }
inline void DeleteKey(const std::string& k) { Store().DeleteKey(k); }
inline void DeleteAll() { Store().DeleteAll(); }
inline bool Save() { return Store().Save(); }
}  // namespace Prefs
