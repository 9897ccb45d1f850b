// The extra files sent with an export: their names after the file sent, the
// renaming in their folder, the copies kept in TempFile, and the refusals.
#include "exchange/export/ExtraFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Checks how a list of picked files is named, renamed, copied or refused before a send, against
// real files in a folder whose path has a space in it. SetUp writes four small files and keeps
// their paths in extras. PrepareExtraFiles rewrites the entries of that list in place, so the
// tests judge a run by the list, by what lies on disk and by the texts the user was shown.
class ExtraFilesTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.ProgramPath = Folder() + "program/";
    folder = Folder() + "scanned documents/";
    std::filesystem::create_directories(ToFsPath(folder));
    for (const char* name : {"x.doc", "y.pdf", "z.pdf", "w.xls"}) extras.push_back(WriteFile(name));
  }
  std::string WriteFile(const std::string& name) {
    const std::string path = folder + name;
    // A file's bytes are its own name, so a test can tell from the content which file now sits
    // under a name.
    test::ProgramTest::WriteFile("scanned documents/" + name, name);
    return path;
  }
  std::string folder;
  std::vector<std::string> extras;
};

TEST_F(ExtraFilesTest, TheFirstPdfTakesTheNameAndTheOthersAreNumbered) {
  // The folder and extension of the exported file fall away, leaving A123. y.pdf is the first PDF
  // and takes that name bare without using up a number, so x.doc, z.pdf and w.xls count 01, 02,
  // 03.
  const std::vector<std::string> names = ExtraFileNames("/exports/A123.TXT", extras);
  EXPECT_EQ(names, (std::vector<std::string>{folder + "A123_01.doc", folder + "A123.pdf",
                                             folder + "A123_02.pdf", folder + "A123_03.xls"}));
}

TEST_F(ExtraFilesTest, RenamingMovesTheFilesAndTheListFollows) {
  // The switches are, in order, rename, keep the originals, and panel open.
  ExtraFileChoice choice{true, false, true};
  ASSERT_TRUE(PrepareExtraFiles("/exports/A123.TXT", choice, extras));
  EXPECT_EQ(extras[1], folder + "A123.pdf");
  EXPECT_TRUE(LocalFileExists(folder + "A123_03.xls"));
  EXPECT_FALSE(LocalFileExists(folder + "x.doc"));
  EXPECT_TRUE(ui->Texts().empty());
  // The switches a send with renaming used are remembered.
  EXPECT_TRUE(Global.Settings.On("RenameExtraFile"));
}

TEST_F(ExtraFilesTest, ANameAnotherFileHoldsIsNotReplaced) {
  // Takes the name x.doc would get, so that one rename must fail while the rest go on.
  WriteFile("A123_01.doc");
  ExtraFileChoice choice{true, false, true};
  EXPECT_FALSE(PrepareExtraFiles("A123.TXT", choice, extras));
  // The file of that name keeps its bytes, the others still got theirs.
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(folder + "A123_01.doc", bytes));
  EXPECT_EQ(bytes, "A123_01.doc");
  // The list keeps the old path where the rename failed, so it still names a file that exists.
  EXPECT_EQ(extras[0], folder + "x.doc");
  EXPECT_EQ(extras[3], folder + "A123_03.xls");
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], Big5ToUtf8(folder) + "x.doc\r\n無法更改檔名 !");
}

TEST_F(ExtraFilesTest, KeepingCopiesIntoTempFileAndLeavesTheOriginals) {
  ExtraFileChoice choice{true, true, true};
  ASSERT_TRUE(PrepareExtraFiles("A123.TXT", choice, extras));
  EXPECT_EQ(extras[0], Global.WindowsPath + "TempFile/A123_01.doc");
  EXPECT_TRUE(LocalFileExists(folder + "x.doc"));
  EXPECT_TRUE(LocalFileExists(Global.WindowsPath + "TempFile/A123.pdf"));
}

TEST_F(ExtraFilesTest, SendsAreRefusedOrPassedByTheSwitches) {
  std::vector<std::string> none;
  // True means refuse: renaming is on and the panel open, but there is no file to rename.
  EXPECT_TRUE(ExtraFilesRefuseSend({true, false, true}, none));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "勾選 [外傳時將附加的檔案更改成匯出的檔名] 時，\r\n必須附加一個檔案以上 !");
  EXPECT_FALSE(ExtraFilesRefuseSend({true, false, false}, none));
  EXPECT_FALSE(ExtraFilesRefuseSend({true, false, true}, extras));
  // Without renaming, or with the panel closed, nothing is touched.
  const std::vector<std::string> before = extras;
  EXPECT_TRUE(PrepareExtraFiles("A123.TXT", {false, false, true}, extras));
  EXPECT_TRUE(PrepareExtraFiles("A123.TXT", {true, false, false}, extras));
  EXPECT_EQ(extras, before);
}

}  // namespace
}  // namespace vyr
