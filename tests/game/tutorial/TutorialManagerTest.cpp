// The tutorial's step flow on a small hand-made map, with the game's own HUD and joystick.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "engine/backend/Platform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DataGame.h"
#include "game/core/GameManager.h"
#include "game/core/TimeManager.h"
#include "game/gameplay/ItemInGame.h"
#include "game/gameplay/JoystickManager.h"
#include "game/gameplay/MapController.h"
#include "game/gameplay/PlayerCarry.h"
#include "game/gameplay/PlayerHide.h"
#include "game/gameplay/PlayerManager.h"
#include "game/gameplay/RunState.h"
#include "game/gameplay/MapTutorial.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiPlay.h"

namespace {

using P = Enum::Parameter;
using T = Enum::TriggerTutorial;

// A boss that stands where it is put.
class StillBoss : public MapBoss {
 public:
  void StartBoss() override {}
};

StepTutorial Step(int n, P p, T t = T::None, float delay = 0.5f, std::string open = "", std::string close = "") {
  StepTutorial s;
  s.step = n;
  s.parameter = p;
  s.triggerTutorial = t;
  s.timeEndStep = delay;
  s.txtOpenTutorial = std::move(open);
  s.txtCloseTutorial = std::move(close);
  return s;
}

// The game scene's HUD and managers, and a map (catalogue map 0, target 30 coins) with the player at
// the origin, a spot at (5, 0), an item of type 7 at (0, 5) and a hiding spot at (-4, 0).
class TutorialFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Use(&prefs);
    platform = std::make_unique<Platform>(engine, PlatformOptions{});
    GameObject::Create("TimeManager")->AddComponent<TimeManager>();
    ui = UiManager::Create();
    dataGame = GameObject::Create("DataGame")->AddComponent<DataGame>(&catalogue);
    gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->ui = ui;
    gm->dataGame = dataGame;
    gm->SetWorldSpace(&GameObject::Create("WorldSpace")->transform());
    DataMap::MapProperty p;
    p.idMap = 0;
    p.nameMap = "T";
    p.coinNeed = 30;
    p.preMap = Template("t", [this](Transform* parent) { return BuildMap(parent); });
    catalogue.mapProperty.push_back(std::move(p));
    catalogue.CacheMapProperty();
    extraLight = GameObject::Create("ExtraLight");
  }
  void TearDown() override {
    engine.Clear();
    platform.reset();
    Prefs::Use(nullptr);
  }

  GameObject* BuildMap(Transform* parent) {
    GameObject* root = GameObject::Create("Map", parent);
    auto* mc = root->AddComponent<MapController>();
    GameObject* p = GameObject::Create("Player", &root->transform());
    player = p->AddComponent<PlayerManager>();
    player->guide = p->AddComponent<PlayerArrow>();
    player->guide->arrowTarget = GameObject::Create("ArrowTarget", &p->transform());
    player->carry = p->AddComponent<PlayerCarry>();
    player->hiding = p->AddComponent<PlayerHide>();
    mc->player = player;
    GameObject* fw = GameObject::Create("Fireworks", &root->transform());
    fw->SetActive(false);
    mc->objfireWork = fw;
    fireworks = fw;
    if (!tutorialMap) return root;
    auto* mt = root->AddComponent<MapTutorial>();
    mt->arrowPosTarget = GameObject::Create("TutorialArrow", &root->transform());
    spot = GameObject::Create("Spot", &root->transform());
    spot->transform().SetPosition({5, 0, 0});
    GameObject* it = GameObject::Create("Item", &root->transform());
    it->transform().SetPosition({0, 5, 0});
    item = it->AddComponent<ItemInGame>();
    item->indexItem = 7;
    hide = GameObject::Create("Hide", &root->transform());
    hide->transform().SetPosition({-4, 0, 0});
    hide->AddComponent<CircleCollider2D>()->isTrigger = true;
    hide->AddComponent<ItemInGame>()->eStateItem = EStateItem::ItemHide;
    GameObject* frog = GameObject::Create("Frog", &root->transform());
    frog->transform().SetPosition({-4, 2, 0});
    boss = frog->AddComponent<StillBoss>();
    mc->listBoss.push_back(boss.get());
    std::map<std::string, GameObject*> byName{{"Spot", spot}, {"Item", it}, {"Hide", hide}};
    for (auto& [step, target] : targets) mt->objSteps.push_back({step, byName.at(target.first), target.second});
    mc->mapTutorial = mt;
    return root;
  }

  /// Builds the tutorial with `steps` and starts the map as the home screen does.
  void Open(std::vector<StepTutorial> steps, float timeTxt = 0.01f) {
    if (!tm) {
      TutorialStep asset;
      asset.stepTutorials = std::move(steps);
      asset.timeTxt = timeTxt;
      tm = TutorialManager::Build(ui->play, asset);
      tm->lightMap2 = extraLight;
    }
    gm->ChangeStateScene(EStateScene::ScenePlay);
    gm->SpawnMap(0);
    ui->SwitchScene(EStateScene::ScenePlay);
    gm->ChangeStatePlay(EStateGamePlay::Play);
  }
  void GoHome() {
    gm->ChangeStateScene(EStateScene::SceneHome);
    gm->DespawnMap();
    ui->SwitchScene(EStateScene::SceneHome);
    Tick();
  }
  void Tick(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine.Tick(dt);
  }
  void Wait(float seconds) { Tick(static_cast<int>(seconds / kDt + 0.5f)); }
  /// The open step's number; -1 between steps and when none runs.
  int Open() const {
    const StepTutorial* s = tm->CurrenStep();
    nlohmann::json j;
    tm->DumpState(j);
    return s && !j["isCompleteStep"].get<bool>() ? s->step : -1;
  }
  Text* Label() const { return ui->play->transform().Find("Tutorial/Panel/Text")->gameObject()->GetComponent<Text>(); }
  GameObject* Hud(const char* path) const { return ui->play->transform().Find(path)->gameObject(); }
  GameObject* ActionButton() const { return ui->play->click->gameObject(); }
  bool RecordSaysComplete() const {
    auto stored = DataGame::FromJson(Prefs::GetString("Data"));
    return stored && stored->tutorialComplete;
  }
  void SellCoins(int coins) {
    auto* it = GameObject::Create("Sold")->AddComponent<ItemInGame>();
    it->coinItem = coins;
    ui->play->Run()->itemSell.push_back(it);
    ui->play->CheckWin(false);
  }

  static constexpr float kDt = 1.f / 60.f;
  PrefsStore prefs;
  Engine engine;
  std::unique_ptr<Platform> platform;
  DataMap catalogue;
  UiManager* ui = nullptr;
  DataGame* dataGame = nullptr;
  GameManager* gm = nullptr;
  TutorialManager* tm = nullptr;
  bool tutorialMap = true;
  std::map<int, std::pair<std::string, float>> targets;  // step -> (target, arrival radius)
  Ref<PlayerManager> player;
  Ref<ItemInGame> item;
  Ref<MapBoss> boss;
  Ref<GameObject> spot, hide, fireworks, extraLight;
};

