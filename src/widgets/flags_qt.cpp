// Country flags, cached per code (a missing flag is remembered as missing).
#include "widgets/flags_qt.h"

#include <QCoreApplication>
#include <QHash>

namespace gavrix {

namespace {

struct FlagCache {
  QString folder = QString::fromLatin1(kDefaultFlagFolder);
  QHash<QString, QPixmap> pixmaps;
  QHash<QString, QIcon> icons;
};

void DropPictures();

FlagCache& Cache() {
  static FlagCache cache;
  // The pictures go with the application, not after it.
  static const bool dropsAtEnd = (qAddPostRoutine(DropPictures), true);
  (void)dropsAtEnd;
  return cache;
}

void DropPictures() {
  FlagCache& cache = Cache();
  cache.pixmaps.clear();
  cache.icons.clear();
}

// The picture's file stem, or empty when the code is not two ASCII letters.
QString Stem(std::string_view code) {
  if (code.size() != 2) return {};
  QString stem;
  for (char c : code) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return {};
    stem += QChar::fromLatin1(static_cast<char>(c | 0x20));
  }
  return stem;
}

}  // namespace

void SetFlagFolder(const QString& folder) {
  FlagCache& cache = Cache();
  cache.folder = folder;
  cache.pixmaps.clear();
  cache.icons.clear();
}

QString FlagFolder() { return Cache().folder; }

QPixmap FlagPixmap(std::string_view code) {
  const QString stem = Stem(code);
  if (stem.isEmpty()) return {};
  FlagCache& cache = Cache();
  auto it = cache.pixmaps.constFind(stem);
  if (it == cache.pixmaps.constEnd())
    it = cache.pixmaps.insert(stem, QPixmap(cache.folder + QLatin1Char('/') + stem + QStringLiteral(".png")));
  return *it;
}

QIcon FlagIcon(std::string_view code) {
  const QString stem = Stem(code);
  if (stem.isEmpty()) return {};
  FlagCache& cache = Cache();
  auto it = cache.icons.constFind(stem);
  if (it == cache.icons.constEnd()) {
    const QPixmap pixmap = FlagPixmap(code);
    it = cache.icons.insert(stem, pixmap.isNull() ? QIcon() : QIcon(pixmap));
  }
  return *it;
}

}  // namespace gavrix
