#include "edi/etrade/checks/X401Check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/FieldMap.h"
#include "edi/etrade/FieldMapRows.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "edi/etrade/checks/TradeKindChecks.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// A quarantine data file whose header keys sit in the entry of their own
// number and whose items are body columns: F1 the row mark, F2 the goods
// name, F3 the inner quantity, F4 its unit, F5 a month.
class X401CheckTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("XNoMap2"));
    Global.WorkDataPath = Folder() + "work/";
    Global.WorkLibraryPath = Folder() + "lib/";
    for (const std::string& folder : {Global.WorkDataPath, Global.WorkLibraryPath})
      std::filesystem::create_directories(ToFsPath(folder));
    FindDatabase(Global.WorkDataPath)->CreateTable(datafile::EntryDefinition());
    TableDef body;
    body.Name = "eTrade";
    for (int i = 1; i <= 5; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 60);
    FindDatabase(Global.WorkDataPath)->CreateTable(body);
    Global.IEType = "E";
    std::vector<std::pair<int, std::string>> refs;
    for (int key : {5, 30, 35, 40, 45, 50, 55, 60, 65, 170})
      refs.emplace_back(key, "E" + std::to_string(key));
    for (const auto& [key, ref] : {std::pair{255, "X1"}, {265, "X2"}, {290, "X3"}, {295, "X4"}, {315, "X5"}})
      refs.emplace_back(key, ref);
    for (const auto& [key, ref] : refs) {
      FieldMapRow row;
      row.Mode = "X401";
      row.VYRNo = key;
      row.CName = "欄位"_b5;
      row.FNo = ref;
      row.DType = "A";
      std::string error;
      ASSERT_TRUE(SaveFieldMapRow(row, 0, error)) << error;
    }
  }
  void Header(std::initializer_list<std::pair<int, std::string>> values) {
    for (const auto& [field, text] : values) ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, field, text));
  }
  void Item(const std::string& name, const std::string& quantity, const std::string& unit,
            const std::string& month) {
    FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
    Table table("eTrade", Global.WorkDataPath);
    table.Open();
    table.Append();
    const std::string cells[] = {"1", name, quantity, unit, month};
    for (int i = 0; i < 5; ++i) table.FieldByName("F" + std::to_string(i + 1)).SetAsString(cells[i]);
    table.Post();
  }
  // The single-window sender runs the rules with its own field map; the
  // trade sender (ListOnly) through its kind check.
  std::string Run(LateErrors noGoods = LateErrors::Fail) {
    memo.Clear();
    if (noGoods == LateErrors::ListOnly) {
      KindParameters kind;
      passed = CheckTradeKind("A301", memo, kind);
    } else {
      FieldMapCheck check(memo, Global.WorkDataPath, Global.WorkLibraryPath);
      EXPECT_TRUE(check.OpenFieldMap("X401"));
      passed = CheckX401Rules(check, memo, LateErrors::Fail);
    }
    std::string all;
    for (const std::string& line : memo.Lines()) all += Big5ToUtf8(line) + "\n";
    return all;
  }
  static int CountOf(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
  }

  CheckMemo memo;
  bool passed = false;
};

TEST_F(X401CheckTest, BusinessTypesAndTheHeaderGroup) {
  Item("APPLES", "", "", "");
  const struct {
    const char* Business;
    const char* Field60;
    int Required;          // "此欄不可空白。" findings
    const char* Expected;  // "" none
  } cases[] = {
      {"10", "", 0, ""},
      // X401030 and the keys the map does not place (160, 175, 177, 330):
      // a missing map row does not excuse a required field.
      {"40", "", 5, "[申請業務別] 為 40 或 60 時，此欄不可空白。"},
      {"50", "", 1, "[申請業務別] 為 30 或 50 時，此欄不可空白。"},
      // One field of the group makes its first, second and fourth required.
      {"10", "X", 3, ""},
  };
  for (const auto& c : cases) {
    Header({{5, c.Business}, {60, c.Field60}});
    const std::string text = Run();
    EXPECT_EQ(CountOf(text, "此欄不可空白。"), c.Required) << c.Business << text;
    if (*c.Expected) {
      EXPECT_NE(text.find(c.Expected), std::string::npos) << c.Business << text;
    }
    EXPECT_EQ(passed, c.Required == 0) << c.Business;
  }
  // A field that fails its own check is not asked for a second time.
  FieldMapRow required = MapRowOf("X401", 30, "E30");
  required.IsM = true;
  SaveMapRow(required);
  Header({{5, "40"}, {60, ""}});
  const std::string text = Run();
  EXPECT_EQ(CountOf(text, "此欄位必須有資料 !"), 1) << text;
  EXPECT_EQ(CountOf(text, "此欄不可空白。"), 4) << text << "only the four unplaced keys";
  // A filled field of the group is not checked again: its finding comes once.
  FieldMapRow limited = MapRowOf("X401", 35, "E35");
  limited.MaxLen = 3;
  SaveMapRow(limited);
  Header({{5, "10"}, {35, "ABCDEFG"}});
  const std::string tooLong = Run();
  EXPECT_EQ(CountOf(tooLong, "此欄位資料太長，不可大於 3 !"), 1) << tooLong;
}

