#pragma once
// Reaches into a Scheduler's tables to break them on purpose, so that tests can show that
// CheckTables reports each kind of fault. Tests only.
#include <memory>
#include <vector>

#include "engine/time/Scheduler.h"

struct SchedulerTestAccess {
  static RoutineTask* Task(const Coroutine& c) { return c.task; }
  /// Lists a routine a second time in the next-frame list.
  static void ListTwice(Scheduler& s, const Coroutine& c) { s.frameList_.push_back({c.task->current.address(), c.task}); }
  /// Drops a live routine from the next-frame list without ending it.
  static void Unlist(Scheduler& s, const Coroutine& c) {
    s.frameList_[c.task->slot] = {nullptr, nullptr};
    ++s.frameHoles_;
  }
  static std::vector<RoutineTask*>& Free(Scheduler& s) { return s.free_; }
  /// Adds a delayed call whose owner is already gone (it does nothing if it ever ran).
  static void AddOrphanCall(Scheduler& s, Component* c) {
    static const auto dead = std::make_shared<LifeToken>();
    s.invokes_.push_back({c, dead, InvokeKey{}, [](Component*, const InvokeKey&) {}, 0, -1, false});
  }
};
