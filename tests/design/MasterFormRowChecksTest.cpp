#include <gtest/gtest.h>

#include "common/Global.h"
#include "design/MasterFormFixture.h"
#include "design/MasterFormFormatDates.h"
#include "design/MasterFormRowChecks.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using test::Columns;

class MasterFormRowChecksTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    AddRow("CB21", {{"EntryNo", 21700}, {"EntryName", "收貨人"_b5}});
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 12}, {"FieldName", "品名"_b5}, {"FieldLength", 40}});
    AddRow("CB22", {{"Type", "P"}, {"FieldNo", 12}, {"FieldName", "品名"_b5}, {"FieldLength", 40}});
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 5}, {"FieldName", "數量"_b5}, {"FieldLength", 12}});
    AddRow("CB20", {{"FormNo", 100}, {"FormName", "INV"}, {"FormType", "I"}});
    AddRow("CB24", {{"FormNo", 100},
                    {"EntryNo", 11001},
                    {"SEQ", 10},
                    {"Type", "I"},
                    {"FieldNo", 5},
                    {"FieldName", "數量"_b5}});
  }
  // Checks a new row of the table with the columns; the message shown, if any.
  std::string Check(const std::string& table, const Columns& columns, const std::string& oldType,
                    bool& stored) {
    Table open(table, Work());
    open.Open();
    open.Append();
    for (const auto& [name, value] : columns) open.FieldByName(name).SetValue(value);
    const std::size_t before = ui->Messages().size();
    stored = CheckMasterFormRowBeforeStore(table, open, {Work(), oldType});
    open.Cancel();
    return ui->Messages().size() > before ? Utf8ToBig5(ui->Messages().back().Text) : std::string();
  }
};

TEST_F(MasterFormRowChecksTest, EachRefusedRowShowsItsMessage) {
  struct Case {
    const char* Table;
    Columns Row;
    const char* OldType;
    std::string Message;
  };
  const Case cases[] = {
      {"CB20", {{"FormNo", 0}, {"FormName", "A"}}, "", "表單號碼及名稱必須輸入 !"_b5},
      {"CB20", {{"FormNo", 300}, {"FormName", ""}}, "", "表單號碼及名稱必須輸入 !"_b5},
      {"CB20",
       {{"FormNo", 100}, {"FormName", "INV"}, {"FormType", "P"}},
       "I",
       "[表身類別] 更改後, 和已設定的欄位類別不一致 !"_b5},
      {"CB20",
       {{"FormNo", 100}, {"FormName", "INV"}, {"FormType", "E"}},
       "I",
       "該表單已有設定欄位，應先刪除欄位再改表身類別。"_b5},
      {"CB21", {{"EntryNo", 5}, {"EntryName", ""}}, "", "項次號碼及名稱必須輸入 !"_b5},
      {"CB22",
       {{"Type", "I"}, {"FieldNo", 999}, {"FieldName", "X"}, {"FieldLength", 3}},
       "",
       "欄位碼不可用 999 !"_b5},
      {"CB22",
       {{"Type", "I"}, {"FieldNo", 7}, {"FieldName", "X"}, {"FieldLength", 0}},
       "",
       "欄位別、欄位號碼、欄位\r\n名稱及欄位寬度必須輸入 !"_b5},
      {"CB23",
       {{"FormNo", 100}, {"SEQ", 0}, {"EntryNo", 21700}, {"EntryName", "A"}, {"Type", "E"}},
       "",
       "序號及項次號碼必須輸入 !"_b5},
      {"CB23",
       {{"FormNo", 100}, {"SEQ", 10}, {"EntryNo", 21700}, {"EntryName", "A"}},
       "",
       "表單的表身類別及欄位的項次類別必須輸入 !"_b5},
      {"CB23",
       {{"FormNo", 100}, {"SEQ", 10}, {"EntryNo", 21700}, {"Type", "E"}},
       "",
       "項次名稱必須輸入 !"_b5},
      {"CB23",
       {{"FormNo", 100},
        {"SEQ", 10},
        {"EntryNo", 11001},
        {"EntryName", "A"},
        {"Type", "I"},
        {"RefEntryNo", 21700}},
       "",
       "有參考項次時，項次類別應為 <<Entry>> !"_b5},
      {"CB23",
       {{"FormNo", 100},
        {"SEQ", 10},
        {"EntryNo", 30000},
        {"EntryName", "A"},
        {"Type", "E"},
        {"RefEntryNo", 777}},
       "",
       "[777] 找不到參考的項次號碼 !"_b5},
      {"CB24",
       {{"FormNo", 100}, {"EntryNo", 11001}, {"SEQ", 0}, {"Type", "I"}, {"FieldNo", 12}, {"FieldName", "A"}},
       "",
       "序號、欄位號碼、欄位名稱必須輸入 !"_b5},
      {"CB24",
       {{"FormNo", 100}, {"EntryNo", 11001}, {"SEQ", 20}, {"Type", "P"}, {"FieldNo", 5}, {"FieldName", "A"}},
       "",
       "沒有這個欄位號碼 !"_b5},
  };
  for (const Case& c : cases) {
    bool stored = true;
    EXPECT_EQ(Check(c.Table, c.Row, c.OldType, stored), c.Message) << c.Table << " " << Big5ToUtf8(c.Message);
    EXPECT_FALSE(stored) << Big5ToUtf8(c.Message);
  }
}

