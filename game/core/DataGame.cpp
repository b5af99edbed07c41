#include "game/core/DataGame.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"

using OJson = nlohmann::ordered_json;

namespace {
constexpr const char* kDefaultName = "You";
constexpr const char* kDefaultSkin = "Skin4";
}  // namespace

DataGame::DataPlayer DataGame::NewPlayer() {
  DataPlayer p;
  p.namePlayer = kDefaultName;
  p.coin = 0;
  p.listSkin = {kDefaultSkin};
  p.CurrentSkin = kDefaultSkin;
  p.tutorialComplete = false;
  return p;
}

std::string DataGame::ToJson(const DataPlayer& p) {
  OJson j;
  j["namePlayer"] = p.namePlayer;
  j["coin"] = p.coin;
  j["tutorialComplete"] = p.tutorialComplete;
  j["listSkin"] = p.listSkin;
  j["CurrentSkin"] = p.CurrentSkin;
  OJson maps = OJson::array();
  for (const ListMap& m : p.listMap) {
    OJson e;
    e["idMap"] = m.idMap;
    e["nameMap"] = m.nameMap;
    e["islock"] = m.islock;
    e["isWinMap"] = m.isWinMap;
    maps.push_back(std::move(e));
  }
  j["listMap"] = std::move(maps);
  // A name typed with broken UTF-8 must not make the save fail.
  return j.dump(-1, ' ', false, OJson::error_handler_t::replace);
}

std::optional<DataGame::DataPlayer> DataGame::FromJson(const std::string& text, std::vector<std::string>* notes) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  auto note = [&](const std::string& s) {
    if (notes) notes->push_back(s);
  };
  DataPlayer p = NewPlayer();
  p.listSkin.clear();
  auto str = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) note(std::string("missing '") + key + "'");
    else if (!it->is_string()) note(std::string("'") + key + "' is not a string");
    else out = it->get<std::string>();
  };
  str("namePlayer", p.namePlayer);
  if (auto it = j.find("coin"); it == j.end()) {
    note("missing 'coin'");
  } else if (it->is_number_integer()) {
    long long c = it->get<long long>();
    if (c > INT_MAX || c < INT_MIN) note("'coin' out of range; clamped");
    p.coin = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, c)));
  } else if (it->is_number()) {
    p.coin = static_cast<int>(std::max(-2147483648.0, std::min(2147483647.0, it->get<double>())));
    note("'coin' is not an integer; truncated");
  } else {
    note("'coin' is not a number");
  }
  if (auto it = j.find("tutorialComplete"); it == j.end()) note("missing 'tutorialComplete'");
  else if (!it->is_boolean()) note("'tutorialComplete' is not true or false");
  else p.tutorialComplete = it->get<bool>();
  if (auto it = j.find("listSkin"); it != j.end() && it->is_array()) {
    for (auto& s : *it)
      if (s.is_string()) p.listSkin.push_back(s.get<std::string>());
  } else {
    note("missing 'listSkin'");
  }
  if (p.listSkin.empty()) p.listSkin = {kDefaultSkin};
  str("CurrentSkin", p.CurrentSkin);
  if (auto it = j.find("listMap"); it != j.end() && it->is_array()) {
    for (auto& e : *it) {
      if (!e.is_object() || !e.contains("idMap") || !e["idMap"].is_number_integer()) {
        note("a 'listMap' entry without an integer idMap was skipped");
        continue;
      }
      ListMap m;
      m.idMap = e["idMap"].get<int>();
      if (e.contains("nameMap") && e["nameMap"].is_string()) m.nameMap = e["nameMap"].get<std::string>();
      if (e.contains("islock") && e["islock"].is_boolean()) m.islock = e["islock"].get<bool>();
      if (e.contains("isWinMap") && e["isWinMap"].is_boolean()) m.isWinMap = e["isWinMap"].get<bool>();
      p.listMap.push_back(std::move(m));
    }
  } else {
    note("missing 'listMap'");
  }
  return p;
}

void DataGame::Awake() { StartStore(); }

void DataGame::FirstLaunchMaps(DataPlayer& p) {
  p.listMap.clear();
  if (!dataDefaultMap) return;
  for (const DataMap::MapProperty* m : dataDefaultMap->InOrder()) {
    if (m->mapComingSoon) continue;
    p.listMap.push_back(ListMap{m->idMap, m->nameMap, m->idMap != 0, false});
  }
}

void DataGame::StartStore() {
  if (Prefs::HasKey(kKey)) {
    LoadData();
    RepairTutorialWin();
    if (listMapRebuild_) {
      // Nothing to merge into: lay the list out as a first launch would, keeping what else was read.
      FirstLaunchMaps(dataPlayer);
    } else if (dataDefaultMap) {
      for (const DataMap::MapProperty* m : dataDefaultMap->InOrder()) {
        if (m->mapComingSoon || Entry(m->idMap)) continue;
        ListMap e{m->idMap, m->nameMap, true, false};
        const ListMap& last = dataPlayer.listMap.back();
        if (last.isWinMap && !isNewMap) {
          e.islock = false;
          isNewMap = true;
        }
        dataPlayer.listMap.push_back(std::move(e));
      }
    }
    SaveData();
    return;
  }
  DataPlayer p = NewPlayer();
  FirstLaunchMaps(p);
  dataPlayer = std::move(p);
  SaveData();
}

