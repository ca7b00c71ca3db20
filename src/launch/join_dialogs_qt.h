// The password dialog TFormPass and the auto-connect dialog TFormAuto. Both
// live for the whole run and are only shown and hidden; the join controller
// acts on what they report.
#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace gavrix {

class IniFile;
struct Settings;

class TFormPass : public QDialog {
  Q_OBJECT

 public:
  // Reads section Password of ini (FormCreate); writes it back when destroyed.
  explicit TFormPass(IniFile& ini, QWidget* parent = nullptr);
  ~TFormPass() override;

  // The settings whose Trans and TransLevel each showing applies.
  void setTranslucencySource(const Settings* settings) { translucency_ = settings; }

  QLabel* Image = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* MEPass = nullptr;
  QCheckBox* CBShowPass = nullptr;
  QPushButton* BitBtn1 = nullptr;  // OK
  QPushButton* BitBtn2 = nullptr;  // Cancel

  void BitBtn1Click();
  void BitBtn2Click();
  void CBShowPassClick();

 signals:
  // OK with a password in the edit; the dialog has closed.
  void confirmed(const QString& password);
  // Cancel (or Escape); the dialog has closed.
  void cancelled();

 protected:
  void showEvent(QShowEvent* event) override;
  // The close button only closes.
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void FormDestroy();
  IniFile& ini_;
  const Settings* translucency_ = nullptr;  // Trans and TransLevel, applied at each showing
};

// What the auto-connect dialog's OK hands to the join controller.
struct AutoChoice {
  QString comparison = QStringLiteral("<=");  // "<=" or ">"
  int threshold = 0;
  QString thresholdText;  // the threshold as the dialog shows it
  bool ask = false;       // ask before joining
  std::optional<std::string> password;  // when the password edit is on and holds a text
};

class TFormAuto : public QDialog {
  Q_OBJECT

 public:
  explicit TFormAuto(QWidget* parent = nullptr);

  // The settings whose Trans and TransLevel each showing applies.
  void setTranslucencySource(const Settings* settings) { translucency_ = settings; }

  QLabel* Label1 = nullptr;
  QComboBox* CB = nullptr;       // join comparison "<=" or ">"
  QSpinBox* SPNeed = nullptr;    // join threshold
  QCheckBox* CBAsk = nullptr;    // "Ask me before connect"
  QCheckBox* CBPass = nullptr;   // "Password:"
  QLineEdit* EditPass = nullptr;
  QPushButton* BitBtn1 = nullptr;  // OK
  QPushButton* BitBtn2 = nullptr;  // Cancel
  QLabel* Image1 = nullptr;

  void CBPassClick();
  // Shows the dialog for the server at address, the threshold's range and value preset.
  void offer(const QString& address, int maximum, int value);
  // The choice the controls hold now.
  AutoChoice choice() const;

 signals:
  // OK, with the choice made.
  void chosen(const AutoChoice& choice);
  void cancelClicked();
  // Closed with the window's close button.
  void closedByButton();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  const Settings* translucency_ = nullptr;  // Trans and TransLevel, applied at each showing
};

}  // namespace gavrix
