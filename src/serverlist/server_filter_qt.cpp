// The quick filter's proxy model.
#include "serverlist/server_filter_qt.h"

#include "serverlist/list_models_qt.h"

namespace gavrix {

ServerFilterProxy::ServerFilterProxy(ServerListQtModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), list_(source) {
  setDynamicSortFilter(true);
  setSourceModel(source);
  // Both the proxy's own row signals and the source model's signals feed countsChanged: the
  // proxy's change the shown count, and the source's change the total even when a new row is
  // filtered out and the proxy emits nothing.
  for (QAbstractItemModel* m : {static_cast<QAbstractItemModel*>(this), static_cast<QAbstractItemModel*>(source)}) {
    connect(m, &QAbstractItemModel::rowsInserted, this, &ServerFilterProxy::countsChanged);
    connect(m, &QAbstractItemModel::rowsRemoved, this, &ServerFilterProxy::countsChanged);
    connect(m, &QAbstractItemModel::modelReset, this, &ServerFilterProxy::countsChanged);
  }
}

void ServerFilterProxy::setChoices(const FilterChoices& choices) {
  // Equal choices return at once, with no refilter and no countsChanged signal.
  if (choices == filter_.choices()) return;
  const bool wasActive = filter_.active();
  filter_.setChoices(choices);
  // Nothing to re-check when the filter was and stays off.
  if (wasActive || filter_.active()) invalidateFilter();
  emit countsChanged();
}

int ServerFilterProxy::totalCount() const { return list_->rowCount(); }

QString ServerFilterProxy::shownText() const {
  if (!active()) return {};
  return QStringLiteral(" %1 of %2 shown").arg(shownCount()).arg(totalCount());
}

// The view row is mapped through column 0; a row outside the proxy gives an invalid index and so
// -1.
int ServerFilterProxy::listRow(int viewRow) const {
  const QModelIndex source = mapToSource(index(viewRow, 0));
  return source.isValid() ? source.row() : -1;
}

int ServerFilterProxy::viewRow(int listRow) const {
  const QModelIndex shown = mapFromSource(list_->index(listRow, 0));
  return shown.isValid() ? shown.row() : -1;
}

bool ServerFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (!filter_.active()) return true;
  // Only top-level rows within the list's bounds are read; any other index is hidden rather than
  // looked up.
  if (sourceParent.isValid() || sourceRow < 0 || sourceRow >= list_->list().size()) return false;
  return filter_.accepts(list_->list().row(sourceRow));
}

}  // namespace gavrix
