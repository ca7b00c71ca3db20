// Joining on the real window: Play and its questions, the password dialog, and
// auto-connect against fake game servers on loopback with a short poll.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <filesystem>
#include <functional>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include "app/main_window.h"
#include "launch/game_starter_qt.h"
#include "launch/join_dialogs_qt.h"
#include "settings/ini_file.h"
#include "settings/settings.h"
#include "settings/temp_folder.h"
#include "support/fake_server.h"
#include "support/replies.h"
#include "support/scripted_boxes_qt.h"
#include "widgets/tray_qt.h"

using namespace gavrix;
using namespace gavrix::test;

namespace {

// One record per start the recording starter accepts; the tests compare the program, the split
// argument list and the working folder against the command line they expect.
struct Started {
  QString program;
  QStringList arguments;
  QString folder;
};

// Registers itself with SetStarter on construction and unregisters on destruction, so while a
// fixture lives the window's starts land in `started` instead of running a process.
struct RecordingStarter : GameStarter {
  RecordingStarter() { SetStarter(this); }
  ~RecordingStarter() override { SetStarter(nullptr); }
  // Only records the call; nothing is executed.
  void start(const QString& program, const QStringList& arguments, const QString& folder) override {
    started.push_back({program, arguments, folder});
  }
  // With `check` unset this returns an empty string, which the tests treat as "no problem". The
  // cannot-start test sets it to ProgramProblem to get real file checks.
  QString problem(const QString& program) override { return check ? check(program) : QString(); }
  // When `refusal` is non-empty, it is written through `reason` and false is returned without
  // recording anything. Otherwise the start is recorded and succeeds. `reason` is only touched on
  // refusal.
  bool tryStart(const QString& program, const QStringList& arguments, const QString& folder,
                QString* reason) override {
    if (!refusal.isEmpty()) {
      *reason = refusal;
      return false;
    }
    start(program, arguments, folder);
    return true;
  }
  std::vector<Started> started;
  std::function<QString(const QString&)> check;  // the program check; none: every program is usable
  QString refusal;                               // the system's answer to a start it refuses
};

// Builds an expected argument list from UTF-8 literals, e.g. Args({"-game", "cstrike"}) gives two
// entries.
QStringList Args(std::initializer_list<const char*> list) {
  QStringList l;
  for (const char* a : list) l << QString::fromUtf8(a);
  return l;
}

// A server reply with `players` out of a fixed maximum of 16. The password field is 0 unless
// given; the auto-connect password test passes 1.
SourceInfo Server(uint8_t players, uint8_t password = 0) {
  SourceInfo s;
  s.players = players;
  s.maxPlayers = 16;
  s.password = password;
  return s;
}

// Members are built in declaration order and destroyed in reverse. So the dialogs and the window
// go before `starter` unregisters, and before `fakes` and `boxes` are torn down.
struct Join : ::testing::Test {
  ScriptedBoxes boxes;
  RecordingStarter starter;
  FakeServers fakes;
  TempFolder folder;
  std::unique_ptr<IniFile> ini;
  SettingsModel model;
  // A reference into `model`, so a setting changed here after Make is what the window sees on its
  // next click. The cannot-start test changes launch[2].exePath between clicks this way.
  Settings& settings = model.values;
  QWidget dialog;
  std::unique_ptr<TForm1> w;
  std::unique_ptr<TFormPass> pass;
  std::unique_ptr<TFormAuto> autoDialog;

