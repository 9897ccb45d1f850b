// The column sums, the total block and the sum pass over small bodies made
// in the test, and the headless item sum over the starter import master form.
#include "editors/formula/sum/SumTotals.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "common/declaration/CombinedFieldMap.h"
#include "edi/etrade/SenderOperations.h"
#include "edi/etrade/TransportHooks.h"
#include "editors/StarterWork.h"
#include "editors/body/FieldExit.h"
#include "editors/body/Renumber.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/sum/SumFixture.h"
#include "editors/formula/sum/SumHooks.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/declparams/DeclParamHooks.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class SumTotalsTest : public test::SumFixture {
 protected:
  void SumMode(int fieldNo, const std::string& mode) {
    ASSERT_TRUE(cb22->Locate("Type;FieldNo",
                             {Variant(editor->CurBodyType()), Variant(static_cast<std::int64_t>(fieldNo))}));
    cb22->Edit();
    cb22->FieldByName("SumMode").SetAsString(mode);
    cb22->Post();
  }
  // A field of the current body type with its sum mode.
  void Summed(int fieldNo, const std::string& mode, const std::string& attribute = "R",
              const std::string& defaultUnit = {}, int decimals = 2) {
    cb22->Append();
    cb22->FieldByName("Type").SetAsString(editor->CurBodyType());
    cb22->FieldByName("FieldNo").SetAsInteger(fieldNo);
    cb22->FieldByName("FieldLength").SetAsInteger(20);
    cb22->FieldByName("UnitLength").SetAsInteger(4);
    cb22->FieldByName("UnitPosition").SetAsString("R");
    cb22->FieldByName("Decimal").SetAsInteger(decimals);
    cb22->FieldByName("DefaultUnit").SetAsString(defaultUnit);
    cb22->FieldByName("Attribute").SetAsString(attribute);
    cb22->FieldByName("UseDOZ").SetAsBoolean(true);
    cb22->FieldByName("SumMode").SetAsString(mode);
    cb22->Post();
  }
  // The column's slots after a sum of every row: "7 PCS|2 SETS".
  std::string Slots(int fieldNo) {
    sums->LoadSumModes();
    sums->ColumnSums(1, item->RecordCount(), false);
    const FieldSum& sum = sums->Sums[static_cast<std::size_t>(fieldNo - 1)];
    std::string text;
    for (int k = 0; k < sum.Count; ++k) {
      char value[32];
      std::snprintf(value, sizeof value, "%g", sum.Slots[static_cast<std::size_t>(k)].Value);
      text += (k > 0 ? "|" : "") + std::string(value) + (sum.Slots[k].Unit.empty() ? "" : " ") +
              sum.Slots[k].Unit;
    }
    return text;
  }
};

// One table of the plain, per-unit, dozen and volume sums over one column.
TEST_F(SumTotalsTest, ColumnsSumByTheirMode) {
  struct Case {
    const char* mode;
    std::vector<std::string> values;
    const char* expected;
    const char* attribute = "R";
  };
  const Case cases[] = {
      {"A", {"100", "-30", "+20", "'50"}, "90"},
      {"A", {"100", "#5", "NO.7", "0"}, "105"},
      {"C", {"3PCS", "2SETS", "4PCS"}, "7 PCS|2 SETS"},
      {"C", {"3PCS", "-2PCS"}, "1 PCS", "r"},
      {"C", {"3PCS", "-2PCS"}, "3 PCS"},
      {"C", {"3.08DOZ", "1.07DOZ"}, "5.03 DOZ"},
      {"D", {"1.5x2x3", "2*1", "7"}, "3.5"},
  };
  for (const Case& c : cases) {
    item->EmptyTable();
    cb22->EmptyTable();
    editor->ClearAttributeCache();
    Summed(2, c.mode, c.attribute);
    std::vector<std::vector<std::string>> rows;
    for (const std::string& value : c.values) rows.push_back({"1", value});
    AddRows(rows);
    EXPECT_EQ(Slots(2), c.expected) << c.mode << " " << c.values[0];
  }
  // Every unit of a column that mixes many is summed.
  item->EmptyTable();
  std::vector<std::vector<std::string>> rows;
  for (int i = 0; i < 22; ++i) rows.push_back({"1", "", "1U" + std::string(1, static_cast<char>('A' + i))});
  editor->ClearAttributeCache();
  Summed(3, "C");
  AddRows(rows);
  sums->LoadSumModes();
  sums->ColumnSums(1, item->RecordCount(), false);
  ASSERT_EQ(sums->Sums[2].Count, 22);
  EXPECT_EQ(sums->Sums[2].Slots[21].Unit, "UV");
}

// Packing-list cartons: the same number counted once or twice, duplicates
// reported with their item, units declared by "/NO", pallets.
TEST_F(SumTotalsTest, PackingListCountsCartonsAndPallets) {
  editor->SetBodyTable(*item, "P", "F1");
  *Global.Roles.TextRole("PK01") = "F2";
  Summed(2, "B");
  Summed(3, "P");
  struct Case {
    int parameter;
    bool duplicates;
    double cartons;
    const char* duplicateText;
  };
  const Case cases[] = {{241, false, 7, ""}, {221, false, 10, ""}, {241, true, 7, "項次(2) 3-5"}};
  AddRows({{"1", "1-5", "X"}, {"2", "3-7", "X"}});
  for (const Case& c : cases) {
    editor->Switches.Set("FI41", c.parameter, true);
    editor->Switches.Set("FM25", 0, c.duplicates);
    sums->LoadSumModes();
    ASSERT_TRUE(sums->ColumnSums(1, 2, false));
    EXPECT_EQ(sums->Sums[1].ValueAt(0), c.cartons) << c.parameter;
    EXPECT_EQ(sums->DuplicateCartons, c.duplicates);
    EXPECT_EQ(sums->DuplicateCartonText, Utf8ToBig5(c.duplicateText));
  }
  // Two pallets, then "#": the rows from there count their cartons.
  item->EmptyTable();
  AddRows({{"1", "", "P1"}, {"2", "", "P2"}, {"3", "1-3", "#"}, {"4", "4-5", ""}});
  EXPECT_EQ(Slots(3), "2 PLTS|5 CTNS");
  // A unit declared by "/NO" counts the cartons after it under that unit.
  item->EmptyTable();
  AddRows({{"", "BAGS/NO"}, {"1", "1-4"}, {"", "BOXES/NO"}, {"2", "5-6"}});
  sums->LoadSumModes();
  sums->ColumnSums(1, 4, false);
  const FieldSum& cartons = sums->Sums[1];
  ASSERT_EQ(cartons.CartonUnitCount, 2);
  EXPECT_EQ(cartons.ValueAt(0), 6);
  EXPECT_EQ(cartons.Slots[1].Unit, "BAGS");
  EXPECT_EQ(cartons.ValueAt(1), 4);
  EXPECT_EQ(cartons.ValueAt(2), 2);
}

// The trade-facilitation body sums the rows numbered for the form's
// certificate only (the first of the form's fields that is a certificate's
// item field); without such rows the message names that item field.
TEST_F(SumTotalsTest, TradeBodySumsTheCertificatesNumberedRows) {
  editor->SetBodyTable(*item, "X", "F1");
  editor->CurrentFormNo = 7;
  Global.WorkMainPath = Folder();
  FindDatabase(Folder())->CreateTable(MasterFormTableDef("CB24"));
  {
    Table fields("CB24", Folder());
    fields.Open();
    for (const auto& [seq, fieldNo] : {std::pair{1, 3}, {2, 5}, {3, 4}}) {
      fields.Append();
      fields.FieldByName("FormNo").SetAsInteger(7);
      fields.FieldByName("SEQ").SetAsInteger(seq);
      fields.FieldByName("Type").SetAsString("X");
      fields.FieldByName("FieldNo").SetAsInteger(fieldNo);
      fields.Post();
    }
  }
  Global.ETradeFields.Names = {{"X101275", "F4"}, {"X301252", "F5"}};
  Summed(2, "A");
  AddRows({{"1", "10", "", "1", "1"}, {"2", "20", "", "2", ""}, {"3", "40", "", "", "2"}});
  sums->LoadSumModes();
  ASSERT_TRUE(sums->ColumnSums(1, 3, false));
  EXPECT_EQ(sums->Sums[1].ValueAt(0), 50);

  item->EmptyTable();
  AddRows({{"1", "10", "", "1", ""}});
  EXPECT_FALSE(sums->ColumnSums(1, 1, false));
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(
      ui->Texts().back(),
      "沒有資料可以加總 !\r\n\r\n要利用 eTrade 傳送的資料，\r\n需在該項的 [檢驗項次] 及 [項次] 上輸入數字 !");
  Global.ETradeFields.Names.clear();
}

