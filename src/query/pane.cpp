// Players and rules pane models and the players orders.
#include "query/pane.h"

#include <cstdio>

#include "util/text.h"

namespace gavrix {

void PaneModel::append(std::string caption, std::string value, double seconds) {
  if (observer_) observer_->beginInsert(size());
  std::string time = ConnectedTime(seconds);
  const int64_t whole = time.empty() ? -1 : static_cast<int64_t>(seconds);
  rows_.push_back({std::move(caption), std::move(value), std::move(time), whole});
  if (observer_) observer_->endInsert();
}

void PaneModel::clear() {
  if (observer_) observer_->beginReset();
  rows_.clear();
  if (observer_) observer_->endReset();
}

void PaneModel::sort(const std::function<int(const PaneRow&, const PaneRow&)>& compare) {
  if (observer_) observer_->beginReorder();
  auto newIndexOf = SortRows(rows_, [&compare](const PaneRow& a, const PaneRow& b) { return compare(a, b) < 0; });
  if (observer_) observer_->endReorder(newIndexOf);
}

int CompareNick(const PaneRow& a, const PaneRow& b) { return CompareText(a.caption, b.caption); }

int CompareFrags(const PaneRow& a, const PaneRow& b) {
  // Frags texts are written by the players decoder; anything else counts as 0.
  int32_t x = TryStrToInt(a.value).value_or(0);
  int32_t y = TryStrToInt(b.value).value_or(0);
  if (x == y) return 0;
  return x > y ? -1 : 1;
}

int CompareTime(const PaneRow& a, const PaneRow& b) {
  if (a.seconds == b.seconds) return 0;
  return a.seconds > b.seconds ? -1 : 1;  // -1 (not known) is the smallest: last
}

std::string ConnectedTime(double seconds) {
  // Up to a century; beyond that (or NaN, infinity) the value is nonsense.
  if (!(seconds >= 0 && seconds < 3.2e9)) return {};
  const auto s = static_cast<int64_t>(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(s / 3600), static_cast<int>(s / 60 % 60),
                static_cast<int>(s % 60));
  return text;
}

}  // namespace gavrix
