#pragma once
// Hands callbacks from other threads (network, SDK stand-ins) to the main thread, which runs them at
// the start of the next frame, in the order they were posted.
#include <functional>
#include <mutex>
#include <vector>

class Dispatcher {
 public:
  void Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mu_);
    queue_.push_back(std::move(fn));
  }
  /// Runs what was posted before the call; callbacks posted meanwhile wait for the next drain.
  void Drain() {
    {
      std::lock_guard<std::mutex> lock(mu_);
      if (queue_.empty()) return;
      running_.swap(queue_);
    }
    for (auto& fn : running_) fn();
    running_.clear();
  }
  size_t Pending() const {
    std::lock_guard<std::mutex> lock(mu_);
    return queue_.size();
  }

 private:
  mutable std::mutex mu_;
  std::vector<std::function<void()>> queue_;
  std::vector<std::function<void()>> running_;
};
