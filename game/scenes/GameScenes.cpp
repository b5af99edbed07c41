/*
 * Registers the assets, loads the content under a data directory into GameData, and builds the
 * loading scene, the play scene or a directly started map. LoadGameContent is meant to run before
 * BuildGamePlayScene, which takes the catalogue and the light, tutorial and revive settings from
 * GameData. StartMapDirect in turn needs the GameManager that the play scene creates. Both scene
 * builders create the long-lived managers when they are not there yet, so either scene can be the
 * first one.
 */
#include "game/scenes/GameScenes.h"

#include "engine/debug/StateDump.h"
#include "engine/pathfinding/AstarPath.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonReader.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Engine.h"
#include "game/ads/AdsSetup.h"
#include "game/ads/Mng.h"
#include "game/art/BossArt.h"
#include "game/art/GameArt.h"
#include "game/art/MapArt.h"
#include "game/art/PlayArt.h"
#include "game/art/PlayerRig.h"
#include "game/art/ShopArt.h"
#include "game/art/TutorialArt.h"
#include "game/art/UiArt.h"
#include "game/audio/GameSounds.h"
#include "game/core/GameLayers.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/data/ContentLoader.h"
#include "game/data/GameData.h"
#include "game/data/Settings.h"
#include "game/enemies/BossBase.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/LightController.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/MapController.h"
#include "game/audio/AudioManager.h"
#include "game/gameplay/CameraController.h"
#include "game/scenes/GuardBuilder.h"
#include "game/scenes/MapBuilder.h"
#include "game/services/GameNetwork.h"
#include "game/services/Reconnect.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/AdInspector.h"
#include "game/ui/LoadScene.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiPlay.h"

void RegisterGameAssets() {
  RegisterGameArt();
  RegisterPlayArt();
  RegisterTutorialArt();
  RegisterBossArt();
  RegisterMapArt();
  RegisterUiArt();
  RegisterShopArt();
  RegisterGameSounds();
}

namespace {
// data/skins.json, against the player's rig; each entry without an icon of its own shows its skin's.
bool LoadSkins(const std::string& dataDir, GameContent& content, std::string& error) {
  const std::string file = Files::Join(dataDir, "skins.json");
  JsonErrors errors(JsonErrors::Keep::First);
  auto doc = JsonReader::LoadFile(file, ContentLoader::kMaxFileBytes, errors);
  if (!doc || !errors.ok()) return errors.Report(error);  // a key given twice is reported with the document read
  auto pool = SkinPoolSO::FromJson(*doc, file, PlayerRig(), error);
  if (!pool) return false;
  for (SkinConfig& c : pool->skinConfigs)
    if (c.skinSprite.empty()) c.skinSprite = SkinIconName(c.skinName);
  // Assigned after the file was read and the pool accepted, so a failure leaves `content.skins` as
  // it was.
  content.skins = std::move(*pool);
  return true;
}
}  // namespace

bool LoadGameContent(const std::string& dataDir, std::string& error) {
  RegisterGameAssets();
  // The layer names have to be known before a map is built, because MapBuilder and BossBuilder
  // look their layers up by name.
  if (!LoadGameLayers(dataDir, error)) {
    LogError("data: " + error);
    return false;
  }
  std::vector<ContentError> errors;
  auto content = ContentLoader::Load(dataDir, errors);
  if (!content) {
    for (const ContentError& e : errors) LogError("data: " + e.Message());
    // The log gets each error, the caller the first one and a count: with three errors the text
    // ends in "(and 2 more in the log)".
    error = errors.empty() ? "the content could not be loaded" : errors.front().Message();
    if (errors.size() > 1) error += " (and " + std::to_string(errors.size() - 1) + " more in the log)";
    return false;
  }
  if (!LoadSkins(dataDir, *content, error)) {
    LogError("data: " + error);
    return false;
  }
  // Reached when layers, content and skins have all loaded, so a failed load does not get as far
  // as replacing what GameData holds. The content is moved out here and must not be read
  // afterwards.
  GameData::Set(std::move(*content), MapBuilder::MakeTemplate);
  return true;
}

