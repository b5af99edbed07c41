#pragma once
// The engine's 2D physics: one Box2D world (no gravity) plugged into the frame as a module. It is
// created by the first collider or rigidbody that is enabled in an engine
// (Engine::GetOrCreateModule), so scenes without physics pay nothing.
//
// One physics phase (PhysicsPhase(dt), dt the frame's scaled step; nothing moves when dt is 0):
//   1. bodies are placed where their transforms are; changed shapes and layers are rebuilt
//      (a collider whose transform, shape fields and layer are unchanged costs a few compares;
//      colliders without a rigidbody are fixtures of a few shared static bodies)
//   2. Box2D steps; contacts that begin or end are recorded, never acted on inside the step
//   3. dynamic bodies still overlapping static or kinematic solids are pushed out; their
//      positions are written back to their transforms
//   4. trigger callbacks: enters, then stays of contacts older than this step, then exits
//
// Trigger callbacks go to each side of a pair: the components of the collider's object and of
// its rigidbody's object. A side whose collider is already being destroyed when the contact's
// enter is dispatched gets no enter, and so no stays and no exit: a side gets an exit only after
// its enter, and the objects that heard the enter hear the stays and the exit. Exits caused by
// disabling or destroying a collider are raised at once, outside any Box2D call; inside a trigger
// callback, once that side's callbacks are done (for stays, once all the step's stays are):
// callbacks never nest.
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/TransformNote.h"
#include "engine/physics/TriggerPairs.h"
#include "engine/scene/Math.h"
#include "engine/scene/Engine.h"

class Collider2D;
class Component;
class GameObject;
class Rigidbody2D;

class PhysicsWorld final : public EngineModule, private b2ContactListener, private b2ContactFilter {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The world of the current engine, created on first use.
  static PhysicsWorld& Get();
  /// The world of the current engine if one exists.
  static PhysicsWorld* Find();

  void PhysicsPhase(float dt) override;
  /// The collider and body lists and the trigger-pair table agree with each other.
  bool CheckTables(std::string& why) const override;
  /// Places bodies where their transforms are (queries call it before answering).
  void SyncTransforms();
  /// While held (nestable), SyncTransforms does nothing; it runs once when the first hold starts.
  void HoldSync(bool hold);

  b2World& world() { return *world_; }
  int velocityIterations = 8;
  int positionIterations = 3;

  /// Trigger contacts currently known (tests and dumps).
  size_t TriggerPairCount() const { return pairs_.live(); }
  size_t ColliderCount() const { return colliders_.size(); }

  // ---- used by the components ----
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void AddRigidbody(Rigidbody2D* rb);
  void RemoveRigidbody(Rigidbody2D* rb);
  /// The layer collision matrix changed: every fixture is filtered again before the next step.
  void RefilterAll();

 private:
  friend struct PhysicsWorldTestPeer;  // tests break the tables on purpose
  // What a collider's fixture was last built or placed from; a difference sends the collider
  // through the full update (moved, refiltered or rebuilt). Kept beside colliders_ (same slot) in
  // two lists: Placement, what every step compares (one cache line a collider, read in order),
  // and Built, read only by the full update. Checking a resting collider reads its Placement, the
  // collider's own fields, its object's layer and transform, its parent's stamp, and nothing else.
  struct alignas(64) Placement {
    const GameObject* go;
    uint64_t offset;        // the offset field, as bits
    uint64_t size;          // box size, or radius, as bits (ShapeWordOf)
    int layer;              // the object's layer as filtered
    bool trigger;
    bool ridesOwnObject;    // part of the rigidbody on its own object: moves with it
    TransformNote transform;  // the transform as last placed
  };
  static_assert(sizeof(Placement) == 64);
  struct Built {
    Vector2 center;          // shape centre: body-local on a rigidbody, else world
    float angle;             // degrees, in the same frame
    Vector2 scale;           // lossy scale of the transform
    uint64_t lineageStamp;   // the transform's, for finding its rigidbody again
  };

