// pathfinding: a grid with walls, the shortest path between two corners found on it (the cells it
// passes drawn as dots), and a walker that follows the path at a steady speed.
#include <vector>

#include "engine/pathfinding/GridGraph.h"
#include "engine/render/SpriteRenderer.h"
#include "examples/Example.h"

namespace {
SpriteRenderer* Put(const char* sprite, Vector2 at, float scale, int order) {
  GameObject* g = GameObject::Create(sprite);
  g->transform().localPosition = at;
  g->transform().localScale = {scale, scale, 1};
  auto* sr = g->AddComponent<SpriteRenderer>(Sprites::Get(sprite));
  sr->sortingOrder = order;
  return sr;
}
}  // namespace

int main(int argc, char** argv) {
  return example::Run(argc, argv, 150, [](Platform&) {
    example::MainCamera(3, Color::Hex(0x23262e));
    example::Tile("wall", 64, Color::Hex(0x8a7a62), Color::Hex(0x4a3f30));
    example::Tile("cell", 64, Color(1, 1, 1, 0.06f), Color(1, 1, 1, 0.1f));
    example::Disc("step", 32, Color::Hex(0x5fb0ff), Color::Hex(0x5fb0ff), 64);
    example::Disc("walker", 64, Color::Hex(0xffb627), Color::Hex(0x6b4a00));

    static GridGraph grid;  // the walker's route lives as long as the run
    grid.origin = {-5.f, -2.75f};
    grid.nodeSize = 0.5f;
    grid.Resize(20, 11);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 20; ++x) {
        const bool wall = (x == 5 && y < 8) || (x == 10 && y > 2) || (x == 15 && y < 8) || (y == 5 && x > 10 && x < 14);
        grid.SetWalkable(x, y, !wall);
        Put(wall ? "wall" : "cell", grid.CellCenter(x, y), 0.5f, wall ? 1 : -1);
      }
    std::vector<GridCell> route;
    grid.FindPath({0, 0}, {19, 0}, &route);
    std::vector<Vector2> points;
    for (const GridCell& c : route) {
      points.push_back(grid.CellCenter(c.x, c.y));
      Put("step", points.back(), 0.35f, 0);
    }
    SpriteRenderer* walker = Put("walker", points.empty() ? Vector2{} : points.front(), 0.45f, 2);
    return std::function<void(int)>([walker, points](int frame) {
      if (points.size() < 2) return;
      // Two path points a second along the route, so the picture catches the walker on its way.
      float along = frame / 60.f * 2;
      size_t i = std::min(static_cast<size_t>(along), points.size() - 2);
      float f = std::min(1.f, along - i);
      walker->gameObject()->transform().localPosition = Vector2::Lerp(points[i], points[i + 1], f);
    });
  });
}
