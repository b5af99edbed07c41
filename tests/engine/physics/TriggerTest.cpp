// Trigger contacts as the game relies on them: enter once, stay per step, exit on separation and
// at once when a collider, its component or its object goes away.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Engine.h"

// Reaches into the world's tables to break them on purpose.
struct PhysicsWorldTestPeer {
  static TriggerPairs& Pairs(PhysicsWorld& w) { return w.pairs_; }
  static std::vector<Collider2D*>& Colliders(PhysicsWorld& w) { return w.colliders_; }
};

namespace {

// Records every trigger callback its object receives as "E:other", "S:other", "X:other".
class Spy : public Component {
 public:
  std::shared_ptr<std::vector<std::string>> log;  // outlives the engine's teardown exits
  std::string prefix;
  void OnTriggerEnter2D(Collider2D* o) override { Add("E", o); }
  void OnTriggerStay2D(Collider2D* o) override { Add("S", o); }
  void OnTriggerExit2D(Collider2D* o) override { Add("X", o); }

 private:
  void Add(const char* k, Collider2D* o) { log->push_back(prefix + k + ":" + o->gameObject()->name); }
};

struct Scene2 {
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  GameObject* player = nullptr;  // dynamic body with a trigger range on a child
  GameObject* range = nullptr;
  GameObject* item = nullptr;    // static trigger
  CircleCollider2D* rangeCollider = nullptr;
  BoxCollider2D* itemCollider = nullptr;