  enum class Kind : uint8_t { Enter, Exit };  // stays go through Stay
  // An exit to deliver, to the sides that entered (the others get none), with the rigidbody
  // objects that heard the enter (TriggerPairs::Pair::bodyA).
  struct Exit {
    Collider2D* a;
    Collider2D* b;
    Ref<GameObject> bodyA;
    Ref<GameObject> bodyB;
    bool toA, toB;
  };

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  struct LastParent;
  void SyncBody(Rigidbody2D* rb, uint64_t pass, LastParent& up);
  void SyncCollider(Collider2D* c, uint64_t pass, bool reattach);
  template <bool kFetch>
  void FindChanged(uint64_t pass);  // slots of the colliders that are not Unchanged, into changed_
  Rigidbody2D* FindRigidbodyFor(Collider2D* c) const;
  void Attach(Collider2D* c);       // creates the fixture
  void Detach(Collider2D* c);       // destroys the fixture; its contacts end
  void Rebuild(Collider2D* c);      // detach + attach, keeping its contacts alive
  void ResolveOverlaps(Rigidbody2D* rb);
  void WriteBack(Rigidbody2D* rb);
  void MoveTransform(Rigidbody2D* rb);
  void EndPair(size_t slot, std::vector<Exit>& to);
  void EndSuspendedPairs();
  void DropPairsOf(Collider2D* c);  // remaining pairs end with exits
  void Dispatch(size_t oldSlots);
  void DispatchEnter(size_t slot);
  void Deliver(Kind kind, Collider2D* self, Collider2D* other, GameObject* body);
  void ListStayCalls(size_t oldSlots);
  void StaySide(uint32_t slot, bool sideB, Collider2D* other);
  static void StayOn(GameObject* go, Collider2D* other, int& heard, Component*& last);
  static uint64_t ShapeWordOf(const Collider2D& c);
  // The pose stamp of the parent last asked about (in one pass).
  struct LastParent {
    const Transform* transform = nullptr;
    uint64_t pose = 0;
    uint64_t Pose(const Transform* parent, uint64_t pass) {
      if (parent != transform) {
        transform = parent;
        pose = TransformNote::ParentPose(parent, pass);
      }
      return pose;
    }
  };
  struct LastParents {
    LastParent bodies;  // of colliders on their rigidbody's own object
    LastParent others;
  };
  static bool Unchanged(const Collider2D& c, const Placement& k, uint64_t pass, LastParents& up);
  void FlushExits();
  static uint64_t PairKey(const Collider2D* a, const Collider2D* b);
  uint32_t GroundWithRoom();

  std::unique_ptr<b2World> world_;
  std::vector<Collider2D*> colliders_;
  std::vector<Placement> placed_;
  std::vector<uint32_t> changed_;     // SyncTransforms: colliders found changed
  std::vector<Built> built_;
  std::vector<Rigidbody2D*> bodies_;
  // Colliders without a rigidbody share a few static bodies, as Box2D advises for the ground: a
  // step walks every body several times, so a map's walls and items are better off as fixtures
  // of few bodies. A body takes a bounded number of them, as removing one walks its body's lists.
  struct Ground {
    b2Body* body;
    int fixtures;
  };
  std::vector<Ground> grounds_;
  size_t groundWithRoom_ = 0;
  TriggerPairs pairs_;
  std::vector<size_t> entering_;  // slots of the pairs that began in this step
  std::vector<Exit> stepExits_;   // pairs that ended in this step
  std::vector<Exit> exits_;       // ended outside a step, delivered by FlushExits
  size_t exitsAt_ = 0;
  int callbackDepth_ = 0;         // trigger callbacks under way; exits wait for them
  bool flushing_ = false;
  bool inStep_ = false;
  bool anySuspended_ = false;
  uint64_t fixtureChanges_ = 0;   // fixtures made or destroyed; with Component::setChanges_,
  uint64_t heardSetChanges_ = 0;  // the counts the pairs' hearing notes were taken at
  uint64_t heardFixtureChanges_ = 0;
  // One stay to deliver each step: to the side's only listener (stayCalls_), or through all of
  // the side's components (staySides_). The lists are made again whenever the table changes. A
  // call names its pair by slot, never by address: a step run from inside a callback may grow the
  // table (slots hold while callbacks run, as nothing sweeps it then).
  struct StayCall {
    Component* listener;
    Collider2D* other;
    uint32_t slot;
    bool sideB;
  };
  std::vector<StayCall> stayCalls_;
  std::vector<StayCall> staySides_;
  bool stayCallsStale_ = true;
  bool stayCallsOut_ = false;     // stayCalls_ is moved out while its calls run
  uint64_t stayCallsPairChanges_ = 0;
  uint64_t stayListings_ = 0;     // lists made, to tell whether a step inside a callback made one
  int syncHold_ = 0;
  bool attachDirty_ = false;
  uint32_t nextId_ = 0;
};
