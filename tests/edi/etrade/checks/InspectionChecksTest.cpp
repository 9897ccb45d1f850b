#include "edi/etrade/checks/InspectionChecks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/FieldMap.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/checks/FieldMapCheck.h"
#include "edi/etrade/checks/TradeKindChecks.h"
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

// An inspection data file whose header keys sit in the entry of their own
// number and whose goods are body columns of eTrade: F1 the row mark and
// item number, F2 the tariff code.
class InspectionChecksTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("XNoMap2"));
    Global.WindowsPath = Folder();
    Global.StartupComplete = Global.MainWindowReady = true;
    Global.WorkDataPath = Folder() + "work/";
    Global.WorkLibraryPath = Folder() + "lib/";
    for (const std::string& folder : {Global.WorkDataPath, Global.WorkLibraryPath})
      std::filesystem::create_directories(ToFsPath(folder));
    FindDatabase(Global.WorkDataPath)->CreateTable(datafile::EntryDefinition());
    TableDef body;
    body.Name = "eTrade";
    for (int i = 1; i <= 2; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 60);
    FindDatabase(Global.WorkDataPath)->CreateTable(body);
    Global.IEType = "I";
  }
  // Header keys in entry fields of their own number; multi-line ones keep
  // their lines apart.
  void MapHeader(const std::string& mode, std::initializer_list<int> keys, bool multiLine = false) {
    for (int key : keys) Map(mode, key, "E" + std::to_string(key), multiLine);
  }
  void Map(const std::string& mode, int key, const std::string& ref, bool multiLine = false) {
    FieldMapRow row;
    row.Mode = mode;
    row.VYRNo = key;
    row.CName = "欄位"_b5;
    row.FNo = ref;
    row.DType = "A";
    row.MutiLine = multiLine;
    std::string error;
    ASSERT_TRUE(SaveFieldMapRow(row, 0, error)) << error;
  }
  void Header(std::initializer_list<std::pair<int, std::string>> values) {
    for (const auto& [field, text] : values) ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, field, text));
  }
  void Items(int count) {
    FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
    Table table("eTrade", Global.WorkDataPath);
    table.Open();
    for (int i = 1; i <= count; ++i) {
      table.Append();
      table.FieldByName("F1").SetAsString(std::to_string(i));
      table.FieldByName("F2").SetAsString("0101");
      table.Post();
    }
  }
  // Runs the kind's check by its kind code as the sender does; the memo's
  // lines in UTF-8.
  std::string Run(const std::string& kindCode) {
    memo.Clear();
    kind = KindParameters();
    passed = CheckTradeKind(kindCode, memo, kind);
    std::string all;
    for (const std::string& line : memo.Lines()) all += Big5ToUtf8(line) + "\n";
    return all;
  }
  static bool Has(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

  CheckMemo memo;
  KindParameters kind;
  bool passed = false;
};

// Kind 2 checks only the review part: no goods, no storage place; kinds 1
// and 3 ask for exactly one of code and name of the storage place and for
// goods. The kind is left as the template code.
TEST_F(InspectionChecksTest, X301ByApplicationKindAndStoragePlace) {
  MapHeader("X301", {25, 155, 160});
  Map("X301", 255, "X1");
  Map("X301", 265, "X2");
  const struct {
    const char* Kind;
    const char* Code;
    const char* Name;
    int Goods;
    const char* Expected;  // "" none
  } cases[] = {
      {"2", "", "", 0, ""},
      {"1", "", "", 1, "貨物存放處所代碼及名稱，必須二擇一輸入。"},
      {"1", "A1", "DOCK", 1, "貨物存放處所代碼及名稱，只能二擇一輸入。"},
      {"3", "A1", "", 0, "沒有貨品明細資料 !"},
      {"1", "", "DOCK", 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Kind) + " " + c.Code + "/" + c.Name);
    Header({{25, c.Kind}, {155, c.Code}, {160, c.Name}});
    Items(c.Goods);
    const std::string text = Run("A201");
    if (*c.Expected) {
      EXPECT_TRUE(Has(text, c.Expected)) << text;
    } else {
      EXPECT_EQ(text, "");
    }
    EXPECT_EQ(passed, !*c.Expected);
    EXPECT_EQ(kind.X301Mode, std::string("0") + c.Kind);
  }
}