// The block written, read back and summed again: a user's "+50" under the
// invoice amount survives with its own rule, grand total and closing rule;
// amounts in two currencies take a line each in slot order.
TEST_F(SumTotalsTest, TotalBlockSurvivesASecondSum) {
  *Global.Roles.TextRole("IV04") = "F3";
  Summed(3, "A", "R", {}, 2);
  Summed(4, "C", "R", {}, 0);
  AddRows({{"1", "", "100USD", "2PCS"}, {"2", "", "50USD", "3PCS"}, {"3", "", "30EUR", "1SET"}});
  sums->QuickSumTotal();
  const std::string dashes(20, '-'), vees(20, 'v');
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "2", "3", "T", "T", "T", "T"}));
  EXPECT_EQ(Column(3), (std::vector<std::string>{"100USD", "50USD", "30EUR", dashes, "180.00", vees, ""}));
  EXPECT_EQ(Column(4), (std::vector<std::string>{"2PCS", "3PCS", "1SET", dashes, "5PCS", "1SET", vees}));
  EXPECT_EQ(sums->SumTotalLinesOf("F3"), 180);
  const std::vector<std::string> lines = sums->ReadTotalLinesOf("F4");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(Trim(lines[0]) + "|" + Trim(lines[1]), "5PCS|1SET");

  // The user types "+50" under the amount total; two sums later it is there,
  // closed by its own rule, the grand total and "v".
  item->SetRecNo(6);
  item->Edit();
  item->FieldByName("F3").SetAsString("+50");
  item->Post();
  for (int pass = 0; pass < 2; ++pass) sums->QuickSumTotal();
  EXPECT_EQ(Column(3), (std::vector<std::string>{"100USD", "50USD", "30EUR", dashes, "180.00", "+50", dashes,
                                                 "230.00", vees}));
  EXPECT_EQ(Column(4)[6], vees);
  EXPECT_EQ(sums->SumTotalLinesOf("F3"), 230);
}

