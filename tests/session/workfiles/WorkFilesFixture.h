// The main window's work files under test: a main database with the file
// registry, master forms written by the program's own writer, and a data-file
// reader and writer that keep a data file's text in memory. The writer
// refuses, as the real one does, a work folder whose DataName.SYS names
// another file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "session/MainWindowState.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {

// The fakes of the work-file tests, on whatever main database the fixture
// made: the data-file reader and writer, the open dialog and the folders.
class WorkFileFakes {
 protected:
  // Makes the registry table and installs the fakes; testFolder is the
  // test's own folder.
  void InstallFakes(Database& db, const std::string& testFolder);
  void RemoveFakes();

  // A folder of its own for the data files.
  std::string Short() const { return short_; }
  // A data file whose text is its import/export type, in Short().
  std::string DataFile(const std::string& name, const std::string& ieType = "I");
  // A registry row of the data file.
  void Register(const std::string& path, const std::string& customer = "C1");
  // The first line of the work folder's DataName.SYS (empty when none).
  std::string DataNameLine() const;
  // Answers the open dialogs with these paths, in turn.
  void AnswerOpenDialogs(std::vector<std::string> paths);

  MainWindowState state;
  std::string work;                  // the text the work data folder holds
  std::vector<std::string> written;  // paths the writer wrote
  bool refuseWrites = false;
  std::vector<std::string> openAnswers;
  test::ScopedHooks hooks;

 private:
  std::string short_;
};

class WorkFilesTest : public MainDatabaseTest, public WorkFileFakes {
 protected:
  void SetUp() override;
  void TearDown() override;

  // An empty master form written under that name in the test folder; edit
  // may change its tables (in the folder it is given) before it is written.
  std::string MasterForm(const std::string& name,
                         const std::function<void(const std::string& folder)>& edit = {});
  // The messages shown so far, joined by " | ".
  std::string Shown() const;
};

// The same on both engines.
class WorkFilesEngineTest : public DbEngineTest, public WorkFileFakes {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace vyr::test
