// A titled group of radio buttons with one chosen item.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;

namespace gavrix {

// A titled group of radio buttons with one chosen item (or none).
class RadioGroup : public QGroupBox {
  Q_OBJECT
  // The items' captions, so a Designer form can set them.
  Q_PROPERTY(QStringList items READ items WRITE setItems)

 public:
  // An untitled group without items.
  explicit RadioGroup(QWidget* parent = nullptr);
  RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);

  // Replaces the items, one radio button each, and chooses none.
  void setItems(const QStringList& items);
  QStringList items() const;

  int count() const;
  // The chosen item, -1 for none.
  int itemIndex() const;
  // Chooses an item, or none with -1 (out-of-range values also choose none). Emits
  // itemIndexChanged when the choice changes, never itemClicked.
  void setItemIndex(int index);
  QAbstractButton* button(int index) const;

 signals:
  // The user clicked an item (also a click on the item already chosen).
  void itemClicked(int index);
  // The chosen item changed, by a click or by setItemIndex (-1: none is chosen now).
  void itemIndexChanged(int index);

 private:
  QButtonGroup* group_;
};

}  // namespace gavrix
