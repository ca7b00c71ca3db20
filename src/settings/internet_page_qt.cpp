// The "Internet" settings page.
#include "settings/internet_page_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <array>

namespace gavrix {

namespace {

// Nine entries; index 8 stands for all regions.
constexpr std::array<const char*, 9> kRegions = {"US East",   "US West",   "South America", "Europe", "Asia",
                                                 "Australia", "Middle East", "Africa",      "All regions"};
// The stored region value for all regions.
constexpr int kAllRegions = 255;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// For example, index 3 gives 3, while index 8 or -1 (no current item) gives 255.
int RegionOfIndex(int index) { return index >= 0 && index < 8 ? index : kAllRegions; }
// Region 255 gives index 8, and so does any other value outside 0 to 7, such as 42.
int IndexOfRegion(int region) { return region >= 0 && region < 8 ? region : 8; }

InternetPage::InternetPage(Settings& settings, QWidget* parent) : QWidget(parent), settings_(settings) {
  // The controls are filled before they are wired, so filling them at construction writes nothing
  // back.
  build();
  load();
  wire();
}

void InternetPage::build() {
  auto* outer = new QVBoxLayout(this);
  CBInternet = new QCheckBox(QStringLiteral("Internet servers"), this);
  outer->addWidget(CBInternet);
  auto* form = new QFormLayout();
  EditMasters = new QLineEdit(this);
  EditMasters->setToolTip(QStringLiteral("host[:port], separated by commas"));
  form->addRow(QStringLiteral("Master servers:"), EditMasters);
  CBRegion = new QComboBox(this);
  for (const char* r : kRegions) CBRegion->addItem(QString::fromLatin1(r));
  form->addRow(QStringLiteral("Region:"), CBRegion);
  EditFilter = new QLineEdit(this);
  EditFilter->setPlaceholderText(QStringLiteral("\\map\\de_dust2\\empty\\1"));
  form->addRow(QStringLiteral("Extra filter:"), EditFilter);
  EditKey = new QLineEdit(this);
  // The key is masked as it is typed.
  EditKey->setEchoMode(QLineEdit::Password);
  EditKey->setToolTip(QStringLiteral("When set, the web API is asked instead of the master servers"));
  form->addRow(QStringLiteral("Steam web API key:"), EditKey);
  outer->addLayout(form);
  outer->addStretch(1);
}

void InternetPage::load() {
  // After wire, setting each control fires a handler that writes settings_, so the values are read
  // from a copy. Putting the copy back undoes the handlers' changes: trimmed text, and a stored
  // region such as 42 that the drop-down would have turned into 255.
  const Settings s = settings_;  // setting a control writes it back
  CBInternet->setChecked(s.Internet);
  EditMasters->setText(Q(s.MasterServers));
  CBRegion->setCurrentIndex(IndexOfRegion(s.MasterRegion));
  EditFilter->setText(Q(s.MasterFilter));
  EditKey->setText(Q(s.SteamApiKey));
  settings_ = s;
}

void InternetPage::wire() {
  connect(CBInternet, &QCheckBox::toggled, this, [this](bool on) { settings_.Internet = on; });
  connect(EditMasters, &QLineEdit::textChanged, this,
          [this](const QString& t) { settings_.MasterServers = t.trimmed().toStdString(); });
  connect(CBRegion, &QComboBox::currentIndexChanged, this,
          [this](int i) { settings_.MasterRegion = RegionOfIndex(i); });
  connect(EditFilter, &QLineEdit::textChanged, this,
          [this](const QString& t) { settings_.MasterFilter = t.trimmed().toStdString(); });
  // The API key is trimmed like the other texts before it is stored.
  connect(EditKey, &QLineEdit::textChanged, this,
          [this](const QString& t) { settings_.SteamApiKey = t.trimmed().toStdString(); });
}

}  // namespace gavrix
