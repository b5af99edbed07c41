#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "tests/support/Recorder.h"

namespace {

struct Tree {
  GameObject* parent;
  GameObject* child;
  Recorder* childRec;
};

// parent (Recorder) → child (Recorder); the child may start inactive or with its component disabled.
Tree Build(Journal& j, bool childActive, bool childEnabled, bool parentActive) {
  ConstructionScope scope;
  GameObject* p = GameObject::Create("parent");
  p->AddComponent<Recorder>(&j);
  GameObject* c = GameObject::Create("child", &p->transform());
  auto* r = c->AddComponent<Recorder>(&j);
  r->SetEnabled(childEnabled);
  c->SetActive(childActive);
  p->SetActive(parentActive);
  return {p, c, r};
}

struct CreateCase {
  const char* label;
  bool parentActive, childActive, childEnabled;
  Journal expected;
};

class CreationOrder : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreationOrder, AwakeAndOnEnableParentsFirst) {
  const CreateCase& k = GetParam();
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  Build(j, k.childActive, k.childEnabled, k.parentActive);
  EXPECT_EQ(j, k.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CreationOrder,
    ::testing::Values(
        CreateCase{"all_active", true, true, true,
                   {"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}},
        CreateCase{"child_inactive", true, false, true, {"parent.Awake", "parent.OnEnable"}},
        CreateCase{"child_disabled", true, true, false, {"parent.Awake", "parent.OnEnable", "child.Awake"}},
        CreateCase{"parent_inactive", false, true, true, {}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  auto t = Build(j, /*childActive=*/false, true, true);
  j.clear();
  t.child->SetActive(true);
  EXPECT_EQ(j, (Journal{"child.Awake", "child.OnEnable"}));
  j.clear();
  t.child->SetActive(false);
  t.child->SetActive(true);
  EXPECT_EQ(j, (Journal{"child.OnDisable", "child.OnEnable"})) << "Awake runs only once";
}

struct CascadeCase {
  const char* label;
  bool childActive, childEnabled;
  Journal off, on;
};

class SetActiveCascade : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(SetActiveCascade, ParentTogglesReachOnlyLiveChildren) {
  const CascadeCase& k = GetParam();
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  auto t = Build(j, k.childActive, k.childEnabled, true);
  j.clear();
  t.parent->SetActive(false);
  EXPECT_EQ(j, k.off);
  EXPECT_FALSE(t.child->activeInHierarchy());
  EXPECT_EQ(t.child->activeSelf(), k.childActive) << "the child's own flag is untouched";
  j.clear();
  t.parent->SetActive(true);
  EXPECT_EQ(j, k.on);
  EXPECT_EQ(t.child->activeInHierarchy(), k.childActive);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetActiveCascade,
    ::testing::Values(CascadeCase{"enabled_child", true, true, {"parent.OnDisable", "child.OnDisable"},
                                  {"parent.OnEnable", "child.OnEnable"}},
                      CascadeCase{"disabled_component", true, false, {"parent.OnDisable"}, {"parent.OnEnable"}},
                      CascadeCase{"inactive_child", false, true, {"parent.OnDisable"}, {"parent.OnEnable"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(Lifecycle, StartOnceBeforeFirstUpdate) {
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  GameObject* g = GameObject::Create("a");
  auto* r = g->AddComponent<Recorder>(&j);
  r->recordUpdates = true;
  e.Tick(0.1f);
  e.Tick(0.1f);
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    Journal* j;
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      auto* r = GameObject::Create("late")->AddComponent<Recorder>(j);
      r->recordUpdates = true;
    }
  };
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  GameObject::Create("spawner")->AddComponent<Spawner>()->j = &j;
  e.Tick(0.1f);
  EXPECT_EQ(j, (Journal{"late.Awake", "late.OnEnable"}));
  e.Tick(0.1f);
  EXPECT_EQ(j, (Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentStartsWhenEnabled) {
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  auto* r = GameObject::Create("a")->AddComponent<Recorder>(&j);
  r->SetEnabled(false);
  e.Tick(0.1f);
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  r->SetEnabled(true);
  e.Tick(0.1f);
  EXPECT_EQ(j.back(), "a.Start");
}

TEST(Destroy, TakesEffectAtEndOfFrameDisableThenDestroy) {
  struct Killer : Component {
    Ref<GameObject> victim;
    Journal* j;
    void Update() override {
      if (!victim) return;
      Destroy(victim.get());
      j->push_back(victim ? "still-there" : "gone");
    }
  };
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  auto t = Build(j, true, true, true);
  auto* k = GameObject::Create("killer")->AddComponent<Killer>();
  k->victim = t.parent;
  k->j = &j;
  Ref<GameObject> childRef = t.child;
  j.clear();
  e.Tick(0.1f);
  EXPECT_EQ(j, (Journal{"parent.Start", "child.Start", "still-there", "parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
  EXPECT_FALSE(childRef) << "destroying a parent destroys its children";
  EXPECT_EQ(e.ActiveScene()->ObjectCount(), 1u);
}

TEST(Destroy, InactiveObjectGetsOnlyOnDestroy) {
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  auto t = Build(j, false, true, true);
  j.clear();
  Destroy(t.child);
  e.Tick(0.1f);
  EXPECT_EQ(j, (Journal{"parent.Start", "child.OnDestroy"}));
}

TEST(Destroy, WithDelayWaitsScaledTime) {
  Engine e;
  Ref<GameObject> g = GameObject::Create("a");
  Destroy(g.get(), 0.25f);
  e.Tick(0.1f);
  e.Tick(0.1f);
  EXPECT_TRUE(g);
  e.Tick(0.1f);
  EXPECT_FALSE(g);
}

TEST(Destroy, SingleComponent) {
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  GameObject* g = GameObject::Create("a");
  Ref<Recorder> r = g->AddComponent<Recorder>(&j);
  Destroy(r.get());
  e.Tick(0.1f);
  EXPECT_FALSE(r);
  EXPECT_EQ(g->GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(j.back(), "a.OnDestroy");
}

TEST(Scenes, LoadReplacesSceneAndKeepsPersistentObjects) {
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  e.RegisterScene("A", [&] { GameObject::Create("inA")->AddComponent<Recorder>(&j); });
  e.RegisterScene("B", [&] { GameObject::Create("inB")->AddComponent<Recorder>(&j); });
  e.LoadScene("A");
  GameObject* keep = GameObject::Create("keeper");
  DontDestroyOnLoad(keep);
  Ref<GameObject> inA = GameObject::Find("inA");
  ASSERT_TRUE(inA);
  j.clear();
  e.LoadScene("B");
  EXPECT_EQ(j, (Journal{"inA.OnDisable", "inA.OnDestroy", "inB.Awake", "inB.OnEnable"})) << "old scene goes first";
  EXPECT_FALSE(inA);
  EXPECT_EQ(GameObject::Find("keeper"), keep);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

TEST(Scenes, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed) {
  Engine e;
  e.RegisterScene("Next", [] { GameObject::Create("next"); });
  e.asyncLoadSeconds = 0.2f;
  auto op = SceneManager::LoadSceneAsync("Next");
  op->allowSceneActivation = false;
  for (int i = 0; i < 30; ++i) e.Tick(0.05f);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(GameObject::Find("next"), nullptr);
  op->allowSceneActivation = true;
  e.Tick(0.05f);
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(GameObject::Find("next"), nullptr);
}

TEST(Scenes, UnknownSceneIsLoggedAndIgnored) {
  Engine e;
  LogCapture log;
  GameObject::Create("stays");
  e.LoadScene("Nope");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no scene named 'Nope'"));
  EXPECT_NE(GameObject::Find("stays"), nullptr);
}

TEST(Refs, NullAfterDestroyAndSafeToCopy) {
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  GameObject* g = GameObject::Create("a");
  Ref<Recorder> r = g->AddComponent<Recorder>(&j);
  Ref<Component> base = r;
  Destroy(g);
  EXPECT_TRUE(r) << "alive until the end of the frame";
  e.Tick(0.1f);
  EXPECT_FALSE(r);
  EXPECT_FALSE(base);
  EXPECT_EQ(r.get(), nullptr);
}

}  // namespace

namespace {

TEST(Lifecycle, AfterCallbacksWaitsForTheWholeTree) {
  struct Root : Component {
    Journal* j;
    void OnEnable() override {
      j->push_back("root.OnEnable");
      Engine::Current()->AfterCallbacks([this] { j->push_back("after"); });
    }
  };
  Journal j;
  Engine e;
  Root* root = nullptr;
  {
    ConstructionScope scope;
    GameObject* g = GameObject::Create("root");
    root = g->AddComponent<Root>();
    root->j = &j;
    GameObject::Create("child", &g->transform())->AddComponent<Recorder>(&j);
  }
  EXPECT_EQ(j, (Journal{"root.OnEnable", "child.Awake", "child.OnEnable", "after"}));
  root->gameObject()->SetActive(false);
  j.clear();
  root->gameObject()->SetActive(true);
  EXPECT_EQ(j, (Journal{"root.OnEnable", "child.OnEnable", "after"}));
  j.clear();
  Engine::Current()->AfterCallbacks([&] { j.push_back("now"); });
  EXPECT_EQ(j, (Journal{"now"})) << "outside a cascade it runs at once";
}

}  // namespace

namespace {

TEST(Destroy, BeforeTheFirstFrameNeverStarts) {
  Journal j;
  Engine e;
  e.RegisterScene("Next", [] {});
  auto* keep = GameObject::Create("keep")->AddComponent<Recorder>(&j);
  GameObject* gone = GameObject::Create("gone");
  gone->AddComponent<Recorder>(&j);
  Destroy(gone);
  e.Tick(0.1f);
  for (int i = 0; i < 50; ++i) GameObject::Create("batch")->AddComponent<Recorder>(&j);
  e.LoadScene("Next");  // the unstarted batch goes with the scene
  e.Tick(0.1f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "gone.Start"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "batch.Start"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "batch.OnDestroy"), 50);
  (void)keep;
}

}  // namespace
