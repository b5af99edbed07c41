#include "game/enemies/IBossState.h"

#include "engine/time/Time.h"

bool CountdownEnded(float& timeLeft) {
  if (!(timeLeft > 0)) return true;
  timeLeft -= Time::deltaTime;
  return false;
}

namespace {
// States' blocks, all of one size, made 64 at a time and never given back: a boss at play takes
// and returns blocks from the free list, and only the first state of the game makes a batch.
constexpr std::size_t kBlock = 64, kBatch = 64;
struct FreeBlock {
  FreeBlock* next;
};
FreeBlock* freeStates = nullptr;
struct Batch {
  Batch* previous;  // every batch stays reachable from here
  alignas(std::max_align_t) unsigned char blocks[kBlock * kBatch];
};
Batch* batches = nullptr;
}  // namespace

void* IBossState::operator new(std::size_t size) {
  if (size > kBlock) return ::operator new(size);
  if (!freeStates) {
    auto* b = static_cast<Batch*>(::operator new(sizeof(Batch)));
    b->previous = batches;
    batches = b;
    for (std::size_t i = kBatch; i-- > 0;) {
      auto* f = reinterpret_cast<FreeBlock*>(b->blocks + i * kBlock);
      f->next = freeStates;
      freeStates = f;
    }
  }
  FreeBlock* f = freeStates;
  freeStates = f->next;
  return f;
}

void IBossState::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size > kBlock) return ::operator delete(p);
  auto* f = static_cast<FreeBlock*>(p);
  f->next = freeStates;
  freeStates = f;
}
