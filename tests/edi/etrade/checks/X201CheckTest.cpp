/*
 * Exercises the checks on X201 permit documents, from template naming and agency choice to the
 * rules on header entries and item rows. Apart from two tests that call a function directly, each
 * test works on a small work database and template folder: it fills entries and rows, sets the
 * clock that picks the rule set, then runs the check through CheckTradeKind. Data, field map,
 * templates and clock must therefore be in place before Run, which replaces the memo and results
 * of the run before. Messages are compared as UTF-8 text, and the larger case tables also demand
 * that messages of the other rules stay away.
 */
#include "edi/etrade/checks/X201Check.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/FieldMap.h"
#include "edi/etrade/FieldMapRows.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/checks/TradeKindChecks.h"
#include "edi/etrade/checks/X2SPCheck.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// Kind 01 with change 0 carries the change digit in its file name (X201-010), while kind 03 with
// the same change does not (X201-03). A kind that is no plain number, such as one holding path
// parts, must give an empty name rather than a path outside the folder.
TEST(X201TemplateFileTest, NamedByKindChangeKindAndRule) {
  X201CheckOptions options;
  options.DTXFolder = "/dtx";
  const struct {
    bool FR16;
    const char* Kind;
    const char* Change;
    const char* File;
  } cases[] = {
      {true, "01", "0", "/dtx/X201FR16/X201-010.DTX"}, {false, "01", "0", "/dtx/X201-010.DTX"},
      {true, "03", "0", "/dtx/X201FR16/X201-03.DTX"},  {false, "02", "4", "/dtx/X201-02.DTX"},
      {false, "13", "9", "/dtx/X201-13.DTX"},          {false, "/../1", "0", ""},
  };
  for (const auto& c : cases) {
    options.FR16 = c.FR16;
    EXPECT_EQ(X201TemplateFile(options, c.Kind, c.Change), c.File) << c.Kind << " " << c.Change;
  }
}

// A permit data file: header keys in the entry of their own number, the
// item number X201370 and the declaration item number X201375 in body
// columns X1 and X2. The clock stands before the 2012 rule unless a case
// moves it.
class X201CheckTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("XNoMap2"));
    db->CreateTable(*TableCatalogue().Find("X000Base"));
    Global.WindowsPath = Folder();
    Global.StartupComplete = Global.MainWindowReady = true;
    Global.WorkDataPath = Folder() + "work/";
    Global.WorkLibraryPath = Folder() + "lib/";
    // create_directories also makes missing parents, so the last entry yields both dtx and its
    // FR16 subfolder.
    for (const char* folder : {"work", "lib", "dtx/X201FR16"})
      std::filesystem::create_directories(FolderPath() / folder);
    // Points the template lookup at the test's own folder, so a case controls the version line by
    // writing a file there.
    ASSERT_TRUE(WriteSystemINI("System", "eTradeDTXPath", Folder() + "dtx/"));
    FindDatabase(Global.WorkDataPath)->CreateTable(datafile::EntryDefinition());
    TableDef body;
    body.Name = "eTrade";
    for (int i = 1; i <= 2; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 20);
    FindDatabase(Global.WorkDataPath)->CreateTable(body);
    // Keys from 300 up are mapped as multi-line, because the line-count rules need entries that
    // hold several lines; 70 and 85 stay single values.
    for (int key : {70, 85, 300, 305, 310, 315}) Map(key, "E" + std::to_string(key), key >= 300);
    Map(370, "X1");
    Map(375, "X2");
    clock->Set(EncodeDate(2011, 6, 1));
  }
  // The ASSERT leaves only this helper, not the calling test: after a failed save the caller goes
  // on with the key unmapped.
  void Map(int key, const std::string& ref, bool multiLine = false) {
    FieldMapRow row;
    row.Mode = "X201";
    row.VYRNo = key;
    row.CName = "欄位"_b5;
    row.FNo = ref;
    row.DType = "A";
    row.MutiLine = multiLine;
    std::string error;
    ASSERT_TRUE(SaveFieldMapRow(row, 0, error)) << error;
  }
  // Writes only the entries named. An entry set by an earlier case of the same test keeps its
  // text, so a case table must write every field it varies, with "" to clear it.
  void Header(std::initializer_list<std::pair<int, std::string>> values) {
    for (const auto& [field, text] : values) ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, field, text));
  }
  void Items(int count, const std::string& declItem = "1") {
    // Rows must not add up across cases: a case of 16 items following one of 17 would otherwise
    // see 33.
    FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
    Table table("eTrade", Global.WorkDataPath);
    table.Open();
    for (int i = 1; i <= count; ++i) {
      table.Append();
      table.FieldByName("F1").SetAsString(std::to_string(i));
      table.FieldByName("F2").SetAsString(declItem);
      table.Post();
    }
  }
  // Puts breaks between lines only, so Lines(3, "1") is three lines with no trailing break and a
  // count of 0 gives an empty entry.
  static std::string Lines(int count, const char* text) {
    std::string all;
    for (int i = 0; i < count; ++i) all += (all.empty() ? "" : "\r\n") + std::string(text);
    return all;
  }
  // Goes through the same kind dispatch for either kind code, with fresh KindParameters each time
  // so that no class or agency carries over.
  std::string Run(const char* kindCode = "A101") {
    memo.Clear();
    KindParameters kind;
    passed = CheckTradeKind(kindCode, memo, kind);
    docClass = kind.DocClass;
    agency = kind.Agency;
    std::string all;
    for (const std::string& line : memo.Lines()) all += Big5ToUtf8(line) + "\n";
    return all;
  }
  // An empty text is found in every string, which is why the loops test *c.Expected before calling
  // this.
  static bool Has(const std::string& text, const char* what) { return text.find(what) != std::string::npos; }

  CheckMemo memo;
  bool passed = false;
  std::string docClass, agency;
};

