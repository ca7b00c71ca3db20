// Qt models over the server list and panes: shown texts and icons, and a view's selection through changes.
#include <QItemSelectionModel>
#include <QTreeView>
#include <gtest/gtest.h>
#include <QFileInfo>

#include <string>
#include <vector>

#include "widgets/icons_qt.h"
#include "serverlist/list_models_qt.h"

namespace gavrix {
namespace {

// One row's texts in the order Add appends them, plus indices into ServerIcons for the game, OS
// and access icons; an access of -1 leaves that column without an icon.
struct Server {
  std::string game, name, address, port, map, players, os;
  int icon, osIcon, access;
};

// Sub-items go in column order after the game item: name, address, port, a fixed "48" for PT, map,
// players and os. The OS icon is set, then an empty sub-item is added for the access column, then
// its icon. Returns the row the list gave.
int Add(ServerListModel& list, const Server& s) {
  int r = list.append(s.game, s.icon);
  for (const std::string& t : {s.name, s.address, s.port, std::string("48"), s.map, s.players, s.os})
    list.appendSub(r, t);
  list.setOsIcon(r, s.osIcon);
  list.appendSub(r, "");
  list.setAccessIcon(r, s.access);
  return r;
}

// Icons are compared by cache key, so a match means the model handed back the icon taken from
// ServerIcons.
qint64 IconKey(const QVariant& v) { return v.value<QIcon>().cacheKey(); }

QString Name(const QAbstractItemModel& m, int row) { return m.index(row, kColName).data().toString(); }

// The server named on the view's selected row, empty when none is selected.
QString SelectedName(const QTreeView& view) {
  const QModelIndexList rows = view.selectionModel()->selectedRows();
  // Exactly one selected row is required; with none or several the result is empty and the name
  // comparisons fail.
  return rows.size() == 1 ? Name(*view.model(), rows[0].row()) : QString();
}

TEST(ServerListQtModel, ShowsTextsIconsAndAlignmentPerColumn) {
  ServerListModel list;
  ServerListQtModel model(list);
  Add(list, {"1.6", "Caf\xe9", "127.0.0.5", "27015", "de_\xe2\x82\xac", "12/20", "WIN", 0, 13, 8});
  Add(list, {"DODS", "b", "127.0.0.6", "27016", "dod_anzio", "1/2", "LIN", 19, 14, -1});
  ASSERT_EQ(model.rowCount(), 2);
  ASSERT_EQ(model.columnCount(), 11);

  // nullptr skips the text check for name and map, which are tested below for their encoding.
  // Columns 8 to 10 are empty: the access sub-item was "", and no ping or country is set.
  const char* const shown[11] = {"1.6", nullptr, "127.0.0.5", "27015", "48", nullptr, "12/20", "WIN", "", "", ""};
  for (int c = 0; c < 11; ++c) {
    QModelIndex i = model.index(0, c);
    if (shown[c]) {
      EXPECT_EQ(i.data().toString(), QString::fromUtf8(shown[c])) << c;
    }
    // Only column 0 is left-aligned; every other column, even an empty one, is centred.
    EXPECT_EQ(i.data(Qt::TextAlignmentRole).toInt(), c == 0 ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter))
        << c;
  }
  // A text that is no UTF-8 reads as Latin-1; valid UTF-8 is shown as it is.
  EXPECT_EQ(Name(model, 0), QString::fromUtf8("Caf\xc3\xa9"));
  EXPECT_EQ(model.index(0, kColMap).data().toString(), QString::fromUtf8("de_\xe2\x82\xac"));

