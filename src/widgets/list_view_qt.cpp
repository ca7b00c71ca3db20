// The report-style lists: the view, its cell painting and its column widths.
#include "widgets/list_view_qt.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolTip>

#include <algorithm>
#include <climits>

namespace gavrix {

// ---- ListView

void ListView::setModel(QAbstractItemModel* model) {
  disconnect(reset_);
  QTreeView::setModel(model);
  if (model) reset_ = connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &ListView::dropSelection);
}

void ListView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  bool goes = false;
  const QModelIndex current = currentIndex();
  if (current.isValid() && current.parent() == parent && current.row() >= start && current.row() <= end) goes = true;
  if (QItemSelectionModel* selection = selectionModel())
    for (int row = start; row <= end && !goes; ++row) goes = selection->isRowSelected(row, parent);
  if (goes) dropSelection();
  QTreeView::rowsAboutToBeRemoved(parent, start, end);
}

void ListView::dropSelection() {
  // Rows that go take their selection with them without a selection change,
  // as a report list does: only the user or the program selects.
  if (QItemSelectionModel* selection = selectionModel()) {
    QSignalBlocker quiet(selection);
    selection->clear();
  }
  viewport()->update();
}

// ---- ListCellDelegate

namespace {

// Tight margins, as in a classic report list, so short codes fit the narrow columns.
constexpr int kPad = 2, kIconPad = 1, kGap = 2;

QRect IconRect(const QStyleOptionViewItem& opt) {
  const QSize size = opt.decorationSize;
  return {opt.rect.left() + kIconPad, opt.rect.top() + (opt.rect.height() - size.height()) / 2, size.width(),
          size.height()};
}

bool HasIcon(const QStyleOptionViewItem& opt) {
  return (opt.features & QStyleOptionViewItem::HasDecoration) && !opt.icon.isNull();
}

// Where a cell's text goes: after its icon, if it has one.
QRect TextRect(const QStyleOptionViewItem& opt) {
  QRect rect = opt.rect.adjusted(kPad, 0, 0, 0);
  if (HasIcon(opt) && !opt.text.isEmpty()) rect.setLeft(IconRect(opt).right() + 1 + kGap);
  return rect;
}

// The text as a cell of that width shows it.
QString ShownText(const QStyleOptionViewItem& opt, const QRect& rect) {
  return QFontMetrics(opt.font).elidedText(opt.text, opt.textElideMode, rect.width());
}

}  // namespace

ListCellDelegate::ListCellDelegate(bool gridLines, QObject* parent) : QStyledItemDelegate(parent), grid_(gridLines) {}

bool ListCellDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) {
  if (event && view && event->type() == QEvent::ToolTip && index.isValid() && index.data(Qt::ToolTipRole).isNull()) {
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QRect rect = TextRect(opt);
    if (!opt.text.isEmpty() && rect.width() > 0 && ShownText(opt, rect) != opt.text) {
      QToolTip::showText(event->globalPos(), opt.text, view->viewport(), opt.rect);
      return true;
    }
  }
  return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void ListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  // The row's selection shows where the user is; a focus box around one cell would only add noise.
  opt.state &= ~QStyle::State_HasFocus;
  const QWidget* widget = opt.widget;
  QStyle* style = widget ? widget->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

  const bool enabled = opt.state & QStyle::State_Enabled;
  const bool selected = opt.state & QStyle::State_Selected;
  const QIcon::Mode mode = !enabled ? QIcon::Disabled : selected ? QIcon::Selected : QIcon::Normal;
  const QRect textRect = TextRect(opt);
  if (HasIcon(opt)) {
    // An icon alone (the access mark) sits in the middle of its narrow cell.
    opt.icon.paint(painter, opt.text.isEmpty() ? opt.rect : IconRect(opt), Qt::AlignCenter, mode);
  }
  if (!opt.text.isEmpty() && textRect.width() > 0) {
    const QPalette::ColorGroup group = !enabled                                  ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                                 : QPalette::Inactive;
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(textRect, static_cast<int>(opt.displayAlignment), ShownText(opt, textRect));
    painter->restore();
  }
  if (grid_) {
    painter->save();
    QColor line = opt.palette.color(QPalette::Base);
    QColor text = opt.palette.color(QPalette::Text);
    line.setRgbF(line.redF() * 0.86f + text.redF() * 0.14f, line.greenF() * 0.86f + text.greenF() * 0.14f,
                 line.blueF() * 0.86f + text.blueF() * 0.14f);
    painter->setPen(line);
    const QRect r = opt.rect;
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
  }
}

// ---- ColumnFitter

ColumnFitter::ColumnFitter(QTreeView* view, std::vector<Limit> limits)
    : QObject(view), view_(view), header_(view->header()), viewport_(view->viewport()), limits_(std::move(limits)) {
  viewport_->installEventFilter(this);
  QHeaderView* header = header_;
  if (!header || !viewport_) return;
  connect(header, &QHeaderView::sectionResized, this, &ColumnFitter::sectionResized);
  connect(header, &QHeaderView::sectionCountChanged, this, [this](int, int now) {
    if (now == static_cast<int>(limits_.size())) apply();
  });
}

