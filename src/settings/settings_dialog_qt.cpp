// The settings dialog's behaviour: the model's values shown, the launch part,
// transparency, the range editor and the favourites editor.
#include "settings/settings_dialog_qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <numeric>
#include <utility>

#include "settings/ini_file.h"
#include "settings/internet_page_qt.h"
#include "util/code_page.h"
#include "util/message_box_qt.h"
#include "util/text.h"
#include "widgets/edits_qt.h"
#include "widgets/ip_edit_qt.h"
#include "widgets/placement_qt.h"
#include "widgets/translucency_qt.h"

namespace gavrix {

namespace {

// Reads the std::string bytes as UTF-8; the string_view overload below passes the length
// explicitly, so the view needs no terminating NUL.
QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string Std(const QString& text) { return text.toStdString(); }

// Bounds of the favourites host column width; favWidthResized pulls any resize back into 70..110.
constexpr int kFavWidthMin = 70;
constexpr int kFavWidthMax = 110;

// Open-file filter of each launch index: Half-Life engine games, then Source games.
const QString kHlFilter = QStringLiteral("Half-Life (hl.exe)|HL.EXE");
const QString kHl2Filter = QStringLiteral("Half-Life2 (hl2.exe)|HL2.EXE");
// One pointer per launch index, in the order of kLaunchGames: HL, CS1.5, CS1.6, CZERO, DOD and TFC
// get the hl.exe filter, while CSS, HL2, DODS, GMOD and TF2 get the hl2.exe filter.
const QString* const kExeFilters[kLaunchCount] = {&kHlFilter,  &kHlFilter,  &kHlFilter,  &kHlFilter,
                                                  &kHl2Filter, &kHl2Filter, &kHlFilter,  &kHl2Filter,
                                                  &kHl2Filter, &kHlFilter,  &kHl2Filter};

// Shows the standard error box, captioned "Error" with the error icon, over the given widget.
void Error(QWidget* parent, const char* text) {
  Boxes().message(parent, QStringLiteral("Error"), QString::fromUtf8(text), BoxIcon::Error);
}

// A port the program can send to: 1 to 65535, read as the senders read it.
bool UsablePort(const QString& text) { return IsUsablePort(Std(text)); }

}  // namespace

// The controls are built first, then the Internet page, which takes the same settings as the other
// pages and becomes the last tab.
TSettings::TSettings(SettingsModel& m, QWidget* parent) : QDialog(parent), model(m), settings(m.values) {
  buildUi();
  TSInternet = new InternetPage(settings, PageControl);
  PageControl->addTab(TSInternet, QStringLiteral("Internet"));
  // Signals are connected before FormCreate fills the controls, so the setters there already run
  // the handlers; FormCreate therefore restores several fields afterwards.
  wire();
  buildSteamButtons();
  // Centred on the screen the dialog opens on.
  adjustSize();
  CentreOnScreen(this);
  FormCreate();
}

void TSettings::wire() {
  // Turns a member-function pointer into a slot that runs the handler through Guarded for this
  // dialog.
  auto guard = [this](auto handler) {
    return [this, handler] { Guarded(this, [this, handler] { (this->*handler)(); }); };
  };
  // Main page.
  connect(CBGame, &QComboBox::currentIndexChanged, this, guard(&TSettings::CBGameChange));
  connect(SBExe, &QToolButton::clicked, this, guard(&TSettings::SBExeClick));
  connect(BBSave, &QPushButton::clicked, this, guard(&TSettings::BBSaveClick));
  // BitBtn1 restores the default parameters of the chosen game; BitBtn2 appends the chosen
  // ready-made parameter.
  connect(BitBtn1, &QPushButton::clicked, this, guard(&TSettings::BitBtn1Click));
  connect(BitBtn2, &QPushButton::clicked, this, guard(&TSettings::BitBtn2Click));
  // Typed keys are caught in eventFilter to enable Save; textEdited covers the other kinds of
  // edit.
  EditParam->installEventFilter(this);
  // Changes that are no typed character (Delete, paste, cut, undo) are pending changes too.
  connect(EditParam, &QLineEdit::textEdited, this, [this] { BBSave->setEnabled(true); });
  connect(CBDclick, &QCheckBox::toggled, this, [this](bool on) { settings.DoubleClick = on; });
  connect(CBTrans, &QCheckBox::toggled, this, guard(&TSettings::CBTransClick));
  connect(TBTrans, &QSlider::valueChanged, this, guard(&TSettings::TBTransChange));
  // The modern-server flag and the code page both go through setReplyOptions, each passing the
  // other's current value from settings.
  connect(CBModern, &QCheckBox::toggled, this, [this](bool on) { model.setReplyOptions(on, settings.TextCodePage); });
  connect(CBCodePage, &QComboBox::currentIndexChanged, this, [this](int i) {
    // Index -1 (an empty combo or no choice) and any index beyond the offered list are ignored.
    if (i < 0 || i >= static_cast<int>(std::size(kOfferedCodePages))) return;
    model.setReplyOptions(settings.ModernServers, static_cast<int>(kOfferedCodePages[i]));
  });
  // A favourite is only appended: the selected row stays where it is.
  connect(&model, &SettingsModel::favouritesChanged, this, [this] { fillFavourites(selectedFavourite()); });

  // Games page: the decoders ask the settings when a reply arrives.
  for (int g = 0; g < kGameFlagCount; ++g)
    connect(CBGames[g], &QCheckBox::toggled, this, [this, g](bool on) { settings.games[static_cast<size_t>(g)] = on; });

  // Scan settings page.
  connect(CBBroadcast, &QCheckBox::toggled, this, [this](bool on) { settings.Broadcast = on; });
  connect(EditBPorts, &QLineEdit::editingFinished, this, guard(&TSettings::EditBPortsExit));
  connect(CBOld, &QCheckBox::toggled, this, [this](bool on) { settings.ScanOld = on; });
  // Only changes to the check mark in column 0 are copied back. filling_ mutes the changes that
  // the fill code causes, and the bound check covers rows that settings.ranges does not hold yet.
  connect(LWranges, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    const int row = LWranges->indexOfTopLevelItem(item);
    if (filling_ || column != 0 || row < 0 || row >= static_cast<int>(settings.ranges.size())) return;
    settings.ranges[static_cast<size_t>(row)].checked = item->checkState(0) == Qt::Checked;
  });
  // SpeedButton1 moves the selected range up, SpeedButton2 moves it down, and SpeedButton3 derives
  // the To address from the From address.
  connect(SpeedButton1, &QToolButton::clicked, this, guard(&TSettings::SpeedButton1Click));
  connect(SpeedButton2, &QToolButton::clicked, this, guard(&TSettings::SpeedButton2Click));
  connect(SBAdd, &QPushButton::clicked, this, guard(&TSettings::SBAddClick));
  connect(SBDel, &QPushButton::clicked, this, guard(&TSettings::SBDelClick));
  connect(SpeedButton3, &QToolButton::clicked, this, guard(&TSettings::SpeedButton3Click));
  // Both scan-port edits use the same wiring; each accepted* member holds the text that was in
  // force when its edit was last left.
  wirePortEdit(CSport, settings.CSPort, acceptedCSPort_);
  wirePortEdit(HLTVport, settings.HLTVPort, acceptedHLTVPort_);
  connect(SEDelay, &QSpinBox::valueChanged, this, [this](int v) { settings.Delay = v; });