  const auto& icons = ServerIcons();
  struct Expect {
    int row, column, icon;  // icon -1: no decoration
  };
  // Per row, the game icon is in column 0, the OS icon in column 7 and the access icon in column
  // 8. The second row's access of -1 leaves column 8 undecorated.
  for (const Expect& e : std::vector<Expect>{{0, 0, 0}, {0, 7, 13}, {0, 8, 8}, {1, 0, 19}, {1, 7, 14}, {1, 8, -1}}) {
    QVariant v = model.index(e.row, e.column).data(Qt::DecorationRole);
    if (e.icon < 0)
      EXPECT_FALSE(v.isValid()) << e.row << "," << e.column;
    else
      EXPECT_EQ(IconKey(v), icons[e.icon].cacheKey()) << e.row << "," << e.column;
  }
  // The plain text columns carry no decoration.
  for (int c : {1, 2, 3, 4, 5, 6}) EXPECT_FALSE(model.index(0, c).data(Qt::DecorationRole).isValid()) << c;
}

TEST(ServerListQtModel, HeaderCaptionsAndIcons) {
  ServerListModel list;
  ServerListQtModel model(list);
  // Column 6 has an empty caption and only an icon; Game, Port, PT, A, Ping and CC have captions
  // without icons.
  const char* const caption[11] = {"Game", "Name", "Address", "Port", "PT", "Map", "", "OS", "A", "Ping", "CC"};
  const int icon[11] = {-1, 17, 16, -1, -1, 7, 11, 15, -1, -1, -1};
  for (int c = 0; c < 11; ++c) {
    EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), QString::fromLatin1(caption[c])) << c;
    QVariant v = model.headerData(c, Qt::Horizontal, Qt::DecorationRole);
    if (icon[c] < 0)
      EXPECT_FALSE(v.isValid()) << c;
    else
      EXPECT_EQ(IconKey(v), ServerIcons()[icon[c]].cacheKey()) << c;
  }
}

TEST(ServerListQtModel, SubItemsAppearAsTheyAreAppendedAndSignalTheRow) {
  ServerListModel list;
  ServerListQtModel model(list);
  Add(list, {"HL", "first", "127.0.0.1", "27015", "crossfire", "0/8", "WIN", 2, 13, 8});
  std::vector<std::pair<int, int>> changed;  // (row, last column) of each dataChanged
  // Each change must span one row from column 0 to the last column, so the whole row is redrawn.
  QObject::connect(&model, &QAbstractItemModel::dataChanged, &model,
                   [&](const QModelIndex& a, const QModelIndex& b) {
                     EXPECT_EQ(a.row(), b.row());
                     EXPECT_EQ(a.column(), 0);
                     changed.emplace_back(a.row(), b.column());
                   });
  // The appended row is counted at once, before it has any sub-item, and reads an empty name.
  int r = list.append("CZ", 1);
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.index(r, kColName).data().toString(), QString());
  list.appendSub(r, "second");
  EXPECT_EQ(model.index(r, kColName).data().toString(), QStringLiteral("second"));
  list.setAccessIcon(r, 10);
  // Two changes: one from appendSub and one from setAccessIcon; the row insertion itself sends no
  // dataChanged.
  ASSERT_EQ(changed.size(), 2u);
  // kListColumnCount - 1 is the last column, 10 of the eleven checked above.
  EXPECT_EQ(changed[0], std::make_pair(1, kListColumnCount - 1));
  EXPECT_EQ(changed[1], std::make_pair(1, kListColumnCount - 1));
}

TEST(ServerListQtModel, PingColumnShowsMillisecondsAndSortsByNumberUnknownLast) {
  ServerListModel list;
  ServerListQtModel model(list);
  // -1 means setPing is never called, so that row's ping stays unknown.
  const int pings[] = {120, -1, 7, 999, 45};
  for (int i = 0; i < 5; ++i) {
    Add(list, {"CSS", "s" + std::to_string(i), "127.0.0.1", "27015", "m", "1/2", "LIN", 3, 14, 10});
    if (pings[i] >= 0) list.setPing(i, pings[i]);
  }
  EXPECT_EQ(model.index(0, kColPing).data().toString(), QStringLiteral("120"));
  EXPECT_EQ(model.index(1, kColPing).data().toString(), QString());  // unknown: empty
  // Only the list is sorted; the Qt model is then read and must show the new order.
  list.sortByColumn(kColPing);
  QStringList order;
  for (int i = 0; i < 5; ++i) order << model.index(i, kColPing).data().toString();
  // By number, not as texts ("120" before "45"); the unknown one last.
  EXPECT_EQ(order, (QStringList{QStringLiteral("7"), QStringLiteral("45"), QStringLiteral("120"), QStringLiteral("999"),
                                QString()}));
}