void DataGame::RepairTutorialWin() {
  // The tutorial is saved as done a few seconds before its map is won; an app closed in between
  // would leave map 0 done but not won and map 1 locked. Finish what the win would have done.
  if (!dataPlayer.tutorialComplete) return;
  for (size_t i = 0; i < dataPlayer.listMap.size(); ++i) {
    if (dataPlayer.listMap[i].idMap != 0 || dataPlayer.listMap[i].isWinMap) continue;
    dataPlayer.listMap[i].isWinMap = true;
    UnLockNextMap(static_cast<int>(i));
    LogWarning("DataGame: the tutorial is complete but map 0 was not won (closed before the win); map 0 is marked won "
               "and the next map unlocked");
  }
}

void DataGame::LoadData() {
  std::string text = Prefs::GetString(kKey);
  Log(text);
  std::vector<std::string> notes;
  auto p = FromJson(text, &notes);
  listMapRebuild_ = false;
  if (!p) {
    // Kept, not lost: a later version (or a person) may still recover it.
    Prefs::SetString(kUnreadableKey, text);
    LogError("DataGame: the stored record under \"Data\" cannot be read; it is kept under \"" +
             std::string(kUnreadableKey) + "\" and a new record starts");
    DataPlayer fresh = NewPlayer();
    dataPlayer = std::move(fresh);
    listMapRebuild_ = true;
    return;
  }
  for (const std::string& n : notes) LogWarning("DataGame: stored record: " + n + "; the new-player value is used");
  dataPlayer = std::move(*p);
  listMapRebuild_ = dataPlayer.listMap.empty();
}

void DataGame::SaveData() {
  Prefs::SetString(kKey, ToJson(dataPlayer));
  if (!Prefs::Save()) LogError("DataGame: the record could not be written to disk; it is kept in memory");
  Log(Prefs::GetString(kKey));
}

DataGame::ListMap* DataGame::Entry(int mapId) {
  for (ListMap& m : dataPlayer.listMap)
    if (m.idMap == mapId) return &m;
  return nullptr;
}

int DataGame::IdMapOpenNew() {
  for (const ListMap& m : dataPlayer.listMap)
    if (!m.islock) idNewMap = m.idMap;
  return std::max(0, idNewMap - 1);
}

bool DataGame::MapComingSoon(int mapId) { return dataDefaultMap && dataDefaultMap->MapComingSoon(mapId); }

bool DataGame::MapIsLock(int mapId) {
  if (MapComingSoon(mapId)) return true;
  ListMap* e = Entry(mapId);
  if (!e) {
    LogError("DataGame: MapIsLock: no record entry for map " + std::to_string(mapId) + "; treated as locked");
    return true;
  }
  return e->islock;
}

void DataGame::WinMap(int mapId) {
  for (size_t i = 0; i < dataPlayer.listMap.size(); ++i) {
    if (dataPlayer.listMap[i].idMap != mapId) continue;
    dataPlayer.listMap[i].isWinMap = true;
    UnLockNextMap(static_cast<int>(i));
    SaveData();
    return;
  }
  LogError("DataGame: WinMap: no record entry for map " + std::to_string(mapId));
}

void DataGame::UnLockNextMap(int Index) {
  size_t next = static_cast<size_t>(Index) + 1;
  if (Index >= 0 && next < dataPlayer.listMap.size()) dataPlayer.listMap[next].islock = false;
}

void DataGame::UpdateName(const std::string& namePlayer) {
  dataPlayer.namePlayer = namePlayer;
  SaveData();
}

void DataGame::UpdateCoin(int value, bool isSum) {
  // No lower bound by design (callers check prices), but the 32-bit field saturates instead of wrapping.
  long long c = static_cast<long long>(dataPlayer.coin) + (isSum ? 1LL : -1LL) * value;
  dataPlayer.coin = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, c)));
  SaveData();
}

void DataGame::UpdateSkin(const std::string& nameSkin) {
  for (const std::string& s : dataPlayer.listSkin)
    if (s.find(nameSkin) != std::string::npos) return;
  dataPlayer.listSkin.push_back(nameSkin);
  SaveData();
}

void DataGame::UpdateTutorialComplete(bool complete) {
  dataPlayer.tutorialComplete = complete;
  SaveData();
}

std::string DataGame::GetNameMap(int idMap) {
  ListMap* e = Entry(idMap);
  if (!e) {
    LogError("DataGame: GetNameMap: no record entry for map " + std::to_string(idMap));
    return {};
  }
  return e->nameMap;
}

void DataGame::DumpState(nlohmann::json& out) const {
  out["record"] = nlohmann::json::parse(ToJson(dataPlayer), nullptr, false);
}
