// The quick filter's bar.
#include "serverlist/filter_bar_qt.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace gavrix {

namespace {

constexpr int kMaxPing = 9999;

QCheckBox* Switch(const QString& caption, const QString& tip, QWidget* parent) {
  auto* box = new QCheckBox(caption, parent);
  box->setToolTip(tip);
  return box;
}

}  // namespace

FilterBar::FilterBar(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  auto* label = new QLabel(QStringLiteral("Find:"), this);
  text_ = new QLineEdit(this);
  text_->setClearButtonEnabled(true);
  text_->setPlaceholderText(QStringLiteral("Name, map, address or game"));
  text_->setToolTip(QStringLiteral("Shows the servers whose name, map, address:port or game contains every word "
                                   "typed here. Enter selects the first one; Escape clears and hides the bar."));
  label->setBuddy(text_);
  notFull_ = Switch(QStringLiteral("Not full"), QStringLiteral("Hides the servers that have no free slot"), this);
  notEmpty_ = Switch(QStringLiteral("Not empty"), QStringLiteral("Hides the servers nobody plays on"), this);
  noPassword_ = Switch(QStringLiteral("No password"), QStringLiteral("Hides the servers that ask for a password"), this);
  auto* pingLabel = new QLabel(QStringLiteral("Ping under"), this);
  pingUnder_ = new QSpinBox(this);
  pingUnder_->setRange(0, kMaxPing);
  pingUnder_->setSingleStep(10);
  pingUnder_->setSuffix(QStringLiteral(" ms"));
  // The special text shows at the minimum, so a value of 0 reads as Off.
  pingUnder_->setSpecialValueText(QStringLiteral("Off"));
  pingUnder_->setToolTip(QStringLiteral("Shows only the servers that answered faster than this; Off shows all"));
  pingLabel->setBuddy(pingUnder_);
  pingLabel->setToolTip(pingUnder_->toolTip());
  layout->addWidget(label);
  layout->addWidget(text_, 1);
  for (QWidget* w : {static_cast<QWidget*>(notFull_), static_cast<QWidget*>(notEmpty_),
                     static_cast<QWidget*>(noPassword_), static_cast<QWidget*>(pingLabel),
                     static_cast<QWidget*>(pingUnder_)})
    layout->addWidget(w);
  // Every focusable control is filtered, so Escape is caught wherever the focus sits in the bar;
  // the labels do not take the focus.
  for (QWidget* w : {static_cast<QWidget*>(text_), static_cast<QWidget*>(notFull_), static_cast<QWidget*>(notEmpty_),
                     static_cast<QWidget*>(noPassword_), static_cast<QWidget*>(pingUnder_)})
    w->installEventFilter(this);

  // Each control feeds controlChanged, which emits only when the choices differ from the last ones
  // emitted.
  connect(text_, &QLineEdit::textChanged, this, &FilterBar::controlChanged);
  connect(text_, &QLineEdit::returnPressed, this, &FilterBar::firstRowWanted);
  for (QCheckBox* box : {notFull_, notEmpty_, noPassword_})
    connect(box, &QCheckBox::toggled, this, &FilterBar::controlChanged);
  connect(pingUnder_, &QSpinBox::valueChanged, this, &FilterBar::controlChanged);
  // The bar starts hidden until open shows it.
  hide();
}

FilterChoices FilterBar::choices() const {
  FilterChoices c;
  c.text = text_->text().toStdString();
  c.notFull = notFull_->isChecked();
  c.notEmpty = notEmpty_->isChecked();
  c.noPassword = noPassword_->isChecked();
  c.pingUnder = pingUnder_->value();
  return c;
}

void FilterBar::setChoices(const FilterChoices& choices) {
  // setting_ mutes controlChanged during the setters, so a full set emits at most one
  // choicesChanged, from the call after it.
  setting_ = true;
  text_->setText(QString::fromStdString(choices.text));
  notFull_->setChecked(choices.notFull);
  notEmpty_->setChecked(choices.notEmpty);
  noPassword_->setChecked(choices.noPassword);
  pingUnder_->setValue(choices.pingUnder);
  setting_ = false;
  controlChanged();
}

void FilterBar::open() {
  show();
  // Selecting the text lets typing replace the previous filter.
  text_->setFocus(Qt::ShortcutFocusReason);
  text_->selectAll();
}

void FilterBar::clearAndClose() {
  // Default choices clear every control, emitting choicesChanged only if something had been set.
  setChoices({});
  hide();
}

void FilterBar::controlChanged() {
  if (setting_) return;
  const FilterChoices now = choices();
  // shown_ holds the choices last emitted, so a change that lands back on them emits nothing.
  if (now == shown_) return;
  shown_ = now;
  emit choicesChanged(now);
}

bool FilterBar::eventFilter(QObject* watched, QEvent* event) {
  // Escape belongs to the bar while one of its controls has the focus, not to a window key.
  if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Accepting the override keeps a window shortcut from taking Escape, so the key press reaches
    // this filter.
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    clearAndClose();
    // choicesChanged for the cleared filter, if any, is emitted before closed.
    emit closed();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gavrix
