// The launcher, the password prompt and auto-connect on the main window's controls.
#include "launch/join_qt.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QCheckBox>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include "launch/game_starter_qt.h"
#include "launch/join_dialogs_qt.h"
#include "query/catalogue.h"
#include "query/server_list.h"
#include "scan/scan_engine.h"
#include "serverlist/row_selection.h"
#include "settings/settings.h"
#include "util/message_box_qt.h"
#include "widgets/tray_qt.h"

namespace gavrix {

namespace {
// Converts a std::string to a QString, decoding it as UTF-8.
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

JoinController::JoinController(QObject* parent) : QObject(parent), tray_(new StandInTray(this)) {}

void JoinController::attachDialogs(TFormPass* pass, TFormAuto* autoDialog) {
  pass_ = pass;
  auto_ = autoDialog;
  // The main window is captured when the dialogs are attached, so setControls must run first;
  // otherwise the handlers get a null parent.
  QWidget* w = parts_.window;
  if (pass) {
    connect(pass, &TFormPass::confirmed, this, [this, w](const QString& t) { Guarded(w, [&] { PassConfirmed(t); }); });
    connect(pass, &TFormPass::cancelled, this, [this] { PassCancelled(); });
  }
  if (autoDialog) {
    connect(autoDialog, &TFormAuto::chosen, this,
            [this, w](const AutoChoice& c) { Guarded(w, [this, &c] { AutoOkClick(c); }); });
    connect(autoDialog, &TFormAuto::cancelClicked, this, [this, w] { Guarded(w, [this] { AutoCancelClick(); }); });
    connect(autoDialog, &TFormAuto::closedByButton, this, [this] { AutoClosed(); });
  }
}

void JoinController::setTray(Tray* tray) {
  if (tray) tray_ = tray;
}

void JoinController::setAutoCaptionRed(bool red) {
  // The palette is copied, changed and set back, because the button's palette cannot be edited in
  // place.
  QPalette p = parts_.autoButton->palette();
  p.setColor(QPalette::ButtonText, red ? Qt::red : Qt::black);
  parts_.autoButton->setPalette(p);
}

// ---- The launcher ----

void JoinController::SBPlayClick() {
  tray_->setCycling(false);
  // Play while auto-connect runs stops it and joins the selected row.
  if (autoConnect.active()) {
    autoConnect.stop();
    stopped(AutoStop::ByLauncher);
  }
  // A negative value means no row is selected.
  const int selected = parts_.selection->selectedRow();
  if (selected < 0) return;
  const ServerRow& row = parts_.servers->row(selected);
  // The row may go while a box is open: the launch works on its texts as they are now.
  const std::string code = row.caption, address = row.address(), port = row.port();
  const int mark = row.accessIcon;

  // The program is checked first: a password is asked only for a start that can happen.
  const std::optional<LaunchEntry> entry = usableLaunch(code);
  if (!entry) return;

  // A full server needs a yes before the launch goes on.
  if (mark == icon::kFull && !Boxes().confirm(parts_.window, QStringLiteral("Server is full.  Connect now ?")))
    return;
  const bool hasPassword = passwordGiven && password && password->isFor(address, port);
  if (mark == icon::kPassword && !hasPassword) {
    if (pass_) {
      pass_->show();
      pass_->raise();
      pass_->activateWindow();
    }
    // The launch ends here; PassConfirmed calls SBPlayClick again once the password is given.
    return;
  }

  // The port text comes from the server's reply: only a port number goes onto the command line.
  if (!IsPortText(port)) {
    Boxes().message(parts_.window, QStringLiteral("Error"), QStringLiteral("Bad address"), BoxIcon::Error);
    return;
  }
  const std::string text = ParameterText(entry->params, address, port, PasswordArgument(password, address, port));
  QStringList arguments;
  for (const std::string& a : SplitArguments(text)) arguments << Q(a);
  QString reason;
  // The flag is cleared before starting, so every later Play on a password server prompts again,
  // whether this start succeeds or fails.
  passwordGiven = false;
  // The game starts in this process's current directory.
  if (!Starter().tryStart(Q(entry->exePath), arguments, QDir::currentPath(), &reason)) {
    startError(Q(entry->exePath), reason);
    return;
  }
  // The main window is hidden only after the system accepts the start.
  parts_.window->hide();
}

std::optional<LaunchEntry> JoinController::usableLaunch(const std::string& code) {
  // There are three checks, each ending in a single error box: a launch entry for the game code, a
  // non-empty program path, and a program the starter can use.
  const auto launch = LaunchForGame(code);
  if (!launch) {
    Boxes().message(parts_.window, QStringLiteral("Error"),
                    QStringLiteral("Cannot start the game \"") + Q(code) +
                        QStringLiteral("\": no game client is set for it."),
                    BoxIcon::Error);
    return std::nullopt;
  }
  const Settings* s = settings_;
  // With no settings given, the entry is empty, so the game's empty-path message is shown.
  const LaunchEntry entry = s ? s->launch[static_cast<size_t>(launch->index)] : LaunchEntry{};
  if (entry.exePath.empty()) {
    passwordGiven = false;
    Boxes().message(parts_.window, QStringLiteral("Error"), Q(std::string(launch->emptyMessage)), BoxIcon::Error);
    return std::nullopt;
  }
  const QString problem = Starter().problem(Q(entry.exePath));
  if (!problem.isEmpty()) {
    passwordGiven = false;
    startError(Q(entry.exePath), problem);
    return std::nullopt;
  }
  return entry;
}

void JoinController::startError(const QString& program, const QString& reason) {
  Boxes().message(parts_.window, QStringLiteral("Error"),
                  QStringLiteral("Cannot start \"") + program + QStringLiteral("\": ") + reason, BoxIcon::Error);
}

void JoinController::PassConfirmed(const QString& text) {
  // The password is tied to the row selected now. With no row selected, the flag is still set but
  // the stored password is unchanged, and SBPlayClick returns at once.
  const int selected = parts_.selection->selectedRow();
  if (selected >= 0) {
    const ServerRow& row = parts_.servers->row(selected);
    password = GivenPassword{text.toStdString(), row.address(), row.port()};
  }
  passwordGiven = true;
  SBPlayClick();
}

void JoinController::PassCancelled() { passwordGiven = false; }

// ---- Auto-connect ----

void JoinController::SBAutoClick() {
  // Auto acts as a toggle: while watching, a press stops the watch instead of opening the dialog.
  if (autoConnect.active()) {
    autoConnect.stop();
    stopped(AutoStop::ByUser);
    return;
  }
  const int selected = parts_.selection->selectedRow();
  if (selected < 0 || !auto_) return;
  autoConnect.open();
  // Favourites auto-scan pauses while the dialog is open; AutoCancelClick or a stop restarts it
  // when FavAutoScan is set.
  parts_.timerFav->stop();
  emit status(0, QString());
  say(QStringLiteral(" Autoscan disabled"));
  const ServerRow& row = parts_.servers->row(selected);
  // The threshold's maximum and starting value are taken from the row's player column text.
  const ThresholdPreset preset = PresetFromPlayers(row.text(kColPlayers));
  auto_->offer(Q(row.address()), preset.maximum, preset.value);
}

void JoinController::AutoOkClick(const AutoChoice& choice) {
  const int selected = parts_.selection->selectedRow();
  // If the selection has gone, the controller only beeps and the dialog stays open.
  if (selected < 0) {
    Boxes().beep();
    return;
  }
  tray_->setCycling(false);
  parts_.timerAuto->stop();
  // Scan and Refresh are off while watching. stopped turns Scan back on, but turns Refresh on only
  // when the stop's rule says so.
  parts_.scan->setEnabled(false);
  parts_.refresh->setEnabled(false);
  const ServerRow& row = parts_.servers->row(selected);
  WatchedServer watched{row.address(), row.port()};
  choice_ = choice;
  // A password typed in the dialog replaces any earlier one and counts as given for the watched
  // server.
  if (choice.password) {
    password = GivenPassword{*choice.password, watched.address, watched.port};
    passwordGiven = true;
  }
  // The address is copied before watched is moved into autoConnect.
  const QString address = Q(watched.address);
  autoConnect.watch(std::move(watched), choice.threshold);
  parts_.timerAuto->start();
  setAutoCaptionRed(true);
  tray_->setCycling(true);
  if (auto_) auto_->hide();
  say(QStringLiteral(" Autoconnect to ") + address + QStringLiteral(". Waiting ") + choice.comparison + u' ' +
         choice.thresholdText + QStringLiteral(" players."));
}

void JoinController::AutoCancelClick() {
  autoConnect.close();
  const Settings* s = settings_;
  if (s && s->FavAutoScan) {
    parts_.timerFav->start();
    say(QStringLiteral(" Autoscan enabled"));
  }
  if (auto_) auto_->hide();
}

// The close button ends the session without restarting favourites auto-scan, unlike Cancel.
void JoinController::AutoClosed() { autoConnect.close(); }

void JoinController::TimerAutoTimer() {
  if (!autoConnect.active()) return;
  // The list is emptied each tick, so it shows only the reply to this poll.
  parts_.servers->clear();
  const WatchedServer watched = autoConnect.watched();
  bool ok = false;
  // The port text is checked before std::stoi, so a non-numeric port does not throw; it only
  // counts as a failed send.
  if (IsPortText(watched.port)) ok = parts_.engine->sendInfo(watched.address, static_cast<uint16_t>(std::stoi(watched.port)));
  if (!ok) emit networkError();
  // A reply handled during the sends may have stopped auto-connect already.
  if (autoConnect.poll()) {
    tray_->notify(QStringLiteral("Auto connect"),
                  QStringLiteral("Server ") + Q(watched.address) + QStringLiteral(" does not answer: auto connect gave up."));
    stopped(AutoStop::GaveUp);
  }
}

void JoinController::JoinCheck(int row, const std::string& address, const std::string& playersText) {
  // Runs for every listed info reply: nothing is read or built unless a watched server answers.
  if (!autoConnect.active() || address != autoConnect.watched().address) return;
  // When the dialog is gone, the comparison falls back to "<=".
  const QString comparison = auto_ ? choice_.comparison : QStringLiteral("<=");
  const JoinOutcome check = autoConnect.check(address, PlayerCount(playersText), comparison.toStdString());
  if (check == JoinOutcome::NotWatched) return;
  // Play stays disabled while the count does not yet meet the rule, and is turned back on only for
  // a join.
  parts_.play->setEnabled(false);
  if (check == JoinOutcome::Wait) return;
  // Auto-connect is off before any box opens, so replies handled meanwhile cannot join again.
  stopped(AutoStop::Joined);
  tray_->notify(QStringLiteral("Auto connect"), QStringLiteral("Server ") + Q(address) + QStringLiteral(" has ") +
                                                    Q(playersText) + QStringLiteral(" players now: joining."));
  // The answering row is selected, so SBPlayClick launches this server rather than whatever was
  // selected before.
  parts_.selection->selectRow(row);
  parts_.play->setEnabled(true);
  if (auto_ && choice_.ask) {
    Boxes().beep();
    if (parts_.window->isVisible()) {
      parts_.window->raise();
      parts_.window->activateWindow();
    }
    const QString question = QStringLiteral("Server ") + Q(address) + QStringLiteral(" has ") + Q(playersText) +
                             QStringLiteral(" players now. Do you want to join ?");
    // Declining leaves auto-connect stopped; it does not resume watching.
    if (!Boxes().confirm(parts_.window, question)) {
      say(QStringLiteral(" Autoconnect disabled."));
      return;
    }
  }
  // autoConnect is already inactive here, so SBPlayClick does not call stopped a second time.
  SBPlayClick();
  say(QStringLiteral(" Autoconnect disabled."));
}

void JoinController::stopped(AutoStop why) {
  parts_.timerAuto->stop();
  parts_.scan->setEnabled(true);
  setAutoCaptionRed(false);
  tray_->setCycling(false);
  const StopRule rule = RuleOf(why);
  if (rule.enableRefresh) parts_.refresh->setEnabled(true);
  // Only a stop made by the user hides the dialog.
  if (why == AutoStop::ByUser && auto_) auto_->hide();
  if (rule.unavailableBox)
    Boxes().message(parts_.window, QStringLiteral("Auto connect"),
                    QStringLiteral("Server is not avalible, autoconnect disabled."), BoxIcon::None);
  say(QStringLiteral(" Autoconnect disabled."));
  const Settings* s = settings_;
  if (rule.favouritesBack && s && s->FavAutoScan) {
    parts_.timerFav->start();
    say(QStringLiteral(" Autoscan enabled"));
  }
}

}  // namespace gavrix