  // Every test starts with those three switches off; the stop test turns FavAutoScan back on
  // before Make. The two launch entries are what the Play tests expect split into arguments:
  // "-game cstrike" becomes "-game", "cstrike".
  void SetUp() override {
    settings.Broadcast = false;
    settings.ScanOld = false;
    settings.FavAutoScan = false;
    settings.launch[2] = {"/opt/games/hl_linux", "-game cstrike"};
    settings.launch[4] = {"/usr/bin/steam", "-applaunch 240"};
    // Opened before any test body runs. A test that rewrites the file must reopen it before Make,
    // because the password dialog reads it when Make builds it.
    ini = std::make_unique<IniFile>(folder.file("gavrix.ini"));
  }
  // Tests add their fake servers and adjust settings and ini before calling this, since it starts
  // the fakes and builds the dialogs from the current ini.
  void Make() {
    fakes.start();
    w = std::make_unique<TForm1>(0);
    w->attachSettings(&model);
    w->settingsDialog = &dialog;
    pass = std::make_unique<TFormPass>(*ini);
    autoDialog = std::make_unique<TFormAuto>();
    w->join.attachDialogs(pass.get(), autoDialog.get());
    // A 40 ms auto-connect poll keeps PumpUntil waits short. The auto-connect tests that need more
    // room between polls set 200 or 400 instead.
    w->ui.TimerAuto->setInterval(40);
    w->show();
  }
  // Tests that never call Make leave `w` null, hence the check.
  void TearDown() override {
    if (w) w->session.endpoint.close();
  }

  // A row as a decoder completes it.
  int AddRow(const std::string& code, const std::string& address, const std::string& port, int mark,
             const std::string& players = "3/16") {
    // The row gets the game code, then eight sub-items in this order: name, address, port, "7",
    // map, players, "LIN" and an empty one. Then the access icon is set. The returned index is
    // what selectRow takes.
    int r = w->session.servers.append(code, 0);
    for (const std::string& s : {std::string("name"), address, port, std::string("7"), std::string("map"), players,
                                 std::string("LIN"), std::string()})
      w->session.servers.appendSub(r, s);
    w->session.servers.setAccessIcon(r, mark);
    return r;
  }
  // Lists a fake server by asking it as the window does.
  void List(int server) {
    // Counts the rows first. The test fails if the query cannot be sent or no new row appears
    // before PumpUntil gives up.
    int before = w->session.servers.size();
    ASSERT_TRUE(w->sendInfoQueries(fakes.address(server), fakes.port(server)));
    bool listed = PumpUntil([&] { return w->session.servers.size() > before; });
    ASSERT_TRUE(listed);
  }
  // Starts watching the selected row: Auto, then OK with the given comparison and threshold.
  void Watch(const char* comparison, int threshold, bool ask = false, const char* password = nullptr) {
    // OK must leave auto-connect on, so callers select a row first. A null password leaves the
    // password box unchecked and the field untouched.
    w->SBAutoClick();
    ASSERT_TRUE(autoDialog->isVisible());
    autoDialog->CB->setCurrentText(QString::fromLatin1(comparison));
    autoDialog->SPNeed->setValue(threshold);
    autoDialog->CBAsk->setChecked(ask);
    autoDialog->CBPass->setChecked(password != nullptr);
    if (password) autoDialog->EditPass->setText(QString::fromLatin1(password));
    autoDialog->BitBtn1->click();
    ASSERT_TRUE(w->autoConnect());
  }
  // Panel 2 is where these tests read the auto-connect and autoscan status. CaptionRed tells
  // whether the Auto button's text is red, which the tests expect only while watching.
  QString Panel(int i) { return w->ui.SBar->panelText(i); }
  bool CaptionRed() { return w->ui.SBAuto->palette().color(QPalette::ButtonText) == Qt::red; }
};

TEST_F(Join, PlayStartsTheGameOfTheSelectedRowAndHides) {
  Make();
  // Five rows, one per outcome: launch[2] client, launch[4] client, an empty executable path, a
  // code with no client, and a port text with extra characters.
  AddRow("1.6", "10.0.0.5", "27015", icon::kOpen);
  AddRow("CSS", "10.0.0.6", "27016", icon::kOpen);
  AddRow("DOD", "10.0.0.7", "27015", icon::kOpen);
  AddRow("?", "10.0.0.8", "27015", icon::kOpen);
  AddRow("1.6", "10.0.0.9", "27015;quit", icon::kOpen);

  w->selectRow(0);
  w->SBPlayClick();
  ASSERT_EQ(starter.started.size(), 1u);
  EXPECT_EQ(starter.started[0].program, QStringLiteral("/opt/games/hl_linux"));
  // The launch parameters split at spaces come first, then "+connect" and "address:port". The
  // working folder is the process's current folder.
  EXPECT_EQ(starter.started[0].arguments, Args({"-game", "cstrike", "+connect", "10.0.0.5:27015"}));
  EXPECT_EQ(starter.started[0].folder, QDir::currentPath());
  EXPECT_FALSE(w->isVisible());

  // Steam as the executable, its parameters in front.
  w->show();
  w->selectRow(1);
  w->ui.Play->trigger();
  ASSERT_EQ(starter.started.size(), 2u);
  EXPECT_EQ(starter.started[1].program, QStringLiteral("/usr/bin/steam"));
  EXPECT_EQ(starter.started[1].arguments, Args({"-applaunch", "240", "+connect", "10.0.0.6:27016"}));

  // An empty path: the engine's message, nothing starts, the window stays.
  w->show();
  w->selectRow(2);
  w->SBPlayClick();
  EXPECT_EQ(starter.started.size(), 2u);
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Error"));
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("HL .exe path is empty"));
  EXPECT_TRUE(w->isVisible());

