// The program's pictures, loaded once from its resources (drawn by gavrix-icon --pictures).
#include "widgets/icons_qt.h"

#include <QString>

// Resources of a static library are registered by hand, outside any namespace.
static void RegisterPictures() { Q_INIT_RESOURCE(icons); }

namespace gavrix {
namespace {

// Picture `index` of a kind at one size, as gavrix-icon --pictures names it.
QPixmap Load(const char* kind, int index, int size) {
  return QPixmap(QStringLiteral(":/icons/") + PictureFileName(kind, index, size));
}

struct Pictures {
  QList<QIcon> icons;
  QList<QPixmap> games;
  QIcon tray[kTrayImageCount];
  QIcon app;
};

const Pictures& All() {
  // Built on first use and kept until the process ends, so no pixmap outlives the application object
  // through a static destructor.
  static const Pictures* pictures = [] {
    RegisterPictures();
    auto* all = new Pictures;
    for (int i = 0; i < kServerIconCount; ++i) {
      QIcon icon;
      for (int size : kServerIconSizes) icon.addPixmap(Load("server", i, size));
      all->icons.append(icon);
    }
    for (int p = 0; p < kGamePictureCount; ++p) all->games.append(Load("server", p <= 6 ? p : p + 11, 32));
    for (int t = 0; t < kTrayImageCount; ++t)
      for (int size : kServerIconSizes) all->tray[t].addPixmap(Load("tray", t, size));
    for (int size : kAppIconSizes) all->app.addPixmap(Load("app", 0, size));
    return all;
  }();
  return *pictures;
}

}  // namespace

const QList<QIcon>& ServerIcons() { return All().icons; }

QIcon ServerIcon(int index) {
  const auto& icons = All().icons;
  if (index < 0 || index >= icons.size()) return {};
  return icons[index];
}

QPixmap GamePicture(int picture) {
  const auto& games = All().games;
  if (picture < 0 || picture >= games.size()) return {};
  return games[picture];
}

int GamePictureForIcon(int icon) {
  if (icon >= 18 && icon <= 22) return icon - 11;
  return icon;
}

QIcon TrayImage(int index) {
  if (index < 0 || index >= kTrayImageCount) return {};
  return All().tray[index];
}

QIcon AppIcon() { return All().app; }

}  // namespace gavrix