  // Favorites page.
  connect(SpeedButton4, &QPushButton::clicked, this, guard(&TSettings::SpeedButton4Click));
  connect(SpeedButton5, &QPushButton::clicked, this, guard(&TSettings::SpeedButton5Click));
  connect(EditHost, &QLineEdit::textChanged, this, guard(&TSettings::EditHostChange));
  connect(LVFav->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { Guarded(this, [this, column] { LVFavColumnClick(column); }); });
  connect(LVFav->header(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    if (logical == 0) favWidthResized(size);
  });
  connect(CBAutoUpdate, &QCheckBox::toggled, this, guard(&TSettings::CBAutoUpdateClick));
  connect(SEUpdInterval, &QSpinBox::valueChanged, this, guard(&TSettings::SEUpdIntervalChange));

  connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) {
    settings.CurPage = page;
    if (isVisible()) pageShown(page);
  });
}

// The slots keep references to stored and accepted, so both must live as long as the edit's
// connections.
void TSettings::wirePortEdit(DigitsEdit* edit, std::string& stored, std::string& accepted) {
  // The scan reads each change at once; a text that is no port never reaches the settings.
  connect(edit, &QLineEdit::textChanged, this, [&stored](const QString& t) {
    // Typing "2701" and then "27015" stores both texts; "70000" is outside 1..65535, so the last
    // stored text stays. An empty text is stored.
    if (t.isEmpty() || UsablePort(t)) stored = Std(t);
  });
  // Leaving the edit with such a text puts back what it held when it was last left.
  connect(edit, &QLineEdit::editingFinished, this, [this, edit, &stored, &accepted] {
    const QString text = edit->text();
    // A text equal to the accepted one passes even when it is no usable port. This way a value
    // kept from the file does not raise the box each time the edit is left.
    if (text.isEmpty() || UsablePort(text) || Std(text) == accepted) {
      accepted = Std(text);
      return;
    }
    edit->setProgramText(Q(accepted));
    // Assigned here directly, because the textChanged handler skips an accepted text that is no
    // usable port.
    stored = accepted;
    Error(this, "Bad port");
  });
}