  // A code on no line: nothing starts, a box names the game, the window stays.
  w->selectRow(3);
  w->SBPlayClick();
  EXPECT_EQ(starter.started.size(), 2u);
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[1].title, QStringLiteral("Error"));
  EXPECT_EQ(boxes.shown[1].text, QStringLiteral("Cannot start the game \"?\": no game client is set for it."));
  EXPECT_TRUE(w->isVisible());

  // A port text that is no port number never reaches a command line.
  w->show();
  w->selectRow(4);
  w->SBPlayClick();
  EXPECT_EQ(starter.started.size(), 2u);
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[2].text, QStringLiteral("Bad address"));
  EXPECT_TRUE(w->isVisible());

  // No row selected: nothing at all.
  w->selectRow(-1);
  // Selection -1 means no row: no box, no start, window unchanged.
  w->SBPlayClick();
  EXPECT_EQ(starter.started.size(), 2u);
  EXPECT_TRUE(w->isVisible());
}

TEST_F(Join, PlayThatCannotStartSaysWhyBeforeAnyPasswordAndKeepsTheWindow) {
  // Four failing targets are built: a file without execute permission, a directory, a missing
  // path, and a bare name not on PATH. Only "launcher" gets owner permissions.
  TempFolder bin;
  WriteFile(bin.file("client"), "#!/bin/sh\n");  // not executable
  std::filesystem::create_directory(bin.file("folder"));
  WriteFile(bin.file("launcher"), "#!/bin/sh\n");
  std::filesystem::permissions(bin.file("launcher"), std::filesystem::perms::owner_all);
  const QByteArray oldPath = qgetenv("PATH");
  // PATH is pointed at the temporary folder, so bare names are looked up only there and the real
  // PATH is put back at the end.
  qputenv("PATH", QByteArray::fromStdString(bin.file("")));
  starter.check = ProgramProblem;
  Make();
  // The row is password-protected, yet every failing case shows its error without opening the
  // password dialog. The program check comes before the password question.
  AddRow("1.6", "10.0.0.5", "27015", icon::kPassword);
  w->selectRow(0);
  struct Case {
    std::string path;
    QString reason;
  } cases[] = {
      {bin.file("client"), QStringLiteral("Permission denied")},
      {bin.file("folder"), QStringLiteral("Is a directory")},
      {bin.file("missing"), QStringLiteral("No such file or directory")},
      {"no-such-launcher", QStringLiteral("command not found on PATH")},
  };
  for (const Case& c : cases) {
    settings.launch[2].exePath = c.path;
    // Clearing the box record per case lets each case expect exactly one box.
    boxes.shown.clear();
    w->SBPlayClick();
    ASSERT_EQ(boxes.shown.size(), 1u) << c.path;
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Error"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Cannot start \"") + QString::fromStdString(c.path) +
                                       QStringLiteral("\": ") + c.reason);
    EXPECT_FALSE(pass->isVisible()) << c.path;
    EXPECT_TRUE(w->isVisible()) << c.path;
  }
  EXPECT_TRUE(starter.started.empty());

  // A command name found on PATH is usable: the password is asked, then the
  // system refuses the start, and the box gives its reason.
  settings.launch[2].exePath = "launcher";
  boxes.shown.clear();
  w->SBPlayClick();
  EXPECT_TRUE(boxes.shown.empty());
  ASSERT_TRUE(pass->isVisible());
  // Set after the password dialog opened, so the refusal comes from tryStart at confirm time. Its
  // reason ends the box text.
  starter.refusal = QStringLiteral("Exec format error");
  pass->MEPass->setText(QStringLiteral("secret"));
  pass->BitBtn1->click();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Error"));
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Cannot start \"launcher\": Exec format error"));
  EXPECT_TRUE(w->isVisible());
  qputenv("PATH", oldPath);

  // The real starter reports the system's refusal of a file it cannot run.
  WriteFile(bin.file("junk"), std::string("\x7f\x01junk", 6));
  std::filesystem::permissions(bin.file("junk"), std::filesystem::perms::owner_all);
  // Uninstalls the recorder so Starter() gives the real starter. It finds no problem with an
  // executable file, yet reports a non-empty reason when the system will not run it. The recorder
  // is installed again afterwards.
  SetStarter(nullptr);
  QString reason;
  EXPECT_EQ(Starter().problem(QString::fromStdString(bin.file("junk"))), QString());
  EXPECT_FALSE(Starter().tryStart(QString::fromStdString(bin.file("junk")), {}, QDir::currentPath(), &reason));
  EXPECT_FALSE(reason.isEmpty());
  SetStarter(&starter);
}

