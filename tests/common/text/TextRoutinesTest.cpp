#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/datafile/BodyRoutines.h"
#include "common/dates/MonthRange.h"
#include "common/files/PathOptions.h"
#include "common/files/TextFiles.h"
#include "common/text/LineLists.h"
#include "common/text/TextCleanup.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class TextRoutinesTest : public test::ProgramTest {};

TEST_F(TextRoutinesTest, ItemRanges) {
  struct Case {
    std::string Text;
    std::string Mask;
  };
  // Place n of a mask, counted from 1, stands for item n, and the mask ends at the highest item
  // chosen. So "x, 2 ,0,-1" gives a blank and one star: x, 0 and -1 choose nothing, and item 2
  // does.
  const Case cases[] = {
      {"1-5,7,9(remark)", "***** * *"},
      {"5-3", "    *"},  // a range ending below its start chooses its start
      {"x, 2 ,0,-1", " *"},
      {" 3 - 4 (a)", "  **"},
      {"1-999999999", "*"},  // a range beyond the highest item number keeps its start
  };
  for (const Case& c : cases) {
    // Starts at a value no count can have, so a call that leaves it unset fails.
    int count = -1;
    std::string mask;
    ParseItemRanges(c.Text, count, mask);
    EXPECT_EQ(mask, c.Mask) << c.Text;
    EXPECT_EQ(count, static_cast<int>(std::count(c.Mask.begin(), c.Mask.end(), '*'))) << c.Text;
  }
}

TEST_F(TextRoutinesTest, EntitiesQuotesAndBadCharacters) {
  // &#65; becomes A, the entities &#0; and &#x; vanish, and &#66 stays as written because its
  // semicolon is missing.
  EXPECT_EQ(DecodeHTMLEntities("A&#65;B&#0;C&#x;D&#66"), "AABCD&#66");
  EXPECT_EQ(DecodeHTMLEntities("&#20013;"), "中"_b5);
  // Quotes go only as a pair around text. A lone quote gives the empty text, but an unclosed one
  // before ab is kept.
  EXPECT_EQ(UnquoteText("\""), "");
  EXPECT_EQ(UnquoteText("\"ab\""), "ab");
  EXPECT_EQ(UnquoteText("\"ab"), "\"ab");

  // The first of the character's two bytes, a lead byte with no trail.
  const std::string broken = "中"_b5.substr(0, 1);
  EXPECT_TRUE(HasBadChars("ab" + broken));
  EXPECT_TRUE(HasBadChars("a\tb"));
  EXPECT_FALSE(HasBadChars("中文"_b5));
  // The tab and the lone lead byte each become one blank, so the four bytes stay four.
  EXPECT_EQ(CleanBadChars("a\tb" + broken), "a b ");
  // Once the text has a line break, the last line is closed with one too; a text without any gets
  // none.
  EXPECT_EQ(CleanBadCharsInLines("a\tb\r\nc"), "a b\r\nc\r\n");
  EXPECT_EQ(CleanBadCharsInLines("a\tb"), "a b");
}

TEST_F(TextRoutinesTest, DeclarationNumberAndColumnRuler) {
  // Each caret stands over the first character of a group and the underscores fill its width, so
  // 111 gets ^__ and DDDDD gets ^____.
  EXPECT_EQ(SpacedDeclNoText("AABBCC111DDDDD"),
            "^_    ^_    ^_     ^__     ^____\r\nAA    BB    CC     111     DDDDD");
  std::vector<std::string> ruler;
  AddColumnRuler({"abc中"_b5, ""}, ruler, 4);
  ASSERT_EQ(ruler.size(), 6u);
  EXPECT_EQ(ruler[0].size(), 105u);
  EXPECT_EQ(ruler[0].substr(5, 10), "         1");
  EXPECT_EQ(ruler[3], "0001|abc*");
  EXPECT_EQ(ruler[4], "    |*");
  EXPECT_EQ(ruler[5], "0002|");
}

TEST_F(TextRoutinesTest, LineLists) {
  std::vector<std::string> list = {"ABCD/EFGH ABC123/456  X,YYYYY"};
  // The slash parts ABCD/EFGH but stays inside ABC123/456.
  SplitSingleLineList(list);
  EXPECT_EQ(list, (std::vector<std::string>{"ABCD", "EFGH", "ABC123/456", "X", "YYYYY"}));
  std::vector<std::string> two = {"a b", "c"};
  // A list that already has two lines is left alone, even where a line contains a blank.
  SplitSingleLineList(two);
  EXPECT_EQ(two.size(), 2u);
  // The blank line is dropped here, whereas the call on the string list below keeps its empty one.
  EXPECT_EQ(AppendMemoLines("a\r\n  \r\n", "b\r\nc"), "a\r\nb\r\nc\r\n");
  std::vector<std::string> lines = {"a", ""};
  EXPECT_EQ(AppendStringListLines(lines, {"b"}, false), "a\r\n\r\nb\r\n");
}

