// Adding and removing data-file folder pairs in the backup folders dialog.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/interaction/UiPort.h"
#include "shell/backup/DataFolderPairList.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

// Drives the pair list without its dialog: Add tidies both folders, checks them, may ask about a
// missing target, then returns the new line's index in the sorted list, or -1 when refused. Remove
// returns the line to select next.
class DataFolderPairListTest : public ProgramTest {};

TEST_F(DataFolderPairListTest, AddsPairTextWithSuffixAndRefusesDuplicates) {
  std::filesystem::create_directories(FolderPath() / "DATA");
  std::filesystem::create_directories(FolderPath() / "BACKUP");
  DataFolderPairList list;
  // The leading blank shows that Add trims the caller's own string and closes it with a slash.
  std::string src = " " + Folder() + "DATA", dst = Folder() + "BACKUP";
  EXPECT_EQ(list.Add(src, dst, false, true), 0);
  EXPECT_EQ(src, Folder() + "DATA/");
  EXPECT_EQ(list.Texts()[0], Folder() + "DATA/ (N) ==> " + Folder() + "BACKUP/");

  // Where file names are case-sensitive these are separate folders. They are created so that the
  // refusal comes from comparing the texts without regard to case.
  std::string upperSrc = Folder() + "data/", upperDst = Folder() + "backup/";
  std::filesystem::create_directories(FolderPath() / "data");
  std::filesystem::create_directories(FolderPath() / "backup");
  EXPECT_EQ(list.Add(upperSrc, upperDst, false, true), -1);
  EXPECT_EQ(ui->Texts().back(), "[" + Folder() + "data/ (N) ==> " + Folder() + "backup/] 此資料夾已經存在 !");
  EXPECT_EQ(list.Texts().size(), 1u);
}

TEST_F(DataFolderPairListTest, ChecksBeforeAdding) {
  std::filesystem::create_directories(FolderPath() / "DATA");
  DataFolderPairList list;
  std::string empty, dst = Folder() + "NEW", src = Folder() + "DATA";
  EXPECT_EQ(list.Add(empty, dst, false, false), -1);
  EXPECT_EQ(ui->Texts().back(), "來源資料檔的資料夾需要輸入 !");
  // Differs from the source in case alone, which still counts as the same folder.
  std::string same = Folder() + "data";
  EXPECT_EQ(list.Add(src, same, false, false), -1);
  EXPECT_EQ(ui->Texts().back(), "來源與目的資料檔的資料夾不可相同 !");

  ui->Answer(mrCancel);
  EXPECT_EQ(list.Add(src, dst, false, false), -1);
  ui->Answer(mrOk);  // later: added without making the folder
  EXPECT_EQ(list.Add(src, dst, false, false), 0);
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "NEW"));
  std::string dst2 = Folder() + "NEW2";
  ui->Answer(mrYes);
  // A suffix appears when the third argument differs from the fourth, so the earlier pair has none
  // and this one moves ahead of it.
  EXPECT_EQ(list.Add(src, dst2, true, false), 0);  // " (Y)" sorts before " ==>"
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "NEW2"));
}

// The constructor sorts the lines. Removing index 2 of three leaves index 1 as the last; an
// emptied list gives -1, as does removing from it again.
TEST(DataFolderPairListRemove, SelectionFollows) {
  DataFolderPairList list({"c ==> z", "a ==> x", "b ==> y"});
  EXPECT_EQ(list.Texts()[0], "a ==> x");
  EXPECT_EQ(list.Remove(2), 1);  // the last line: the new last line
  EXPECT_EQ(list.Remove(0), 0);
  EXPECT_EQ(list.Remove(0), -1);
  EXPECT_EQ(list.Remove(0), -1);
}

}  // namespace
}  // namespace vyr::test
