// The real game starter: a detached process that outlives the program.
#include "launch/game_starter_qt.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace gavrix {

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

class DetachedStarter : public GameStarter {
 public:
  // The reason is thrown away, so a failed start goes unreported through this entry point.
  void start(const QString& program, const QStringList& arguments, const QString& workingFolder) override {
    QString reason;
    tryStart(program, arguments, workingFolder, &reason);
  }
  QString problem(const QString& program) override { return ProgramProblem(program); }
  bool tryStart(const QString& program, const QStringList& arguments, const QString& workingFolder,
                QString* reason) override {
    // startDetached leaves the child unbound to this QProcess object, so the object can be
    // destroyed at return while the game keeps running.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    if (process.startDetached()) return true;
    if (reason) *reason = process.errorString();
    return false;
  }
};

// Null means the real starter is in use; SetStarter sets it, and the pointer never owns what it
// points to.
GameStarter* installed = nullptr;

}  // namespace

QString ProgramProblem(const QString& program) {
  // An empty program is reported with the system's text for ENOENT.
  if (program.isEmpty()) return SystemReason(ENOENT);
  if (!program.contains(u'/')) {
    // A launcher such as "steam" is found on PATH, as the system would start it.
    if (QStandardPaths::findExecutable(program).isEmpty())
      return QStringLiteral("command not found on PATH");
    return {};
  }
  // The name is encoded in the local file-name encoding so the POSIX calls see the same path Qt
  // would.
  const QByteArray path = QFile::encodeName(program);
  struct stat info {};
  // The checks run in order: the path must exist, must not be a directory, and must be a regular
  // file (a device or pipe is reported as EACCES). Last, the current user needs execute
  // permission.
  if (::stat(path.constData(), &info) != 0) return SystemReason(errno);
  if (S_ISDIR(info.st_mode)) return SystemReason(EISDIR);
  if (!S_ISREG(info.st_mode)) return SystemReason(EACCES);
  if (::access(path.constData(), X_OK) != 0) return SystemReason(errno);
  return {};
}

GameStarter& Starter() {
  // The real starter is a function-local static, built on the first call and kept for the whole
  // run.
  static DetachedStarter real;
  return installed ? *installed : real;
}

void SetStarter(GameStarter* starter) { installed = starter; }

}  // namespace gavrix
