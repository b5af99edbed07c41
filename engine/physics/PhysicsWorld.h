#pragma once
// The engine's 2D physics: one Box2D world (no gravity) plugged into the frame as a module. It is
// created by the first collider or rigidbody that is enabled in an engine
// (Engine::GetOrCreateModule), so scenes without physics pay nothing.
//
// One physics phase (PhysicsPhase(dt), dt the frame's scaled step; nothing moves when dt is 0):
//   1. bodies are placed where their transforms are; changed shapes and layers are rebuilt
//   2. Box2D steps; contacts that begin or end are recorded, never acted on inside the step
//   3. dynamic bodies still overlapping static or kinematic solids are pushed out; their
//      positions are written back to their transforms
//   4. trigger callbacks: enters, then stays of contacts older than this step, then exits
// Exits caused by disabling or destroying a collider are raised at once, outside any Box2D call.
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/Engine.h"

class Collider2D;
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
  /// Places bodies where their transforms are (queries call it before answering).
  void SyncTransforms();
  /// While held (nestable), SyncTransforms does nothing; it runs once when the first hold starts.
  void HoldSync(bool hold);

  b2World& world() { return *world_; }
  int velocityIterations = 8;
  int positionIterations = 3;

  /// Trigger contacts currently known (tests and dumps).
  size_t TriggerPairCount() const { return pairs_.size(); }
  size_t ColliderCount() const { return colliders_.size(); }

  // ---- used by the components ----
  void AddCollider(Collider2D* c);
  void RemoveCollider(Collider2D* c);
  void AddRigidbody(Rigidbody2D* rb);
  void RemoveRigidbody(Rigidbody2D* rb);
  /// The layer collision matrix changed: every fixture is filtered again before the next step.
  void RefilterAll();

 private:
  enum class Kind : uint8_t { Enter, Stay, Exit };
  enum class PairState : uint8_t { Pending, Active, Suspended };
  struct Pair {
    Collider2D* a;
    Collider2D* b;
    b2Contact* contact;
    PairState state;
    bool announced;  // its enter callbacks have run
    bool fresh;      // began in this step
  };
  struct Event {
    Kind kind;
    Collider2D* a;
    Collider2D* b;
  };

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  void SyncCollider(Collider2D* c, bool reattach);
  void SyncBody(Rigidbody2D* rb);
  Rigidbody2D* FindRigidbodyFor(Collider2D* c) const;
  void Attach(Collider2D* c);       // creates the fixture (and own body)
  void Detach(Collider2D* c);       // destroys fixture and own body; contacts end
  void Rebuild(Collider2D* c);      // detach + attach, keeping its contacts alive
  void ResolveOverlaps(Rigidbody2D* rb);
  void WriteBack(Rigidbody2D* rb);
  void RemovePairAt(size_t i);
  void CollectEvents();
  void DropPairsOf(Collider2D* c);  // remaining pairs end with exits
  void Dispatch(std::vector<Event>& events);
  void Deliver(Kind kind, Collider2D* self, Collider2D* other);
  void StayOn(Collider2D* self, Collider2D* other);
  void FlushImmediate();
  static uint64_t PairKey(const Collider2D* a, const Collider2D* b);

  std::unique_ptr<b2World> world_;
  std::vector<Collider2D*> colliders_;
  // What the per-step check reads, packed beside colliders_ (same index) so that an unmoved
  // collider costs one look at its transform and nothing more.
  struct Quick {
    const Transform* t;
    const GameObject* go;
    const Collider2D* c;
    float local[5];
    float size[2];
    const float* shape;  // the component's size fields, read in place
    const bool* trigger;
    int shapeCount;
    int layer;
    bool wasTrigger;
    bool riding;    // part of the body of its own object's rigidbody
    bool eligible;  // root transform, on its own body or riding
  };
  std::vector<Quick> quick_;
  void UpdateQuick(Collider2D* c);
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Pair> pairs_;
  std::unordered_map<uint64_t, uint32_t> pairIndex_;
  std::vector<Event> events_;
  std::vector<Event> stepExits_;
  std::vector<Event> dispatching_;
  std::vector<Event> immediate_;
  size_t immediateAt_ = 0;
  int flushDepth_ = 0;
  bool inStep_ = false;
  int syncHold_ = 0;
  bool attachDirty_ = false;
  bool refilter_ = false;
  uint32_t nextId_ = 0;
  uint64_t removals_ = 0;
};