// The version of the X301 template: V1.1 without a file or a version line,
// and a kind read from the data file never names a file outside the folder.
TEST_F(InspectionChecksTest, X301TemplateVersionAndTheManufacturersOfV14) {
  const std::string dtx = Folder() + "dtx/";
  std::filesystem::create_directories(FolderPath() / "dtx");
  WriteFile("dtx/X301-01.DTX", "<?xml?>\nVersion:V1.4\n<X301_Application/>\n");
  WriteFile("dtx/X301-03.DTX", "<X301_Application>\nVersion:V1.4\n");
  WriteFile("X301-0.DTX", "Version:V1.4\n");
  EXPECT_EQ(X301TemplateVersion(dtx, "1"), "V1.4");
  EXPECT_EQ(X301TemplateVersion(dtx, "2"), "V1.1") << "no file";
  EXPECT_EQ(X301TemplateVersion(dtx, "3"), "V1.1") << "the version after the message";
  EXPECT_EQ(X301TemplateVersion(dtx, "/../../X301-0"), "V1.1");

  WriteFile("dtx/X301-01.DTX", "Version:V1.4\n<X301_Application/>\n");
  ASSERT_TRUE(WriteSystemINI("System", "eTradeDTXPath", dtx));
  MapHeader("X301", {25, 155});
  MapHeader("X301", {191}, true);
  Map("X301", 255, "X1");
  Header({{25, "1"}, {155, "A1"}, {191, ""}});
  Items(1);
  const std::string text = Run("A201");
  EXPECT_TRUE(Has(text, "製造商資料必須輸入 !")) << text;
  EXPECT_FALSE(passed);
}

// One manufacturer only; the export date may equal the import date but not
// follow it; name and address of a responsible firm go together.
TEST_F(InspectionChecksTest, X601ManufacturerDatesAndPairs) {
  MapHeader("X601", {25, 195, 260, 265, 385, 390});
  MapHeader("X601", {225}, true);
  Map("X601", 290, "X1");
  Items(1);
  const struct {
    const char* Manufacturers;
    const char* Imported;
    const char* Exported;
    const char* FirmName;
    const char* Expected;  // "" none
  } cases[] = {
      {"ACME", "2026/12/10", "2026/12/10", "", ""},
      {"ACME\r\nBETA", "2026/12/10", "2026/12/10", "",
       "資料：(有 2 個製造商資料)\n       只能輸入一個製造商資料 !"},
      {"ACME", "2026/12/10", "2026/12/11", "", "國外出口日期需早於等於進口日期 !"},
      {"ACME", "2026/12/10", "2026/12/09", "FIRM", "國外負責廠商名稱及地址，必須同時輸入或同時空白 !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Manufacturers + std::string(" ") + c.Exported);
    Header({{25, "1"},
            {195, "A1"},
            {225, c.Manufacturers},
            {260, c.Imported},
            {265, c.Exported},
            {385, c.FirmName}});
    const std::string text = Run("A601");
    if (*c.Expected) {
      EXPECT_TRUE(Has(text, c.Expected)) << text;
    } else {
      EXPECT_EQ(text, "");
    }
    EXPECT_EQ(passed, !*c.Expected);
    EXPECT_EQ(kind.X601Mode, "01");
  }
}

// The business numbers of X304 are checked; the sender's memo gathers every
// kind, and a kind's result counts its own errors only.
TEST_F(InspectionChecksTest, X304BusinessNumbersAndKindsInOneMemo) {
  MapHeader("X304", {30, 55});
  Header({{30, "04595257"}, {55, "12345678"}});
  const std::string text = Run("A204");
  EXPECT_EQ(text, "[錯誤] (X304;E55;055) 欄位\n       資料：12345678\n       營利事業統一編號錯誤 !\n");
  EXPECT_FALSE(passed);

  Header({{55, "04595257"}});
  kind = KindParameters();
  EXPECT_TRUE(CheckTradeKind("A204", memo, kind)) << "the earlier error stays in the memo only";
  // The partner proposals run their own rules, headed with the entry's
  // number; a kind code no check knows passes and says so.
  const std::string proposal = Run("KOVA");
  EXPECT_FALSE(passed);
  EXPECT_FALSE(kind.Unchecked);
  EXPECT_TRUE(Has(proposal, "[錯誤] (KOVA;E15680;680) 訊息編號\n")) << proposal;
  EXPECT_EQ(Run("A999"), "");
  EXPECT_TRUE(passed);
  EXPECT_TRUE(kind.Unchecked);
}

}  // namespace
}  // namespace vyr::test
