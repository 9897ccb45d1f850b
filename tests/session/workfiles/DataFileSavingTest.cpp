#include "session/workfiles/SaveAs.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/files/FileHelpers.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "session/datafile/DataFileLoading.h"
#include "session/workfiles/DataFileCommands.h"
#include "session/workfiles/WorkFilesFixture.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;
using namespace literals;

// Old.DBD is open, with its registry row, and the work folder holds "edited".
class DataFileSavingTest : public test::WorkFilesTest {
 protected:
  void SetUp() override {
    WorkFilesTest::SetUp();
    old = DataFile("Old.DBD", "I");
    Register(old, "ACME");
    ASSERT_TRUE(LoadOrCreateDataFile(old, false, false, false));
    state.TableNameLabel = "FORM";
    state.DataNameLabel = "Old";
    work = "edited";
    fs::create_directories(ToFsPath(Short() + "new"));
    InstallSaveDialog([this](const SaveDialogRequest& request) {
      titles.push_back(request.Title);
      return saveAnswer;
    });
  }
  void TearDown() override {
    InstallSaveDialog(nullptr);
    WorkFilesTest::TearDown();
  }
  std::string Bytes(const std::string& path) const {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
  }
  // FilePath, FileName, OPName and Customer of every registry row, in name order.
  std::vector<std::string> RegistryRows() const {
    Query rows("");
    rows.SetSQL("Select * From `FileMgr` Order By `FileName`");
    rows.Open();
    std::vector<std::string> result;
    for (rows.First(); !rows.Eof(); rows.Next())
      result.push_back(rows.FieldByName("FilePath").AsString() + "|" +
                       rows.FieldByName("FileName").AsString() + "|" + rows.FieldByName("OPName").AsString() +
                       "|" + rows.FieldByName("Customer").AsString());
    return result;
  }

  std::string old;
  std::string saveAnswer;
  std::vector<std::string> titles;
};

TEST_F(DataFileSavingTest, SaveAsOntoTextNameWritesDataFileAndRegistersBareName) {
  saveAnswer = Short() + "new/Name.txt";
  EXPECT_TRUE(MenuSaveAsClick(state));
  EXPECT_EQ(titles, std::vector<std::string>{"Old.DBD 另存新檔為 ..."_b5});
  EXPECT_EQ(written, std::vector<std::string>{Short() + "new/Name.DBD"});
  EXPECT_EQ(Bytes(Short() + "new/Name.DBD"), "edited");
  EXPECT_FALSE(LocalFileExists(Short() + "new/Name.txt"));
  EXPECT_EQ(Global.OpenDataPath, Short() + "new/Name.DBD");
  EXPECT_EQ(state.DataNameLabel, "Name");
  EXPECT_EQ(DataNameLine(), Short() + "new/Name.DBD");
  EXPECT_EQ(RegistryRows(),
            (std::vector<std::string>{Short() + "new/|Name|ANN|ACME", Short() + "|Old|BOB|ACME"}));
  EXPECT_TRUE(Global.WorkFileSaved);
}

// A data file whose extension is in small letters is saved into itself, not
// into a new ".DBD" file beside it; saving as onto such a file writes it.
TEST_F(DataFileSavingTest, LowerCaseExtensionIsSavedIntoTheFileItself) {
  const std::string low = DataFile("low.dbd", "E");
  Register(low, "ACME");
  ASSERT_TRUE(LoadOrCreateDataFile(low, false, false, false));
  state.DataNameLabel = "low";
  work = "edited";
  EXPECT_TRUE(MenuSaveDataClick(state));
  EXPECT_TRUE(SaveSlotWorkFileToDBD(0));
  EXPECT_EQ(written, (std::vector<std::string>{low, low}));
  EXPECT_EQ(Bytes(low), "edited");
  EXPECT_FALSE(LocalFileExists(Short() + "low.DBD"));

  const std::string other = DataFile("other.dbd", "I");
  saveAnswer = other;
  EXPECT_TRUE(MenuSaveAsClick(state));
  EXPECT_EQ(written.back(), other);
  EXPECT_EQ(Bytes(other), "edited");
  EXPECT_EQ(Global.OpenDataPath, other);
  EXPECT_FALSE(LocalFileExists(Short() + "other.DBD"));
}

// A refused write leaves the old file open under its own name, so that the
// next save still goes into it.
TEST_F(DataFileSavingTest, FailedSaveAsKeepsOldFileCurrentAndLaterSaveWritesIt) {
  saveAnswer = Short() + "new/Name.DBD";
  Global.WorkFileSaved = false;
  refuseWrites = true;
  EXPECT_FALSE(MenuSaveAsClick(state));
  EXPECT_EQ(Global.OpenDataPath, old);
  EXPECT_EQ(state.DataNameLabel, "Old");
  EXPECT_EQ(DataNameLine(), old);
  EXPECT_FALSE(Global.WorkFileSaved);
  EXPECT_EQ(RegistryRows().size(), 1u);

  refuseWrites = false;
  EXPECT_TRUE(MenuSaveDataClick(state));
  EXPECT_EQ(written, std::vector<std::string>{old});
  EXPECT_EQ(Bytes(old), "edited");
  EXPECT_TRUE(Global.WorkFileSaved);
}

// Save and save-as without a data file say what is missing.
TEST_F(DataFileSavingTest, SavingWithoutADataFileSaysWhatIsMissing) {
  ASSERT_TRUE(MenuCloseFileClick(state));
  ui->Answer(mrOk);
  EXPECT_FALSE(MenuSaveDataClick(state));
  ui->Answer(mrOk);
  EXPECT_FALSE(MenuSaveAsClick(state));
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"資料檔尚未載入 !", "資料檔尚未載入 !"}));
  state.TableNameLabel.clear();
  EXPECT_FALSE(MenuSaveDataClick(state));
  EXPECT_EQ(ui->Texts().back(), "主表單檔尚未載入 !");
  EXPECT_TRUE(titles.empty()) << "no dialog opened";
}

// Work that could not be written is not thrown away by closing the file:
// the close writes it first and stops when that fails.
TEST_F(DataFileSavingTest, FailedSaveIsNotMarkedSavedAndCloseKeepsTheWork) {
  const std::string workTable = WriteFile("Data/Entry.DB", "rows");
  refuseWrites = true;
  Global.WorkFileSaved = false;
  EXPECT_FALSE(MenuSaveDataClick(state));
  EXPECT_FALSE(Global.WorkFileSaved);
  EXPECT_FALSE(MenuCloseFileClick(state));
  EXPECT_EQ(Global.OpenDataPath, old);
  EXPECT_EQ(state.DataNameLabel, "Old");
  EXPECT_TRUE(fs::exists(FolderPath() / "Data" / "Entry.DB"));

  refuseWrites = false;
  EXPECT_TRUE(MenuCloseFileClick(state));
  EXPECT_EQ(Bytes(old), "edited");
  EXPECT_EQ(Global.OpenDataPath, "");
  EXPECT_EQ(state.DataNameLabel, "");
  EXPECT_FALSE(fs::exists(FolderPath() / "Data" / "Entry.DB"));
}

}  // namespace
}  // namespace vyr
