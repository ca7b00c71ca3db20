// The settings dialog's controls: the layout is the form settings_dialog_qt.ui; here the parts a
// form cannot hold (lists from the program's tables, widths from the font, header sections) and
// the members the behaviour in settings_dialog_qt.cpp uses.
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include "settings/settings_dialog_qt.h"
#include "ui_settings_dialog_qt.h"
#include "util/code_page.h"
#include "widgets/edits_qt.h"
#include "widgets/ip_edit_qt.h"

namespace gavrix {

namespace {

QString S(const char* text) { return QString::fromUtf8(text); }

// Fills a list from the program's table. The form's first page was laid out while the list was
// empty; the box forgets the sizes it took from then and measures its items.
void AddItems(QComboBox* box, auto&& texts) {
  for (std::string_view text : texts) box->addItem(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
  QEvent measureAgain(QEvent::StyleChange);
  QCoreApplication::sendEvent(box, &measureAgain);
}

// A port edit: five digits at most, wide enough for six.
void SetUpPortEdit(DigitsEdit* edit, const char* text) {
  edit->setLimit(5);
  edit->setProgramText(S(text));
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(S("000000")) + 12);
}

// Report lists: the header's sections stay where they are and, unless said, take no clicks.
void SetUpHeaders(QTreeWidget* ranges, QTreeWidget* favourites) {
  for (QTreeWidget* list : {ranges, favourites}) {
    list->header()->setSectionsMovable(false);
    list->header()->setSectionsClickable(false);
  }
  QHeaderView* h = ranges->header();
  h->setMinimumSectionSize(22);
  h->setSectionResizeMode(0, QHeaderView::Fixed);
  h->resizeSection(0, 26);
  h->setSectionResizeMode(1, QHeaderView::Stretch);
  h->setSectionResizeMode(2, QHeaderView::Stretch);
  h = favourites->header();
  h->setSectionsClickable(true);
  h->setMinimumSectionSize(40);
  h->setStretchLastSection(true);
  h->resizeSection(0, 103);
}

}  // namespace

void TSettings::buildUi() {
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  Ui::SettingsDialog form;
  form.setupUi(this);
  PageControl = form.PageControl;
  TS1 = form.TS1;
  TabSheet1 = form.TabSheet1;
  TS2 = form.TS2;
  TS3 = form.TS3;

  CBGame = form.CBGame;
  EditExe = form.EditExe;
  SBExe = form.SBExe;
  EditParam = form.EditParam;
  CBParams = form.CBParams;
  BitBtn2 = form.BitBtn2;
  BitBtn1 = form.BitBtn1;
  BBSave = form.BBSave;
  CBDclick = form.CBDclick;
  CBTrans = form.CBTrans;
  TBTrans = form.TBTrans;
  CBModern = form.CBModern;
  CBCodePage = form.CBCodePage;
  AddItems(CBGame, kLaunchGames);
  AddItems(CBCodePage, kCodePageCaptions);
  BitBtn2->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));

  GB2 = form.GB2;
  QCheckBox* games[kGameFlagCount] = {form.CBHL1, form.CBHL2, form.CBCS15, form.CBCS16, form.CBCSS,  form.CBCZ,
                                      form.CBDOD, form.CBDODS, form.CBGMOD, form.CBTF,  form.CBTF2};
  std::copy(std::begin(games), std::end(games), CBGames);

  CBBroadcast = form.CBBroadcast;
  EditBPorts = form.EditBPorts;
  EditBPorts->setFixedWidth(EditBPorts->fontMetrics().horizontalAdvance(S("27015-27020, 27215")) + 16);
  CBOld = form.CBOld;
  LWranges = form.LWranges;
  SpeedButton1 = form.SpeedButton1;
  SpeedButton2 = form.SpeedButton2;
  IPE1 = form.IPE1;
  IPE2 = form.IPE2;
  SBDel = form.SBDel;
  SBAdd = form.SBAdd;
  SpeedButton3 = form.SpeedButton3;
  CSport = form.CSport;
  HLTVport = form.HLTVport;
  SetUpPortEdit(CSport, "27015");
  SetUpPortEdit(HLTVport, "27020");
  SEDelay = form.SEDelay;

  LVFav = form.LVFav;
  CBAutoUpdate = form.CBAutoUpdate;
  SEUpdInterval = form.SEUpdInterval;
  EditHost = form.EditHost;
  MEPort = form.MEPort;
  SetUpPortEdit(MEPort, "27015");
  SpeedButton5 = form.SpeedButton5;
  SpeedButton4 = form.SpeedButton4;
  SetUpHeaders(LWranges, LVFav);
}

}  // namespace gavrix
