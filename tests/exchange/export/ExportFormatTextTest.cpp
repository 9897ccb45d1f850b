// The text form of export formats, written and read back on both engines,
// and the start positions and SEQ proposals of the field rows.
#include "exchange/export/ExportFormatText.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/files/TextFiles.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

using namespace literals;

// Runs the writing and reading of export formats as text against a real database, once per engine.
// SetUp creates the format table ExpMsg and the field table ExpApp, and the helpers fill them or
// write an import file by hand. The tests then save or load through hooks that stand in for the
// file dialogs, and compare what ReadExportFieldRows and Field find in the tables afterwards. The
// messages collected in ui show what the user was told. The last tests leave the files aside and
// check computed start positions and SEQ proposals on stored rows.
class ExportFormatTextTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip inside the base SetUp returns only from that function, so without this check the
    // lines below would still run for a skipped engine.
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    db->CreateTable(*TableCatalogue().Find("ExpMsg"));
    db->CreateTable(*TableCatalogue().Find("ExpApp"));
  }
  void AddFormat(const std::string& code, const std::string& options, const std::string& group = {}) {
    Table formats("ExpMsg");
    formats.Open();
    AppendRow(formats, {{"Code", Variant(code)},
                        {"CName", Variant("Invoice " + code)},
                        {"Kind", Variant(group)},
                        {"FilePath", Variant("/srv/out/")},
                        {"DTXName", Variant(options)}});
  }
  // Type T and FieldNo 5 are fixed here, which is why the written line expected further down
  // carries "T,     5". A dec of -1 stands for no decimals setting and differs from 0.
  void AddField(const std::string& code, const std::string& recName, int seq, const std::string& name,
                int length, const std::string& attribute, const std::string& fix = {}, int dec = -1) {
    Table fields("ExpApp");
    fields.Open();
    AppendRow(fields, {{"Code", Variant(code)},
                       {"RecName", Variant(recName)},
                       {"SEQ", Variant(seq)},
                       {"CName", Variant(name)},
                       {"Length", Variant(length)},
                       {"Attribute", Variant(attribute)},
                       {"FixString", Variant(fix)},
                       {"Type", Variant("T")},
                       {"FieldNo", Variant(5)},
                       {"Dec", Variant(dec)}});
  }
  std::string Field(const std::string& code, const std::string& column) {
    Table formats("ExpMsg");
    formats.Open();
    return formats.Locate("Code", {Variant(code)}) ? formats.FieldByName(column).AsString() : "<none>";
  }
  // The file name is the same at each call, so a second Write replaces the file of the first. Read
  // one file before writing the next.
  std::string Write(const std::vector<std::string>& lines) {
    const std::string file = Folder() + "ExportDT.TXT";
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    EXPECT_TRUE(WriteFileAtomically(file, bytes).Ok);
    return file;
  }
};

TEST_P(ExportFormatTextTest, WrittenFormatsReadBackWhole) {
  AddFormat("INV", "Separator(;),UTF-8", "G1");
  // The leading blank, the quotes and the commas in both texts are the characters that could be
  // mistaken for padding or column ends when the line is read back.
  AddField("INV", "A", 10, " Name, \"quoted\"", 8, "A", "[a][b],c", 2);
  AddField("INV", "A", 20, "Plain", 4, "F", "Comma");
  AddField("INV", "A", 30, "Count", 4, "N", {}, 0);
  AddFormat("EMPTY", "TABText");
  ScopedHooks hooks;
  std::string saved;
  // The answer has no extension and no filter number. The file is later read as formats.TXT, so
  // the saving code has to add the extension itself.
  hooks.Install(&ExportFormatTextHooks::ChooseSaveFile, [&](const SaveDialogRequest& request) {
    saved = request.FileName;
    return Folder() + "formats";
  });
  ASSERT_TRUE(SaveFormatsAsText({"INV", "EMPTY"}));
  // The proposed name comes from the first code of the list, here INV, although two formats are
  // saved.
  EXPECT_EQ(saved, "INV.TXT");
  // Under "all files" a bare name stays bare.
  hooks.Install(&ExportFormatTextHooks::ChooseSaveFile,
                [&](const SaveDialogRequest&) { return SaveDialogAnswer(Folder() + "bare", 2); });
  ASSERT_TRUE(SaveFormatsAsText({"INV"}));
  std::vector<std::string> bare;
  EXPECT_TRUE(LoadTextLines(Folder() + "bare", bare));
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTextLines(Folder() + "formats.TXT", lines));
  // The heading carries the date and time, so this comparison holds only while the test clock is
  // fixed. The literal is Big5 because the lines are compared as they stand in the file.
  EXPECT_EQ(lines[1], "* VYR 文字檔匯出格式 (2026/12/13 12:00)"_b5);
  // The stored option Separator(;) is taken apart on writing: its name and its value become one
  // line of the block.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "::Separator::;"), lines.end());
  // Columns have fixed widths as well as commas: text is filled with blanks on the right, numbers
  // on the left, so 20 becomes "    20". Unset columns are blanks, and the last one is Dec with
  // its -1.
  EXPECT_NE(
      std::find(
          lines.begin(), lines.end(),
          "INV   ,A ,    20,Plain                           ,     4,F,Comma   ,T,     5,      , ,      ,"
          "      ,    -1"),
      lines.end());

  // Reading replaces the formats: the rows come back as they were written.
  AddField("INV", "A", 40, "Stale", 2, "A");
  hooks.Install(&ExportFormatTextHooks::ChooseOpenFile, [&](const OpenDialogRequest&) {
    return OpenDialogAnswer{Folder() + "formats.TXT", 1};
  });
  std::string code;
  ASSERT_TRUE(LoadFormatsFromText(code));
  // The code handed back is that of the last block in the file, even though EMPTY has no field
  // rows.
  EXPECT_EQ(code, "EMPTY");
  const std::vector<ExportFieldRow> rows = ReadExportFieldRows("INV");
  // The row Stale with SEQ 40 was added after saving. Three rows prove that the import removes the
  // old rows first; merging would leave four.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].CName, " Name, \"quoted\"");  // in quotes even a leading blank stays
  EXPECT_EQ(rows[0].FixString, "[a][b],c");
  EXPECT_EQ(rows[1].FixString, ",") << "the word Comma itself comes back as a comma";
  // Decimals: 2, plain (-1) and whole numbers (0, written blank) all survive.
  EXPECT_EQ(rows[0].Dec, 2);
  EXPECT_EQ(rows[1].Dec, -1);
  EXPECT_EQ(rows[2].Dec, 0);
  // The option lines of the block are put together again into the one string they were written
  // from.
  EXPECT_EQ(Field("INV", "DTXName"), "Separator(;),UTF-8");
  EXPECT_EQ(Field("INV", "Kind"), "G1");
  // A format without rows has no body, so reading creates no catalogue row for it.
  EXPECT_EQ(Field("EMPTY", "DTXName"), "TABText");
  EXPECT_EQ(ui->Texts().back(), "匯入格式完成 !");
}