TEST_F(TextRoutinesTest, MonthRangeIsTheLatestOccurrence) {
  // In January 2026, ROC year 115 (2026 - 1911), December has not come yet, so month 12 means
  // December 114. January counts as this year's although it is not over.
  clock->Set(EncodeDate(2026, 1, 15));
  std::string from, to;
  ASSERT_TRUE(FillMonthRangeEdits(12, from, to));
  EXPECT_EQ(from + " " + to, "114/12/01 114/12/31");
  ASSERT_TRUE(FillMonthRangeEdits(1, from, to));
  EXPECT_EQ(from + " " + to, "115/01/01 115/01/31");
  EXPECT_FALSE(FillMonthRangeEdits(13, from, to));
}

TEST_F(TextRoutinesTest, PathsAndPictures) {
  Global.Uppercase = true;
  EXPECT_EQ(ApplyUpperCaseOption("/data/abc"), "/DATA/ABC");
  Global.ProgramPath = "/opt/vyr/";
  Global.WindowsPath = "/home/anna/.config/vyr/";
  Global.RemoteDesktopMode = true;
  Global.WindowsUserName = "anna";
  // In remote desktop mode the user name goes in front of the extension, and the folder is
  // WindowsPath rather than ProgramPath.
  EXPECT_EQ(PerUserFilePath("Report.TXT"), "/home/anna/.config/vyr/Report(anna).TXT");
  Global.CustomerFTP = "FTP://";
  EXPECT_EQ(FolderWithSeparator(" ftp://host/in "), "ftp://host/in/");
  // An empty folder stays empty; a lone "/" would name the root instead.
  EXPECT_EQ(FolderWithSeparator(""), "");
  WriteFile("logo.TIF");
  // Only the TIF file exists: it answers for the BMP name but not for the JPG one.
  EXPECT_TRUE(PictureFileExists(Folder() + "logo.BMP"));
  EXPECT_FALSE(PictureFileExists(Folder() + "logo.JPG"));
}

TEST_F(TextRoutinesTest, Utf8FilesBothWays) {
  const std::string source = WriteFile("big5.txt", "中文"_b5 + "\r\nabc\r\n");
  ASSERT_TRUE(ConvertFileToUTF8(source, Folder() + "utf8.txt"));
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(Folder() + "utf8.txt", bytes));
  EXPECT_EQ(bytes, "中文\r\nabc\r\n");
  ASSERT_TRUE(ConvertFileFromUTF8(Folder() + "utf8.txt", Folder() + "back.txt"));
  ASSERT_TRUE(ReadWholeFile(Folder() + "back.txt", bytes));
  EXPECT_EQ(bytes, "中文"_b5 + "\r\nabc\r\n");
  // A missing source is reported by the return value alone, without a message box.
  EXPECT_FALSE(ConvertFileToUTF8(Folder() + "none.txt", Folder() + "x.txt"));
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(TextRoutinesTest, SaveWithPromptOffersAnotherName) {
  // A file in a folder that does not exist cannot be written.
  const std::string blocked = Folder() + "missing/list.txt";
  std::string chosen;
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    // Folder and name are recorded joined, to show that the dialog is first offered the very path
    // that failed.
    chosen = request.InitialFolder + request.FileName;
    return Folder() + "other.txt";
  });
  ui->Answer(mrYes);
  EXPECT_TRUE(SaveStringsWithPrompt({"a"}, blocked));
  EXPECT_EQ(chosen, blocked);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find("存檔沒有成功 !"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "other.txt"));
  ui->Answer(mrCancel);
  EXPECT_FALSE(SaveStringsWithPrompt({"a"}, blocked));
  // The installed function refers to a local of this test, so it is removed before that local
  // goes.
  InstallSaveDialog(nullptr);
}

TEST_F(TextRoutinesTest, SaveWithPromptRefusesAReadOnlyFileWithItsOwnWording) {
  const std::string file = WriteFile("list.txt", "old");
  // permissions() replaces all the bits by default, so reading by the owner is the only right
  // left.
  std::filesystem::permissions(ToFsPath(file), std::filesystem::perms::owner_read);
  ui->Answer(mrCancel);
  EXPECT_FALSE(SaveStringsWithPrompt({"new"}, file));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("這個檔案的屬性是 [唯讀]，\r\n請改成非唯讀才可存檔。"), std::string::npos);
  // The general failure text must be absent: the read-only wording replaces it and is not added to
  // it.
  EXPECT_EQ(ui->Texts()[0].find("存檔沒有成功"), std::string::npos);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(file, bytes));
  EXPECT_EQ(bytes, "old");
}

}  // namespace
}  // namespace vyr
