// The text forms of the database export formats: a written item format read
// back restores its rows and settings; the wrong family, a missing code and
// a repeated SEQ are refused without losing the format already stored.
#include "common/db/ExportDBaseTextForms.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// An item format lives in two places: its settings in Global.ExportDBaseBodies and its columns as
// rows of JRWBody. The text form joins both, so the fixture fills both for the code B1.
class ExportDBaseTextFormsTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    Table body("JRWBody");
    body.Open();
    // The two rows differ in every value listed here, so a reader that mixes up rows or columns
    // changes the text that RowsText returns.
    struct Row {
      int Seq;
      const char* Type;
      const char* From;
      const char* Name;
      bool Key;
      const char* DelKey;
      const char* Note;
    } rows[] = {{1, "F", "序號", "NO", true, "T", "[P2]"}, {2, "I", "3", "DESC", false, "F", ""}};
    for (const Row& row : rows) {
      body.Append();
      body.FieldByName("Code").SetAsString("B1");
      body.FieldByName("SEQ").SetAsInteger(row.Seq);
      body.FieldByName("DataType").SetAsString(row.Type);
      // The literals in this source are UTF-8 while the program's text is Big5, so Chinese text is
      // converted before it is stored; the _b5 suffix does the same for expected values.
      body.FieldByName("DataFrom").SetAsString(Utf8ToBig5(row.From));
      body.FieldByName("Line").SetAsInteger(row.Seq == 2 ? 3 : 0);
      body.FieldByName("FieldName").SetAsString(row.Name);
      body.FieldByName("FieldType").SetAsString("A");
      body.FieldByName("FieldLength").SetAsInteger(12);
      body.FieldByName("Key").SetAsBoolean(row.Key);
      body.FieldByName("DelKey").SetAsString(row.DelKey);
      body.FieldByName("Note").SetAsString(row.Note);
      body.Post();
    }
    // Most settings get a value that an empty format would not have, which lets the round trip
    // show that they were really read.
    TExportDBaseBody format;
    format.Code = "B1";
    format.DBType = 2;
    format.DBAlias = "OUTSIDE";
    format.DBCust = {"A01", "B02"};
    format.DBData = 1;
    format.DBPAKG = true;
    format.ByAppType = "G5";
    format.LoginUser = "OP";
    format.ExportIE = "全部"_b5;
    Global.ExportDBaseBodies = {format};
    Global.ExportDBaseBodyCount = 1;
  }

  // Puts the rows into one string, so that a single comparison covers them all. The order by SEQ
  // keeps the result independent of the order in which rows were stored.
  static std::string RowsText() {
    Query rows("");
    rows.SetSQL("Select * From `JRWBody` Order By `SEQ`");
    rows.Open();
    std::string text;
    for (; !rows.Eof(); rows.Next())
      text += rows.FieldByName("SEQ").AsString() + "|" + rows.FieldByName("DataFrom").AsString() + "|" +
              rows.FieldByName("Line").AsString() + "|" + (rows.FieldByName("Key").AsBoolean() ? "K" : "-") +
              "|" + rows.FieldByName("DelKey").AsString() + "|" + rows.FieldByName("Note").AsString() + ";";
    return text;
  }
};

TEST_F(ExportDBaseTextFormsTest, ItemFormRoundTrip) {
  const std::vector<std::string> lines = WriteFormatText(true, "B1", clock->Now());
  EXPECT_EQ(lines[3], "::TYPE::DBB");
  // The number before the comma is the DBType and the name behind it is for the person reading the
  // form; reading the line back gives 2 again.
  EXPECT_EQ(lines[5], "::Type::2, " + "MySQL   資料庫"_b5);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "::Customers::B02"), lines.end());
  const std::string before = RowsText();

  // Clears the settings down to the code and deletes the rows, so whatever is found afterwards can
  // only come from the text lines.
  Global.ExportDBaseBodies[0] = {};
  Global.ExportDBaseBodies[0].Code = "B1";
  Query clear("");
  clear.SetSQL("Delete From `JRWBody`");
  clear.ExecSQL();
  EXPECT_EQ(ReadFormatText(true, lines), "B1");

  EXPECT_EQ(RowsText(), before);
  const TExportDBaseBody& read = Global.ExportDBaseBodies[0];
  EXPECT_EQ(read.DBType, 2);
  EXPECT_EQ(read.DBAlias, "OUTSIDE");
  EXPECT_EQ(read.DBCust, (std::vector<std::string>{"A01", "B02"}));
  EXPECT_EQ(read.DBData, 1);
  EXPECT_TRUE(read.DBPAKG);
  EXPECT_EQ(read.ByAppType, "G5");
  EXPECT_EQ(read.LoginUser, "OP");
  EXPECT_TRUE(read.DBExcelUseTemp);
}

