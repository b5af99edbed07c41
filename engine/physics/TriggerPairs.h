#pragma once
// The trigger contacts the physics world knows: one entry per pair of touching colliders, found by
// the pair's key (the colliders' ids, lower first).
//
// Entries never move while callbacks run: an ended pair is only marked dead (and leaves the key
// index at once), and Sweep, which the world calls between dispatches, packs the table again.
// So an index taken before a callback still names the same entry after it.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"

class Collider2D;
class Component;
class GameObject;
class b2Contact;

class TriggerPairs {
 public:
  enum class State : uint8_t {
    Pending,    ///< began in this step; its enter has not been dispatched
    Active,     ///< entered
    Suspended,  ///< its fixture is being rebuilt; the next step restores it or ends it
    Dead,       ///< ended; the slot goes at the next Sweep
  };
  /// What the world last learned about who on one side listens to stays. A note the world may
  /// drop at any time (and does whenever components or fixtures come or go).
  struct Hearing {
    enum Who : uint8_t { Unknown, Nobody, One, Several };
    Who who = Unknown;
    Component* one = nullptr;  ///< the only listener, when `who` is One
  };
  struct Pair {
    uint64_t key;
    Collider2D* a;
    Collider2D* b;
    b2Contact* contact;  ///< null while suspended
    State state;
    bool enteredA;  ///< a's side received the enter, so it gets the stays and the exit
    bool enteredB;
    /// The object of a's rigidbody when a's side received the enter, if not a's own object: it
    /// heard the enter, so it hears the stays and the exit, wherever the collider goes since.
    Ref<GameObject> bodyA;
    Ref<GameObject> bodyB;
    Hearing hearA;
    Hearing hearB;
    bool alive() const { return state != State::Dead; }
    /// Entered and not ended: it gets stays.
    bool staying() const { return state == State::Active || state == State::Suspended; }
  };

  TriggerPairs() = default;
  /// Room and spare index nodes for `n` pairs, so that the first contacts of play allocate nothing.
  void Reserve(size_t n);
  /// Copies the pairs and their index (the spare nodes stay behind).
  TriggerPairs(const TriggerPairs& o) : pairs_(o.pairs_), index_(o.index_), dead_(o.dead_), changes_(o.changes_) {}
  TriggerPairs& operator=(const TriggerPairs& o) {
    if (this != &o) {
      pairs_ = o.pairs_;
      index_ = o.index_;
      dead_ = o.dead_;
      changes_ = o.changes_;
    }
    return *this;
  }
  TriggerPairs(TriggerPairs&&) = default;
  TriggerPairs& operator=(TriggerPairs&&) = default;

  static uint64_t Key(uint32_t idA, uint32_t idB) {
    return idA < idB ? (uint64_t{idA} << 32) | idB : (uint64_t{idB} << 32) | idA;
  }

  /// Slot of the live pair with this key, or -1.
  int64_t Find(uint64_t key) const {
    auto it = index_.find(key);
    return it == index_.end() ? -1 : static_cast<int64_t>(it->second);
  }
  /// Appends a pending pair and returns its slot. The key must not be live.
  size_t Add(uint64_t key, Collider2D* a, Collider2D* b, b2Contact* contact);
  /// Marks the pair dead and drops its key.
  void Kill(size_t slot);
  /// Packs the live pairs to the front, keeping their order. Never while callbacks run.
  void Sweep();

  Pair& operator[](size_t slot) { return pairs_[slot]; }
  const Pair& operator[](size_t slot) const { return pairs_[slot]; }
  /// Slots, dead ones included.
  size_t slots() const { return pairs_.size(); }
  size_t live() const { return index_.size(); }
  /// Counts additions, ends and moves: a list of slots built from the table holds while it stays.
  uint64_t changes() const { return changes_; }
  /// Drops every hearing note.
  void ForgetHearing();

  /// The table's own indices agree: every live slot is indexed under its key, nothing else is,
  /// and the dead count is right. False with the first disagreement in `why`.
  bool Check(std::string& why) const;

 private:
  using Index = std::unordered_map<uint64_t, uint32_t>;
  std::vector<Pair> pairs_;
  Index index_;
  std::vector<Index::node_type> spare_;  // nodes of ended pairs, for the next ones to begin
  size_t dead_ = 0;
  uint64_t changes_ = 0;
};
