// The view's side of the quick filter: a proxy over the server list's Qt model that hides
// the rows the filter rejects. The list, its Qt model and everything reading them still see
// every row; only views put on this proxy see fewer.
#pragma once

#include <QSortFilterProxyModel>
#include <QString>

#include "serverlist/server_filter.h"

namespace gavrix {

class ServerListQtModel;

class ServerFilterProxy : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  // Keeps the list's own order; rows arriving or changing are filtered as they come.
  explicit ServerFilterProxy(ServerListQtModel* source, QObject* parent = nullptr);

  void setChoices(const FilterChoices& choices);
  const FilterChoices& choices() const { return filter_.choices(); }
  bool active() const { return filter_.active(); }

  int shownCount() const { return rowCount(); }
  int totalCount() const;
  // " N of M shown" while a filter is active; empty when every row shows.
  QString shownText() const;

  // The list row a view row shows, and the view row of a list row; -1 when none.
  int listRow(int viewRow) const;
  int viewRow(int listRow) const;

 signals:
  // The shown or the total count may have changed.
  void countsChanged();

 protected:
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  ServerListQtModel* list_;
  ServerFilter filter_;
};

}  // namespace gavrix
