#include "edi/etrade/checks/X101Check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/FieldMap.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// A certificate-of-origin data file whose header keys sit in the entry of
// their own number and whose items are body columns: F1 the row mark and
// sequence, F2 the item number, F3 the manufacturer, F5 the quantity, F6
// the preferential criterion.
class X101CheckTest : public MainDatabaseTest {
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
    for (int i = 1; i <= 6; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 60);
    FindDatabase(Global.WorkDataPath)->CreateTable(body);
    Global.IEType = "E";
    for (int key : {5, 10, 12, 13, 14, 15, 16, 17, 30, 35, 40, 45, 65, 70, 75})
      MapRow(key, "E" + std::to_string(key));
    MapRow(120, "E120").MutiLine = true;
    MapRow(165, "E165").MutiLine = true;
    for (const auto& [key, ref] : {std::pair{275, "X1"}, {272, "X2"}, {285, "X3"}, {315, "X5"}, {335, "X6"}})
      MapRow(key, ref);
    // A plain export application of the general kind with one item.
    Header({{15, "01"}, {12, "02"}, {17, "N"}, {30, "1"}, {35, "1"}, {40, "出口商"_b5}, {165, "Y"}});
    Manufacturers({Manufacturer("工廠"_b5, "#04595257")});
  }

  FieldMapRow& MapRow(int key, const std::string& fno) {
    rows_.emplace_back();
    FieldMapRow& row = rows_.back();
    row.Mode = "X101";
    row.VYRNo = key;
    row.CName = "欄位"_b5;
    row.FNo = fno;
    row.DType = "A";
    return row;
  }
  void Header(std::initializer_list<std::pair<int, std::string>> values) {
    for (const auto& [field, text] : values) ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, field, text));
  }
  // A fixed-column manufacturer line: Chinese name at 222, code at 885.
  static std::string Manufacturer(const std::string& chineseName, const std::string& code) {
    std::string line(934, ' ');
    line.replace(221, chineseName.size(), chineseName);
    line.replace(884, code.size(), code);
    return line;
  }
  void Manufacturers(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 120, text));
  }
  void Items(int count, const std::string& criterion = "", bool heading = false) {
    Table table("eTrade", Global.WorkDataPath);
    table.Open();
    auto row = [&table](std::initializer_list<std::string> cells) {
      table.Append();
      int i = 1;
      for (const std::string& cell : cells) table.FieldByName("F" + std::to_string(i++)).SetAsString(cell);
      table.Post();
    };
    if (heading) row({"B", "", "", "HEADING"});
    for (int i = 1; i <= count; ++i) row({std::to_string(i), "", "#04595257", "", "5 PCS", criterion});
  }
  // Runs the rules and gives the memo's lines as UTF-8.
  std::string Run(bool fr16 = true) {
    for (FieldMapRow& row : rows_) {
      std::string error;
      EXPECT_TRUE(SaveFieldMapRow(row, 0, error)) << error;
    }
    rows_.clear();
    memo.Clear();
    FieldMapCheck check(memo, Global.WorkDataPath, Global.WorkLibraryPath);
    EXPECT_TRUE(check.OpenFieldMap("X101"));
    passed = CheckX101Rules(check, memo, X101CheckOptions{fr16});
    std::string all;
    for (const std::string& line : memo.Lines()) all += Big5ToUtf8(line) + "\n";
    return all;
  }
  static int Occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
  }

  CheckMemo memo;
  bool passed = false;

 private:
  std::vector<FieldMapRow> rows_;
};

TEST_F(X101CheckTest, PlainApplicationPasses) {
  Items(1);
  const std::string text = Run();
  EXPECT_TRUE(passed) << text;
  EXPECT_EQ(text, "");
}

TEST_F(X101CheckTest, HeaderRulesByKindAndCounts) {
  Items(1);
  const struct {
    const char* Kind;
    const char* Originals;
    const char* Special;
    const char* Expected;  // "" for no finding
    const char* Absent;
  } cases[] = {
      {"01", "5", "N", "", "5 份以上"},
      {"01", "6", "N", "申請正本份數 5 份以上須專案申請。", ""},
      {"01", "6", "Y", "", "5 份以上"},
      {"15", "2", "N", "正本僅能申請 1 份。", "5 份以上"},
      {"01", "0", "N", "申請正本份數須大於 0 !", ""},
  };
  for (const auto& c : cases) {
    Header({{15, c.Kind}, {30, c.Originals}, {17, c.Special}});
    const std::string text = Run();
    if (*c.Expected) {
      EXPECT_NE(text.find(c.Expected), std::string::npos) << c.Kind << c.Originals << text;
    }
    if (*c.Absent) {
      EXPECT_EQ(text.find(c.Absent), std::string::npos) << c.Kind << c.Originals << text;
    }
  }
  // A kind no longer accepted is reported and every other rule still runs.
  Header({{15, "04"}, {30, "0"}});
  const std::string text = Run();
  EXPECT_NE(text.find("[產證類別] 04 已停止使用 !"), std::string::npos) << text;
  EXPECT_NE(text.find("申請正本份數須大於 0 !"), std::string::npos) << text;
}

