// The required-field check and the checks after the sum, over small bodies,
// forms and reference tables made in the test folder.
#include "editors/formula/sum/PostSumChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/formula/EntryParameters.h"
#include "editors/formula/sum/RequiredFields.h"
#include "editors/formula/sum/SumFixture.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class PostSumChecksTest : public test::SumFixture {
 protected:
  void SetUp() override {
    SumFixture::SetUp();
    UseFolderAsMainDatabase();
    Global.WorkMainPath = Folder();
  }
  // A table of the main database with string columns and rows.
  void MakeTable(const std::string& name, const std::vector<std::string>& columns,
                 const std::vector<std::vector<std::string>>& rows) {
    TableDef def;
    def.Name = name;
    for (const std::string& column : columns) def.Field(column, FieldKind::String, 20);
    FindDatabase("")->CreateTable(def);
    Table table(name, Folder());
    table.Open();
    for (const auto& row : rows) {
      table.Append();
      for (std::size_t i = 0; i < row.size(); ++i) table.Fields(static_cast<int>(i)).SetAsString(row[i]);
      table.Post();
    }
  }
  std::string Last() { return ui->Texts().empty() ? std::string() : ui->Texts().back(); }
};

// Required fields of form 7: the tariff code looked up in CCC without its
// dots, the description required except on the trade-facilitation body.
TEST_F(PostSumChecksTest, RequiredFieldsAreReportedPerItem) {
  *Global.Roles.TextRole("IV00") = "F1";
  *Global.Roles.TextRole("IV25") = "F3";
  *Global.Roles.TextRole("IV03") = "F4";
  FindDatabase(Folder())->CreateTable(MasterFormTableDef("CB24"));
  {
    Table cb24("CB24", Folder());
    cb24.Open();
    const std::tuple<int, int, const char*, bool> rows[] = {
        {7, 3, "稅則", true}, {7, 4, "品名", true}, {7, 5, "備註", false}, {8, 6, "別表", true}};
    for (const auto& [form, field, name, required] : rows) {
      cb24.Append();
      cb24.FieldByName("FormNo").SetAsInteger(form);
      cb24.FieldByName("Type").SetAsString("I");
      cb24.FieldByName("FieldNo").SetAsInteger(field);
      cb24.FieldByName("FieldName").SetAsString(Utf8ToBig5(name));
      cb24.FieldByName("IsM").SetAsBoolean(required);
      cb24.Post();
    }
  }
  DefineField(3, "X", 14, 0, 0);
  cb22->Edit();
  cb22->FieldByName("LookupMode").SetAsString("X");
  cb22->FieldByName("LookupTable").SetAsString("CCC");
  cb22->FieldByName("LookupField").SetAsString("+Code");
  cb22->Post();
  MakeTable("CCC", {"Code"}, {{"01012100"}});
  AddRows({{"1", "", "0101.21.00", "HORSE"},
           {"2", "", "9999", ""},
           {"", "", "", ""},
           {"3", "", "' OR '1'='1", "X"},
           {"N", "", "", ""}});
  struct Case {
    int fm46;
    const char* type;
    std::vector<std::string> problems;
  };
  const Case cases[] = {
      {1, "I", {"表身第 2 項 [品名] 必須要有資料。"}},
      {11,
       "I",
       {"表身第 2 項 [稅則] 的資料 [9999] 不存在。", "表身第 2 項 [品名] 必須要有資料。",
        "表身第 3 項 [稅則] 的資料 ['OR'1'='1] 不存在。"}},
      {1, "X", {}},
  };
  for (const Case& c : cases) {
    editor->SetBodyTable(*item, c.type, "F1");
    std::vector<std::string> problems;
    EXPECT_EQ(CheckRequiredFields(*editor, problems, c.fm46, 7), c.problems.empty()) << c.fm46;
    std::vector<std::string> expected;
    for (const std::string& line : c.problems) expected.push_back(Utf8ToBig5(line));
    EXPECT_EQ(problems, expected) << c.fm46 << c.type;
  }
  editor->SetBodyTable(*item, "I", "F1");
  std::vector<std::string> problems;
  // Only the mode "N" leaves the value unchecked; an empty mode checks it.
  for (const char* mode : {"N", ""}) {
    cb22->Edit();
    cb22->FieldByName("LookupMode").SetAsString(mode);
    cb22->Post();
    problems.clear();
    CheckRequiredFields(*editor, problems, 11, 7);
    EXPECT_EQ(problems.size(), *mode == 0 ? 3u : 1u) << mode;
  }
  // A reference table or column the database does not have ends the check
  // with its error.
  for (const auto& [table, column] : {std::pair{"Gone", "+Code"}, std::pair{"CCC", "Gone"}}) {
    cb22->Edit();
    cb22->FieldByName("LookupTable").SetAsString(table);
    cb22->FieldByName("LookupField").SetAsString(column);
    cb22->Post();
    EXPECT_THROW(CheckRequiredFields(*editor, problems, 11, 7), DbError) << table << column;
  }
  // A run without messages checks nothing.
  editor->ShowMessages = false;
  problems.clear();
  EXPECT_TRUE(CheckRequiredFields(*editor, problems, 11, 7));
  EXPECT_TRUE(problems.empty());
  editor->ShowMessages = true;
  item->EmptyTable();
  problems.clear();
  EXPECT_FALSE(CheckRequiredFields(*editor, problems, 1, 7));
  EXPECT_EQ(problems, std::vector<std::string>{Utf8ToBig5("表身沒有資料。")});
}

