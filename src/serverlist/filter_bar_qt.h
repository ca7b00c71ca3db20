// The bar above the server list that sets the quick filter: a text field, the switches
// "Not full", "Not empty", "No password" and the "Ping under" cap. Hidden until opened;
// Escape clears and hides it; Enter in the text field asks for the first shown row.
#pragma once

#include <QWidget>

#include "serverlist/server_filter.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;

namespace gavrix {

class FilterBar : public QWidget {
  Q_OBJECT

 public:
  explicit FilterBar(QWidget* parent = nullptr);

  FilterChoices choices() const;
  // Sets the controls; emits choicesChanged once when they differ from what was shown.
  void setChoices(const FilterChoices& choices);

  // Shows the bar with the text field focused and its text selected, so typing replaces it.
  void open();
  // Clears every choice and hides the bar.
  void clearAndClose();

  QLineEdit* textField() const { return text_; }
  QCheckBox* notFullBox() const { return notFull_; }
  QCheckBox* notEmptyBox() const { return notEmpty_; }
  QCheckBox* noPasswordBox() const { return noPassword_; }
  QSpinBox* pingUnderBox() const { return pingUnder_; }

 signals:
  void choicesChanged(const gavrix::FilterChoices& choices);
  // Enter in the text field: select the first shown row.
  void firstRowWanted();
  // The bar was cleared and hidden with Escape.
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void controlChanged();

  QLineEdit* text_;
  QCheckBox* notFull_;
  QCheckBox* notEmpty_;
  QCheckBox* noPassword_;
  QSpinBox* pingUnder_;
  FilterChoices shown_;
  bool setting_ = false;  // setChoices is moving the controls
};

}  // namespace gavrix
