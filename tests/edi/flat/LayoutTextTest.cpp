/*
 * Checks the text form of message layouts: building it from rows, importing it back into the
 * tables and working out start positions. The sample rows go through BuildLayoutText,
 * ImportLayoutText stores what it accepts, and LoadLayoutRows reads the table again for a
 * comparison field by field. The fixture creates the tables first, because an import writes to the
 * message lists as well as to the layout rows.
 */
#include "edi/flat/LayoutText.h"

#include <gtest/gtest.h>

#include "edi/flat/DeclarationListing.h"
#include "edi/flat/FlatEDIFixture.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class LayoutTextTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    CreateMainTable("EDIApp");
    CreateMainTable("EDIMsg");
    CreateMainTable("ExpMsg");
  }
  // Three rows of record "01" with SEQ 10, 20 and 30. The comma and quotes in the first EName
  // force CSV quoting, and the Chinese names are Big5, so widths count bytes and not characters.
  static std::vector<EDIAppRec> Sample(const std::string& code) {
    EDIAppRec start = test::Row("X", 2, "HD", "", 0, 0, "", 30);
    start.RecName = "01";
    start.SEQ = 10;
    start.EName = "Header, \"main\"";
    start.CName = "表頭"_b5;
    EDIAppRec field = test::Row("N", 12, "10.2", "E", 15012, 2, "P", 4, 3);
    field.RecName = "01";
    field.SEQ = 20;
    field.EName = "Amount";
    field.CName = "金額"_b5;
    field.LogicalCheck = "5105A017";
    EDIAppRec end = test::Row("E");
    end.RecName = "01";
    end.SEQ = 30;
    end.EName = "End";
    for (EDIAppRec* row : {&start, &field, &end}) row->EDINo = code;
    return {start, field, end};
  }
};

TEST_F(LayoutTextTest, ExportedLayoutsComeBackAsTheSameRows) {
  const std::vector<EDIAppRec> rows = Sample("5105A");
  const std::vector<std::string> text = BuildLayoutText("5105A", "進口報單"_b5, false, rows);
  EXPECT_EQ(text[0], "::TYPE::EDI");
  EXPECT_EQ(text[3], "::Remark::通關資料轉換表 (EDIApp)"_b5);
  EXPECT_EQ(text[4], "::Body::");
  EXPECT_EQ(text[5 + 17], "5105A ,01,    10,\"Header, \"\"main\"\"\"              ," +
                              std::string("表頭"_b5) + std::string(28, ' ') +
                              ",     2,X,HD    , ,      ,      ,      ,    30, ,");
  EXPECT_EQ(text.back(), "::End::");

  const LayoutImport imported = ImportLayoutText(text, false);
  EXPECT_TRUE(imported.Accepted);
  EXPECT_EQ(imported.Code, "5105A");
  EXPECT_EQ(imported.Rows, 3);
  const std::vector<EDIAppRec> back = LoadLayoutRows("5105A");
  ASSERT_EQ(back.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back[i].EName, rows[i].EName);
    EXPECT_EQ(back[i].CName, rows[i].CName);
    EXPECT_EQ(back[i].FixString, rows[i].FixString);
    EXPECT_EQ(back[i].FieldNo, rows[i].FieldNo);
    EXPECT_EQ(back[i].StartPos, rows[i].StartPos);
    EXPECT_EQ(back[i].Width, rows[i].Width);
    EXPECT_EQ(back[i].LogicalCheck, rows[i].LogicalCheck);
  }
  // Importing again replaces the rows instead of adding to them.
  EXPECT_EQ(ImportLayoutText(text, false).Rows, 3);
  // The import's own count is 3 either way; only the table shows whether old rows were left, which
  // would make 6.
  EXPECT_EQ(LoadLayoutRows("5105A").size(), 3u);
  Query message;
  message.SetSQL("SELECT `CName` FROM `EDIMsg` WHERE `EDINo` = '5105A'");
  message.Open();
  EXPECT_EQ(message.Fields(0).AsString(), "進口報單"_b5);
  // The conversion form lists the message its layout came for.
  const std::vector<std::string> listed = FillMessageList("I");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].substr(0, 6), "5105A ");
}

TEST_F(LayoutTextTest, LongNamesAndTextsOfTheWrongKindAreRefused) {
  std::vector<std::string> text = BuildLayoutText("5105A", "X", false, Sample("5105A"));
  // Seven bytes, one more than the limit of 6.
  text[1] = "::Name::5105A12";
  const LayoutImport longName = ImportLayoutText(text, false);
  EXPECT_EQ(longName.Rows, 0);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "代碼(::Name::)長度不可大於 6 Bytes !");
  EXPECT_TRUE(LoadLayoutRows("5105A12").empty());

  const std::vector<std::string> flat = BuildLayoutText("FF1", "Flat", true, Sample("FF1"));
  // With false as second argument a flat layout is refused and nothing is stored.
  EXPECT_FALSE(ImportLayoutText(flat, false).Accepted);
  EXPECT_EQ(ui->Texts().back(), "匯入格式錯誤 !");
  EXPECT_TRUE(LoadLayoutRows("FF1").empty());
  // An interface-file layout takes both kinds.
  EXPECT_EQ(ImportLayoutText(flat, true).Rows, 3);
  EXPECT_EQ(ImportLayoutText(BuildLayoutText("FF2", "Flat", false, Sample("FF2")), true).Rows, 3);
  Query format;
  format.SetSQL("SELECT `DTXName` FROM `ExpMsg` WHERE `Code` = 'FF1'");
  format.Open();
  EXPECT_EQ(format.Fields(0).AsString(), "FlatFile");
}

TEST_F(LayoutTextTest, FieldsAndStartPositions) {
  // Blanks around a field are dropped, a comma inside quotes does not split, and a doubled quote
  // becomes one.
  EXPECT_EQ(ParseLayoutCsvField(" a ,\"b, \"\"c\"\"\", d"), (std::vector<std::string>{"a", "b, \"c\"", "d"}));
  for (const EDIAppRec& row : Sample("5105A")) {
    Table layout("EDIApp");
    layout.Open();
    layout.Append();
    layout.FieldByName("EDINo").SetAsString(row.EDINo);
    layout.FieldByName("RecName").SetAsString(row.RecName);
    layout.FieldByName("SEQ").SetAsInteger(row.SEQ);
    // Lengths are 2, 6 and 6, so SEQ 30 starts at 1 + 2 + 6 = 9 and SEQ 10 at 1. SEQ 0 has no row
    // and gives 0.
    layout.FieldByName("Length").SetAsInteger(row.SEQ == 10 ? 2 : 6);
    layout.Post();
  }
  EXPECT_EQ(LayoutStartPosition("5105A", "01", 30), 9);
  EXPECT_EQ(LayoutStartPosition("5105A", "01", 10), 1);
  EXPECT_EQ(LayoutStartPosition("5105A", "01", 0), 0);
}

}  // namespace
}  // namespace vyr
