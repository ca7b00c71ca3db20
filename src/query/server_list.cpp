// Server list model.
#include "query/server_list.h"

#include <algorithm>
#include <optional>

#include "util/text.h"

namespace gavrix {

// The server list model keeps its rows as owned pointers in display order and tells the
// ListObserver before and after each insert, removal, reset and reorder, and after each row
// change. Rows fill in order: append gives caption and icon, then appendSub adds the sub-items one
// at a time. The address sub-item is counted in addressCount_, so mayHaveAddress is one map
// lookup; remove and clear take those counts back. sortByColumn remembers its column and
// direction, so that place can later move a finished row into that order through move.
const std::string& ServerRow::text(int column) const {
  static const std::string kEmpty;
  if (column == 0) return caption;
  if (column < 1 || column > subCount) return kEmpty;
  return sub[static_cast<size_t>(column - 1)];
}

int ServerListModel::append(std::string caption, int icon) {
  int at = size();
  if (observer_) observer_->beginInsert(at);
  auto r = std::make_unique<ServerRow>();
  r->caption = std::move(caption);
  r->icon = icon;
  rows_.push_back(std::move(r));
  if (observer_) observer_->endInsert();
  return at;
}

void ServerListModel::appendSub(int row, std::string text) {
  ServerRow& r = *rows_[static_cast<size_t>(row)];
  // All eight sub-item slots are full: a further sub-item is dropped without a notice.
  if (r.subCount >= static_cast<int>(r.sub.size())) return;
  // The sub-item about to be stored is sub[1], which text() shows as column kColAddress; it is
  // counted and its country is looked up only this once.
  if (r.subCount == kColAddress - 1) {
    ++addressCount_[text];
    if (countryOf_) r.country = countryOf_(text);
  }
  r.sub[static_cast<size_t>(r.subCount++)] = std::move(text);
  changed(row);
}

void ServerListModel::setOsIcon(int row, int icon) {
  rows_[static_cast<size_t>(row)]->osIcon = icon;
  changed(row);
}

void ServerListModel::setAccessIcon(int row, int icon) {
  rows_[static_cast<size_t>(row)]->accessIcon = icon;
  changed(row);
}

void ServerListModel::setPing(int row, int ms) {
  rows_[static_cast<size_t>(row)]->ping = ms;
  changed(row);
}

void ServerListModel::setBots(int row, int bots) {
  // No column shows it: the views are not told.
  rows_[static_cast<size_t>(row)]->bots = bots;
}

void ServerListModel::forgetAddress(const ServerRow& r) {
  // With fewer than kColAddress sub-items the address was never stored, so it was never counted.
  if (r.subCount < kColAddress) return;
  auto it = addressCount_.find(r.address());
  if (it != addressCount_.end() && --it->second == 0) addressCount_.erase(it);
}

void ServerListModel::remove(int row) {
  if (row < 0 || row >= size()) return;
  if (observer_) observer_->beginRemove(row);
  // This must run before the erase, because it reads the row's address.
  forgetAddress(*rows_[static_cast<size_t>(row)]);
  rows_.erase(rows_.begin() + row);
  if (observer_) observer_->endRemove();
}

void ServerListModel::clear() {
  if (observer_) observer_->beginReset();
  rows_.clear();
  addressCount_.clear();
  if (observer_) observer_->endReset();
}

void ServerListModel::sortByColumn(int column, bool descending) {
  sortColumn_ = column;
  descending_ = descending;
  if (observer_) observer_->beginReorder();
  std::vector<int> newIndexOf = SortRows(rows_, [column, descending](const auto& a, const auto& b) {
    const int c = CompareRows(*a, *b, column);
    return descending ? c > 0 : c < 0;
  });
  if (observer_) observer_->endReorder(newIndexOf);
}

int ServerListModel::place(int row) {
  // Also returns unchanged when no sort has happened yet, or when the index is out of range.
  if (sortColumn_ < 0 || row < 0 || row >= size()) return row;
  const ServerRow& r = *rows_[static_cast<size_t>(row)];
  auto before = [&](const ServerRow& other) {  // r goes before other
    const int c = CompareRows(r, other, sortColumn_);
    return descending_ ? c > 0 : c < 0;
  };
  // The first row of the others that r goes before.
  int to = 0;
  // to ends as the number of other rows that r does not go before, up to the first one it does, so
  // r lands after every row equal to it. Rows 10, 20, 40, 30 by ping ascending: place(3) gives to
  // = 2.
  for (int i = 0; i < size(); ++i) {
    if (i == row) continue;
    if (before(*rows_[static_cast<size_t>(i)])) break;
    ++to;
  }
  return move(row, to);
}

int ServerListModel::move(int row, int to) {
  if (row < 0 || row >= size()) return row;
  to = std::clamp(to, 0, size() - 1);
  if (to == row) return row;
  if (observer_) observer_->beginReorder();
  std::vector<int> newIndexOf(rows_.size());
  for (int i = 0; i < size(); ++i) {
    // newIndexOf maps each old index to its new one. Continuing the example, move(3, 2) gives 0→0,
    // 1→1, 2→3, 3→2.
    const int skip = i > row ? i - 1 : i;  // index among the others
    newIndexOf[static_cast<size_t>(i)] = i == row ? to : skip + (skip >= to ? 1 : 0);
  }
  auto moving = std::move(rows_[static_cast<size_t>(row)]);
  rows_.erase(rows_.begin() + row);
  rows_.insert(rows_.begin() + to, std::move(moving));
  if (observer_) observer_->endReorder(newIndexOf);
  return to;
}

namespace {

// Numbers compare as numbers; a missing one comes after every number.
int CompareNumbers(std::optional<int64_t> a, std::optional<int64_t> b) {
  // Both present: plain three-way order.
  if (a && b) return *a < *b ? -1 : *a > *b ? 1 : 0;
  // Only one present: that one comes first, so missing values sort last when ascending.
  return a ? -1 : b ? 1 : 0;
}

std::optional<int64_t> Number(std::string_view text) {
  auto n = TryStrToInt(text);
  return n ? std::optional<int64_t>(*n) : std::nullopt;
}

// Dotted IPv4 text as one number, octet by octet.
std::optional<int64_t> Address(std::string_view text) {
  int64_t value = 0;
  for (int octet = 0; octet < 4; ++octet) {
    const size_t dot = octet < 3 ? text.find('.') : text.size();
    // An empty octet or one of more than three digits rejects the text. For the fourth octet, dot
    // is the rest of the text, so a trailing part such as "4.5" fails the digit check.
    if (dot == std::string_view::npos || dot == 0 || dot > 3) return std::nullopt;
    int part = 0;
    for (char c : text.substr(0, dot)) {
      if (c < '0' || c > '9') return std::nullopt;
      part = part * 10 + (c - '0');
    }
    if (part > 255) return std::nullopt;
    value = value * 256 + part;
    text.remove_prefix(std::min(text.size(), dot + 1));
  }
  return text.empty() ? std::optional<int64_t>(value) : std::nullopt;
}

int ComparePlayers(std::string_view a, std::string_view b) {
  // "12/32" compares by 12 first, then by 32. Text without a slash is read whole as the count and
  // has no maximum.
  auto count = [](std::string_view t) { return Number(t.substr(0, t.find('/'))); };
  auto max = [](std::string_view t) {
    const size_t slash = t.find('/');
    return slash == std::string_view::npos ? std::nullopt : Number(t.substr(slash + 1));
  };
  const int c = CompareNumbers(count(a), count(b));
  return c != 0 ? c : CompareNumbers(max(a), max(b));
}

}  // namespace

int CompareRows(const ServerRow& a, const ServerRow& b, int column) {
  switch (column) {
    case kColPing:
      // A negative ping counts as missing and sorts after every known ping.
      return CompareNumbers(a.ping >= 0 ? std::optional<int64_t>(a.ping) : std::nullopt,
                            b.ping >= 0 ? std::optional<int64_t>(b.ping) : std::nullopt);
    case kColCountry:
      return CompareText(a.country, b.country);
    case kColPort:
    case kColPT:
      return CompareNumbers(Number(a.text(column)), Number(b.text(column)));
    case kColPlayers:
      return ComparePlayers(a.text(column), b.text(column));
    case kColAddress:
      return CompareNumbers(Address(a.address()), Address(b.address()));
    default:
      return CompareText(a.text(column), b.text(column));
  }
}

bool ServerListModel::mayHaveAddress(std::string_view address) const {
  // The lookup builds a std::string, because the map is keyed by std::string and has no lookup by
  // string_view.
  return addressCount_.find(std::string(address)) != addressCount_.end();
}

void ServerListModel::changed(int row) {
  if (observer_) observer_->rowChanged(row);
}

}  // namespace gavrix
