/*
 * Keeps the loaded content and the catalogue derived from it in one Store obtained from the
 * Context. Set fills both and raises the loaded flag last; the accessors return references into
 * that same Store.
 */
#include "game/data/GameData.h"

#include "engine/platform/Context.h"
#include "game/data/MapPictures.h"

namespace {
struct Store {
  GameContent content;
  DataMap catalogue;
  bool loaded = false;
};
Store& S() { return Context::Get().Kept<Store>(); }
}  // namespace

void GameData::Set(GameContent content, const MakeMap& makeMap) {
  Store& s = S();
  s.content = std::move(content);
  // Starting from an empty catalogue makes a repeated Set replace the entries instead of appending
  // to them.
  s.catalogue = DataMap();
  for (const CatalogueEntry& e : s.content.catalogue) {
    DataMap::MapProperty p;
    p.idMap = e.idMap;
    p.nameMap = e.nameMap;
    p.img = e.img;
    p.coinNeed = e.coinNeed;
    p.mapComingSoon = e.mapComingSoon;
    auto it = s.content.maps.find(e.templ);
    // With no map under e.templ, or an empty makeMap, the entry is still listed but keeps its
    // default preMap.
    if (it != s.content.maps.end() && makeMap) p.preMap = makeMap(it->second);
    s.catalogue.mapProperty.push_back(std::move(p));
  }
  s.catalogue.CacheMapProperty();
  MapPictures::PaintAll(s.content);
  s.loaded = true;
}

bool GameData::Loaded() { return S().loaded; }
const GameContent& GameData::Content() { return S().content; }
DataMap& GameData::Catalogue() { return S().catalogue; }
void GameData::Reset() { Context::Get().Drop<Store>(); }
