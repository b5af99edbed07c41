#pragma once
// The key-value preferences store: ints, floats and strings in one JSON file ("prefs.json") in the
// save folder. Save replaces the file atomically and keeps the previous one as "prefs.json.bak".
// A file that does not parse is renamed aside ("prefs.json.corrupt-<ticks>"), logged, and the store
// starts from the backup, or empty. The game reads it through the static Prefs facade.
#include <nlohmann/json.hpp>
#include <string>

class PrefsStore {
 public:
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
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  /// Writes the file when something changed since the last save; false when the write failed.
  bool Save();
  bool dirty() const { return dirty_; }

  const std::string& path() const { return path_; }
  std::string backupPath() const { return path_ + ".bak"; }
  /// What was set aside as unreadable during loading (empty when nothing was).
  const std::string& setAsidePath() const { return setAside_; }

 private:
  bool LoadFrom(const std::string& file, bool isMain);
  std::string dir_;
  std::string path_;
  std::string setAside_;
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
inline bool HasKey(const std::string& k) { return Store().HasKey(k); }
inline void DeleteKey(const std::string& k) { Store().DeleteKey(k); }
inline void DeleteAll() { Store().DeleteAll(); }
inline bool Save() { return Store().Save(); }
}  // namespace Prefs