// The rows are added in neither name nor port order, so both sorts move them around the selected
// row.
TEST(ServerListQtModel, SelectionFollowsItsRowThroughSortRemoveAndAppend) {
  ServerListModel list;
  ServerListQtModel model(list);
  QTreeView view;
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.setModel(&model);
  Add(list, {"1.6", "delta", "127.0.0.4", "27015", "m", "1/2", "WIN", 0, 13, 8});
  Add(list, {"CSS", "alpha", "127.0.0.1", "5000", "m", "1/2", "LIN", 3, 14, 8});
  Add(list, {"HL", "charlie", "127.0.0.3", "27020", "m", "1/2", "WIN", 2, 13, 9});
  Add(list, {"DM", "bravo", "127.0.0.2", "27016", "m", "1/2", "LIN", 5, 14, 10});

  view.setCurrentIndex(model.index(2, 0));  // charlie
  ASSERT_EQ(SelectedName(view), QStringLiteral("charlie"));

  // By name, charlie stays at row 2, but the selection must still name it after the rows are
  // reordered.
  list.sortByColumn(kColName);
  EXPECT_EQ(Name(model, 0), QStringLiteral("alpha"));
  EXPECT_EQ(Name(model, 2), QStringLiteral("charlie"));
  EXPECT_EQ(SelectedName(view), QStringLiteral("charlie"));

  list.sortByColumn(kColPort);  // 5000, 27015, 27016, 27020: charlie moves to row 3
  EXPECT_EQ(SelectedName(view), QStringLiteral("charlie"));
  EXPECT_EQ(view.currentIndex().row(), 3);
  // The decorations moved with their rows.
  EXPECT_EQ(IconKey(model.index(3, 0).data(Qt::DecorationRole)), ServerIcons()[2].cacheKey());
  EXPECT_EQ(IconKey(model.index(3, 8).data(Qt::DecorationRole)), ServerIcons()[9].cacheKey());
  // A row that moves to its sorted place keeps the selection on its row too.
  const int echo = Add(list, {"TF2", "echo", "127.0.0.5", "4000", "m", "1/2", "LIN", 20, 14, 8});
  // place moves the new row to its sorted spot under the current port sort. Port 4000 sorts before
  // 5000, so echo lands at row 0 and charlie shifts from row 3 to 4.
  EXPECT_EQ(list.place(echo), 0);
  EXPECT_EQ(Name(model, 0), QStringLiteral("echo"));
  EXPECT_EQ(SelectedName(view), QStringLiteral("charlie"));
  EXPECT_EQ(view.currentIndex().row(), 4);
  // This removes echo, then alpha, which moved up to row 0; charlie moves from row 4 to row 2 and
  // stays selected.
  list.remove(0);
  list.remove(0);
  EXPECT_EQ(SelectedName(view), QStringLiteral("charlie"));
  // Without place, echo is appended at the end as row 3, even though port 1 would sort first.
  Add(list, {"TF2", "echo", "127.0.0.5", "1", "m", "1/2", "LIN", 20, 14, 8});
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_EQ(Name(model, 3), QStringLiteral("echo"));
  EXPECT_EQ(SelectedName(view), QStringLiteral("charlie"));

  view.setCurrentIndex(model.index(0, 0));
  ASSERT_FALSE(SelectedName(view).isEmpty());
  // Clearing the list empties the model and drops the view's selection.
  list.clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_FALSE(view.selectionModel()->hasSelection());
}

