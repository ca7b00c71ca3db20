// Country flags from Debian's famfamfam-flag-png (16x11 pictures named by the lower-case
// country code), loaded once per code.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <string_view>

namespace gavrix {

// Where the flag pictures are; the tests point it elsewhere. Clears the loaded flags.
inline constexpr const char* kDefaultFlagFolder = "/usr/share/flags/countries/16x11";
void SetFlagFolder(const QString& folder);
QString FlagFolder();

// The flag of a two-letter country code (either case); null when the code is not two
// letters or the folder holds no picture for it.
QPixmap FlagPixmap(std::string_view code);
QIcon FlagIcon(std::string_view code);

}  // namespace gavrix
