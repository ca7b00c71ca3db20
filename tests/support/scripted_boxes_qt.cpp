// Scripted message boxes and event-loop helpers for widget tests.
#include "scripted_boxes_qt.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace gavrix::test {

// The box is recorded before onBox runs, so onBox already finds it last in shown.
void ScriptedBoxes::message(QWidget*, const QString& title, const QString& text, BoxIcon icon) {
  shown.push_back({title, text, icon, false});
  if (onBox) onBox();
}

// Answers are used front first, one per confirm; once the script runs out, every confirm says Yes.
bool ScriptedBoxes::confirm(QWidget*, const QString& text) {
  shown.push_back({QStringLiteral("Confirm"), text, BoxIcon::None, true});
  if (onBox) onBox();
  if (answers.empty()) return true;
  bool a = answers.front();
  answers.pop_front();
  return a;
}

// Only the filter is recorded and onBox does not run; with no scripted file the empty string
// returned reads as cancelled.
QString ScriptedBoxes::openFile(QWidget*, const QString& filter) {
  filters << filter;
  if (files.empty()) return {};
  QString f = files.front();
  files.pop_front();
  return f;
}

QString ScriptedBoxes::askText(QWidget*, const QString& title, const QString& prompt) {
  shown.push_back({title, prompt, BoxIcon::None, true});
  if (onBox) onBox();
  if (texts.empty()) return {};
  QString t = texts.front();
  texts.pop_front();
  return t;
}

// pred is checked once more after the loop, so a condition met during the last turn still counts;
// each turn handles events for up to 5 ms and then sleeps 1 ms.
bool PumpUntil(const std::function<bool()>& pred, int ms) {
  QElapsedTimer t;
  t.start();
  while (!pred() && t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return pred();
}

// Unlike PumpUntil, this always runs the full ms.
void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
}

}  // namespace gavrix::test