// Up to 10 lines are one message, more go to the memo viewer.
TEST_F(PostSumChecksTest, LongReportsGoToTheMemoViewer) {
  test::ScopedHooks hooks;
  MemoViewer shown;
  hooks.Install(&BodyToolHooks::ShowMemo, [&shown](const MemoViewer& memo) { shown = memo; });
  ShowRequiredFieldReport(std::vector<std::string>(10, "x"));
  EXPECT_EQ(ui->Texts().size(), 1u);
  ShowRequiredFieldReport(std::vector<std::string>(11, "x"));
  EXPECT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(shown.Lines.size(), 11u);
  EXPECT_EQ(shown.Width, 440);
  EXPECT_EQ(Big5ToUtf8(shown.Title), "有問題的必要欄位");
}

// The check amount is compared exactly, net weights to a millionth; the
// fee-adjusted amount takes the plus fees off and the minus fees back.
TEST_F(PostSumChecksTest, TotalsAreComparedWithTheHeader) {
  *Global.Roles.TextRole("IV04") = "F3";
  *Global.Roles.NumberRole("EY25") = 10025;
  *Global.Roles.NumberRole("EY26") = 10026;
  *Global.Roles.NumberRole("EY12") = 10012;
  *Global.Roles.NumberRole("EY30") = 10030;
  *Global.Roles.NumberRole("EY47") = 10047;
  DefineField(3, "R", 12, 0, 3);
  editor->Switches.Set("FM42", 0, true);
  EntryParameters params;
  struct Amounts {
    double check, item;
    bool included;
    bool warns;
  };
  SetEntry(10025, "100");
  SetEntry(10026, "30");
  const Amounts amounts[] = {{1000, 1000.001, false, true},
                             {1000, 1000, false, false},
                             {1070, 1000, true, false},
                             {1000, 1000, true, true}};
  for (const Amounts& a : amounts) {
    const std::size_t before = ui->Texts().size();
    params.CheckTotal = a.check;
    params.FeesIncluded = a.included;
    sums->ItemTotal = a.item;
    CheckInvoiceTotals(*sums, params);
    EXPECT_EQ(ui->Texts().size() > before, a.warns) << a.check << " " << a.item;
  }
  EXPECT_EQ(Last(), "發票總金額與商品明細總金額不相等 !\r\n發票總金額：930.000\r\n明細總金額：1,000.000");
  // A master form without the check amount's entry has nothing to compare.
  *Global.Roles.NumberRole("EY30") = 0;
  const std::size_t quiet = ui->Texts().size();
  params.CheckTotal = 0;
  params.FeesIncluded = false;
  CheckInvoiceTotals(*sums, params);
  EXPECT_EQ(ui->Texts().size(), quiet);

  struct Weights {
    int parameter;
    double check, declared, packing;
    const char* message;
  };
  sums->ItemsNetWeight = 12;
  const Weights weights[] = {
      {10, 12.0000001, 0, 0, ""},
      {10, 12.5, 0, 0, "總淨重不符 !\r\n核對用總淨重：12.5\r\n細項淨重加總：12"},
      {20, 0, 11, 0, "總淨重不符 !\r\n報單的總淨重：11\r\n細項淨重加總：12"},
      {30, 12, 11, 0, "總淨重不符 !\r\n核對用總淨重：12\r\n報單的總淨重：11\r\n細項淨重加總：12"},
      {40, 13, 0, 0, "總淨重不符 !\r\n核對用總淨重：13\r\n細項淨重加總：12"},
      {40, 0, 12, 14, "總淨重不符 !\r\n裝箱單總淨重：14\r\n細項淨重加總：12"},
  };
  for (const Weights& w : weights) {
    const std::size_t before = ui->Texts().size();
    params.Entry10897 = w.check;
    params.DeclarationNetWeight = w.declared;
    WriteEntryField(*entryTable, 10012, w.packing > 0 ? std::to_string(static_cast<int>(w.packing)) : "");
    CheckTotalNetWeight(*sums, params, w.parameter);
    EXPECT_EQ(ui->Texts().size() > before ? Last() : "", w.message) << w.parameter;
  }
  // Without an entry for the declaration's net weight only the check
  // weight is compared.
  *Global.Roles.NumberRole("EY47") = 0;
  params.Entry10897 = 12.5;
  params.DeclarationNetWeight = 11;
  WriteEntryField(*entryTable, 10012, "");
  for (const auto& [parameter, message] :
       {std::pair{20, ""}, std::pair{30, "總淨重不符 !\r\n核對用總淨重：12.5\r\n細項淨重加總：12"}}) {
    const std::size_t before = ui->Texts().size();
    CheckTotalNetWeight(*sums, params, parameter);
    EXPECT_EQ(ui->Texts().size() > before ? Last() : "", message) << parameter;
  }
}

