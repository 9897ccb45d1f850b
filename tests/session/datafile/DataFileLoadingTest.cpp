#include "session/datafile/DataFileLoading.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/DataFileStamps.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/system/FileSystem.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class DataFileLoadingTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkDataPath = Folder() + "Data/";
    Global.OPName = "ANN";
    Global.LocaleCountryCode = "886";
    Global.IEType = "I";
    // The "?" marks a call that asked for header-only tables or tables without bodies, so an entry
    // equal to the bare folder proves that both flags were false.
    hooks.Install(&DataSaveServices::MakeWorkTables,
                  [this](const std::string& folder, bool headerOnly, bool noBodies) {
                    built.push_back(folder + (headerOnly || noBodies ? "?" : ""));
                    return tablesBuild;
                  });
    // Notes the file's read-only state at the moment of reading. A read-only mark that is dropped
    // before the read therefore shows up as DataFileReadOnly false.
    hooks.Install(&DataSaveServices::ReadDBDFile,
                  [this](const std::string& path, const std::string& folder, bool, bool) {
                    reads.push_back(path + " > " + folder);
                    Global.DataFileReadOnly = IsReadOnlyFile(path);
                    return readSucceeds;
                  });
    hooks.Install(&DataFileLoadingHooks::RearmItemEditorReminders, [this] { ++rearms; });
    hooks.Install(&DataFileLoadingHooks::RunEntryFormulars,
                  [this](const std::string& mode, const std::string&, bool, const std::string& folder) {
                    formulas.push_back(mode + " " + folder);
                  });
    // A.DBD is open in the editors.
    SetCurrentDBDFile(Folder() + "A.DBD");
  }
  void TearDown() override {
    // The hooks hold lambdas that capture this fixture, so they go before the base class takes its
    // own set-up down.
    hooks.Reset();
    ProgramTest::TearDown();
  }
  // A data file that starts with the data-file signature.
  std::string DataFile(const std::string& name) {
    // The length 12 is needed because the second byte is zero: built from the bare literal, the
    // string would end after "\x0A".
    return WriteFile(name, std::string("\x0A\x00MORVEKDATA", 12));
  }
  void MakeReadOnly(const std::string& path) {
    // Takes the write bit from owner, group and others alike, so that mode 0644, for example,
    // becomes 0444.
    fs::permissions(ToFsPath(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }

  std::vector<std::string> built, reads, formulas;
  int rearms = 0;
  bool tablesBuild = true;
  bool readSucceeds = true;
  // Declared last and so destroyed first, while the vectors its lambdas write to still exist.
  test::ScopedHooks hooks;
};

// Passing false as the second argument makes a missing file a question; with true, as in the next
// test, the new file is set up without one.
TEST_F(DataFileLoadingTest, MissingFileAsksAndNoKeepsTheOpenFile) {
  ui->Answer(mrNo);
  EXPECT_FALSE(LoadOrCreateDataFile(Folder() + "New.DBD", false, false, true));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "確定要建立新的資料檔嗎 ?");
  EXPECT_EQ(Global.OpenDataPath, Folder() + "A.DBD");
  // The No takes effect before the work tables are made, which is why A.DBD can stay open.
  EXPECT_TRUE(built.empty());
}