TEST_F(Join, FullServerAsksFirst) {
  Make();
  AddRow("1.6", "10.0.0.5", "27015", icon::kFull);
  w->selectRow(0);
  // `answers` scripts the question's replies. No means nothing starts and the window stays; yes on
  // the next Play starts and hides it.
  boxes.answers = {false};
  w->SBPlayClick();
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].question);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Server is full.  Connect now ?"));
  EXPECT_TRUE(starter.started.empty());
  EXPECT_TRUE(w->isVisible());
  boxes.answers = {true};
  w->SBPlayClick();
  EXPECT_EQ(starter.started.size(), 1u);
  EXPECT_FALSE(w->isVisible());
}

TEST_F(Join, PasswordDialogAndThePasswordOfItsServer) {
  // A saved LastPass pre-fills the field, and ShowPass=0 starts it masked. Checking the show box
  // switches the echo mode at once.
  WriteFile(folder.file("gavrix.ini"), "[Password]\nLastPass=saved\nShowPass=0\n");
  ini = std::make_unique<IniFile>(folder.file("gavrix.ini"));
  Make();
  EXPECT_EQ(pass->MEPass->text(), QStringLiteral("saved"));
  EXPECT_EQ(pass->MEPass->echoMode(), QLineEdit::Password);
  pass->CBShowPass->setChecked(true);
  EXPECT_EQ(pass->MEPass->echoMode(), QLineEdit::Normal);

  AddRow("1.6", "10.0.0.5", "27015", icon::kPassword);
  AddRow("1.6", "10.0.0.6", "27015", icon::kOpen);
  w->selectRow(0);
  w->SBPlayClick();
  EXPECT_TRUE(pass->isVisible());
  EXPECT_TRUE(starter.started.empty());

  // An empty password confirms nothing.
  pass->MEPass->clear();
  // With an empty field OK leaves the dialog open and starts nothing.
  pass->BitBtn1->click();
  EXPECT_TRUE(pass->isVisible());
  EXPECT_TRUE(starter.started.empty());

  // Cancel: nothing starts and the next Play asks again.
  pass->BitBtn2->click();
  EXPECT_FALSE(pass->isVisible());
  w->SBPlayClick();
  EXPECT_TRUE(pass->isVisible());

  // Spaces and quotes pass through as one argument after "+password", with no quoting added.
  pass->MEPass->setText(QStringLiteral("my \"big\" pass"));
  pass->BitBtn1->click();
  EXPECT_FALSE(pass->isVisible());
  ASSERT_EQ(starter.started.size(), 1u);
  EXPECT_EQ(starter.started[0].arguments,
            Args({"-game", "cstrike", "+connect", "10.0.0.5:27015", "+password", "my \"big\" pass"}));

  // Another server never gets that password; its own server does, without asking.
  w->show();
  w->selectRow(1);
  w->SBPlayClick();
  // The kOpen row's command line ends at its address: the earlier password is not added.
  EXPECT_EQ(starter.started[1].arguments, Args({"-game", "cstrike", "+connect", "10.0.0.6:27015"}));
  w->show();
  w->selectRow(0);
  w->SBPlayClick();
  EXPECT_TRUE(pass->isVisible());  // the flag went with the last run: it asks again, pre-filled
  EXPECT_EQ(pass->MEPass->text(), QStringLiteral("my \"big\" pass"));
  pass->BitBtn1->click();
  // mid(4) skips "-game", "cstrike", "+connect" and the address, leaving only the password pair.
  EXPECT_EQ(starter.started[2].arguments.mid(4), Args({"+password", "my \"big\" pass"}));

  // The dialog's state is written when it goes.
  pass.reset();
  IniFile reread(folder.file("gavrix.ini"));
  EXPECT_EQ(reread.readString("Password", "LastPass", ""), "my \"big\" pass");
  EXPECT_TRUE(reread.readBool("Password", "ShowPass", false));
}

