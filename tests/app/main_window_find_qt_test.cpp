// The quick filter in the main window: Ctrl+F and "Find...", Escape, Enter, the count in the
// status bar, the view's rows mapped to the list's, the choices kept in the settings, and the
// refresh that still reaches the servers the filter hides; the Country column.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include "app/main_window.h"
#include "query/catalogue.h"
#include "serverlist/filter_bar_qt.h"
#include "serverlist/server_filter_qt.h"
#include "settings/settings.h"
#include "support/fake_server.h"
#include "support/geo_db_builder.h"
#include "support/scripted_boxes_qt.h"

using namespace gavrix;
using namespace gavrix::test;

namespace {

// The window shown and active; no settings until a test gives them, so no key here scans.
struct Find : ::testing::Test {
  void SetUp() override {
    w.resize(900, 400);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  }
  void TearDown() override { w.attachSettings(nullptr); }
  void Row(const std::string& name, const std::string& address, const std::string& port = "27015",
           const std::string& players = "1/10") {
    const int r = w.session.servers.append("CSS", 3);
    for (const std::string& t : {name, address, port, std::string("17"), std::string("de_dust"), players,
                                 std::string("LIN"), std::string()})
      w.session.servers.appendSub(r, t);
    w.session.servers.setAccessIcon(r, icon::kOpen);
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    const QAbstractItemModel* m = w.ui.LW->model();
    for (int r = 0; r < m->rowCount(); ++r) names.push_back(m->index(r, kColName).data().toString().toStdString());
    return names;
  }
  void key(Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(QApplication::focusWidget(), k, m); }
  void type(const char* text) { QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text)); }
  QString firstPanel() const { return w.ui.SBar->panelText(0); }

  ScriptedBoxes boxes;
  TForm1 w{0};
};

using Names = std::vector<std::string>;

TEST_F(Find, CtrlFTypingEnterAndEscapeOnTheKeyboard) {
  Row("Alpha dust", "127.3.0.1");
  Row("Beta", "127.3.0.2");
  Row("Gamma dust", "127.3.0.3");
  w.ui.LW->setFocus();
  EXPECT_FALSE(w.filterBar->isVisible());

  key(Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(w.filterBar->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), w.filterBar->textField());
  type("gamma");
  EXPECT_EQ(Shown(), (Names{"Gamma dust"}));
  EXPECT_EQ(firstPanel(), QStringLiteral(" 1 of 3 shown"));
  // Rows arriving while filtered show only when they match, and the count follows.
  Row("gamma two", "127.3.0.4");
  Row("Delta", "127.3.0.5");
  EXPECT_EQ(Shown(), (Names{"Gamma dust", "gamma two"}));
  EXPECT_EQ(firstPanel(), QStringLiteral(" 2 of 5 shown"));

  // Enter selects the first shown row: the list's row 2, not the view's row 0.
  key(Qt::Key_Return);
  EXPECT_EQ(w.selectedRow(), 2);
  EXPECT_EQ(QApplication::focusWidget(), w.ui.LW);

  // Ctrl+F again brings the focus back with the text selected, so typing replaces it.
  key(Qt::Key_F, Qt::ControlModifier);
  type("alpha");
  EXPECT_EQ(Shown(), (Names{"Alpha dust"}));

  // Escape clears and hides the bar, even while Escape is the Stop button's key.
  w.ui.SBStop->setEnabled(true);
  QSignalSpy stops(w.ui.SBStop, &QToolButton::clicked);
  key(Qt::Key_Escape);
  EXPECT_FALSE(w.filterBar->isVisible());
  EXPECT_EQ(stops.count(), 0);
  EXPECT_EQ(Shown().size(), 5u);
  EXPECT_EQ(firstPanel(), QString());
  EXPECT_EQ(QApplication::focusWidget(), w.ui.LW);
}

TEST_F(Find, TheMenuItemOpensTheBarAndShowsTheKey) {
  ASSERT_NE(w.Find1, nullptr);
  EXPECT_TRUE(w.ui.File1->actions().contains(w.Find1));
  EXPECT_EQ(w.Find1->shortcut(), QKeySequence(QKeySequence::Find));
  w.Find1->trigger();
  EXPECT_TRUE(w.filterBar->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), w.filterBar->textField());
}