// Each Global value set here differs from the one expected later, so a value left over from the
// last file would be noticed: the login user must go from "BOB" to the operator "ANN", and the
// lock flag from true to false.
TEST_F(DataFileLoadingTest, NewFileGetsTheOptionsOfANewFile) {
  Global.LastLoadedName = "A";
  Global.LockedByUser = true;
  Global.DataLoginUser = "BOB";
  Global.DefaultPrintUnderLine = false;
  Global.LoadedMasterFormPath = "/forms/VYRE.DBT";
  Global.ChosenIEType = "E";
  WriteFile("Data/Entry.db", "old rows");
  EXPECT_TRUE(LoadOrCreateDataFile(Folder() + "new.dbd", true, false, true));
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(rearms, 1);
  EXPECT_FALSE(Global.LockedByUser);
  EXPECT_EQ(Global.DataLoginUser, "ANN");
  EXPECT_FALSE(Global.PrintUnderLine);
  EXPECT_EQ(Global.DataTables, std::vector<std::string>{"/forms/VYRE.DBT"});
  // ChosenIEType "E" wins over the IEType "I" that SetUp put in place.
  EXPECT_EQ(Global.DataIEType, "E");
  EXPECT_EQ(Global.DataCountryCode, "886");
  EXPECT_FALSE(fs::exists(FolderPath() / "Data/Entry.db"));  // the last file's tables were emptied
  EXPECT_EQ(built, std::vector<std::string>{Global.WorkDataPath});
  // A new file has nothing to read, so the work tables come from MakeWorkTables alone.
  EXPECT_TRUE(reads.empty());
  // The open name carries ".DBD" once.
  EXPECT_EQ(Global.OpenDataName, "new.DBD");
  EXPECT_EQ(Global.OpenDataPath, Folder() + "new.DBD");
  EXPECT_EQ(Global.LastLoadedName, "new");
  EXPECT_EQ(Global.DefaultDataPath, Folder());
  EXPECT_EQ(formulas, std::vector<std::string>{"I " + Global.WorkDataPath});
}

// Another workstation saves a file of the new file's name while this one
// sets the new file up: this one's first save finds a file that is not its
// own, under the name as typed and with ".DBD" added alike.
TEST_F(DataFileLoadingTest, AFileSavedWhileTheNewFileIsSetUpCountsAsAnothersSave) {
  for (const std::string name : {"B.DBD", "c"}) {
    hooks.Install(&DataSaveServices::MakeWorkTables, [this, name](const std::string&, bool, bool) {
      // Taking the extension off first gives "B.DBD" and "c.DBD", the names under which the new
      // files will be open.
      DataFile(RemoveDBDExt(name) + ".DBD");
      return true;
    });
    ASSERT_TRUE(LoadOrCreateDataFile(Folder() + name, true, false, false)) << name;
    EXPECT_EQ(Global.OpenDataPath, Folder() + RemoveDBDExt(name) + ".DBD");
    // This would be false if the load took the file that turned up meanwhile for its own, and the
    // first save would then overwrite it without notice.
    EXPECT_TRUE(DataFileChangedSince(Global.WorkDataPath, Global.OpenDataPath)) << name;
  }
}