// ---- The values shown ----

void TSettings::FormCreate() {
  // The copy is taken first because every setter below runs a handler that may overwrite fields of
  // settings.
  const Settings s = settings;  // the model's values; the controls' handlers write them back as they are set
  {
    // The signal is blocked so that CBGameChange does not run. CurItem keeps the stored number
    // even when the combo cannot show it; launchIndex would turn such a number into -1.
    const QSignalBlocker quiet(CBGame);
    CBGame->setCurrentIndex(s.CurItem);
  }
  settings.CurItem = s.CurItem;
  showLaunchEntry();
  CSport->setProgramText(Q(s.CSPort));
  // The resize reaches favWidthResized, which clamps it: a stored 200 is shown and stored as 110.
  LVFav->header()->resizeSection(0, s.FavWidth);
  HLTVport->setProgramText(Q(s.HLTVPort));
  // The stored bytes stay as they are, whatever the edits can show.
  settings.CSPort = acceptedCSPort_ = s.CSPort;
  settings.HLTVPort = acceptedHLTVPort_ = s.HLTVPort;
  CBOld->setChecked(s.ScanOld);
  SEDelay->setValue(s.Delay);
  CBAutoUpdate->setChecked(s.FavAutoScan);
  SEUpdInterval->setValue(s.UpdInterval);
  // A Qt page control always shows a page: "none" shows the first, and stays
  // "none" in the file until the user picks a page.
  PageControl->setCurrentIndex(s.CurPage >= 0 ? s.CurPage : 0);
  // currentChanged has already written CurPage; a stored "none" is put back here, and any other
  // value becomes the page actually shown.
  settings.CurPage = s.CurPage >= 0 ? PageControl->currentIndex() : kNoSelection;
  CBBroadcast->setChecked(s.Broadcast);
  EditBPorts->setText(Q(s.BroadcastPorts));
  CBDclick->setChecked(s.DoubleClick);
  CBModern->setChecked(s.ModernServers);
  // A code page that is not offered leaves the combo as it is, so no handler changes TextCodePage.
  for (size_t i = 0; i < std::size(kOfferedCodePages); ++i)
    if (static_cast<int>(kOfferedCodePages[i]) == s.TextCodePage) CBCodePage->setCurrentIndex(static_cast<int>(i));
  // The dialog starts at the stored level; each showing applies it again.
  SetTranslucencyLevel(this, s.TransLevel);
  CBTrans->setChecked(s.Trans);
  // The slider can be used only while translucency is on; CBTransClick keeps it that way.
  TBTrans->setEnabled(s.Trans);
  for (int g = 0; g < kGameFlagCount; ++g) CBGames[g]->setChecked(s.games[static_cast<size_t>(g)]);
  CBParams->clear();
  for (const std::string& p : s.params) CBParams->addItem(Q(p));
  // At index -1 currentText is empty, so BitBtn2Click does nothing until the user picks an entry.
  CBParams->setCurrentIndex(-1);  // nothing chosen until the user picks an entry
  fillRanges();
  fillFavourites();
  TSInternet->load();
}

// ---- Showing ----

void TSettings::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (event->spontaneous()) return;  // restored from minimised: not a new showing
  FormShow();
  // Runs the handler of the page visible at showing, because the currentChanged handler skips it
  // while the dialog is hidden.
  pageShown(PageControl->currentIndex());
}

void TSettings::FormShow() {
  // Each showing starts with no pending launch change.
  BBSave->setEnabled(false);
  ApplyTranslucencyOnShow(this, settings.Trans, settings.TransLevel, ShowRule::SwitchOnOnly);
}

void TSettings::pageShown(int page) {
  if (page == 0) TS1Show();
  else if (page == 3) TS3Show();
}