  explicit Scene2(Vector2 itemPos = {0.5f, 0}) {
    player = GameObject::Create("player");
    player->AddComponent<Rigidbody2D>();
    range = GameObject::Create("range", &player->transform());
    rangeCollider = range->AddComponent<CircleCollider2D>();
    rangeCollider->isTrigger = true;
    rangeCollider->radius = 1;
    auto* s = range->AddComponent<Spy>();
    s->log = log;
    item = GameObject::Create("item");
    item->tag = "Item";
    item->transform().localPosition = itemPos;
    itemCollider = item->AddComponent<BoxCollider2D>();
    itemCollider->isTrigger = true;
    itemCollider->size = {0.5f, 0.5f};
  }
  std::string Joined() const {
    std::string s;
    for (auto& l : *log) s += (s.empty() ? "" : " ") + l;
    return s;
  }
};

struct SequenceCase {
  const char* name;
  std::function<void(Scene2&)> action;  // runs after three ticks of overlap
  const char* afterAction;              // log right after the action, before any tick
  const char* afterTicks;               // log after two more ticks
};

void PrintTo(const SequenceCase& c, std::ostream* os) { *os << c.name; }

class TriggerSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(TriggerSequence, EnterStaysThenExit) {
  const SequenceCase& c = GetParam();
  Engine e;
  Scene2 s;
  for (int i = 0; i < 3; ++i) e.Tick(1 / 60.f);
  EXPECT_EQ(s.Joined(), "E:item S:item S:item");
  s.log->clear();
  c.action(s);
  EXPECT_EQ(s.Joined(), c.afterAction) << c.name;
  e.Tick(1 / 60.f);
  e.Tick(1 / 60.f);
  EXPECT_EQ(s.Joined(), c.afterTicks) << c.name;
  std::string why;
  EXPECT_TRUE(PhysicsWorld::Get().CheckTables(why)) << c.name << ": " << why;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerSequence,
    ::testing::Values(
        SequenceCase{"separation", [](Scene2& s) { s.item->transform().localPosition = {5, 0}; }, "", "X:item"},
        SequenceCase{"item deactivated", [](Scene2& s) { s.item->SetActive(false); }, "X:item", "X:item"},
        SequenceCase{"range deactivated", [](Scene2& s) { s.range->SetActive(false); }, "X:item", "X:item"},
        SequenceCase{"player deactivated", [](Scene2& s) { s.player->SetActive(false); }, "X:item", "X:item"},
        SequenceCase{"collider disabled", [](Scene2& s) { s.itemCollider->SetEnabled(false); }, "X:item", "X:item"},
        // Destruction waits for the frame's end: one more stay, then the exit.
        SequenceCase{"item destroyed", [](Scene2& s) { Destroy(s.item); }, "", "S:item X:item"},
        SequenceCase{"collider destroyed", [](Scene2& s) { Destroy(s.itemCollider); }, "", "S:item X:item"},
        // Off and on within one frame: every collider inside raises an exit and then an enter again.
        SequenceCase{"range toggled", [](Scene2& s) { s.range->SetActive(false); s.range->SetActive(true); }, "X:item",
                     "X:item E:item S:item"},
        SequenceCase{"collider toggled", [](Scene2& s) { s.itemCollider->SetEnabled(false); s.itemCollider->SetEnabled(true); },
                     "X:item", "X:item E:item S:item"},
        // Flips, rigidbody changes and re-parenting carry a contact through without exit or enter.
        SequenceCase{"player flipped", [](Scene2& s) { s.player->transform().localScale = {-1, 1, 1}; }, "", "S:item S:item"},
        SequenceCase{"item resized", [](Scene2& s) { s.itemCollider->size = {0.6f, 0.6f}; }, "", "S:item S:item"},
        SequenceCase{"item moved under player", [](Scene2& s) { s.item->transform().SetParent(&s.player->transform()); }, "",
                     "X:item"},
        // The world sees these through the collider's fields and its parents' transforms.
        SequenceCase{"item offset moved away", [](Scene2& s) { s.itemCollider->offset = {5, 0}; }, "", "X:item"},
        SequenceCase{"item's new parent moved away",
                     [](Scene2& s) {
                       auto* holder = GameObject::Create("holder");
                       s.item->transform().SetParent(&holder->transform());
                       holder->transform().localPosition = {5, 0};
                     },
                     "", "X:item"}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// A side's enter handler that disturbs the contact. Both sides log "<object>.E" and "<object>.X";
// whichever side hears the enter first runs the action, and the expectations name the sides "1"
// (the first) and "2". A side gets an exit only after its own enter.
struct EnterCase {
  const char* name;
  std::function<void(Scene2&, Collider2D* self, Collider2D* other)> act;
  const char* sameTick;  // after the tick of the enter
  const char* later;     // added by two more ticks
};

void PrintTo(const EnterCase& c, std::ostream* os) { *os << c.name; }

class TriggerEnterHandler : public ::testing::TestWithParam<EnterCase> {};

TEST_P(TriggerEnterHandler, ExitOnlyAfterEnter) {
  const EnterCase& c = GetParam();
  Engine e;
  Scene2 s({5, 0});  // apart until the first tick
  struct Shared {
    std::vector<std::string> log;
    std::string first, second;
    std::function<void(Collider2D*, Collider2D*)> act;
  };
  auto shared = std::make_shared<Shared>();
  struct Side : Component {
    std::shared_ptr<Shared> sh;
    void OnTriggerEnter2D(Collider2D* other) override {
      sh->log.push_back(name() + ".E");
      if (!sh->first.empty()) return;
      sh->first = name();
      sh->second = other->name();
      sh->act(GetComponent<Collider2D>(), other);
    }
    void OnTriggerExit2D(Collider2D*) override { sh->log.push_back(name() + ".X"); }
  };
  for (GameObject* g : {s.range, s.item}) g->AddComponent<Side>()->sh = shared;
  shared->act = [&s, &c](Collider2D* self, Collider2D* other) { c.act(s, self, other); };
  e.Tick(1 / 60.f);
  s.item->transform().localPosition = {0.5f, 0};
  auto joined = [&](size_t from) {
    std::string out;
    for (size_t i = from; i < shared->log.size(); ++i) {
      std::string t = shared->log[i];
      if (t.rfind(shared->first + ".", 0) == 0) t = "1" + t.substr(shared->first.size());
      else if (t.rfind(shared->second + ".", 0) == 0) t = "2" + t.substr(shared->second.size());
      out += (out.empty() ? "" : " ") + t;
    }
    return out;
  };
  e.Tick(1 / 60.f);
  ASSERT_FALSE(shared->first.empty()) << c.name;
  EXPECT_EQ(joined(0), c.sameTick) << c.name;
  const size_t seen = shared->log.size();
  e.Tick(1 / 60.f);
  e.Tick(1 / 60.f);
  EXPECT_EQ(joined(seen), c.later) << c.name;
  if (PhysicsWorld* w = PhysicsWorld::Find()) {
    std::string why;
    EXPECT_TRUE(w->CheckTables(why)) << c.name << ": " << why;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerEnterHandler,
    ::testing::Values(
        EnterCase{"disables own collider", [](Scene2&, Collider2D* self, Collider2D*) { self->SetEnabled(false); }, "1.E 1.X", ""},
        EnterCase{"deactivates own object", [](Scene2&, Collider2D* self, Collider2D*) { self->gameObject()->SetActive(false); },
                  "1.E 1.X", ""},
        EnterCase{"disables the other collider", [](Scene2&, Collider2D*, Collider2D* other) { other->SetEnabled(false); },
                  "1.E 1.X", ""},
        // Destruction waits for the frame's end; the doomed side hears nothing of the contact.
        EnterCase{"destroys the other object", [](Scene2&, Collider2D*, Collider2D* other) { Destroy(other->gameObject()); },
                  "1.E 1.X", ""},
        EnterCase{"destroys own object", [](Scene2&, Collider2D* self, Collider2D*) { Destroy(self->gameObject()); },
                  "1.E 2.E 1.X 2.X", ""},
        EnterCase{"moves the other under an inactive object",
                  [](Scene2&, Collider2D*, Collider2D* other) {
                    auto* shelf = GameObject::Create("shelf");
                    shelf->SetActive(false);
                    other->transform().SetParent(&shelf->transform());
                  },
                  "1.E 1.X", ""},
        EnterCase{"moves the other far away",
                  [](Scene2&, Collider2D*, Collider2D* other) {
                    auto* far = GameObject::Create("far");
                    far->transform().localPosition = {50, 0};
                    other->transform().SetParent(&far->transform(), false);
                  },
                  "1.E 2.E", "1.X 2.X"},
        EnterCase{"disables the rigidbody",
                  [](Scene2& s, Collider2D*, Collider2D*) { s.player->GetComponent<Rigidbody2D>()->SetEnabled(false); },
                  "1.E 2.E", "1.X 2.X"},
        EnterCase{"adds a collider to its object",
                  [](Scene2&, Collider2D* self, Collider2D*) {
                    auto* more = self->gameObject()->AddComponent<BoxCollider2D>();
                    more->isTrigger = true;
                    more->size = {2, 2};
                  },
                  "1.E 2.E", "1.E 2.E"}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

struct BrokenTable {
  const char* name;
  std::function<void(PhysicsWorld&, Collider2D* stranger)> breakIt;
  const char* reason;  // part of the message
};

TEST(Physics, CheckTablesReportsABrokenTable) {
  const BrokenTable cases[] = {
      {"pair filed under a wrong key", [](PhysicsWorld& w, Collider2D*) { PhysicsWorldTestPeer::Pairs(w)[0].key ^= 1; },
       "not indexed under its key"},
      {"pair ended behind the table's back",
       [](PhysicsWorld& w, Collider2D*) { PhysicsWorldTestPeer::Pairs(w)[0].state = TriggerPairs::State::Dead; }, "dead slots"},
      {"pair naming a collider outside the world",
       [](PhysicsWorld& w, Collider2D* stranger) { PhysicsWorldTestPeer::Pairs(w)[0].b = stranger; },
       "not in the world"},
      {"colliders in each other's slots",
       [](PhysicsWorld& w, Collider2D*) {
         auto& list = PhysicsWorldTestPeer::Colliders(w);
         std::swap(list[0], list[1]);
       },
       "does not hold that slot"},
  };
  for (const BrokenTable& c : cases) {
    Engine e;
    Scene2 s;
    e.Tick(1 / 60.f);
    PhysicsWorld& w = PhysicsWorld::Get();
    std::string why;
    ASSERT_TRUE(w.CheckTables(why)) << why;
    ASSERT_EQ(w.TriggerPairCount(), 1u);
    auto* strangerObj = GameObject::Create("stranger");
    strangerObj->SetActive(false);
    auto* stranger = strangerObj->AddComponent<BoxCollider2D>();
    TriggerPairs saved = PhysicsWorldTestPeer::Pairs(w);
    std::vector<Collider2D*> savedColliders = PhysicsWorldTestPeer::Colliders(w);
    c.breakIt(w, stranger);
    EXPECT_FALSE(w.CheckTables(why)) << c.name;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    PhysicsWorldTestPeer::Pairs(w) = saved;  // mended, so the teardown sees a sound world
    PhysicsWorldTestPeer::Colliders(w) = savedColliders;
    EXPECT_TRUE(w.CheckTables(why)) << c.name << ": " << why;
  }
}

// Stay and exit handlers that change the scene in the middle of a dispatch. Whatever they do, each
// object hears each contact as one enter, stays, one exit, and the world's tables stay sound.
TEST(Physics, HandlersThatChangeTheSceneKeepEveryContactInOrder) {
  using Act = std::function<void(Scene2&, Collider2D* other)>;
  struct Case {
    const char* name;
    Act act;
  };
  const Case cases[] = {
      {"disables the other collider", [](Scene2&, Collider2D* o) { o->SetEnabled(false); }},
      {"destroys the other object", [](Scene2&, Collider2D* o) { Destroy(o->gameObject()); }},
      {"moves the other under the player", [](Scene2& s, Collider2D* o) { o->transform().SetParent(&s.player->transform()); }},
      {"disables the rigidbody", [](Scene2& s, Collider2D*) { s.player->GetComponent<Rigidbody2D>()->SetEnabled(false); }},
      {"adds a collider", [](Scene2& s, Collider2D*) { s.range->AddComponent<CircleCollider2D>()->isTrigger = true; }},
      {"destroys its own object", [](Scene2& s, Collider2D*) { Destroy(s.range); }},
      {"deactivates the player", [](Scene2& s, Collider2D*) { s.player->SetActive(false); }},
      {"adds a listener", [](Scene2& s, Collider2D*) { s.range->AddComponent<Spy>()->log = s.log; }},
      // More contacts than the pair table has room for, begun by a step of its own: the outer
      // dispatch goes on over a table that grew under it.
      {"runs a step that begins hundreds of contacts",
       [](Scene2&, Collider2D*) {
         for (int i = 0; i < 300; ++i) {
           auto* g = GameObject::Create("crowd" + std::to_string(i));
           g->transform().localPosition = {0.001f * static_cast<float>(i), 0.2f};
           auto* c = g->AddComponent<BoxCollider2D>();
           c->isTrigger = true;
           c->size = {0.2f, 0.2f};
         }
         PhysicsWorld::Get().PhysicsPhase(1 / 60.f);
       }},
  };
  // Per listening object and other collider, contacts under way: an enter opens one, an exit
  // closes one (an object with two colliders hears a contact of each).
  struct Ledger {
    std::map<std::pair<const GameObject*, const Collider2D*>, int> open;
    std::map<const GameObject*, std::string> names;  // read after the objects are gone
    std::vector<std::string> faults;
    void Hear(const GameObject* self, const Collider2D* other, char kind) {
      names[self] = self->name;
      int& n = open[{self, other}];
      n += kind == 'E' ? 1 : kind == 'X' ? -1 : 0;
      if (n < 0 || (kind == 'S' && n == 0)) faults.push_back(self->name + " heard " + kind + " of " + other->name() + " outside it");
    }
  };
  struct Ear : Component {
    Ledger* ledger = nullptr;
    void OnTriggerEnter2D(Collider2D* o) override { ledger->Hear(gameObject(), o, 'E'); }
    void OnTriggerStay2D(Collider2D* o) override { ledger->Hear(gameObject(), o, 'S'); }
    void OnTriggerExit2D(Collider2D* o) override { ledger->Hear(gameObject(), o, 'X'); }
  };
  for (const bool inExit : {false, true}) {
    for (const Case& c : cases) {
      const std::string name = std::string(c.name) + (inExit ? " (in an exit)" : " (in a stay)");
      Ledger ledger;
      bool ran = false;
      {
        Engine e;
        Scene2 s;
        auto* second = GameObject::Create("second");
        second->transform().localPosition = {-0.5f, 0};
        auto* sc = second->AddComponent<BoxCollider2D>();
        sc->isTrigger = true;
        sc->size = {0.5f, 0.5f};
        for (GameObject* g : {s.player, s.range, s.item, second}) g->AddComponent<Ear>()->ledger = &ledger;
        struct Meddler : Component {
          std::function<void(Collider2D*)> act;
          bool* ran = nullptr;
          bool inExit = false;
          void OnTriggerStay2D(Collider2D* o) override {
            if (!inExit) Once(o);
          }
          void OnTriggerExit2D(Collider2D* o) override {
            if (inExit) Once(o);
          }
          void Once(Collider2D* o) {
            if (!act) return;
            auto run = std::move(act);
            act = nullptr;
            *ran = true;
            run(o);
          }
        };
        auto* m = s.range->AddComponent<Meddler>();
        m->ran = &ran;
        m->inExit = inExit;
        m->act = [&s, &c](Collider2D* o) { c.act(s, o); };
        e.Tick(1 / 60.f);
        e.Tick(1 / 60.f);
        if (inExit) s.item->transform().localPosition = {5, 0};  // its exit sets the handler off
        std::string why;
        for (int i = 0; i < 4; ++i) {
          e.Tick(1 / 60.f);
          ASSERT_TRUE(PhysicsWorld::Get().CheckTables(why)) << name << ": " << why;
        }
        EXPECT_TRUE(ran) << name << ": the handler never ran";
      }  // the engine's teardown ends every contact left
      for (const std::string& f : ledger.faults) ADD_FAILURE() << name << ": " << f;
      for (const auto& [who, n] : ledger.open) EXPECT_EQ(n, 0) << name << ": " << ledger.names[who.first] << " missed exits";
    }
  }
}

// A stay handler that runs a whole physics phase of its own: both phases deliver their stays and
// the outer one goes on through its list unharmed.
TEST(Physics, StepRunFromAStayHandler) {
  Engine e;
  Scene2 s;
  struct Nester : Component {
    int stays = 0;
    void OnTriggerStay2D(Collider2D*) override {
      if (++stays == 3) PhysicsWorld::Get().PhysicsPhase(1 / 60.f);
    }
  };
  auto* n = s.item->AddComponent<Nester>();  // the item's only listener
  for (int i = 0; i < 3; ++i) e.Tick(1 / 60.f);
  s.log->clear();
  e.Tick(1 / 60.f);  // the handler's third stay runs the inner phase
  EXPECT_EQ(s.Joined(), "S:item S:item");
  EXPECT_EQ(n->stays, 4);
  s.log->clear();
  e.Tick(1 / 60.f);
  EXPECT_EQ(s.Joined(), "S:item");
  std::string why;
  EXPECT_TRUE(PhysicsWorld::Get().CheckTables(why)) << why;
}

// Far down a long list of resting colliders, a moved one is still seen before the next step.
TEST(Physics, ColliderFarDownALongListIsSeenMoving) {
  Engine e;
  Scene2 s({50, 0});
  std::vector<BoxCollider2D*> many;
  for (int i = 0; i < 1200; ++i) {
    auto* g = GameObject::Create("box" + std::to_string(i));
    g->transform().localPosition = {100.f + 2.f * static_cast<float>(i), 0};
    many.push_back(g->AddComponent<BoxCollider2D>());
    many.back()->isTrigger = true;
  }
  e.Tick(1 / 60.f);
  EXPECT_EQ(s.Joined(), "");
  many[1190]->transform().localPosition = {0.5f, 0};
  e.Tick(1 / 60.f);
  EXPECT_EQ(s.Joined(), "E:box1190");
  many[1190]->size = {0.01f, 0.01f};
  many[1190]->offset = {0, 3};
  e.Tick(1 / 60.f);
  EXPECT_EQ(s.Joined(), "E:box1190 X:box1190");
}

TEST(Physics, DestroyedObjectRaisesExitBeforeItGoes) {
  Engine e;
  Scene2 s;
  e.Tick(1 / 60.f);
  Destroy(s.item);
  s.log->clear();
  e.Tick(1 / 60.f);  // stays in the physics phase, exit at the end of the frame
  EXPECT_EQ(s.Joined(), "S:item X:item");
  EXPECT_EQ(PhysicsWorld::Get().TriggerPairCount(), 0u);
}

TEST(Physics, CallbacksReachColliderAndRigidbodyObjects) {
  Engine e;
  Scene2 s;
  auto parentLog = std::make_shared<std::vector<std::string>>();
  auto itemLog = std::make_shared<std::vector<std::string>>();
  s.player->AddComponent<Spy>()->log = parentLog;
  s.item->AddComponent<Spy>()->log = itemLog;
  e.Tick(1 / 60.f);
  EXPECT_EQ(*parentLog, std::vector<std::string>{"E:item"});  // the range's rigidbody lives on the player
  EXPECT_EQ(*itemLog, std::vector<std::string>{"E:range"});
}

TEST(Physics, ExitHandlerMayDisableOtherColliders) {
  // The pick-up code disables a collider while handling contacts; nothing may be reported twice.
  Engine e;
  Scene2 s;
  auto* other = GameObject::Create("other");
  other->transform().localPosition = {-0.5f, 0};
  auto* oc = other->AddComponent<CircleCollider2D>();
  oc->isTrigger = true;
  oc->radius = 0.3f;
  e.Tick(1 / 60.f);
  struct Disabler : Component {
    Collider2D* victim = nullptr;
    void OnTriggerExit2D(Collider2D*) override {
      if (victim) victim->SetEnabled(false);
    }
  };
  auto* d = s.range->AddComponent<Disabler>();
  d->victim = oc;
  s.log->clear();
  s.itemCollider->SetEnabled(false);
  EXPECT_EQ(s.Joined(), "X:item X:other");
  e.Tick(1 / 60.f);
  EXPECT_EQ(s.Joined(), "X:item X:other");
}

TEST(Physics, LayerMatrixAndTagsFilterContacts) {
  Engine e;
  Physics2D::ResetLayerCollisions();
  Scene2 s;
  s.range->layer = LayerMask::NameToLayer("Player");
  s.item->layer = LayerMask::NameToLayer("Item");
  Physics2D::IgnoreLayerCollision(s.range->layer, s.item->layer);
  e.Tick(1 / 60.f);
  EXPECT_TRUE(s.log->empty());
  Physics2D::IgnoreLayerCollision(s.range->layer, s.item->layer, false);
  e.Tick(1 / 60.f);
  EXPECT_EQ(s.Joined(), "E:item");
  // What a pick-up handler does with the other collider: compare its tag.
  struct TagFilter : Component {
    int items = 0, others = 0;
    void OnTriggerStay2D(Collider2D* o) override { (o->CompareTag("Item") ? items : others)++; }
  };
  auto* f = s.range->AddComponent<TagFilter>();
  e.Tick(1 / 60.f);
  s.item->tag = "Receiver";
  e.Tick(1 / 60.f);
  EXPECT_EQ(f->items, 1);
  EXPECT_EQ(f->others, 1);
  Physics2D::ResetLayerCollisions();
}

TEST(Physics, NoWorldUntilAColliderAppears) {
  Engine e;
  GameObject::Create("plain");
  e.Tick(1 / 60.f);
  EXPECT_EQ(e.FindModule<PhysicsWorld>(), nullptr);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10));
  GameObject::Create("wall")->AddComponent<BoxCollider2D>();
  EXPECT_NE(e.FindModule<PhysicsWorld>(), nullptr);
}

TEST(Physics, LayerNamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_GE(LayerMask::NameToLayer("wall"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("nope"), -1);
  int a1 = LayerMask::NameToLayer("wallA1"), a4 = LayerMask::NameToLayer("wallA4");
  ASSERT_GE(a1, 0);
  ASSERT_GE(a4, 0);
  int m = LayerMask::GetMask("wallA*");
  EXPECT_TRUE(LayerMask(m).Contains(a1));
  EXPECT_TRUE(LayerMask(m).Contains(a4));
  EXPECT_FALSE(LayerMask(m).Contains(LayerMask::NameToLayer("wall")));
  EXPECT_EQ(LayerMask::GetMask("wall", "nope"), 1 << LayerMask::NameToLayer("wall"));
  EXPECT_EQ(LayerMask::GetMask("nope"), 0);
}

}  // namespace

TEST(TriggerPairTable, AnEndedPairsSlotServesTheNextPairUnderItsOwnKey) {
  TriggerPairs t;
  const uint64_t a = TriggerPairs::Key(1, 2), b = TriggerPairs::Key(3, 4);
  t.Kill(t.Add(a, nullptr, nullptr, nullptr));
  t.Sweep();
  const size_t slot = t.Add(b, nullptr, nullptr, nullptr);
  EXPECT_EQ(t.Find(a), -1);
  EXPECT_EQ(t.Find(b), static_cast<int64_t>(slot));
  EXPECT_EQ(t.live(), 1u);
  TriggerPairs copy = t;
  EXPECT_EQ(copy.Find(b), static_cast<int64_t>(slot));
}
