#include "engine/platform/Context.h"

Context::Slot& Context::At(size_t id) {
  if (id >= slots_.size()) slots_.resize(id + 1);
  return slots_[id];
}

Context::Guard::Guard(size_t id, void* service) : id_(id) {
  Slot& s = Get().At(id_);
  saved_ = s.service;
  below_ = s.top;
  if (below_) below_->above_ = this;
  s.top = this;
  s.service = service;
}

Context::Guard::~Guard() {
  Slot& s = Get().At(id_);
  if (above_) {
    // A newer guard stays: when it goes, it puts back what this one would have.
    above_->saved_ = saved_;
    above_->below_ = below_;
  } else {
    s.service = saved_;
    s.top = below_;
  }
  if (below_) below_->above_ = above_;
}

void Context::Store(size_t id, std::shared_ptr<void> owned, void* value) {
  Slot& s = At(id);
  Guard* oldest = s.top;
  while (oldest && oldest->below_) oldest = oldest->below_;
  // What the slot showed of the kept value is replaced; a guarded service stays on top.
  if (oldest) {
    if (oldest->saved_ == s.owned.get()) oldest->saved_ = value;
  } else if (!s.service || s.service == s.owned.get()) {
    s.service = value;
  }
  s.owned = std::move(owned);
}