TEST(TutorialStepAsset, LooksStepsUpByNumberFirstInListOrder) {
  TutorialStep asset;
  asset.stepTutorials = {Step(1, P::None), Step(0, P::UseJoyStick), Step(1, P::ClickHide)};
  EXPECT_EQ(asset.CacheStepTutorial().size(), 3u);
  ASSERT_TRUE(asset.GetStepTutorial(1));
  EXPECT_EQ(asset.GetStepTutorial(1)->parameter, P::None) << "the first of two steps numbered 1";
  EXPECT_EQ(asset.GetStepTutorial(0)->parameter, P::UseJoyStick);
  EXPECT_FALSE(asset.GetStepTutorial(2));
}

TEST_F(TutorialFlow, StepsPlayInNumberOrderWhateverTheirListOrder) {
  Open({Step(2, P::None, T::None, 0.1f), Step(0, P::None, T::None, 0.1f), Step(1, P::None, T::None, 0.1f)});
  std::vector<int> seen;
  for (int i = 0; i < 120; ++i) {
    int s = Open();
    if (s >= 0 && (seen.empty() || seen.back() != s)) seen.push_back(s);
    Tick();
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(RecordSaysComplete()) << "the tutorial ends after the step numbered count - 1";
}

// The player touching the joystick twice (or the gameplay raising the end twice) ends one step.
TEST_F(TutorialFlow, ASecondEndOfAStepIsIgnored) {
  Open({Step(0, P::UseJoyStick, T::ClickButton, 0.5f), Step(1, P::UseJoyStick, T::ClickButton, 0.5f), Step(2, P::None, T::None, 5)});
  Tick();
  JoystickManager* js = JoystickManager::ins();
  ASSERT_NE(js, nullptr);
  js->Press({100, 100});
  js->JoystickBack();
  js->Press({100, 100});
  EXPECT_EQ(tm->Step(), 1);
  Wait(0.25f);
  tm->EndStepAction.Invoke();  // during the delay between steps
  Wait(0.35f);
  EXPECT_EQ(Open(), 1) << "step 1 opened after the delay and is still waiting";
  js->Press({100, 100});
  EXPECT_EQ(tm->Step(), 2);
}

TEST_F(TutorialFlow, AMoveStepEndsOnArrivalAtWhereTheTargetIsNow) {
  targets[0] = {"Spot", 0.5f};
  targets[1] = {"Item", 0.8f};
  Open({Step(0, P::MoveToPostion, T::Move, 0.2f), Step(1, P::MoveToCollection, T::Move, 0.2f), Step(2, P::None, T::None, 5)});
  GameObject* mapArrow = gm->Maptutorial()->ArrowTargetInMap();
  EXPECT_TRUE(mapArrow->activeSelf());
  EXPECT_NEAR(mapArrow->transform().position().x, 5, 1e-4) << "the map arrow stands over the target";
  spot->transform().SetPosition({0, 3, 0});
  Tick();
  EXPECT_NEAR(player->ArrowTarget()->transform().rotation(), -90, 1e-3) << "still points where the target was";
  player->transform().SetPosition({5, 0, 0});
  Tick();
  EXPECT_EQ(Open(), 0) << "the target's old place is no arrival";
  player->transform().SetPosition({0, 2.6f, 0});
  Tick();
  EXPECT_EQ(tm->Step(), 1) << "within 0.5 of where the target is now";
  EXPECT_FALSE(mapArrow->activeSelf());
  EXPECT_FALSE(player->ArrowTarget()->activeSelf());
  Wait(0.3f);
  EXPECT_EQ(tm->idItemPick, 7) << "a move to an item names the item a pick-up waits for";
}

// The hand button shows as soon as the pick-up range offers the item: the move step ends then,
// though the player stands beyond the step's radius.
TEST_F(TutorialFlow, AMoveStepToAnItemEndsWhenThePickUpRangeOffersIt) {
  targets[0] = {"Item", 0.8f};
  Open({Step(0, P::MoveToPostion, T::Move, 0.2f), Step(1, P::None, T::None, 5)});
  player->transform().SetPosition({0, 3.9f, 0});
  Tick();
  EXPECT_EQ(Open(), 0) << "1.1 away and not offered";
  player->carry->itemCurrent.push_back(item.get());
  Tick();
  EXPECT_EQ(tm->Step(), 1);
}

// A text is typed whole and stands a while before the next one types over it, however soon the
// step ends; of two texts waiting, the newer is shown (the closing words here give way to the
// next step's).
TEST_F(TutorialFlow, ATextStandsWholeAWhileBeforeTheNextReplacesIt) {
  Open({Step(0, P::UseJoyStick, T::ClickButton, 0.1f, "abcd", "ok"), Step(1, P::None, T::None, 5, "next")});
  EXPECT_EQ(Label()->text, "a");
  tm->EndStepAction.Invoke();  // at once, while the first text types
  std::vector<std::pair<std::string, int>> shown{{Label()->text, 0}};
  for (int frame = 1; frame < 240; ++frame) {
    Tick();
    if (Label()->text != shown.back().first) shown.push_back({Label()->text, frame});
  }
  std::vector<std::string> texts;
  for (auto& [t, f] : shown) texts.push_back(t);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "ab", "abc", "abcd", "n", "ne", "nex", "next"}));
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_GE((shown[4].second - shown[3].second) * kDt, 1.2f - kDt) << "the first text stood whole";
}

