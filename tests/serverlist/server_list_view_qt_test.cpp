// The server list on the real window: ordering by a column, the queries a
// selection sends, the popup rule, the game picture, clicks, double clicks
// and the players pane's order.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "widgets/icons_qt.h"
#include "app/main_window.h"
#include "settings/settings.h"
#include "support/fake_server.h"
#include "support/replies.h"
#include "support/scripted_boxes_qt.h"

using namespace gavrix;
using namespace gavrix::test;

namespace {

// The window is built only in Make, so a test can add its fake servers first and then use their
// ports in rows.
struct View : ::testing::Test {
  ScriptedBoxes boxes;
  FakeServers fakes;
  SettingsModel model;
  Settings& settings = model.values;
  std::unique_ptr<TForm1> w;
  // Each pause the session asks for is recorded here instead of slept, so tests run at once and
  // can compare the delays.
  std::vector<unsigned> sleeps;
  int plays = 0;

  void Make() {
    // Starting the fakes before the window exists means servers added earlier already answer the
    // queries a selection sends.
    fakes.start();
    w = std::make_unique<TForm1>(0);
    w->attachSettings(&model);
    // Replaces the session's sleep with the recorder above.
    w->session.sleep = [this](unsigned ms) { sleeps.push_back(ms); };
    w->resize(900, 400);
    // The window must be shown so that visualRect and mouse events on the viewport land on real
    // row positions.
    w->show();
  }
  // A complete row as the decoders leave it.
  void Row(const std::string& game, int icon, const std::string& name, const std::string& address,
           const std::string& port, const std::string& players = "1/10", const std::string& pt = "47") {
    // The caption and icon come first, then eight sub-items in column order; pt is the value the
    // kColPT column compares.
    int r = w->session.servers.append(game, icon);
    for (const std::string& t : {name, address, port, pt, std::string("de_dust"), players,
                                 std::string("LIN"), std::string()})
      w->session.servers.appendSub(r, t);
  }
  std::vector<std::string> Column(int c) {
    std::vector<std::string> out;
    for (int i = 0; i < w->session.servers.size(); ++i) out.push_back(w->session.servers.row(i).text(c));
    return out;
  }
  // The centre of the row's column 1 cell in viewport coordinates, used as the point for clicks
  // and context requests.
  QPoint RowCenter(int row) { return w->ui.LW->visualRect(w->ui.LW->model()->index(row, 1)).center(); }
};

TEST_F(View, HeaderClickOrdersByTheColumnsKindAndASecondClickReverses) {
  Make();
  Row("css", 3, "bravo", "127.3.0.10", "5000", "9/20", "47");
  Row("1.6", 0, "Alpha", "127.3.0.9", "27020", "12/20", "110");
  Row("CSS", 3, "charlie", "127.3.0.100", "27015", "9/32", "7");
  QHeaderView* header = w->ui.LW->header();
  struct Case { int column; std::vector<std::string> want; Qt::SortOrder order; } cases[] = {
      {kColPort, {"5000", "27015", "27020"}, Qt::AscendingOrder},
      {kColPort, {"27020", "27015", "5000"}, Qt::DescendingOrder},  // the same header again: reversed
      {kColPort, {"5000", "27015", "27020"}, Qt::AscendingOrder},
      {kColPlayers, {"9/20", "9/32", "12/20"}, Qt::AscendingOrder},  // count, then maximum
      {kColAddress, {"127.3.0.9", "127.3.0.10", "127.3.0.100"}, Qt::AscendingOrder},
      {kColPT, {"7", "47", "110"}, Qt::AscendingOrder},
      {kColName, {"Alpha", "bravo", "charlie"}, Qt::AscendingOrder},  // text: letter case ignored
      {kColName, {"charlie", "bravo", "Alpha"}, Qt::DescendingOrder},
      {kColGame, {"1.6", "CSS", "css"}, Qt::AscendingOrder},  // equal texts keep the order they had
  };
  for (const auto& c : cases) {
    // Emitting sectionClicked reaches whatever the window connected to the header, without
    // depending on where the header sections are drawn.
    emit header->sectionClicked(c.column);
    EXPECT_EQ(Column(c.column), c.want) << "column " << c.column;
    EXPECT_EQ(w->serverList.sortColumn, c.column);
    EXPECT_TRUE(header->isSortIndicatorShown());
    EXPECT_EQ(header->sortIndicatorSection(), c.column);
    EXPECT_EQ(header->sortIndicatorOrder(), c.order) << "column " << c.column;
  }
}

// Two clicks put the players column in descending order before any row exists. Each reply is then
// fed straight to the dispatcher with no network, and the new row lands at its sorted place rather
// than at the end.
TEST_F(View, RepliesAfterASortGoToTheirPlace) {
  Make();
  w->LWColumnClick(kColPlayers);
  w->LWColumnClick(kColPlayers);  // most players first
  struct Reply { const char* address; uint8_t players; } replies[] = {
      {"127.3.2.1", 5}, {"127.3.2.2", 12}, {"127.3.2.3", 0}, {"127.3.2.4", 7}, {"127.3.2.5", 12},
  };
  for (const Reply& r : replies) {
    SourceInfo s;
    s.players = r.players;
    s.maxPlayers = 20;
    const Datagram g = Build(s);
    // Every reply uses port 27015, so only the address tells the rows apart.
    w->session.dispatcher.UDPDataReceived(g.data(), g.size(), r.address, 27015);
  }
  EXPECT_EQ(Column(kColPlayers), (std::vector<std::string>{"12/20", "12/20", "7/20", "5/20", "0/20"}));
  // Equal rows keep their arrival order.
  EXPECT_EQ(Column(kColAddress)[0], "127.3.2.2");
  EXPECT_EQ(Column(kColAddress)[1], "127.3.2.5");
}

// The cases expect only the selected row's server to be queried: 'V' then 'U', plus 'p' and 'r'
// when ScanOld is set. The recorded pauses are 10 and 5 ms, and ScanOld adds another 10.
TEST_F(View, SelectionQueriesTheSelectedServer) {
  int a = fakes.add("127.3.1.1", 0);
  int b = fakes.add("127.3.1.2", 0);
  Make();
  Row("CSS", 3, "a", "127.3.1.1", std::to_string(fakes.port(a)));
  Row("HL", 2, "b", "127.3.1.2", std::to_string(fakes.port(b)));
  struct Case { bool scanOld; int row; int server; std::vector<char> types; std::vector<unsigned> sleeps; } cases[] = {
      {false, 0, a, {'V', 'U'}, {10, 5}},
      {true, 1, b, {'V', 'U', 'p', 'r'}, {10, 5, 10}},
  };
  for (const auto& c : cases) {
    settings.ScanOld = c.scanOld;
    fakes.clearReceived();
    sleeps.clear();
    w->selectRow(c.row);
    // After the expected count arrives, Pump(20) gives any extra query time to arrive so the size
    // check catches it.
    ASSERT_TRUE(PumpUntil([&] { return fakes.count() == c.types.size(); }));
    Pump(20);
    auto got = fakes.received();
    ASSERT_EQ(got.size(), c.types.size());
    std::vector<char> types;
    for (const auto& r : got) {
      EXPECT_EQ(r.server, c.server);
      types.push_back(static_cast<char>(r.bytes[4]));
    }
    EXPECT_EQ(types, c.types);
    EXPECT_EQ(got[0].bytes.size(), 25u);
    EXPECT_EQ(got[1].bytes.size(), 25u);
    EXPECT_EQ(sleeps, c.sleeps);
    EXPECT_TRUE(w->ui.SBPlay->isEnabled());
    EXPECT_TRUE(w->ui.SBAuto->isEnabled());
  }
  // A row whose port is no number: a network error, yet Play and Auto are enabled.
  Row("HL", 2, "bad", "127.3.1.3", "port");
  // Play is disabled first, so the later check proves that selecting the bad row enabled it again.
  w->ui.SBPlay->setEnabled(false);
  fakes.clearReceived();
  w->selectRow(2);
  EXPECT_EQ(w->ui.SBar->panelText(2), QStringLiteral(" Network error..."));
  EXPECT_TRUE(w->ui.SBPlay->isEnabled());
  // Pumping before the count shows that no query went out for the unparsable port, even later.
  Pump(20);
  EXPECT_EQ(fakes.count(), 0u);
}

TEST_F(View, GamePictureFollowsTheRowIcon) {
  Make();
  // Icons up to 6 show the picture of the same number in these cases, while 18 to 22 map to other
  // pictures.
  struct Case { int icon, picture; } cases[] = {{22, 11}, {2, 2}, {18, 7}, {19, 8}, {20, 9}, {21, 10}, {0, 0}, {6, 6}};
  for (const auto& c : cases) {
    // Clearing each time keeps the new row at index 0 for selectRow.
    w->session.servers.clear();
    Row("X", c.icon, "x", "127.3.2.1", "0");
    w->selectRow(0);
    // The pixmaps are compared as images, with the icon named on failure.
    EXPECT_EQ(w->ui.Image->pixmap().toImage(), GamePicture(c.picture).toImage()) << "icon " << c.icon;
  }
}

TEST_F(View, ClicksOnTheListAndThePopupRule) {
  Make();
  Row("CSS", 3, "a", "127.3.3.1", "0");
  Row("CSS", 3, "b", "127.3.3.2", "0");

  QWidget* vp = w->ui.LW->viewport();
  auto contextMenu = [&](QPoint at) {
    // Builds a mouse-reason context event at the point and sends it directly to the viewport.
    QContextMenuEvent e(QContextMenuEvent::Mouse, at, vp->mapToGlobal(at));
    QApplication::sendEvent(vp, &e);
  };
  // A right press on a row selects it and the context menu opens.
  QTest::mousePress(vp, Qt::RightButton, {}, RowCenter(1));
  contextMenu(RowCenter(1));
  EXPECT_EQ(w->selectedRow(), 1);
  EXPECT_TRUE(w->ui.PMServers->isVisible());
  // The popup is hidden so each later check sees only whether a new request opened it.
  w->ui.PMServers->hide();
  QTest::mouseRelease(vp, Qt::RightButton, {}, RowCenter(1));
  // A selection change disarms: the next context request opens nothing.
  w->selectRow(0);
  contextMenu(RowCenter(0));
  EXPECT_FALSE(w->ui.PMServers->isVisible());
  // A left click on the empty part leaves no row selected and resets the details.
  w->session.players.append("p", "1");
  // Near the bottom-left of the viewport, below the two rows, so no row is under the click.
  QPoint empty(10, vp->height() - 5);
  QTest::mouseClick(vp, Qt::LeftButton, {}, empty);
  // Waits until Play is disabled, which is part of the reset the click causes.
  ASSERT_TRUE(PumpUntil([&] { return !w->ui.SBPlay->isEnabled(); }));
  EXPECT_EQ(w->selectedRow(), -1);
  EXPECT_FALSE(w->ui.SBAuto->isEnabled());
  EXPECT_TRUE(w->ui.Image->pixmap().isNull());
  EXPECT_EQ(w->session.players.size(), 0);
  // A right press that leaves no row selected opens nothing.
  QTest::mousePress(vp, Qt::RightButton, {}, empty);
  contextMenu(empty);
  EXPECT_FALSE(w->ui.PMServers->isVisible());
  // While auto-connect is active the empty click leaves Auto enabled.
  w->join.autoConnect.watch({"127.0.0.1", "27015"}, 0);
  w->ui.SBAuto->setEnabled(true);
  w->LWClick();
  EXPECT_TRUE(w->ui.SBAuto->isEnabled());
}

// Column 0 sorts names ascending regardless of letter case, and column 1 sorts frags as numbers
// with the most first, so -1 comes last.
TEST_F(View, PlayersPaneOrders) {
  Make();
  w->session.players.append("charlie", "9");
  w->session.players.append("alpha", "-1");
  w->session.players.append("Bravo", "10");
  w->LWPlayersColumnClick(0);
  EXPECT_EQ(w->session.players.row(0).caption, "alpha");
  EXPECT_EQ(w->session.players.row(1).caption, "Bravo");
  EXPECT_EQ(w->session.players.row(2).caption, "charlie");
  w->LWPlayersColumnClick(1);
  EXPECT_EQ(w->session.players.row(0).value, "10");
  EXPECT_EQ(w->session.players.row(1).value, "9");
  EXPECT_EQ(w->session.players.row(2).value, "-1");
  // Time, the third column: longest connected first, by number ("10:00:00" after "9:59:59" as text).
  w->session.players.clear();
  // The third argument is connected time in seconds, and the player appended without it has no
  // time.
  w->session.players.append("short", "1", 35999);
  w->session.players.append("unknown", "1");
  w->session.players.append("long", "1", 36000);
  w->session.players.append("mid", "1", 61);
  w->LWPlayersColumnClick(2);
  std::vector<std::string> order;
  for (int i = 0; i < w->session.players.size(); ++i) order.push_back(w->session.players.row(i).caption);
  EXPECT_EQ(order, (std::vector<std::string>{"long", "short", "mid", "unknown"}));
  // The shown model formats the seconds as h:mm:ss and shows nothing for a player without a time;
  // the rules pane has two columns.
  const QAbstractItemModel* shown = w->ui.LWPlayers->model();
  ASSERT_EQ(shown->columnCount(), 3);
  EXPECT_EQ(shown->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Time"));
  EXPECT_EQ(shown->index(0, 2).data().toString(), QStringLiteral("10:00:00"));
  EXPECT_EQ(shown->index(3, 2).data().toString(), QString());
  EXPECT_EQ(w->ui.LWRules->model()->columnCount(), 2);
}

}  // namespace