// An existing file keeps its own name, capitals of its extension included,
// so that a save writes that very file.
TEST_F(DataFileLoadingTest, ExistingFileIsReadUnderItsOwnName) {
  const std::string path = DataFile("B.dbd");
  EXPECT_TRUE(LoadOrCreateDataFile(path, false, false, true));
  EXPECT_EQ(reads, std::vector<std::string>{path + " > " + Global.WorkDataPath});
  EXPECT_EQ(Global.OpenDataName, "B.dbd");
  EXPECT_EQ(Global.OpenDataPath, path);
  EXPECT_EQ(Global.LastLoadedName, "B");
  // The formulas and the reminders belong to new files: the same last argument made both run in
  // NewFileGetsTheOptionsOfANewFile.
  EXPECT_TRUE(formulas.empty());
  EXPECT_EQ(rearms, 0);
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(DataFileLoadingTest, ReadOnlyQuestion) {
  // Yes reads read-only, OK read-write (the mark is dropped), Cancel stops.
  const std::string path = DataFile("B.DBD");
  MakeReadOnly(path);
  ui->Answer(mrYes);
  EXPECT_TRUE(LoadOrCreateDataFile(path, false, false, false));
  EXPECT_TRUE(Global.DataFileReadOnly);
  EXPECT_TRUE(IsReadOnlyFile(path));

  // Makes A.DBD the open file again, so that the next load of B.DBD is not a reopening, which has
  // its own rule about the question.
  SetCurrentDBDFile(Folder() + "A.DBD");
  ui->Answer(mrOk);
  EXPECT_TRUE(LoadOrCreateDataFile(path, false, false, false));
  EXPECT_FALSE(Global.DataFileReadOnly);
  EXPECT_FALSE(IsReadOnlyFile(path));

  // The OK above removed the mark, and without it there would be no third question.
  MakeReadOnly(path);
  SetCurrentDBDFile(Folder() + "A.DBD");
  ui->Answer(mrCancel);
  EXPECT_FALSE(LoadOrCreateDataFile(path, false, false, false));
  EXPECT_EQ(Global.OpenDataPath, Folder() + "A.DBD");
  EXPECT_EQ(ui->Messages().size(), 3u);
  // Three questions but two reads: Cancel stops before the reader is called, so A.DBD stays open.
  EXPECT_EQ(reads.size(), 2u);
}

// Reopening the open file asks nothing while it is read-only by this
// workstation's own lock; read-only by another's lock (it was opened
// read-only) it is asked about as any file, or the reopening would take
// that lock.
TEST_F(DataFileLoadingTest, ReopeningTheOpenFileAsksAboutReadOnlyOnlyUnderAnothersLock) {
  const std::string path = DataFile("A.DBD");
  // With these two settings the user lock also makes the open file read-only, which the ASSERT
  // below confirms. SetUp has already named A.DBD as the open file, so the lock falls on it.
  Global.SetDBDToReadOnly = true;
  Global.RecordLoginUser = true;
  CreateDataFileUserLock();
  ASSERT_TRUE(IsReadOnlyFile(path));
  EXPECT_TRUE(LoadOrCreateDataFile(path, false, false, false));
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_TRUE(HoldsUserLockOn(path));

  ReleaseDataFileUserLock();
  // A lock file with a different holder takes the place of the released one. MakeReadOnly then
  // makes sure of the mark, whatever the release did to it.
  WriteFile("A.User", "UserName=John\r\nHolder=elsewhere\r\n");
  MakeReadOnly(path);
  ui->Answer(mrYes);
  EXPECT_TRUE(LoadOrCreateDataFile(path, false, false, false));
  ASSERT_EQ(ui->Messages().size(), 1u);
  // The question tells the user who holds the lock, by the UserName line of the lock file.
  EXPECT_TRUE(Contains(ui->Messages()[0].Text, "John"));
  EXPECT_TRUE(IsReadOnlyFile(path));
  EXPECT_FALSE(HoldsUserLockOn(path));
}

TEST_F(DataFileLoadingTest, DamagedFileIsOfferedForForcedEditing) {
  const std::string path = DataFile("B.DBD");
  readSucceeds = false;
  ui->Answer(mrYes);
  EXPECT_TRUE(LoadOrCreateDataFile(path, false, false, false));
  EXPECT_EQ(Global.OpenDataName, "B.DBD");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_TRUE(Contains(ui->Messages()[0].Text, "讀取這個檔案時發生錯誤，產生資料不全的情形。"));

  // No after a failed read leaves no file open, unlike the refusals before a read, which keep the
  // old one.
  ui->Answer(mrNo);
  EXPECT_FALSE(LoadOrCreateDataFile(path, false, false, false));
  EXPECT_EQ(Global.OpenDataPath, "");
  EXPECT_EQ(Global.LastLoadedName, "");

  // A file the reader refused with its own message is not offered.
  const std::string other = WriteFile("C.DBD", "not a data file");
  EXPECT_FALSE(LoadOrCreateDataFile(other, false, false, false));
  EXPECT_EQ(ui->Messages().size(), 2u);
}

TEST_F(DataFileLoadingTest, RefusedReadOnlyFileAndFailedTables) {
  const std::string path = DataFile("B.DBD");
  MakeReadOnly(path);
  Global.CanntGetReadOnly = true;
  // With CanntGetReadOnly set, a read-only file gets one message and is turned down before the
  // read, so A.DBD stays open.
  EXPECT_FALSE(LoadOrCreateDataFile(path, false, false, false));
  EXPECT_TRUE(reads.empty());
  EXPECT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(Global.OpenDataPath, Folder() + "A.DBD");

  // Once making the tables has failed, no file counts as open, so the name is cleared rather than
  // left at A.DBD.
  tablesBuild = false;
  EXPECT_FALSE(LoadOrCreateDataFile(Folder() + "New.DBD", true, false, false));
  EXPECT_EQ(Global.OpenDataPath, "");
}

}  // namespace
}  // namespace vyr
