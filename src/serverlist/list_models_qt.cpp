// Qt item models over the server list and the panes.
#include "serverlist/list_models_qt.h"

#include <algorithm>

#include <QFont>
#include <QIcon>

#include "widgets/flags_qt.h"
#include "widgets/icons_qt.h"
#include "query/catalogue.h"
#include "util/text.h"

namespace gavrix {

namespace {


// Converts a core text to QString through ShownText. Every data cell except Ping, Country and the
// pane's time column goes through it.
QString Shown(const std::string& text) { return QString::fromStdString(ShownText(text)); }

// Header icons of the server list by column; -1 for none.
constexpr int kHeaderIcon[kListColumnCount] = {-1, 17, 16, -1, -1, 7, 11, 15, -1, -1, -1};

// Header tooltips of the columns whose captions do not say what they hold; nullptr for none.
constexpr const char* kHeaderHint[kListColumnCount] = {
    nullptr, nullptr, nullptr, nullptr, "Protocol version", nullptr, "Players", "Operating system", nullptr,
    "Milliseconds from the query to the reply", "Country of the server's address"};

// Tooltip text for the access column's mark. Any other mark gives an empty QVariant, so that cell
// has no tooltip.
QVariant AccessHint(int mark) {
  switch (mark) {
    case icon::kOpen:
      return QStringLiteral("Open");
    case icon::kFull:
      return QStringLiteral("Full");
    case icon::kPassword:
      return QStringLiteral("Password");
    default:
      return {};
  }
}

}  // namespace

// Cells can be enabled and selected but not edited, and they never have children. An invalid index
// gets no flags.
Qt::ItemFlags ObservedTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// Each core notification covers one top-level row. The core model must call begin and end in pairs
// around the change, as Qt requires.
void ObservedTableModel::beginInsert(int row) { beginInsertRows({}, row, row); }
void ObservedTableModel::endInsert() { endInsertRows(); }
void ObservedTableModel::beginRemove(int row) { beginRemoveRows({}, row, row); }
void ObservedTableModel::endRemove() { endRemoveRows(); }
void ObservedTableModel::beginReset() { beginResetModel(); }
void ObservedTableModel::endReset() { endResetModel(); }

// One dataChanged spans every column of the row and names no roles, so views refresh text, icons
// and fonts alike.
void ObservedTableModel::rowChanged(int row) {
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// Lets views stash their persistent indexes before the rows move. It must be followed by
// endReorder, which emits the matching layoutChanged.
void ObservedTableModel::beginReorder() {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
}

// newIndexOf maps each old row to its new row. For example, with {2, 0, 1} a persistent index at
// row 0, column 3 moves to row 2, column 3. An old row past the end of the map gets an invalid
// index.
void ObservedTableModel::endReorder(const std::vector<int>& newIndexOf) {
  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  for (const QModelIndex& old : from) {
    const auto row = static_cast<size_t>(old.row());
    to.append(row < newIndexOf.size() ? index(newIndexOf[row], old.column()) : QModelIndex());
  }
  changePersistentIndexList(from, to);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

ServerListQtModel::ServerListQtModel(ServerListModel& list, QObject* parent)
    : ObservedTableModel(parent), list_(list) {
  // The model registers as the list's observer here, and the destructor clears that registration,
  // so the list never notifies a destroyed model.
  list_.setObserver(this);
}

ServerListQtModel::~ServerListQtModel() { list_.setObserver(nullptr); }

int ServerListQtModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : list_.size(); }

int ServerListQtModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kListColumnCount; }

QVariant ServerListQtModel::data(const QModelIndex& index, int role) const {
  // The row check keeps a view from reading past the list while a change is under way.
  if (!index.isValid() || index.row() >= list_.size()) return {};
  const ServerRow& row = list_.row(index.row());
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      // A negative ping means no reply, so the cell is left empty.
      if (column == kColPing) return row.ping < 0 ? QString() : QString::number(row.ping);
      // Country is the raw code and does not pass through ShownText.
      if (column == kColCountry) return QString::fromStdString(row.country);
      return Shown(row.text(column));
    case Qt::DecorationRole: {
      if (column == kColCountry) {
        // A null flag or icon yields an empty QVariant, so the cell gets no decoration.
        const QIcon flag = FlagIcon(row.country);
        return flag.isNull() ? QVariant() : QVariant(flag);
      }
      // Only the Game, OS and Access columns have icons; every other column passes -1.
      int icon = column == kColGame ? row.icon : column == kColOS ? row.osIcon : column == kColAccess ? row.accessIcon : -1;
      QIcon shown = ServerIcon(icon);
      return shown.isNull() ? QVariant() : QVariant(shown);
    }
    case Qt::TextAlignmentRole:
      // Only the Game column is left-aligned. All other columns are centred, matching headerData.
      return column == kColGame ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    case Qt::ToolTipRole:
      return column == kColAccess ? AccessHint(row.accessIcon) : QVariant();
    case Qt::FontRole: {
      // With no marked callback, or when it returns false, the view's default font is used.
      if (!marked || !marked(row)) return {};
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    default:
      return {};
  }
}

void ServerListQtModel::marksChanged() {
  // Only FontRole changes, but it spans the whole table. When the list is empty nothing is
  // emitted.
  if (list_.size() > 0) emit dataChanged(index(0, 0), index(list_.size() - 1, kListColumnCount - 1), {Qt::FontRole});
}

// Only horizontal headers have content. Section 6 has an empty caption and relies on its header
// icon and its "Players" tooltip.
QVariant ServerListQtModel::headerData(int section, Qt::Orientation orientation, int role) const {
  static const char* const kCaption[kListColumnCount] = {"Game", "Name", "Address", "Port", "PT",
                                                         "Map",  "",     "OS",      "A",    "Ping", "CC"};
  if (orientation != Qt::Horizontal || section < 0 || section >= kListColumnCount) return {};
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromLatin1(kCaption[section]);
    case Qt::DecorationRole:
      return kHeaderIcon[section] < 0 ? QVariant() : QVariant(ServerIcon(kHeaderIcon[section]));
    case Qt::ToolTipRole:
      return kHeaderHint[section] ? QVariant(QString::fromLatin1(kHeaderHint[section])) : QVariant();
    case Qt::TextAlignmentRole:
      return section == kColGame ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter);
    default:
      return {};
  }
}

PaneQtModel::PaneQtModel(PaneModel& pane, const QStringList& captions, QObject* parent)
    : ObservedTableModel(parent), pane_(pane), captions_(captions) {
  // Same observer pairing as the server list: it is set here and cleared in the destructor.
  pane_.setObserver(this);
}

PaneQtModel::~PaneQtModel() { pane_.setObserver(nullptr); }

int PaneQtModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : pane_.size(); }

int PaneQtModel::columnCount(const QModelIndex& parent) const {
  // There are always at least two columns (caption and value), even with fewer captions. A third
  // column appears only when three or more captions are given.
  return parent.isValid() ? 0 : static_cast<int>(std::max<qsizetype>(2, captions_.size()));
}

QVariant PaneQtModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= pane_.size()) return {};
  const PaneRow& row = pane_.row(index.row());
  // Column 2 shows the row's time as raw text. Column 0 shows the caption, and any other column
  // shows the value.
  if (index.column() == 2) return QString::fromStdString(row.time);
  return Shown(index.column() == 0 ? row.caption : row.value);
}

QVariant PaneQtModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // A section past the captions list has no header text.
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= captions_.size())
    return {};
  return captions_[section];
}

}  // namespace gavrix
