/*
 * Takes data files through WriteVYRTextFile and ReadVYRTextFile and checks the files, rows and
 * messages that result. The writer appends a block to a list of lines, SaveLines puts the list on
 * disk, and the reader turns each closed block into a data file that LoadDataFile opens for
 * checking. Other tests type the lines by hand to pin down how names, repeated or unclosed blocks,
 * registry rows and the save dialog are handled.
 */
#include "formats/exchange/VYRText.h"

#include <filesystem>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "formats/exchange/ExchangeFixture.h"
#include "formats/exchange/ExchangeImport.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
using exchange::ReadVYRTextFile;
using exchange::WriteVYRTextFile;
using TextRows = std::vector<std::vector<std::string>>;

class VYRTextTest : public test::ExchangeTest {};

TEST_F(VYRTextTest, WrittenDataFileReadsBackIntoEqualRows) {
  FillDeclaration(work);
  // The blank lines at the end of this text are not kept: it is written as A||B and read back as
  // the lines A and B only.
  PutEntry(work, 10020, "A\r\nB\r\n\r\n");
  PutEntry(work, 10021, "");
  AppendRow(work, "Body", {"   1", "note"});
  // Rows with a blank F1 continue item 1, so its F2 is written as one value, note||||third: one ||
  // after note and one after the empty row.
  AppendRow(work, "Body", {"", ""});
  AppendRow(work, "Body", {"", "third"});
  SaveDataFile(work, data + "A1234.DBD");

  std::vector<std::string> lines;
  ASSERT_TRUE(WriteVYRTextFile(lines, data, "A1234", false));
  const std::vector<std::string> head(lines.begin(), lines.begin() + 5);
  EXPECT_EQ(head, (std::vector<std::string>{"::Type::VYRText", "::StartDBD::", "TitleStr::A1234",
                                            "DBDFilePath:" + data, "DBDFileName:A1234"}));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "<10020>:A||B"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "<10021>:"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[F2]:note||||third"), lines.end());
  // The source folder is left empty.
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(source + "VYRDATA.DB")) && Table("Entry", source).Exists());

  SaveLines(lines, out + "A1234.TXT");
  ASSERT_TRUE(ReadVYRTextFile(out + "A1234.TXT", "", false, false));
  const std::string back = LoadDataFile(out + "A1234.DBD");
  EXPECT_EQ(EntryText(back, 10001), "台北市"_b5);
  EXPECT_EQ(EntryText(back, 10016), "EXW & FOB <CIF>");
  EXPECT_EQ(EntryText(back, 10900), "line one\r\nline two");
  EXPECT_EQ(EntryText(back, 10020), "A\r\nB");
  EXPECT_EQ(Rows(back, "Item"), Rows(work, "Item"));
  EXPECT_EQ(Rows(back, "Packing"), Rows(work, "Packing"));
  EXPECT_EQ(Rows(back, "Body"), Rows(work, "Body"));
}

TEST_F(VYRTextTest, EveryBlockOfAFileBecomesItsOwnDataFile) {
  FillDeclaration(work);
  SaveDataFile(work, data + "A.DBD");
  PutEntry(work, 10001, "second");
  SaveDataFile(work, data + "B.DBD");
  std::vector<std::string> lines;
  ASSERT_TRUE(WriteVYRTextFile(lines, data, "A", false));
  ASSERT_TRUE(WriteVYRTextFile(lines, data, "B", false));
  // The type line stands once in the file: writing B to lines that already hold A adds a block
  // without a second one.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "::Type::VYRText"), 1);
  SaveLines(lines, out + "Two.TXT");

  // Without a target each block keeps its own name.
  ASSERT_TRUE(ReadVYRTextFile(out + "Two.TXT", "", false, false));
  EXPECT_EQ(EntryText(LoadDataFile(out + "A.DBD"), 10001), "台北市"_b5);
  EXPECT_EQ(EntryText(LoadDataFile(out + "B.DBD"), 10001), "second");

  // With a target the first block takes it and the others are numbered
  // beside it instead of overwriting it.
  const std::string target = SubFolder("target") + "T.DBD";
  // Of the reads in this test, this one alone passes true last, and it accounts for the single
  // message checked below.
  ASSERT_TRUE(ReadVYRTextFile(out + "Two.TXT", target, false, true));
  EXPECT_EQ(EntryText(LoadDataFile(target), 10001), "台北市"_b5);
  EXPECT_EQ(EntryText(LoadDataFile(SubFolder("target") + "T-2.DBD"), 10001), "second");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, Big5ToUtf8("共產生 2 個 DBD 檔。"_b5 + "\r\n" + target + "\r\n" +
                                               SubFolder("target") + "T-2.DBD"));

  // Reading the file again updates those two files and makes no third.
  PutEntry(work, 10001, "changed");
  SaveDataFile(work, data + "B.DBD");
  // The writer appends, so without this the file would hold four blocks instead of two.
  lines.clear();
  ASSERT_TRUE(WriteVYRTextFile(lines, data, "A", false));
  ASSERT_TRUE(WriteVYRTextFile(lines, data, "B", false));
  SaveLines(lines, out + "Two.TXT");
  ASSERT_TRUE(ReadVYRTextFile(out + "Two.TXT", target, false, false));
  EXPECT_EQ(EntryText(LoadDataFile(SubFolder("target") + "T-2.DBD"), 10001), "changed");
  EXPECT_EQ(FilesIn(SubFolder("target")).size(), 2u);
}

