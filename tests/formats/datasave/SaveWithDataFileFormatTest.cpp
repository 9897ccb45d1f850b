// Saving, reading into secondary folders, lost-work recovery and reply
// write-back on real data files: our own writer and reader behind the
// installed data-file hooks.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/LostWork.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "common/files/FileHelpers.h"
#include "common/messages/ReplyWriteBack.h"
#include "formats/datafile/DataFileFixture.h"
#include "formats/datafile/DataFileReader.h"
#include "formats/datasave/DataFileSave.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/system/FileSystem.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

// Runs the save, read, recovery and reply paths against real files on disk. SetUp installs the
// data-file services, FillWorkingSet puts a declaration into the work folder, and Save writes it
// to target. ReadInto then reads the result into a separate folder, so that tests compare tables
// that went through the file with those that did not. The services are shared by the whole
// process, so TearDown resets them.
constexpr int kDeclNoEntry = 10010;
constexpr int kStatusEntry = 10020;
constexpr int kNoteEntry = 10100;
// FillWorkingSet adds no rows to Statis and eTrade; comparing them checks that a table left alone
// also comes back unchanged.
const char* const kBodyTables[] = {"Item", "Packing", "Statis", "eTrade", "Body"};

class SaveWithDataFileFormatTest : public test::DataFileTest {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    MakeMasterForm(test::StandardFields());
    InstallDataFileServices();
    Global.Roles.EY[39] = kDeclNoEntry;
    data = SubFolder("files");
    target = data + "A.DBD";
  }
  void TearDown() override {
    test::ResetDataFileServices();
    DataFileTest::TearDown();
  }

  // A declaration in the work data folder: header fields, items and a row
  // of the other-forms body.
  void FillWorkingSet() {
    // A failed ASSERT here leaves only this helper, not the test that called it; the test goes on
    // and fails at its later checks.
    ASSERT_TRUE(MakeWorkTables(work, false, false));
    PutEntry(work, kDeclNoEntry, "AA  1234567890");
    PutEntry(work, kNoteEntry, "first line\r\nsecond line");
    AppendRow(work, "Item", {"1", "GOODS", "100.00"});
    AppendRow(work, "Item", {"2", "MORE GOODS", "5.50"});
    AppendRow(work, "Packing", {"1-2", "12.5"});
    AppendRow(work, "Body", {"1", "note"});
  }
  // Reads a data file whole into a fresh folder of that name.
  std::string ReadInto(const std::string& name, const std::string& path) {
    // EXPECT is used below because gtest's ASSERT macros cannot stand in a function that returns a
    // value. Each call in a test takes its own folder name, which keeps the tables of an earlier
    // read apart.
    const std::string folder = SubFolder(name);
    ClearWorkFolder(folder);
    EXPECT_TRUE(MakeWorkTables(folder, false, false));
    EXPECT_TRUE(ReadDBDToFolder(path, folder, false, false));
    return folder;
  }
  // The fourth argument is what the neighbouring fixtures call showFailures. It is false, so
  // callers must check the result to notice a refused save.
  bool Save(const std::string& folder, const std::string& path) {
    return datasave::WriteDBDFile(folder, path, false, false, false, false, false, false);
  }

  std::string data, target;
};