// Rows typed ("N") or imported (numbered, with a continuation row) after
// the block of an earlier sum are items: the next sum moves them above the
// block and sums them with their values (the full pass formats every item's
// amount by its two decimals); a "+" line under the amount stays a fee line
// of the block.
TEST_F(SumTotalsTest, ItemsAfterTheTotalBlockAreKeptAndSummed) {
  *Global.Roles.TextRole("IV04") = "F3";
  Summed(3, "A", "R", {}, 2);
  Summed(4, "C", "R", {}, 0);
  const std::string dashes(20, '-'), vees(20, 'v');
  test::ScopedHooks hooks;
  hooks.Install(&SumHooks::RenumberItems, [](BodyEditor& body) { RenumberItems(body, false); });
  using Rows = std::vector<std::vector<std::string>>;
  using Texts = std::vector<std::string>;
  struct Case {
    const char* name;
    Rows after;
    bool fullPass;
    Texts marks, amounts, quantities;
  };
  const Case cases[] = {
      {"typed",
       {{"N", "", "20USD", "4PCS"}},
       false,
       {"1", "2", "N", "T", "T", "T"},
       {"100USD", "50USD", "20USD", dashes, "170.00", vees},
       {"2PCS", "3PCS", "4PCS", dashes, "9PCS", vees}},
      {"imported",
       {{"1", "", "20USD", "4PCS"}, {"", "SPARE", "", ""}},
       true,
       {"1", "2", "3", "", "T", "T", "T"},
       {"100.00USD", "50.00USD", "20.00USD", "", dashes, "170.00", vees},
       {"2PCS", "3PCS", "4PCS", "", dashes, "9PCS", vees}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item->EmptyTable();
    AddRows({{"1", "", "100USD", "2PCS"}, {"2", "", "50USD", "3PCS"}});
    sums->QuickSumTotal();
    AddRows(c.after);
    if (c.fullPass) {
      EXPECT_TRUE(SumTotalPass(*sums, *formula));
    } else {
      sums->QuickSumTotal();
    }
    EXPECT_EQ(Column(1), c.marks);
    EXPECT_EQ(Column(3), c.amounts);
    EXPECT_EQ(Column(4), c.quantities);
    EXPECT_EQ(Column(2)[3], c.fullPass ? "SPARE" : "");
  }
  EXPECT_TRUE(ui->Texts().empty());

  // A fee line typed on a new row under the block stays in it and joins
  // the grand total.
  item->EmptyTable();
  AddRows({{"1", "", "100USD", "2PCS"}, {"2", "", "50USD", "3PCS"}});
  sums->QuickSumTotal();
  AddRows({{"N", "", "+20", ""}});
  sums->QuickSumTotal();
  const Texts marks = Column(1);
  EXPECT_EQ(std::count(marks.begin(), marks.end(), "T"), static_cast<long>(marks.size()) - 2);
  const Texts amounts = Column(3);
  EXPECT_NE(std::find(amounts.begin(), amounts.end(), "+20"), amounts.end());
  EXPECT_EQ(sums->SumTotalLinesOf("F3"), 170);
}

// The sum formats an imported packing quantity as a typed one but leaves
// its per-carton "@" as the import wrote it: added afterwards, it would turn
// 10 over cartons 1-5 into 10 a carton. Typed into the cell, the quantity
// takes its "@" from the cartons the row holds.
TEST_F(SumTotalsTest, APackingQuantityKeepsItsMeaningThroughTheSum) {
  editor->SetBodyTable(*item, "P", "F1");
  *Global.Roles.TextRole("PK01") = "F2";
  Summed(2, "X", "L");
  Summed(3, "A", "R", "PCS", 0);
  cb22->Last();
  cb22->Edit();
  cb22->FieldByName("Formular").SetAsString("@10");
  cb22->Post();
  AddRows({{"1", "1-5", "10"}, {"2", "6", "@4"}});
  item->SetRecNo(1);
  EXPECT_EQ(Trim(FormatAsTyped(*editor, *formula, "F3", "10")), "@10PCS");
  ASSERT_TRUE(SumTotalPass(*sums, *formula));
  EXPECT_EQ(Trim(At(1, 3)), "10PCS");
  EXPECT_EQ(Trim(At(2, 3)), "@4PCS");
}

// A block sum puts "S" rows directly under the marked block and replaces
// those of an earlier block sum.
TEST_F(SumTotalsTest, BlockSumReplacesItsSubtotalRows) {
  Summed(3, "A");
  AddRows({{"1", "", "10"}, {"2", "", "20"}, {"3", "", "40"}});
  editor->BlockStart = 1;
  editor->BlockEnd = 2;
  for (int pass = 0; pass < 2; ++pass) sums->SubTotalBlock();
  const std::string dashes(20, '-');
  EXPECT_EQ(Column(1), (std::vector<std::string>{"1", "2", "S", "S", "S", "3"}));
  EXPECT_EQ(Column(3), (std::vector<std::string>{"10", "20", dashes, "30.00", dashes, "40"}));
  editor->ReadOnlyData = true;
  sums->SubTotalBlock();
  EXPECT_EQ(item->RecordCount(), 6);
}

// The gates of the pass: nothing to sum, a numbered row after the block, a
// heading without items; none of the refusals changes a row. The structure
// is reported also in a run whose sum messages are off.
TEST_F(SumTotalsTest, PassChecksTheStructureFirst) {
  Summed(3, "A");
  struct Case {
    std::vector<std::string> marks;
    bool headless;
    bool sums;
    const char* message;
    bool quiet = false;
  };
  const Case cases[] = {
      {{"T", "B", "S"}, false, false, "沒有資料可加總 !"},
      {{"T", "B", "S"}, true, false, ""},
      {{"1", "2", "T", "T", "3"}, false, false, "有表身資料在加總行後面 !\r\n\r\n項次：3 在加總行後面。"},
      {{"1", "T", "N"}, false, true, ""},
      {{"B", "T", "1"}, false, false, "有表身資料在加總行後面 !\r\n\r\n項次：1 在加總行後面。"},
      {{"B", "1", "B"}, false, true, "大品名 B 後面沒有表身細項資料 !\r\n\r\n第 3 行大品名有問題。"},
      {{"1", "T", "2"}, true, false, "有表身資料在加總行後面 !\r\n\r\n項次：2 在加總行後面。", true},
      {{"B", "1", "B"}, true, true, "大品名 B 後面沒有表身細項資料 !\r\n\r\n第 3 行大品名有問題。", true},
  };
  for (const Case& c : cases) {
    item->EmptyTable();
    std::vector<std::vector<std::string>> rows;
    for (const std::string& mark : c.marks) rows.push_back({mark, "", "5"});
    AddRows(rows);
    const std::size_t shown = ui->Texts().size();
    sums->HeadlessRun = c.headless;
    sums->ShowMessages = !c.quiet;
    EXPECT_EQ(SumTotalPass(*sums, *formula), c.sums) << c.marks[0];
    std::vector<std::string> texts = ui->Texts();
    EXPECT_EQ(texts.size() > shown ? texts.back() : "", c.message) << c.marks.size();
    if (!c.sums) {
      EXPECT_EQ(item->RecordCount(), static_cast<int>(c.marks.size()));
    }
  }
  // A read-only file is left alone without a word.
  item->EmptyTable();
  AddRows({{"1", "", "5"}});
  editor->ReadOnlyData = true;
  const std::size_t shown = ui->Texts().size();
  EXPECT_FALSE(SumTotalPass(*sums, *formula));
  EXPECT_EQ(ui->Texts().size(), shown);
  EXPECT_EQ(item->RecordCount(), 1);
}

// An error half-way through the pass is reported with the flags as they
// were and no batch update left open, so "@" statements run again.
TEST_F(SumTotalsTest, AnErrorInThePassPutsTheFlagsBack) {
  Summed(3, "A");
  AddRows({{"1", "", "5"}});
  test::ScopedHooks hooks;
  bool inside = false;
  hooks.Install(&SumHooks::RenumberItems, [&inside](BodyEditor&) {
    inside = Global.SumPassRunning;
    throw DbError(DbErrorKind::General, 13059, "disk full");
  });
  Global.SystemBusy = false;
  EXPECT_FALSE(SumTotalPass(*sums, *formula));
  EXPECT_TRUE(inside);
  EXPECT_FALSE(Global.SumPassRunning);
  EXPECT_FALSE(Global.SystemBusy);
  EXPECT_FALSE(formula->DollarRerun);
  EXPECT_EQ(editor->BatchUpdateCount(), 0);
  EXPECT_TRUE(editor->InheritUnit);
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_NE(ui->Texts().back().find("disk full"), std::string::npos);
}

// A full pass: formulas rerun, the total block written, the stamp in 10934;
// an import leaves its tax fields to the second sum.
TEST_F(SumTotalsTest, FullPassRecomputesAndSums) {
  *Global.Roles.TextRole("IV37") = "F5";
  Global.IEType = "I";
  Summed(3, "A");
  Summed(5, "A");
  DefineField(4, "R", 12, 4, 2, {}, "[4]=[3]*2", "X");
  AddRows({{"1", "", "10", "", "7"}, {"2", "", "20", "", "8"}});
  DoSumTotal(*sums, *formula);
  EXPECT_EQ(Column(4)[0], "20.00");
  EXPECT_EQ(Column(4)[1], "40.00");
  EXPECT_EQ(Column(3)[3], "30.00");
  EXPECT_EQ(Column(5)[3], "15.00") << "summed after the duty step";
  EXPECT_EQ(ReadEntryField(*entryTable, 10934), "2026/12/13 12:00:00 (VYR)");
  EXPECT_FALSE(Global.SumPassRunning);
}

// Without any "$" formula the dollar rerun stops after the first item row;
// with one it visits every item row.
TEST_F(SumTotalsTest, DollarRerunVisitsOneRowWithoutDollarFormulas) {
  DefineField(4, "R", 12, 4, 2, {}, "[4]=[3]*2", "X");
  AddRows({{"1", "", "1"}, {"B"}, {"2", "", "2"}, {"3", "", "3"}});
  formula->DollarRerun = true;
  EXPECT_EQ(RecalcAllFormulas(*formula), 1);
  cb22->First();
  cb22->Edit();
  cb22->FieldByName("Formular").SetAsString("$[4]=[3]*2");
  cb22->Post();
  editor->ClearAttributeCache();
  EXPECT_EQ(RecalcAllFormulas(*formula), 3);
  EXPECT_EQ(Trim(At(4, 4)), "6.00");
}

// Switch FI46: a blank copy field takes the value above; a "#35" guard on an
// empty field keeps it blank.
TEST_F(SumTotalsTest, CopyDownFillsBlankFields) {
  DefineField(5, "X", 6, 0, 0);
  DefineField(6, "X", 6, 0, 0, {}, "#35(7)");
  for (int field : {5, 6}) {
    ASSERT_TRUE(cb22->Locate("Type;FieldNo", {Variant("I"), Variant(static_cast<std::int64_t>(field))}));
    cb22->Edit();
    cb22->FieldByName("EnterCopy").SetAsBoolean(true);
    cb22->Post();
  }
  AddRows({{"1", "", "", "", "KGM", "PCS", "x"}, {"2", "", "", "", "", "", ""}, {"", "", "", "", "", ""}});
  CopyDownBlankFields(*editor);
  EXPECT_EQ(Column(5), (std::vector<std::string>{"KGM", "KGM", ""}));
  EXPECT_EQ(Column(6), (std::vector<std::string>{"PCS", "", ""}));
}

// The totals reach the header: a quantity without unit takes the hinted
// unit, the amount with freight and insurance by the price term, the fee
// lines of the block into the plus and minus fees without freight.
TEST_F(SumTotalsTest, TotalsReachTheHeader) {
  const std::pair<const char*, const char*> fields[] = {
      {"IV01", "F2"}, {"IV04", "F3"}, {"IV32", "F3"}, {"IV03", "F4"}};
  for (const auto& [code, field] : fields) *Global.Roles.TextRole(code) = field;
  for (const char* code : {"EY00", "EY02", "EY03", "EY06", "EY08", "EY24", "EY25", "EY26", "EY48"})
    *Global.Roles.NumberRole(code) = 10000 + std::stoi(code + 2);
  Summed(2, "C", "R", {}, 0);
  Summed(3, "A");
  DefineField(4, "X", 20, 0, 0);
  SetEntry(10000, "USD");
  SetEntry(10024, "CFR");
  SetEntry(10003, "10");
  SetEntry(10906, "Y");
  editor->Switches.Set("FI07", 0, true);
  AddRows({{"1", "PCS", "600"}, {"2", "120", "400"}});
  sums->QuickSumTotal();
  const int after = item->RecordCount();
  AddRows({{"T", "", "+100", "FREIGHT"}, {"T", "", "-50", "DISCOUNT"}});
  // The fee lines sit under the amount total, where a user types them.
  item->SetRecNo(after + 1);
  ASSERT_TRUE(SumTotalPass(*sums, *formula));
  const auto entry = [this](int no) { return Trim(ReadEntryField(*entryTable, no)); };
  EXPECT_EQ(entry(10006), "120PCS");
  // The declaration value computed again writes the amounts with their
  // currency and a plus fee of nought as "0".
  EXPECT_EQ(entry(10048), "USD1,000.00");
  EXPECT_EQ(entry(10907), "USD1,010.00");
  EXPECT_EQ(entry(10025), "0");
  EXPECT_EQ(entry(10026), "USD50");
  EXPECT_EQ(sums->ItemTotal, 1000);
}

// The invoice check takes the items' first amount total line as it stands,
// currency and all: not the rounded amount an XML form or a total with
// freight writes into the header, nor that amount with the fees counted in.
TEST_F(SumTotalsTest, TheItemTotalIsTheFirstAmountTotalLine) {
  for (const char* code : {"IV04", "IV32"}) *Global.Roles.TextRole(code) = "F3";
  for (const char* code : {"EY25", "EY26", "EY29", "EY48"})
    *Global.Roles.NumberRole(code) = 10000 + std::stoi(code + 2);
  Summed(3, "A", "R", {}, 3);
  WriteEntryField(*entryTable, 10025, "100");
  WriteEntryField(*entryTable, 10026, "30");
  struct Case {
    const char* what;
    bool xml;
    const char* freight;
    const char* fees;
  };
  const Case cases[] = {
      {"plain", false, "", ""},
      {"XML form", true, "", ""},
      {"with freight", false, "Y", ""},
      {"fees counted", true, "", "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Global.ValueSwitches.XMLForm = c.xml;
    WriteEntryField(*entryTable, 10906, c.freight);
    WriteEntryField(*entryTable, 10029, c.fees);
    item->EmptyTable();
    // A total block whose amount line carries the currency.
    AddRows({{"1", "", "600.125"},
             {"2", "", "400"},
             {"T", "", "--------------------"},
             {"T", "", "USD1,000.125"},
             {"T", "", "vvvvvvvvvvvvvvvvvvvv"}});
    sums->CopyTotalsToEntry();
    EXPECT_EQ(sums->ItemTotal, 1000.125);
    EXPECT_EQ(sums->ItemTotalLead, "USD");
  }
  Global.ValueSwitches.XMLForm = false;
}

// While the export half of a combined declaration is computed, the invoice
// totals go into that half's value fields, with or without the freight
// added, and the import half's fields stay as they were.
TEST_F(SumTotalsTest, TheExportHalfsTotalsGoIntoItsOwnFields) {
  struct ExportHalf {
    ExportHalf() { UseExportHalfFieldMap(); }
    ~ExportHalf() { UseMainFieldMap(); }
  } half;
  for (const char* code : {"IV04", "IV32"}) *Global.Roles.TextRole(code) = "F3";
  Summed(3, "A");
  AddRows({{"1", "", "600"}, {"2", "", "400"}});
  sums->QuickSumTotal();
  const auto entry = [this](int no) { return Trim(ReadEntryField(*entryTable, no)); };
  for (const bool withFreight : {false, true}) {
    SCOPED_TRACE(withFreight ? "with freight" : "plain");
    entryTable->EmptyTable();
    if (withFreight) SetEntry(10906, "Y");
    sums->CopyTotalsToEntry();
    for (const int own : {16284, 16288, 16290, 16242}) EXPECT_NE(entry(own), "") << own;
    EXPECT_EQ(entry(16288), "1,000.00");
    for (const int importHalf : {10904, 10905, 10907}) EXPECT_EQ(entry(importHalf), "") << importHalf;
  }
}

// The net weight of the header spread over the items by their amounts: the
// rounding remainder goes back onto the last items, the floor of FI47 holds
// and the total row shows the header's figure.
TEST_F(SumTotalsTest, NetWeightIsSpreadOverTheItems) {
  const std::pair<const char*, const char*> fields[] = {{"IV24", "F5"}, {"IV32", "F3"}};
  for (const auto& [code, field] : fields) *Global.Roles.TextRole(code) = field;
  for (const char* code : {"EY21", "EY48", "EY82"})
    *Global.Roles.NumberRole(code) = 10000 + std::stoi(code + 2);
  Summed(3, "A");
  Summed(5, "A", "R", "KGM");
  SetEntry(10021, "10.00KGM");
  SetEntry(10082, "Y");
  editor->Switches.Set("FI01", 100, true);
  struct Case {
    std::vector<std::string> amounts;
    bool floor;
    std::vector<std::string> weights;
  };
  const Case cases[] = {
      {{"60", "40"}, false, {"6.00KGM", "4.00KGM"}},
      {{"1", "1", "1"}, false, {"3.33KGM", "3.33KGM", "3.34KGM"}},
      {{"995", "4", "1"}, true, {"9.80KGM", "0.10KGM", "0.10KGM"}},
  };
  for (const Case& c : cases) {
    item->EmptyTable();
    entryTable->Locate("EntryNo", {Variant(std::int64_t{10048})}) ? entryTable->Delete() : void();
    double total = 0;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& amount : c.amounts) {
      rows.push_back({std::to_string(rows.size() + 1), "", amount});
      total += std::stod(amount);
    }
    SetEntry(10048, std::to_string(static_cast<int>(total)));
    editor->Switches.Set("FI47", 0, c.floor);
    AddRows(rows);
    sums->QuickSumTotal();
    sums->ApportionItemValues();
    std::vector<std::string> expected = c.weights;
    for (const char* line : {"--------------------", "10.00KGM", "vvvvvvvvvvvvvvvvvvvv"})
      expected.push_back(line);
    EXPECT_EQ(Column(5), expected) << c.amounts[0];
  }
}

// Total lines read back get the default unit only on the side the field
// shows its unit on.
TEST_F(SumTotalsTest, TotalLinesTakeTheDefaultUnitWhereTheFieldShowsIt) {
  const auto size = static_cast<std::size_t>(item->FindField("F3")->Size());
  AddRows(
      {{"1", "", "5"}, {"T", "", std::string(size, '-')}, {"T", "", "7"}, {"T", "", std::string(size, 'v')}});
  const std::pair<const char*, const char*> cases[] = {{"R", "7PCS"}, {"L", "PCS7"}, {"X", "7"}};
  for (const auto& [position, line] : cases) {
    Summed(3, "A", "R", "PCS");
    cb22->Edit();
    cb22->FieldByName("UnitPosition").SetAsString(position);
    cb22->Post();
    editor->ClearAttributeCache();
    ASSERT_TRUE(sums->ReadTotalLines("F3", true));
    EXPECT_EQ(sums->WorkLines, std::vector<std::string>{line}) << position;
    cb22->Delete();
  }
}

// On master forms of the XML kind a net weight carries six decimals at
// most: code 8 keeps its width with zeros, 108 is cut; the remainder moves
// by the millionth, the smallest step of both.
TEST_F(SumTotalsTest, XmlFormsCutTheSpreadNetWeightToSixDecimals) {
  const std::pair<const char*, const char*> fields[] = {{"IV24", "F5"}, {"IV32", "F3"}};
  for (const auto& [code, field] : fields) *Global.Roles.TextRole(code) = field;
  for (const char* code : {"EY21", "EY48", "EY82"})
    *Global.Roles.NumberRole(code) = 10000 + std::stoi(code + 2);
  Summed(3, "A");
  SetEntry(10021, "1KGM");
  SetEntry(10048, "3");
  SetEntry(10082, "Y");
  editor->Switches.Set("FI01", 100, true);
  struct Case {
    bool xml;
    int decimals;
    std::vector<std::string> weights;
  };
  const Case cases[] = {
      {false, 8, {"0.33333333KGM", "0.66666667KGM"}},
      {true, 8, {"0.33333300KGM", "0.66666700KGM"}},
      {true, 108, {"0.333333KGM", "0.666667KGM"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.decimals) + (c.xml ? " XML" : ""));
    Global.ValueSwitches.XMLForm = c.xml;
    cb22->Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{5})}) ? cb22->Delete() : void();
    Summed(5, "A", "R", "KGM", c.decimals);
    editor->ClearAttributeCache();
    item->EmptyTable();
    AddRows({{"1", "", "1"}, {"2", "", "2"}});
    sums->QuickSumTotal();
    sums->ApportionItemValues();
    const std::vector<std::string> weights = Column(5);
    EXPECT_EQ(std::vector<std::string>(weights.begin(), weights.begin() + 2), c.weights);
  }
  Global.ValueSwitches.XMLForm = false;
}