TEST_F(Join, AutoConnectJoinsAtTheThreshold) {
  struct Case {
    const char* comparison;
    uint8_t players;
    bool joins;
  } cases[] = {{"<=", 9, true}, {"<=", 10, false}, {">", 9, false}, {">", 10, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.comparison) + " " + std::to_string(c.players));
    // Each case gets its own fake, window and auto dialog. The window is reset at the end of the
    // iteration, before this `servers` goes out of scope.
    FakeServers servers;
    int s = servers.add("127.4.0.1", 0, AnswerInfo(Build(Server(c.players))));
    servers.start();
    fakes.start();
    w = std::make_unique<TForm1>(0);
    w->attachSettings(&model);
    w->settingsDialog = &dialog;
    autoDialog = std::make_unique<TFormAuto>();
    // No password dialog is attached; every row here is open.
    w->join.attachDialogs(nullptr, autoDialog.get());
    w->ui.TimerAuto->setInterval(200);
    starter.started.clear();
    AddRow("CSS", "127.4.0.1", std::to_string(servers.port(s)), icon::kOpen, "12/16");
    w->selectRow(0);
    Watch(c.comparison, 9);
    // The panel names the watched address and the chosen comparison and threshold.
    EXPECT_EQ(Panel(2), QString::fromLatin1(" Autoconnect to 127.4.0.1. Waiting %1 9 players.").arg(
                            QString::fromLatin1(c.comparison)));
    EXPECT_TRUE(CaptionRed());
    EXPECT_TRUE(w->join.tray().cycling());
    EXPECT_FALSE(w->ui.SBScanAll->isEnabled());
    if (c.joins) {
      ASSERT_TRUE(PumpUntil([&] { return !starter.started.empty(); }));
      EXPECT_EQ(starter.started[0].arguments.last(),
                QString::fromStdString("127.4.0.1:" + std::to_string(servers.port(s))));
      EXPECT_FALSE(w->autoConnect());
      EXPECT_FALSE(CaptionRed());
      EXPECT_FALSE(w->join.tray().cycling());
      EXPECT_EQ(Panel(2), QStringLiteral(" Autoconnect disabled."));
      EXPECT_TRUE(w->ui.SBScanAll->isEnabled());
      // The tray gets exactly one note on a join. The streamed notes are printed if the comparison
      // fails.
      EXPECT_EQ(dynamic_cast<StandInTray&>(w->join.tray()).notes,
                QStringList{QStringLiteral("Auto connect: Server 127.4.0.1 has %1 players now: joining.")
                                .arg(static_cast<int>(c.players))})
          << dynamic_cast<StandInTray&>(w->join.tray()).notes.join(u'|').toStdString();
    } else {
      // Answers keep it waiting: five polls later it has not given up.
      ASSERT_TRUE(PumpUntil([&] { return servers.count() >= 2 + 5; }));
      EXPECT_TRUE(w->autoConnect());
      // Play stays disabled for as long as the watch goes on.
      EXPECT_FALSE(w->ui.SBPlay->isEnabled());
      EXPECT_TRUE(starter.started.empty());
      EXPECT_TRUE(dynamic_cast<StandInTray&>(w->join.tray()).notes.isEmpty());
    }
    w.reset();
  }
}

