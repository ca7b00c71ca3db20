// Targets that arrive while a run goes on (the internet list): the list's
// client appends them, the engine takes them in order; ended once the list is
// complete, failed or stopped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "util/ports.h"

namespace gavrix {

class ListedTargets {
 public:
  void add(std::string host, uint16_t port) { items_.push_back({std::move(host), port}); }
  void end() { ended_ = true; }
  void reset() {
    items_.clear();
    next_ = 0;
    ended_ = false;
  }

  bool ended() const { return ended_; }
  // Nothing is waiting to be taken.
  bool empty() const { return next_ == items_.size(); }
  // Every target added so far, taken or not.
  size_t total() const { return items_.size(); }

  struct Target {
    std::string host;
    uint16_t port = 0;
  };
  // The next target; only when not empty().
  const Target& take() { return items_[next_++]; }

 private:
  std::vector<Target> items_;
  size_t next_ = 0;
  bool ended_ = false;
};

}  // namespace gavrix