// Cartons numbered twice: a message of 50 bytes is shown, a longer one
// offers to save the list into the user's data folder.
TEST_F(PostSumChecksTest, DuplicateCartonsAreReportedAndSaved) {
  const char* savedHome = std::getenv("XDG_DATA_HOME");
  const std::string home = savedHome != nullptr ? savedHome : "";
  setenv("XDG_DATA_HOME", (FolderPath() / "data").c_str(), 1);
  editor->SetBodyTable(*item, "P", "F1");
  editor->Switches.Set("FM25", 0, true);
  editor->Switches.Set("FI41", 221, true);
  sums->DuplicateCartons = true;
  const std::string lead = Utf8ToBig5("箱號重複：");
  sums->DuplicateCartonText = std::string(50 - lead.size(), '1');
  ReportDuplicateCartons(*sums);
  EXPECT_EQ(ui->Messages().back().Buttons, mbOK);
  EXPECT_TRUE(sums->DuplicateCartonText.empty());

  sums->DuplicateCartonText = "1-3, 5, " + std::string(50, '7') + ",";
  ui->Answer(mrYes);
  ReportDuplicateCartons(*sums);
  const std::string saved = Last();
  const std::string prefix = "已存檔至 ";
  ASSERT_EQ(saved.compare(0, prefix.size(), prefix), 0) << saved;
  const std::string file = saved.substr(prefix.size());
  EXPECT_EQ(file.find(FromFsPath(FolderPath() / "data")), 0u);
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(Utf8ToBig5(file), bytes));
  EXPECT_EQ(bytes, "1-3\r\n5\r\n" + std::string(50, '7') + "\r\n");
  if (savedHome != nullptr) {
    setenv("XDG_DATA_HOME", home.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
}

// Inspection mode 8: asked once for goods tax, silently with FM48 1, for
// special goods tax only above 480,000 a unit, and on the condensed list.
TEST_F(PostSumChecksTest, InspectionModeEightIsAskedOnce) {
  Global.IEType = "I";
  *Global.Roles.NumberRole("EZ75") = 10975;
  *Global.Roles.TextRole("IV09") = "F3";
  *Global.Roles.TextRole("IV44") = "F4";
  editor->Switches.Set("FM48", 0, true);
  SetEntry(10975, "3");
  const auto mode = [this] { return ReadEntryField(*entryTable, 10975); };
  ui->Answer(mrNo);
  CheckInspectionMode8(*sums, "01012100", "T", false);
  EXPECT_EQ(mode(), "3");
  EXPECT_NE(Last().find("稅則：0101.21.00"), std::string::npos) << Last();
  const std::size_t asked = ui->Texts().size();
  CheckInspectionMode8(*sums, "01012100", "T", false);
  EXPECT_EQ(ui->Texts().size(), asked) << "asked once";

  AddRows({{"1", "", "2", "960000"}});
  CheckInspectionMode8(*sums, "", "L", false);
  EXPECT_EQ(ui->Texts().size(), asked) << "480,000 a unit is not above the bar";
  EXPECT_TRUE(Global.SpecialTaxInspectionAsked);
  Global.SpecialTaxInspectionAsked = false;
  item->Edit();
  item->FieldByName("F4").SetAsString("960002");
  item->Post();
  ui->Answer(mrYes);
  CheckInspectionMode8(*sums, "", "L", false);
  EXPECT_EQ(mode(), "8");

  WriteEntryField(*entryTable, 10975, "");
  *Global.Roles.NumberRole("AF01") = 3;
  editor->CurrentFormNo = 3;
  editor->Switches.Set("FM48", 1, true);
  CheckCondensedInspectionMode(*sums);
  EXPECT_EQ(mode(), "8");
  EXPECT_EQ(ui->Texts().size(), asked + 1);
}

// Without a permit listing the tariff codes' CCCode rows valid on the
// import date decide; an open end date counts as valid.
TEST_F(PostSumChecksTest, GoodsTaxRulesComeFromTheTariffTable) {
  Global.IEType = "I";
  *Global.Roles.NumberRole("EZ75") = 10975;
  *Global.Roles.TextRole("IV25") = "F3";
  editor->Switches.Set("FM48", 1, true);
  TableDef def;
  def.Name = "CCCode";
  def.Field("CCCode", FieldKind::String, 11)
      .Field("Mode", FieldKind::String, 10)
      .Field("StartDate", FieldKind::Date)
      .Field("EndDate", FieldKind::Date);
  FindDatabase("")->CreateTable(def);
  Table codes("CCCode", Folder());
  codes.Open();
  codes.Append();
  codes.FieldByName("CCCode").SetAsString("22030000");
  codes.FieldByName("Mode").SetAsString("T*");
  codes.FieldByName("StartDate").SetAsDateTime(EncodeDate(2020, 1, 1));
  codes.Post();
  // The code with the rule on the tenth item: the walk shows its progress.
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= 9; ++i) rows.push_back({std::to_string(i), "", "9999.00.00"});
  rows.push_back({"10", "", "2203.00.00"});
  AddRows(rows);
  std::vector<std::pair<int, int>> progress;
  editor->Progress = [&progress](int done, int total) { progress.emplace_back(done, total); };
  CheckGoodsTaxInspectionMode(*sums, EncodeDate(2026, 12, 1));
  EXPECT_EQ(ReadEntryField(*entryTable, 10975), "8");
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{10, 10}, {0, 0}}));
}

