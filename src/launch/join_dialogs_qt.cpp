// The password and auto-connect dialogs: controls, masking, presets kept
// between showings, and the password section of the settings file.
#include "launch/join_dialogs_qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSpinBox>

#include "settings/settings.h"
#include "widgets/translucency_qt.h"
#include "util/message_box_qt.h"
#include "widgets/placement_qt.h"

namespace gavrix {

namespace {

// Shows the application's window icon at 32 by 32 in a label of that fixed size; the parent owns
// the label.
QLabel* Picture(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setPixmap(QApplication::windowIcon().pixmap(32, 32));
  label->setFixedSize(32, 32);
  return label;
}

// The object name lets the button be found by name.
QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* b = new QPushButton(QString::fromLatin1(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

// Fixed-size dialog with the close button only.
void FixDialog(QDialog* d) {
  // The dialog has no maximise or minimise buttons and a fixed size, taken from the layout's size
  // hint. It must run after every widget is in the layout, or the size is fixed too small.
  d->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                    Qt::MSWindowsFixedSizeDialogHint);
  d->adjustSize();
  d->setFixedSize(d->sizeHint());
}

// With no settings given, a showing leaves translucency as it is.
void ApplyShown(QWidget* w, const Settings* settings) {
  if (settings) ApplyTranslucencyOnShow(w, settings->Trans, settings->TransLevel, ShowRule::Follow);
}

}  // namespace

// ---- Password ----

TFormPass::TFormPass(IniFile& ini, QWidget* parent) : QDialog(parent), ini_(ini) {
  setObjectName(QStringLiteral("FormPass"));
  setWindowTitle(QStringLiteral("Password"));
  Image = Picture(this);
  Label1 = new QLabel(QStringLiteral("Enter password:"), this);
  MEPass = new QLineEdit(this);
  MEPass->setObjectName(QStringLiteral("MEPass"));
  // Masked characters show as '*'.
  MEPass->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
  MEPass->setMinimumWidth(180);
  CBShowPass = new QCheckBox(QStringLiteral("Show password"), this);
  CBShowPass->setObjectName(QStringLiteral("CBShowPass"));
  BitBtn1 = Button(this, "BitBtn1", "OK");
  BitBtn2 = Button(this, "BitBtn2", "Cancel");
  // Enter in the password edit presses OK.
  BitBtn1->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Image, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(Label1, 0, 1);
  grid->addWidget(MEPass, 1, 1);
  grid->addWidget(CBShowPass, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  grid->addLayout(buttons, 3, 0, 1, 2);
  FixDialog(this);

  connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded(this, [this] { BitBtn1Click(); }); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { Guarded(this, [this] { BitBtn2Click(); }); });
  connect(CBShowPass, &QCheckBox::toggled, this, [this] { CBShowPassClick(); });

  // FormCreate: the saved state, after the settings load.
  Settings saved;
  ReadPassword(ini_, saved);
  // setChecked emits toggled only on a change, so the echo mode is set explicitly on the next
  // line; without that, an unchecked box would leave the edit unmasked.
  CBShowPass->setChecked(saved.ShowPass);
  CBShowPassClick();
  CentreOnScreen(this);
  // The saved password is placed after the show state so it appears masked or plain as that state
  // says.
  MEPass->setText(QString::fromStdString(saved.LastPass));
}

TFormPass::~TFormPass() { FormDestroy(); }

void TFormPass::FormDestroy() {
  // A fresh Settings carries only the two password fields to WritePassword. This runs in the
  // destructor body, before QObject deletes the child widgets, so MEPass and CBShowPass still
  // exist here.
  Settings s;
  s.LastPass = MEPass->text().toStdString();
  s.ShowPass = CBShowPass->isChecked();
  Guarded(parentWidget(), [&] { WritePassword(ini_, s); });
}

void TFormPass::CBShowPassClick() {
  MEPass->setEchoMode(CBShowPass->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void TFormPass::BitBtn1Click() {
  // An empty password is not accepted: focus returns to the edit and the dialog stays open.
  if (MEPass->text().isEmpty()) {
    MEPass->setFocus();
    return;
  }
  // The dialog is hidden before the signal, so a receiver that shows it again leaves it shown.
  hide();
  emit confirmed(MEPass->text());
}

void TFormPass::BitBtn2Click() {
  hide();
  emit cancelled();
}

// Escape goes through the Cancel path so that cancelled is emitted; QDialog's own reject would
// only hide.
void TFormPass::reject() { BitBtn2Click(); }

// QWidget's handler is called in place of QDialog's, which would call reject. As a result, the
// close button emits no cancelled signal and passwordGiven is left as it was.
void TFormPass::closeEvent(QCloseEvent* event) { QWidget::closeEvent(event); }

void TFormPass::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous showings come from the window system, such as restoring a minimised window. Only
  // showings made by the program reapply translucency and move focus.
  if (event->spontaneous()) return;
  ApplyShown(this, translucency_);
  MEPass->setFocus();
  // Selecting the whole text means typing replaces the saved password.
  MEPass->selectAll();
}

// ---- Auto connect ----

TFormAuto::TFormAuto(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormAuto"));
  setWindowTitle(QStringLiteral("Auto connect to "));
  Label1 = new QLabel(QStringLiteral("Connect then players:"), this);
  CB = new QComboBox(this);
  CB->setObjectName(QStringLiteral("CB"));
  CB->addItems({QStringLiteral("<="), QStringLiteral(">")});
  CB->setCurrentIndex(0);
  SPNeed = new QSpinBox(this);
  SPNeed->setObjectName(QStringLiteral("SPNeed"));
  // These are placeholders; offer sets the real range and value each time the dialog is shown.
  SPNeed->setRange(0, 64);
  SPNeed->setValue(9);
  CBAsk = new QCheckBox(QStringLiteral("Ask me before connect"), this);
  CBAsk->setObjectName(QStringLiteral("CBAsk"));
  CBPass = new QCheckBox(QStringLiteral("Password:"), this);
  CBPass->setObjectName(QStringLiteral("CBPass"));
  EditPass = new QLineEdit(this);
  EditPass->setObjectName(QStringLiteral("EditPass"));
  // The edit stays off until CBPass is ticked (CBPassClick), and choice ignores a disabled edit's
  // text.
  EditPass->setEnabled(false);
  BitBtn1 = Button(this, "BitBtn1", "OK");
  BitBtn2 = Button(this, "BitBtn2", "Cancel");
  BitBtn1->setDefault(true);
  Image1 = Picture(this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Image1, 0, 0, 2, 1, Qt::AlignTop);
  grid->addWidget(Label1, 0, 1, 1, 2);
  grid->addWidget(CB, 1, 1);
  grid->addWidget(SPNeed, 1, 2);
  grid->addWidget(CBAsk, 2, 1, 1, 2);
  grid->addWidget(CBPass, 3, 1);
  grid->addWidget(EditPass, 3, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);
  grid->addLayout(buttons, 4, 0, 1, 3);
  FixDialog(this);
  // The dialog is centred once here; offer shows it wherever it was last.
  CentreOnScreen(this);

  // OK leaves the dialog open; the controller's AutoOkClick hides it once the watch has started.
  connect(BitBtn1, &QPushButton::clicked, this, [this] { emit chosen(choice()); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { emit cancelClicked(); });
  connect(CBPass, &QCheckBox::toggled, this, [this] { CBPassClick(); });
}

void TFormAuto::CBPassClick() { EditPass->setEnabled(CBPass->isChecked()); }

void TFormAuto::offer(const QString& address, int maximum, int value) {
  setWindowTitle(QStringLiteral("Auto connect to ") + address);
  // The range is set before the value because setValue clamps to the current range. For example,
  // maximum 16 with value 20 shows 16.
  SPNeed->setRange(0, maximum);
  SPNeed->setValue(value);
  show();
  raise();
  activateWindow();
}

AutoChoice TFormAuto::choice() const {
  AutoChoice c;
  c.comparison = CB->currentText();
  c.threshold = SPNeed->value();
  // The spin box's text is kept beside its number for the status line.
  c.thresholdText = SPNeed->text();
  c.ask = CBAsk->isChecked();
  if (EditPass->isEnabled() && !EditPass->text().isEmpty()) c.password = EditPass->text().toStdString();
  return c;
}

// Escape does not hide the dialog; AutoCancelClick in the controller does.
void TFormAuto::reject() { emit cancelClicked(); }

void TFormAuto::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  // closedByButton is emitted only when the close went through; because QDialog's handler is
  // skipped, this path never reaches reject.
  if (event->isAccepted()) emit closedByButton();
}

void TFormAuto::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Translucency is reapplied only when the program shows the dialog.
  if (!event->spontaneous()) ApplyShown(this, translucency_);
}

}  // namespace gavrix
