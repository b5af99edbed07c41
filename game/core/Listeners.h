#pragma once
// A chain of subscribers to one notification, the way the game's components subscribe to each
// other's events: add when enabled, remove (by the returned id) when disabled.
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class Listeners {
 public:
  using Fn = std::function<void(Args...)>;
  int Add(Fn fn) {
    entries_.push_back({++lastId_, std::move(fn)});
    return lastId_;
  }
  void Remove(int id) {
    for (auto& e : entries_)
      if (e.id == id) e.fn = nullptr;
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& e : entries_) e.fn = nullptr;
    if (depth_ == 0) entries_.clear();
  }
  bool empty() const {
    for (auto& e : entries_)
      if (e.fn) return false;
    return true;
  }
  /// Calls every subscriber in order of subscription; ones added during the call wait for the next.
  void Invoke(Args... args) {
    ++depth_;
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
      if (!entries_[i].fn) continue;
      Fn fn = entries_[i].fn;  // the call may unsubscribe itself
      fn(args...);
    }
    if (--depth_ == 0) Compact();
  }

 private:
  struct Entry {
    int id;
    Fn fn;
  };
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
  }
  std::vector<Entry> entries_;
  int lastId_ = 0;
  int depth_ = 0;
};