// FI11: the distinct tax methods of the rows into entry 10901; the pass
// runs it with its checks.
TEST_F(PostSumChecksTest, ThePassWritesTheTaxMethods) {
  *Global.Roles.TextRole("IV33") = "F5";
  AddRows({{"1", "", "5", "", "41"}, {"2", "", "6", "", "11"}, {"3", "", "7", "", "41"}});
  editor->Switches.Set("FI11", 0, true);
  ASSERT_TRUE(SumTotalPass(*sums, *formula));
  EXPECT_EQ(ReadEntryField(*entryTable, 10901), "11,41");
}

// The preferential-rate decisions of the open editor go, on Yes, into the
// empty preference flags of the rows with the same code and country.
TEST_F(PostSumChecksTest, PreferenceDecisionsAreWrittenOnYes) {
  Global.Settings.Switches["EDILDCSCountryQuery"] = true;
  *Global.Roles.TextRole("IV25") = "F3";
  *Global.Roles.TextRole("IV59") = "F4";
  *Global.Roles.TextRole("IY00") = "F5";
  editor->OldPTSelect = {{"01012100", "JP", true}, {"01012100", "US", false}};
  AddRows({{"1", "", "0101.21.00", "JP", ""},
           {"2", "", "0101.21.00", "US", ""},
           {"3", "", "0101.21.00", "JP", "N"},
           {"4", "", "0101.21.00", "KR", ""}});
  ui->Answer(mrYes);
  OfferPreferentialRates(*sums);
  EXPECT_EQ(Column(5), (std::vector<std::string>{"Y", "N", "N", ""}));
  EXPECT_EQ(Last(), "要將是否使用優惠稅率的決定\r\n寫至[是否優惠]欄嗎 ?");
  // Nothing left to write: no question.
  OfferPreferentialRates(*sums);
  EXPECT_EQ(ui->Texts().size(), 1u);
  // The search for a row to write shows its progress too.
  std::vector<std::vector<std::string>> rows;
  for (int i = 5; i <= 15; ++i) rows.push_back({std::to_string(i), "", "0101.21.00", "KR", ""});
  AddRows(rows);
  std::vector<std::pair<int, int>> progress;
  editor->Progress = [&progress](int done, int total) { progress.emplace_back(done, total); };
  OfferPreferentialRates(*sums);
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{10, 15}, {0, 0}}));
}

