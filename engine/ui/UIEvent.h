#pragma once
// A list of listeners called in order: button clicks, input field edits.
//
//   button->onClick.AddListener([this] { OnClickPlay(); });
#include <functional>
#include <vector>

template <class... Args>
class UIEvent {
 public:
  using Listener = std::function<void(Args...)>;
  /// Returns an id for RemoveListener.
  int AddListener(Listener fn) {
    listeners_.push_back({++nextId_, std::move(fn)});
    return nextId_;
  }
  void RemoveListener(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->first == id) {
        listeners_.erase(it);
        return;
      }
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t Count() const { return listeners_.size(); }
  /// Calls every listener; listeners added meanwhile wait for the next call.
  void Invoke(Args... args) {
    auto copy = listeners_;
    for (auto& [id, fn] : copy)
      if (fn) fn(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 0;
};
