// Writes the program's icon as PNG files in the hicolor theme's layout:
// <folder>/<n>x<n>/apps/gavrix.png for each size a desktop looks for.
// With --pictures, writes every picture the program loads from its resources
// (server list icons, tray images, program icon) into one folder instead.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstring>

#include "drawing.h"
#include "widgets/icons_qt.h"

namespace {

bool Save(const QImage& image, const QString& path) {
  if (image.save(path)) return true;
  std::fprintf(stderr, "gavrix-icon: cannot write %s\n", qPrintable(path));
  return false;
}

int WritePictures(const QDir& folder) {
  if (!folder.mkpath(QStringLiteral("."))) return 1;
  bool ok = true;
  for (int size : gavrix::kServerIconSizes) {
    for (int i = 0; i < gavrix::kServerIconCount; ++i)
      ok &= Save(gavrix::RenderServerIcon(i, size), folder.filePath(gavrix::PictureFileName("server", i, size)));
    for (int t = 0; t < gavrix::kTrayImageCount; ++t)
      ok &= Save(gavrix::RenderTrayImage(t, size), folder.filePath(gavrix::PictureFileName("tray", t, size)));
  }
  for (int size : gavrix::kAppIconSizes)
    ok &= Save(gavrix::RenderAppIcon(size), folder.filePath(gavrix::PictureFileName("app", 0, size)));
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool pictures = argc == 3 && std::strcmp(argv[1], "--pictures") == 0;
  if (argc != 2 && !pictures) {
    std::fprintf(stderr, "usage: gavrix-icon FOLDER\n       gavrix-icon --pictures FOLDER\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QDir folder(QString::fromLocal8Bit(argv[argc - 1]));
  if (pictures) return WritePictures(folder);
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString name = QStringLiteral("%1x%1/apps").arg(size);
    if (!folder.mkpath(name) || !Save(gavrix::RenderAppIcon(size), folder.filePath(name + QStringLiteral("/gavrix.png"))))
      return 1;
  }
  return 0;
}
