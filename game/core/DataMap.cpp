/*
 * Indexes the catalogue's entries by id and in list order, both built together on first use. The
 * const lookups read this index but do not build it, so CacheMapProperty or InOrder has to run
 * first. Both hold pointers into mapProperty, so entries must not be added or removed once the
 * index exists.
 */
#include "game/core/DataMap.h"

#include "engine/platform/Log.h"

const std::map<int, const DataMap::MapProperty*>& DataMap::CacheMapProperty() {
  if (cacheMapProperty.empty()) SetCache();
  return cacheMapProperty;
}

std::vector<const DataMap::MapProperty*> DataMap::InOrder() {
  CacheMapProperty();
  return order_;
}

void DataMap::SetCache() {
  order_.clear();
  for (const MapProperty& m : mapProperty) {
    // The first entry with an id wins: ids 0, 1, 1 give two indexed entries and one error line.
    if (!cacheMapProperty.emplace(m.idMap, &m).second) {
      LogError("DataMap: duplicate map id " + std::to_string(m.idMap) + " ignored");
      continue;
    }
    order_.push_back(&m);
  }
}

const DataMap::MapProperty* DataMap::Find(int idMap) const {
  auto it = cacheMapProperty.find(idMap);
  if (it == cacheMapProperty.end()) {
    LogError("DataMap: no map with id " + std::to_string(idMap));
    return nullptr;
  }
  return it->second;
}

std::string DataMap::GetNameMap(int idMap) const {
  const MapProperty* m = Find(idMap);
  return m ? m->nameMap : std::string();
}
Template DataMap::GetMap(int idMap) const {
  const MapProperty* m = Find(idMap);
  return m ? m->preMap : Template();
}
std::string DataMap::ImageMap(int idMap) const {
  const MapProperty* m = Find(idMap);
  return m ? m->img : std::string();
}
int DataMap::GetCointNeed(int idMap) const {
  const MapProperty* m = Find(idMap);
  return m ? m->coinNeed : 0;
}
bool DataMap::MapComingSoon(int idMap) const {
  // Does not go through Find, so an unknown id gives false without an error line.
  auto it = cacheMapProperty.find(idMap);
  return it != cacheMapProperty.end() && it->second->mapComingSoon;
}