TEST_F(Join, AServerThatNeverAnswersIsGivenUpAfterTheFourthPoll) {
  // A fake with no responder never answers. After four unanswered polls, auto-connect stops with a
  // box and a tray note.
  int silent = fakes.add("127.4.0.2", 0);
  Make();
  AddRow("CSS", "127.4.0.2", std::to_string(fakes.port(silent)), icon::kOpen);
  w->selectRow(0);
  // Two rounds show that a watch started after a give-up behaves the same. The second round's note
  // is appended, hence value(round).
  for (int round = 0; round < 2; ++round) {
    boxes.shown.clear();
    w->selectRow(0);
    fakes.clearReceived();  // the selection's own queries
    Watch("<=", 9);
    ASSERT_TRUE(PumpUntil([&] { return !w->autoConnect(); }));
    // The fake servers' thread may note the last poll a moment after it was sent.
    PumpUntil([&] { return fakes.count() >= 4u; });
    // Waiting 50 ms more after four polls lets a fifth poll show up, so the count check would
    // catch it.
    Pump(50);
    EXPECT_EQ(fakes.count(), 4u);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].title, QStringLiteral("Auto connect"));
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Server is not avalible, autoconnect disabled."));
    EXPECT_EQ(Panel(2), QStringLiteral(" Autoconnect disabled."));
    EXPECT_TRUE(w->ui.SBScanAll->isEnabled());
    EXPECT_TRUE(w->ui.SBRefresh->isEnabled());
    EXPECT_FALSE(w->join.tray().cycling());
    EXPECT_FALSE(CaptionRed());  // every stop ends every indicator
    EXPECT_EQ(dynamic_cast<StandInTray&>(w->join.tray()).notes.value(round),
              QStringLiteral("Auto connect: Server 127.4.0.2 does not answer: auto connect gave up."));
    // The list was emptied by the polls: put the row back for the next round.
    AddRow("CSS", "127.4.0.2", std::to_string(fakes.port(silent)), icon::kOpen);
  }
}