// Sixteen legend lines stand between the settings and the column lines; the
// last marks with "v" where each value of a column line starts (the code
// column under the "* " that opens the line), and every label is drawn.
TEST_F(ExportDBaseTextFormsTest, TheLegendPointsAtEachColumn) {
  const std::vector<std::string> lines = WriteFormatText(true, "B1", clock->Now());
  // Setting lines open with "::" and legend lines with "* ", so the first line that starts with
  // the code itself is the first column line.
  const auto firstRow =
      std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("B1", 0) == 0; });
  ASSERT_NE(firstRow, lines.end());
  // The sixteen lines before the first column line are the legend, which makes firstRow[-17] the
  // last setting line.
  const std::vector<std::string> legend(firstRow - 16, firstRow);
  for (const std::string& line : legend) EXPECT_EQ(line.rfind("* ", 0), 0u) << line;
  EXPECT_NE(firstRow[-17].rfind("::ExcelDelete::", 0), std::string::npos);
  const std::string& row = *firstRow;
  const std::string& marks = legend.back();
  std::size_t columns = 0;
  for (std::size_t at = 0; at < marks.size(); ++at) {
    if (marks[at] != 'v') continue;
    ++columns;
    // The first mark stands at position 2, under the "* ", and has no comma before it. Every later
    // value starts right behind a comma of the column line.
    if (at > 2) {
      EXPECT_EQ(row[at - 1], ',') << at;
    }
  }
  // A column line carries fourteen values, counting empty ones and the note after the last comma,
  // so there must be fourteen marks.
  EXPECT_EQ(columns, 14u);
  // Each legend line begins with "* ", so a label broken over two lines would not be found in the
  // joined text.
  std::string all;
  for (const std::string& line : legend) all += line;
  for (const char* label :
       {"資料格式代碼", "擷取長度", "編輯名稱", "目的欄位名稱", "目的欄位是索引鍵", "備註"})
    EXPECT_NE(all.find(Utf8ToBig5(label)), std::string::npos) << label;
}

// A form that is refused as a whole returns an empty code, shows one message and leaves the stored
// rows alone. A repeated SEQ is milder: only the repeated line is dropped.
TEST_F(ExportDBaseTextFormsTest, RefusedFormsKeepTheStoredFormat) {
  const std::string before = RowsText();
  std::vector<std::string> header = WriteFormatText(true, "B1", clock->Now());
  header[3] = "::TYPE::DB";
  EXPECT_EQ(ReadFormatText(true, header), "");
  // An item form is also refused when the caller asks for a header format, so the family is
  // checked in both directions.
  EXPECT_EQ(ReadFormatText(false, WriteFormatText(true, "B1", clock->Now())), "");
  // The format's code is taken from the "::Name::" line. Without it the form is refused, even
  // though its column line starts with B1.
  EXPECT_EQ(ReadFormatText(true, {"::TYPE::DBB", "B1      ,     1,S,X,,,,,,F,A,,True ,"}), "");
  EXPECT_EQ(RowsText(), before);
  const std::vector<std::string> texts = ui->Texts();
  ASSERT_EQ(texts.size(), 3u);
  for (const std::string& text : texts) EXPECT_EQ(text, "匯入資料格式錯誤 !");

  std::vector<std::string> twice = WriteFormatText(true, "B1", clock->Now());
  // Repeats the last column line in front of the closing line. Inserting a copy of an element of
  // the same vector is allowed, even when the vector has to grow.
  twice.insert(twice.end() - 1, twice[twice.size() - 2]);
  // The read still returns B1, and the rows match the stored ones because the second copy of the
  // line is reported and skipped.
  EXPECT_EQ(ReadFormatText(true, twice), "B1");
  EXPECT_EQ(ui->Texts().back(), "這個序號的資料已經存在 !");
  EXPECT_EQ(RowsText(), before);
}

