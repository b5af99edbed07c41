// Writes the home screen's picture of every catalogue map to one PNG, with its name and target:
// a quick look at a layout while editing data/maps/.
//
//   mappictures [DATA_DIR] [OUT.png]
#include <cstdio>
#include <string>

#include "app/App.h"
#include "engine/backend/Platform.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/scenes/GameScenes.h"
#include "ToolArgs.h"

// Loads the game content, lays the catalogue out on a canvas in a scene built by hand, runs a
// single engine tick and saves the rendered frame. The content has to load first, because the loop
// reads its entries from GameData. Bad arguments or bad data end with exit code 2, a failed save
// with 1.
int main(int argc, char** argv) {
  std::vector<std::string> words;
  if (!ToolWords(argc, argv, "mappictures [DATA_DIR] [OUT.png]", 0, 2, words)) return 2;
  const std::string data = words.size() > 0 ? words[0] : DefaultDataDir();
  const std::string out = words.size() > 1 ? words[1] : "mappictures.png";
  std::string why;
  if (!LoadGameContent(data, why)) {
    std::fprintf(stderr, "mappictures: bad data: %s\n", why.c_str());
    return 2;
  }
  Engine engine;
  PlatformOptions po;
  po.width = 1920;
  po.height = 1080;
  Platform platform(engine, po);
  GameObject::Create("Cam")->AddComponent<Camera>()->backgroundColor = Color::Hex(0x2a2e3a);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  const auto& cat = GameData::Content().catalogue;
  for (size_t i = 0; i < cat.size(); ++i) {
    // Four columns 470 apart, in rows that go down by 420 from y = 1040; i / 4 is a whole-number
    // division. Entry 5 gets x = 40 + 470 = 510 and y = 1040 - 420 = 620.
    float x = 40 + (i % 4) * 470.f, y = 1080 - 40 - (i / 4) * 420.f;
    GameObject* pic = GameObject::Create(cat[i].img, &canvas->transform());
    RectOf(pic)->Place({0, 0}, {0, 1}, {x, y}, {448, 280});
    pic->AddComponent<Image>(Sprites::Get(cat[i].img))->preserveAspect = true;
    GameObject* label = GameObject::Create("label", &canvas->transform());
    // The picture is 280 high, so 290 leaves a gap of 10 above the label.
    RectOf(label)->Place({0, 0}, {0, 1}, {x, y - 290}, {448, 60});
    std::string text = std::to_string(cat[i].idMap) + "  " + cat[i].nameMap +
                       (cat[i].mapComingSoon ? "  <color=#ffcc33>coming soon</color>" : "  target " + std::to_string(cat[i].coinNeed));
    label->AddComponent<Text>(text, 30)->alignment = TextAnchor::UpperLeft;
  }
  engine.Tick(1.f / 60.f);
  bool ok = platform.render().SaveScreenshot(out);
  std::printf("%s %s\n", ok ? "wrote" : "could not write", out.c_str());
  return ok ? 0 : 1;
}