TEST_F(MasterFormRowChecksTest, SoundRowsPassAndABodyTypeChangeThatEveryFieldHasIsAllowed) {
  AddRow("CB22", {{"Type", "P"}, {"FieldNo", 5}, {"FieldName", "數量"_b5}, {"FieldLength", 12}});
  bool stored = false;
  EXPECT_EQ(Check("CB20", {{"FormNo", 100}, {"FormName", "INV"}, {"FormType", "P"}}, "I", stored), "");
  EXPECT_TRUE(stored);
  EXPECT_EQ(Check("CB23",
                  {{"FormNo", 100},
                   {"SEQ", 10},
                   {"EntryNo", 30000},
                   {"EntryName", "A"},
                   {"Type", "E"},
                   {"RefEntryNo", 21700}},
                  "", stored),
            "");
  EXPECT_TRUE(stored);
}

TEST_F(MasterFormRowChecksTest, AHeaderEntryMissingFromTheDictionaryIsAddedOnlyOnYes) {
  const Columns row = {
      {"FormNo", 100}, {"SEQ", 10}, {"EntryNo", 12345}, {"EntryName", "新項"_b5}, {"Type", "E"}};
  bool stored = true;
  ui->Answer(mrNo);
  EXPECT_EQ(Check("CB23", row, "", stored), "要加一個新項次 <12345> 到項次總表嗎 ?"_b5);
  EXPECT_FALSE(stored);
  EXPECT_FALSE(HasDictionaryEntry(Work(), 12345));
  ui->Answer(mrYes);
  Check("CB23", row, "", stored);
  EXPECT_TRUE(stored);
  EXPECT_TRUE(HasDictionaryEntry(Work(), 12345));
}

TEST_F(MasterFormRowChecksTest, DatabaseRefusalsOfAStoreHaveTheTablesTexts) {
  try {
    AddRow("CB20", {{"FormNo", 100}, {"FormName", "DUP"}});
    FAIL() << "a second form 100 was stored";
  } catch (const DbError& error) {
    EXPECT_EQ(MasterFormStoreErrorText("CB20", error.Code()), "此筆資料的表單號碼重複 !"_b5);
  }
  EXPECT_EQ(MasterFormStoreErrorText("CB23.DB", DbErrorCode::MasterMissing), "參考項次號碼錯誤 !"_b5);
  EXPECT_EQ(MasterFormStoreErrorText("CB24", DbErrorCode::MasterMissing), "沒有這個欄位號碼 !"_b5);
  EXPECT_EQ(MasterFormStoreErrorText("CB20", DbErrorCode::MasterMissing), "");
}