// The foreign FOB of an export item is its invoice amount when the invoice
// total equals the invoice FOB, else its share of the FOB by amount; the FOB
// unit prices follow from the FOB whether or not anything was spread.
TEST_F(SumTotalsTest, ExportFobSharesAndUnitPrices) {
  const std::pair<const char*, const char*> fields[] = {{"IV32", "F3"}, {"IV04", "F4"}, {"IV05", "F5"},
                                                        {"IV09", "F6"}, {"IV07", "F7"}, {"IV28", "F8"}};
  for (const auto& [code, field] : fields) *Global.Roles.TextRole(code) = field;
  for (const char* code : {"EY01", "EY09", "EY10", "EY48"})
    *Global.Roles.NumberRole(code) = 10000 + std::stoi(code + 2);
  Global.IEType = "E";
  Summed(3, "A");
  Summed(5, "A");
  Summed(8, "A");
  DefineField(7, "R", 20, 0, 2);
  struct Case {
    bool fob, twdFob;
    const char* invoiceTotal;
    const char *fob1, *fob2, *price1, *price2;
  };
  const Case cases[] = {
      {true, true, "USD100", "30.00", "70.00", "10.00", "10.00"},
      {true, true, "USD120", "50.00", "50.00", "16.67", "7.14"},
      {true, false, "USD120", "30.00", "70.00", "10.00", "10.00"},
      {false, false, "", "31", "69", "10.33", "9.86"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.invoiceTotal);
    entryTable->EmptyTable();
    for (const auto& [no, data] : std::vector<std::pair<int, std::string>>{
             {10001, "2"}, {10009, "100"}, {10010, "200"}, {10048, "100"}, {10907, c.invoiceTotal}})
      SetEntry(no, data);
    editor->Switches.Set("FI02", 110, c.fob);
    editor->Switches.Set("FI03", 110, c.twdFob);
    editor->Switches.Set("FI04", 130, true);
    item->EmptyTable();
    AddRows({{"1", "", "50", "30", "31", "3"}, {"2", "", "50", "70", "69", "7"}});
    sums->QuickSumTotal();
    sums->ApportionItemValues();
    EXPECT_EQ(Trim(At(1, 5)), c.fob1);
    EXPECT_EQ(Trim(At(2, 5)), c.fob2);
    EXPECT_EQ(Trim(At(1, 7)), c.price1);
    EXPECT_EQ(Trim(At(2, 7)), c.price2);
  }
}

// Twelve export items of an invoice FOB of 1 get 0.08 each; the remainder of
// 0.04 cannot move an item step by step (an FOB must then stay at least 1),
// so it goes whole onto the last item, which may hold less than 1. The
// spreading shows its progress every 10 rows and ends it.
TEST_F(SumTotalsTest, AForeignFobRemainderMayEndBelowOne) {
  const std::pair<const char*, const char*> fields[] = {{"IV32", "F3"}, {"IV04", "F4"}, {"IV05", "F5"}};
  for (const auto& [code, field] : fields) *Global.Roles.TextRole(code) = field;
  for (const char* code : {"EY09", "EY48"}) *Global.Roles.NumberRole(code) = 10000 + std::stoi(code + 2);
  Global.IEType = "E";
  Summed(3, "A");
  Summed(5, "A");
  SetEntry(10009, "1");
  SetEntry(10048, "12");
  editor->Switches.Set("FI02", 110, true);
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= 12; ++i) rows.push_back({std::to_string(i), "", "1", "0.083"});
  AddRows(rows);
  sums->QuickSumTotal();
  const int count = item->RecordCount();
  std::vector<std::pair<int, int>> progress;
  editor->Progress = [&progress](int done, int total) { progress.emplace_back(done, total); };
  sums->ApportionItemValues();
  const std::vector<std::string> fob = Column(5);
  std::vector<std::string> expected(11, "0.08");
  expected.push_back("0.12");
  EXPECT_EQ(std::vector<std::string>(fob.begin(), fob.begin() + 12), expected);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.front(), std::make_pair(10, count));
  EXPECT_EQ(progress.back(), std::make_pair(0, 0));
}

