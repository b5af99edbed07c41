#include "game/art/TutorialArt.h"

#include <functional>
#include <utility>

#include "engine/render/Sprite.h"
#include "game/art/RecipeTable.h"

namespace {
Color H(uint32_t rgb, float a = 1) { return Color::Hex(rgb, a); }

struct Def {
  int w, h;
  float ppu;
  std::function<void(Painter&, int, int)> paint;
};

const std::vector<std::pair<const char*, Def>>& Recipes() {
  static const std::vector<std::pair<const char*, Def>> table = {
      {"tutorial_arrow", {128, 160, 128, [](Painter& p, int, int) {
         // A fat arrow pointing down, bright enough to read on the floors and on the HUD's buttons.
         std::vector<Vector2> arrow{{40, 6}, {88, 6}, {88, 82}, {120, 82}, {64, 154}, {8, 82}, {40, 82}};
         p.Polygon(arrow, Paint::Vertical(H(0xfff59a), H(0xff9d00), 6, 154), 7, H(0x5a2d00));
         p.Line({54, 18}, {54, 76}, 6, H(0xffffff, 0.55f));
       }}},
      {"tutorial_bubble_tail", {64, 48, 128, [](Painter& p, int, int) {
         // The little wedge under the text panel, so the panel reads as someone speaking.
         p.Polygon({{6, 2}, {58, 2}, {20, 46}}, Paint::Flat(H(0x15152a, 0.86f)));
       }}},
  };
  return table;
}
}  // namespace

void RegisterTutorialArt() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterRecipeTable(Recipes());
}

std::vector<std::string> TutorialArtNames() {
  return RecipeTableNames(Recipes());
}
