// A test of the main database whose settings folders (VYR.INI, the secret store, the
// default database folder) all lie in the test's own folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "shell/startup/SettingKeys.h"
#include "support/DbTestSupport.h"

namespace vyr::test {

class SettingsTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
      const char* value = std::getenv(name);
      saved_[name == std::string("XDG_CONFIG_HOME") ? 0 : 1] = value != nullptr ? value : "";
    }
    setenv("XDG_CONFIG_HOME", (FolderPath() / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (FolderPath() / "data").c_str(), 1);
    ApplySettingStartValues();
    Global.StartupComplete = Global.MainWindowReady = true;
    SystemINIPath();
  }
  void TearDown() override {
    const char* names[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME"};
    for (int i = 0; i < 2; ++i) {
      if (saved_[i].empty())
        unsetenv(names[i]);
      else
        setenv(names[i], saved_[i].c_str(), 1);
    }
    MainDatabaseTest::TearDown();
  }
  // Makes the folder (a Big5 folder text) and returns it.
  std::string MakeFolder(const std::string& name) {
    const std::string folder = Folder() + name + "/";
    std::filesystem::create_directories(ToFsPath(folder));
    return folder;
  }
  std::string SystemINIText() {
    std::string text;
    ReadWholeFile(SystemINIPath(), text);
    return text;
  }

 private:
  std::string saved_[2];
};

}  // namespace vyr::test