TEST_F(MasterFormRowChecksTest, NewRowsStartWithTheirDefaults) {
  Table forms("CB20", Work());
  forms.Open();
  forms.Append();
  SetNewMasterFormRowDefaults("CB20", forms, {});
  EXPECT_EQ(forms.FieldByName("TitleType").AsString(), "2");
  EXPECT_EQ(forms.FieldByName("Class").AsString(), "標準"_b5);
  EXPECT_TRUE(forms.FieldByName("PrintV").AsBoolean());
  EXPECT_EQ(forms.FieldByName("SpaceLines").AsInteger(), 1);
  forms.Cancel();
  Table fields("CB24", Work());
  fields.Open();
  fields.Append();
  SetNewMasterFormRowDefaults("CB24", fields);
  EXPECT_EQ(fields.FieldByName("PrintDec").AsInteger(), -1);
  EXPECT_TRUE(fields.FieldByName("Underline").AsBoolean());
  fields.Cancel();
}

// Each condition raises the date of a standard form; nothing lowers it.
TEST_F(MasterFormRowChecksTest, FormatDateFollowsTheNewestFeatureTheRowUses) {
  struct Case {
    const char* Table;
    Columns Row;
    const char* Date;
  };
  const Columns plainForm = {
      {"FormNo", 1}, {"FormName", "A"}, {"Class", "標準"_b5}, {"PrintV", true}, {"CombineD", true}};
  auto form = [&plainForm](Columns extra) {
    Columns row = plainForm;
    row.insert(row.end(), extra.begin(), extra.end());
    return row;
  };
  const Case cases[] = {
      {"CB20", plainForm, ""},
      {"CB20", form({{"ExcelDBName", "Sheet1"}}), "0901008"},
      {"CB20", form({{"PrintV", false}}), "0921113"},
      {"CB20", form({{"PrintLines", 2}}), "0940404"},
      {"CB20", form({{"Class", "出口"_b5}}), "0950209"},
      {"CB20", form({{"CombineD", false}}), "0970715"},
      {"CB20", form({{"AddOrgName", true}, {"ExcelDBName", "S"}}), "1060302"},
      {"CB21", {{"EntryNo", 1}, {"CopyDo", true}}, "1030828"},
      {"CB22", {{"Type", "I"}, {"FieldNo", 5}, {"SumField", false}}, "0920520"},
      {"CB22", {{"Type", "I"}, {"FieldNo", 5}, {"SumField", true}}, ""},
      {"CB23", {{"FormNo", 1}, {"SEQ", 1}, {"Underline", true}, {"Mask", std::string(41, 'X')}}, "0970724"},
      {"CB24", {{"FormNo", 1}, {"SEQ", 1}, {"FieldNo", 4}, {"PrintLines", true}, {"Underline", true}}, ""},
      {"CB24",
       {{"FormNo", 1}, {"SEQ", 1}, {"FieldNo", 7}, {"PrintLines", true}, {"Underline", true}},
       "0920909"},
      {"CB24", {{"FormNo", 1}, {"SEQ", 1}, {"FieldNo", 7}, {"Underline", true}, {"PrintNo", 3}}, "1041023"},
  };
  for (const Case& c : cases) {
    Table open(c.Table, Work());
    open.Open();
    open.Append();
    for (const auto& [name, value] : c.Row) open.FieldByName(name).SetValue(value);
    EXPECT_EQ(MasterFormRowFormatDate(c.Table, open), c.Date) << c.Table << " " << c.Date;
    open.Cancel();
  }
  Global.MasterFormFormatDate = "0900709";
  EXPECT_TRUE(RaiseMasterFormFormatDate("0921113"));
  EXPECT_FALSE(RaiseMasterFormFormatDate("0901008"));
  EXPECT_FALSE(RaiseMasterFormFormatDate(""));
  EXPECT_EQ(Global.MasterFormFormatDate, "0921113");
}

}  // namespace
}  // namespace vyr
