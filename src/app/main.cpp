// Program entry: builds the application and its windows, then runs the message loop.
#include <cstdio>
#include <cstring>

#include "app/application.h"
#include "gavrix/version.h"

int main(int argc, char** argv) {
  // --version and --help answer on the terminal without opening the window.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("gavrix %s\n", gavrix::kGavrixVersion);
      return 0;
    }
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "usage: gavrix [--help] [--version]\n"
          "\n"
          "Opens the window of the game server browser. Settings are kept in gavrix.ini\n"
          "(beside the program when that folder is writable, otherwise\n"
          "$XDG_CONFIG_HOME/gavrix/gavrix.ini). See also gavrix-scan and gavrix-decode.\n");
      return 0;
    }
  }
  return gavrix::RunApplication(argc, argv);
}
