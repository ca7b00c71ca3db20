// Keys of the main window and the address copy.
#include "app/shortcuts.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QToolButton>

#include "app/main_window.h"
#include "util/message_box_qt.h"

namespace gavrix {

QString SelectedServerAddress(const TForm1& form) { return form.serverList.selectedAddress(); }

namespace {

// A window key that clicks a button. It lives on the window, not on the
// button, so a caption the button takes later ("Wait 3") does not take the
// key away; it is on only while the button is enabled, as a button's own key
// would be, so that a disabled Stop leaves Escape to the focused control.
class ButtonKey : public QObject {
 public:
  ButtonKey(QWidget* window, QToolButton* button, const QKeySequence& key)
      : QObject(button), button_(button), shortcut_(new QShortcut(key, window)) {
    shortcut_->setContext(Qt::WindowShortcut);
    shortcut_->setEnabled(button->isEnabled());
    button->installEventFilter(this);
    connect(shortcut_, &QShortcut::activated, this, [this] {
      if (button_->isEnabled()) button_->click();
    });
  }
  ~ButtonKey() override { delete shortcut_.data(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == button_ && event->type() == QEvent::EnabledChange && shortcut_)
      shortcut_->setEnabled(button_->isEnabled());
    return false;
  }

 private:
  QToolButton* button_;
  QPointer<QShortcut> shortcut_;
};

}  // namespace

void AddShortcuts(TForm1& form) {
  MainWindowUi& ui = form.ui;
  // A button's key works only while the button is enabled.
  new ButtonKey(&form, ui.SBScanAll, QKeySequence(Qt::Key_F5));
  new ButtonKey(&form, ui.SBStop, QKeySequence(Qt::Key_Escape));

  // One action: the popup's item shows the key, the list answers it.
  ui.PMSCopy->setShortcut(QKeySequence::Copy);
  ui.PMSCopy->setShortcutContext(Qt::WidgetShortcut);
  ui.PMSCopy->setShortcutVisibleInContextMenu(true);
  ui.LW->addAction(ui.PMSCopy);
  QObject::connect(ui.PMSCopy, &QAction::triggered, &form, [&form] { form.serverList.PMSCopyClick(); });

  // Enter on a selected row plays it, as the Play button would while it is enabled.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    auto* enter = new QShortcut(QKeySequence(key), ui.LW);
    enter->setContext(Qt::WidgetShortcut);
    QObject::connect(enter, &QShortcut::activated, &form, [&form] {
      if (form.selectedRow() >= 0 && form.ui.SBPlay->isEnabled()) Guarded(&form, [&form] { form.SBPlayClick(); });
    });
  }
}

}  // namespace gavrix