TEST_P(ExportFormatTextTest, OlderFilesOptionsPerBlockAndRefusedBlocks) {
  AddFormat("OLD", "CSVText");
  AddField("OLD", "A", 10, "Kept", 3, "A");
  const std::string file = Write({"::Name::NEW1", "::TABText::Yes", "::SaveToUTF8::Yes", "::Group::G",
                                  "::Remark::First", "::Body::",
                                  "NEW1  ,A ,    10,Name                            ,     3,F,a Comma b,T,   "
                                  "   ,      , ,      ,      ,      ",
                                  "::End::",
                                  // No option of the block above leaks into this one.
                                  "::Name::NEW2", "::Remark::Second  *: a comment", "::Body::",
                                  "NEW2  ,A ,    10,Name                            ,     3,A,        ,T,    "
                                  " 7,      , ,      ,      ,      ",
                                  "::End::",
                                  // A bad number ends the reading of its line: the row keeps
                                  // what came before it.
                                  "::Name::OLD", "::Body::",
                                  "OLD   ,A ,    10,Name                            ,     3,A,        ,T,    "
                                  " x,      , ,      ,      ,      ",
                                  "::End::", "::Name::TOOLONG", "::Body::", "::End::"});
  std::string code;
  // The result is false although NEW1, NEW2 and OLD are stored, as the checks below show. A false
  // return therefore does not mean that the tables are unchanged.
  EXPECT_FALSE(LoadFormatsFromFile(file, code));
  EXPECT_EQ(Field("NEW1", "DTXName"), "TABText,UTF-8");
  // The word is replaced inside a longer text too: "a Comma b" becomes "a , b", with the blanks
  // around it kept.
  EXPECT_EQ(ReadExportFieldRows("NEW1").at(0).FixString, "a , b");
  EXPECT_EQ(Field("NEW2", "DTXName"), "");
  EXPECT_EQ(Field("NEW2", "Kind"), "");
  // The remark is cut where "*:" begins a comment, and the two blanks before it remain part of the
  // name.
  EXPECT_EQ(Field("NEW2", "CName"), "Second  ");
  EXPECT_EQ(ReadExportFieldRows("NEW2").at(0).FieldNo, 7);
  // OLD had CSVText before. Its block names no option, so the replaced format ends up with none
  // instead of keeping the earlier one.
  EXPECT_EQ(Field("OLD", "DTXName"), "");
  ASSERT_EQ(ReadExportFieldRows("OLD").size(), 1u);
  EXPECT_EQ(ReadExportFieldRows("OLD")[0].CName, "Name");
  EXPECT_EQ(ReadExportFieldRows("OLD")[0].Type, 'T');
  // The x stands in the FieldNo column. Name and Type come before it and are kept, while FieldNo
  // stays at 0.
  EXPECT_EQ(ReadExportFieldRows("OLD")[0].FieldNo, 0);
  EXPECT_EQ(ui->Messages().back().DialogType, mtError);

  // A file of another kind is refused before anything is read.
  const std::string other = Write({"::Type::Flat", "::Name::NEW3", "::Body::", "::End::"});
  // The block itself is well formed, so the Type line alone makes the difference. Files without a
  // Type line are accepted, as the first part of this test shows.
  EXPECT_FALSE(LoadFormatsFromFile(other, code));
  EXPECT_EQ(ui->Texts().back(), "匯入格式的資料錯誤 !");
  EXPECT_EQ(Field("NEW3", "Code"), "<none>");
}