TEST_F(Join, TheJoinAsksAndActsOnTheRowOfTheReplyThatMetIt) {
  // The watched server answers; another server's reply is listed just before it.
  int other = fakes.add("127.4.0.4", 0, AnswerInfo(Build(Server(1))));
  int third = fakes.add("127.4.0.9", 0);
  int watched = fakes.add("127.4.0.3", 0);
  // Each poll of the watched server first sends a 15-player reply from "other" to the poller,
  // which fails "<= 4". After 20 ms it sends its own 2-player reply, which meets it, so the other
  // server's row lands first.
  fakes.setResponder(watched, [this, other](const Received& r) {
    fakes.sendFrom(other, r.fromAddress, r.fromPort, Build(Server(15)));
    QThread::msleep(20);
    return std::vector<Datagram>{Build(Server(2))};
  });
  Make();
  // One poll before the join, even on a busy machine: a second one would empty the list.
  w->ui.TimerAuto->setInterval(400);
  AddRow("CSS", "127.4.0.3", std::to_string(fakes.port(watched)), icon::kOpen);
  w->selectRow(0);

  // A reply that arrives while the question is open is listed meanwhile.
  auto listedFrom = [this](const std::string& address) {
    for (int i = 0; i < w->session.servers.size(); ++i)
      if (w->session.servers.row(i).address() == address) return true;
    return false;
  };
  bool listedDuringBox = false;
  // While the question box is open, "third" sends a reply to the window's own port. PumpUntil
  // inside the hook proves replies are still listed while the box waits.
  boxes.onBox = [this, third, &listedDuringBox, listedFrom] {
    fakes.sendFrom(third, "127.0.0.1", w->session.endpoint.localPort(), Build(Server(3)));
    listedDuringBox = PumpUntil([&] { return listedFrom("127.4.0.9"); });
  };
  boxes.answers = {false};
  Watch("<=", 4, /*ask=*/true);
  ASSERT_TRUE(PumpUntil([&] { return !w->autoConnect(); }));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Server 127.4.0.3 has 2 players now. Do you want to join ?"));
  // The question comes with one beep.
  EXPECT_EQ(boxes.beeps, 1);
  EXPECT_TRUE(listedDuringBox);
  // Declined: nothing starts, every indicator ends.
  EXPECT_TRUE(starter.started.empty());
  EXPECT_EQ(Panel(2), QStringLiteral(" Autoconnect disabled."));
  EXPECT_FALSE(w->join.tray().cycling());
  EXPECT_FALSE(CaptionRed());
  // The selected row is the watched server's, although another row came first.
  ASSERT_GE(w->selectedRow(), 0);
  // Row 0 is the other server, listed first. The selection still moved to the row of the reply
  // that met the threshold.
  EXPECT_EQ(w->session.servers.row(0).address(), "127.4.0.4");
  EXPECT_EQ(w->session.servers.row(w->selectedRow()).address(), "127.4.0.3");

  // Yes this time: the client joins the replying server.
  boxes.onBox = nullptr;
  boxes.shown.clear();
  // Reselecting the watched row before watching again; yes this time, so the client joins its
  // address and port.
  w->selectRow(w->selectedRow());
  Watch("<=", 4, /*ask=*/true);
  ASSERT_TRUE(PumpUntil([&] { return !starter.started.empty(); }));
  EXPECT_EQ(starter.started[0].arguments.last(),
            QString::fromStdString("127.4.0.3:" + std::to_string(fakes.port(watched))));
  fakes.stop();
}

TEST_F(Join, APasswordGivenForAutoConnectJoinsWithoutAsking) {
  // The reply reports 0 players with its password field set. The password typed in the auto dialog
  // goes on the command line, and the password dialog never opens.
  int s = fakes.add("127.4.0.5", 0, AnswerInfo(Build(Server(0, 1))));
  Make();
  AddRow("CSS", "127.4.0.5", std::to_string(fakes.port(s)), icon::kPassword);
  w->selectRow(0);
  Watch("<=", 9, false, "pw 1");
  ASSERT_TRUE(PumpUntil([&] { return !starter.started.empty(); }));
  EXPECT_FALSE(pass->isVisible());
  // mid(3) starts at the address, so the expected tail is address, "+password", "pw 1".
  EXPECT_EQ(starter.started[0].arguments.mid(3),
            Args({("127.4.0.5:" + std::to_string(fakes.port(s))).c_str(), "+password", "pw 1"}));
}

