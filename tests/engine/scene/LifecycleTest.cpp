/*
 * Builds small object trees in a fresh Engine, drives them with SetActive, Destroy, Tick and
 * LoadScene, and compares the callbacks that arrive with the expected order. Components write
 * "label.Callback" strings into a shared Journal, which tests often clear between steps so that an
 * expectation covers one step only. Components hold a bare pointer to the journal, so it has to be
 * declared ahead of the Engine. The first tests pin down exact sequences; the later suites act
 * from inside callbacks, and there the engine's own table check and an order checker for the
 * journal join or replace the fixed lists.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Log.h"
#include "engine/scene/Engine.h"
#include "tests/support/Recorder.h"

namespace {

// Holds plain pointers into the current scene, which dangle once a tick or a scene load has freed
// the objects. A test that looks at an object after that point keeps a Ref instead.
struct Tree {
  GameObject* parent;
  GameObject* child;
  Recorder* childRec;
};

// parent (Recorder) → child (Recorder); the child may start inactive or with its component disabled.
Tree Build(Journal& j, bool childActive, bool childEnabled, bool parentActive) {
  // Callbacks wait until this scope ends, so the flags set below count from the start. Without it
  // AddComponent would journal parent.Awake at once, before SetActive(parentActive) could hold it
  // back, and the parent_inactive case could not expect an empty journal.
  ConstructionScope scope;
  GameObject* p = GameObject::Create("parent");
  p->AddComponent<Recorder>(&j);
  GameObject* c = GameObject::Create("child", &p->transform());
  auto* r = c->AddComponent<Recorder>(&j);
  r->SetEnabled(childEnabled);
  c->SetActive(childActive);
  p->SetActive(parentActive);
  // The result is formed before the scope is destroyed, so the tree's callbacks run on the way out
  // and the caller finds them already in the journal.
  return {p, c, r};
}

struct CreateCase {
  // Becomes the suffix of the test's name, so it has to be unique in the suite and made of
  // letters, digits and underscores.
  const char* label;
  bool parentActive, childActive, childEnabled;
  // Covers what Build alone causes. No frame is ticked, so no Start belongs here.
  Journal expected;
};

class CreationOrder : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreationOrder, AwakeAndOnEnableParentsFirst) {
  const CreateCase& k = GetParam();
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  // Build takes the child's flags first while the case lists the parent's first: the row
  // child_inactive with true, false, true turns into Build(j, false, true, true).
  Build(j, k.childActive, k.childEnabled, k.parentActive);
  EXPECT_EQ(j, k.expected);
}

// The rows separate two kinds of silence: a disabled component still gets Awake and lacks only
// OnEnable, while an inactive object, or one below an inactive parent, gets neither.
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
  // Drops the parent's Awake and OnEnable, so that what follows belongs to the child alone.
  j.clear();
  t.child->SetActive(true);
  EXPECT_EQ(j, (Journal{"child.Awake", "child.OnEnable"}));
  j.clear();
  t.child->SetActive(false);
  t.child->SetActive(true);
  EXPECT_EQ(j, (Journal{"child.OnDisable", "child.OnEnable"})) << "Awake runs only once";
}

// The only child leaves the parent's child list while the engine is in the middle of waking that
// tree. Waking must therefore not depend on finding the child below its old parent afterwards, nor
// wake it a second time below the new one.
TEST(Lifecycle, ChildMovedOutOfItsTreeInAwakeStillWakes) {
  struct Mover : Recorder {
    using Recorder::Recorder;
    Transform* to = nullptr;
    void Awake() override {
      Recorder::Awake();
      // Needs the child to exist already, which holds because the scope below delays Awake until
      // both objects have been built.
      transform().GetChild(0)->SetParent(to);
    }
  };
  Journal j;
  Engine e;
  GameObject* outside = GameObject::Create("outside");
  j.clear();
  {
    ConstructionScope scope;
    GameObject* p = GameObject::Create("parent");
    // The target is set after AddComponent has returned; that is early enough only because the
    // open scope has not let Awake run yet.
    p->AddComponent<Mover>(&j)->to = &outside->transform();
    GameObject::Create("child", &p->transform())->AddComponent<Recorder>(&j);
  }
  EXPECT_EQ(j, (Journal{"parent.Awake", "parent.OnEnable", "child.Awake", "child.OnEnable"}));
  EXPECT_EQ(outside->transform().childCount(), 1);
}

struct CascadeCase {
  const char* label;
  bool childActive, childEnabled;
  // What the journal holds after the parent is switched off, and then after it is switched on
  // again.
  Journal off, on;
};

class SetActiveCascade : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(SetActiveCascade, ParentTogglesReachOnlyLiveChildren) {
  const CascadeCase& k = GetParam();
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  auto t = Build(j, k.childActive, k.childEnabled, true);
  j.clear();
  // One call on the parent has to reach the child's component too, but only if that component was
  // receiving callbacks before.
  t.parent->SetActive(false);
  EXPECT_EQ(j, k.off);
  EXPECT_FALSE(t.child->activeInHierarchy());
  EXPECT_EQ(t.child->activeSelf(), k.childActive) << "the child's own flag is untouched";
  j.clear();
  t.parent->SetActive(true);
  EXPECT_EQ(j, k.on);
  // With the parent active again, the child's state in the hierarchy comes down to its own flag:
  // false for inactive_child, true for the other two rows, even where the component is disabled.
  EXPECT_EQ(t.child->activeInHierarchy(), k.childActive);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetActiveCascade,
    ::testing::Values(CascadeCase{"enabled_child", true, true, {"parent.OnDisable", "child.OnDisable"},
                                  {"parent.OnEnable", "child.OnEnable"}},
                      CascadeCase{"disabled_component", true, false, {"parent.OnDisable"}, {"parent.OnEnable"}},
                      CascadeCase{"inactive_child", false, true, {"parent.OnDisable"}, {"parent.OnEnable"}}),
    [](const auto& info) { return std::string(info.param.label); });

// Two ticks show which callbacks repeat: Start appears in the first frame only, ahead of Update,
// while the pair Update and LateUpdate comes once per tick.
TEST(Lifecycle, StartOnceBeforeFirstUpdate) {
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  GameObject* g = GameObject::Create("a");
  auto* r = g->AddComponent<Recorder>(&j);
  // Recorder leaves Update and LateUpdate out unless asked, which is why the expected lists of
  // other tests can tick without naming them.
  r->recordUpdates = true;
  e.Tick(0.1f);
  e.Tick(0.1f);
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    Journal* j;
    // Limits the spawning to the first frame; otherwise the second tick would add another "late"
    // object and its entries to the journal.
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
  // Setting j after AddComponent is early enough here, since Spawner first uses it in Update.
  GameObject::Create("spawner")->AddComponent<Spawner>()->j = &j;
  e.Tick(0.1f);
  // Awake and OnEnable run during creation itself. Start, Update and even the LateUpdate of the
  // same frame are held back until the next tick.
  EXPECT_EQ(j, (Journal{"late.Awake", "late.OnEnable"}));
  e.Tick(0.1f);
  EXPECT_EQ(j, (Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST(Lifecycle, DisabledComponentStartsWhenEnabled) {
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  auto* r = GameObject::Create("a")->AddComponent<Recorder>(&j);
  // Comes before the first tick, so the component has been awake and enabled but has not had its
  // Start when it goes quiet.
  r->SetEnabled(false);
  e.Tick(0.1f);
  EXPECT_EQ(j, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  r->SetEnabled(true);
  e.Tick(0.1f);
  // Only the last entry is checked, because enabling again puts an OnEnable in front of the Start.
  EXPECT_EQ(j.back(), "a.Start");
}

TEST(Destroy, TakesEffectAtEndOfFrameDisableThenDestroy) {
  struct Killer : Component {
    Ref<GameObject> victim;
    Journal* j;
    void Update() override {
      // The Ref turns false once its object is gone, so a later frame would do nothing instead of
      // destroying it again.
      if (!victim) return;
      Destroy(victim.get());
      // Read straight after Destroy: the Ref must still be true here, as the object lives on until
      // the end of the frame.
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
  // Teardown goes over the tree twice, parent first each time: all OnDisable calls come before the
  // first OnDestroy, rather than each object being finished in turn.
  EXPECT_EQ(j, (Journal{"parent.Start", "child.Start", "still-there", "parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy"}));
  EXPECT_FALSE(childRef) << "destroying a parent destroys its children";
  // Parent, child and killer made three objects; the first two are gone, which leaves the killer.
  EXPECT_EQ(e.ActiveScene()->ObjectCount(), 1u);
}

TEST(Destroy, NeverActiveObjectGetsNoCallbacks) {
  Journal j;  // outlives the engine, whose teardown still calls OnDisable
  Engine e;
  // The child is built inactive and so is never woken. The parent stays active and accounts for
  // the one Start expected below.
  auto t = Build(j, false, true, true);
  j.clear();
  Destroy(t.child);
  e.Tick(0.1f);
  EXPECT_EQ(j, (Journal{"parent.Start"})) << "no OnDestroy without Awake";
}

TEST(Destroy, WithDelayWaitsScaledTime) {
  Engine e;
  Ref<GameObject> g = GameObject::Create("a");
  // Two ticks add up to 0.2, short of 0.25, so the object survives them; the third reaches 0.3 and
  // it goes.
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
  // Using g after the tick is valid only because destroying a component leaves its object in
  // place.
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
  // The keeper is made while A is the active scene, so without this call it would go when B
  // replaces A.
  DontDestroyOnLoad(keep);
  Ref<GameObject> inA = GameObject::Find("inA");
  ASSERT_TRUE(inA);
  j.clear();
  e.LoadScene("B");
  // The old scene's teardown is finished before B's builder runs, so objects of the two scenes do
  // not overlap. The keeper has no Recorder and adds no entry.
  EXPECT_EQ(j, (Journal{"inA.OnDisable", "inA.OnDestroy", "inB.Awake", "inB.OnEnable"})) << "old scene goes first";
  EXPECT_FALSE(inA);
  EXPECT_EQ(GameObject::Find("keeper"), keep);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
}

TEST(Scenes, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed) {
  Engine e;
  e.RegisterScene("Next", [] { GameObject::Create("next"); });
  // Thirty ticks of 0.05 make 1.5 seconds, far beyond these 0.2, so by then only the activation
  // flag can be holding the load back.
  e.asyncLoadSeconds = 0.2f;
  auto op = SceneManager::LoadSceneAsync("Next");
  op->allowSceneActivation = false;
  for (int i = 0; i < 30; ++i) e.Tick(0.05f);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(GameObject::Find("next"), nullptr);
  op->allowSceneActivation = true;
  // A single frame has to be enough to activate once the flag is set, since the waiting time is
  // long over.
  e.Tick(0.05f);
  EXPECT_TRUE(op->isDone);
  EXPECT_NE(GameObject::Find("next"), nullptr);
}

TEST(Scenes, DestroyedRootsLeaveTheOthersInOrder) {
  Engine e;
  std::vector<GameObject*> r;
  for (int i = 0; i < 6; ++i) r.push_back(GameObject::Create("r" + std::to_string(i)));
  auto names = [&] {
    std::string out;
    for (GameObject* g : e.ActiveScene()->GetRootGameObjects()) out += g->name + " ";
    return out;
  };
  // The first and two neighbouring roots go in one frame, so the survivors have to close gaps of
  // different sizes without changing order.
  Destroy(r[0]);
  Destroy(r[2]);
  Destroy(r[3]);
  e.Tick(0.1f);
  EXPECT_EQ(names(), "r1 r4 r5 ");
  // The roots now read r5, r1, r4. With r4 destroyed, r1 moved below r5 and "late" added at the
  // end, r5 and late remain.
  r[5]->transform().SetAsFirstSibling();
  Destroy(r[4]);  // its slot moved with the reorder
  r[1]->transform().SetParent(&r[5]->transform());
  GameObject* late = GameObject::Create("late");
  e.Tick(0.1f);
  EXPECT_EQ(names(), "r5 late ");
  EXPECT_EQ(late->transform().GetSiblingIndex(), 1);
  // Having left the list of roots, r1 must still be found by name as a child.
  EXPECT_EQ(GameObject::Find("r1"), r[1]);
}

TEST(Scenes, UnknownSceneIsLoggedAndIgnored) {
  Engine e;
  // Has to exist before the failing load, as it is what collects the message checked below.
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
  // A Ref to the base type made from one to the derived type has to follow the same object and
  // turn null together with it.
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
      // Registered while the root is being enabled, before the child has had its turn. The
      // function must wait until the child's callbacks are done as well, so "after" comes last.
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
    // OnEnable writes through this pointer, so it has to be set before the scope closes and the
    // callbacks run.
    root->j = &j;
    GameObject::Create("child", &g->transform())->AddComponent<Recorder>(&j);
  }
  EXPECT_EQ(j, (Journal{"root.OnEnable", "child.Awake", "child.OnEnable", "after"}));
  root->gameObject()->SetActive(false);
  // Clearing after the switch-off drops the child's OnDisable, so the next comparison sees only
  // the second activation, which no longer includes Awake.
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
  // Both objects are awake at this point but have not started. The one marked for destruction must
  // be skipped when Start is handed out in the tick below.
  Destroy(gone);
  e.Tick(0.1f);
  // Made after the tick, so all fifty are still waiting for Start when the load removes them. They
  // were woken, so each still gets an OnDestroy, and the second tick must not start any of them.
  for (int i = 0; i < 50; ++i) GameObject::Create("batch")->AddComponent<Recorder>(&j);
  e.LoadScene("Next");  // the unstarted batch goes with the scene
  e.Tick(0.1f);
  EXPECT_EQ(std::count(j.begin(), j.end(), "gone.Start"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "batch.Start"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "batch.OnDestroy"), 50);
  (void)keep;
}

}  // namespace

// ---- callbacks that build, move or destroy things while a tree is being torn down ----

namespace {

// Journals its callbacks as "label.Callback" and runs `act` the first time `when` comes.
class Actor : public Component {
 public:
  using Action = std::function<void(Actor&)>;
  // With the defaults the component only records; an action is run only if one is given.
  Actor(Journal* j, std::string label, std::string when = "", Action act = {})
      : j_(j), label_(std::move(label)), when_(std::move(when)), act_(std::move(act)) {}
  void Awake() override { On("Awake"); }
  void OnEnable() override { On("OnEnable"); }
  void Start() override { On("Start"); }
  void OnDisable() override { On("OnDisable"); }
  void OnDestroy() override { On("OnDestroy"); }

 private:
  void On(const char* what) {
    // The entry is written ahead of the action, so callbacks that the action sets off appear after
    // the one that caused them.
    j_->push_back(label_ + "." + what);
    if (act_ && when_ == what) {
      // The action is moved into a local and the member emptied before the call. If the action
      // leads back into the same callback it does not run twice, and the function being executed
      // is not the one stored in the component. The explicit reset is needed because a moved-from
      // std::function need not be empty.
      Action a = std::move(act_);
      act_ = {};
      a(*this);
    }
  }
  Journal* j_;
  std::string label_, when_;
  Action act_;
};

GameObject* Make(Journal& j, const std::string& name, GameObject* parent = nullptr, std::string when = "",
                 Actor::Action act = {}) {
  GameObject* g = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  // Outside a ConstructionScope, Awake and OnEnable run inside this call, so an action tied to
  // "Awake" has finished before Make returns.
  g->AddComponent<Actor>(&j, name, std::move(when), std::move(act));
  return g;
}

struct TeardownCase {
  const char* label;
  std::function<void(Engine&, Journal&)> run;  // then the scene is replaced by an empty one
  // Lists what run leaves in the journal since its last clear, followed by what the switch to the
  // empty scene adds.
  Journal expected;
  // Text the log has to contain; an empty string means the log is not checked.
  const char* logged;
};

// GoogleTest finds this overload by argument type and prints the label for a parameter, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const TeardownCase& k, std::ostream* os) { *os << k.label; }

class Teardown : public ::testing::TestWithParam<TeardownCase> {};

// The row's run does its mischief, then the load must take away everything that is left. An object
// that slipped through shows up as an unexpected journal, a count above zero or a failed table
// check.
TEST_P(Teardown, CallbacksCannotLeaveObjectsBehind) {
  const TeardownCase& k = GetParam();
  Journal j;
  LogCapture log;
  Engine e;
  e.RegisterScene("Next", [] {});
  k.run(e, j);
  e.LoadScene("Next");  // a dangling child or parent is freed twice or read after free here
  e.Tick(0.1f);
  EXPECT_EQ(j, k.expected);
  if (*k.logged) {
    EXPECT_TRUE(log.Contains(k.logged)) << k.logged;
  }
  EXPECT_EQ(e.ActiveScene()->ObjectCount(), 0u);
  std::string why;
  EXPECT_TRUE(e.CheckTables(why)) << why;
}

// Shared by the rows in which a child is refused: "late" must add no entry of its own, so only the
// parent's life is listed.
const Journal kParentLives = {"parent.Awake", "parent.OnEnable", "parent.Start", "parent.OnDisable", "parent.OnDestroy"};

INSTANTIATE_TEST_SUITE_P(
    Cases, Teardown,
    ::testing::Values(
        TeardownCase{"create_under_dying_parent_in_OnDestroy",
                     [](Engine& e, Journal& j) {
                       GameObject* p = Make(j, "parent", nullptr, "OnDestroy",
                                            [&j](Actor& a) { Make(j, "late", a.gameObject()); });
                       e.Tick(0.1f);
                       // The teardown comes at the end of the following tick, and its OnDestroy is
                       // where the action tries to add a child.
                       Destroy(p);
                       e.Tick(0.1f);
                     },
                     kParentLives, "'parent' is being destroyed"},
        TeardownCase{"create_under_pending_parent",
                     [](Engine& e, Journal& j) {
                       GameObject* p = Make(j, "parent");
                       e.Tick(0.1f);
                       // The parent is only marked here and none of its teardown callbacks has
                       // run, yet that is already enough for a new child to be refused.
                       Destroy(p);
                       Make(j, "late", p);
                       e.Tick(0.1f);
                     },
                     kParentLives, "'parent' is being destroyed"},
        TeardownCase{"reparent_out_of_dying_tree_in_OnDisable",
                     [](Engine& e, Journal& j) {
                       GameObject* keeper = Make(j, "keeper");
                       GameObject* p = Make(j, "parent");
                       // The child tries to escape while its tree is being disabled. The move is
                       // refused, so it is destroyed with its parent and the keeper ends up with
                       // no child.
                       Make(j, "child", p, "OnDisable", [keeper](Actor& a) { a.transform().SetParent(&keeper->transform()); });
                       e.Tick(0.1f);
                       j.clear();
                       Destroy(p);
                       e.Tick(0.1f);
                       EXPECT_EQ(keeper->transform().childCount(), 0);
                     },
                     {"parent.OnDisable", "child.OnDisable", "parent.OnDestroy", "child.OnDestroy", "keeper.OnDisable",
                      "keeper.OnDestroy"},
                     "'parent/child' is being destroyed"},
        TeardownCase{"reparent_into_dying_tree_in_OnDestroy",
                     [](Engine& e, Journal& j) {
                       GameObject* outsider = Make(j, "outsider");
                       GameObject* p = Make(j, "parent", nullptr, "OnDestroy",
                                            [outsider](Actor& a) { outsider->transform().SetParent(&a.transform()); });
                       e.Tick(0.1f);
                       j.clear();
                       Destroy(p);
                       e.Tick(0.1f);
                       // The refused move leaves the outsider as a root. It outlives the parent,
                       // and its own two callbacks come from the scene switch afterwards.
                       EXPECT_EQ(outsider->transform().parent(), nullptr);
                     },
                     {"parent.OnDisable", "parent.OnDestroy", "outsider.OnDisable", "outsider.OnDestroy"},
                     "'parent' is being destroyed"},
        TeardownCase{"duplicate_destroys_itself_in_Awake",
                     [](Engine& e, Journal& j) {
                       // Static storage lets the lambda below name it without a capture, as a
                       // game's singleton would be kept.
                       static Ref<Actor> instance;
                       auto keepFirst = [](Actor& a) {
                         if (instance) Destroy(a.gameObject());
                         else instance = &a;
                       };
                       Make(j, "first", nullptr, "Awake", keepFirst);
                       {
                         ConstructionScope scope;  // as a template builds it
                         GameObject* dup = Make(j, "dup", nullptr, "Awake", keepFirst);
                         // Once dup has destroyed itself in Awake, the rest of its tree stays
                         // silent: neither dup.OnEnable nor any entry of dup.later or dupChild is
                         // expected, and only dup, which did wake, gets an OnDestroy.
                         dup->AddComponent<Actor>(&j, "dup.later");
                         Make(j, "dupChild", dup);
                       }
                       e.Tick(0.1f);
                       // The static outlives this engine, so it is emptied for a repeated run in
                       // the same process.
                       instance.reset();
                     },
                     {"first.Awake", "first.OnEnable", "dup.Awake", "first.Start", "dup.OnDestroy", "first.OnDisable",
                      "first.OnDestroy"},
                     ""},
        // A load asked for by a callback that runs between frames waits for that callback to
        // return: the code that dispatched it goes on walking objects the switch would free.
        TeardownCase{"load_scene_from_a_boot_objects_Awake",
                     [](Engine& e, Journal& j) {
                       e.RegisterScene("First", [&j] { Make(j, "level"); });
                       // The boot object still gets its OnEnable after asking for the load, then
                       // goes through its teardown, and only then is the level built. All this is
                       // over by the time Make returns, as the next line checks.
                       Make(j, "boot", nullptr, "Awake", [](Actor&) { SceneManager::LoadScene("First"); });
                       EXPECT_EQ(e.ActiveScene()->name(), "First");
                     },
                     {"boot.Awake", "boot.OnEnable", "boot.OnDisable", "boot.OnDestroy", "level.Awake", "level.OnEnable",
                      "level.OnDisable", "level.OnDestroy"},
                     ""},
        TeardownCase{"load_scene_from_a_trigger_exit_in_setup_code",
                     [](Engine& e, Journal& j) {
                       e.RegisterScene("First", [&j] { Make(j, "level"); });
                       struct LoadOnExit : Component {
                         void OnTriggerExit2D(Collider2D*) override { SceneManager::LoadScene("First"); }
                       };
                       // Player and item are left where they were created, so their boxes overlap
                       // and the tick below notes the contact that the exit needs.
                       GameObject* player = GameObject::Create("player");
                       player->AddComponent<Rigidbody2D>();
                       player->AddComponent<BoxCollider2D>()->isTrigger = true;
                       player->AddComponent<LoadOnExit>();
                       auto* item = GameObject::Create("item")->AddComponent<BoxCollider2D>();
                       item->isTrigger = true;
                       e.Tick(0.1f);
                       // Disabling the collider ends the contact and calls OnTriggerExit2D from
                       // within SetEnabled, outside any tick. The switch must be complete when
                       // this call returns.
                       item->SetEnabled(false);  // its exit loads the scene
                       EXPECT_EQ(e.ActiveScene()->name(), "First");
                     },
                     {"level.Awake", "level.OnEnable", "level.OnDisable", "level.OnDestroy"},
                     ""},
        TeardownCase{"load_scene_from_a_routines_first_pass",
                     [](Engine& e, Journal& j) {
                       e.RegisterScene("First", [&j] { Make(j, "level"); });
                       struct Loader : Component {
                         Routine Run() {
                           SceneManager::LoadScene("First");
                           // Makes Run a coroutine. Its first part, including the load request,
                           // runs inside StartCoroutine, which still has to finish with the
                           // component before the scene may go.
                           co_await NextFrame();
                         }
                       };
                       auto* boot = GameObject::Create("boot")->AddComponent<Loader>();
                       boot->StartCoroutine(boot->Run());
                       EXPECT_EQ(e.ActiveScene()->name(), "First");
                     },
                     {"level.Awake", "level.OnEnable", "level.OnDisable", "level.OnDestroy"},
                     ""},
        // Clear empties both scenes, also of what the teardown itself makes.
        TeardownCase{"clear_with_a_kept_object_that_spawns_in_OnDestroy",
                     [](Engine& e, Journal& j) {
                       // "late" is created while Clear is already destroying the keeper. It wakes
                       // as a normal object, so Clear has to go on until it too has been disabled
                       // and destroyed.
                       DontDestroyOnLoad(Make(j, "keeper", nullptr, "OnDestroy", [&j](Actor&) { Make(j, "late"); }));
                       e.Clear();
                       EXPECT_EQ(e.ActiveScene()->ObjectCount() + e.PersistentScene()->ObjectCount(), 0u);
                     },
                     {"keeper.Awake", "keeper.OnEnable", "keeper.OnDisable", "keeper.OnDestroy", "late.Awake", "late.OnEnable",
                      "late.OnDisable", "late.OnDestroy"},
                     ""},
        TeardownCase{"keep_a_child_across_loads",
                     [](Engine& e, Journal& j) {
                       GameObject* root = Make(j, "root");
                       // Only a root can be kept. The request for a child is logged and has no
                       // effect, so the child goes together with its root on the next load.
                       DontDestroyOnLoad(Make(j, "child", root));
                       e.Tick(0.1f);
                       j.clear();
                     },
                     {"root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy"},
                     "'root/child' is not a root object"}),
    [](const auto& info) { return std::string(info.param.label); });

// Walks a journal and returns the first callback out of order for its component ("" when none):
// Awake once and first; OnEnable and OnDisable alternate; Start once while enabled; OnDestroy
// only after Awake and OnDisable, and nothing after it. With `ended`, every woken one is gone.
std::string FirstOutOfOrder(const Journal& j, bool ended) {
  struct State {
    bool awake = false, enabled = false, started = false, destroyed = false;
  };
  std::map<std::string, State> states;
  for (size_t i = 0; i < j.size(); ++i) {
    // Splits at the last dot, so a label that has one itself, as in "dup.later.Awake", is still
    // read as "dup.later" and "Awake".
    size_t dot = j[i].rfind('.');
    // A label seen for the first time gets a state with all flags false, so any first entry other
    // than Awake fails for the callbacks handled below.
    State& s = states[j[i].substr(0, dot)];
    const std::string what = j[i].substr(dot + 1);
    bool ok = !s.destroyed;
    if (what == "Awake") {
      ok = ok && !s.awake;
      s.awake = true;
    } else if (what == "OnEnable") {
      ok = ok && s.awake && !s.enabled;
      s.enabled = true;
    } else if (what == "OnDisable") {
      ok = ok && s.enabled;
      s.enabled = false;
    } else if (what == "Start") {
      ok = ok && s.enabled && !s.started;
      s.started = true;
    } else if (what == "OnDestroy") {
      // Requires that the component is not enabled now, not that it ever was: Awake followed
      // directly by OnDestroy passes, while Awake, OnEnable, OnDestroy fails.
      ok = ok && s.awake && !s.enabled;
      s.destroyed = true;
    }
    if (!ok) return "entry " + std::to_string(i) + ": " + j[i];
  }
  // Left out while the engine is still running, since live objects have naturally not had their
  // OnDestroy yet.
  if (ended)
    for (auto& [label, s] : states)
      if (s.awake && !s.destroyed) return label + " woke but got no OnDestroy";
  return "";
}

// One member of a small scene does one thing to its parent, a sibling or the whole scene inside
// one of its callbacks, while the engine is dispatching that callback to the rest of the tree:
//   top → parent → { self, sibling };  other
struct Sabotage {
  const char* name;
  std::function<void(Actor& self, Journal& j)> act;
};

// Gives null for a root, which happens when an action has moved the object out of its tree or its
// parent away.
GameObject* Parent(Actor& self) {
  Transform* p = self.transform().parent();
  return p ? p->gameObject() : nullptr;
}
// Picks the first other child of the same parent, which need not be the object named "sibling"
// once something has been spawned or moved there; null when there is none.
GameObject* Sibling(Actor& self) {
  Transform* p = self.transform().parent();
  if (!p) return nullptr;
  for (Transform* c : p->children())
    if (c != &self.transform()) return c->gameObject();
  return nullptr;
}

int spawned = 0;  // spawned objects get labels of their own, so the journal tells them apart

// The position in this table is the test parameter and the name goes into the test's name, so a
// new row joins the matrix by itself. With 11 rows and 5 callbacks there are 55 tests.
const Sabotage kSabotages[] = {
    {"destroy_parent", [](Actor& a, Journal&) { Destroy(Parent(a)); }},
    {"destroy_sibling", [](Actor& a, Journal&) { Destroy(Sibling(a)); }},
    {"disable_parent", [](Actor& a, Journal&) { if (GameObject* p = Parent(a)) p->SetActive(false); }},
    {"disable_sibling", [](Actor& a, Journal&) { if (GameObject* s = Sibling(a)) s->SetActive(false); }},
    {"reparent_self_to_other",
     [](Actor& a, Journal&) { if (GameObject* o = GameObject::Find("other")) a.transform().SetParent(&o->transform()); }},
    {"reparent_sibling_under_self",
     [](Actor& a, Journal&) { if (GameObject* s = Sibling(a)) s->transform().SetParent(&a.transform()); }},
    {"reparent_parent_to_root", [](Actor& a, Journal&) { if (GameObject* p = Parent(a)) p->transform().SetParent(nullptr); }},
    {"create_under_parent",
     [](Actor& a, Journal& j) {
       if (GameObject* p = Parent(a))
         GameObject::Create("spawn", &p->transform())->AddComponent<Actor>(&j, "spawn" + std::to_string(++spawned));
     }},
    {"load_scene", [](Actor&, Journal&) { SceneManager::LoadScene("Empty"); }},
    {"destroy_every_root",
     [](Actor&, Journal&) {
       for (GameObject* g : SceneManager::GetActiveScene()->GetRootGameObjects()) Destroy(g);
     }},
    // Half-way through a dispatch the tables are between two states: a check there finds no fault.
    {"check_tables",
     [](Actor& a, Journal&) {
       std::string why;
       EXPECT_TRUE(Engine::Current()->CheckTables(why)) << a.name() << ": " << why;
     }},
};
// These must match the strings Actor passes to On exactly; with a misspelt one the action would
// never run and its tests would pass without testing anything.
const char* const kCallbacks[] = {"Awake", "OnEnable", "Start", "OnDisable", "OnDestroy"};

class Sabotaged : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(Sabotaged, EngineStaysConsistent) {
  const char* when = std::get<0>(GetParam());
  const Sabotage& sabotage = kSabotages[std::get<1>(GetParam())];
  Journal j;
  {
    // Lives in an inner block so that its teardown is finished, and journaled, before the last
    // check below.
    Engine e;
    int built = 0;
    e.RegisterScene("Empty", [] {});
    e.RegisterScene("Level", [&] {
      // Numbers each build of the level, giving self#1 and then self#2 after a reload, so that the
      // order check does not take the new component for the old one waking twice.
      const std::string n = "#" + std::to_string(++built);
      auto make = [&](const char* name, GameObject* parent, std::string w = "", Actor::Action act = {}) {
        GameObject* g = GameObject::Create(name, parent ? &parent->transform() : nullptr);
        g->AddComponent<Actor>(&j, name + n, std::move(w), std::move(act));
        return g;
      };
      GameObject* parent = make("parent", make("top", nullptr));
      // Fits the two-argument action to the one-argument form Actor calls. Each build hands over a
      // new copy, so the action, used up after one run, is available again after the reload.
      make("self", parent, when, [&j, act = sabotage.act](Actor& a) { act(a, j); });
      make("sibling", parent);
      make("other", nullptr);
    });
    // Refs rather than pointers, because the action may have destroyed either object between two
    // steps; the steps below test them before use.
    Ref<GameObject> top, parent;
    // The order gives the callbacks their turn: load for Awake and OnEnable, the first frame for
    // Start, disabling for OnDisable, destroying for OnDestroy. The reload then does much of it
    // again on a second level.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"load", [&] { e.LoadScene("Level"); }},
        {"first frame", [&] { e.Tick(0.1f); }},
        {"disable", [&] {
           top = GameObject::Find("top");
           // Finds nothing if the action has destroyed "parent" or moved it to the root, and the
           // enable step then does nothing either.
           Transform* p = top ? top->transform().Find("parent") : nullptr;
           parent = p ? p->gameObject() : nullptr;
           if (parent) parent->SetActive(false);
         }},
        {"enable", [&] { if (parent) parent->SetActive(true); }},
        {"frame", [&] { e.Tick(0.1f); }},
        {"destroy", [&] { if (top) Destroy(top.get()); e.Tick(0.1f); }},
        {"reload", [&] { e.LoadScene("Level"); e.Tick(0.1f); }},
        {"switch", [&] { e.LoadScene("Empty"); e.Tick(0.1f); e.Tick(0.1f); }},
    };
    for (auto& [what, run] : steps) {
      run();
      std::string why;
      // Checked after each step and fatal, so the message names the first step that left the
      // tables inconsistent.
      ASSERT_TRUE(e.CheckTables(why)) << "after " << what << ": " << why;
      ASSERT_EQ(FirstOutOfOrder(j, false), "") << "after " << what;
    }
  }
  // With the engine gone, every component that ever woke must have had its OnDestroy, including
  // those still alive when the last step ended.
  EXPECT_EQ(FirstOutOfOrder(j, true), "");
}

// Pairs every callback with every row index; the pair "Awake" and 0 is named Awake_destroy_parent.
INSTANTIATE_TEST_SUITE_P(Matrix, Sabotaged,
                         ::testing::Combine(::testing::ValuesIn(kCallbacks),
                                            ::testing::Range(0, static_cast<int>(std::size(kSabotages)))),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" + kSabotages[std::get<1>(info.param)].name;
                         });

}  // namespace