void ColumnFitter::addColumn(Limit limit) {
  limits_.push_back(limit);
  apply();
}

void ColumnFitter::apply() {
  QHeaderView* header = header_;
  if (!header || !viewport_) return;
  if (header->count() != static_cast<int>(limits_.size())) return;
  busy_ = true;
  int smallest = INT_MAX;
  for (const Limit& l : limits_) smallest = std::min(smallest, l.min);
  header->setMinimumSectionSize(smallest);
  header->setStretchLastSection(false);
  for (int i = 0; i < header->count(); ++i) {
    const Limit& l = limits_[static_cast<size_t>(i)];
    // Fill columns follow the list's width, fixed ones cannot change: neither is dragged by hand.
    header->setSectionResizeMode(i, l.fill || l.min == l.max ? QHeaderView::Fixed : QHeaderView::Interactive);
    header->resizeSection(i, l.width);
  }
  busy_ = false;
  fit();
}

void ColumnFitter::fit() {
  QHeaderView* header = view_->header();
  const int n = static_cast<int>(limits_.size());
  if (busy_ || header->count() != n) return;
  shrinkToFit();
  int work = viewport_->width();
  std::vector<int> open;
  for (int i = 0; i < n; ++i) {
    if (limits_[static_cast<size_t>(i)].fill)
      open.push_back(i);
    else
      work -= header->sectionSize(i);
  }
  // Equal shares (the first fill column takes the remainder); a column that its range cuts keeps
  // the cut width and leaves the share of the rest to the others, until no column is cut.
  std::vector<int> width(static_cast<size_t>(n), 0);
  while (!open.empty()) {
    const int count = static_cast<int>(open.size());
    const int share = work / count;
    const int remainder = work % count;
    std::vector<int> still;
    for (int k = 0; k < count; ++k) {
      const int col = open[static_cast<size_t>(k)];
      const Limit& l = limits_[static_cast<size_t>(col)];
      const int want = share + (k == 0 ? remainder : 0);
      const int got = std::clamp(want, l.min, l.max);
      width[static_cast<size_t>(col)] = got;
      if (got != want)
        work -= got;
      else
        still.push_back(col);
    }
    if (still.size() == open.size()) break;
    open = std::move(still);
  }
  busy_ = true;
  for (int i = 0; i < n; ++i)
    if (limits_[static_cast<size_t>(i)].fill) header->resizeSection(i, width[static_cast<size_t>(i)]);
  busy_ = false;
}

void ColumnFitter::shrinkToFit() {
  QHeaderView* header = view_->header();
  if (!view_->isVisible()) return;  // the viewport's width means nothing yet
  taken_.resize(limits_.size(), 0);
  // What the columns need beyond the list's width with the fill columns at their minimum.
  int over = -viewport_->width();
  for (int i = 0; i < header->count(); ++i) {
    const Limit& l = limits_[static_cast<size_t>(i)];
    over += l.fill ? l.min : header->sectionSize(i);
  }
  // A narrow list takes it from the columns that can narrow, the one with the most room first, so
  // that every column stays in sight without a sideways scroll; a wider one gives it back.
  busy_ = true;
  for (int i = 0; i < header->count() && over < 0; ++i) {
    int& taken = taken_[static_cast<size_t>(i)];
    const int give = std::min(-over, taken);
    if (give <= 0) continue;
    header->resizeSection(i, header->sectionSize(i) + give);
    taken -= give;
    over += give;
  }
  while (over > 0) {
    int best = -1, room = 0;
    for (int i = 0; i < header->count(); ++i) {
      const Limit& l = limits_[static_cast<size_t>(i)];
      const int r = l.fill ? 0 : header->sectionSize(i) - l.min;
      if (r > room) best = i, room = r;
    }
    if (best < 0) break;
    const int take = std::min({over, room, std::max(1, room / 2)});
    header->resizeSection(best, header->sectionSize(best) - take);
    taken_[static_cast<size_t>(best)] += take;
    over -= take;
  }
  busy_ = false;
}

bool ColumnFitter::eventFilter(QObject* watched, QEvent* event) {
  // Only the header and viewport are used here: the view may be part way through its destruction.
  if (watched == viewport_ && event->type() == QEvent::Resize) fit();
  return QObject::eventFilter(watched, event);
}

void ColumnFitter::sectionResized(int logical, int, int newSize) {
  if (busy_ || logical < 0 || logical >= static_cast<int>(limits_.size())) return;
  if (static_cast<size_t>(logical) < taken_.size()) taken_[static_cast<size_t>(logical)] = 0;  // the user's width now
  const Limit& l = limits_[static_cast<size_t>(logical)];
  const int kept = std::clamp(newSize, l.min, l.max);
  if (kept != newSize) {
    busy_ = true;
    if (header_) header_->resizeSection(logical, kept);
    busy_ = false;
  }
  fit();
}

}  // namespace gavrix
