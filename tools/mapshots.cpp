// Plays every catalogue map for a moment and writes each one whole, as the game draws it (floor,
// walls, items, bosses, darkness), to OUT_DIR/map_N.png: a look at the levels side by side.
//
//   mapshots [DATA_DIR] [OUT_DIR] [SECONDS]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/App.h"
#include "engine/backend/Platform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "game/core/GameManager.h"
#include "game/data/GameData.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/MapController.h"
#include "game/scenes/GameScenes.h"
#include "ToolArgs.h"

// Takes one engine and one GamePlay scene through the catalogue: a map not marked coming soon is
// started directly, ticked for the asked time, then reframed and ticked once more before its
// picture is saved. A map that fails to start or to save is counted and the loop goes on, so the
// other pictures still get written and the exit code becomes 1.
int main(int argc, char** argv) {
  std::vector<std::string> words;
  if (!ToolWords(argc, argv, "mapshots [DATA_DIR] [OUT_DIR] [SECONDS]", 0, 3, words)) return 2;
  const std::string data = words.size() > 0 ? words[0] : DefaultDataDir();
  const std::string out = words.size() > 1 ? words[1] : ".";
  const float seconds = words.size() > 2 ? static_cast<float>(std::atof(words[2].c_str())) : 1.f;
  Logging::SetStderr(false);
  PrefsStore prefs;
  Prefs::Use(&prefs);
  std::string why;
  if (!LoadGameContent(data, why)) {
    std::fprintf(stderr, "mapshots: bad data: %s\n", why.c_str());
    return 2;
  }
  Engine engine;
  PlatformOptions po;
  po.width = 1600;
  po.height = 1000;
  Platform platform(engine, po);
  engine.RegisterScene("GamePlay", BuildGamePlayScene);
  engine.LoadScene("GamePlay");
  int failures = 0;
  for (const CatalogueEntry& e : GameData::Content().catalogue) {
    if (e.mapComingSoon) continue;
    if (!StartMapDirect(e.idMap, why)) {
      std::fprintf(stderr, "mapshots: map %d: %s\n", e.idMap, why.c_str());
      ++failures;
      continue;
    }
    // Game time, not real time: 1.5 seconds are 90 ticks, run without waiting. Text that is not a
    // number reads as 0 and skips the loop.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) engine.Tick(1.f / 60);
    MapController* mc = GameManager::ins()->MapControllerActive();
    Camera* cam = Camera::main();
    if (!mc || !cam) continue;
    // The whole floor in view: the follower steps aside for this frame.
    if (auto* follow = cam->GetComponent<CameraController>()) follow->SetEnabled(false);
    const Vector2 size = mc->mapSize;
    const float aspect = static_cast<float>(po.width) / po.height;
    // Half the view's height: the larger of what the map's height and its width need, plus a
    // margin of 0.6. At aspect 1.6 a 32x10 map gives max(5, 10) + 0.6 = 10.6.
    cam->orthographicSize = std::max(size.y / 2, size.x / 2 / aspect) + 0.6f;
    Vector3 c = mc->transform().position();
    cam->transform().SetPosition({c.x + size.x / 2, c.y + size.y / 2, -10});
    engine.Tick(1.f / 60);
    std::string file = out + "/map_" + std::to_string(e.idMap) + ".png";
    bool ok = platform.render().SaveScreenshot(file);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", file.c_str());
    failures += !ok;
    // The next map is played with the same scene, so the follower has to work again.
    if (auto* follow = cam->GetComponent<CameraController>()) follow->SetEnabled(true);
  }
  Prefs::Use(nullptr);
  return failures ? 1 : 0;
}
