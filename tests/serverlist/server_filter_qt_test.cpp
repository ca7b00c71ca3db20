// The quick filter on the view: the proxy hides rows only for views put on it, follows rows
// as they arrive, change and move, and counts what it shows; the bar that sets it.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "query/catalogue.h"
#include "serverlist/filter_bar_qt.h"
#include "serverlist/list_models_qt.h"
#include "serverlist/server_filter_qt.h"

namespace gavrix {
namespace {

// Adds a row the way the decoders do: caption first, then one sub-item after another.
void Add(ServerListModel& list, const std::string& name, const std::string& address, const std::string& players,
         int ping = -1) {
  const int r = list.append("CS1.6", 0);
  for (const std::string& t : {name, address, std::string("27015"), std::string("48"), std::string("crossfire"),
                               players, std::string("LIN"), std::string()})
    list.appendSub(r, t);
  list.setAccessIcon(r, icon::kOpen);
  if (ping >= 0) list.setPing(r, ping);
}

using Names = std::vector<std::string>;

Names ShownNames(const QAbstractItemModel& m) {
  Names names;
  for (int r = 0; r < m.rowCount(); ++r) names.push_back(m.index(r, kColName).data().toString().toStdString());
  return names;
}

FilterChoices Words(const char* text) {
  FilterChoices c;
  c.text = text;
  return c;
}

TEST(ServerFilterProxy, HidesRowsOnlyInTheViewAndCountsThem) {
  ServerListModel list;
  ServerListQtModel model(list);
  ServerFilterProxy proxy(&model);
  QTreeView view;
  view.setModel(&proxy);
  Add(list, "Alpha dust", "127.0.0.1", "1/10");
  Add(list, "Beta", "127.0.0.2", "0/10");
  Add(list, "Gamma dust", "127.0.0.3", "10/10");
  EXPECT_EQ(proxy.shownText(), QString());
  QSignalSpy counts(&proxy, &ServerFilterProxy::countsChanged);

  proxy.setChoices(Words("DUST"));
  EXPECT_EQ(ShownNames(proxy), (Names{"Alpha dust", "Gamma dust"}));
  EXPECT_EQ(proxy.shownText(), QStringLiteral(" 2 of 3 shown"));
  EXPECT_GE(counts.count(), 1);
  EXPECT_EQ(model.rowCount(), 3);  // the list's own model keeps every row
  EXPECT_EQ(list.size(), 3);
  EXPECT_EQ(proxy.listRow(1), 2);
  EXPECT_EQ(proxy.viewRow(2), 1);
  EXPECT_EQ(proxy.viewRow(1), -1);
  EXPECT_EQ(proxy.listRow(5), -1);

  // Rows arriving while filtered: judged once their texts are in.
  counts.clear();
  Add(list, "Delta dust", "127.0.0.4", "3/10");
  Add(list, "Epsilon", "127.0.0.5", "3/10");
  EXPECT_EQ(ShownNames(proxy), (Names{"Alpha dust", "Gamma dust", "Delta dust"}));
  EXPECT_EQ(proxy.shownText(), QStringLiteral(" 3 of 5 shown"));
  EXPECT_GE(counts.count(), 2);

  // The list's own order moves the shown rows with it.
  list.sortByColumn(kColPlayers, true);  // most players first
  EXPECT_EQ(ShownNames(proxy), (Names{"Gamma dust", "Delta dust", "Alpha dust"}));
  list.sortByColumn(kColName);
  EXPECT_EQ(ShownNames(proxy), (Names{"Alpha dust", "Delta dust", "Gamma dust"}));

  FilterChoices full = Words("dust");
  full.notFull = true;
  proxy.setChoices(full);
  EXPECT_EQ(ShownNames(proxy), (Names{"Alpha dust", "Delta dust"}));
  list.remove(0);
  EXPECT_EQ(proxy.shownText(), QStringLiteral(" 1 of 4 shown"));

  proxy.setChoices({});
  EXPECT_EQ(proxy.rowCount(), 4);
  EXPECT_EQ(proxy.shownText(), QString());
  list.clear();
  EXPECT_EQ(proxy.rowCount(), 0);
}

TEST(ServerFilterProxy, PingCapFollowsPingsThatArriveLater) {
  ServerListModel list;
  ServerListQtModel model(list);
  ServerFilterProxy proxy(&model);
  FilterChoices fast;
  fast.pingUnder = 50;
  proxy.setChoices(fast);
  Add(list, "Near", "127.0.0.1", "1/10");
  Add(list, "Far", "127.0.0.2", "1/10", 200);
  EXPECT_EQ(ShownNames(proxy), Names());  // no ping known yet, or too slow
  list.setPing(0, 20);
  EXPECT_EQ(ShownNames(proxy), Names{"Near"});
  list.setPing(1, 49);
  EXPECT_EQ(ShownNames(proxy), (Names{"Near", "Far"}));
}

TEST(FilterBar, ControlsGiveTheChoicesAndKeysActOnThem) {
  QWidget window;
  auto* bar = new FilterBar(&window);
  window.show();
  EXPECT_FALSE(bar->isVisible());
  for (QWidget* w : {static_cast<QWidget*>(bar->textField()), static_cast<QWidget*>(bar->notFullBox()),
                     static_cast<QWidget*>(bar->notEmptyBox()), static_cast<QWidget*>(bar->noPasswordBox()),
                     static_cast<QWidget*>(bar->pingUnderBox())})
    EXPECT_FALSE(w->toolTip().isEmpty()) << w->metaObject()->className();

  QSignalSpy changed(bar, &FilterBar::choicesChanged);
  QSignalSpy first(bar, &FilterBar::firstRowWanted);
  QSignalSpy closed(bar, &FilterBar::closed);
  bar->open();
  EXPECT_TRUE(bar->isVisible());
  QTest::keyClicks(bar->textField(), QStringLiteral("du"));
  ASSERT_EQ(changed.count(), 2);  // each character filters at once
  EXPECT_EQ(changed.last().at(0).value<FilterChoices>().text, "du");
  bar->notFullBox()->setChecked(true);
  bar->noPasswordBox()->setChecked(true);
  bar->pingUnderBox()->setValue(80);
  FilterChoices want = Words("du");
  want.notFull = want.noPassword = true;
  want.pingUnder = 80;
  EXPECT_EQ(bar->choices(), want);
  EXPECT_EQ(changed.last().at(0).value<FilterChoices>(), want);

  QTest::keyClick(bar->textField(), Qt::Key_Return);
  EXPECT_EQ(first.count(), 1);

  // Escape from any control clears every choice and hides the bar.
  QTest::keyClick(bar->notFullBox(), Qt::Key_Escape);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(bar->choices(), FilterChoices());
  EXPECT_EQ(changed.last().at(0).value<FilterChoices>(), FilterChoices());

  // Choices set from the settings arrive as one change; the same ones again as none.
  changed.clear();
  bar->setChoices(want);
  bar->setChoices(want);
  EXPECT_EQ(changed.count(), 1);
  bar->open();
  QTest::keyClick(bar->textField(), Qt::Key_Escape);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(bar->choices(), FilterChoices());
}

// Opening focuses the text field with its text selected, so typing goes straight in.
TEST(FilterBar, OpenFocusesTheTextFieldForTyping) {
  QWidget window;
  auto* bar = new FilterBar(&window);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  bar->setChoices(Words("old words"));
  bar->open();
  EXPECT_TRUE(bar->textField()->hasFocus());
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("x"));
  EXPECT_EQ(bar->choices().text, "x");
}

}  // namespace
}  // namespace gavrix