namespace {
nlohmann::json Point(Vector3 p) { return nlohmann::json::array({p.x, p.y}); }

// The "game" section of a state dump: what a script or a developer asks about first.
void DumpGame(nlohmann::json& out) {
  GameManager* gm = GameManager::ins();
  // Without a game manager nothing is written and the section stays as it came in.
  if (!gm) return;
  gm->DumpState(out);
  if (gm->dataGame) out["coin"] = gm->DataPlayer().coin;
  if (gm->ui) out["popups"] = gm->ui->OpenPopups();
  MapController* mc = gm->MapControllerActive();
  if (!mc) {
    // Written as null rather than left out, so a reader finds the key even while no map is active.
    out["map"] = nullptr;
  } else {
    nlohmann::json map;
    map["name"] = mc->gameObject()->name;
    map["dark"] = mc->haveDark;
    if (const AstarPath* grid = AstarPath::Find()) grid->DumpState(map["pathGrid"]);
    PlayerManager* player = gm->Player();
    if (player) map["player"] = Point(player->transform().position());
    nlohmann::json items = nlohmann::json::array();
    for (auto& ref : mc->listItemInMap) {
      ItemInGame* it = ref.get();
      // Empty entries are skipped, so a position in the dumped array need not match the index in
      // `listItemInMap`.
      if (!it) continue;
      items.push_back({{"name", it->gameObject()->name}, {"kind", EStateItemName(it->eStateItem)},
                       {"pos", Point(it->transform().position())}, {"coin", it->coinItem}, {"isSell", it->isSell},
                       {"isCarried", player && player->Carries(it)}, {"active", it->gameObject()->activeInHierarchy()}});
    }
    map["items"] = items;
    nlohmann::json bosses = nlohmann::json::array();
    for (auto& ref : mc->listBoss) {
      // The cast gives null for an empty reference as well as for an object that is not a
      // BossBase, so one test covers both.
      auto* b = dynamic_cast<BossBase*>(ref.get());
      if (!b) continue;
      bosses.push_back({{"name", b->gameObject()->name}, {"kind", TypeBossName(b->typeBoss)},
                        {"pos", Point(b->transform().position())}, {"started", b->started()}});
    }
    map["bosses"] = bosses;
    out["map"] = map;
  }
  if (LightController* lc = LightController::Instance()) {
    nlohmann::json light;
    lc->DumpState(light);
    out["light"] = light;
  }
}
}  // namespace

namespace {
// Both scenes start from this camera; the play scene also adds its CameraController to the
// returned object.
GameObject* MakeCamera() {
  GameObject* camObj = GameObject::Create("Main Camera");
  camObj->tag = "MainCamera";
  auto* cam = camObj->AddComponent<Camera>();
  cam->orthographicSize = 6;
  cam->backgroundColor = Color::Hex(0x1b1b24);
  return camObj;
}
}  // namespace

void BuildLoadScene() {
  MakeCamera();
  // The long-lived managers come to life here and outlive the scene; the walks wait for the
  // loading screen's end, which starts them.
  if (!Mng::ins()) AdsSetup::BuildManagers(false);
  // Tested apart from the ad manager, since either may exist without the other.
  if (!Reconnect::isInitialized) GuardBuilder::BuildReconnect();
  LoadScene::Build();
}