// A field line without a name passed the line checks and the table refused
// it: the import stopped there on an exception. Now that block is refused
// like a bad line, its old format kept, and the blocks after it are read.
TEST_P(ExportFormatTextTest, ABlockTheTablesRefuseIsRefusedAndTheRestRead) {
  AddFormat("OLD", "CSVText");
  AddField("OLD", "A", 10, "Kept", 3, "A");
  const std::string file = Write({"::Type::Text", "::Name::OLD", "::Remark::Nameless field", "::Body::",
                                  "OLD   ,A ,    10,                                ,     3,A,        ,T,    "
                                  "  ,      , ,      ,      ,      ",
                                  "::End::", "::Name::NEW9", "::Remark::After", "::Body::",
                                  "NEW9  ,A ,    10,Name                            ,     3,A,        ,T,    "
                                  "  ,      , ,      ,      ,      ",
                                  "::End::"});
  std::string code;
  EXPECT_FALSE(LoadFormatsFromFile(file, code));
  // The codes of refused blocks follow the message on lines of their own. NEW9 is not among them
  // because it was stored.
  EXPECT_EQ(ui->Texts().back(), "匯入格式的資料錯誤 !\r\nOLD");
  // Removing the old rows and storing the new ones must succeed or fail together for a block,
  // otherwise OLD would now have no rows.
  ASSERT_EQ(ReadExportFieldRows("OLD").size(), 1u);
  EXPECT_EQ(ReadExportFieldRows("OLD")[0].CName, "Kept");
  EXPECT_EQ(Field("OLD", "DTXName"), "CSVText");
  ASSERT_EQ(ReadExportFieldRows("NEW9").size(), 1u);
  EXPECT_EQ(Field("NEW9", "CName"), "After");
}

TEST_P(ExportFormatTextTest, StartPositionsAndSeqProposals) {
  AddFormat("POS", "");
  AddField("POS", "A", 10, "One", 4, "A");
  AddField("POS", "A", 20, "Two", 6, "s");
  AddField("POS", "A", 30, "Three", 3, "A");
  AddField("POS", "B", 10, "Other", 9, "A");
  // Two starts at 1 + 4 = 5. Its attribute s restarts the count for the field after it, so Three
  // is at 1 and not at 11. Other is at 1 because record B begins there.
  EXPECT_EQ(ExportStartPositions(ReadExportFieldRows("POS")), (std::vector<int>{1, 5, 1, 1}));
  Table fields("ExpApp");
  fields.Open();
  ASSERT_TRUE(fields.Locate("Code;RecName;SEQ", {Variant("POS"), Variant("A"), Variant(10)}));
  // The proposal depends on the row the table stands on. On the first row it lies between 0 and
  // 10, which leaves room to insert before it.
  EXPECT_EQ(ProposeExportFieldSeq(fields, "POS", "A"), 5);
  ASSERT_TRUE(fields.Locate("Code;RecName;SEQ", {Variant("POS"), Variant("A"), Variant(30)}));
  // On the last row of record A the proposal is 30 + 10 = 40. The row of record B, with SEQ 10,
  // has no part in it.
  EXPECT_EQ(ProposeExportFieldSeq(fields, "POS", "A"), 40);
  // Looking at neighbouring rows must not move the caller's table, so the current row is still the
  // one located above.
  EXPECT_EQ(fields.FieldByName("CName").AsString(), "Three");
  // The warning needs both conditions: a record start R and a blank type. The next two lines
  // change one of them at a time.
  EXPECT_TRUE(NeedsTypeWarning('R', ' '));
  EXPECT_FALSE(NeedsTypeWarning('R', 'T'));
  EXPECT_FALSE(NeedsTypeWarning('A', ' '));
}

// Records without a label are the header-level fields: they must be storable
// on the server as in the local database.
TEST_P(ExportFormatTextTest, FieldsWithoutARecordLabelAreKept) {
  AddFormat("HDR", "");
  AddField("HDR", "", 10, "Declaration", 14, "A");
  AddField("HDR", "", 20, "Date", 8, "D");
  // Both rows share the blank label and count as one record, so Date starts at 1 + 14 = 15.
  EXPECT_EQ(ExportStartPositions(ReadExportFieldRows("HDR")), (std::vector<int>{1, 15}));
}

// Each TEST_P above runs once for each name listed here, so an expectation has to hold on both
// engines.
INSTANTIATE_TEST_SUITE_P(Engines, ExportFormatTextTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