TEST_F(Join, StopsByTheUserByPlayAndTheDialogsButtons) {
  // With favourites autoscan on, its timer runs. Watching stops it and a user stop restores it. No
  // events are pumped between the steps, so the auto timer never fires in this test.
  settings.FavAutoScan = true;
  Make();
  AddRow("CSS", "127.4.0.6", "27015", icon::kOpen);
  AddRow("1.6", "127.4.0.7", "27016", icon::kOpen);
  w->selectRow(0);

  // Auto while watching: everything back, the favourites timer too.
  Watch("<=", 0);
  EXPECT_FALSE(w->ui.TimerFav->isActive());
  w->SBAutoClick();
  EXPECT_FALSE(w->autoConnect());
  EXPECT_FALSE(w->ui.TimerAuto->isActive());
  EXPECT_TRUE(w->ui.SBScanAll->isEnabled());
  EXPECT_TRUE(w->ui.SBRefresh->isEnabled());
  EXPECT_FALSE(CaptionRed());
  EXPECT_FALSE(w->join.tray().cycling());
  EXPECT_TRUE(w->ui.TimerFav->isActive());
  EXPECT_EQ(Panel(2), QStringLiteral(" Autoscan enabled"));

  // Play while watching joins the selected row with its own address and port.
  w->ui.SBRefresh->setEnabled(false);
  Watch("<=", 0);
  w->selectRow(1);
  w->SBPlayClick();
  EXPECT_FALSE(w->autoConnect());
  EXPECT_FALSE(w->ui.SBRefresh->isEnabled());
  EXPECT_TRUE(w->ui.SBScanAll->isEnabled());
  EXPECT_FALSE(CaptionRed());
  EXPECT_FALSE(w->join.tray().cycling());
  EXPECT_EQ(Panel(2), QStringLiteral(" Autoconnect disabled."));
  ASSERT_EQ(starter.started.size(), 1u);
  EXPECT_EQ(starter.started[0].arguments.last(), QStringLiteral("127.4.0.7:27016"));

  // Dialog presets, Cancel and the close button.
  w->show();
  w->selectRow(0);
  w->SBAutoClick();
  // The dialog's title carries the selected address. The spin box's maximum follows the row's
  // "3/16". Opening it shows " Autoscan disabled" and stops the favourites timer.
  EXPECT_EQ(autoDialog->windowTitle(), QStringLiteral("Auto connect to 127.4.0.6"));
  EXPECT_EQ(autoDialog->SPNeed->maximum(), 16);
  EXPECT_EQ(autoDialog->SPNeed->value(), 2);
  EXPECT_EQ(Panel(2), QStringLiteral(" Autoscan disabled"));
  EXPECT_FALSE(w->ui.TimerFav->isActive());
  // Cancel restarts the favourites timer; closing the window leaves it stopped, with auto-connect
  // idle in both cases.
  autoDialog->BitBtn2->click();
  EXPECT_FALSE(autoDialog->isVisible());
  EXPECT_TRUE(w->ui.TimerFav->isActive());
  w->SBAutoClick();
  autoDialog->close();
  EXPECT_FALSE(autoDialog->isVisible());
  EXPECT_FALSE(w->ui.TimerFav->isActive());
  EXPECT_EQ(w->join.autoConnect.state(), AutoState::Idle);

  // OK with no row selected beeps and keeps the dialog open.
  w->SBAutoClick();
  w->selectRow(-1);
  autoDialog->BitBtn1->click();
  EXPECT_EQ(boxes.beeps, 1);
  EXPECT_TRUE(autoDialog->isVisible());
  EXPECT_FALSE(w->autoConnect());
}

TEST_F(Join, RefreshIsEnabledByACompletedRowOnlyOutsideAScan) {
  int s = fakes.add("127.4.0.8", 0, AnswerInfo(Build(Server(1))));
  Make();
  // While a scan is marked running, a completed row does not enable Refresh. Outside a scan it
  // does. The list is cleared so the second listing starts from no rows.
  w->scan.scanningFlag = true;
  List(s);
  EXPECT_FALSE(w->ui.SBRefresh->isEnabled());
  w->scan.scanningFlag = false;
  w->session.servers.clear();
  List(s);
  EXPECT_TRUE(w->ui.SBRefresh->isEnabled());
}

}  // namespace
