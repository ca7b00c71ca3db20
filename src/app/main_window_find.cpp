// The main window's quick filter: the proxy between the server list's model and its view,
// the bar above the list, "Find..." (Ctrl+F), and the choices kept in the settings; and the
// rows' countries.
#include <QAction>
#include <QBoxLayout>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMenu>

#include "app/main_window.h"
#include "serverlist/filter_bar_qt.h"
#include "serverlist/server_filter_qt.h"
#include "settings/settings.h"

namespace gavrix {

namespace {

FilterChoices ChoicesOf(const Settings& s) {
  return FilterChoices{s.FindText, s.FindNotFull, s.FindNotEmpty, s.FindNoPassword, s.FindPingUnder};
}

void Store(const FilterChoices& c, Settings& s) {
  s.FindText = c.text;
  s.FindNotFull = c.notFull;
  s.FindNotEmpty = c.notEmpty;
  s.FindNoPassword = c.noPassword;
  s.FindPingUnder = c.pingUnder;
}

}  // namespace

void TForm1::wireFind() {
  session.servers.setCountryLookup([this](std::string_view address) { return countries.lookup(address); });
  // The Country column after Ping: a 16-pixel flag and two letters.
  ui.LWColumns->addColumn({40, 40, 40, false});
  filter = new ServerFilterProxy(ui.LWModel, this);
  ui.LW->setModel(filter);
  filterBar = new FilterBar(ui.LW->parentWidget());
  if (auto* column = qobject_cast<QBoxLayout*>(ui.LW->parentWidget()->layout())) column->insertWidget(0, filterBar);

  Find1 = new QAction(QStringLiteral("&Find..."), this);
  Find1->setObjectName(QStringLiteral("Find1"));
  Find1->setShortcut(QKeySequence::Find);
  Find1->setShortcutContext(Qt::WindowShortcut);
  addAction(Find1);
  ui.File1->insertAction(ui.File1->actions().value(0), Find1);
  connect(Find1, &QAction::triggered, this, [this] { filterBar->open(); });

  connect(filterBar, &FilterBar::choicesChanged, this, [this](const FilterChoices& c) {
    filter->setChoices(c);
    if (settings) Store(c, *settings);
  });
  connect(filterBar, &FilterBar::firstRowWanted, this, [this] {
    if (filter->shownCount() == 0) return;
    selectRow(filter->listRow(0));
    ui.LW->setFocus(Qt::ShortcutFocusReason);
  });
  connect(filterBar, &FilterBar::closed, this, [this] { ui.LW->setFocus(Qt::ShortcutFocusReason); });
  connect(filter, &ServerFilterProxy::countsChanged, this, [this] { showFilterCounts(); });
  wirePlayerSearch();
}

void TForm1::showFilterCounts() {
  // The first panel says how many rows show while a filter hides some, and is cleared when
  // the filter goes off; the scan's own messages use it in between.
  const bool active = filter->active();
  if (active || countsShown_) ui.SBar->setPanelText(0, filter->shownText());
  countsShown_ = active;
}

void TForm1::applyFindSettings() {
  if (!settings) return;
  const FilterChoices c = ChoicesOf(*settings);
  filterBar->setChoices(c);
  // A filter kept from the last run shows its bar, so the hidden rows are not a surprise.
  if (c.active()) filterBar->show();
}

}  // namespace gavrix
