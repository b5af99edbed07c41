#include "game/enemies/IBossState.h"

#include "engine/time/Time.h"

bool CountdownEnded(float& timeLeft) {
  if (!(timeLeft > 0)) return true;
  timeLeft -= Time::deltaTime;
  return false;
}

namespace {
// Freed states' blocks by size (a handful of sizes, a handful of blocks each).
struct FreeBlock {
  FreeBlock* next;
  std::size_t size;
};
FreeBlock* freeStates = nullptr;
}  // namespace

void* IBossState::operator new(std::size_t size) {
  for (FreeBlock** at = &freeStates; *at; at = &(*at)->next)
    if ((*at)->size == size) {
      FreeBlock* b = *at;
      *at = b->next;
      return b;
    }
  return ::operator new(size < sizeof(FreeBlock) ? sizeof(FreeBlock) : size);
}

void IBossState::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  auto* b = static_cast<FreeBlock*>(p);
  b->size = size;
  b->next = freeStates;
  freeStates = b;
}