TEST_F(X401CheckTest, ItemRows) {
  const struct {
    std::string Name, Quantity, Unit, Month;
    const char* Expected;  // "" none
  } cases[] = {
      {"A%B&C*D^E%", "", "", "", ""},
      {"A%B&C*D^E%F&", "", "", "", "貨品名稱可能有誤 !"},
      {"乞乞乞乞乞乞"_b5, "", "", "", ""},  // the second bytes are "^"
      {"PEARS", "10", "", "", "必須填入內裝數量單位 !"},
      {"PEARS", "10", "BOX", "12", ""},
      {"PEARS", "", "", "0", "月份錯誤 !"},
      {"PEARS", "", "", "13", "月份錯誤 !"},
      {"PEARS", "", "", "MAY", ""},
  };
  for (const auto& c : cases) {
    Item(c.Name, c.Quantity, c.Unit, c.Month);
    const std::string text = Run();
    if (*c.Expected) {
      EXPECT_NE(text.find(c.Expected), std::string::npos) << c.Name << c.Month << text;
    } else {
      EXPECT_EQ(text, "") << Big5ToUtf8(c.Name) << c.Month;
    }
  }
}

// An empty goods table is named by the table check alone and stops either
// sender. A table of total rows only has no goods either: the error comes
// after the result was taken, so the trade sender lists it and still sends,
// while the single-window sender refuses the file.
TEST_F(X401CheckTest, NoItemsByTheSender) {
  const struct {
    const char* Mark;  // nullptr: an empty table
    LateErrors Sender;
    const char* Expected;
    const char* Absent;
    bool Passes;
  } cases[] = {{nullptr, LateErrors::Fail, "沒有貨品明細資料 !", "表身沒有貨品明細 !", false},
               {nullptr, LateErrors::ListOnly, "沒有貨品明細資料 !", "表身沒有貨品明細 !", false},
               {"T", LateErrors::Fail, "表身沒有貨品明細 !", "沒有貨品明細資料 !", false},
               {"T", LateErrors::ListOnly, "表身沒有貨品明細 !", "沒有貨品明細資料 !", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Mark ? c.Mark : "empty") + (c.Sender == LateErrors::Fail ? " fail" : " list"));
    FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
    if (c.Mark) {
      Table table("eTrade", Global.WorkDataPath);
      table.Open();
      table.Append();
      table.FieldByName("F1").SetAsString(c.Mark);
      table.Post();
    }
    const std::string text = Run(c.Sender);
    EXPECT_NE(text.find(c.Expected), std::string::npos) << text;
    EXPECT_EQ(text.find(c.Absent), std::string::npos) << text;
    EXPECT_EQ(passed, c.Passes);
  }
  // An error before the result still fails the trade sender's check.
  Header({{5, "40"}});
  EXPECT_NE(Run(LateErrors::ListOnly).find("表身沒有貨品明細 !"), std::string::npos);
  EXPECT_FALSE(passed);
}

TEST_F(X401CheckTest, DateNotPastAndTheCommission) {
  Item("GOODS", "", "", "");
  FieldMapRow date;
  date.Mode = "X401";
  date.VYRNo = 235;
  date.CName = "日期"_b5;
  date.FNo = "E235";
  date.DType = "A";
  std::string error;
  ASSERT_TRUE(SaveFieldMapRow(date, 0, error)) << error;
  const struct {
    const char* Date;
    bool Warns;
  } cases[] = {{"2026/12/12", true}, {"2026/12/13", false}, {"2027/01/05", false}, {"ABC", false}};
  for (const auto& c : cases) {
    Header({{235, c.Date}});
    EXPECT_EQ(Run().find("日期不可小於系統日期 !") != std::string::npos, c.Warns) << c.Date;
  }
  TableDef firms;
  firms.Name = "TWCO";
  firms.Field("Code", FieldKind::String, 12).Field("NX401EDate", FieldKind::Date);
  db->CreateTable(firms);
  Query insert;
  insert.SetSQL("Insert Into TWCO (Code, NX401EDate) Values ('04595257', :D)");
  insert.ParamByName("D").SetAsDateTime(EncodeDate(2026, 12, 1));
  insert.ExecSQL();
  Header({{13090, "04595257"}});
  const std::string text = Run();
  EXPECT_NE(text.find("[警告] (X401;E13090) 國內廠商代碼\n       資料：04595257\n       "
                      "簽審委託日期(2026/12/01)已到期 !"),
            std::string::npos)
      << text;
  EXPECT_TRUE(passed);
}

}  // namespace
}  // namespace vyr::test
