// render: sprites drawn in their sorting order, set from their height so that what stands lower on
// the screen is drawn in front, and a sorting group that keeps a character's parts together.
// A row of pillars, discs walking between them and one figure (shadow, body, a carried gem).
#include "examples/Example.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"

namespace {
int OrderFor(float y) { return static_cast<int>(-(y * 100)); }

SpriteRenderer* Place(const char* name, const char* sprite, Vector2 pos, Transform* parent = nullptr, float scale = 1) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().localPosition = pos;
  g->transform().localScale = {scale, scale, 1};
  auto* sr = g->AddComponent<SpriteRenderer>(Sprites::Get(sprite));
  sr->sortingOrder = OrderFor(pos.y);
  return sr;
}
}  // namespace

int main(int argc, char** argv) {
  return example::Run(argc, argv, 90, [](Platform&) {
    example::MainCamera(3, Color::Hex(0x20242e));
    example::Tile("floor", 64, Color::Hex(0x3a3f4c), Color::Hex(0x30343f));
    example::Tile("pillar", 64, Color::Hex(0x8a7a62), Color::Hex(0x4a3f30));
    example::Disc("walker", 64, Color::Hex(0x5fb0ff), Color::Hex(0x1d3c66));
    example::Disc("shadow", 64, Color(0, 0, 0, 0.45f), Color(0, 0, 0, 0));
    example::Disc("gem", 32, Color::Hex(0xff5fa2), Color::Hex(0x6b1d44), 64);
    for (int y = -3; y < 3; ++y)
      for (int x = -6; x < 6; ++x) Place("Floor", "floor", {x + 0.5f, y + 0.5f})->sortingLayer = -1;
    for (int i = 0; i < 5; ++i) {
      SpriteRenderer* p = Place("Pillar", "pillar", {-3.f + i * 1.5f, (i % 2) * 0.8f - 0.4f});
      p->gameObject()->transform().localScale = {0.8f, 1.8f, 1};
    }
    std::vector<SpriteRenderer*> walkers;
    for (int i = 0; i < 4; ++i) walkers.push_back(Place("Walker", "walker", {-3.75f + i * 1.5f, -1.5f}, nullptr, 0.7f));

    // One figure: its parts sort inside their group, the group sorts as one by the figure's height.
    GameObject* figure = GameObject::Create("Figure");
    figure->transform().localPosition = {2.2f, 0.1f};
    figure->AddComponent<SortingGroup>()->sortingOrder = OrderFor(0.1f);
    Place("Shadow", "shadow", {0, -0.35f}, &figure->transform(), 0.8f)->sortingOrder = -1;
    Place("Body", "walker", {0, 0}, &figure->transform(), 0.9f)->sortingOrder = 0;
    Place("Gem", "gem", {0, 0.55f}, &figure->transform(), 0.9f)->sortingOrder = 1;

    return std::function<void(int)>([walkers](int frame) {
      // The walkers climb through the row of pillars; each frame their order follows their height.
      for (size_t i = 0; i < walkers.size(); ++i) {
        Transform& t = walkers[i]->gameObject()->transform();
        t.localPosition = {t.localPosition.x, -1.5f + frame * 0.025f * (1 + static_cast<float>(i) * 0.3f), 0};
        walkers[i]->sortingOrder = OrderFor(t.localPosition.y);
      }
    });
  });
}