// The duty-paid value by the CIF/FOB ratio (FI06 300 and 310), worked by
// hand: three items of amount 1 and quantity 2, a CIF of 100 at rate 1, an
// invoice FOB of 2 raised by the freight 0.5 of CFR (the insurance is not
// part of CFR), so the ratio is 100 / 2.5 = 40; an FOB of 0 gives 0 and a
// warning. With "F803" the value is
// spread as by 150 (100 / 3 each, the remainder on the last item unless
// FI12 keeps the values) and "F803" gets 40 x base; without it each item
// gets 40 x base: the amount for 310, the cut unit price x quantity for 300.
TEST_F(SumTotalsTest, DutyPaidValueFollowsTheCifFobRatio) {
  const std::pair<const char*, const char*> fields[] = {{"IV32", "F3"}, {"IV44", "F5"}, {"IV09", "F6"},
                                                        {"IV23", "F7"}, {"IV97", "F8"}, {"IV98", "F9"}};
  for (const auto& [code, field] : fields) *Global.Roles.TextRole(code) = field;
  for (const char* code : {"EY01", "EY02", "EY03", "EY09", "EY24", "EY48", "EY66"})
    *Global.Roles.NumberRole(code) = 10000 + std::stoi(code + 2);
  Global.IEType = "I";
  Summed(3, "A");
  Summed(5, "A", "R", {}, 0);
  DefineField(8, "R", 20, 0, 0);
  DefineField(9, "R", 20, 0, 0);
  DefineField(803, "R", 20, 0, 2);
  for (const auto& [no, data] : std::vector<std::pair<int, std::string>>{
           {10001, "1"}, {10002, "0.5"}, {10003, "0.5"}, {10048, "3"}, {10066, "100"}})
    SetEntry(no, data);
  for (const bool withF803 : {true, false}) {
    TableDef def;
    def.Name = withF803 ? "WithF803" : "WithoutF803";
    for (int i = 1; i <= 12; ++i) def.Field("F" + std::to_string(i), FieldKind::String, 20);
    if (withF803) def.Field("F803", FieldKind::String, 20);
    FindDatabase(Folder())->CreateTable(def);
  }
  using Column = std::vector<std::string>;
  struct Case {
    int mode;
    bool withF803, keepValues;
    const char *terms, *fob, *price;
    Column duty, ratioValues;
    bool warned;
  };
  const std::string dashes(20, '-'), vees(20, 'v');
  const Case cases[] = {
      {310,
       true,
       false,
       "CFR",
       "2",
       "0.75",
       {"33", "33", "34", dashes, "100", vees},
       {"40.00", "40.00", "40.00"},
       false},
      {310,
       true,
       true,
       "CFR",
       "2",
       "0.75",
       {"33", "33", "33", dashes, "100", vees},
       {"40.00", "40.00", "40.00"},
       false},
      {300,
       true,
       false,
       "FOB",
       "",
       "0.5",
       {"33", "33", "34", dashes, "100", vees},
       {"0.00", "0.00", "0.00"},
       true},
      {300, false, false, "CFR", "2", "0.7500009", {"60", "60", "60", dashes, "180", vees}, {}, false},
      {310, false, false, "CFR", "2", "0.75", {"40", "40", "40", dashes, "120", vees}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + (c.withF803 ? " F803" : "") + (c.keepValues ? " FI12" : ""));
    Table body(c.withF803 ? "WithF803" : "WithoutF803", Folder());
    body.Open();
    body.EmptyTable();
    editor->SetBodyTable(body, "I", "F1");
    editor->Switches.Set("FI06", c.mode, true);
    Global.ValueSwitches.FI06Param = c.mode;
    editor->Switches.Set("FI12", 0, c.keepValues);
    for (const auto& [no, data] : {std::pair{10009, c.fob}, {10024, c.terms}}) {
      entryTable->Locate("EntryNo", {Variant(std::int64_t{no})}) ? entryTable->Delete() : void();
      SetEntry(no, data);
    }
    for (int item = 1; item <= 3; ++item) {
      body.Append();
      const std::pair<int, std::string> values[] = {
          {1, std::to_string(item)}, {3, "1"}, {6, "2"}, {7, c.price}};
      for (const auto& [no, value] : values) body.FieldByName("F" + std::to_string(no)).SetAsString(value);
      body.Post();
    }
    const std::size_t messages = ui->Messages().size();
    sums->QuickSumTotal();
    sums->ApportionItemValues();
    const auto column = [&body](const std::string& field, int rows) {
      Column values;
      for (int row = 1; row <= rows; ++row) {
        body.SetRecNo(row);
        values.push_back(Trim(body.FieldByName(field).AsString()));
      }
      return values;
    };
    EXPECT_EQ(column("F5", 6), c.duty);
    // The values before the remainder was spread.
    const Column computed(3, c.duty[0]);
    EXPECT_EQ(column("F8", 3), computed);
    EXPECT_EQ(column("F9", 3), computed);
    if (c.withF803) {
      EXPECT_EQ(column("F803", 3), c.ratioValues);
    }
    ASSERT_EQ(ui->Messages().size(), messages + (c.warned ? 1 : 0));
    if (c.warned) {
      EXPECT_EQ(ui->Texts().back(), "外幣離岸價格為 0 !");
    }
  }
  editor->SetBodyTable(*item, "I", "F1");
}

// FI06 180 and 190 spread the duty-paid value as the header turns them:
// 170 (rate x unit price x quantity) for a CIF price without fees, else
// 150 or 160 (the TWD CIF 30 x 110 = 3300 shared by the amounts 40 and 60
// of the FOB total 100).
TEST_F(SumTotalsTest, DutyPaidValueFollowsTheCodeTheHeaderTurnsFI06Into) {
  const std::pair<const char*, const char*> fields[] = {
      {"IV32", "F3"}, {"IV44", "F5"}, {"IV09", "F6"}, {"IV23", "F7"}};
  for (const auto& [code, field] : fields) *Global.Roles.TextRole(code) = field;
  for (const char* code : {"EY01", "EY24", "EY25", "EY26", "EY48", "EY66"})
    *Global.Roles.NumberRole(code) = 10000 + std::stoi(code + 2);
  Global.IEType = "I";
  Summed(3, "A");
  Summed(5, "A", "R", {}, 0);
  for (const auto& [no, data] :
       std::vector<std::pair<int, std::string>>{{10001, "30"}, {10048, "100"}, {10066, "110"}})
    SetEntry(no, data);
  struct Case {
    int code;
    const char *terms, *add, *deduct;
    std::vector<std::string> duty;
  };
  const Case cases[] = {
      {180, "CIF", "", "", {"1,200", "1,800"}},  {190, "CIF", "", "", {"1,200", "1,800"}},
      {180, "CIF", "5", "", {"1,320", "1,980"}}, {190, "CIF", "", "2", {"1,320", "1,980"}},
      {180, "FOB", "", "", {"1,320", "1,980"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.code) + " " + c.terms + " " + c.add + "/" + c.deduct);
    item->EmptyTable();
    for (const auto& [no, data] : {std::pair{10024, c.terms}, {10025, c.add}, {10026, c.deduct}}) {
      if (entryTable->Locate("EntryNo", {Variant(std::int64_t{no})})) entryTable->Delete();
      SetEntry(no, data);
    }
    editor->Switches.Set("FI06", c.code, true);
    // The header read as the sum pass reads it before it spreads.
    LoadEntryParameters(entryTable.get(), "I", 0, c.code, false);
    AddRows({{"1", "", "40", "", "", "2", "20"}, {"2", "", "60", "", "", "3", "20"}});
    sums->QuickSumTotal();
    sums->ApportionItemValues();
    EXPECT_EQ(std::vector<std::string>({Trim(At(1, 5)), Trim(At(2, 5))}), c.duty);
  }
}

// The "#37" rule: the last item takes the difference to the header total,
// and the total row shows it.
TEST_F(SumTotalsTest, BalanceMovesTheDifferenceOntoTheLastItem) {
  Summed(3, "A", "R", {}, 2);
  cb22->Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{3})});
  cb22->Edit();
  cb22->FieldByName("Formular").SetAsString("#37 [3] <10920>");
  cb22->Post();
  SetEntry(10920, "100");
  AddRows({{"1", "", "33.33"}, {"2", "", "33.33"}, {"3", "", "33.33"}});
  sums->QuickSumTotal();
  sums->BalanceToEntryTotal();
  EXPECT_EQ(Column(3)[2], "33.34");
  EXPECT_EQ(Column(3)[4], "100.00");
}