// The slider is set to the stored level each time the Main page is shown; TBTransChange runs only
// when the value actually differs.
void TSettings::TS1Show() { TBTrans->setValue(settings.TransLevel); }

void TSettings::TS3Show() { EditHost->setFocus(Qt::OtherFocusReason); }

// ---- Main page: launch part ----

int TSettings::launchIndex() const {
  const int i = CBGame->currentIndex();
  // Yields -1 both for no choice and for an index outside the launch table.
  return i >= 0 && i < kLaunchCount ? i : -1;
}

void TSettings::showLaunchEntry() {
  const int i = launchIndex();
  // No game chosen: no entry to show.
  EditExe->setText(i >= 0 ? Q(settings.launch[static_cast<size_t>(i)].exePath) : QString());
  EditParam->setText(i >= 0 ? Q(settings.launch[static_cast<size_t>(i)].params) : QString());
}

void TSettings::CBGameChange() {
  settings.CurItem = launchIndex();
  showLaunchEntry();
}

void TSettings::SBExeClick() {
  const int i = launchIndex();
  // When no game is chosen, the filter of the previous choice is used again.
  if (i >= 0) exeFilter_ = *kExeFilters[i];
  const QString path = Boxes().openFile(this, exeFilter_);
  // A cancelled file dialog returns an empty path and changes nothing.
  if (path.isEmpty()) return;
  EditExe->setText(path);
  BBSave->setEnabled(true);
}

void TSettings::BBSaveClick() {
  const int i = launchIndex();
  // Only Save copies the edits into the launch table; choosing another game reloads the edits from
  // the table.
  if (i >= 0) settings.launch[static_cast<size_t>(i)] = {Std(EditExe->text()), Std(EditParam->text())};
  BBSave->setEnabled(false);
}

void TSettings::BitBtn1Click() {
  const QString before = EditParam->text();
  const int i = launchIndex();
  if (i >= 0) EditParam->setText(Q(kDefaultLaunchParams[i]));
  // Save is enabled only if the text changed. For CSS, a text already equal to "-steam -game
  // cstrike -console" leaves it as it was.
  if (EditParam->text() != before) BBSave->setEnabled(true);
}

void TSettings::BitBtn2Click() {
  const QString entry = CBParams->currentText();
  if (entry.isEmpty()) return;
  // "-game cstrike" plus "-console" gives "-game cstrike -console"; an empty edit gets a leading
  // space.
  EditParam->setText(EditParam->text() + u' ' + entry);
  BBSave->setEnabled(true);
}

void TSettings::EditParamKeyPress() { BBSave->setEnabled(true); }

bool TSettings::eventFilter(QObject* watched, QEvent* event) {
  if (watched == EditParam && event->type() == QEvent::KeyPress && TypedCharacter(static_cast<QKeyEvent*>(event)))
    EditParamKeyPress();
  // The filter never consumes the event; the key still reaches the edit.
  return QDialog::eventFilter(watched, event);
}

// ---- Transparency ----

void TSettings::addTranslucentWindow(QWidget* window) {
  // followers_ holds QPointers, so a follower that has been destroyed reads as null and is
  // skipped.
  if (window) followers_.emplace_back(window);
}

std::vector<QWidget*> TSettings::translucentWindows(bool all) const {
  // This dialog is always first in the list; the live followers are added only when all is set.
  std::vector<QWidget*> out{const_cast<TSettings*>(this)};
  if (all)
    for (const QPointer<QWidget>& w : followers_)
      if (w) out.push_back(w.data());
  return out;
}

void TSettings::CBTransClick() {
  const bool on = CBTrans->isChecked();
  // Switching on reaches this dialog (and the main window, by the model); the others follow
  // at their next showing.
  for (QWidget* w : translucentWindows(!on)) SetTranslucent(w, on);
  model.setTrans(on);
  TBTrans->setEnabled(on);
}

void TSettings::TBTransChange() {
  const int level = TBTrans->value();
  // The level reaches this dialog and every live follower, whether translucency is on or off.
  for (QWidget* w : translucentWindows(true)) SetTranslucencyLevel(w, level);
  model.setTransLevel(level);
}

// ---- Scan settings page: the range list ----

int TSettings::selectedRange() const {
  const QList<QTreeWidgetItem*> sel = LWranges->selectedItems();
  return sel.isEmpty() ? -1 : LWranges->indexOfTopLevelItem(sel.first());
}

