/*
 * Checks the recent list in its two places: in memory with its menu entries, and in the "System"
 * settings, where each profile letter has its own numbered keys. Adding a file updates both,
 * loading rebuilds the list from the keys, and a click opens an entry by its number, counted from
 * 1, or drops it. The last test follows one file through save-as, listing, reloading and reopening
 * on two database engines.
 */
#include "session/workfiles/RecentFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "session/datafile/DataFileLoading.h"
#include "session/workfiles/SaveAs.h"
#include "session/workfiles/WorkFilesFixture.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;
using namespace literals;

class RecentFilesTest : public test::WorkFilesTest {
 protected:
  // Returns the stored values by key number, ERecentFile1 to ERecentFile8 for "E", with gaps kept
  // as empty strings, so that a test can check the position of a value too.
  std::vector<std::string> Keys(const std::string& profile) const {
    std::vector<std::string> values;
    for (int number = 1; number <= 8; ++number)
      values.push_back(ReadSystemINI("System", profile + "RecentFile" + std::to_string(number)));
    return values;
  }
};

TEST_F(RecentFilesTest, AddingMovesToTopMergesLetterCaseAndKeepsEight) {
  // Nine files go into eight places: F1 drops off the end, which leaves F9 at the top and F2 last.
  for (int number = 1; number <= 9; ++number)
    AddRecentFile(state, "E", "/d/F" + std::to_string(number) + ".DBD");
  EXPECT_EQ(state.RecentFiles.size(), 8u);
  EXPECT_EQ(state.RecentFiles.front(), "/d/F9.DBD");
  EXPECT_EQ(state.RecentFiles.back(), "/d/F2.DBD");

  // This differs from F5 only in letter case, so it replaces that entry and takes the top with its
  // new spelling. The count stays at eight, and F2 keeps its place.
  AddRecentFile(state, "E", "/d/f5.dbd");
  const std::vector<std::string> expected{"/d/f5.dbd", "/d/F9.DBD", "/d/F8.DBD", "/d/F7.DBD",
                                          "/d/F6.DBD", "/d/F4.DBD", "/d/F3.DBD", "/d/F2.DBD"};
  EXPECT_EQ(state.RecentFiles, expected);
  EXPECT_EQ(Keys("E"), expected);
  EXPECT_EQ(state.Entry("RecentFile1").Caption, "1. /d/f5.dbd");
  EXPECT_TRUE(state.Entry("RecentFilesMenuItem").Visible);
  EXPECT_FALSE(state.RecentFilesChanged);
}

TEST_F(RecentFilesTest, LoadingSkipsEmptyAndMissingFilesAndReadsOnlyTheProfile) {
  const std::string a = DataFile("A.DBD");
  const std::string b = DataFile("B.DBD");
  WriteSystemINI("System", "IRecentFile1", a);
  WriteSystemINI("System", "IRecentFile2", Folder() + "Gone.DBD");
  // The part from " ;" on is not taken as path, so the existing file B.DBD is still found. Key 3
  // is left unset to make a gap.
  WriteSystemINI("System", "IRecentFile4", b + " ;kept here");
  WriteSystemINI("System", "ERecentFile1", Folder() + "Export.DBD");
  LoadRecentFiles(state, "I");
  EXPECT_EQ(state.RecentFiles, (std::vector<std::string>{a, b}));
  // Menu numbers follow the list and not the keys: B.DBD was stored under key 4 but is shown as
  // entry 2.
  EXPECT_EQ(state.Entry("RecentFile2").Caption, "2. " + b);
  EXPECT_FALSE(state.Entry("RecentFile3").Visible);
}

