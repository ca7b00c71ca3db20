// Country flags: found by code in either case, null when missing, loaded once.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "widgets/flags_qt.h"

namespace gavrix {
namespace {

struct FlagFolderGuard {
  ~FlagFolderGuard() { SetFlagFolder(QString::fromLatin1(kDefaultFlagFolder)); }
};

TEST(Flags, ByCodeAndCachedAndNullWhenMissing) {
  FlagFolderGuard guard;
  QTemporaryDir dir;
  QImage picture(16, 11, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("de.png"))));
  SetFlagFolder(dir.path());
  for (const char* code : {"DE", "de", "dE"}) {
    EXPECT_EQ(FlagPixmap(code).size(), QSize(16, 11)) << code;
    EXPECT_FALSE(FlagIcon(code).isNull()) << code;
  }
  for (const char* code : {"FR", "", "D", "DEU", "d1", "..", "\xC3\x84"}) {
    EXPECT_TRUE(FlagPixmap(code).isNull()) << code;
    EXPECT_TRUE(FlagIcon(code).isNull()) << code;
  }
  // Loaded once: the picture going away later does not take the flag with it.
  ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("de.png"))));
  EXPECT_FALSE(FlagPixmap("DE").isNull());
  SetFlagFolder(dir.path());
  EXPECT_TRUE(FlagPixmap("DE").isNull());
}

// The pictures Debian's famfamfam-flag-png installs, when present.
TEST(Flags, InstalledFlags) {
  if (!QDir(QString::fromLatin1(kDefaultFlagFolder)).exists()) GTEST_SKIP() << "famfamfam-flag-png is not installed";
  EXPECT_EQ(FlagPixmap("US").size(), QSize(16, 11));
  EXPECT_FALSE(FlagIcon("gb").isNull());
}

}  // namespace
}  // namespace gavrix