// The duties of one import item over a body wide enough for the tax
// fields: free items, rates with and without "%", the outsourced amount of
// method 39, goods tax on value plus duty, and the trade-promotion fee that
// a TaxFree row covering the import date takes off; one without an end date
// covers no date. The step leaves the units from above off.
TEST_F(SumTotalsTest, ItemDutiesFollowTheRowsRatesAndFlags) {
  TableDef wide;
  wide.Name = "Wide";
  for (int i = 1; i <= 20; ++i) wide.Field("F" + std::to_string(i), FieldKind::String, 20);
  FindDatabase(Folder())->CreateTable(wide);
  Table body("Wide", Folder());
  body.Open();
  editor->SetBodyTable(body, "I", "F1");
  const char* const roles[] = {"IV09", "IV44", "IV36", "IV57", "IV40", "IV38", "IV42", "IV45", "IV46",
                               "IV33", "IV18", "IV17", "IV25", "IV53", "IV52", "IV49", "IV48"};
  int fieldNo = 2;
  for (const char* code : roles) {
    *Global.Roles.TextRole(code) = "F" + std::to_string(fieldNo);
    DefineField(fieldNo++, "R", 20, 4, 2);
  }
  editor->Switches.Set("FI10", 0, true);
  editor->Switches.Set("FI27", 0, true);
  EntryParameters params;
  params.ImportDate = EncodeDate(2026, 3, 5);
  struct Case {
    const char *value, *rate, *free, *method, *goodsRate, *promotion;
    int taxFree;  // 0 none, 1 without end date, 2 up to 2030
    const char *duty, *outsourced, *unitPrice, *goodsTax, *fee;
  };
  const Case cases[] = {
      {"1000", "5%", "N", "", "", "", 0, "", "", "", "", ""},
      {"1000", "5%", "", "", "", "", 0, "50.00", "", "", "", ""},
      {"100", "5", "", "", "", "", 0, "500.00", "", "", "", ""},
      {"1000", "5%", "", "39", "", "", 0, "5.00", "100.00", "50.00", "", ""},
      {"1000", "5%", "Y", "", "10%", "", 0, "50.00", "", "", "105.00", ""},
      {"1000", "", "", "", "", "Y", 0, "", "", "", "", "0.40"},
      {"1000", "", "", "", "", "Y", 1, "", "", "", "", "0.40"},
      {"1000", "", "", "", "", "Y", 2, "", "", "", "", ""},
  };
  for (const Case& c : cases) {
    body.EmptyTable();
    body.Append();
    const std::pair<int, const char*> values[] = {
        {1, "1"},         {2, "2"},       {3, c.value},     {4, c.rate},
        {5, c.free},      {11, c.method}, {9, c.goodsRate}, {14, "8471.30.00.00-6"},
        {15, c.promotion}};
    for (const auto& [no, value] : values) body.FieldByName("F" + std::to_string(no)).SetAsString(value);
    body.Post();
    sums->TaxFreeRows.clear();
    if (c.taxFree > 0)
      sums->TaxFreeRows.push_back(
          {"84713000006", "1", EncodeDate(2020, 1, 1), c.taxFree == 2 ? EncodeDate(2030, 1, 1) : 0});
    editor->InheritUnit = true;
    sums->ComputeItemDuties(params);
    EXPECT_FALSE(editor->InheritUnit) << "the tax-field sum after the step reads no units from above";
    body.First();
    const auto field = [&body](int no) {
      return Trim(body.FieldByName("F" + std::to_string(no)).AsString());
    };
    EXPECT_EQ(field(6), c.duty) << c.value << c.rate << c.free;
    EXPECT_EQ(field(12), c.outsourced);
    EXPECT_EQ(field(13), c.unitPrice);
    EXPECT_EQ(field(10), c.goodsTax);
    EXPECT_EQ(field(16), c.fee);
    EXPECT_EQ(field(15), c.taxFree == 2 ? "" : c.promotion);
  }
  editor->SetBodyTable(*item, "I", "F1");
}

// A wide item body for the per-item business tax: F1 to F20 and the lease
// fee "F248", the given roles on F2 onward with two decimals, the duty step
// and the per-item business tax on, the folder as the main database.
class ItemTaxTest : public test::SumFixture {
 protected:
  void SetUp() override {
    SumFixture::SetUp();
    UseFolderAsMainDatabase();
    TableDef wide;
    wide.Name = "Wide";
    for (int i = 1; i <= 20; ++i) wide.Field("F" + std::to_string(i), FieldKind::String, 20);
    wide.Field("F248", FieldKind::String, 20);
    FindDatabase(Folder())->CreateTable(wide);
    body = std::make_unique<Table>("Wide", Folder());
    body->Open();
    editor->SetBodyTable(*body, "I", "F1");
    editor->Switches.Set("FI10", 0, true);
    editor->Switches.Set("FI32", 0, true);
    params.ImportDate = EncodeDate(2026, 3, 5);
  }
  void TearDown() override {
    editor->SetBodyTable(*item, "I", "F1");
    body.reset();
    SumFixture::TearDown();
  }
  void Roles(const std::vector<const char*>& codes) {
    int fieldNo = 2;
    for (const char* code : codes) {
      *Global.Roles.TextRole(code) = "F" + std::to_string(fieldNo);
      DefineField(fieldNo++, "R", 20, 4, 2);
    }
  }
  // One item row of the given fields; the duty step run over it.
  void ComputeOneItem(const std::vector<std::pair<std::string, std::string>>& values) {
    body->EmptyTable();
    body->Append();
    body->FieldByName("F1").SetAsString("1");
    for (const auto& [field, value] : values) body->FieldByName(field).SetAsString(value);
    body->Post();
    sums->ComputeItemDuties(params);
    body->First();
  }
  std::string Field(const std::string& field) { return Trim(body->FieldByName(field).AsString()); }

  std::unique_ptr<Table> body;
  EntryParameters params;
};

// The special goods and services tax is due only above 500,000 a unit
// (3,000,000 for tariff chapters 87 to 89), on codes the tariff table marks
// "L*" for the import date, unless the row says no. Business tax is off
// here, so the taxed value is the duty-paid value alone.
TEST_F(ItemTaxTest, SpecialTaxStartsAboveItsBars) {
  Roles({"IV09", "IV44", "IV25", "IY02", "IV71", "IY03", "IY04"});
  TableDef def;
  def.Name = "CCCode";
  def.Field("CCCode", FieldKind::String, 11)
      .Field("Mode", FieldKind::String, 10)
      .Field("StartDate", FieldKind::Date)
      .Field("EndDate", FieldKind::Date);
  FindDatabase("")->CreateTable(def);
  Table codes("CCCode", Folder());
  codes.Open();
  for (const auto& [code, mode] :
       {std::pair{"8471300000", "L*"}, {"8703230000", "L*"}, {"8471500000", "T*"}}) {
    codes.Append();
    codes.FieldByName("CCCode").SetAsString(code);
    codes.FieldByName("Mode").SetAsString(mode);
    codes.FieldByName("StartDate").SetAsDateTime(EncodeDate(2020, 1, 1));
    codes.Post();
  }
  struct Case {
    const char *code, *value, *ratio, *flag, *tax;
  };
  const Case cases[] = {
      {"8471.30.00.00", "1000000", "", "", ""},
      {"8471.30.00.00", "1000002", "", "", "100,000.20"},
      {"8471.30.00.00", "1000002", "0.5", "", "50,000.10"},
      {"8471.30.00.00", "1000002", "", "N", ""},
      {"8471.50.00.00", "1000002", "", "", ""},
      {"8703.23.00.00", "1000002", "", "", ""},
      {"8703.23.00.00", "6000000", "", "", ""},
      {"8703.23.00.00", "6000002", "", "", "600,000.20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " " + c.value + " " + c.ratio + c.flag);
    ComputeOneItem(
        {{"F2", "2"}, {"F3", c.value}, {"F4", c.code}, {"F6", "N"}, {"F7", c.ratio}, {"F8", c.flag}});
    EXPECT_EQ(Field("F5"), c.tax);
  }
}

// The duty-paid value: IV44 under the FI06 ratio when the body has no
// F803, the first computed IV98 only outside it with FI12; a business-tax
// exemption (TaxFree mode 2) only while its dates cover the import.
TEST_F(ItemTaxTest, DutyPaidValueAndBusinessTaxExemption) {
  Roles({"IV09", "IV44", "IV98", "IV36", "IV40", "IV25", "IV71", "IV86", "IV81", "IV19"});
  struct Case {
    int fi06;
    bool fi12;
    int taxFree;  // 0 none, 1 without end date, 2 up to 2030
    const char *duty, *flag, *tax, *base;
  };
  const Case cases[] = {
      {300, true, 0, "100.00", "Y", "50.00", "1,000.00"}, {310, true, 0, "100.00", "Y", "50.00", "1,000.00"},
      {0, true, 0, "200.00", "Y", "100.00", "2,000.00"},  {0, false, 0, "100.00", "Y", "50.00", "1,000.00"},
      {0, false, 1, "100.00", "Y", "50.00", "1,000.00"},  {0, false, 2, "100.00", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fi06) + (c.fi12 ? " FI12 " : " ") + std::to_string(c.taxFree));
    editor->Switches.Set("FI06", c.fi06, c.fi06 != 0);
    editor->Switches.Set("FI12", 0, c.fi12);
    sums->TaxFreeRows.clear();
    if (c.taxFree > 0)
      sums->TaxFreeRows.push_back(
          {"8471300000", "2", EncodeDate(2020, 1, 1), c.taxFree == 2 ? EncodeDate(2030, 1, 1) : 0});
    ComputeOneItem({{"F2", "1"},
                    {"F3", "1000"},
                    {"F4", "2000"},
                    {"F5", "10%"},
                    {"F7", "8471.30.00.00"},
                    {"F8", "Y"},
                    {"F9", "Y"}});
    EXPECT_EQ(Field("F6"), c.duty);
    EXPECT_EQ(Field("F8"), c.flag);
    EXPECT_EQ(Field("F9"), c.flag);
    EXPECT_EQ(Field("F10"), c.tax);
    EXPECT_EQ(Field("F11"), c.base);
  }
}