// "All clear" comes once the boss has gone by the hiding spot, not while it stands next to it.
TEST_F(TutorialFlow, AWaitSpentHiddenEndsOnceNoBossIsNear) {
  targets[1] = {"Hide", 0.9f};
  Open({Step(0, P::None, T::None, 0), Step(1, P::None, T::None, 0), Step(2, P::None, T::None, 1), Step(3, P::None, T::None, 5)});
  Tick(2);
  player->eStateClick = EStateClick::Hide;
  player->hiding->Offer(hide->GetComponent<ItemInGame>());
  player->hiding->Hide();
  ASSERT_TRUE(player->IsHidden());
  while (tm->Step() < 2) Tick();
  Wait(3);
  EXPECT_EQ(Open(), 2) << "the boss stands 2 from the hidden player";
  boss->transform().SetPosition({4, 4, 0});
  Tick(2);
  EXPECT_EQ(tm->Step(), 3);
}

struct TypeCase {
  const char* label;
  std::string text;
  std::vector<std::string> shown;  // every state of the label, in order
};

class Typewriter : public TutorialFlow, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(Typewriter, TagsAppearWholeAndLettersOneByOne) {
  Open({Step(0, P::UseJoyStick, T::ClickButton, 0, GetParam().text)});
  std::vector<std::string> shown{Label()->text};
  for (int i = 0; i < 200; ++i) {
    Tick(1, 0.005f);
    if (Label()->text != shown.back()) shown.push_back(Label()->text);
  }
  EXPECT_EQ(shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Typewriter,
    ::testing::Values(TypeCase{"colour_tag", "ab<color=red>cd</color>e",
                               {"a", "ab", "ab<color=red>c", "ab<color=red>cd", "ab<color=red>cd</color>e"}},
                      TypeCase{"closing_tag_last", "<color=red>hi</color>", {"<color=red>h", "<color=red>hi", "<color=red>hi</color>"}},
                      TypeCase{"lone_bracket", "a<b", {"a", "a<", "a<b"}},
                      TypeCase{"two_byte_letters", "h\xC3\xA9!", {"h", "h\xC3\xA9", "h\xC3\xA9!"}}),
    [](const auto& info) { return std::string(info.param.label); });

// At the game's 60 frames a second a 0.05 s wait is three frames.
TEST_F(TutorialFlow, TwentyLettersAreAllShownAfterNineteenWaits) {
  const std::string text = "abcdefghijklmnopqrst";
  Open({Step(0, P::UseJoyStick, T::ClickButton, 0, text)}, 0.05f);
  EXPECT_EQ(Label()->text, "a") << "the first letter at once";
  Tick(56);
  EXPECT_EQ(Label()->text.size(), 19u);
  Tick();
  EXPECT_EQ(Label()->text, text) << "after 19 waits, 0.95 s";
}

struct FinishCase {
  const char* label;
  int coinsSold;
  bool leaveDuringTheDelay;
  bool fireworks;                // the map is finished
  EStateGamePlay stateAfter;
};

class Completion : public TutorialFlow, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(Completion, SavedBeforeTheFinalDelayWithPlayPaused) {
  const FinishCase& k = GetParam();
  Open({Step(0, P::UseJoyStick, T::ClickButton, 2.0f, "Drag", "Done!")});
  Tick();
  SellCoins(k.coinsSold);
  tm->EndStepAction.Invoke();
  EXPECT_TRUE(RecordSaysComplete()) << "saved at the last step's end";
  EXPECT_EQ(gm->eStateGamePlay, EStateGamePlay::Pause) << "nothing can end the run before the finish";
  EXPECT_FALSE(JoystickManager::ins()->gameObject()->activeSelf());
  Wait(1);
  EXPECT_FALSE(fireworks->activeSelf()) << "the finish waits for the step's delay";
  if (k.leaveDuringTheDelay) GoHome();
  Wait(1.5f);
  EXPECT_TRUE(RecordSaysComplete());
  EXPECT_EQ(fireworks && fireworks->activeSelf(), k.fireworks);
  EXPECT_EQ(gm->eStateGamePlay, k.stateAfter);
  if (!k.leaveDuringTheDelay && !k.fireworks) {
    EXPECT_TRUE(ui->play->setting->gameObject()->activeSelf()) << "short of the target the player can still pause and leave";
    EXPECT_TRUE(JoystickManager::ins()->gameObject()->activeSelf());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Completion,
                         ::testing::Values(FinishCase{"stays_to_the_end", 30, false, true, EStateGamePlay::Pause},
                                           FinishCase{"leaves_during_the_delay", 30, true, false, EStateGamePlay::Pause},
                                           FinishCase{"short_of_the_target", 10, false, false, EStateGamePlay::Play}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TutorialFlow, AnOrdinaryMapAfterTheTutorialGetsItsControlsBack) {
  Open({Step(0, P::UseJoyStick, T::ClickButton, 0.1f, "Drag")});
  Tick();
  GameObject* status = Hud("Status");
  GameObject* panel = Hud("Tutorial/Panel");
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(Hud("Tutorial/ArrowUi")->activeSelf());
  EXPECT_FALSE(ui->play->setting->gameObject()->activeSelf());
  EXPECT_FALSE(status->activeSelf());
  EXPECT_FALSE(extraLight->activeSelf());
  tm->EndStepAction.Invoke();
  Wait(0.5f);
  GoHome();
  EXPECT_FALSE(TutorialManager::Active());
  tutorialMap = false;
  Open({});
  Tick();
  EXPECT_FALSE(TutorialManager::Active());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(Hud("Tutorial/ArrowUi")->activeSelf());
  EXPECT_TRUE(ui->play->setting->gameObject()->activeSelf());
  EXPECT_TRUE(status->activeSelf());
  EXPECT_TRUE(extraLight->activeSelf());
  EXPECT_TRUE(JoystickManager::ins()->gameObject()->activeSelf());
}

TEST_F(TutorialFlow, ClickStepsShowTheActionButtonAndLeavingTheHidingSpotSwitchesItOff) {
  targets[5] = {"Hide", 0.9f};
  std::vector<StepTutorial> steps;
  for (int i = 0; i < 5; ++i) steps.push_back(Step(i, P::None, T::None, 0));
  steps.push_back(Step(5, P::ClickHide, T::ClickButton, 0.2f));
  steps.push_back(Step(6, P::ClickOutHide, T::ClickButton, 0.2f));
  steps.push_back(Step(7, P::ScreenShort, T::None, 0.2f));
  Open(steps);
  EXPECT_FALSE(ActionButton()->activeSelf()) << "the HUD hides it on the tutorial map";
  Wait(0.5f);
  ASSERT_EQ(Open(), 5);
  EXPECT_TRUE(ActionButton()->activeSelf());
  GameObject* arrow = Hud("Tutorial/ArrowUi");
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_EQ(Hud("Tutorial/ArrowUi/Picture")->GetComponent<Image>()->sprite->name, "tutorial_arrow") << "its picture is painted";
  Vector2 centre = ActionButton()->GetComponent<RectTransform>()->WorldRect().center();
  EXPECT_NEAR(arrow->transform().position().x, centre.x, 1e-3);
  EXPECT_NEAR(arrow->transform().position().y, centre.y, 1e-3);
  tm->EndStepAction.Invoke();
  EXPECT_FALSE(ActionButton()->activeSelf());
  EXPECT_FALSE(arrow->activeSelf());
  Wait(0.3f);
  ASSERT_EQ(Open(), 6);
  EXPECT_TRUE(ActionButton()->activeSelf());
  tm->EndStepAction.Invoke();
  EXPECT_FALSE(hide->GetComponent<Collider2D>()->enabled()) << "step 5's hiding spot is not offered again";
  int frames = 0;
  while (Open() != 7 && frames++ < 60) Tick();
  frames = 0;
  while (Open() == 7 && frames < 600) {
    Tick();
    ++frames;
  }
  EXPECT_NEAR(frames * kDt, 3, 2 * kDt) << "a look-around step lasts 3 s";
  EXPECT_EQ(tm->Step(), 8);
}

TEST_F(TutorialFlow, AMissingStepHandsTheMapBackToOrdinaryPlay) {
  Open({Step(0, P::None, T::None, 0.1f), Step(2, P::None, T::None, 0.1f)});
  LogCapture log;
  Wait(0.5f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no step 1"));
  EXPECT_FALSE(TutorialManager::Active());
  EXPECT_TRUE(ActionButton()->activeSelf());
  EXPECT_TRUE(ui->play->setting->gameObject()->activeSelf());
  EXPECT_FALSE(Hud("Tutorial/Panel")->activeSelf());
  EXPECT_FALSE(RecordSaysComplete());
}

}  // namespace
