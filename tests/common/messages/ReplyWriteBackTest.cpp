/*
 * Tests how a reply is written back into a data file, either in one call or between
 * OpenDBDFilePath and CloseDBDFilePath. A file on disk is read into the receiver folder, changed
 * and saved. If the same file is open in the editors, the reply goes into the open tables instead,
 * and the whole file is saved with the user's edits. Reading and saving pass through hooks, which
 * a fake answers from a map of paths to Entry rows. The tests therefore compare the map, the
 * recorded saves and reads, and the tag that tells which way was taken.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/messages/ReplyWriteBack.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using EntryRows = std::map<std::int64_t, std::string>;

// SetUp assigns this field to the role under which the stored number is looked up; the others are
// plain fields for the tests to change or leave alone.
constexpr int kDeclNoField = 10010;
constexpr int kStatusField = 10020;
constexpr int kReleaseField = 10021;
constexpr int kUserField = 10030;

// The data-file reader and writer as a map of files, each its Entry rows;
// the body tables stand for themselves and never change.
struct FakeDataFiles {
  // Keyed by the full path exactly as the code passes it, so a differently spelled path would be
  // another file here.
  std::map<std::string, EntryRows> Files;
  struct Save {
    std::string Path;
    bool HeaderOnly;
    bool ReplySave;
  };
  std::vector<Save> Saves;
  // One value for each read that found its file, in order of the calls.
  std::vector<bool> HeaderOnlyReads;

  // The map sorts the rows by entry number, so comparisons do not depend on the order in the
  // table. If a number occurred twice, the last row would win.
  static EntryRows RowsOf(const std::string& folder) {
    EntryRows rows;
    Table entry("Entry", folder);
    entry.Open();
    for (entry.First(); !entry.Eof(); entry.Next())
      rows[entry.FieldByName("EntryNo").AsInteger()] = entry.FieldByName("Data").AsString();
    return rows;
  }

  void Install() {
    // An Entry table left from an earlier reading is dropped first; otherwise the rows of two
    // files would mix in the same folder.
    hooks.Install(&DataFileHooks::MakeWorkTables, [](const std::string& folder, bool, bool) {
      std::filesystem::create_directories(ToFsPath(folder));
      auto db = FindDatabase(folder);
      if (db->TableExists("Entry")) db->DeleteTable("Entry");
      test::CreateEntry(folder);
      return true;
    });
    hooks.Install(&DataFileHooks::ReadDBDToFolder,
                  [this](const std::string& path, const std::string& folder, bool headerOnly, bool) {
                    // An unknown path fails before anything is recorded, so HeaderOnlyReads stays
                    // empty when a file is missing.
                    const auto file = Files.find(path);
                    if (file == Files.end()) return false;
                    HeaderOnlyReads.push_back(headerOnly);
                    Table entry("Entry", folder);
                    entry.Open();
                    for (const auto& [entryNo, data] : file->second)
                      test::AppendRow(entry, {{"EntryNo", entryNo}, {"Data", data}});
                    return true;
                  });
    // One lambda serves both save hooks, so a test sees a save whichever of them the code uses. It
    // holds a pointer to this object, which must stay in place while the hooks are installed.
    auto save = [this](const std::string& folder, const std::string& path, bool, bool, bool replySave, bool,
                       bool headerOnly, bool) {
      // The file is replaced by the rows of the folder and not merged with them, so a field lost
      // on the way is missing from the map and the comparison fails.
      Files[path] = RowsOf(folder);
      Saves.push_back({path, headerOnly, replySave});
      return true;
    };
    hooks.Install(&DataFileHooks::SaveFolderToDBD, save);
    hooks.Install(&DataFileHooks::WriteDBDFile, save);
  }
  test::ScopedHooks hooks;
};

class ReplyWriteBackTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The reply's number is compared with the entry field named by this role.
    Global.Roles.EY[39] = kDeclNoField;
    Global.WorkDataPath = Folder() + "Data/";
    Global.WorkReceiverPath = Folder() + "Receiver/";
    Global.WorkToVYRDBDPath = Folder() + "ToVYRDBD/";
    for (const std::string& folder : {Global.WorkDataPath, Global.WorkReceiverPath, Global.WorkToVYRDBDPath})
      std::filesystem::create_directories(ToFsPath(folder));
    fake.Install();
    // B.DBD on disk: declaration AA  1234567890, status "old".
    target = WriteFile("B.DBD");
    fake.Files[target] = {{kDeclNoField, "AA  1234567890"}, {kStatusField, "old"}, {kUserField, "as saved"}};
  }
  // The installed functions refer to the fake and, in one test, to a local list. They are removed
  // before the base class cleans up, so that no later call can reach objects that are gone.
  void TearDown() override {
    fake.hooks.Reset();
    SetReplyNumberChangedHook({});
    ProgramTest::TearDown();
  }

  // Opens B.DBD in the editors (slot 0) with an unsaved edit of the user.
  void OpenInEditors() {
    // The tables get the rows of the file except for the user's field. The fake file keeps "as
    // saved", so a test can tell an edit that was saved from one that was lost.
    test::CreateEntry(Global.WorkDataPath);
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    for (const auto& [entryNo, data] : fake.Files[target])
      test::AppendRow(entry, {{"EntryNo", entryNo}, {"Data", entryNo == kUserField ? "unsaved edit" : data}});
    // From here on the code treats the path as the file open in slot 0.
    SetCurrentDBDFile(target);
  }

  FakeDataFiles fake;
  std::string target;
};

TEST_F(ReplyWriteBackTest, MatchingReplyChangesOnlyTheNamedFields) {
  // "B" without an extension finds B.DBD. The release field has no row in the file yet, so it is
  // added, while the status row is changed in place.
  SaveDataToVYRDBD(kStatusField, Folder(), "B", "AA  1234567890", "released", true, false, kReleaseField,
                   "Y");
  ASSERT_EQ(fake.Saves.size(), 1u);
  // A reply changes header fields, so the body tables need not be read or written for a file that
  // is closed.
  EXPECT_TRUE(fake.Saves[0].HeaderOnly);
  EXPECT_TRUE(fake.Saves[0].ReplySave);
  EXPECT_EQ(fake.Files[target], (EntryRows{{kDeclNoField, "AA  1234567890"},
                                           {kStatusField, "released"},
                                           {kReleaseField, "Y"},
                                           {kUserField, "as saved"}}));
  EXPECT_EQ(Global.SaveOriginTag, "Tools.SaveDataToVYRDBD2");
}

TEST_F(ReplyWriteBackTest, NumberChangedOrValueEqualLeavesTheFileAlone) {
  std::vector<std::string> mismatches;
  // Joins name, stored number and expected number into one string, so a single comparison checks
  // the three values and how often the hook was called.
  SetReplyNumberChangedHook(
      [&](const std::string&, const std::string& name, const std::string& stored,
          const std::string& expected) { mismatches.push_back(name + stored + expected); });
  const EntryRows before = fake.Files[target];
  SaveDataToVYRDBD(kStatusField, Folder(), "B", "ZZ  9999999999", "released", true, false);
  // An empty number is not compared, and the value equals the stored one, so there is neither a
  // mismatch to report nor a reason to save.
  SaveDataToVYRDBD(kStatusField, Folder(), "b", "", "old", true, false);
  EXPECT_TRUE(fake.Saves.empty());
  EXPECT_EQ(fake.Files[target], before);
  EXPECT_EQ(mismatches, std::vector<std::string>{"BAA  1234567890ZZ  9999999999"});
  EXPECT_TRUE(ui->Messages().empty());

  // An empty stored number accepts the reply.
  fake.Files[target][kDeclNoField] = "";
  SaveDataToVYRDBD(kStatusField, Folder(), "B", "ZZ  9999999999", "released", true, false);
  EXPECT_EQ(fake.Files[target][kStatusField], "released");
}

TEST_F(ReplyWriteBackTest, ReplyForTheOpenFileSavesItWhole) {
  OpenInEditors();
  SaveDataToVYRDBD(kStatusField, Folder(), "B.DBD", "AA  1234567890", "released", true, false);
  // On disk: the whole open file, the user's edit with the reply's field.
  ASSERT_EQ(fake.Saves.size(), 1u);
  // The body may hold unsaved edits as well, so a header-only save would not do for an open file.
  EXPECT_FALSE(fake.Saves[0].HeaderOnly);
  EXPECT_EQ(fake.Files[target][kStatusField], "released");
  EXPECT_EQ(fake.Files[target][kUserField], "unsaved edit");
  // In the editors: both.
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, kStatusField), "released");
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, kUserField), "unsaved edit");
  EXPECT_EQ(Global.SaveOriginTag, "Tools.SaveDataToVYRDBD1");

  // The same reply again changes nothing.
  SaveDataToVYRDBD(kStatusField, Folder(), "B.DBD", "AA  1234567890", "released", true, false);
  EXPECT_EQ(fake.Saves.size(), 1u);
}

TEST_F(ReplyWriteBackTest, BracketForAFileOnDisk) {
  std::string workPath;
  // workPath serves as the handle of the bracket: opening sets it to the folder to work in, and
  // closing saves from there and empties it. The caller writes its fields between the two calls.
  OpenDBDFilePath(kDeclNoField, "AA  1234567890", Folder(), "B", workPath);
  ASSERT_EQ(workPath, Global.WorkReceiverPath);
  EXPECT_EQ(fake.HeaderOnlyReads, std::vector<bool>{true});
  WriteEntryFieldIn(workPath, kStatusField, "CT");
  CloseDBDFilePath(workPath, Folder(), "B", true, false);
  EXPECT_TRUE(workPath.empty());
  ASSERT_EQ(fake.Saves.size(), 1u);
  EXPECT_TRUE(fake.Saves[0].HeaderOnly);
  EXPECT_EQ(fake.Files[target][kStatusField], "CT");
  EXPECT_EQ(Global.SaveOriginTag, "Tools.CloseDBDFilePath2");

  // With an export that needs the body tables the file is read and written whole.
  Global.AutoExportT3EX = true;
  // The file is still closed, and the flag alone changes both halves: the second entry of
  // HeaderOnlyReads is false, and so is HeaderOnly of the last save.
  OpenDBDFilePath(kDeclNoField, "AA  1234567890", Folder(), "B", workPath);
  CloseDBDFilePath(workPath, Folder(), "B", true, false);
  EXPECT_EQ(fake.HeaderOnlyReads, (std::vector<bool>{true, false}));
  EXPECT_FALSE(fake.Saves.back().HeaderOnly);
}

TEST_F(ReplyWriteBackTest, BracketRefusesAChangedNumberAndAMissingFile) {
  // Debug mode makes the refusals visible as messages, which are then read below.
  Global.VYRDebugMode = true;
  std::string workPath;
  OpenDBDFilePath(kDeclNoField, "ZZ  9999999999", Folder(), "B", workPath);
  EXPECT_TRUE(workPath.empty());
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("號碼已被改過"), std::string::npos);
  // After a refused opening the path is empty, and closing with an empty path saves nothing. A
  // caller may therefore run the closing call in either case.
  CloseDBDFilePath(workPath, Folder(), "B", true, false);
  EXPECT_TRUE(fake.Saves.empty());

  OpenDBDFilePath(kStatusField, "M1", Folder(), "Missing", workPath);
  EXPECT_TRUE(workPath.empty());
  // The cut counts bytes, not characters: five characters of 3 bytes in UTF-8 and "M1" make 15 + 2
  // = 17.
  EXPECT_EQ(ui->Texts()[1].substr(0, 17), "訊息編號：M1");
}

TEST_F(ReplyWriteBackTest, BracketForTheOpenFile) {
  OpenInEditors();
  std::string workPath;
  // The reply goes into the open tables, whatever number the file holds,
  // and the whole open file is saved with the user's edits, also header-only
  // exports being off.
  OpenDBDFilePath(kDeclNoField, "whatever", Folder(), "B", workPath);
  // The bracket works directly in the editors' folder, so no file is read and closing must not
  // treat it as a temporary copy.
  ASSERT_EQ(workPath, Global.WorkDataPath);
  WriteEntryFieldIn(workPath, kStatusField, "CT");
  EXPECT_TRUE(CloseDBDFilePath(workPath, Folder(), "B", true, false));
  EXPECT_TRUE(workPath.empty());
  ASSERT_EQ(fake.Saves.size(), 1u);
  EXPECT_FALSE(fake.Saves[0].HeaderOnly);
  EXPECT_TRUE(fake.HeaderOnlyReads.empty());
  EXPECT_EQ(fake.Files[target][kStatusField], "CT");
  EXPECT_EQ(fake.Files[target][kUserField], "unsaved edit");
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, kStatusField), "CT");
  EXPECT_EQ(Global.SaveOriginTag, "Tools.CloseDBDFilePath1");

  // An open file never saved yet is written by the bracket too.
  const std::string fresh = Folder() + "NEW.DBD";
  // The path is in no file yet, and the work tables are still those from above. The "CT" expected
  // at the end was written by the first bracket.
  SetCurrentDBDFile(fresh);
  OpenDBDFilePath(kDeclNoField, "whatever", Folder(), "NEW", workPath);
  ASSERT_EQ(workPath, Global.WorkDataPath);
  EXPECT_TRUE(CloseDBDFilePath(workPath, Folder(), "NEW", true, false));
  ASSERT_EQ(fake.Saves.size(), 2u);
  EXPECT_EQ(fake.Saves[1].Path, fresh);
  EXPECT_EQ(fake.Files[fresh][kStatusField], "CT");
}

TEST_F(ReplyWriteBackTest, CurrentDataFileNames) {
  // Setting the path splits it into folder with its slash, name with extension, and bare name.
  SetCurrentDBDFile("/Data/Imp/A001.DBD");
  EXPECT_EQ(Global.OpenDataFolder, "/Data/Imp/");
  EXPECT_EQ(Global.OpenDataName, "A001.DBD");
  EXPECT_EQ(Global.OpenDataBareName, "A001");
  // Paths are compared without regard to case, but the extension has to be there.
  EXPECT_TRUE(IsOpenDataFile("/DATA/imp/a001.dbd"));
  EXPECT_FALSE(IsOpenDataFile("/Data/Imp/A001"));
  // A folder may be given without its closing slash and still match the slot.
  EXPECT_TRUE(IsSlotDataFile("/data/imp", "a001.DBD", 0));
  EXPECT_FALSE(IsSlotDataFile("/data/imp/", "a002", 0));
  Global.UserLockPath = "/Data/Imp/A001.DBD";
  // Clearing also gives up the lock path and the name in slot 0, so a comparison with the former
  // path fails afterwards.
  ClearCurrentDBDFile();
  EXPECT_EQ(Global.UserLockPath, "");
  EXPECT_EQ(Global.WorkFileSlots[0].Name, "");
  EXPECT_FALSE(IsOpenDataFile("/Data/Imp/A001.DBD"));
}

TEST_F(ReplyWriteBackTest, StampAndSaveOfASlot) {
  OpenInEditors();
  Global.OPName = "ANN";
  // The stamp goes into the open tables, the time into 10982 and the user's name into 10983. It
  // reaches the file with the next save, so it has to come first.
  StampEntryLastEdit(0);
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 10982), "2026/12/13 12:00:00");
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 10983), "ANN");
  EXPECT_TRUE(SaveSlotWorkFileToDBD(0));
  EXPECT_EQ(Global.SaveOriginTag, "Tools.SaveWorkFileToDBD3");
  EXPECT_EQ(fake.Files[target][kUserField], "unsaved edit");
  // The call without a slot number saves the same open file, again whole.
  EXPECT_TRUE(SaveWorkFileToDBD());
  EXPECT_EQ(fake.Saves.back().Path, target);
  EXPECT_FALSE(fake.Saves.back().HeaderOnly);
}

}  // namespace
}  // namespace vyr
