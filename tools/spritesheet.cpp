// Writes every sprite recipe of the game to one PNG, each at two sizes (a phone's world scale and a
// large one), with its name: a quick look at the procedural art.
//
//   spritesheet sheet.png
#include <cstdio>
#include <string>

#include "engine/backend/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/art/GameArt.h"
#include "ToolArgs.h"

int main(int argc, char** argv) {
  std::vector<std::string> words;
  if (!ToolWords(argc, argv, "spritesheet [OUT.png]", 0, 1, words)) return 2;
  const std::string out = words.empty() ? "spritesheet.png" : words[0];
  // Comes before Sprites::Names() below, so that the recipes are there to be listed.
  RegisterGameArt();
  Engine engine;
  PlatformOptions po;
  po.width = 1920;
  po.height = 1080;
  Platform platform(engine, po);
  GameObject::Create("Cam")->AddComponent<Camera>()->backgroundColor = Color::Hex(0x3a3f4b);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto names = Sprites::Names();
  // Ten columns fill the width of 1920: the last cell starts at 20 + 9 * 190 = 1730 and its
  // content, 180 wide, ends at 1910.
  const int cols = 10;
  for (size_t i = 0; i < names.size(); ++i) {
    // y counts up from the bottom edge, so later rows get smaller values. Sprite 13 is in column
    // 3, row 1: x = 20 + 570 = 590, y = 1050 - 250 = 800.
    float x = 20 + (i % cols) * 190.f, y = 1080 - 30 - (i / cols) * 250.f;
    GameObject* big = GameObject::Create(names[i], &canvas->transform());
    RectOf(big)->Place({0, 0}, {0, 1}, {x, y}, {128, 128});
    auto* img = big->AddComponent<Image>(Sprites::Get(names[i]));
    img->preserveAspect = true;
    GameObject* small = GameObject::Create("small", &canvas->transform());
    RectOf(small)->Place({0, 0}, {0, 1}, {x + 132, y}, {48, 48});
    small->AddComponent<Image>(Sprites::Get(names[i]))->preserveAspect = true;
    GameObject* label = GameObject::Create("label", &canvas->transform());
    // The label hangs 8 units under the 128-high picture and ends 176 below the cell's top, clear
    // of the next row at 250.
    RectOf(label)->Place({0, 0}, {0, 1}, {x, y - 136}, {180, 40});
    auto* t = label->AddComponent<Text>(names[i], 22);
    t->alignment = TextAnchor::UpperLeft;
  }
  // The only frame, run once the whole scene is built and before the screenshot is taken.
  engine.Tick(1.f / 60.f);
  bool ok = platform.render().SaveScreenshot(out);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", out.c_str());
  // 1 means the PNG was not written; bad arguments gave 2 earlier.
  return ok ? 0 : 1;
}