TEST_F(X101CheckTest, ExchangedCertificatesAndNamePairs) {
  Items(1);
  Header({{12, "04"}, {13, "X"}});
  std::string text = Run();
  EXPECT_NE(text.find("只能填入 Y：換號 或 N：不換號。"), std::string::npos) << text;
  EXPECT_NE(text.find("換發時必須提供原核准的產證編號。"), std::string::npos) << text;
  Header({{15, "15"}, {13, "Y"}, {14, "A123"}, {16, "Y"}, {40, ""}, {45, "EXPORTER"}});
  text = Run();
  EXPECT_NE(text.find("ECFA 產證僅能申請同號換發"), std::string::npos) << text;
  EXPECT_NE(text.find("必須填出口人的中文名稱。"), std::string::npos) << text;
  EXPECT_NE(text.find("ECFA 產證的出口人電話號碼為必填 !"), std::string::npos) << text;
  // Before the 2012 rules a name may not be given in both languages.
  Header({{15, "01"}, {12, "02"}, {13, ""}, {14, ""}, {40, "出口商"_b5}});
  EXPECT_EQ(Run(true).find("不可皆填"), std::string::npos);
  EXPECT_NE(Run(false).find("出口人的中英文名稱不可皆填，只可二擇一填入。"), std::string::npos);
}

TEST_F(X101CheckTest, ManufacturerIdentificationCodes) {
  Items(1);
  const struct {
    const char* Code;
    const char* Expected;
  } cases[] = {
      {"#04595257", ""},
      {"04595257", "必須在統一編號前加 # 字(ex:#04595257)。"},
      {"#04595258", "此統一編號不符合統一編號編碼規則 !"},
      {"123", "不再接受填寫 123 或 456。"},
      {"", "製造商的工廠登記編號必填。"},
  };
  for (const auto& c : cases) {
    Manufacturers({Manufacturer("工廠"_b5, c.Code)});
    const std::string text = Run();
    if (*c.Expected) {
      EXPECT_NE(text.find(c.Expected), std::string::npos) << c.Code << text;
    } else {
      EXPECT_EQ(text, "") << c.Code;
    }
  }
  Manufacturers({Manufacturer("", "#04595257")});
  Header({{165, "Y\r\nY"}});
  const std::string text = Run();
  EXPECT_NE(text.find("製造商的中英文名稱，必須至少擇一填入。"), std::string::npos) << text;
  EXPECT_NE(text.find("主要製造商僅能唯一。"), std::string::npos) << text;
}

TEST_F(X101CheckTest, PreferentialCriteriaAreWholeMembers) {
  const struct {
    const char* Kind;
    const char* Criterion;
    bool Fails;
  } cases[] = {{"09", "C", true},  {"09", "C1", false}, {"09", "C1/", true},
               {"14", "C", false}, {"15", "WO", false}, {"15", "W", true}};
  for (const auto& c : cases) {
    FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
    Items(1, c.Criterion);
    Header({{15, c.Kind}});
    const std::string text = Run();
    EXPECT_EQ(text.find("優惠關稅待遇標準只能是") != std::string::npos, c.Fails)
        << c.Kind << c.Criterion << text;
  }
}

TEST_F(X101CheckTest, ItemCountsAndHeadingsOfECFA) {
  Header({{15, "15"}});
  Items(21, "WO", true);
  std::string text = Run();
  EXPECT_EQ(Occurrences(text, "表身至多只能填寫 20 項 !"), 1) << text;
  EXPECT_EQ(Occurrences(text, "不可以有大品名 !"), 1) << text;
  FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
  Items(20, "WO");
  EXPECT_EQ(Run().find("20 項"), std::string::npos);
  FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
  EXPECT_FALSE(Run().empty());
  EXPECT_FALSE(passed);
}

}  // namespace
}  // namespace vyr::test