// A lease item (method 38, by the file's entry 10892 or, when that is
// empty, by FI68 with parameter 1) takes into the separate totals only the
// share of its value not covered by the lease fee, but its whole value,
// duty and taxes into the business-tax base. Value 1000, duty 10% = 100,
// business tax 5% of 1100 = 55; a fee of 250 leaves the share 0.75.
TEST_F(ItemTaxTest, LeaseItemsAddTheirUncoveredShare) {
  Roles({"IV09", "IV44", "IV36", "IV33", "IV43", "IV81", "IV19"});
  struct Case {
    const char *setting, *fee;
    bool fi68, lease, feeItems;
    double duty, value, tax, base;
  };
  const Case cases[] = {
      {"Y", "250", false, true, true, 75, 750, 41.25, 1100}, {"1", "1000", false, true, true, 0, 0, 0, 1100},
      {"", "250", true, true, true, 75, 750, 41.25, 1100},   {"", "250", false, false, false, 0, 0, 0, 0},
      {"N", "250", true, false, false, 0, 0, 0, 0},          {"Y", "", false, true, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + "/" + c.fee + (c.fi68 ? " FI68" : ""));
    entryTable->Locate("EntryNo", {Variant(std::int64_t{10892})}) ? entryTable->Delete() : void();
    SetEntry(10892, c.setting);
    editor->Switches.Set("FI68", 1, c.fi68);
    ComputeOneItem({{"F2", "1"}, {"F3", "1000"}, {"F4", "10%"}, {"F5", "38"}, {"F248", c.fee}});
    EXPECT_EQ(Field("F6"), "100.00");
    EXPECT_EQ(Field("F7"), "55.00");
    const SeparateTaxTotals& t = sums->Separate;
    EXPECT_EQ(t.SeparateItems, c.lease);
    EXPECT_EQ(t.LeaseFeeItems, c.feeItems);
    EXPECT_DOUBLE_EQ(t.DutyTotal, c.duty);
    EXPECT_DOUBLE_EQ(t.ValueTotal, c.value);
    EXPECT_DOUBLE_EQ(t.BusinessTaxTotal, c.tax);
    EXPECT_DOUBLE_EQ(t.BusinessTaxBaseTotal, c.base);
    EXPECT_DOUBLE_EQ(t.PromotionFeeTotal, 0);
  }
}

// The limits the master form asks the sum to check: the NT-dollar total
// above n million (strictly), and n items or more.
TEST_F(SumTotalsTest, SumWarnsAboveTheLimits) {
  *Global.Roles.TextRole("IV00") = "F1";
  *Global.Roles.TextRole("IV04") = "F3";
  *Global.Roles.NumberRole("EY01") = 10001;
  Summed(3, "A");
  SetEntry(10001, "10");
  struct Case {
    const char* amount;
    int items;
    const char* message;
  };
  const Case cases[] = {
      {"1000000", 3, ""},
      {"1000000.1", 3, "總金額大於 10 百萬臺幣"},
      {"1", 2, "表身項次數目超過 2 項。\r\n請檢查是否須使用濃縮表。"},
  };
  for (const Case& c : cases) {
    item->EmptyTable();
    AddRows({{"1", "", c.amount}, {"2", "", "0"}});
    editor->Switches.Set("FM45", 10, true);
    editor->Switches.Set("FM47", c.items, true);
    const std::size_t shown = ui->Texts().size();
    ASSERT_TRUE(SumTotalPass(*sums, *formula));
    const std::vector<std::string> texts = ui->Texts();
    EXPECT_EQ(texts.size() > shown ? texts.back() : "", c.message) << c.amount;
  }
}

// The import taxes of the header: totals cut to whole dollars, the small
// trade-promotion fee left blank, a deposit leaving under 5 dollars taking
// the whole tax, entry 10071 switching deposits off, and the recheck that
// corrects a total of taxes only a few dollars off its parts.
TEST_F(SumTotalsTest, ImportTaxesReachTheHeader) {
  const std::pair<const char*, const char*> fields[] = {{"IV43", "F2"}, {"IV52", "F3"}, {"IV46", "F4"}};
  for (const auto& [code, field] : fields) *Global.Roles.TextRole(code) = field;
  for (const char* code : {"EY61", "EY62", "EY69", "EY70", "EY71", "ED26", "ED27"})
    *Global.Roles.NumberRole(code) = 20000 + std::stoi(code + 2) + (code[1] == 'D' ? 100 : 0);
  Global.IEType = "I";
  Summed(2, "A");
  Summed(3, "A");
  Summed(4, "A");
  editor->Switches.Set("FI10", 0, true);
  struct Case {
    const char *duty, *fee;
    bool smallFee;
    double goodsDeposit;
    const char* noSplit;
    const char *dutyEntry, *feeEntry, *deposited, *afterDeposit;
  };
  const Case cases[] = {
      {"1234.9", "80", false, -1, "", "1,234", "", "", ""},
      {"10", "80", true, -1, "", "10", "80", "", ""},
      {"10", "101", false, -1, "", "10", "101", "", ""},
      {"10", "0", false, 996, "", "10", "", "1,000", "0"},
      {"10", "0", false, 600, "", "10", "", "600", "400"},
      {"10", "0", false, 996, "y", "10", "", "", ""},
  };
  const auto entry = [this](int no) { return Trim(ReadEntryField(*entryTable, no)); };
  for (const Case& c : cases) {
    item->EmptyTable();
    entryTable->EmptyTable();
    AddRows({{"1", c.duty, c.fee, "1000"}});
    sums->QuickSumTotal();
    Global.ValueSwitches.SmallPromotionFee = c.smallFee;
    editor->Switches.Set("FI59", 0, c.goodsDeposit >= 0);
    WriteEntryField(*entryTable, 10071, c.noSplit);
    sums->Separate = {};
    sums->Separate.GoodsTaxTotal = std::max(c.goodsDeposit, 0.0);
    sums->ComputeImportTaxes(false, EncodeDate(2026, 3, 5));
    EXPECT_EQ(entry(20069), c.dutyEntry) << c.duty << " " << c.fee;
    EXPECT_EQ(entry(20061), c.feeEntry) << c.fee;
    EXPECT_EQ(entry(20070), "1,000");
    EXPECT_EQ(entry(20126), c.deposited) << c.goodsDeposit;
    EXPECT_EQ(entry(20127), c.afterDeposit) << c.goodsDeposit;
  }
  for (const auto& [total, expected] : {std::pair{"153", "150"}, std::pair{"162", "162"}}) {
    entryTable->EmptyTable();
    WriteEntryField(*entryTable, 20069, "100");
    WriteEntryField(*entryTable, 20070, "50");
    WriteEntryField(*entryTable, 20062, total);
    sums->ComputeImportTaxes(true, EncodeDate(2026, 3, 5));
    EXPECT_EQ(entry(20062), expected) << total;
  }
  Global.ValueSwitches.SmallPromotionFee = false;
}

TEST(AppendItemNumberTest, RunsAndLists) {
  const std::pair<std::pair<const char*, int>, const char*> cases[] = {
      {{"8471.30.00.00-6 1", 2}, "8471.30.00.00-6 1-2"},
      {{"8471.30.00.00-6 1-2", 3}, "8471.30.00.00-6 1-3"},
      {{"8471.30.00.00-6 1-3", 5}, "8471.30.00.00-6 1-3,5"},
      {{"8471.30.00.00-6 1-3,5", 6}, "8471.30.00.00-6 1-3,5-6"},
  };
  for (const auto& [in, expected] : cases) EXPECT_EQ(AppendItemNumber(in.first, in.second), expected);
}

// The declaration parameters dialog's item sum runs the whole pass headless
// over a work file of the starter import master form, its items numbered
// from 2 and renumbered from 1.
class HeadlessSumTest : public test::ProgramTest {};

