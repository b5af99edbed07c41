#include "engine/physics/TriggerPairs.h"

size_t TriggerPairs::Add(uint64_t key, Collider2D* a, Collider2D* b, b2Contact* contact) {
  size_t slot = pairs_.size();
  pairs_.push_back({key, a, b, contact, State::Pending, false, false, {}, {}, {}, {}});
  if (spare_.empty()) {
    index_.emplace(key, static_cast<uint32_t>(slot));
  } else {
    // A node of an ended pair: a contact that begins allocates nothing once the table has grown.
    Index::node_type node = std::move(spare_.back());
    spare_.pop_back();
    node.key() = key;
    node.mapped() = static_cast<uint32_t>(slot);
    index_.insert(std::move(node));
  }
  ++changes_;
  return slot;
}

void TriggerPairs::Reserve(size_t n) {
  pairs_.reserve(n);
  index_.reserve(n);
  spare_.reserve(n);
  // Nodes made under keys from the top of the range (a pair's key has the smaller id in its high
  // word, so these are never a pair's), taken out again at once.
  for (uint64_t k = ~uint64_t{0}; spare_.size() < n; --k) {
    auto [it, made] = index_.emplace(k, 0);
    if (made) spare_.push_back(index_.extract(it));
  }
}

void TriggerPairs::Kill(size_t slot) {
  Pair& p = pairs_[slot];
  if (!p.alive()) return;
  if (Index::node_type node = index_.extract(p.key)) spare_.push_back(std::move(node));
  p.state = State::Dead;
  p.contact = nullptr;
  p.bodyA.reset();
  p.bodyB.reset();
  ++dead_;
  ++changes_;
}

void TriggerPairs::ForgetHearing() {
  for (Pair& p : pairs_) p.hearA = p.hearB = {};
}

void TriggerPairs::Sweep() {
  if (dead_ == 0) return;
  size_t w = 0;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    if (!pairs_[i].alive()) continue;
    if (w != i) {
      pairs_[w] = std::move(pairs_[i]);
      index_[pairs_[w].key] = static_cast<uint32_t>(w);
    }
    ++w;
  }
  pairs_.resize(w);
  dead_ = 0;
  ++changes_;
}

bool TriggerPairs::Check(std::string& why) const {
  size_t dead = 0;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    const Pair& p = pairs_[i];
    if (!p.alive()) {
      ++dead;
      continue;
    }
    auto it = index_.find(p.key);
    if (it == index_.end() || it->second != i) {
      why = "trigger pair in slot " + std::to_string(i) + " is not indexed under its key";
      return false;
    }
    if (!p.a || !p.b || p.a == p.b) {
      why = "trigger pair in slot " + std::to_string(i) + " does not join two colliders";
      return false;
    }
  }
  if (dead != dead_) {
    why = "trigger pairs count " + std::to_string(dead_) + " dead slots, the table holds " + std::to_string(dead);
    return false;
  }
  if (index_.size() + dead != pairs_.size()) {
    why = "trigger pair index holds " + std::to_string(index_.size()) + " keys for " +
          std::to_string(pairs_.size() - dead) + " live pairs";
    return false;
  }
  return true;
}
