#pragma once
// The map catalogue: every map the game ships, in the order the home screen lists them.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Template.h"

class DataMap {
 public:
  struct MapProperty {
    int idMap = 0;
    std::string nameMap;
    Template preMap;      ///< what SpawnMap instantiates
    std::string img;      ///< picture recipe shown on the home screen
    int coinNeed = 0;     ///< coin target
    bool mapComingSoon = false;
  };

  std::vector<MapProperty> mapProperty;

  DataMap() = default;
  // The id dictionary points into mapProperty: moving keeps those addresses, copying would not.
  DataMap(const DataMap&) = delete;
  DataMap& operator=(const DataMap&) = delete;
  DataMap(DataMap&&) = default;
  DataMap& operator=(DataMap&&) = default;

  /// Builds the id dictionary when it is empty, then returns it.
  const std::map<int, const MapProperty*>& CacheMapProperty();
  /// The entries in catalogue order, each id once (what walking the dictionary gives).
  std::vector<const MapProperty*> InOrder();

  // Lookups by id. An id the catalogue does not hold gives an empty value and an error line.
  std::string GetNameMap(int idMap) const;
  Template GetMap(int idMap) const;
  std::string ImageMap(int idMap) const;
  int GetCointNeed(int idMap) const;
  bool MapComingSoon(int idMap) const;
  bool Has(int idMap) const { return cacheMapProperty.count(idMap) > 0; }
  const MapProperty* Find(int idMap) const;

 private:
  void SetCache();
  std::map<int, const MapProperty*> cacheMapProperty;
  std::vector<const MapProperty*> order_;
};
