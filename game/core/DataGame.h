#pragma once
// The progress store: the player's record (name, coins, skins, tutorial flag, per-map lock and win
// flags) kept as one compact JSON text under the preferences key "Data", written back after every
// change, plus the map catalogue. It loads or creates the record when it is created.
//
// A stored value that cannot be read is never thrown away: it is kept as it is under
// "DataUnreadable" (a later one under "DataUnreadable2", "DataUnreadable3", ...), logged, and a new
// record starts; a record stored as a JSON object rather than as text is read as the record.
// Each field is read on its own: a text value that does not read (a lone-surrogate escape, bytes
// that are not UTF-8) is dropped while the rest is kept (the stored text is then kept as above too),
// missing or mistyped keys take the new-player values (each repair is logged), a name is cut to
// kNameLimit characters, an empty map list is rebuilt as on a first launch, and keys this version
// does not know are kept and written back.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/core/DataMap.h"

class DataGame : public Component {
 public:
  struct ListMap {
    int idMap = 0;
    std::string nameMap;
    bool islock = false;
    bool isWinMap = false;
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();  ///< stored keys this version does not know
  };
  struct DataPlayer {
    std::string namePlayer;
    int coin = 0;
    bool tutorialComplete = false;
    std::vector<std::string> listSkin;
    std::string CurrentSkin;
    std::vector<ListMap> listMap;
    nlohmann::ordered_json extra = nlohmann::ordered_json::object();  ///< stored keys this version does not know
  };

  static constexpr const char* kKey = "Data";
  static constexpr const char* kUnreadableKey = "DataUnreadable";
  /// The longest name, in characters (UTF-8 code points).
  static constexpr int kNameLimit = 10;

  DataPlayer dataPlayer;

  explicit DataGame(DataMap* catalogue = nullptr) : dataDefaultMap(catalogue) {}
  void Awake() override;

  DataMap* DataDefaultMap() const { return dataDefaultMap; }
  void SetDataDefaultMap(DataMap* m) { dataDefaultMap = m; }
  std::vector<ListMap>& DataListMapPlayer() { return dataPlayer.listMap; }

  int IdMapOpenNew();
  bool MapIsLock(int mapId);
  bool MapComingSoon(int mapId);
  void WinMap(int mapId);
  void UnLockNextMap(int Index);
  void UpdateName(const std::string& namePlayer);
  void UpdateCoin(int value, bool isSum);
  void UpdateSkin(const std::string& nameSkin);
  void UpdateTutorialComplete(bool complete);
  std::string GetNameMap(int idMap);
  void SaveData();
  void LoadData();

  /// Compact JSON of a record, keys in declaration order, then the kept unknown ones.
  static std::string ToJson(const DataPlayer& p);
  /// Reads a stored text; nothing when it is not a JSON object. Keys that are missing or of the
  /// wrong type take the new-player values; each such repair is described in `notes`.
  static std::optional<DataPlayer> FromJson(const std::string& text, std::vector<std::string>* notes = nullptr);
  /// The same, from a parsed value.
  static std::optional<DataPlayer> FromValue(const nlohmann::json& j, std::vector<std::string>* notes = nullptr);
  static DataPlayer NewPlayer();
  /// A name as the record keeps it: well-formed UTF-8 without control characters, at most
  /// kNameLimit characters (the name field reads typing the same way).
  static std::string CleanName(const std::string& name);

  void DumpState(nlohmann::json& out) const override;

 private:
  void StartStore();
  /// A record whose tutorial is complete always has map 0 won (see the source for why).
  void RepairTutorialWin();
  void FirstLaunchMaps(DataPlayer& p);
  ListMap* Entry(int mapId);
  /// `whole`: nothing of it could be read; else only some values, and the rest is in use.
  void KeepUnreadable(const nlohmann::json& value, bool whole);

  DataMap* dataDefaultMap = nullptr;
  bool isNewMap = false;
  int idNewMap = 0;
  bool listMapRebuild_ = false;  // the loaded record had no usable map list
};
