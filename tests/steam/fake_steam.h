// A fake Steam for tests: a temporary home with Steam's folders and files
// written as a test needs them, and a fake `steam` program that only records
// its arguments. Nothing here starts or touches a real Steam.
#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "settings/temp_folder.h"

namespace gavrix::test {

class FakeSteamHome {
 public:
  FakeSteamHome() : root_(std::filesystem::canonical(folder_.file(""))) {
    std::filesystem::create_directories(home());
    std::filesystem::create_directories(bin());
  }

  // The temporary root (links resolved); the home and an empty program folder lie inside it.
  std::string root() const { return root_.string(); }
  std::string home() const { return (root_ / "home").string(); }
  std::string bin() const { return (root_ / "bin").string(); }
  // A path inside the root.
  std::string at(const std::string& relative) const { return (root_ / relative).string(); }

  // Writes a file at a path relative to the root, making its folders.
  void write(const std::string& relative, const std::string& text) const {
    const std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    WriteFile(path.string(), text);
  }
  void folder(const std::string& relative) const { std::filesystem::create_directories(root_ / relative); }
  // A symbolic link at relative pointing to target (as given).
  void link(const std::string& relative, const std::string& target) const {
    const std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::create_directory_symlink(target, path);
  }
  // An executable script at relative.
  void program(const std::string& relative, const std::string& script) const {
    write(relative, script);
    ::chmod((root_ / relative).c_str(), 0755);
  }
  // The steam program in bin/ that records each call's arguments, one a line,
  // in bin/call.<pid> (written whole, then renamed).
  void recordingSteam() const {
    program("bin/steam",
            "#!/bin/sh\n"
            "out=\"$(dirname \"$0\")/call.$$\"\n"
            "printf '%s\\n' \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n");
  }
  // An app manifest of a library (relative to the root) with the given StateFlags text.
  void manifest(const std::string& library, unsigned appId, const std::string& stateFlags) const {
    write(library + "/steamapps/appmanifest_" + std::to_string(appId) + ".acf",
          "\"AppState\"\n{\n\t\"appid\"\t\t\"" + std::to_string(appId) + "\"\n\t\"StateFlags\"\t\t\"" + stateFlags +
              "\"\n\t\"installdir\"\t\t\"game\"\n}\n");
  }

  // What the recording steam was called with, one call's arguments a line each, in the order of
  // their texts (the call files are named by process id).
  std::vector<std::string> calls() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(bin())) {
      const std::string name = e.path().filename().string();
      if (name.rfind("call.", 0) != 0 || e.path().extension() == ".tmp") continue;
      std::string text = ReadFile(e.path().string());
      while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
      out.push_back(std::move(text));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  // Every file and link under the root with its content or target, to show nothing changed.
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) {
      if (e.is_symlink()) files[e.path().string()] = "-> " + std::filesystem::read_symlink(e.path()).string();
      else if (e.is_regular_file()) files[e.path().string()] = ReadFile(e.path().string());
      else files[e.path().string()] = "/";
    }
    return files;
  }

 private:
  TempFolder folder_;
  std::filesystem::path root_;
};

}  // namespace gavrix::test