// FM50: the tax total strictly above the limit; FM43: the items' net
// weights against their total line, or the weight to spread against the
// declaration's.
TEST_F(PostSumChecksTest, TaxAndNetWeightTotalsAreChecked) {
  for (const char* code : {"EY62", "EY21", "EY82", "EY47"})
    *Global.Roles.NumberRole(code) = 10000 + std::stoi(code + 2);
  editor->Switches.Set("FM50", 10, true);
  for (const auto& [taxes, warns] : {std::pair{"1000000", false}, std::pair{"1000001", true}}) {
    WriteEntryField(*entryTable, 10062, taxes);
    const std::size_t before = ui->Texts().size();
    CheckTaxTotalLimit(*sums);
    EXPECT_EQ(ui->Texts().size() > before, warns) << taxes;
  }
  EXPECT_EQ(Last(), "稅費合計大於 1,000,000 臺幣");

  editor->Switches.Set("FM43", 0, true);
  *Global.Roles.TextRole("IV24") = "F5";
  DefineField(5, "R", 12, 0, 2);
  AddRows({{"1", "", "", "", "2.5"},
           {"2", "", "", "", "3"},
           {"T", "", "", "", "------------"},
           {"T", "", "", "", "6.00"},
           {"T", "", "", "", "vvvvvvvvvvvv"}});
  CheckNetWeightTotals(*sums);
  EXPECT_EQ(Last(), "淨重不符 !\r\n細項的淨重：5.50\r\n總計的淨重：6.00");
  WriteEntryField(*entryTable, 10021, "5.5KGM");
  WriteEntryField(*entryTable, 10082, "N");
  WriteEntryField(*entryTable, 10047, "5.4KGM");
  CheckNetWeightTotals(*sums);
  EXPECT_EQ(Last(),
            "淨重不符 !\r\n分配用的總淨重 <10021.EY21>：5.5KGM\r\n報單的總淨重　 <10047.EY47>：5.4KGM");
  const std::size_t before = ui->Texts().size();
  WriteEntryField(*entryTable, 10047, "5.5KGM");
  CheckNetWeightTotals(*sums);
  EXPECT_EQ(ui->Texts().size(), before);
}

