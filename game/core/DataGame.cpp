/*
 * Loads, repairs, changes and saves one player record held in dataPlayer. At wake-up StartStore
 * either lays out a new record or runs LoadData, the tutorial repair and a merge with the map
 * catalogue, then saves the result. Reading goes from stored text through ParseRecord to
 * FromValue, which checks each field and collects notes for the log; writing goes through ToJson.
 * The order of listMap matters as much as its ids, because winning a map unlocks the entry that
 * follows it in the list.
 */
#include "game/core/DataGame.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/platform/Json.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Utf8.h"

using OJson = nlohmann::ordered_json;

namespace {
constexpr const char* kDefaultName = "You";
constexpr const char* kDefaultSkin = "Skin4";
}  // namespace

// Serves both as the first record and as the source of fallback values in FromValue. The map list
// stays empty here, since it depends on the catalogue and StartStore fills it.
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
  // The ordered JSON type keeps keys as they are inserted, so the order of these assignments is
  // the order in the stored text.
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
    // Extra keys are assigned by name and would replace a known key of the same name; Unknown
    // filters those names out when the record is read.
    if (m.extra.is_object())
      for (auto it = m.extra.begin(); it != m.extra.end(); ++it) e[it.key()] = it.value();
    maps.push_back(std::move(e));
  }
  j["listMap"] = std::move(maps);
  // Keys a later version (or a person) wrote are the player's: written back after the known ones.
  if (p.extra.is_object())
    for (auto it = p.extra.begin(); it != p.extra.end(); ++it) j[it.key()] = it.value();
  // A name typed with broken UTF-8 must not make the save fail.
  return j.dump(-1, ' ', false, OJson::error_handler_t::replace);
}

namespace {
// The stored text, with any text value that does not read dropped (and named in `notes`).
std::optional<nlohmann::json> ParseRecord(const std::string& text, std::vector<std::string>* notes, bool& salvaged) {
  std::vector<std::string> dropped;
  auto j = JsonUtil::ParseSalvaging(text, dropped);
  // The flag tells the caller that the text was only partly readable, so that it can keep the
  // original before the record is written over.
  salvaged = !dropped.empty();
  if (notes)
    for (const std::string& d : dropped)
      notes->push_back("'" + d + "' holds text that does not read (a broken escape or bytes that are not UTF-8); it is dropped");
  return j;
}
}  // namespace

std::optional<DataGame::DataPlayer> DataGame::FromJson(const std::string& text, std::vector<std::string>* notes) {
  // The flag is not passed on here; a caller sees dropped values only through `notes`. LoadData
  // calls ParseRecord itself because it needs the flag.
  bool salvaged = false;
  auto j = ParseRecord(text, notes, salvaged);
  if (!j) return std::nullopt;
  return FromValue(*j, notes);
}

std::string DataGame::CleanName(const std::string& name) { return Utf8::Clean(name, kNameLimit); }

