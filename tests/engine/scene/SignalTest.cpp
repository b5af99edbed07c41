/*
 * Checks what a signal's listeners hear when they are added, removed, destroyed or throw, before
 * and during a dispatch. Each row of kCases arranges listeners on a fresh World and lists what
 * must be heard in two dispatches with one engine tick between them. The listeners write to the
 * World's shared log, which SignalRules compares with the row after each dispatch. The tick
 * matters because Destroy takes effect only when the frame ends. Static checks and two plain tests
 * after the table cover who may raise a signal and what a Connection reports.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Signal.h"

namespace {
using Log = std::vector<std::string>;

// A component whose member function listens; it writes its object's name.
class Ear : public Component {
 public:
  Log* log = nullptr;
  // Dereferences log without a check, so whoever creates an Ear must set it before a dispatch can
  // reach it; World::Make does.
  void Hear(int) { log->push_back(gameObject()->name); }
};
class LoudEar : public Ear {};  // binds a member of its base

// Always made at one address, as an allocator may hand a freed object's memory to the next one.
alignas(std::max_align_t) unsigned char rebornStore[512];
class Reborn : public Ear {
 public:
  // One buffer serves every instance, so no more than one Reborn may be alive at a time. Delete
  // has nothing to give back.
  static void* operator new(size_t) { return rebornStore; }
  static void operator delete(void*) {}
};
static_assert(sizeof(Reborn) <= sizeof(rebornStore));

// Owns a signal the way an engine or game class does: raises it itself, hands out the sink.
struct Owner {
  Sink<int> onEvent{event};
  Signal<int> event;
};

struct World {
  // Declared first, so it exists before Make creates objects for a and b, and is destroyed last,
  // after the connections, the owner and the log.
  Engine engine;
  Log log;
  std::unique_ptr<Owner> owner = std::make_unique<Owner>();
  Ear* a = Make("a");
  Ear* b = Make("b");
  Connections subs;
  template <class T = Ear>
  T* Make(const char* name) {
    auto* e = GameObject::Create(name)->AddComponent<T>();
    e->log = &log;
    return e;
  }
  std::function<void(int)> Say(std::string what) {
    // Copies the text, since the listener runs long after Say has returned.
    return [this, what](int) { log.push_back(what); };
  }
};

struct Case {
  const char* rule;
  std::function<void(World&)> arrange;
  Log first, second;  // heard in the first dispatch, then in the next (after the frame ends)
};
// googletest finds this by argument lookup and prints the rule instead of the raw bytes of the
// Case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.rule; }

const Case kCases[] = {
    {"listeners run in the order they were added",
     [](World& w) {
       w.owner->onEvent.Add(w.a, &Ear::Hear);
       w.owner->onEvent.Add(w.Say("free"));
       w.owner->onEvent.Add(w.b, &Ear::Hear);
     },
     {"a", "free", "b"}, {"a", "free", "b"}},
    {"a bound listener drops out when its owner is destroyed",
     [](World& w) {
       w.owner->onEvent.Add(w.a, &Ear::Hear);
       w.owner->onEvent.Add(w.b, &Ear::Hear);
       // Destroy only marks the object, so both names are still heard in the first dispatch. By
       // the second the Ref has become null, and the check keeps the listener from touching a
       // freed Ear.
       w.owner->onEvent.Add([a = Ref<Ear>(w.a)](int) {
         if (a) Destroy(a->gameObject());
       });
     },
     {"a", "b"}, {"b"}},
    {"a listener removed during a dispatch does not run later in it",
     [](World& w) {
       // Runs in the second dispatch too, so removing a pair that is no longer there must do
       // nothing.
       w.owner->onEvent.Add([&w](int) { w.owner->onEvent.Remove(w.b, &Ear::Hear); });
       w.owner->onEvent.Add(w.b, &Ear::Hear);
       w.owner->onEvent.Add(w.a, &Ear::Hear);
     },
     {"a"}, {"a"}},
    {"a free listener disconnected during a dispatch does not run later in it",
     [](World& w) {
       // The disconnecting listener has to be added first to run first, but the connection it ends
       // exists only after the second Add. The shared handle is captured empty and filled in
       // afterwards.
       auto later = std::make_shared<Connection>();
       w.owner->onEvent.Add([later](int) { later->Disconnect(); });
       *later = w.owner->onEvent.Add(w.Say("removed"));
     },
     {}, {}},
    {"a listener may disconnect itself: it finishes and never runs again",
     [](World& w) {
       auto self = std::make_shared<Connection>();
       *self = w.owner->onEvent.Add([&w, self](int) {
         // The lambda still uses its capture w after this call, so the signal must keep the
         // function object alive until it returns.
         self->Disconnect();
         w.log.push_back("once");
       });
       w.owner->onEvent.Add(w.a, &Ear::Hear);
     },
     {"once", "a"}, {"a"}},
    {"a listener added during a dispatch runs from the next dispatch on",
     [](World& w) {
       auto added = std::make_shared<bool>(false);
       w.owner->onEvent.Add([&w, added](int) {
         // The new listener goes to the end of the list: the first dispatch hears adder, a and the
         // second adder, a, new.
         if (!*added) w.owner->onEvent.Add(w.Say("new"));
         *added = true;
         w.log.push_back("adder");
       });
       w.owner->onEvent.Add(w.a, &Ear::Hear);
     },
     {"adder", "a"}, {"adder", "a", "new"}},
    {"a member of a base class binds to the derived object and is removed by the same pair",
     [](World& w) {
       auto* loud = GameObject::Create("loud")->AddComponent<LoudEar>();
       loud->log = &w.log;
       // The object is a LoudEar* while the function is a member of Ear, so Add and Remove must
       // both accept the mixed pair and agree on its identity.
       w.owner->onEvent.Add(loud, &Ear::Hear);
       w.owner->onEvent.Add(w.a, &Ear::Hear);
       w.owner->onEvent.Add([&w, loud](int) { w.owner->onEvent.Remove(loud, &Ear::Hear); });
     },
     {"loud", "a"}, {"a"}},
    {"a listener that destroys the signal ends the dispatch",
     [](World& w) {
       w.owner->onEvent.Add(w.a, &Ear::Hear);
       // Destroys the signal while its Invoke is still on the stack. Invoke must then return
       // without reaching b, and the second dispatch is skipped because there is no owner.
       w.owner->onEvent.Add([&w](int) { w.owner.reset(); });
       w.owner->onEvent.Add(w.b, &Ear::Hear);
     },
     {"a"}, {}},
    {"removing by (object, function) spares a destroyed object's slot at the same address",
     [](World& w) {
       Reborn* old = w.Make<Reborn>("old");
       w.owner->onEvent.Add(old, &Ear::Hear);
       Destroy(old->gameObject());
       w.engine.Tick(1.f / 60.f);
       Reborn* now = w.Make<Reborn>("now");
       ASSERT_EQ(static_cast<void*>(now), static_cast<void*>(old));
       // The signal may now hold two entries with the same address and function. If Remove matched
       // the stale one by address alone, the live entry would stay and "now" would be heard;
       // silence in both dispatches shows the right one went.
       w.owner->onEvent.Add(now, &Ear::Hear);
       w.owner->onEvent.Remove(now, &Ear::Hear);
     },
     {}, {}},
    {"a listener that throws leaves the signal sound for the next dispatch",
     [](World& w) {
       auto thrown = std::make_shared<bool>(false);
       w.owner->onEvent.Add(w.a, &Ear::Hear);
       w.owner->onEvent.Add([thrown](int) {
         // Throws in the first dispatch only: exchange returns the old false once and true from
         // then on. The second dispatch therefore gets past this listener to the one that destroys
         // the signal, which must still end the dispatch before b.
         if (std::exchange(*thrown, true)) return;
         throw std::runtime_error("listener");
       });
       w.owner->onEvent.Add([&w](int) { w.owner.reset(); });  // reached from the next dispatch
       w.owner->onEvent.Add(w.b, &Ear::Hear);
     },
     {"a", "threw"}, {"a"}},
    {"a scoped connection ends its listener when it goes",
     [](World& w) {
       { ScopedConnection gone = w.owner->onEvent.Add(w.Say("gone")); }
       w.owner->onEvent.Add(w.a, &Ear::Hear);
     },
     {"a"}, {"a"}},
    {"a component's connections end together, also in the middle of a dispatch",
     [](World& w) {
       // Clears before a and "free" have had their turn, so neither is heard even once. The
       // listener for b is not in subs and stays.
       w.owner->onEvent.Add([&w](int) { w.subs.Clear(); });
       w.subs += w.owner->onEvent.Add(w.a, &Ear::Hear);
       w.subs += w.owner->onEvent.Add(w.Say("free"));
       w.owner->onEvent.Add(w.b, &Ear::Hear);
     },
     {"b"}, {"b"}},
    {"a dispatch inside a dispatch sees the same rules",
     [](World& w) {
       w.owner->onEvent.Add([&w](int depth) {
         w.log.push_back("outer" + std::to_string(depth));
         if (depth == 1) {
           // The inner dispatch runs to its end first, logging outer2 and b. Only then is b
           // removed, so the outer dispatch must skip it: outer1, outer2, b.
           w.owner->event.Invoke(2);
           w.owner->onEvent.Remove(w.b, &Ear::Hear);
         }
       });
       w.owner->onEvent.Add(w.b, &Ear::Hear);
     },
     {"outer1", "outer2", "b"}, {"outer2"}},
};

class SignalRules : public ::testing::TestWithParam<Case> {};

TEST_P(SignalRules, Hold) {
  const Case& c = GetParam();
  World w;
  c.arrange(w);
  auto dispatch = [&w](int n) {
    try {
      // An exception from a listener leaves Invoke; it is noted in the log here so that a row can
      // expect it like any other entry.
      w.owner->event.Invoke(n);
    } catch (const std::runtime_error&) {
      w.log.push_back("threw");
    }
  };
  dispatch(1);
  EXPECT_EQ(w.log, c.first) << c.rule << " (first dispatch)";
  w.log.clear();
  w.engine.Tick(1.f / 60.f);  // ends the frame: deferred destruction happens
  // A row may have destroyed the owner; its second list is then empty.
  if (w.owner) dispatch(2);
  EXPECT_EQ(w.log, c.second) << c.rule << " (next dispatch)";
}
// Each case is named by its rule, words joined by underscores.
INSTANTIATE_TEST_SUITE_P(Table, SignalRules, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  // googletest allows only letters, digits and underscores in test names. The cast is needed
  // because isalnum is undefined for negative char values.
  for (const char* p = info.param.rule; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
});

// Only the owner raises: the sink it hands out has no way to.
template <class S>
concept CanRaise = requires(S& s) { s.Invoke(1); };
static_assert(CanRaise<Signal<int>>);
static_assert(!CanRaise<Sink<int>>, "a sink must not raise its signal");

TEST(Signal, ABoundListenerOfAnObjectAlreadyDestroyedIsNeverAdded) {
  Engine engine;
  Owner owner;
  Log log;
  auto* e = GameObject::Create("gone")->AddComponent<Ear>();
  e->log = &log;
  Ref<Ear> ref = e;
  Destroy(e->gameObject());
  engine.Tick(1.f / 60.f);
  ASSERT_FALSE(ref);
  // The cast gives the null pointer a class type for Add to work with. e itself dangles after the
  // tick and must not be used.
  EXPECT_FALSE(owner.onEvent.Add(static_cast<Ear*>(nullptr), &Ear::Hear).Connected());
  EXPECT_FALSE(owner.onEvent.Add(std::function<void(int)>()).Connected()) << "an empty function is no listener";
  EXPECT_TRUE(owner.onEvent.Empty());
}

TEST(Signal, AConnectionTellsWhetherItsListenerCanStillRun) {
  Engine engine;
  Log log;
  auto owner = std::make_unique<Owner>();
  auto* e = GameObject::Create("ear")->AddComponent<Ear>();
  e->log = &log;
  // Three connections lose their listener in three ways: free through its copy, bound through the
  // destroyed object, and late through the destroyed signal.
  Connection bound = owner->onEvent.Add(e, &Ear::Hear);
  Connection free = owner->onEvent.Add([](int) {});
  Connection copy = free;
  EXPECT_TRUE(bound.Connected());
  copy.Disconnect();
  EXPECT_FALSE(free.Connected()) << "a copy names the same listener";
  Destroy(e->gameObject());
  engine.Tick(1.f / 60.f);
  EXPECT_FALSE(bound.Connected()) << "its object is gone";
  Connection late = owner->onEvent.Add([](int) {});
  owner.reset();
  EXPECT_FALSE(late.Connected()) << "its signal is gone";
  late.Disconnect();  // and ending it then is harmless
}
}  // namespace
