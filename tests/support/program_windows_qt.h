// The settings model, the main window and the settings dialog in the program's
// start order: the load first, the windows after it, the load's errors shown in
// the main window. Destroyed in reverse, with the exit save while the main
// window still exists.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "settings/ini_file.h"
#include "settings/settings_dialog_qt.h"
#include "settings/settings_model_qt.h"
#include "util/message_box_qt.h"

namespace gavrix::test {

struct ProgramWindows {
  explicit ProgramWindows(const std::string& path) : ini(path), model(&ini), loadErrors(model.load()), dlg(model) {
    main.attachSettings(&model);
    main.settingsDialog = &dlg;
    for (const std::string& text : loadErrors) ShowError(&main, std::runtime_error(text));
  }
  ~ProgramWindows() {
    Guarded(&main, [this] { model.save(); });
    main.attachSettings(nullptr);
  }
  IniFile ini;
  SettingsModel model;
  std::vector<std::string> loadErrors;
  TForm1 main{0};
  TSettings dlg;
};

}  // namespace gavrix::test