namespace {
// The keys of `from` that are not `known`, to be written back with the record.
OJson Unknown(const nlohmann::json& from, std::initializer_list<const char*> known) {
  OJson extra = OJson::object();
  for (auto it = from.begin(); it != from.end(); ++it) {
    bool ok = false;
    for (const char* k : known) ok |= it.key() == k;
    // The value changes from the plain to the ordered JSON type by way of its text. Bytes that are
    // not UTF-8 are replaced in the dump, which would otherwise throw.
    if (!ok) extra[it.key()] = OJson::parse(it.value().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
  return extra;
}
}  // namespace

std::optional<DataGame::DataPlayer> DataGame::FromValue(const nlohmann::json& j, std::vector<std::string>* notes) {
  if (!j.is_object()) return std::nullopt;
  auto note = [&](const std::string& s) {
    if (notes) notes->push_back(s);
  };
  const std::string fresh = "; the new-player value is used";
  DataPlayer p = NewPlayer();
  // The default skin is removed so that a stored list replaces it instead of being added to it; it
  // is put back below if no usable skin was read.
  p.listSkin.clear();
  // Leaves `out` alone on a missing or mistyped key, so the value already set by NewPlayer stands.
  auto str = [&](const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end()) note(std::string("missing '") + key + "'" + fresh);
    else if (!it->is_string()) note(std::string("'") + key + "' is not a string" + fresh);
    else out = it->get<std::string>();
  };
  str("namePlayer", p.namePlayer);
  // Read as the name field reads typing: a stored name is never longer nor other than one typed.
  if (std::string clean = CleanName(p.namePlayer); clean != p.namePlayer) {
    note("'namePlayer' of " + std::to_string(p.namePlayer.size()) + " bytes is more than " + std::to_string(kNameLimit) +
         " characters or holds what is not text; \"" + clean + "\" is used");
    p.namePlayer = clean;
  }
  // Unsigned values above INT_MAX are tested first, because the largest of them would turn
  // negative when read as long long: 18446744073709551615 would become -1 and pass as a valid
  // amount. With this order it is clamped to 2147483647, as 3000000000 is.
  if (auto it = j.find("coin"); it == j.end()) {
    note("missing 'coin'" + fresh);
  } else if (it->is_number_unsigned() && it->get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)) {
    p.coin = INT_MAX;
    note("'coin' out of range; clamped to " + std::to_string(p.coin));
  } else if (it->is_number_integer()) {
    long long c = it->get<long long>();
    p.coin = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, c)));
    if (c != p.coin) note("'coin' out of range; clamped to " + std::to_string(p.coin));
  } else if (it->is_number()) {
    // The cast cuts the fraction off towards zero, so 12.7 gives 12 and -3.9 gives -3.
    double c = it->get<double>();
    // Clamped before the cast, which is undefined beyond int (and for NaN).
    p.coin = std::isnan(c) ? 0 : static_cast<int>(std::clamp(c, -2147483648.0, 2147483647.0));
    note("'coin' is not a whole number; " + std::to_string(p.coin) + " is used");
  } else {
    note("'coin' is not a number" + fresh);
  }
  if (auto it = j.find("tutorialComplete"); it == j.end()) note("missing 'tutorialComplete'" + fresh);
  else if (!it->is_boolean()) note("'tutorialComplete' is not true or false" + fresh);
  else p.tutorialComplete = it->get<bool>();
  if (auto it = j.find("listSkin"); it != j.end() && it->is_array()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const auto& s = (*it)[i];
      if (s.is_string()) p.listSkin.push_back(s.get<std::string>());
      else note("'listSkin' element " + std::to_string(i) + " is not a string; it is dropped");
    }
  } else {
    note(std::string(it == j.end() ? "missing 'listSkin'" : "'listSkin' is not a list") + fresh);
  }
  // Covers a missing key, a value that is not a list, an empty list and a list whose elements were
  // all dropped, so the player has at least one skin.
  if (p.listSkin.empty()) p.listSkin = {kDefaultSkin};
  str("CurrentSkin", p.CurrentSkin);
  if (auto it = j.find("listMap"); it != j.end() && it->is_array()) {
    for (const auto& e : *it) {
      auto id = e.is_object() ? e.find("idMap") : e.end();
      // The object test comes first and short-circuits the rest, so `id` is used only when it
      // points into an object. An id written as 1.0 is a floating-point number and is skipped too.
      if (!e.is_object() || id == e.end() || !id->is_number_integer()) {
        note("a 'listMap' entry without an integer idMap was skipped");
        continue;
      }
      // A number beyond int would be truncated into some other map's id.
      const bool big = id->is_number_unsigned() ? id->get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)
                                                : id->get<long long>() > INT_MAX || id->get<long long>() < INT_MIN;
      if (big) {
        note("a 'listMap' entry with idMap " + id->dump() + " (beyond any map id) was skipped");
        continue;
      }
      ListMap m;
      m.idMap = static_cast<int>(id->get<long long>());
      const std::string at = "'listMap' entry of map " + std::to_string(m.idMap) + ": ";
      if (auto f = e.find("nameMap"); f != e.end() && f->is_string()) m.nameMap = f->get<std::string>();
      else if (f != e.end()) note(at + "'nameMap' is not a string; it is left empty");
      // A missing flag silently keeps the ListMap default, false, which for islock means the map
      // is open; only a value of the wrong type is noted.
      auto flag = [&](const char* key, bool& out) {
        auto f = e.find(key);
        if (f == e.end()) return;
        if (f->is_boolean()) out = f->get<bool>();
        else note(at + "'" + key + "' is not true or false; " + (out ? "true" : "false") + " is used");
      };
      flag("islock", m.islock);
      flag("isWinMap", m.isWinMap);
      m.extra = Unknown(e, {"idMap", "nameMap", "islock", "isWinMap"});
      p.listMap.push_back(std::move(m));
    }
  } else {
    note(std::string(it == j.end() ? "missing 'listMap'" : "'listMap' is not a list") + "; the map list is rebuilt");
  }
  p.extra = Unknown(j, {"namePlayer", "coin", "tutorialComplete", "listSkin", "CurrentSkin", "listMap"});
  return p;
}