TEST_F(Find, RowsOfTheViewMapToRowsOfTheList) {
  for (const char* name : {"a1", "b2", "a3", "b4"}) Row(name, "127.3.0.1");
  FilterChoices c;
  c.text = "b";
  w.filterBar->setChoices(c);
  ASSERT_EQ(Shown(), (Names{"b2", "b4"}));
  struct Case {
    int select;    // a list row
    int selected;  // what the window reports, a list row
    int viewRow;   // the row the view shows selected
  } cases[] = {{3, 3, 1}, {1, 1, 0}, {-1, -1, -1}};
  for (const Case& k : cases) {
    w.selectRow(k.select);
    EXPECT_EQ(w.selectedRow(), k.selected) << k.select;
    EXPECT_EQ(w.ui.LW->currentIndex().isValid() && !w.ui.LW->selectionModel()->selectedRows().isEmpty()
                  ? w.ui.LW->selectionModel()->selectedRows().first().row()
                  : -1,
              k.viewRow)
        << k.select;
  }
  // Selecting a row the filter hides (auto-connect joining it) clears the filter to show it.
  w.selectRow(2);
  EXPECT_EQ(w.selectedRow(), 2);
  EXPECT_FALSE(w.filter->active());
  EXPECT_EQ(Shown().size(), 4u);
}

TEST_F(Find, ChoicesAreKeptInTheSettingsAndApplyAtTheNextStart) {
  Row("Alpha", "127.3.0.1", "27015", "0/10");
  Row("Beta", "127.3.0.2", "27015", "3/10");
  SettingsModel keptModel;
  Settings& kept = keptModel.values;
  kept.FindText = "";
  kept.FindNotEmpty = true;
  w.attachSettings(&keptModel);
  EXPECT_TRUE(w.filterBar->isVisible());
  EXPECT_TRUE(w.filterBar->notEmptyBox()->isChecked());
  EXPECT_EQ(Shown(), (Names{"Beta"}));

  w.filterBar->notFullBox()->click();
  w.filterBar->textField()->setText(QStringLiteral("bet"));
  EXPECT_TRUE(kept.FindNotFull);
  EXPECT_EQ(kept.FindText, "bet");
  w.filterBar->clearAndClose();
  EXPECT_FALSE(kept.FindNotEmpty);
  EXPECT_FALSE(kept.FindNotFull);
  EXPECT_EQ(kept.FindText, "");

  // No choice kept: every row shows and the bar stays hidden, as without a filter.
  SettingsModel none;
  w.attachSettings(&none);
  EXPECT_FALSE(w.filterBar->isVisible());
  EXPECT_EQ(Shown().size(), 2u);
}

TEST_F(Find, RefreshAsksTheServersTheFilterHides) {
  FakeServers fakes;
  const int a = fakes.add("127.3.4.1", 0);
  const int b = fakes.add("127.3.4.2", 0);
  fakes.start();
  SettingsModel model;
  Settings& settings = model.values;
  settings.Broadcast = false;
  w.attachSettings(&model);
  w.session.sleep = [](unsigned) {};
  Row("shown", "127.3.4.1", std::to_string(fakes.port(a)));
  Row("hidden", "127.3.4.2", std::to_string(fakes.port(b)));
  FilterChoices c;
  c.text = "shown";
  w.filterBar->setChoices(c);
  ASSERT_EQ(Shown(), (Names{"shown"}));
  w.SBRefreshClick();
  ASSERT_TRUE(PumpUntil([&] { return !fakes.receivedBy(a).empty() && !fakes.receivedBy(b).empty(); }));
}

}  // namespace

namespace {

// The Country column from the database GAVRIX_COUNTRY_DB names, and a start without one.
TEST(CountryColumn, FromTheDatabaseAndEmptyWithoutOne) {
  const std::string db = (std::filesystem::temp_directory_path() / "gavrix-window-countries.dat").string();
  {
    std::ofstream out(db, std::ios::binary);
    out << BuildLegacyCountryDb({{0x51024500u, 24, "GB"}});  // 81.2.69.0/24
  }
  struct Case {
    bool database;
    const char* address;
    const char* country;
  } cases[] = {
      {true, "81.2.69.160", "GB"}, {true, "81.2.70.1", ""}, {true, "192.168.1.5", ""},
      {true, "127.0.0.1", ""},     {false, "81.2.69.160", ""},
  };
  for (const Case& c : cases) {
    qputenv("GAVRIX_COUNTRY_DB", c.database ? QByteArray::fromStdString(db) : QByteArray());
    ScriptedBoxes boxes;  // a start without a database opens no box
    TForm1 w(0);
    qunsetenv("GAVRIX_COUNTRY_DB");
    const int r = w.session.servers.append("CSS", 3);
    for (const std::string& t : {std::string("n"), std::string(c.address), std::string("27015")})
      w.session.servers.appendSub(r, t);
    const QModelIndex cell = w.ui.LW->model()->index(0, kColCountry);
    EXPECT_EQ(cell.data().toString(), QString::fromLatin1(c.country)) << c.address;
    EXPECT_EQ(w.ui.LW->model()->headerData(kColCountry, Qt::Horizontal, Qt::ToolTipRole).toString(),
              QStringLiteral("Country of the server's address"));
  }
  std::filesystem::remove(db);
}

}  // namespace