TEST_F(VYRTextTest, TwoBlocksOfOneNameUpdateTheSameDataFile) {
  // Both blocks name A, and the result holds entry 10001 and the Item row of the first beside
  // entry 10002 and the Packing row of the second. The second block must therefore build on the
  // file the first one made, not on empty tables.
  SaveLines({"::Type::VYRText", "::StartDBD::",         "DBDFileName:A",
             "::StartEntry::",  "<10001>:first",        "::EndEntry::",
             "::StartBody::I",  "::StartItem::",        "[F1]:1",
             "[F2]:ONE",        "::EndItem::",          "::EndBody::",
             "::EndDBD::",      "::StartDBD::",         "DBDFileName:A",
             "::StartEntry::",  "<10002>:second||line", "::EndEntry::",
             "::StartBody::P",  "::StartItem::",        "[F1]:1",
             "[F2]:5",          "::EndItem::",          "::EndBody::",
             "::EndDBD::"},
            out + "Same.TXT");
  ASSERT_TRUE(ReadVYRTextFile(out + "Same.TXT", "", false, false));
  const std::string back = LoadDataFile(out + "A.DBD");
  EXPECT_EQ(EntryText(back, 10001), "first");
  EXPECT_EQ(EntryText(back, 10002), "second\r\nline");
  // A body table the second block does not name keeps its rows.
  EXPECT_EQ(Rows(back, "Item"), (TextRows{{"    1", "ONE", ""}}));
  // Typed values take the width of their field: a 1 is padded to eight places in F1 of Packing but
  // to five in F1 of Item, and the 5 to ten.
  EXPECT_EQ(Rows(back, "Packing"), (TextRows{{"       1", "         5"}}));
}

TEST_F(VYRTextTest, NamesAndFoldersFromTheFileStayInTheDataFolder) {
  // Each text is used both as path and as name. The last part of the name is what counts, so ../x
  // becomes x.DBD, and the data file lands beside the text file whatever DBDFilePath says.
  for (const std::string& hostile :
       {std::string("../x"), std::string("/tmp/abs"), std::string("..\\..\\y")}) {
    SCOPED_TRACE(hostile);
    SaveLines({"::Type::VYRText", "::StartDBD::", "DBDFilePath:" + hostile + "/", "DBDFileName:" + hostile,
               "::StartEntry::", "<10001>:x", "::EndEntry::", "::EndDBD::"},
              out + "Hostile.TXT");
    ASSERT_TRUE(ReadVYRTextFile(out + "Hostile.TXT", "", false, false));
  }
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"Hostile.TXT", "abs.DBD", "x.DBD", "y.DBD"}));
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "x.DBD")));
}

TEST_F(VYRTextTest, ANameToAskForOpensTheSaveDialogAndCancellingSavesNothing) {
  std::vector<SaveDialogRequest> asked;
  // The dialog hook holds a reference to this, so setting it later changes what the next read is
  // told without installing the hook again. While it is empty the dialog counts as cancelled, and
  // the read still returns true.
  std::string answer;
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    asked.push_back(request);
    return answer;
  });
  // The tags differ in letter case from those the writer makes, and the reader has to accept them.
  // The ? given as name is what brings up the dialog.
  SaveLines({"::TYPE::VYRTEXT", "::startdbd::", "TitleStr::Mine", "DBDFileName:?", "::EndDBD::"},
            out + "Q.TXT");
  ASSERT_TRUE(ReadVYRTextFile(out + "Q.TXT", "", false, true));
  EXPECT_EQ(FilesIn(out), std::vector<std::string>{"Q.TXT"});
  EXPECT_TRUE(ui->Messages().empty());
  answer = out + "Chosen.DBD";
  ASSERT_TRUE(ReadVYRTextFile(out + "Q.TXT", "", false, false));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].Title, "[Mine] 另存新檔..."_b5);
  EXPECT_EQ(asked[0].InitialFolder, out);
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"Chosen.DBD", "Q.TXT"}));
  // The hook refers to asked and answer, which end with this test, so it must not stay installed.
  InstallSaveDialog(nullptr);
}

