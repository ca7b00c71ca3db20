// A titled group of radio buttons with one chosen item.
#include "widgets/radio_group_qt.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace gavrix {

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 0, 4, 1);
  layout->setSpacing(6);
  layout->addStretch(1);
  connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) emit itemIndexChanged(id);
  });
}

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent) : RadioGroup(parent) {
  setTitle(title);
  setItems(items);
}

void RadioGroup::setItems(const QStringList& items) {
  const bool hadChoice = itemIndex() >= 0;
  for (QAbstractButton* b : group_->buttons()) delete b;
  auto* row = static_cast<QHBoxLayout*>(layout());
  // Tab reaches the items right after the group, wherever it was made; the chain is changed only
  // behind a widget that takes focus, so the group takes it for the moment.
  const Qt::FocusPolicy policy = focusPolicy();
  setFocusPolicy(Qt::TabFocus);
  QWidget* before = this;
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i], this);
    group_->addButton(radio, i);
    row->insertWidget(i, radio);
    QWidget::setTabOrder(before, radio);
    before = radio;
  }
  setFocusPolicy(policy);
  if (hadChoice) emit itemIndexChanged(-1);
}

QStringList RadioGroup::items() const {
  QStringList out;
  for (QAbstractButton* b : group_->buttons()) out << b->text();
  return out;
}

int RadioGroup::count() const { return static_cast<int>(group_->buttons().size()); }

int RadioGroup::itemIndex() const { return group_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
  if (index < 0 || index >= count()) {
    // An exclusive group cannot uncheck its last checked button; lift that for a moment.
    const bool hadChoice = itemIndex() >= 0;
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
    group_->setExclusive(true);
    if (hadChoice) emit itemIndexChanged(-1);
    return;
  }
  group_->button(index)->setChecked(true);
}

QAbstractButton* RadioGroup::button(int index) const { return group_->button(index); }

}  // namespace gavrix
