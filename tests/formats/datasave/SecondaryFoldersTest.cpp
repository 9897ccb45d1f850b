#include "formats/datasave/SecondaryFolders.h"

#include "SaveFixture.h"
#include "formats/datasave/DataFileOptions.h"

namespace vyr {
namespace {

class SecondaryFoldersTest : public test::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    // The file read into the secondary folder is locked by its user and
    // was sent by EDI; the open file is neither.
    hooks.Install(&DataSaveServices::ReadDBDFile,
                  [this](const std::string& path, const std::string&, bool, bool) {
                    Global.LockedByUser = true;
                    Global.LockedByEDI = true;
                    Global.DataIEType = "E";
                    Global.ItemJumper = " ^ ^";
                    Global.DataFileIsUTF8 = true;
                    return path == data + "Locked.DBD";
                  });
    Global.DataIEType = "I";
  }
};

TEST_F(SecondaryFoldersTest, ReadingKeepsTheFilesOptionsBesideItsTables) {
  EXPECT_TRUE(datasave::ReadDBDToFolder(data + "Locked.DBD", work, false, false));
  DataFileOptions stored;
  ASSERT_TRUE(LoadEntryParamFile(work, stored));
  EXPECT_TRUE(stored.LockedByUser);
  EXPECT_EQ(stored.ItemJumper, " ^ ^");
  EXPECT_EQ(stored.DataIEType, "E");
  // The open file's options are untouched; the caller gets the two results.
  EXPECT_FALSE(Global.LockedByUser);
  EXPECT_FALSE(Global.DataFileIsUTF8);
  EXPECT_EQ(Global.DataIEType, "I");
  EXPECT_EQ(Global.ItemJumper, "");
  EXPECT_EQ(Global.SecondaryDataIEType, "E");
  EXPECT_TRUE(Global.SecondaryLockedByEDI);

  // A failed read leaves the options file too.
  std::filesystem::remove(ToFsPath(work + kEntryParamFileName));
  EXPECT_FALSE(datasave::ReadDBDToFolder(data + "Damaged.DBD", work, false, false));
  EXPECT_TRUE(LoadEntryParamFile(work, stored));
}

TEST_F(SecondaryFoldersTest, SavingUsesTheFoldersOwnOptions) {
  ASSERT_TRUE(datasave::ReadDBDToFolder(data + "Locked.DBD", work, false, false));
  EXPECT_TRUE(datasave::SaveFolderToDBD(work, data + "Locked.DBD", false, false, false, false, false, false));
  // Without EntryParam.BIN the open file's options are written.
  std::filesystem::remove(ToFsPath(work + kEntryParamFileName));
  EXPECT_TRUE(datasave::SaveFolderToDBD(work, data + "Locked.DBD", false, false, false, false, false, false));
  EXPECT_EQ(seenLockedByUser, (std::vector<bool>{true, false}));
  EXPECT_FALSE(Global.LockedByUser);
  EXPECT_EQ(Global.DataIEType, "I");
}

}  // namespace
}  // namespace vyr