TEST_F(HeadlessSumTest, TheDialogsItemSumRunsThePass) {
  test::BuildStarterImportWork(Folder());
  ASSERT_FALSE(HasFatalFailure());
  // The sum's close writes the changed work file into its data file.
  InstallDataFileServices();
  const std::string mark = Global.Roles.BodyField("IV00");
  const std::string quantity = Global.Roles.BodyField("IV01");
  ASSERT_FALSE(quantity.empty());
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    for (const char* value : {"12PCS", "3SETS", "8PCS"}) {
      item.Append();
      item.FieldByName(mark).SetAsString(std::to_string(item.RecordCount() + 2));
      item.FieldByName(quantity).SetAsString(value);
      item.Post();
    }
  }
  test::ScopedHooks hooks;
  InstallSumTotalServices();
  hooks.Install(&DeclParamHooks::SumTotalItemBody, HooksOf<DeclParamHooks>().Installed().SumTotalItemBody);
  hooks.Install(&SumHooks::RenumberItems, InstalledSumHooks().RenumberItems);
  hooks.Install(&ETradePartnerHooks::SumTotalBodyType,
                HooksOf<ETradePartnerHooks>().Installed().SumTotalBodyType);
  const std::int32_t formNo = Global.WorkFormNo = 7;
  RunSumTotalItemBody("I", true, false);
  EXPECT_EQ(Global.WorkFormNo, formNo);
  EXPECT_EQ(Global.WorkDataPath, Folder() + "data/");
  Table item("Item", Global.WorkDataPath);
  item.Open();
  std::vector<std::string> marks;
  for (item.First(); !item.Eof(); item.Next()) marks.push_back(Trim(item.FieldByName(mark).AsString()));
  ASSERT_GT(marks.size(), 3u) << "the total block was written";
  EXPECT_EQ(marks[3], "T");
  // The full pass renumbers the items.
  EXPECT_EQ(marks[0] + marks[1] + marks[2], "123");
  EXPECT_FALSE(ReadEntryFieldIn(Global.WorkDataPath, 10934).empty());
  // The pass's own notes show as in the editor: here only that the test's
  // database has no unit table.
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"開啟 Unit 資料表時失敗 !"});
  EXPECT_FALSE(Global.SumPassRunning);

  // One body type summed in its work folder: no pass computes nothing, a
  // quick pass rewrites the block; the changed flags come back as they were.
  const auto rows = [] {
    Table body("Item", Global.WorkDataPath);
    body.Open();
    return body.RecordCount();
  };
  const int before = rows();
  Global.WorkFileSlots[0].Modified = false;
  Global.WorkFileSaved = true;
  Global.WorkDataPath = Folder();
  SumTotalBodyType("I", Folder() + "data/", "", 0, 0, false);
  SumTotalBodyType("I", Folder() + "data/", "", 0, 2, true);
  EXPECT_EQ(Global.WorkDataPath, Folder());
  Global.WorkDataPath = Folder() + "data/";
  EXPECT_EQ(rows(), before);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  EXPECT_TRUE(Global.WorkFileSaved);
  EXPECT_EQ(Global.WorkFormNo, formNo);
  // The sender's sum before an X101 sums the export's trade-facilitation
  // body, whose form is asked of the master form; without it nothing is
  // summed, and the sender is told.
  Global.IEType = "E";
  *Global.Roles.NumberRole("AF08") = -1;
  EXPECT_FALSE(SumX101Body());
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "公式內的 AF08 沒有定義 !");
  test::ResetDataFileServices();
}

namespace {

std::vector<std::string> ItemMarks(const std::string& table) {
  Table body(table, Global.WorkDataPath);
  body.Open();
  std::vector<std::string> marks;
  for (body.First(); !body.Eof(); body.Next())
    marks.push_back(Trim(body.FieldByName(Global.Roles.BodyField("IV00")).AsString()));
  return marks;
}

}  // namespace

// The form composer's preview table is summed in place of the items: the
// table named is computed and the item body is left as it was.
TEST_F(HeadlessSumTest, TheNamedBodyTableIsSummed) {
  test::BuildStarterImportWork(Folder());
  ASSERT_FALSE(HasFatalFailure());
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    for (const char* quantity : {"12PCS", "3PCS"}) {
      item.Append();
      item.FieldByName(Global.Roles.BodyField("IV00")).SetAsString(std::to_string(item.RecordCount() + 1));
      item.FieldByName(Global.Roles.BodyField("IV01")).SetAsString(quantity);
      item.Post();
    }
  }
  auto work = FindDatabase(Global.WorkDataPath);
  work->CopyTable("Item", *work, "PrevFrmTempDB");
  SumTotalBodyType("I", "", "PrevFrmTempDB.DB", 0, 1, false);
  EXPECT_EQ(ItemMarks("Item"), (std::vector<std::string>{"1", "2"}));
  const std::vector<std::string> preview = ItemMarks("PrevFrmTempDB");
  ASSERT_GT(preview.size(), 2u);
  EXPECT_EQ(preview[2], "T") << "the total block is written into the preview table";
}

// The item sum of the value dialogs ends as leaving the editor does: the
// summed work file is written into its data file and no longer counts as
// changed.
TEST_F(HeadlessSumTest, TheItemSumWritesTheChangedFileOnClosing) {
  test::BuildStarterImportWork(Folder());
  ASSERT_FALSE(HasFatalFailure());
  InstallDataFileServices();
  test::AddStarterItems({"1", "2"});
  TDBDInfo& slot = Global.WorkFileSlots[0];
  slot.Modified = true;
  Global.WorkFileSaved = false;
  // The starter items hold only their numbers: the save names them first.
  ui->Answer(mrYes);
  SumTotalItemBody(false);
  for (const std::string& text : ui->Texts())
    EXPECT_NE(text.find("存檔時不會保留"), std::string::npos) << text;
  EXPECT_FALSE(slot.Modified);
  EXPECT_TRUE(Global.WorkFileSaved);
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(Folder() + "A1150001.DBD")));
  test::ResetDataFileServices();
}

// A headless item sum keeps the pass's own reports: FM47's note on the
// number of items, and FM46's required-field report unless the caller
// switches it off for the run; the switch is on again afterwards.
TEST_F(HeadlessSumTest, TheItemSumShowsThePassesReports) {
  test::BuildStarterImportWork(Folder());
  ASSERT_FALSE(HasFatalFailure());
  test::AddStarterItems({"1", "2", "3"}, "BOLTS");
  {
    // Quantities give the total rows more than their mark.
    Table item("Item", Global.WorkDataPath);
    item.Open();
    for (item.First(); !item.Eof(); item.Next()) {
      item.Edit();
      item.FieldByName(Global.Roles.BodyField("IV01")).SetAsString("12PCS");
      item.Post();
    }
  }
  const auto setSwitch = [](const char* code, int parameter) {
    Table codes("CB2F0", Global.WorkMainPath);
    codes.Open();
    ASSERT_TRUE(codes.Locate("Code", {Variant(std::string(code))})) << code;
    codes.Edit();
    codes.FieldByName("FieldNo").SetAsInteger(parameter);
    codes.FieldByName("DoIt").SetAsBoolean(true);
    codes.Post();
  };
  setSwitch("FM46", 1);
  setSwitch("FM47", 1);
  {
    Table fields("CB24", Global.WorkMainPath);
    fields.Open();
    test::AppendRow(fields, {{"FormNo", Global.Roles.EntryField("AF00")},
                             {"FieldNo", 93},
                             {"FieldName", "REQUIRED"},
                             {"Type", "I"},
                             {"IsM", true}});
  }
  test::ScopedHooks hooks;
  InstallSumTotalServices();
  hooks.Install(&SumHooks::RenumberItems, InstalledSumHooks().RenumberItems);
  for (const bool keepRequiredCheck : {true, false}) {
    const std::size_t shown = ui->Texts().size();
    SumTotalItemBody(keepRequiredCheck);
    bool counted = false, required = false;
    for (std::size_t i = shown; i < ui->Texts().size(); ++i) {
      counted = counted || ui->Texts()[i].find("表身項次數目超過") != std::string::npos;
      required = required || ui->Texts()[i].find("[REQUIRED] 必須要有資料") != std::string::npos;
    }
    EXPECT_TRUE(counted) << keepRequiredCheck;
    EXPECT_EQ(required, keepRequiredCheck);
    Global.WorkFileSlots[0].Modified = false;
  }
}

// Without the default form of the body the run goes on with form 0, which
// has no fields: after the warning nothing is summed.
TEST_F(HeadlessSumTest, WithoutTheDefaultFormNothingIsSummed) {
  test::BuildStarterImportWork(Folder());
  ASSERT_FALSE(HasFatalFailure());
  test::AddStarterItems({"1", "2"}, "BOLTS");
  *Global.Roles.NumberRole("AF00") = 0;
  SumTotalBodyType("I", "", "", 0, 1, false);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts().front(), "公式內的 AF00 沒有定義 !");
  EXPECT_EQ(ItemMarks("Item"), (std::vector<std::string>{"1", "2"}));
}

// The fee dialog's recomputation lists the header's fee lines under the
// invoice total by FI34, and changes nothing with FI34 off or suspended.
TEST_F(HeadlessSumTest, ExtraFeesFollowTheHeadersFeeList) {
  test::BuildStarterImportWork(Folder());
  ASSERT_FALSE(HasFatalFailure());
  *Global.Roles.NumberRole("EZ42") = 10142;
  *Global.Roles.TextRole("IV58") = "F4";
  *Global.Roles.TextRole("IV08") = "F7";
  {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    std::string line = "+ FREIGHT";
    line.resize(33, ' ');
    WriteEntryField(entry, 10142, line + "100\r\n");
  }
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    for (const char* mark : {"1", "T", "T"}) {
      item.Append();
      item.FieldByName("F1").SetAsString(mark);
      item.Post();
    }
  }
  const auto descriptions = [] {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    std::vector<std::string> texts;
    for (item.First(); !item.Eof(); item.Next()) texts.push_back(Trim(item.FieldByName("F4").AsString()));
    return texts;
  };
  const std::vector<std::string> before = descriptions();
  const auto setFI34 = [](bool on) { test::SetStarterSwitch("FI34", 180, on); };
  setFI34(false);
  RecalcExtraFees();
  EXPECT_EQ(descriptions(), before);
  setFI34(true);
  Global.SuspendFormular = "FI34";
  RecalcExtraFees();
  EXPECT_EQ(descriptions(), before);
  Global.SuspendFormular.clear();
  RecalcExtraFees();
  const std::vector<std::string> after = descriptions();
  ASSERT_GT(after.size(), 3u);
  EXPECT_EQ(after[3], "FREIGHT");
  EXPECT_EQ(Global.WorkDataPath, Folder() + "data/");
}

}  // namespace
}  // namespace vyr