// After the Qt model is destroyed, appends, sorts and clears on the list must not reach it; the
// test passes by running through without a crash.
TEST(ServerListQtModel, StopsObservingWhenDestroyed) {
  ServerListModel list;
  {
    ServerListQtModel model(list);
    Add(list, {"HL", "a", "127.0.0.1", "1", "m", "0/1", "WIN", 2, 13, 8});
  }
  Add(list, {"HL", "b", "127.0.0.2", "1", "m", "0/1", "WIN", 2, 13, 8});  // must not reach the dead model
  list.sortByColumn(kColName);
  list.clear();
  EXPECT_TRUE(list.empty());
}

TEST(PaneQtModel, CaptionsTextsAndSelectionThroughSort) {
  PaneModel pane;
  // Captions come from the constructor; a column past the last gives an invalid header.
  PaneQtModel model(pane, {QStringLiteral("NickName"), QStringLiteral("Frags")});
  QTreeView view;
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.setModel(&model);
  EXPECT_EQ(model.columnCount(), 2);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("NickName"));
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Frags"));
  EXPECT_FALSE(model.headerData(2, Qt::Horizontal).isValid());

  // Frags are stored as text, "-1" included.
  pane.append("alpha", "-1");
  pane.append("Bravo", "10");
  pane.append("charlie", "9");
  EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("Bravo"));
  EXPECT_EQ(model.index(1, 1).data().toString(), QStringLiteral("10"));

  view.setCurrentIndex(model.index(0, 0));  // alpha, -1 frags
  // CompareFrags puts Bravo (10) first, so it sorts by number, highest first. alpha (-1) moves
  // from row 0 to row 2; the selection and current index follow it.
  pane.sort(CompareFrags);
  EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Bravo"));
  ASSERT_EQ(view.selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(view.selectionModel()->selectedRows()[0].row(), 2);
  EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("alpha"));

  pane.clear();
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_FALSE(view.selectionModel()->hasSelection());
}

}  // namespace
}  // namespace gavrix

namespace gavrix {
namespace {

// The Country column: each row's code looked up once, when its address arrives; the flag
// beside it; empty where the lookup knows none; ordered by code.
TEST(ServerListQtModel, CountryColumnShowsFlagAndCodeAndSortsByCode) {
  // A flag is expected only when this directory holds us.png, so the test also holds where the
  // flag files are not installed.
  const QString flags = QStringLiteral("/usr/share/flags/countries/16x11");
  ServerListModel list;
  int lookups = 0;
  list.setCountryLookup([&lookups](std::string_view address) -> std::string {
    ++lookups;
    return address == "81.2.69.160" ? "GB" : address == "8.8.8.8" ? "US" : "";
  });
  ServerListQtModel model(list);
  for (const char* address : {"8.8.8.8", "127.0.0.1", "81.2.69.160"}) {
    const int r = list.append("CS", 0);
    for (const std::string& t : {std::string("n"), std::string(address), std::string("27015")}) list.appendSub(r, t);
  }
  // Three lookups for three rows: each row is looked up once, when its address arrives; the port
  // added after it causes no second lookup.
  EXPECT_EQ(lookups, 3);
  const char* const codes[] = {"US", "", "GB"};
  for (int r = 0; r < 3; ++r) {
    const QModelIndex i = model.index(r, kColCountry);
    EXPECT_EQ(i.data().toString(), QString::fromLatin1(codes[r])) << r;
    // An empty code gets no flag, whatever files exist.
    const bool flag = *codes[r] && QFileInfo::exists(flags + QStringLiteral("/us.png"));
    EXPECT_EQ(i.data(Qt::DecorationRole).isValid(), flag) << r;
  }
  list.sortByColumn(kColCountry);
  QStringList order;
  for (int r = 0; r < 3; ++r) order << model.index(r, kColCountry).data().toString();
  // Codes sort in ascending order, with the empty code first.
  EXPECT_EQ(order, (QStringList{QString(), QStringLiteral("GB"), QStringLiteral("US")}));
}

}  // namespace
}  // namespace gavrix