// FM22 to FM24: a heading's text counts towards the first item under it;
// square-metre items need a width, every item a unit price; the long
// descriptions offer inspection mode 8 even in a batch run.
TEST_F(PostSumChecksTest, ItemDetailsAreListed) {
  const std::pair<const char*, const char*> roles[] = {
      {"IV00", "F1"}, {"IV03", "F2"}, {"IV27", "F3"}, {"IV10", "F4"}, {"IV02", "F5"}};
  for (const auto& [code, field] : roles) *Global.Roles.TextRole(code) = field;
  *Global.Roles.NumberRole("EZ75") = 10975;
  editor->Switches.Set("FM22", 10, true);
  editor->Switches.Set("FM23", 0, true);
  editor->Switches.Set("FM24", 0, true);
  AddRows({{"B", "HEADING"},
           {"1", "SHORT", "5MTK", "", "1"},
           {"", "MORE"},
           {"2", "TEN BYTES!", "5PCS", "", "0"},
           {"S", "SUBTOTAL TEXT"},
           {"3", "ABC", "5MTK", "150", "2"},
           {"T", "A TOTAL ROW TEXT"}});
  sums->ShowMessages = false;
  ui->Answer(mrYes);
  CheckItemDetails(*sums);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(Last(),
            "以下的細項資料長度超過 10 個字。\r\n(括號內數值為該項目前的長度)\r\n\r\n1(18)\r\n\r\n"
            "[申請審驗方式]目前為 (空白)\r\n\r\n按 [是] 鈕將申請審驗方式改為 8，\r\n按 [否] "
            "鈕不作更改，稍後自行調整。");
  EXPECT_EQ(ReadEntryField(*entryTable, 10975), "8");
  sums->ShowMessages = true;
  CheckItemDetails(*sums);
  const std::vector<std::string> texts = ui->Texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(ui->Messages()[1].Buttons, mbOK);
  EXPECT_EQ(texts[2], "以下細項資料的幅寬必須輸入。\r\n\r\n1");
  EXPECT_EQ(texts[3], "以下細項資料的單價必須輸入。\r\n\r\n2");
}

// FM21: the mode picks the header codes, the items' currencies and their
// price terms; a code of four letters is said even in a batch run.
TEST_F(PostSumChecksTest, PriceTermsAndCurrenciesFollowTheMode) {
  Global.IEType = "I";
  for (const char* code : {"EY00", "EY24", "EY34"})
    *Global.Roles.NumberRole(code) = 10000 + std::stoi(code + 2);
  *Global.Roles.TextRole("IV62") = "F3";
  *Global.Roles.TextRole("IV61") = "F4";
  MakeTable("VYR05", {"Code"}, {{"CIF"}, {"FOB"}});
  MakeTable("Currency", {"Currency"}, {{"USD"}, {"EUR"}});
  SetEntry(10000, "USD");
  SetEntry(10024, "CIF");
  SetEntry(10034, "XXX");
  AddRows(
      {{"1", "", "USD", "CIF"}, {"2", "", "EUR", "CIF"}, {"3", "", "USD", "FOB"}, {"N", "", "JPY", "EXW"}});
  struct Case {
    int mode;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {1, {"提單幣別錯誤 !"}},
      {10, {"表身項次：2 的幣別與表頭尾的幣別不同 !"}},
      {101, {"表身項次：3 的單價條件與表頭尾的單價條件不同 !"}},
      {110, {}},
  };
  for (const Case& c : cases) {
    const std::size_t before = ui->Texts().size();
    editor->Switches.Set("FM21", c.mode, true);
    CheckPriceTermsAndCurrency(*sums);
    const std::vector<std::string> texts = ui->Texts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end()),
              c.messages)
        << c.mode;
  }
  WriteEntryField(*entryTable, 10024, "CIFX");
  WriteEntryField(*entryTable, 10000, "ABC");
  sums->ShowMessages = false;
  editor->Switches.Set("FM21", 1, true);
  const std::size_t before = ui->Texts().size();
  CheckPriceTermsAndCurrency(*sums);
  const std::vector<std::string> texts = ui->Texts();
  EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end()),
            std::vector<std::string>{"單價條件錯誤 (字數超過 3 字母) !"});
}

