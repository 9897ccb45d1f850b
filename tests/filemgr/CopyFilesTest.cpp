/*
 * Checks that copying a data file also keeps the FileMgr table right, for numbered copies, copies
 * into a folder and single copies through a dialog, and covers the typed copy count and the
 * read-only flag too. The fixture registers one file, ABC, and writes its data file; the tests
 * then compare table rows, files on disk and shown messages. Answers to dialogs and questions are
 * prepared before the call that uses them up.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/system/SettingsFiles.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/CopyFiles.h"
#include "filemgr/FileMgrHooks.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// Numbering starts at 2 and its width follows the count. Nine copies need one digit, running from
// 2 to 9 and then 0; ten copies take two digits, 02 to 11. The width also counts towards the
// name's length: 28 characters plus "-2" make 30 and pass, while "-02" makes 31 and the whole list
// comes back empty.
TEST(NumberedCopyNamesTest, DigitsAndLimits) {
  const std::vector<std::string> nine = NumberedCopyNames("ABC", 9);
  ASSERT_EQ(nine.size(), 9u);
  EXPECT_EQ(nine.front(), "ABC-2");
  EXPECT_EQ(nine.back(), "ABC-0");
  const std::vector<std::string> ten = NumberedCopyNames("ABC", 10);
  EXPECT_EQ(ten.front(), "ABC-02");
  EXPECT_EQ(ten.back(), "ABC-11");
  EXPECT_EQ(NumberedCopyNames(std::string(28, 'N'), 9).size(), 9u);
  EXPECT_TRUE(NumberedCopyNames(std::string(28, 'N'), 10).empty());
  EXPECT_TRUE(NumberedCopyNames("ABC", 100).empty());
  EXPECT_TRUE(NumberedCopyNames("ABC", 0).empty());
}

class CopyFilesTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // The tables have to exist before the row below can be appended.
    db->CreateCataloguedTables();
    Global.OPName = "ANN";
    Table table("FileMgr");
    table.Open();
    table.Append();
    table.FieldByName("FilePath").SetAsString(Folder());
    table.FieldByName("FileName").SetAsString("ABC");
    table.FieldByName("OPName").SetAsString("ANN");
    table.FieldByName("Customer").SetAsString("ACME");
    // A count other than 0, so that the 0 found in a copy's row shows it was reset and not copied.
    table.FieldByName("Times").SetAsInteger(3);
    table.Post();
    WriteFile("ABC.DBD", "data");
  }
  // Joins the registered names in sorted order. A file registered twice would appear twice, which
  // is how the tests notice a doubled row.
  std::string Names() {
    Query q("");
    q.SetSQL("Select `FileName` From `FileMgr` Order By `FileName`");
    q.Open();
    std::string out;
    for (q.First(); !q.Eof(); q.Next())
      out += (out.empty() ? "" : " ") + q.FieldByName("FileName").AsString();
    return out;
  }
};

TEST_F(CopyFilesTest, CopiesMadeBeforeAFailureAreRegistered) {
  // The third copy's place is taken by a folder: copying onto it fails.
  std::filesystem::create_directories(FolderPath() / "ABC-4.DBD" / "x");
  Table rows("FileMgr");
  rows.Open();
  // Four copies would be ABC-2 to ABC-5. The run ends at ABC-4, so the result counts the two
  // finished before it and ABC-5 is not registered either.
  EXPECT_EQ(MultiCopyDataFile(rows, 4), 2);
  EXPECT_EQ(Names(), "ABC ABC-2 ABC-3");
  ASSERT_EQ(ui->Messages().size(), 1u);  // the failure, with the copy's path
  EXPECT_EQ(ui->Messages()[0].Text.rfind(Folder() + "ABC-4.DBD", 0), 0u);
  Query copy("");
  copy.SetSQL("Select * From `FileMgr` Where `FileName` = 'ABC-2'");
  copy.Open();
  EXPECT_EQ(copy.FieldByName("Customer").AsString(), "ACME");
  EXPECT_EQ(copy.FieldByName("Times").AsInteger(), 0);
}

// Copying the chosen files into a folder replaces a file of the same name
// there without asking.
TEST_F(CopyFilesTest, CopyingToAFolderReplacesWithoutAsking) {
  std::filesystem::create_directories(FolderPath() / "out");
  WriteFile("out/ABC.DBD", "older");
  Table rows("FileMgr");
  rows.Open();
  const std::vector<std::string> marks{rows.GetBookmark()};
  EXPECT_EQ(CopySelectedFilesToFolder(rows, marks, Folder() + "out"), 1);
  EXPECT_TRUE(ui->Messages().empty());
  // The fixture's "data" has four bytes and "older" has five, so the size tells which file is
  // there.
  EXPECT_EQ(std::filesystem::file_size(FolderPath() / "out/ABC.DBD"), 4u);
  // The chosen folder is remembered in the settings, with the closing slash that the call left
  // out.
  EXPECT_EQ(ReadSystemINI("System", "DirForCopyFile"), Folder() + "out/");
}

// Numbered copies over existing files ask with Yes, No and Yes to all; No
// copies nothing.
TEST_F(CopyFilesTest, NumberedCopiesOverExistingFilesAsk) {
  WriteFile("ABC-2.DBD", "older");
  Table rows("FileMgr");
  rows.Open();
  ui->Answer(mrNo);
  // The question is about ABC-2, but No also gives up ABC-3, whose place is free.
  EXPECT_EQ(MultiCopyDataFile(rows, 2), 0);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Buttons, mbYes | mbNo | mbYesToAll);
  EXPECT_EQ(Names(), "ABC");
  ui->Answer(mrYesToAll);
  EXPECT_EQ(MultiCopyDataFile(rows, 2), 2);
  EXPECT_EQ(Names(), "ABC ABC-2 ABC-3");
}

TEST_F(CopyFilesTest, ACopyIsRegisteredAsANewDeclarationAndNeverOntoItself) {
  std::vector<SaveDialogAnswer> answers;
  // The function holds a reference to answers, so the list can be refilled before each call. It
  // needs one answer for each time the dialog opens, since front() on an empty vector is
  // undefined.
  InstallSaveDialog([&](const SaveDialogRequest&) {
    SaveDialogAnswer answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  Table rows("FileMgr");
  rows.Open();
  std::string folder, name;
  // The file itself, in other capitals.
  answers = {{Folder() + "abc.DBD", 1}};
  EXPECT_FALSE(FileToolCopyFile2Methods(rows, false, folder, name));
  EXPECT_EQ(ui->Messages().back().Text, "不可用相同的檔案名稱拷貝 !");

  answers = {{Folder() + "COPY1.DBD", 1}};
  ASSERT_TRUE(FileToolCopyFile2Methods(rows, false, folder, name));
  EXPECT_EQ(name, "COPY1");
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "COPY1.DBD"));
  // Copied again onto the same name: the row is overwritten, not doubled.
  answers = {{Folder() + "COPY1.DBD", 1}};
  // Answers the question about replacing COPY1.DBD, which the copy before has just made.
  ui->Answer(mrYes);
  ASSERT_TRUE(FileToolCopyFile2Methods(rows, false, folder, name));
  EXPECT_EQ(Names(), "ABC COPY1");
  Query copy("");
  copy.SetSQL("Select * From `FileMgr` Where `FileName` = 'COPY1'");
  copy.Open();
  EXPECT_EQ(copy.FieldByName("Customer").AsString(), "ACME");
  EXPECT_EQ(copy.FieldByName("Times").AsInteger(), 0);
  EXPECT_EQ(copy.FieldByName("OPName").AsString(), "ANN");

  // Another source chosen first: the copy has no customer yet.
  WriteFile("OTHER.DBD", "other");
  // The first answer picks the source and the second the target, so the dialog opens twice in this
  // call.
  answers = {{Folder() + "OTHER.DBD", 2}, {Folder() + "COPY2.DBD", 1}};
  ASSERT_TRUE(FileToolCopyFile2Methods(rows, false, folder, name));
  Query other("");
  other.SetSQL("Select * From `FileMgr` Where `FileName` = 'COPY2'");
  other.Open();
  // ACME belongs to the row of ABC, not to OTHER.DBD, so it must not be carried over.
  EXPECT_EQ(other.FieldByName("Customer").AsString(), "未定"_b5);
  // The installed function refers to this test's local list and must be gone before that list is.
  InstallSaveDialog(nullptr);
}

// With DirectOpenFTPFile the copy's dialog is an open dialog: the name is
// upper-cased under UppercaseFileName, a name ending with "." is refused,
// and a target in an FTP folder's cache that is there already is asked
// about again.
TEST_F(CopyFilesTest, TheFtpOpenDialogTakesItsOwnNameRules) {
  Global.Settings.Switches["DirectOpenFTPFile"] = true;
  Global.Settings.Switches["UppercaseFileName"] = true;
  std::vector<OpenDialogAnswer> answers;
  std::vector<std::string> titles;
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    titles.push_back(request.Title);
    OpenDialogAnswer answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  Table rows("FileMgr");
  rows.Open();
  std::string folder, name;
  answers = {{Folder() + "copy.", 1}};
  EXPECT_FALSE(FileToolCopyFile2Methods(rows, false, folder, name));
  // The message shows the name already in capitals, so upper-casing comes before the check for the
  // closing dot.
  EXPECT_EQ(ui->Texts().back(), Folder() + "COPY.\r\n檔案名稱錯誤 !");

  std::filesystem::create_directories(FolderPath() / "ftp[site]");
  WriteFile("ftp[site]/SENT.DBD", "sent");
  // The first target exists in the FTP folder, so after the question the dialog opens again and
  // takes lower.dbd. The name comes back as LOWER, without its extension.
  answers = {{Folder() + "ftp[site]/SENT.DBD", 1}, {Folder() + "lower.dbd", 1}};
  ui->Answer(mrYes);
  ASSERT_TRUE(FileToolCopyFile2Methods(rows, false, folder, name));
  EXPECT_EQ(name, "LOWER");
  EXPECT_EQ(titles.back(), "拷貝檔案 [ABC] 至 ..."_b5);
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "LOWER.DBD"));
  // Taken away for the same reason as the save dialog: it refers to locals of this test.
  InstallOpenDialog(nullptr);
}

TEST_F(CopyFilesTest, TheCopyCountIsAskedAgainUntilItFits) {
  test::ScopedHooks hooks;
  // The first four entries are refused, each with a message that asks whether to go on; 12 is
  // taken without one.
  std::vector<std::string> typed{"100", "0", "1000000", "x", "12"};
  hooks.Install(&FileMgrHooks::InputText, [&](const std::string&, const std::string&, std::string& value) {
    value = typed.front();
    typed.erase(typed.begin());
    return true;
  });
  // One Yes for each refused entry. A missing or extra refusal would also show in the message
  // count below.
  for (int i = 0; i < 4; ++i) ui->Answer(mrYes);
  EXPECT_EQ(AskMultiCopyCount(), 12);
  ASSERT_EQ(ui->Messages().size(), 4u);
  EXPECT_EQ(ui->Messages()[0].Text, "不可大於 99 !\r\n\r\n要繼續嗎 ?");
  EXPECT_EQ(ui->Messages()[1].Text, "不是個正確的數值 !\r\n\r\n要繼續嗎 ?");
  EXPECT_EQ(ui->Messages()[2].Text, "不可大於 99 !\r\n\r\n要繼續嗎 ?");
  EXPECT_EQ(ui->Messages()[3].Text, "不是個正確的數值 !\r\n\r\n要繼續嗎 ?");
}

TEST_F(CopyFilesTest, AReadOnlyDataFileIsMadeWritable) {
  const auto file = FolderPath() / "ABC.DBD";
  std::filesystem::permissions(file, std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  Table rows("FileMgr");
  rows.Open();
  EXPECT_TRUE(ClearDBDReadOnly(rows));
  EXPECT_NE(std::filesystem::status(file).permissions() & std::filesystem::perms::owner_write,
            std::filesystem::perms::none);
  // The row now names a file that is not on disk, so the call fails with a message. The count of
  // one also shows that the successful call before it displayed nothing.
  rows.Edit();
  rows.FieldByName("FileName").SetAsString("GONE");
  rows.Post();
  EXPECT_FALSE(ClearDBDReadOnly(rows));
  EXPECT_EQ(ui->Messages().size(), 1u);
}

}  // namespace
}  // namespace vyr
