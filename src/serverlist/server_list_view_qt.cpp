// The server list's handlers on the models and controls the window hands over.
#include "serverlist/server_list_view_qt.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QToolButton>

#include "query/pane.h"
#include "launch/auto_connect.h"
#include "query/server_list.h"
#include "scan/scan_engine.h"
#include "serverlist/row_selection.h"
#include "settings/settings.h"
#include "settings/settings_model_qt.h"
#include "util/message_box_qt.h"
#include "util/ports.h"
#include "widgets/icons_qt.h"

namespace gavrix {

void ServerListController::LWColumnClick(int column) {
  // A second click on the same column reverses its order.
  ServerListModel& list = *parts_.servers;
  // Only a second click on the sorted column while it is ascending reverses it. For example, with
  // column 2 ascending, a click on 2 sorts it descending, the next click on 2 sorts it ascending
  // again, and a click on 3 starts ascending.
  const bool reverse = list.sortColumn() == column && !list.sortDescending();
  sortColumn = column;
  list.sortByColumn(column, reverse);
}

void ServerListController::LWSelectItem() {
  // A new selection disarms the server list's popup.
  popupArmed = false;
  // The previous server's players and rules are cleared before the new server is asked.
  parts_.players->clear();
  parts_.rules->clear();
  int row = parts_.selection->selectedRow();
  // With no row selected, the panes stay empty and the buttons keep their state.
  if (row < 0) return;
  const ServerRow& r = parts_.servers->row(row);
  const std::string address = r.address();
  const int icon = r.icon;
  auto port = PortNumber(r.port());
  // An unusable port text skips sendDetails, and it counts as a network error just as a failed
  // send does; Play and the auto button are enabled either way.
  bool ok = port && parts_.engine->sendDetails(address, *port);
  if (!ok) emit networkError();
  parts_.play->setEnabled(true);
  parts_.autoButton->setEnabled(true);
  // -1 goes out before the row's picture, so every selection passes through "no picture" first.
  emit gamePictureChanged(-1);
  emit gamePictureChanged(GamePictureForIcon(icon));
}

void ServerListController::LWClick() {
  // Acts only when a click left no row selected.
  if (parts_.selection->selectedRow() >= 0) return;
  parts_.play->setEnabled(false);
  // The auto button stays enabled while an auto-connect is running.
  if (!parts_.autoConnect->active()) parts_.autoButton->setEnabled(false);
  emit gamePictureChanged(-1);
  parts_.players->clear();
  parts_.rules->clear();
}

void ServerListController::LWDblClick() {
  // Needs a selected row, settings handed over by setSettings, and DoubleClick set.
  if (parts_.selection->selectedRow() >= 0 && settings_ && settings_->DoubleClick) emit joinRequested();
}

void ServerListController::LWPlayersColumnClick(int column) {
  // Column 0 orders by nick and column 2 by time; any other column orders by frags.
  parts_.players->sort(column == 0 ? CompareNick : column == 2 ? CompareTime : CompareFrags);
}

bool ServerListController::PMSAddClick(QWidget* parent, SettingsModel* settings) {
  int row = parts_.selection->selectedRow();
  if (row < 0 || !settings) return false;
  const std::string address = parts_.servers->row(row).address();
  const std::string port = parts_.servers->row(row).port();
  // A GoldSrc reply writes its port text itself: a favourite must be a port a scan can use.
  if (!IsUsablePort(port)) {
    Boxes().message(parent, QStringLiteral("Error"), QStringLiteral("Bad port"), BoxIcon::Error);
    return false;
  }
  // A false result from addFavourite is reported as an address already in the favourites.
  if (settings->addFavourite({address, port})) return true;
  Boxes().message(parent, QStringLiteral("Error"), QStringLiteral("This address is already exist"), BoxIcon::Error);
  return false;
}

QString ServerListController::selectedAddress() const {
  const int row = parts_.selection->selectedRow();
  if (row < 0) return {};
  const ServerRow& r = parts_.servers->row(row);
  return QString::fromStdString(r.address() + ':' + r.port());
}

void ServerListController::PMSCopyClick() const {
  const QString address = selectedAddress();
  // With no selection the clipboard is left untouched.
  if (!address.isEmpty()) QGuiApplication::clipboard()->setText(address);
}

}  // namespace gavrix
