// Joining games: the launcher (Play and every way into it), the password
// prompt and auto-connect with its poll timer and join check. The main window
// hands it the controls and models it works on and follows its signals.
#pragma once

#include <QObject>
#include <QPointer>
#include <optional>
#include <string>

#include "launch/auto_connect.h"
#include "launch/command_line.h"
#include "launch/join_dialogs_qt.h"
#include "settings/settings.h"

class QTimer;
class QToolButton;
class QWidget;

namespace gavrix {

class RowSelection;
class ScanEngine;
class ServerListModel;
class TFormAuto;
class TFormPass;
class Tray;
struct Settings;

// The main window's controls and the scan's list and engine that joining works on.
struct JoinControls {
  QWidget* window = nullptr;  // the main window: hidden after a join, parent of boxes
  QToolButton* scan = nullptr;
  QToolButton* refresh = nullptr;
  QToolButton* autoButton = nullptr;
  QToolButton* play = nullptr;
  QTimer* timerFav = nullptr;
  QTimer* timerAuto = nullptr;  // the poll, 5000 ms
  ServerListModel* servers = nullptr;  // emptied before each poll
  RowSelection* selection = nullptr;
  ScanEngine* engine = nullptr;  // the poll's info queries
};

class JoinController : public QObject {
  Q_OBJECT

 public:
  explicit JoinController(QObject* parent = nullptr);
  // The controls and models it works on; given once, before any handler runs.
  void setControls(const JoinControls& controls) { parts_ = controls; }
  // The settings it reads (launch table, auto-scan); until given there is nothing to start.
  void setSettings(const Settings* settings) { settings_ = settings; }

  // The dialogs, once they exist; until then Play and Auto need none of them.
  void attachDialogs(TFormPass* pass, TFormAuto* autoDialog);
  // The notification-area icon; a stand-in until one is given.
  void setTray(Tray* tray);
  Tray& tray() { return *tray_; }

  AutoConnect autoConnect;
  // The last password given and the server it was given for.
  std::optional<GivenPassword> password;
  bool passwordGiven = false;

  void SBPlayClick();
  void SBAutoClick();
  void TimerAutoTimer();
  // Join check: a listed info reply completed row `row`.
  void JoinCheck(int row, const std::string& address, const std::string& playersText);

  // Auto-connect dialog.
  // OK in the auto-connect dialog: watch the selected row by the choice made there.
  void AutoOkClick(const AutoChoice& choice);
  void AutoCancelClick();
  void AutoClosed();
  // Password dialog.
  void PassConfirmed(const QString& text);
  void PassCancelled();

 signals:
  // A text for a panel of the status bar.
  void status(int panel, const QString& text);
  // A poll's send failed.
  void networkError();

 private:
  // Every stop: poll off, Scan on, Auto caption black, tray still; then what the stop's rule adds.
  void stopped(AutoStop why);
  // The program to start for a row of game code, or nothing after its error
  // box (no launch entry, an empty path, a path that cannot be started).
  std::optional<LaunchEntry> usableLaunch(const std::string& code);
  void startError(const QString& program, const QString& reason);
  void setAutoCaptionRed(bool red);
  void say(const QString& text) { emit status(2, text); }

  JoinControls parts_;
  const Settings* settings_ = nullptr;
  QPointer<TFormPass> pass_;
  QPointer<TFormAuto> auto_;
  AutoChoice choice_;  // the last OK's choice: the join rule while watching
  Tray* tray_;
};

}  // namespace gavrix