// A file that is gone, or that the registry does not know, is warned about
// and leaves the list; the other entries stay in order.
TEST_F(RecentFilesTest, UnusableEntryIsWarnedAboutAndRemoved) {
  struct Case {
    bool deleteFile;
    std::string warning;
  };
  const Case cases[] = {{true, "已找不到這個檔案 !"}, {false, "在 FileMgr 找不到這個檔案的資訊 !"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    const std::string kept = DataFile("Kept.DBD");
    const std::string bad = DataFile("Bad.DBD");
    AddRecentFile(state, "E", kept);
    // Added last, the bad file stands at number 1, the entry clicked below.
    AddRecentFile(state, "E", bad);
    // In the second case the file stays on disk; DataFile gave it no registry row, so the click
    // gets as far as the registry lookup and fails there.
    if (c.deleteFile) fs::remove(ToFsPath(bad));
    const std::size_t before = ui->Messages().size();
    RecentFile1Click(state, 1);
    ASSERT_EQ(ui->Messages().size(), before + 1);
    EXPECT_EQ(ui->Texts().back(), bad + "\r\n" + c.warning);
    EXPECT_EQ(state.RecentFiles, std::vector<std::string>{kept});
    // Removal empties the key where it stands and does not move the later ones up, while the list
    // in memory closes the gap. Loading skips empty keys, so both give the same order.
    EXPECT_EQ(Keys("E")[0], "");
    EXPECT_EQ(Keys("E")[1], kept);
    EXPECT_TRUE(Global.OpenDataPath.empty());
  }
}

TEST_F(RecentFilesTest, RegisteredEntryOpensWithItsRegistryRow) {
  const std::string first = DataFile("First.DBD");
  const std::string chosen = DataFile("Chosen.DBD", "E");
  Register(chosen, "ACME");
  AddRecentFile(state, "E", chosen);
  AddRecentFile(state, "E", first);
  // Starting from another slot shows that opening a recent file goes back to slot 0, whose fields
  // are then filled from the registry row.
  Global.CurrentSlot = 3;
  // First.DBD was added later and holds number 1, so the chosen file is number 2; opening it moves
  // it to the top.
  RecentFile1Click(state, 2);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(Global.CurrentSlot, 0);
  EXPECT_EQ(Global.OpenDataPath, chosen);
  EXPECT_EQ(state.DataNameLabel, "Chosen");
  EXPECT_EQ(Global.WorkFileSlots[0].Customer, "ACME");
  EXPECT_EQ(Global.WorkFileSlots[0].Operator, "BOB");
  EXPECT_EQ(Global.WorkFileSlots[0].Note, "note");
  EXPECT_EQ(state.RecentFiles, (std::vector<std::string>{chosen, first}));
}

class LongFolderTest : public test::WorkFilesEngineTest {
 protected:
  void TearDown() override {
    // The installed lambda refers to a local of the test body, so it must not outlive the test.
    InstallSaveDialog(nullptr);
    WorkFilesEngineTest::TearDown();
  }
};

// Linux data folders run long: a data file saved into a 150-byte Big5 folder
// is registered under the whole folder, stays in the recent list and opens
// again from it with its registry row.
TEST_P(LongFolderTest, FileInALongBig5FolderIsRegisteredListedAndReopened) {
  std::string name;
  // Each character takes two bytes in Big5, so 37 rounds of four make 148 and "A1" brings the name
  // to 150. The second byte of "功" equals a backslash, which breaks code that looks for separators
  // or escapes byte by byte.
  for (int i = 0; i < 37; ++i) name += "報功"_b5;
  name += "A1";
  ASSERT_EQ(name.size(), 150u);
  const std::string folder = Short() + name + "/";
  fs::create_directories(ToFsPath(folder));
  const std::string old = DataFile("Old.DBD", "E");
  Register(old, "ACME");
  ASSERT_TRUE(LoadOrCreateDataFile(old, false, false, false));
  state.DataNameLabel = "Old";
  work = "E";
  InstallSaveDialog([&](const SaveDialogRequest&) { return folder + "Long.DBD"; });
  ASSERT_TRUE(MenuSaveAsClick(state));
  const std::string saved = folder + "Long.DBD";
  ASSERT_EQ(Global.OpenDataPath, saved);

  Query rows("");
  rows.SetSQL("Select `FilePath`, `Customer` From `FileMgr` Where `FileName` = :n");
  rows.ParamByName("n").SetAsString("Long");
  rows.Open();
  ASSERT_FALSE(rows.IsEmpty());
  EXPECT_EQ(rows.FieldByName("FilePath").AsString(), folder);
  rows.Close();

  AddRecentFile(state, "E", saved);
  // A new window state has no list in memory, so the long path has to come back whole from the
  // settings.
  MainWindowState later;
  LoadRecentFiles(later, "E");
  ASSERT_EQ(later.RecentFiles, std::vector<std::string>{saved});
  // Save-as left this very file open; without clearing it, the path check below would pass even if
  // the click opened nothing.
  ClearCurrentDBDFile();
  RecentFile1Click(later, 1);
  // The text after << is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(ui->Messages().empty()) << ui->Texts().front();
  EXPECT_EQ(Global.OpenDataPath, saved);
  EXPECT_EQ(Global.WorkFileSlots[0].Customer, "ACME");
  EXPECT_EQ(later.RecentFiles, std::vector<std::string>{saved});
}

// The whole chain runs once for each engine, as both have to keep and find the 150-byte folder.
INSTANTIATE_TEST_SUITE_P(Engines, LongFolderTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
