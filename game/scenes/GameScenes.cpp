#include "game/scenes/GameScenes.h"

#include "engine/platform/Log.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/data/ContentLoader.h"
#include "game/data/GameData.h"
#include "game/gameplay/LightController.h"
#include "game/gameplay/MapController.h"

bool LoadGameContent(const std::string& dataDir, std::string& error) {
  std::vector<ContentError> errors;
  auto content = ContentLoader::Load(dataDir, errors);
  if (!content) {
    for (const ContentError& e : errors) LogError("data: " + e.Message());
    error = errors.empty() ? "the content could not be loaded" : errors.front().Message();
    if (errors.size() > 1) error += " (and " + std::to_string(errors.size() - 1) + " more in the log)";
    return false;
  }
  GameData::Set(std::move(*content));
  return true;
}

void BuildGamePlayScene() {
  if (!GameData::Loaded()) LogError("GamePlay: no content loaded; the catalogue is empty");
  const GameContent& content = GameData::Content();
  GameObject::Create("Main Camera");
  GameObject* world = GameObject::Create("WorldSpace");
  auto* dataGame = GameObject::Create("DataGame")->AddComponent<DataGame>(&GameData::Catalogue());
  GameObject::Create("TimeManager")->AddComponent<TimeManager>();
  {
    GameObject* lights = GameObject::Create("LightController");
    auto* lc = lights->AddComponent<LightController>();
    lc->minRadiusLightIn = content.light.minRadiusLightIn;
    lc->minRadiusLightOut = content.light.minRadiusLightOut;
    lc->minintensity = content.light.minintensity;
    GameObject* overlay = GameObject::Create("DarkOverlay", &lights->transform());
    overlay->SetActive(false);
    lc->objImgLight = overlay;
    GameObject* global = GameObject::Create("GlobalLight", &lights->transform());
    auto* g = global->AddComponent<Light2D>(Light2D::Type::Global);
    g->intensity = 0.12f;
    g->color = Color::Hex(0x8090c0);
    global->SetActive(false);
    lc->light2DGloble = g;
    auto* spot = GameObject::Create("SpotLight", &lights->transform())->AddComponent<Light2D>(Light2D::Type::Point);
    lc->light2DSpotLight = spot;
  }
  auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
  gm->dataGame = dataGame;
  gm->countRevive = content.countRevive;
  gm->SetWorldSpace(&world->transform());
}

bool StartMapDirect(int id, std::string& error) {
  GameManager* gm = GameManager::ins();
  if (!gm) {
    error = "the game scene is not running";
    return false;
  }
  DataMap& cat = GameData::Catalogue();
  if (!cat.Has(id)) {
    error = "no map " + std::to_string(id) + " in the catalogue (maps 0 to " +
            std::to_string(static_cast<int>(cat.mapProperty.size()) - 1) + ")";
    return false;
  }
  if (!cat.GetMap(id)) {
    error = "map " + std::to_string(id) + " is coming soon and has no level yet";
    return false;
  }
  gm->ChangeStateScene(EStateScene::ScenePlay);
  gm->SpawnMap(id);
  gm->ChangeStatePlay(gm->Maptutorial() ? EStateGamePlay::Play : EStateGamePlay::Ready);
  return gm->MapControllerActive() != nullptr;
}

void RescanPathGraphs() {}
