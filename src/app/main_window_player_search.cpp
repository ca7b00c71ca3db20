// "Find player..." in the server list's popup: the search, the bold rows it found, the Stop
// button and Escape that end it, and the status bar's first panel.
#include <QAction>
#include <QMenu>
#include <QToolButton>

#include "app/main_window.h"
#include "serverlist/list_models_qt.h"
#include "serverlist/player_search_qt.h"
#include "util/message_box_qt.h"
#include "util/ports.h"

namespace gavrix {

void TForm1::wirePlayerSearch() {
  playerSearch = new PlayerSearch(session, this);
  playerSearch->selection = this;
  ui.LWModel->marked = [this](const ServerRow& r) {
    return playerSearch->marked(r.address(), PortNumber(r.port()).value_or(0));
  };
  FindPlayer1 = new QAction(QStringLiteral("Find player..."), this);
  FindPlayer1->setObjectName(QStringLiteral("FindPlayer1"));
  ui.PMServers->addAction(FindPlayer1);
  connect(FindPlayer1, &QAction::triggered, this, [this] { Guarded(this, [this] { FindPlayer1Click(); }); });
  connect(playerSearch, &PlayerSearch::marksChanged, this, [this] { ui.LWModel->marksChanged(); });
  connect(playerSearch, &PlayerSearch::statusChanged, this,
          [this](const QString& text) { ui.SBar->setPanelText(0, text); });
  // Stop (and Escape, its key) ends the search; the button is left as the scan wants it.
  connect(ui.SBStop, &QToolButton::clicked, playerSearch, &PlayerSearch::stop);
  connect(playerSearch, &PlayerSearch::finished, this, [this] { ui.SBStop->setEnabled(scan.scanningFlag); });
}

void TForm1::FindPlayer1Click() {
  const QString text =
      Boxes().askText(this, QStringLiteral("Find player"), QStringLiteral("Part of the player's name:")).trimmed();
  if (text.isEmpty()) return;
  playerSearch->start(text);
  if (playerSearch->running()) ui.SBStop->setEnabled(true);
}

}  // namespace gavrix
