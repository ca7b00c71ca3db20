// Starting the game client, behind a seam: tests see the program, its
// arguments and its working folder, and nothing starts.
#pragma once

#include <QString>
#include <QStringList>

namespace gavrix {

class GameStarter {
 public:
  virtual ~GameStarter() = default;
  // Starts program detached; whether it starts is not examined.
  virtual void start(const QString& program, const QStringList& arguments, const QString& workingFolder) = 0;
  // Why program cannot be started, in the system's words; empty when it can.
  // A starter that starts nothing real finds every program usable.
  virtual QString problem(const QString& program) {
    (void)program;
    return {};
  }
  // Starts program detached; false, with the system's reason in *reason, when
  // the system refuses to start it.
  virtual bool tryStart(const QString& program, const QStringList& arguments, const QString& workingFolder,
                        QString* reason) {
    (void)reason;
    start(program, arguments, workingFolder);
    return true;
  }
};

// Why program is not an executable file, in the system's words ("No such file
// or directory", "Permission denied", "Is a directory"); empty when it is one.
// A bare command name (no "/") is looked up on PATH.
QString ProgramProblem(const QString& program);

// The starter in use: the real one unless a test installed another.
GameStarter& Starter();
// Installs a starter (nullptr restores the real one); the caller keeps ownership.
void SetStarter(GameStarter* starter);

}  // namespace gavrix