void TSettings::selectRange(int row) {
  QTreeWidgetItem* item = LWranges->topLevelItem(row);
  // A row that does not exist, including -1, clears the selection instead.
  if (!item) {
    LWranges->clearSelection();
    return;
  }
  LWranges->setCurrentItem(item);
  LWranges->scrollToItem(item);
}

void TSettings::showRange(int row) {
  QTreeWidgetItem* item = LWranges->topLevelItem(row);
  // The row must exist both in the tree and in settings.ranges; the callers keep the two the same
  // length and in the same order.
  const ScanRange& r = settings.ranges[static_cast<size_t>(row)];
  // The previous flag is saved so that calls nested inside appendRangeRow or fillRanges leave the
  // outer state as it was.
  const bool wasFilling = std::exchange(filling_, true);
  item->setCheckState(0, r.checked ? Qt::Checked : Qt::Unchecked);
  item->setText(1, Q(r.from));
  item->setText(2, Q(r.to));
  filling_ = wasFilling;
}

void TSettings::appendRangeRow() {
  // Setting the flags reports a change of every column, before the row has its mark.
  const bool wasFilling = std::exchange(filling_, true);
  // The item is appended as the last top-level item, and the tree owns it.
  auto* item = new QTreeWidgetItem(LWranges);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemNeverHasChildren);
  item->setTextAlignment(1, Qt::AlignCenter);
  item->setTextAlignment(2, Qt::AlignCenter);
  // Rows are appended in the order of settings.ranges, so this index is also the index of the
  // range.
  showRange(LWranges->indexOfTopLevelItem(item));
  filling_ = wasFilling;
}

void TSettings::fillRanges() {
  const bool wasFilling = std::exchange(filling_, true);
  LWranges->clear();
  for (size_t i = 0; i < settings.ranges.size(); ++i) appendRangeRow();
  filling_ = wasFilling;
}

void TSettings::SBAddClick() {
  const std::array<int, 4> f = IPE1->octets(), t = IPE2->octets();
  // A first octet of 0 in either address is refused.
  if (f[0] == 0 || t[0] == 0) return Error(this, "Incorrect IP range");
  if (f[0] != t[0] || f[1] != t[1]) return Error(this, "IP range incorrect or very big");
  // At most 255 values of the third octet: 254 is the largest difference.
  if (t[2] < f[2] || t[2] - f[2] > 254) return Error(this, "IP range incorrect or very big");
  if (f[2] == t[2] && t[3] < f[3]) return Error(this, "IP range incorrect");
  const std::string from = Std(IPE1->text()), to = Std(IPE2->text());
  // A new range is refused when its From or its To text equals the To text of a stored range.
  for (const ScanRange& r : settings.ranges)
    if (r.to == from || r.to == to) return Error(this, "IP range exist");

  // A new range starts checked.
  settings.ranges.push_back({true, from, to});
  appendRangeRow();
  // When the model has a store, the list is written at once; without one, the change stays in
  // memory.
  if (IniFile* store = model.store()) WriteRangeList(*store, settings.ranges);
}

void TSettings::SBDelClick() {
  const int row = selectedRange();
  if (row < 0) return;
  // Deleting row 3 selects row 2; deleting row 0 selects the new row 0.
  const int above = std::max(row - 1, 0);
  settings.ranges.erase(settings.ranges.begin() + row);
  fillRanges();
  if (!settings.ranges.empty()) selectRange(above);
  if (IniFile* store = model.store()) WriteRangeList(*store, settings.ranges);
}

void TSettings::SpeedButton1Click() {
  const int row = selectedRange();
  // Nothing happens for row 0 or no selection. Reordering changes only settings.ranges and, unlike
  // add and delete, writes nothing to the store.
  if (settings.ranges.size() < 2 || row < 1) return;
  // Updates are held back so the two swapped rows repaint once.
  LWranges->setUpdatesEnabled(false);
  std::swap(settings.ranges[static_cast<size_t>(row)], settings.ranges[static_cast<size_t>(row - 1)]);
  showRange(row);
  showRange(row - 1);
  selectRange(row - 1);
  LWranges->setUpdatesEnabled(true);
}

