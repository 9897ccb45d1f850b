// The write-back of reply values into data files on disk, behind data-file
// hooks that keep each file's header rows in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/HeaderFileFakes.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

// Check field handed to WriteReplyFields: a file on disk takes the reply's values when this header
// field holds the reply's message ID.
constexpr int kMsgIDField = 15700;
constexpr int kCertificateField = 15728;

class ReplyWriteBackFilesTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkDataPath = Folder() + "Data/";
    Global.WorkReceiverPath = Folder() + "Receiver/";
    Global.WorkToVYRDBDPath = Folder() + "ToVYRDBD/";
    for (const std::string& folder : {Global.WorkDataPath, Global.WorkReceiverPath, Global.WorkToVYRDBDPath})
      std::filesystem::create_directories(ToFsPath(folder));
    // The callback notes the write-back mode at the moment of a save, because the mode is off
    // again by the time WriteReplyFields returns.
    InstallHeaderFileFakes(hooks, files, [this] { modeAtSave.push_back(Global.ReplyWriteBackMode); });
    // The returned path is the key under which the fakes find this file's header rows; the tests
    // name the same file by Folder() and "D1", without the extension.
    path = WriteFile("D1.DBD");
  }
  void TearDown() override {
    // The installed callback captures this fixture, so the hooks go before the base class takes
    // its services down.
    hooks.Reset();
    ProgramTest::TearDown();
  }

  ScopedHooks hooks;
  std::map<std::string, HeaderRows> files;
  std::vector<bool> modeAtSave;
  std::string path;
};

TEST_F(ReplyWriteBackFilesTest, FileOfTheMessageTakesTheValuesInWriteBackMode) {
  files[path] = {{kMsgIDField, "MSG1"}};
  EXPECT_TRUE(WriteReplyFields("MSG1", kMsgIDField, Folder(), "D1", {{kCertificateField, "CERT-9"}}));
  EXPECT_EQ(files[path][kCertificateField], "CERT-9");
  // A single element means exactly one save, and true means it ran with the mode on.
  EXPECT_EQ(modeAtSave, std::vector<bool>{true});
  EXPECT_FALSE(Global.ReplyWriteBackMode);
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(ReplyWriteBackFilesTest, FileOfAnotherMessageIsNeitherSavedNorAsked) {
  files[path] = {{kMsgIDField, "MSG2"}};
  EXPECT_FALSE(WriteReplyFields("MSG1", kMsgIDField, Folder(), "D1", {{kCertificateField, "CERT-9"}}));
  EXPECT_EQ(files[path].count(kCertificateField), 0u);
  // No recorded mode means no save took place: MSG2 in the check field does not match MSG1.
  EXPECT_TRUE(modeAtSave.empty());
  EXPECT_FALSE(Global.ReplyWriteBackMode);
  EXPECT_TRUE(ui->Messages().empty());
}

// The data file open in the editors takes the values into its own tables,
// whatever its check field holds, and is saved whole with them.
TEST_F(ReplyWriteBackFilesTest, OpenFileTakesTheValuesUncheckedAndIsSaved) {
  // Slot 0 naming D1, together with CurrentSlot 0, makes D1 the open file.
  Global.WorkFileSlots[0].Folder = Folder();
  Global.WorkFileSlots[0].Name = "D1";
  Global.CurrentSlot = 0;
  FindDatabase(Global.WorkDataPath)->CreateTable(datafile::EntryDefinition());
  // MSG2 differs from the MSG1 passed below, which would keep a file that is not open from being
  // written.
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, kMsgIDField, "MSG2"));
  EXPECT_TRUE(WriteReplyFields("MSG1", kMsgIDField, Folder(), "D1", {{kCertificateField, "CERT-9"}}));
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, kCertificateField), "CERT-9");
  EXPECT_EQ(files[path][kCertificateField], "CERT-9");
  // The mismatching message ID reaches the file too, since the save takes the whole table and not
  // just the reply's values.
  EXPECT_EQ(files[path][kMsgIDField], "MSG2");
  EXPECT_EQ(modeAtSave, std::vector<bool>{true});
  EXPECT_TRUE(ui->Messages().empty());
}

}  // namespace
}  // namespace vyr::test