TEST_F(ExportDBaseTextFormsTest, RowsThatFailTheEditorsChecksAreLeftOut) {
  // Row 10 is valid. Row 20 has no field name, row 30 has length 0, row 40 has length 256 with its
  // field type in lower case, and row 50 has a Chinese field name.
  const auto form = [](const char* type) {
    return std::vector<std::string>{"::TYPE::DBB",
                                    "::Name::B2",
                                    std::string("::Type::") + type,
                                    "B2,10,E,X,,,,,,NO,A,10,True,",
                                    "B2,20,E,X,,,,,,,A,10,True,",
                                    "B2,30,E,X,,,,,,LEN0,A,0,True,",
                                    "B2,40,E,X,,,,,,LONG,a,256,True,",
                                    "B2,50,E,X,,,,,,"_b5 + "品名"_b5 + ",A,20,True,"};
  };
  // Looks at B2 only, as the fixture's rows for B1 are in the same table.
  const auto seqs = [] {
    Query rows("");
    rows.SetSQL("Select `SEQ` From `JRWBody` Where `Code` = 'B2' Order By `SEQ`");
    rows.Open();
    std::string text;
    for (; !rows.Eof(); rows.Next()) text += rows.FieldByName("SEQ").AsString() + ";";
    return text;
  };
  ASSERT_EQ(ReadFormatText(true, form("2, MySQL")), "B2");
  EXPECT_EQ(seqs(), "10;");
  // Four rows are dropped but only three messages appear: the row without a field name is left out
  // silently. The other messages follow the order of the rows, 30, 40 and 50.
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"字串資料的長度必須大於零 !",
                                                   "字串資料的長度不可大於 255 !", "欄位名稱不可用中文 !"}));
  ASSERT_EQ(ReadFormatText(true, form("3, CSV")), "B2");
  // Type 3 lifts only the rule on Chinese names. Rows 30 and 40 are still missing, so the length
  // limits of 1 to 255 hold for this target too.
  EXPECT_EQ(seqs(), "10;50;") << "a CSV target takes a Chinese field name";
}

// A hand-edited form may spell the Key column in any case; only a true
// value makes a key column.
TEST_F(ExportDBaseTextFormsTest, TheKeyColumnReadsFalseInAnyCase) {
  // The first line also pads its value to "True ", as a written form does, so the blank behind it
  // must not matter.
  ASSERT_EQ(
      ReadFormatText(true, {"::TYPE::DBB", "::Name::B3", "::Type::2, MySQL", "B3,10,E,X,,,,,,K1,A,10,True ,",
                            "B3,20,E,X,,,,,,K2,A,10,TRUE,", "B3,30,E,X,,,,,,K3,A,10,False,",
                            "B3,40,E,X,,,,,,K4,A,10,false,", "B3,50,E,X,,,,,,K5,A,10,FALSE,"}),
      "B3");
  Query rows("");
  rows.SetSQL("Select `FieldName`, `Key` From `JRWBody` Where `Code` = 'B3' Order By `SEQ`");
  rows.Open();
  // Joins each name with "+" for a key column or "-" for any other, so one string shows how all
  // five spellings were read.
  std::string keys;
  for (; !rows.Eof(); rows.Next())
    keys += rows.FieldByName("FieldName").AsString() + (rows.FieldByName("Key").AsBoolean() ? "+" : "-");
  EXPECT_EQ(keys, "K1+K2+K3-K4-K5-");
}

}  // namespace
}  // namespace vyr::test