void BuildGamePlayScene() {
  StateDump::RegisterProvider("game", DumpGame);
  // Missing content is logged but does not stop the scene from being built.
  if (!GameData::Loaded()) LogError("GamePlay: no content loaded; the catalogue is empty");
  const GameContent& content = GameData::Content();
  GameObject* camObj = MakeCamera();
  GameObject* world = GameObject::Create("WorldSpace");
  // The long-lived ad and attribution managers, before the game manager asks for its banner: the
  // loading scene's when it ran, else (a direct start) the game scene's own.
  if (!Mng::ins()) AdsSetup::BuildManagers();
  if (!Reconnect::isInitialized) GuardBuilder::BuildReconnect();
  AdInspector::Create();
  // The address of the catalogue is passed, so GameData must keep it in place for as long as
  // DataGame uses it.
  auto* dataGame = GameObject::Create("DataGame")->AddComponent<DataGame>(&GameData::Catalogue());
  GameObject::Create("TimeManager")->AddComponent<TimeManager>();
  {
    GameObject* lights = GameObject::Create("LightController");
    auto* lc = lights->AddComponent<LightController>();
    lc->minRadiusLightIn = content.light.minRadiusLightIn;
    lc->minRadiusLightOut = content.light.minRadiusLightOut;
    lc->minintensity = content.light.minintensity;
    GameObject* overlay = GameObject::Create("DarkOverlay", &lights->transform());
    // The overlay and the global light start inactive, while the spot light is left active; the
    // controller is given all three.
    overlay->SetActive(false);
    lc->objImgLight = overlay;
    GameObject* global = GameObject::Create("GlobalLight", &lights->transform());
    auto* g = global->AddComponent<Light2D>(Light2D::Type::Global);
    g->intensity = 0.22f;
    g->color = Color::Hex(0x8090c0);
    global->SetActive(false);
    lc->light2DGloble = g;
    auto* spot = GameObject::Create("SpotLight", &lights->transform())->AddComponent<Light2D>(Light2D::Type::Point);
    lc->light2DSpotLight = spot;
  }
  // The audio manager outlives the scene; a second game scene keeps the first one's.
  if (!AudioManager::ins()) AudioManager::Create();
  auto* follow = camObj->AddComponent<CameraController>();
  UiManager* ui = UiManager::Create(nullptr, Settings::Loaded() ? Settings::Current().storePage : std::string());
  if (ui->play) TutorialManager::Build(ui->play, content.tutorial);
  // The fields below are filled after the component has been added, so the manager's constructor
  // cannot use them.
  auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
  gm->ui = ui;
  gm->cam = follow;
  gm->dataGame = dataGame;
  gm->countRevive = content.countRevive;
  gm->SetWorldSpace(&world->transform());
  // The network service is looked up at each event, so one created later is picked up; until then
  // events go to SaveEvent instead of being dropped.
  gm->forwardEvent = [](const std::string& eventName) {
    if (GameNetwork* net = GameNetwork::ins()) net->LogEvent(eventName);
    else GameNetwork::SaveEvent(eventName);
  };
  // The game manager asks for the banner as it comes into the scene, once the scene's objects
  // (the ad manager among them) have woken.
  Engine::Current()->AfterCallbacks([] {
    if (Mng* mng = Mng::ins()) mng->ShowBanner();
  });
}

bool StartMapDirect(int id, std::string& error) {
  GameManager* gm = GameManager::ins();
  if (!gm) {
    error = "the game scene is not running";
    return false;
  }
  DataMap& cat = GameData::Catalogue();
  // An id outside the catalogue and an entry without a level are refused separately, so each gets
  // its own message.
  if (!cat.Has(id)) {
    // The size is cast to int before the subtraction, so an empty catalogue gives -1 instead of
    // wrapping round to a huge unsigned number. With 12 entries the text says "maps 0 to 11".
    error = "no map " + std::to_string(id) + " in the catalogue (maps 0 to " +
            std::to_string(static_cast<int>(cat.mapProperty.size()) - 1) + ")";
    return false;
  }
  if (!cat.GetMap(id)) {
    error = "map " + std::to_string(id) + " is coming soon and has no level yet";
    return false;
  }
  // The scene state changes before the map is spawned, and the play state changes last, once a map
  // controller is active and the play screen has been switched to.
  gm->ChangeStateScene(EStateScene::ScenePlay);
  gm->SpawnMap(id);
  if (!gm->MapControllerActive()) return false;
  if (gm->ui) gm->ui->SwitchScene(EStateScene::ScenePlay);
  // No booster popup: a direct start is for scripts and tools, which want the run under way.
  gm->ChangeStatePlay(EStateGamePlay::Play);
  return true;
}