TEST_F(VYRTextTest, FilesThatAreNoExchangeFilesOrBlocksWithoutEndMakeNoDataFile) {
  // A file that does not exist fails without a message, even with true as the last argument; an
  // existing one without the type line fails with a message.
  EXPECT_FALSE(ReadVYRTextFile(out + "Missing.TXT", "", false, true));
  EXPECT_TRUE(ui->Messages().empty());
  SaveLines({"::StartDBD::", "DBDFileName:A"}, out + "NoHead.TXT");
  EXPECT_FALSE(ReadVYRTextFile(out + "NoHead.TXT", "", false, true));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, Big5ToUtf8(out + "NoHead.TXT 不是正確的 VYRText 檔。"_b5));
  // Block A is cut off by the next ::StartDBD:: before its own end line. It is dropped, B is still
  // made, and the read as a whole succeeds.
  SaveLines({"::Type::VYRText", "::StartDBD::", "DBDFileName:A", "::StartEntry::", "<10001>:x",
             "::EndEntry::", "::StartDBD::", "DBDFileName:B", "::EndDBD::"},
            out + "Open.TXT");
  ASSERT_TRUE(ReadVYRTextFile(out + "Open.TXT", "", false, false));
  EXPECT_EQ(FilesIn(out), (std::vector<std::string>{"B.DBD", "NoHead.TXT", "Open.TXT"}));
}

TEST_F(VYRTextTest, RegisteredDataFilesGetTheirRegistryRow) {
  Global.OPName = "ANN";
  std::vector<std::string> filled;
  test::ScopedHooks hooks;
  // The hook notes each row it is given. It runs on both reads, though the second read finds the
  // row of the first and adds none.
  hooks.Install(&exchange::ExchangeImportHooks::FillFileMgrRow,
                [&](DataSet& row, const std::string& path, bool, std::string&) {
                  filled.push_back(row.FieldByName("FileName").AsString() + ">" + path);
                });
  // The quote in the name would end an SQL string early if a lookup pasted it in unescaped; the
  // single row after two reads shows that the name is found again.
  SaveLines({"::Type::VYRText", "::StartDBD::", "DBDFileName:O'Hara", "::EndDBD::"}, out + "R.TXT");
  ASSERT_TRUE(ReadVYRTextFile(out + "R.TXT", "", true, false));
  ASSERT_TRUE(ReadVYRTextFile(out + "R.TXT", "", true, false));
  Table fileMgr("FileMgr");
  fileMgr.Open();
  ASSERT_EQ(fileMgr.RecordCount(), 1);
  EXPECT_EQ(fileMgr.FieldByName("FilePath").AsString(), out);
  EXPECT_EQ(fileMgr.FieldByName("FileName").AsString(), "O'Hara");
  EXPECT_EQ(fileMgr.FieldByName("OPName").AsString(), "ANN");
  EXPECT_EQ(fileMgr.FieldByName("Customer").AsString(), "未定"_b5);
  EXPECT_EQ(fileMgr.FieldByName("IEType").AsString(), "I");
  EXPECT_EQ(fileMgr.FieldByName("SeaAir").AsString(), "S");
  EXPECT_FALSE(fileMgr.FieldByName("CreateDate").IsNull());
  EXPECT_EQ(filled, (std::vector<std::string>(2, "O'Hara>" + out + "O'Hara.DBD")));
}

TEST_F(VYRTextTest, ASavedDeclarationOfTheOtherSideIsNotExported) {
  TableDef kinds;
  kinds.Name = "VYR02";
  kinds.Field("Code", FieldKind::String, 2).Field("IEType", FieldKind::String, 1).PrimaryKey("Code");
  FindDatabase("")->CreateTable(kinds);
  Table codes("VYR02");
  codes.Open();
  // The fixture works as side I. G5 is listed as E and is refused; G1 matches, T1 is listed as T,
  // and XX has no row in VYR02 at all, and these three pass.
  for (const auto& [code, side] : {std::pair{"G5", "E"}, std::pair{"G1", "I"}, std::pair{"T1", "T"}}) {
    codes.Append();
    codes.FieldByName("Code").SetAsString(code);
    codes.FieldByName("IEType").SetAsString(side);
    codes.Post();
  }
  codes.Close();
  PutEntry(work, 16004, "AA  BB12345678");
  for (const auto& [kind, passes] :
       {std::pair{"G1", true}, std::pair{"T1", true}, std::pair{"XX", true}, std::pair{"G5", false}}) {
    PutEntry(work, 16000, kind);
    SaveDataFile(work, data + "K.DBD");
    std::vector<std::string> lines;
    EXPECT_EQ(WriteVYRTextFile(lines, data, "K", false), passes) << kind;
    EXPECT_EQ(lines.empty(), !passes) << kind;
  }
  // Four exports ran and one was refused, hence one message; it quotes entry 16004 to say which
  // declaration was meant.
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text,
            Big5ToUtf8("匯出 VYRXML/VYRText 資料時發生錯誤：\r\n此報單 (AA  BB12345678) 的資料沒有匯出 !\r\n"
                       "不可在 [進口] 的狀態匯出 [出口] 的資料 !\r\nDBD 資料檔："_b5 +
                       data + "K.DBD"));
  // A missing data file writes nothing, silently.
  std::vector<std::string> lines;
  EXPECT_FALSE(WriteVYRTextFile(lines, data, "None", false));
  EXPECT_EQ(ui->Messages().size(), 1u);
}

}  // namespace
}  // namespace vyr
