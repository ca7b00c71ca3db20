// A titled group of radio buttons with one chosen item.
#include "widgets/radio_group_qt.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

namespace gavrix {

RadioGroup::RadioGroup(const QString& title, const QStringList& items, QWidget* parent)
    : QGroupBox(title, parent), group_(new QButtonGroup(this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(6, 0, 4, 1);
  layout->setSpacing(6);
  for (int i = 0; i < items.size(); ++i) {
    auto* radio = new QRadioButton(items[i], this);
    group_->addButton(radio, i);
    layout->addWidget(radio);
  }
  layout->addStretch(1);
  connect(group_, &QButtonGroup::idClicked, this, &RadioGroup::itemClicked);
  connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) emit itemIndexChanged(id);
  });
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
