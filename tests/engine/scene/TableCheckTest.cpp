/*
 * Breaks the engine's bookkeeping on purpose and checks that CheckTables notices and gives the
 * right reason. BuildSmall makes a small tree of objects, and each row of kBreaks damages one
 * table and returns a function that undoes the damage. The first test runs all rows on one engine,
 * so each mend must restore the tables before the next row starts. The others cover objects
 * waiting to be destroyed and, where table checks are compiled in, the stop after a bad frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"

namespace {

struct Plain : Component {};

// a → { b, c };  d
struct Small {
  GameObject *a, *b, *c, *d;
};
// Needs a live Engine. The four Plain components also fill the registry, whose first two slots the
// registry_slot row swaps.
Small BuildSmall() {
  Small s;
  s.a = GameObject::Create("a");
  s.b = GameObject::Create("b", &s.a->transform());
  s.c = GameObject::Create("c", &s.a->transform());
  s.d = GameObject::Create("d");
  for (GameObject* g : {s.a, s.b, s.c, s.d}) g->AddComponent<Plain>();
  return s;
}

struct FailingModule : EngineModule {
  bool CheckTables(std::string& why) const override {
    why = "pairs out of step";
    return false;
  }
};

// Each case breaks one table the way a bookkeeping slip would, and returns how to mend it.
struct BreakCase {
  const char* label;
  std::function<std::function<void()>(Engine&, Small&)> breakIt;
  const char* why;  // start of the reason
};

const BreakCase kBreaks[] = {
    {"registry_slot",
     [](Engine& e, Small&) {
       auto& reg = const_cast<std::vector<Component*>&>(e.AllComponents());
       std::swap(reg[0], reg[1]);
       // Captures the engine's own vector by reference, so the mend works on the live table after
       // breakIt has returned.
       return [&reg] { std::swap(reg[0], reg[1]); };
     },
     "component registry: slot 0 holds"},
    {"root_with_parent",
     [](Engine& e, Small& s) {
       auto& roots = e.ActiveScene()->RootTransformsMutable();
       // b already has a as its parent, so listing it as a root contradicts its own link. The mend
       // relies on this entry still being the last.
       roots.push_back(&s.b->transform());
       return [&roots] { roots.pop_back(); };
     },
     "scene 'Untitled': root 'a/b' has a parent"},
    {"child_claimed_twice",
     [](Engine&, Small& s) {
       // Now both a and d list b as a child while b's parent link names only a, so the reason
       // blames d.
       auto& kids = const_cast<std::vector<Transform*>&>(s.d->transform().children());
       kids.push_back(&s.b->transform());
       return [&kids] { kids.pop_back(); };
     },
     "scene 'Untitled': child 'a/b' of 'd' has another parent"},
    {"module",
     [](Engine& e, Small&) {
       auto* m = new FailingModule;
       e.AddModule(m);
       return [&e, m] {
         // Taken out of the engine before it is deleted, so the engine never holds a dangling
         // module.
         e.RemoveModule(m);
         delete m;
       };
     },
     "module: pairs out of step"},
};

TEST(TableCheck, FindsEachBrokenTable) {
  Engine e;
  Small s = BuildSmall();
  e.Tick(0.1f);
  std::string why;
  ASSERT_TRUE(e.CheckTables(why)) << why;
  for (const BreakCase& k : kBreaks) {
    auto mend = k.breakIt(e, s);
    EXPECT_FALSE(e.CheckTables(why)) << k.label;
    // rfind with position 0 matches only at the start, so the row needs just the beginning of the
    // reason.
    EXPECT_EQ(why.rfind(k.why, 0), 0u) << k.label << ": " << why;
    mend();
    EXPECT_TRUE(e.CheckTables(why)) << k.label << " mended: " << why;
  }
}

TEST(TableCheck, ObjectsWaitingForTheirDestroyAreConsistent) {
  // Marked objects (with their subtree) and components stay listed until the frame's end.
  Engine e;
  Small s = BuildSmall();
  Destroy(s.a);
  Destroy(s.d->GetComponent<Plain>());
  std::string why;
  EXPECT_TRUE(e.CheckTables(why)) << why;
  e.Tick(0.1f);
  EXPECT_TRUE(e.CheckTables(why)) << why;
  // Three components go with a's subtree and the fourth was destroyed alone, while the object d
  // lives on.
  EXPECT_EQ(e.AllComponents().size(), 0u);
}

#ifdef LOOTRUN_CHECK_TABLES
// Sanitizer builds check the tables after every frame and stop the run with the reason.
TEST(TableCheckDeathTest, BrokenTableStopsTheRunAfterTheFrame) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const BreakCase& k : kBreaks) {
    // The statement runs in a child process, so the damage never reaches this one and the mend is
    // not needed.
    EXPECT_DEATH(
        {
          Engine e;
          Small s = BuildSmall();
          k.breakIt(e, s);
          e.Tick(0.1f);
        },
        std::string("engine tables inconsistent after frame 1: ") + k.why)
        << k.label;
  }
}
#endif

}  // namespace