// A code table the database lacks ends the check with its error, which the
// pass reports: the codes are not called wrong.
TEST_F(PostSumChecksTest, AMissingCodeTableEndsThePriceTermCheck) {
  Global.IEType = "I";
  for (const char* code : {"EY00", "EY24"}) *Global.Roles.NumberRole(code) = 10000 + std::stoi(code + 2);
  SetEntry(10000, "USD");
  SetEntry(10024, "CIF");
  editor->Switches.Set("FM21", 1, true);
  EXPECT_THROW(CheckPriceTermsAndCurrency(*sums), DbError);
  AddRows({{"1", "", "5"}});
  EXPECT_FALSE(SumTotalPass(*sums, *formula));
  for (const std::string& text : ui->Texts()) EXPECT_EQ(text.find("單價條件錯誤"), std::string::npos) << text;
  EXPECT_NE(Last().find("VYR05"), std::string::npos) << Last();
}

// FM03: each tariff code with its items and its rules valid on the date,
// an unknown code said so; a goods-tax rule sets the flag that the
// inspection-mode check reads.
TEST_F(PostSumChecksTest, PermitRulesOfTheTariffCodesAreListed) {
  Global.IEType = "I";
  FindDatabase("")->CreateTable(*TableCatalogue().Find("CCCode"));
  {
    Table codes("CCCode", Folder());
    codes.Open();
    codes.Append();
    codes.FieldByName("CCCode").SetAsString("22030000001");
    codes.FieldByName("Mode").SetAsString("T*");
    codes.FieldByName("StartDate").SetAsDateTime(EncodeDate(2020, 1, 1));
    codes.Post();
  }
  test::ScopedHooks hooks;
  MemoViewer shown;
  hooks.Install(&BodyToolHooks::ShowMemo, [&shown](const MemoViewer& memo) { shown = memo; });
  sums->TariffItemListOn = true;
  sums->TariffItemList = {"2203.00.00.00-1 1-2", "9999.99.99.99-9 3"};
  ListTariffPermitRules(*sums, EncodeDate(2026, 12, 1));
  ASSERT_GE(shown.Lines.size(), 7u);
  EXPECT_EQ(Big5ToUtf8(shown.Title), "稅則的簽審規定");
  EXPECT_EQ(shown.Width, 500);
  EXPECT_EQ(Big5ToUtf8(shown.Lines[0]), "稅則：2203.00.00.00-1");
  EXPECT_EQ(Big5ToUtf8(shown.Lines[1]), "項次：1-2");
  const std::vector<std::string> tail(shown.Lines.end() - 4, shown.Lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{Utf8ToBig5("稅則：9999.99.99.99-9"), Utf8ToBig5("項次：3"),
                                            Utf8ToBig5("找不到此稅則"), ""}));
  EXPECT_TRUE(sums->Permits.CodeFound);
  EXPECT_TRUE(sums->Permits.GoodsTax);
  EXPECT_FALSE(sums->Permits.SpecialTax);
  EXPECT_TRUE(sums->TariffItemList.empty());
}