TEST_F(SaveWithDataFileFormatTest, SaveThenReadGivesTheSameTables) {
  FillWorkingSet();
  ASSERT_TRUE(Save(work, target));
  const std::string other = ReadInto("other", target);
  EXPECT_EQ(Rows(other, "Entry"), Rows(work, "Entry"));
  for (const char* table : kBodyTables) EXPECT_EQ(Rows(other, table), Rows(work, table)) << table;
  EXPECT_EQ(EntryText(other, kNoteEntry), "first line\r\nsecond line");
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(SaveWithDataFileFormatTest, HeaderOnlySaveKeepsEveryByteOutsideTheHeaderFields) {
  FillWorkingSet();
  ASSERT_TRUE(Save(work, target));
  const std::string before = FileBytes(target);

  const std::string scratch = SubFolder("scratch");
  // The scratch folder is made and read with the same header-only flag, so it never receives the
  // body tables; the save must take those from the file itself.
  ASSERT_TRUE(MakeWorkTables(scratch, true, false));
  ASSERT_TRUE(ReadDBDToFolder(target, scratch, true, false));
  const std::string head = FileBytes(datafile::HeaderBinPath(scratch, "A"));
  const std::string tail = FileBytes(datafile::FooterBinPath(scratch, "A"));
  // An empty tail would make the comparison at the end of the file pass without checking anything.
  ASSERT_FALSE(tail.empty());
  PutEntry(scratch, kStatusEntry, "released");
  ASSERT_TRUE(SaveFolderToDBD(scratch, target, false, false, false, false, true, false));

  const std::string after = FileBytes(target);
  // Keeps the subtraction below from wrapping around when the saved file is too short.
  ASSERT_GT(after.size(), head.size() + tail.size());
  EXPECT_EQ(after.substr(0, head.size()), before.substr(0, head.size()));
  // The new status may change the file's length, so each tail is counted from its own end. With a
  // tail of 50 bytes, a file grown from 400 to 410 bytes compares offset 360 with offset 350.
  EXPECT_EQ(after.substr(after.size() - tail.size()), before.substr(before.size() - tail.size()));
  const std::string other = ReadInto("other", target);
  EXPECT_EQ(EntryText(other, kStatusEntry), "released");
  for (const char* table : kBodyTables) EXPECT_EQ(Rows(other, table), Rows(work, table)) << table;
}

TEST_F(SaveWithDataFileFormatTest, LostWorkIsRecoveredIntoANumberedFile) {
  FillWorkingSet();
  ASSERT_TRUE(Save(work, target));
  // The program stopped after the file was read and changed, before a save.
  ClearWorkFolder(work);
  // The tables are made afresh and filled from the file, so the edit that follows is the only
  // difference between the work folder and A.DBD.
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  ASSERT_TRUE(datafile::ReadDBDFile(target, work, false, false));
  PutEntry(work, kStatusEntry, "unsaved edit");
  // The answer is queued before the call, since RecoverLostWork asks its question while it runs.
  ui->Answer(mrYes);
  RecoverLostWork(work);
  ASSERT_EQ(ui->Messages().size(), 1u);
  // The recovered work is expected under the file's name with a number added: A.DBD gives A-1.DBD
  // in the same folder.
  const std::string other = ReadInto("other", data + "A-1.DBD");
  EXPECT_EQ(EntryText(other, kStatusEntry), "unsaved edit");
  EXPECT_EQ(Rows(other, "Item"), Rows(work, "Item"));
}

TEST_F(SaveWithDataFileFormatTest, ReplyIsWrittenBackIntoTheFileOnDisk) {
  FillWorkingSet();
  ASSERT_TRUE(Save(work, target));
  Global.WorkToVYRDBDPath = SubFolder("ToVYRDBD");
  Global.WorkReceiverPath = SubFolder("Receiver");
  // Changes one entry of the file on disk directly; the work folder keeps its old status, which is
  // why the status is compared with a literal and the items with the work folder.
  SaveDataToVYRDBD(kStatusEntry, data, "A", "AA  1234567890", "released", false, false);
  std::string other = ReadInto("other", target);
  EXPECT_EQ(EntryText(other, kStatusEntry), "released");
  EXPECT_EQ(Rows(other, "Item"), Rows(work, "Item"));

  // The bracket of the reply readers: open, write, close.
  std::string replyFolder;
  OpenDBDFilePath(kDeclNoEntry, "AA  1234567890", data, "A", replyFolder);
  // OpenDBDFilePath hands back the folder through its last argument; were it another one, the edit
  // below would land in the wrong tables.
  ASSERT_EQ(replyFolder, Global.WorkReceiverPath);
  PutEntry(replyFolder, kNoteEntry, "reply text");
  CloseDBDFilePath(replyFolder, data, "A", false, false);
  other = ReadInto("again", target);
  EXPECT_EQ(EntryText(other, kNoteEntry), "reply text");
  // The second write-back must keep what the first one wrote, so the earlier status is checked
  // again beside the new note.
  EXPECT_EQ(EntryText(other, kStatusEntry), "released");
  EXPECT_EQ(Rows(other, "Body"), Rows(work, "Body"));
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(SaveWithDataFileFormatTest, OpenDataFileIsSavedIntoItsFile) {
  FillWorkingSet();
  SetCurrentDBDFile(target);
  // A file this user may change.
  Global.CanUpdate = true;
  Global.WorkFileSlots[0].ReadOnlySetting = false;
  Global.SetDBDToReadOnly = true;
  Global.RecordLoginUser = true;
  // This first save creates the file, so there is something on disk for the lock below to mark.
  ASSERT_TRUE(SaveWorkFileToDBD());
  // The lock taken when the file was opened makes it read-only; the save
  // puts that mark back.
  CreateDataFileUserLock();
  PutEntry(work, kStatusEntry, "second save");
  ASSERT_TRUE(SaveWorkFileToDBD());
  EXPECT_TRUE(IsReadOnlyFile(target));
  const std::string other = ReadInto("other", target);
  EXPECT_EQ(EntryText(other, kStatusEntry), "second save");
}

TEST_F(SaveWithDataFileFormatTest, InstallingKeepsTheFileManagersRegistration) {
  int registrations = 0;
  test::ScopedHooks hooks;
  // The counter is declared before the hooks because the lambda holds a reference to it and must
  // not outlive it. The lambda returns true on each call, as the count is already above zero.
  hooks.Install(&DataFileHooks::RegisterDBDFile, [&](const std::string&) { return ++registrations > 0; });
  // SetUp has installed the services once already; this second run must fill in its own hooks
  // without replacing the registration set just above.
  InstallDataFileServices();
  EXPECT_TRUE(RegisterDBDFile(target));
  EXPECT_EQ(registrations, 1);
  EXPECT_TRUE(InstalledDataFileHooks().WriteDBDFile);
  EXPECT_TRUE(InstalledDataFileHooks().SaveFolderToDBD);
}

}  // namespace
}  // namespace vyr