void DataGame::Awake() { StartStore(); }

// Coming-soon maps get no entry; the merge in StartStore adds one when the catalogue no longer
// marks them so. Only the map with id 0 starts unlocked: a catalogue of 0, 1 and a coming-soon 2
// gives 0 open and 1 locked. Without a catalogue the list is left empty, which the next load
// treats as a list to rebuild.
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
    // Has to run before the merge, which looks at whether the last map is won. If the record holds
    // only map 0, with the tutorial complete but the map not won, the repair marks it won and the
    // merge can then add map 1 unlocked.
    RepairTutorialWin();
    if (listMapRebuild_) {
      // Nothing to merge into: lay the list out as a first launch would, keeping what else was read.
      FirstLaunchMaps(dataPlayer);
    } else if (dataDefaultMap) {
      for (const DataMap::MapProperty* m : dataDefaultMap->InOrder()) {
        // Known maps keep their stored entry, name and flags included; the catalogue only adds ids
        // the record lacks, at the end of the list.
        if (m->mapComingSoon || Entry(m->idMap)) continue;
        ListMap e{m->idMap, m->nameMap, true, false};
        // The list cannot be empty here, since LoadData sets listMapRebuild_ for an empty one. The
        // reference must not be used after the push_back below, which may move the entries.
        const ListMap& last = dataPlayer.listMap.back();
        // A player who has won the last map would have nothing left to unlock a new one with, so
        // the first added map opens at once. With maps 0 and 1 won and 2 and 3 new, 2 is added
        // open and 3 locked, to be opened by winning 2.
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
  // Changes the record in memory only; StartStore saves it afterwards. An entry already won is
  // skipped, so later starts do not repeat the repair.
  for (size_t i = 0; i < dataPlayer.listMap.size(); ++i) {
    if (dataPlayer.listMap[i].idMap != 0 || dataPlayer.listMap[i].isWinMap) continue;
    dataPlayer.listMap[i].isWinMap = true;
    UnLockNextMap(static_cast<int>(i));
    LogWarning("DataGame: the tutorial is complete but map 0 was not won (closed before the win); map 0 is marked won "
               "and the next map unlocked");
  }
}

void DataGame::LoadData() {
  const nlohmann::json raw = Prefs::GetValue(kKey);
  Log(raw.is_string() ? raw.get<std::string>() : raw.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  std::vector<std::string> notes;
  std::optional<DataPlayer> p;
  bool salvaged = false;
  // A value that is neither text nor an object leaves `p` empty and is handled below as
  // unreadable.
  if (raw.is_string()) {
    if (auto j = ParseRecord(raw.get<std::string>(), &notes, salvaged)) p = FromValue(*j, &notes);
  } else if (raw.is_object()) {
    p = FromValue(raw, &notes);
    if (p) LogWarning("DataGame: the record under \"Data\" is stored as an object, not as text; it is read as the record");
  }
  listMapRebuild_ = false;
  if (!p) {
    // The copy has to be made before returning, because StartStore then saves the new record over
    // the old value.
    KeepUnreadable(raw, true);
    dataPlayer = NewPlayer();
    listMapRebuild_ = true;
    return;
  }
  for (const std::string& n : notes) LogWarning("DataGame: stored record: " + n);
  // What was dropped is in the stored text still: keep that as it is, as for a record that does
  // not read at all, and go on with everything else it holds.
  if (salvaged) KeepUnreadable(raw, false);
  dataPlayer = std::move(*p);
  // True for a list that was missing, was not a list, was empty, or had all its entries skipped.
  listMapRebuild_ = dataPlayer.listMap.empty();
}

// Kept, not lost: a later version (or a person) may still recover it. Every unreadable value gets
// its own key, so a second one never replaces the first.
void DataGame::KeepUnreadable(const nlohmann::json& value, bool whole) {
  std::string key = kUnreadableKey;
  // Looks for the first free key: with "DataUnreadable" and "DataUnreadable2" taken, the value
  // goes to "DataUnreadable3".
  for (int n = 2; Prefs::HasKey(key); ++n) key = std::string(kUnreadableKey) + std::to_string(n);
  Prefs::SetValue(key, value);
  if (whole)
    LogError("DataGame: the stored record under \"Data\" cannot be read; it is kept under \"" + key + "\" and a new record starts");
  else
    LogError("DataGame: parts of the stored record under \"Data\" cannot be read; the text is kept under \"" + key +
             "\" and the rest of the record is used");
}

void DataGame::SaveData() {
  Prefs::SetString(kKey, ToJson(dataPlayer));
  if (!Prefs::Save()) LogError("DataGame: the record could not be written to disk; it is kept in memory");
  Log(Prefs::GetString(kKey));
}

// Returns the first entry with the id, or null. The pointer is into the list, so it must not be
// kept across anything that adds entries.
DataGame::ListMap* DataGame::Entry(int mapId) {
  for (ListMap& m : dataPlayer.listMap)
    if (m.idMap == mapId) return &m;
  return nullptr;
}

// Walks the whole list, so the last unlocked entry in list order decides. The result is one less
// than its id but not below 0: with 0, 1 and 2 unlocked it is 1, with only 0 unlocked it is 0. If
// nothing is unlocked, the id found by an earlier call is used again.
int DataGame::IdMapOpenNew() {
  for (const ListMap& m : dataPlayer.listMap)
    if (!m.islock) idNewMap = m.idMap;
  return std::max(0, idNewMap - 1);
}

bool DataGame::MapComingSoon(int mapId) { return dataDefaultMap && dataDefaultMap->MapComingSoon(mapId); }

bool DataGame::MapIsLock(int mapId) {
  // Asked first because a coming-soon map normally has no record entry, and the lookup below would
  // log an error for it.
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
    // Passes the position in the list, not the map id; the two differ when ids have gaps or are
    // out of order. The win and the unlocking are then stored by one save.
    UnLockNextMap(static_cast<int>(i));
    SaveData();
    return;
  }
  LogError("DataGame: WinMap: no record entry for map " + std::to_string(mapId));
}

void DataGame::UnLockNextMap(int Index) {
  size_t next = static_cast<size_t>(Index) + 1;
  // The test for a negative index is needed because -1 would otherwise give position 0 and unlock
  // the first map. The last entry has no successor, so nothing happens for it. Saving is left to
  // the caller.
  if (Index >= 0 && next < dataPlayer.listMap.size()) dataPlayer.listMap[next].islock = false;
}

void DataGame::UpdateName(const std::string& namePlayer) {
  // Cleaned in the same way as on loading, so the name does not change at the next start.
  dataPlayer.namePlayer = CleanName(namePlayer);
  SaveData();
}

// Subtracts when isSum is false, so 50 coins less 80 gives -30. The sum is formed in 64 bits:
// 2147483640 plus 10 is 2147483650 there and is stored as 2147483647.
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
  // Goes through ToJson so that the dump shows the record as it would be saved, unknown keys
  // included.
  out["record"] = nlohmann::json::parse(ToJson(dataPlayer), nullptr, false);
}
