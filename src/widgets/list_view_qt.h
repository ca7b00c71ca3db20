// The report-style lists: the view, its cell painting and its column widths.
#pragma once

#include <QHeaderView>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <vector>

namespace gavrix {

// A report-style list. When the selected row goes away (removed or the list emptied), the
// selection is cleared first, with the usual signals, rather than moving to another row.
class ListView : public QTreeView {
  Q_OBJECT

 public:
  using QTreeView::QTreeView;
  void setModel(QAbstractItemModel* model) override;

 protected:
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

 private:
  void dropSelection();
  QMetaObject::Connection reset_;
};

// Cell painting of the lists: optional grid lines, and an icon without text centred in its cell.
class ListCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  ListCellDelegate(bool gridLines, QObject* parent = nullptr);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // A cell whose text is cut off shows the whole text as its tooltip; other cells show the model's tooltip.
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  bool grid_;
};

// Column widths of a list: each column has a width range; "fill" columns share the width left
// by the others, the way a report list sizes its auto-sized columns, within their own ranges.
class ColumnFitter : public QObject {
  Q_OBJECT

 public:
  struct Limit {
    int width;  // starting width (fill columns: their minimum)
    int min;
    int max;
    bool fill;
  };
  ColumnFitter(QTreeView* view, std::vector<Limit> limits);

  // Sets the starting widths and resize modes; runs whenever the view's header gets its columns.
  void apply();
  // Resizes the fill columns to share the view's free width.
  void fit();
  // Narrows the columns that may narrow when the list is too narrow for every column.
  void shrinkToFit();
  const std::vector<Limit>& limits() const { return limits_; }
  // One more column at the end, for a view whose model grew by one.
  void addColumn(Limit limit);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void sectionResized(int logical, int oldSize, int newSize);

  QTreeView* view_;
  QPointer<QHeaderView> header_;
  QPointer<QWidget> viewport_;
  std::vector<Limit> limits_;
  std::vector<int> taken_;  // pixels each column gave up to a narrow list, given back when there is room
  bool busy_ = false;
};

}  // namespace gavrix
