// The player search's steps: one players query per timer tick, the replies
// read from the players pane right after the decoders filled it.
#include "serverlist/player_search_qt.h"

#include <algorithm>

#include "query/server_list.h"
#include "serverlist/row_selection.h"
#include "util/ports.h"

namespace gavrix {

namespace {

// Builds the key for found_, lists_ and rulesKey_: the address, ':' and the decimal port.
std::string Key(const std::string& address, uint16_t port) { return address + ':' + std::to_string(port); }

}  // namespace

// Each tick of timer_ sends one query through step. grace_ ends the search after the last query,
// and every session reply goes to onReply.
PlayerSearch::PlayerSearch(ScanSession& session, QObject* parent) : QObject(parent), session_(session) {
  connect(&timer_, &QTimer::timeout, this, &PlayerSearch::step);
  grace_.setSingleShot(true);
  connect(&grace_, &QTimer::timeout, this, [this] {
    // With timer_ already stopped, clearing waiting_ makes running() false, so statusText switches
    // to the found count.
    waiting_ = false;
    emit statusChanged(statusText());
    emit finished();
  });
  connect(&session_, &ScanSession::replied, this, &PlayerSearch::onReply);
}

bool PlayerSearch::matches(const std::string& name) const {
  // An empty search text matches no name. Otherwise the match is a case-insensitive substring
  // test.
  return !text_.isEmpty() && QString::fromStdString(name).contains(text_, Qt::CaseInsensitive);
}

bool PlayerSearch::marked(const std::string& address, uint16_t port) const {
  return found_.count(Key(address, port)) != 0;
}

QString PlayerSearch::statusText() const {
  if (running())
    return QStringLiteral(" Finding player... %1/%2").arg(next_).arg(targets_.size());
  return QStringLiteral(" Player found on %1 servers").arg(found_.size());
}

void PlayerSearch::start(const QString& text) {
  // Stopping first means a search already in progress emits finished before its state is reset.
  stop();
  text_ = text.trimmed();
  found_.clear();
  lists_.clear();
  targets_.clear();
  next_ = 0;
  // Emitted after found_ is cleared, so bold marks disappear even when the new text is empty and
  // no search starts.
  emit marksChanged();
  if (text_.isEmpty()) return;
  for (int i = 0; i < session_.servers.size(); ++i) {
    const ServerRow& r = session_.servers.row(i);
    // Rows whose port text does not parse as a port are not queried.
    if (auto port = PortNumber(r.port())) targets_.emplace_back(r.address(), *port);
  }
  // What the pane shows now stays the selected server's list while other replies arrive.
  const std::string selected = selectedKey();
  if (!selected.empty()) {
    // Snapshots the pane as the selected server's players before other servers' replies overwrite
    // the pane.
    std::vector<PaneRow>& kept = lists_[selected];
    for (int i = 0; i < session_.players.size(); ++i) kept.push_back(session_.players.row(i));
  }
  keepRules(selected);
  const int delay = session_.settings() ? session_.settings()->Delay : 0;
  // A missing settings object or a Delay below 1 gives a 1 ms interval.
  timer_.start(std::max(delay, 1));
  emit statusChanged(statusText());
}

void PlayerSearch::stop() {
  const bool was = running();
  timer_.stop();
  grace_.stop();
  waiting_ = false;
  if (was) {
    emit statusChanged(statusText());
    emit finished();
  }
}

void PlayerSearch::step() {
  if (next_ >= targets_.size()) {
    timer_.stop();
    // After the last query, waiting_ keeps running() true for 1500 ms so late replies are still
    // collected.
    waiting_ = true;
    grace_.start(1500);
    return;
  }
  // next_ advances before sending, so statusText already counts this query.
  const auto& [address, port] = targets_[next_++];
  // The players query as a selected row sends it: a challenge is answered by the dispatcher.
  session_.sendQuery(address, port, session_.dispatcher.queries().sourcePlayers());
  emit statusChanged(statusText());
}

std::string PlayerSearch::selectedKey() const {
  const int row = selection ? selection->selectedRow() : -1;
  if (row < 0 || row >= session_.servers.size()) return {};
  const ServerRow& r = session_.servers.row(row);
  // A port that does not parse becomes 0 in the key.
  return Key(r.address(), PortNumber(r.port()).value_or(0));
}

void PlayerSearch::keepRules(const std::string& key) {
  rulesKey_ = key;
  rules_.clear();
  for (int i = 0; i < session_.rules.size(); ++i) rules_.push_back(session_.rules.row(i));
}

void PlayerSearch::onReply(ReplyMarks marks, const QString& address, quint16 port) {
  const std::string key = Key(address.toStdString(), port);
  if (marks.rules && running()) {
    // A challenged players query is answered with the rules query too: another server's rules
    // must not replace the selected server's.
    const std::string selected = selectedKey();
    if (key == selected) {
      keepRules(key);
    } else if (selected == rulesKey_) {
      session_.rules.clear();
      for (const PaneRow& r : rules_) session_.rules.append(r.caption, r.value);
    }
  }
  // filling_ drops player replies that arrive while showSelected is refilling the pane.
  if (!marks.players || filling_ || text_.isEmpty()) return;
  if (running()) {
    std::vector<PaneRow>& list = lists_[key];
    list.clear();
    bool hit = false;
    for (int i = 0; i < session_.players.size(); ++i) {
      list.push_back(session_.players.row(i));
      hit = hit || matches(list.back().caption);
    }
    // marksChanged fires only the first time a server is found. Later replies from the same server
    // change nothing.
    if (hit && found_.insert(key).second) emit marksChanged();
  }
  // Runs after the search too, so a marked server's pane is still reordered.
  showSelected();
}

void PlayerSearch::showSelected() {
  const std::string key = selectedKey();
  if (key.empty()) return;
  if (running()) {
    // Another server's reply filled the pane: the selected server's list comes back.
    auto it = lists_.find(key);
    filling_ = true;
    // The pane is cleared and refilled from the stored list. With no stored list for the selected
    // server it stays empty.
    session_.players.clear();
    if (it != lists_.end())
      for (const PaneRow& p : it->second) session_.players.append(p.caption, p.value, static_cast<double>(p.seconds));
    filling_ = false;
  }
  // Only servers in found_ get their players reordered.
  if (!found_.count(key)) return;
  session_.players.sort([this](const PaneRow& a, const PaneRow& b) {
    return static_cast<int>(matches(b.caption)) - static_cast<int>(matches(a.caption));
  });
}

}  // namespace gavrix