void TSettings::SpeedButton2Click() {
  const int row = selectedRange();
  const int count = static_cast<int>(settings.ranges.size());
  // Nothing happens for the last row or no selection.
  if (count < 2 || row < 0 || row >= count - 1) return;
  LWranges->setUpdatesEnabled(false);
  std::swap(settings.ranges[static_cast<size_t>(row)], settings.ranges[static_cast<size_t>(row + 1)]);
  showRange(row);
  showRange(row + 1);
  selectRange(row + 1);
  LWranges->setUpdatesEnabled(true);
}

void TSettings::SpeedButton3Click() {
  // An empty From address leaves To alone.
  if (IPE1->text().isEmpty()) return;
  for (int i = 0; i < 3; ++i) IPE2->setOctet(i, IPE1->octet(i));
  IPE2->setOctet(3, 255);
}

// ---- Favorites page ----

int TSettings::selectedFavourite() const {
  const QList<QTreeWidgetItem*> sel = LVFav->selectedItems();
  return sel.isEmpty() ? -1 : LVFav->indexOfTopLevelItem(sel.first());
}

void TSettings::fillFavourites(int select) {
  LVFav->clear();
  for (const Favourite& f : settings.favourites) {
    // Rows are rebuilt from settings.favourites in list order, with host and port text as stored.
    auto* item = new QTreeWidgetItem(LVFav, QStringList{Q(f.host), Q(f.port)});
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren);
    item->setTextAlignment(1, Qt::AlignCenter);
  }
  // The requested row is selected only if it exists.
  if (QTreeWidgetItem* item = LVFav->topLevelItem(select)) LVFav->setCurrentItem(item);
}

void TSettings::favWidthResized(int width) {
  // Dragging to 150 sets 110 again; that resize re-enters here and stores 110.
  const int kept = std::clamp(width, kFavWidthMin, kFavWidthMax);
  if (kept != width) {
    // Runs this handler again with the kept width.
    LVFav->header()->resizeSection(0, kept);
    return;
  }
  settings.FavWidth = kept;
}

void TSettings::SpeedButton4Click() {
  const QString host = EditHost->text(), port = MEPort->text();
  // A host of fewer than 4 characters is refused; this is the same threshold that EditHostChange
  // uses to enable the button.
  if (host.size() < 4 || port.isEmpty()) return Error(this, "Bad address");
  if (!UsablePort(port)) return Error(this, "Bad port");
  // The list is shown again, selection kept, when the model says it changed.
  if (!model.addFavourite({Std(host), Std(port)})) Error(this, "This address is already exist");
}

void TSettings::EditBPortsExit() {
  const std::string text = Std(EditBPorts->text());
  // An unchanged text is not parsed again.
  if (text == settings.BroadcastPorts) return;
  if (ParseBroadcastPorts(text)) {
    settings.BroadcastPorts = text;
    return;
  }
  // Refused: the edit shows the list in force again before the box takes the focus.
  EditBPorts->setText(Q(settings.BroadcastPorts));
  Error(this, "Bad port");
}

void TSettings::SpeedButton5Click() {
  const int row = selectedFavourite();
  if (row < 0) return;
  // The favourite is removed from settings directly, and the list is rebuilt here.
  settings.favourites.erase(settings.favourites.begin() + row);
  fillFavourites();
}

void TSettings::EditHostChange() { SpeedButton4->setEnabled(EditHost->text().size() > 3); }

void TSettings::LVFavColumnClick(int column) {
  // Any column other than host (0) or port (1) is ignored.
  if (column != 0 && column != 1) return;
  // Ascending every time; rows that compare equal keep their order.
  std::vector<size_t> order(settings.favourites.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const Favourite& x = settings.favourites[a];
    const Favourite& y = settings.favourites[b];
    return column == 0 ? CompareText(x.host, y.host) < 0 : CompareText(x.port, y.port) < 0;
  });
  const int selected = selectedFavourite();
  std::vector<Favourite> sorted;
  sorted.reserve(order.size());
  int reselect = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    sorted.push_back(settings.favourites[order[i]]);
    // A selected row 2 that sorts to the first place is reselected as row 0.
    if (static_cast<int>(order[i]) == selected) reselect = static_cast<int>(i);
  }
  settings.favourites = std::move(sorted);
  fillFavourites(reselect);
}

// The main window's favourites timer follows the model.
void TSettings::CBAutoUpdateClick() { model.setFavAutoScan(CBAutoUpdate->isChecked()); }

// Each change of the spin box goes to the model at once.
void TSettings::SEUpdIntervalChange() { model.setUpdInterval(SEUpdInterval->value()); }

}  // namespace gavrix
