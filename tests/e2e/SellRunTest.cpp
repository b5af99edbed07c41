// A whole run on map 1 played through the touch screen: walk with the joystick to a loot item,
// pick it up with the action button, walk into the receiver and sell it. The walk is planned on
// the map's own walk grid, so the script follows the map whatever its layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/App.h"
#include "game/data/ContentLoader.h"
#include "tests/support/Paths.h"

namespace {

constexpr float kSpeed = 3;        // the player's walking speed, world units per second
constexpr float kDt = 1 / 60.f;    // the run's fixed step
constexpr float kClearance = 0.5f;  // keeps the walk off the walls (the player's radius is 0.3)
const Vector2 kStick{170, 160};    // a point of the joystick's area, screen pixels

// The cells of a straight walk from `from` to `to` over free cells, turned into joystick moves.
struct Walker {
  GridGraph grid;
  Vector2 at;
  std::ostringstream script;

  explicit Walker(const MapFile& m) {
    float cell = 0.25f;
    grid.origin = {0, 0};
    grid.nodeSize = cell;
    grid.Resize(static_cast<int>(std::ceil(m.size.x / cell)), static_cast<int>(std::ceil(m.size.y / cell)));
    for (int y = 0; y < grid.depth(); ++y)
      for (int x = 0; x < grid.width(); ++x) {
        Vector2 c = grid.CellCenter(x, y);
        for (const WallData& w : m.walls)
          if (c.x > w.rect.x - kClearance && c.x < w.rect.x + w.rect.w + kClearance && c.y > w.rect.y - kClearance &&
              c.y < w.rect.y + w.rect.h + kClearance)
            grid.SetWalkable(x, y, false);
      }
    at = m.player;
  }
  double PathLength(Vector2 to) {
    GridCell a, b;
    if (!grid.NearestWalkable(at, a) || !grid.NearestWalkable(to, b)) return -1;
    return grid.FindPath(a, b, nullptr);
  }
  /// Walks along the grid path to `to`, one straight joystick move per cell step.
  bool WalkTo(Vector2 to) {
    GridCell a, b;
    std::vector<GridCell> cells;
    if (!grid.NearestWalkable(at, a) || !grid.NearestWalkable(to, b) || grid.FindPath(a, b, &cells) < 0) return false;
    std::vector<Vector2> points;
    for (const GridCell& c : cells) points.push_back(grid.CellCenter(c.x, c.y));
    points.push_back(to);
    // Steps in one direction merge into one move; a "move" line itself lasts one frame.
    std::vector<std::pair<Vector2, int>> moves;
    for (Vector2 p : points) {
      Vector2 d = p - at;
      int frames = static_cast<int>(std::round(d.magnitude() / (kSpeed * kDt)));
      if (frames <= 0) continue;
      Vector2 dir = d / d.magnitude();
      if (!moves.empty() && Vector2::Distance(moves.back().first, dir) < 1e-3f) moves.back().second += frames;
      else moves.push_back({dir, frames});
      // Whole frames: the next step starts from where this one really ends.
      at = at + dir * (kSpeed * kDt * static_cast<float>(frames));
    }
    script << "down " << kStick.x << "," << kStick.y << "\n";
    for (auto [dir, frames] : moves) {
      script << "move " << kStick.x + dir.x * 60 << "," << kStick.y + dir.y * 60 << "\n";
      if (frames > 1) script << "frames " << frames - 1 << "\n";
    }
    script << "up " << kStick.x << "," << kStick.y << "\nframes 2\n";
    return true;
  }
};

TEST(PlayRun, WalkPickUpAndSellOnMapOne) {
  std::vector<ContentError> errors;
  auto content = ContentLoader::Load(DataDir(), errors);
  ASSERT_TRUE(content) << (errors.empty() ? "" : errors[0].Message());
  const CatalogueEntry* entry = nullptr;
  for (const CatalogueEntry& e : content->catalogue)
    if (e.idMap == 1) entry = &e;
  ASSERT_NE(entry, nullptr);
  const MapFile& m = content->maps.at(entry->templ);

  Walker walk(m);
  // The loot item nearest along the floor that stands clear of carts and bosses.
  int best = -1;
  double bestLen = 1e9;
  for (size_t i = 0; i < m.items.size(); ++i) {
    const ItemData& it = m.items[i];
    if (it.kind != ItemKind::Coin) continue;
    bool clear = true;
    for (const ItemData& o : m.items)
      if (o.kind == ItemKind::Cart && Vector2::Distance(o.pos, it.pos) < 2.2f) clear = false;
    for (const BossData& b : m.bosses)
      if (Vector2::Distance(b.pos, it.pos) < 4) clear = false;
    double len = walk.PathLength(it.pos);
    if (clear && len >= 0 && len < bestLen) {
      bestLen = len;
      best = static_cast<int>(i);
    }
  }
  ASSERT_GE(best, 0) << "map 1 has no loot clear of carts and bosses";
  const ItemData& loot = m.items[static_cast<size_t>(best)];

  auto dir = std::filesystem::temp_directory_path() / ("lootrun-e2e-sell-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string name = "Item_" + std::to_string(best) + "_coin";
  walk.script << "wait 0.3\n";
  ASSERT_TRUE(walk.WalkTo(loot.pos));
  walk.script << "wait 0.3\n"
              << "expect objects[\"WorldSpace/Map_" << m.name << "/Items/" << name << "\"].components.ItemInGame.label == \"$" << loot.coin
              << "\"\n"
              << "expect objects[\"WorldSpace/Map_" << m.name << "/Items/" << name << "\"].components.ItemInGame.outlineShown == true\n"
              << "expect objects[\"WorldSpace/Map_" << m.name << "/Player\"].components.PlayerManager.inRange >= 1\n"
              << "screenshot " << (dir / "pick.png").string() << "\n"
              << "tap Canvas/UiPlay/Click\nwait 0.3\n"
              << "expect game.map.items[" << best << "].isCarried == true\n";
  ASSERT_TRUE(walk.WalkTo(m.receiver.Center()));
  walk.script << "wait 2.5\n"
              << "screenshot " << (dir / "sale.png").string() << "\n"
              << "expect game.map.items[" << best << "].isSell == true\n"
              << "expect objects[\"Canvas/UiPlay\"].components.UiPlay.coinCurrent == " << loot.coin << "\n"
              << "expect objects[\"Canvas/UiPlay\"].components.UiPlay.txtCoinPlayer == \"" << loot.coin << "/<color=green>"
              << entry->coinNeed << "</color>\"\n";
  std::ofstream(dir / "run.txt") << walk.script.str();
  // A fixed seed: some seeds put an app-open ad over the game in the middle of the walk.
  std::vector<std::string> args{"--headless", "--map", "1", "--seed", "1", "--save-dir", (dir / "save").string(), "--script", (dir / "run.txt").string(),
                                "--dump-state", (dir / "end.json").string()};
  std::vector<const char*> argv{"lootrun"};
  for (auto& a : args) argv.push_back(a.c_str());
  EXPECT_EQ(LootrunMain(static_cast<int>(argv.size()), argv.data()), 0) << walk.script.str();
  EXPECT_TRUE(std::filesystem::exists(dir / "pick.png"));
  EXPECT_TRUE(std::filesystem::exists(dir / "sale.png"));
  // LOOTRUN_E2E_KEEP keeps the run's folder (script, screenshots, dump) to look at.
  if (HasFailure() || std::getenv("LOOTRUN_E2E_KEEP")) std::cout << "kept " << dir.string() << "\n";
  else std::filesystem::remove_all(dir);
}

}  // namespace