// The change kinds each document kind allows hang on the template version
// for kind 13; under the 2012 rule only kinds 1 and 2 go, from templates of
// version FR16.
TEST_F(X201CheckTest, ChangeKindsByDocumentKindAndVersion) {
  WriteFile("dtx/X201-13.DTX", "Version:V1.2\r\n<X201_Application>\r\n");
  WriteFile("dtx/X201FR16/X201-03.DTX", "Version:FR16\r\n");
  Items(1);
  const struct {
    bool FR16;
    const char* Kind;
    const char* Change;
    const char* Version;   // the template's version line ("" none)
    const char* Expected;  // "" none of these
  } cases[] = {
      {false, "13", "4", "Version:V1.2", ""},
      {false, "13", "4", "Version:V1.3", "文件類別為 13, 異動別只可為 9。"},
      {false, "13", "9", "Version:V1.3", ""},
      {false, "5", "5", "Version:V1.2", "文件類別為 3..8, 11, 12 時, 異動別只可為 4, 9。"},
      {false, "13", "9", "", "DTX 版本錯誤 !"},
      {true, "3", "4", "", "文件類別只能為 1 或 2 !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Kind) + " change " + c.Change + " " + c.Version);
    // The clock alone switches the rule set: the 2026 date brings the FR16 templates and rules,
    // the 2011 date the older ones.
    clock->Set(c.FR16 ? EncodeDate(2026, 12, 13) : EncodeDate(2011, 6, 1));
    // Rewritten for each case, as the allowed change kinds follow this line: change 4 passes with
    // V1.2 but not with V1.3. The FR16 case reads its own template from the subfolder, so its
    // empty Version has no effect.
    WriteFile("dtx/X201-13.DTX", std::string(c.Version) + "\r\n<X201_Application>\r\n");
    WriteFile("dtx/X201-05.DTX", std::string(c.Version) + "\r\n");
    Header({{70, c.Kind}, {85, c.Change}});
    const std::string text = Run();
    for (const char* message : {"異動別只可為", "DTX 版本錯誤 !", "文件類別只能為 1 或 2 !"}) {
      // The short text names a family of messages. The family of the expected message must appear
      // with its full wording, and the other families must be absent; an empty Expected forbids
      // them all.
      if (*c.Expected && Has(c.Expected, message)) {
        EXPECT_TRUE(Has(text, c.Expected)) << text;
      } else {
        EXPECT_FALSE(Has(text, message)) << text;
      }
    }
    // The class is the document kind padded to two digits, "5" giving "05", even when the check
    // refuses the document.
    EXPECT_EQ(docClass, std::string(c.Kind).size() == 1 ? "0" + std::string(c.Kind) : c.Kind);
  }
}

// Declarations of kinds 11 and 12, attached documents against their
// numbers, the declaration item number of kinds 1 and 2 and the item count
// of the convention kinds.
TEST_F(X201CheckTest, LineCountsItemNumbersAndItemCount) {
  WriteFile("dtx/X201-11.DTX", "Version:V1.2\r\n");
  WriteFile("dtx/X201-06.DTX", "Version:V1.2\r\n");
  WriteFile("dtx/X201-010.DTX", "Version:V1.2\r\n");
  // Limits are tried on both sides: 8 declaration lines pass and 9 fail, 16 items pass and 17
  // fail. A declaration item of "0" counts as not entered, while "N" is accepted.
  const struct {
    const char* Kind;
    const char* Change;
    int Chinese, English, Kinds, Numbers, Items;
    const char* DeclItem;
    const char* Expected;  // "" none of these
  } cases[] = {
      {"11", "4", 8, 8, 0, 0, 1, "1", ""},
      {"11", "4", 9, 9, 0, 0, 1, "1", "自訂中文切結內容的行數超過 8 行。"},
      {"11", "4", 3, 2, 0, 0, 1, "1", "自訂中文/英文切結內容的行數必須一樣。"},
      {"11", "4", 0, 0, 3, 2, 1, "1", "不可只有檢附文件種類沒有字號。"},
      {"1", "0", 0, 0, 0, 0, 1, "N", ""},
      {"1", "0", 0, 0, 0, 0, 1, "0", "必須輸入報單項次。"},
      {"6", "4", 0, 0, 0, 0, 17, "1",
       "資料：表身貨品明細共有 17 項\n       華盛頓公約的表身項數不可大於 16 項 !"},
      {"6", "4", 0, 0, 0, 0, 16, "1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Kind) + " " + std::to_string(c.Chinese) + "/" + std::to_string(c.English) +
                 " " + std::to_string(c.Kinds) + "/" + std::to_string(c.Numbers) + " items " +
                 std::to_string(c.Items));
    // All six entries are written every time, so a count of 0 clears the lines left by the case
    // before.
    Header({{70, c.Kind},
            {85, c.Change},
            {300, Lines(c.Chinese, "中文")},
            {305, Lines(c.English, "EN")},
            {310, Lines(c.Kinds, "1")},
            {315, Lines(c.Numbers, "A1")}});
    Items(c.Items, c.DeclItem);
    const std::string text = Run();
    for (const char* message : {"切結內容的行數", "不可只有檢附文件", "必須輸入報單項次。", "華盛頓公約"}) {
      if (*c.Expected && Has(c.Expected, message)) {
        EXPECT_TRUE(Has(text, c.Expected)) << text;
      } else {
        EXPECT_FALSE(Has(text, message)) << text;
      }
    }
  }
}

// Document kinds 5 to 8 are priced in USD only: an empty currency is no
// exception.
TEST_F(X201CheckTest, KindsFiveToEightArePricedInUSD) {
  WriteFile("dtx/X201-06.DTX", "Version:V1.2\r\n");
  Map(450, "E450");
  Items(1);
  // The explicit pair in front fixes the element type, which lets the others be plain braces.
  for (const auto& [currency, refused] : {std::pair{"", true}, {"USD", false}, {"NTD", true}}) {
    Header({{70, "6"}, {85, "4"}, {450, currency}});
    EXPECT_EQ(Has(Run(), "文件類別為 5,6,7,8 幣別單位固定為 USD。"), refused) << currency;
  }
}

// Takes the two-digit text only: "01" has an agency but "1" has none, nor have "00", "14" or "0A".
TEST(X201AgencyTest, ChosenByDocumentKindText) {
  const struct {
    const char* Kind;
    const char* Agency;
  } cases[] = {{"01", "A101"}, {"04", "A101"}, {"05", "A105"}, {"13", "A105"},
               {"14", ""},     {"00", ""},     {"1", ""},      {"0A", ""}};
  for (const auto& c : cases) EXPECT_EQ(X201AgencyOf(c.Kind), c.Agency) << c.Kind;
}

// The cancellation or extension of a permit: change kinds by document
// kind, the dates the change kind asks for under the 2012 rule and before
// it, and the attached documents' line limit.
TEST_F(X201CheckTest, CancellationChangeKindsDatesAndDocuments) {
  // Key 115 is mapped but never filled by a case, so it is empty throughout.
  for (int key : {110, 115}) Map(key, "E" + std::to_string(key));
  const struct {
    bool FR16;
    const char* Kind;
    const char* Change;
    int Documents;
    const char* Expected;  // "" none of these
  } cases[] = {
      {true, "1", "1", 0, "[異動別]為 1 時，此欄位為必填 !"},
      {true, "2", "5", 0, "[文件類別]為 2 且[異動別]為 5 時，此欄位為必填 !"},
      {true, "1", "4", 0, "文件類別為 1 或 2，其異動別只可為 1 或 5。"},
      {true, "3", "1", 0, "文件類別只能為 1 或 2 !"},
      {false, "5", "5", 0, "文件類別為 3 至 12，其異動別只可為 1。"},
      {false, "13", "1", 0, "文件類別為 13，不適用申辦註銷或展期。"},
      {false, "6", "1", 6, "檢附文件的行數超過 5 行。"},
      {false, "6", "1", 5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Kind) + " change " + c.Change + (c.FR16 ? " FR16" : ""));
    clock->Set(c.FR16 ? EncodeDate(2026, 12, 13) : EncodeDate(2011, 6, 1));
    // The cancellation date stays empty only where its rule is the case.
    const bool noDate = Has(c.Expected, "[異動別]為 1 時");
    Header({{70, c.Kind},
            {85, c.Change},
            {110, noDate ? "" : "1151213"},
            {310, Lines(c.Documents, "1")},
            {315, Lines(c.Documents, "A1")}});
    const std::string text = Run("X2A7");
    for (const char* message : {"異動別只可為", "此欄位為必填 !", "文件類別只能為 1 或 2 !",
                                "不適用申辦註銷或展期", "檢附文件的行數超過 5 行。"}) {
      if (*c.Expected && Has(c.Expected, message)) {
        EXPECT_TRUE(Has(text, c.Expected)) << text;
      } else {
        EXPECT_FALSE(Has(text, message)) << text;
      }
    }
    // An expected message here is an error, not a warning: the run must fail exactly when one is
    // listed.
    EXPECT_EQ(passed, !*c.Expected) << text;
    // Unlike the A101 runs, the class is fixed and does not follow the document kind.
    EXPECT_EQ(docClass, "A7");
    // Single digits up to 4 belong to A101; "13" is kept out by its length, since its first
    // character alone would match. Refused documents get an agency too.
    EXPECT_EQ(agency, std::string(c.Kind).size() == 1 && c.Kind[0] <= '4' ? "A101" : "A105");
  }
}

// A change kind that fails its own check counts as none in the other rules.
TEST_F(X201CheckTest, AChangeKindThatFailsItsCheckTakesPartInNoRule) {
  Items(1);
  Map(120, "E120");
  FieldMapRow change = MapRowOf("X201", 85, "E85");
  const char* const required = "文件類別為 1 或 2, 異動別為 0, 則此欄不可空白。";
  const struct {
    // With "/0/4/9/" the entered change 0 is valid, so the empty key 120 is reported. With "/4/9/"
    // the 0 fails its own check, and the rule for change 0 must stay silent.
    const char* Format;
    bool Asked;
  } cases[] = {{"/0/4/9/", true}, {"/4/9/", false}};
  for (const auto& c : cases) {
    change.Format = c.Format;
    SaveMapRow(change);
    Header({{70, "1"}, {85, "0"}, {120, ""}});
    const std::string text = Run();
    EXPECT_EQ(Has(text, required), c.Asked) << c.Format << "\n" << text;
  }
}

}  // namespace
}  // namespace vyr::test