// FM41: the invoice quantities' total lines against the packing list's,
// sorted before they are compared; the parameter limits the check to the
// item body (1) or the packing list (2); the other body comes from the
// work folder.
TEST_F(PostSumChecksTest, InvoiceAndPackingQuantitiesAreCompared) {
  Global.WorkDataPath = Folder();
  *Global.Roles.TextRole("IV01") = "F2";
  *Global.Roles.TextRole("PK03") = "F3";
  const auto block = [](const std::vector<std::string>& lines, int field) {
    std::vector<std::vector<std::string>> rows = {{"1"}, {"T"}};
    rows.back().resize(static_cast<std::size_t>(field), "");
    rows.back()[static_cast<std::size_t>(field - 1)] = "----------";
    for (const std::string& line : lines) {
      rows.push_back(std::vector<std::string>(static_cast<std::size_t>(field), ""));
      rows.back()[0] = "T";
      rows.back()[static_cast<std::size_t>(field - 1)] = line;
    }
    rows.push_back(rows[1]);
    rows.back()[static_cast<std::size_t>(field - 1)] = "vvvvvvvvvv";
    return rows;
  };
  MakeTable("Packing", {"F1", "F2", "F3"}, {});
  const auto packing = [&](const std::vector<std::string>& lines) {
    Table table("Packing", Folder());
    table.Open();
    table.EmptyTable();
    for (const auto& row : block(lines, 3)) {
      table.Append();
      for (std::size_t i = 0; i < row.size(); ++i) table.Fields(static_cast<int>(i)).SetAsString(row[i]);
      table.Post();
    }
  };
  AddRows(block({"10 PCS", "5 SETS"}, 2));
  struct Case {
    int parameter;
    std::vector<std::string> packed;
    const char* message;
  };
  const Case cases[] = {
      {0, {"5 SETS", "10 PCS"}, ""},
      {0,
       {"5 SETS", "9 PCS"},
       "加總後發票與裝箱單的數量不符 !\r\n發　票數量：10 PCS&&5 SETS\r\n裝箱單數量：5 SETS&&9 PCS"},
      {1, {"9 PCS"}, "加總後發票與裝箱單的數量不符 !\r\n發　票數量：10 PCS&&5 SETS\r\n裝箱單數量：9 PCS"},
      {2, {"9 PCS"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    packing(c.packed);
    editor->Switches.Set("FM41", c.parameter, true);
    const std::size_t before = ui->Texts().size();
    CheckInvoicePackingQty(*sums);
    EXPECT_EQ(ui->Texts().size() > before ? ui->Texts().back() : "", c.message);
  }
  // A packing list without its block has no lines; a batch run says nothing.
  { Table("Packing", Folder()).EmptyTable(); }
  editor->Switches.Set("FM41", 0, true);
  CheckInvoicePackingQty(*sums);
  EXPECT_EQ(Last(), "加總後發票與裝箱單的數量不符 !\r\n發　票數量：10 PCS&&5 SETS\r\n裝箱單數量：");
  const std::size_t before = ui->Texts().size();
  sums->ShowMessages = false;
  CheckInvoicePackingQty(*sums);
  EXPECT_EQ(ui->Texts().size(), before);
}

// The sum itself, headless as well, draws the vertical line (FI28) and
// names the customs section (FI26) once it has computed.
TEST_F(PostSumChecksTest, ThePassDrawsTheLineAndNamesTheSection) {
  *Global.Roles.TextRole("IV99") = "F6";
  *Global.Roles.TextRole("IV25") = "F3";
  *Global.Roles.TextRole("IV44") = "F4";
  *Global.Roles.NumberRole("EY87") = 10087;
  DefineField(4, "R", 12, 0, 0);
  cb22->Last();
  cb22->Edit();
  cb22->FieldByName("SumMode").SetAsString("A");
  cb22->Post();
  editor->Switches.Set("FI28", 0, true);
  editor->Switches.Set("FI26", 0, true);
  AddRows({{"1", "", "8501.10.00", "1000"}, {"", "", "", ""}, {"2", "", "9800.00.00", "5000"}});
  sums->HeadlessRun = true;
  sums->ShowMessages = false;
  ASSERT_TRUE(SumTotalPass(*sums, *formula));
  const std::vector<std::string> lines = Column(6);
  ASSERT_GT(lines.size(), 3u);
  EXPECT_EQ(Big5ToUtf8(lines[0]), "│");
  EXPECT_EQ(Big5ToUtf8(lines[1]), "│");
  EXPECT_EQ(lines.back(), "") << "the total rows stay empty";
  EXPECT_EQ(Big5ToUtf8(ReadEntryField(*entryTable, 10087)), "二課一股");
}

}  // namespace
}  // namespace vyr
