// The settings dialog's Steam buttons: the launch table filled from the games
// Steam has installed, and Steam's favourites brought into the favourites list.
#include <QBoxLayout>
#include <QCheckBox>
#include <QPushButton>
#include <QToolButton>

#include "settings/settings_dialog_qt.h"
#include "steam/steam_favourites.h"
#include "util/message_box_qt.h"

namespace gavrix {

namespace {

// The box layout under root that holds widget, with the widget's place in it; null when none does.
QBoxLayout* BoxHolding(QLayout* root, const QWidget* widget, int& place) {
  if (!root) return nullptr;
  for (int i = 0; i < root->count(); ++i) {
    QLayoutItem* item = root->itemAt(i);
    if (item->widget() == widget) {
      place = i;
      return qobject_cast<QBoxLayout*>(root);
    }
    if (QBoxLayout* inner = BoxHolding(item->layout(), widget, place)) return inner;
  }
  return nullptr;
}

// Puts added right after anchor in the row or column that holds it; at the end
// of the page's layout when anchor is not in a row or column.
void PlaceAfter(QWidget* page, const QWidget* anchor, QWidget* added) {
  int place = -1;
  if (QBoxLayout* box = BoxHolding(page->layout(), anchor, place)) box->insertWidget(place + 1, added);
  else if (page->layout()) page->layout()->addWidget(added);
}

}  // namespace

void TSettings::buildSteamButtons() {
  BSteam = new QPushButton(QStringLiteral("Steam"), TS1);
  BSteam->setToolTip(QStringLiteral("Start every game Steam has installed through Steam"));
  PlaceAfter(TS1, SBExe, BSteam);
  BImportSteam = new QPushButton(QStringLiteral("Import from Steam"), TS3);
  BImportSteam->setToolTip(QStringLiteral("Add the favourite servers of Steam's server browser"));
  // Below the auto scan controls, at the foot of their column.
  int place = -1;
  if (QBoxLayout* side = BoxHolding(TS3->layout(), CBAutoUpdate, place)) side->addWidget(BImportSteam);
  else PlaceAfter(TS3, SpeedButton4, BImportSteam);

  connect(BSteam, &QPushButton::clicked, this, [this] { Guarded(this, [this] { BSteamClick(); }); });
  connect(BImportSteam, &QPushButton::clicked, this, [this] { Guarded(this, [this] { BImportSteamClick(); }); });
}

QString TSettings::fillLaunchFromSteam(steam::FillMode mode) {
  const std::string text = steam::FillLaunchFromSteam(settings.launch, mode, steamEnvironment());
  // The edits show the stored entry again: nothing is left to save.
  showLaunchEntry();
  BBSave->setEnabled(false);
  return QString::fromStdString(text);
}

void TSettings::BSteamClick() {
  const QString text = fillLaunchFromSteam(steam::FillMode::EveryInstalled);
  Boxes().message(this, QStringLiteral("Steam"), text, BoxIcon::Information);
}

void TSettings::BImportSteamClick() {
  const std::string text = steam::ImportSteamFavourites(settings.favourites, steamEnvironment());
  fillFavourites(selectedFavourite());
  Boxes().message(this, QStringLiteral("Steam"), QString::fromStdString(text), BoxIcon::Information);
}

}  // namespace gavrix
