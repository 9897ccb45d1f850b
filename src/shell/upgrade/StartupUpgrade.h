// The database-structure upgrade at start-up: the folder checks, the first
// preparation of an empty database, the column checks of every start, the
// full structure pass when it is due, and the program-wide flags of the
// optional tables and columns.
#pragma once

#include <string>

#include "shell/upgrade/UpgradePass.h"

namespace vyr {

// The date key of this build's structure: a recorded pass date below it
// runs the full pass.
inline constexpr const char* kUpgradeDateKey = "20230620";

// The one entry of start-up, called once at the main window's first
// activation before the login. An empty database is first made (every
// catalogued table, a Company row, the logo picture). False when the server
// cannot be reached, the user gave up in a folder question or declined a
// rebuild (the application has been told to end); true otherwise, also when
// the pass met errors (it runs again at the next start).
bool RunStartupUpgrade();

// The hidden start-up form: it is created, used once and freed, never shown.
class TInitialFrm {
 public:
  // False when the folder checks failed; true otherwise.
  bool RunUpgrade();
  // The database folder, the picture folder, the company table and the
  // logo picture can be found (the user is asked for another folder where
  // they cannot); an empty database is prepared on the way.
  bool CheckStartupFolders();
  // Asks about a missing folder; mrRetry, mrYes (suggestion set to the
  // folder to use) or mrCancel.
  int AskForFolder(const std::string& message, const std::string& path, std::string& suggestion);

  // The pass as it ended (tests read its failure flag).
  const UpgradePass& Pass() const { return pass_; }

 private:
  void LocalizeProgramFolders();
  void ComputeSiteFlags();
  void RunEveryStartChecks();
  void RunFullPass(int minExpMsgColumns);
  // Gives the registry's archives (the year tables, else FileBak, and the
  // local repair copies) the registry's columns, and back.
  void AlignRegistryArchives(bool byYear);
  void RecordOptionalTables();

  UpgradePass pass_;
};

}  // namespace vyr
