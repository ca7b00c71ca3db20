// The players and rules panes: rows of a caption and one further text.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "util/list_observer.h"

namespace gavrix {

struct PaneRow {
  std::string caption;  // NickName or Rule
  std::string value;    // Frags or Value
  std::string time;     // players: connected time as h:mm:ss; empty when not known
  int64_t seconds = -1; // the same in whole seconds, -1 when not known
};

class PaneModel {
 public:
  int size() const { return static_cast<int>(rows_.size()); }
  const PaneRow& row(int i) const { return rows_[static_cast<size_t>(i)]; }
  // seconds: a player's connected time (negative: not known).
  void append(std::string caption, std::string value, double seconds = -1);
  void clear();
  // Stable sort by a three-way comparison (negative: a first).
  void sort(const std::function<int(const PaneRow&, const PaneRow&)>& compare);
  void setObserver(ListObserver* o) { observer_ = o; }

 private:
  std::vector<PaneRow> rows_;
  ListObserver* observer_ = nullptr;
};

// Orders of the players pane: by nickname in text order, by frags descending,
// by connected time descending (not known last).
int CompareNick(const PaneRow& a, const PaneRow& b);
int CompareFrags(const PaneRow& a, const PaneRow& b);
int CompareTime(const PaneRow& a, const PaneRow& b);

// Seconds as h:mm:ss (hours as many as needed); "" for a negative or not finite value.
std::string ConnectedTime(double seconds);

}  // namespace gavrix
