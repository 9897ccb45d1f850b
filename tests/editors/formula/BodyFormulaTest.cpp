/*
 * Runs formula texts against rows of an item table and checks the fields, messages and operation
 * calls that result. A text is split into statements: numbered operations, assignments, IF parts
 * and named blocks. The fixture's OtherOperation callback records the operations passed on to it,
 * while others, such as #1, #3 or #6, are checked by what they write to the row. Statements work
 * on the item table's current row, so tests set the record number before a run. Operations find
 * their fields through Global.Roles, which has to be filled first.
 */
#include "editors/formula/BodyFormula.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/text/CodeTexts.h"
#include "editors/BodyFixture.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/formula/UnitConversions.h"
#include "platform/db/Catalogue.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"

namespace vyr {

using namespace literals;
namespace {

class BodyFormulaTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    formula = std::make_unique<BodyFormula>(*editor);
    // Writes a call down as its number, then any text after a comma, then the arguments that were
    // given, counted from 1. "#41(,,14)" becomes "41 n3=14", so an omitted argument differs from a
    // given one.
    formula->OtherOperation = [this](BodyFormula& f, int number, const std::string& text) {
      std::string call = std::to_string(number);
      if (!text.empty()) call += "," + text;
      for (int i = 0; i < 4; ++i)
        if (f.Args.Given(i))
          call += " n" + std::to_string(i + 1) + "=" + f.Args.Text[static_cast<std::size_t>(i)];
      calls.push_back(call);
    };
  }
  void TearDown() override {
    // The formula was built on *editor, so it goes before the base fixture takes its own things
    // down.
    formula.reset();
    BodyFixture::TearDown();
  }
  // Starts from an empty list, so the result holds the calls of this run alone. Calling
  // formula->RunFormular directly leaves the list as it was.
  std::vector<std::string> Run(const std::string& text) {
    calls.clear();
    formula->RunFormular(text);
    return calls;
  }

  std::unique_ptr<BodyFormula> formula;
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(BodyFormulaTest, StatementsRunInOrderByTheirPrefixesAndModes) {
  // F3 is 1 in the first row and 0 in the second, so the same IF text takes its THEN part on one
  // row and its ELSE part on the other.
  AddRows({{"1", "", "1"}, {"2", "", "0"}});
  EXPECT_EQ(Run("#41;#19"), (Calls{"41", "19"}));
  // After the word IF the semicolons belong to the branch: THEN holds both #41 and #19, and #42 is
  // left for ELSE. The #41 before the IF is a statement of its own, hence 41 twice.
  EXPECT_EQ(Run("#41; IF [3]>0 THEN #41;#19 ELSE #42"), (Calls{"41", "41", "19"}));
  item->SetRecNo(2);
  EXPECT_EQ(Run("IF [3]>0 THEN #41;#19 ELSE #42"), (Calls{"42"}));
  // Only the word IF makes the rest one statement: "IF(" is cut at ";".
  EXPECT_EQ(Run("IF([3]>0) THEN #41;#19"), (Calls{"19"}));
  EXPECT_EQ(Run("#41(,,14)"), (Calls{"41 n3=14"}));
  EXPECT_EQ(Run("#41(12,13,14,15,16)"), (Calls{"41 n1=12 n2=13 n3=14 n4=15"}));
  EXPECT_EQ(Run("#38,5,1"), (Calls{"38,5,1"}));
  // A statement without a usable operation number is passed over silently, and the ones after it
  // still run.
  EXPECT_EQ(Run("#x;#0;junk;@20"), (Calls{"20"}));

  // With the memo on, an operation that has run is not run again, neither in the same text nor in
  // a later one, until ClearMemo. That is why the second text yields just 44.
  formula->MemoOn = true;
  EXPECT_EQ(Run("#41;#41"), (Calls{"41"}));
  EXPECT_EQ(Run("#41;#44"), (Calls{"44"}));
  formula->ClearMemo();
  EXPECT_EQ(Run("#41"), (Calls{"41"}));
  formula->MemoOn = false;

  // The sum pass skips statements marked "@". The current row is still 2, where [3]=0 holds, so it
  // is the mark and not the condition that keeps #41 from running.
  Global.SumPassRunning = true;
  EXPECT_EQ(Run("#39;@20;@IF [3]=0 THEN #41;#39"), (Calls{"39"}));
  Global.SumPassRunning = false;
  formula->DollarRerun = true;
  // A "$IF" part's statements get their "$": "#19" becomes "$#19" and runs
  // nothing, "@20" stays skipped, a bare assignment runs.
  EXPECT_EQ(Run("#44;$44;$IF [3]=0 THEN #19;$42;@20;[2]:=\"X\""), (Calls{"44", "42"}));
  EXPECT_EQ(Trim(At(2, 2)), "X");
  // A blank after ";" changes nothing: the assignment runs all the same.
  EXPECT_EQ(Run("$IF [3]=0 THEN $42; [2]:=\"Y\""), (Calls{"42"}));
  EXPECT_EQ(Trim(At(2, 2)), "Y");
  EXPECT_EQ(Run("IF [3]=0 THEN $10"), Calls{});
  formula->DollarRerun = false;

  // Total and heading rows run nothing.
  item->Edit();
  item->FieldByName("F1").SetAsString("T");
  item->Post();
  EXPECT_EQ(Run("#41"), Calls{});
  // Every formula run makes the tariff-validity warning due again.
  editor->AfterScrollFromScroll = false;
  Run("#41");
  EXPECT_TRUE(editor->AfterScrollFromScroll);
}

TEST_F(BodyFormulaTest, AssignmentsWriteFormattedNumbersAboveZero) {
  // Width 12 with 4 places for the unit and 2 decimals: 6 becomes "    6.00" in 8 places, followed
  // by "PCS " in 4.
  DefineField(12, "R", 12, 4, 2, "PCS");
  DefineField(9, "r", 10, 0, 0);
  // A blank F1 continues the item above, so rows 1 to 3 form item 1 and row 4 starts item 2.
  AddRows({{"1", "", "", "", "", "", "", "", "", "2", "3", ""},
           {"", "", "", "", "", "", "", "", "", "4 KGM", "5", ""},
           {"", "", "", "", "", "", "", "", "", "0", "7", ""},
           {"2", "", "", "", "", "", "", "", "", "9", "9", ""}});
  Run("[12]=[10]*[11]");
  EXPECT_EQ(At(1, 12), "    6.00PCS ");
  item->SetRecNo(3);
  // 0 x 7 gives 0, and "=" writes only results above zero, so the field stays empty instead of
  // showing 0.00PCS.
  Run("[12]=[10]*[11]");
  EXPECT_EQ(At(3, 12), "");
  item->SetRecNo(3);
  Run("[9]=[11]-[10]*3");
  EXPECT_EQ(At(3, 9), "         7");
  item->SetRecNo(2);
  // "+1" aims at the row below: 4 x 5 x 2 = 40 goes to row 3. The second statement stays on row 2,
  // where the header entry <10071> adds nothing: 4 + 0 + 2 = 6. "4 KGM" counts as 4 in both.
  Run("#50,[12,+1]=[10]*[11]*2;#51,[12]=[10]+<10071>+2");
  EXPECT_EQ(At(3, 12), "   40.00PCS ");
  EXPECT_EQ(At(2, 12), "    6.00PCS ");
  item->SetRecNo(2);
  // A quoted unit behind the expression takes the place of the field's own PCS.
  Run("[12]=[10]*2\"SET\"");
  EXPECT_EQ(At(2, 12), "    8.00SET ");
  item->SetRecNo(2);
  // ":=" joins texts and stores them as they are, without the field's number layout.
  Run("[12]:=\"NO.\"+[11]");
  EXPECT_EQ(At(2, 12), "NO.5");
  // The sum over the item lands in its first row.
  item->SetRecNo(3);
  // Started from row 3, the sum still covers the whole item: 2 x 3 + 4 x 5 + 0 x 7 = 26. Row 4
  // belongs to the next item, so its 81 is left out, and the cursor comes back to row 3.
  Run("[12]=" + "Σ("_b5 + "[10]*[11])");
  EXPECT_EQ(item->RecNo(), 3);
  EXPECT_EQ(At(1, 12), "   26.00PCS ");
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(BodyFormulaTest, BadAssignmentsAndRunawayBlocksStopWithAMessage) {
  AddRows({{"1", "", "", "", "", "", "", "", "", "2", "3", "x"}});
  Run("[12]==[10]");
  Run("[12]=[10]*/2");
  // A field number too large to be a field writes nothing and raises no message; the two messages
  // counted below come from the two runs before.
  Run("[99999999999,1]=5;[12]=[99999999999,1]*5");
  EXPECT_EQ(At(1, 12), "x");
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_NE(ui->Texts()[0].find("沒有等式符號 = 或 := 。"), std::string::npos);
  EXPECT_NE(ui->Texts()[1].find("運算式語法錯誤 !"), std::string::npos);

  // The callback fills in a block's lines and returns whether the name is known. Ping and Pong
  // call each other without end, so only the depth limit stops them.
  formula->ReadBlock = [](const std::string& name, std::vector<std::string>& lines) {
    if (name == "Ping") lines = {"* calls Pong", "#39;{Pong}"};
    if (name == "Pong") lines = {"{Ping}"};
    return name == "Ping" || name == "Pong";
  };
  Run("{Ping};{Missing}");
  // Just Ping records a call, and it takes every second level, hence half the depth limit. The
  // limit gives one message, and the unknown block gives none.
  EXPECT_EQ(calls.size(), static_cast<std::size_t>(BodyFormula::kMaxBlockDepth / 2));
  ASSERT_EQ(ui->Messages().size(), 3u);
  // The sum pass stays silent.
  Global.SumPassRunning = true;
  Run("[12]==[10];{Ping}");
  EXPECT_EQ(ui->Messages().size(), 3u);
}

TEST_F(BodyFormulaTest, BlocksRunTheirLinesAsStatements) {
  DefineField(12, "R", 12, 4, 0);
  AddRows({{"1", "", "1", "", "", "", "", "", "", "2", "3", ""}});
  formula->ReadBlock = [](const std::string& name, std::vector<std::string>& lines) {
    // A block line is split like any formula text, and a line starting with "*" is skipped. F3 is
    // 1, so the IF stores 2 + 3 = 5 and runs #41, while #44 in its ELSE part does not run.
    lines = {"* comment", "@43", "IF [3]>0 THEN [12]=[10]+[11];#41 ELSE #44", "#19;#42"};
    return name == "Calc";
  };
  Run("#54,{Calc}");
  EXPECT_EQ(calls, (Calls{"43", "41", "19", "42"}));
  EXPECT_EQ(Trim(At(1, 12)), "5");
}

TEST_F(BodyFormulaTest, OperationsOnCodesCopiesAndTexts) {
  Global.Roles.IV[25] = "F5";
  Global.Roles.IV[9] = "F6";
  Global.Roles.IV[1] = "F7";
  Global.Roles.IV[33] = "F8";
  AddRows(
      {{"1", "", "", "", "7318120000", "12 PCS", "5 SET", "", "", "", "", ""}, {"", "", "", "", "", "0"}});
  Run("#3;#7;#27(1,6);#34(3,0,ABC);#34(4,1,XY,2)");
  EXPECT_EQ(At(1, 5), "7318.12.00.00-9");
  // #7 takes the number from F6 and the unit from F7: "12 PCS" beside "5 SET" gives 12SET. On row
  // 2 the quantity is 0 and F7 stays empty.
  EXPECT_EQ(Trim(At(1, 7)), "12SET");
  EXPECT_EQ(At(1, 8), "31");
  EXPECT_EQ(At(1, 3), "ABC");
  EXPECT_EQ(At(1, 4), "");
  item->SetRecNo(2);
  Run("#34(3,0,ABC);#34(3,10,DEF);#7");
  EXPECT_EQ(At(2, 3), "DEF");
  EXPECT_EQ(At(2, 7), "");
}

// A formatted tariff code that does not fit its field is refused by the
// field's name and stays as typed, where cutting it would leave another code.
TEST_F(BodyFormulaTest, TariffCodeTooWideForItsFieldIsRefused) {
  Global.Roles.IV[25] = "F5";
  AddRows({{"1", "", "", "", "82077000006"}, {"2", "", "", "", "820770"}});
  // The formatted code 8207.70.00.00-6 has 15 characters: it just fits the first width and is one
  // too long for the second. The short 8207.70 fits both.
  for (const int width : {15, 14}) {
    SCOPED_TRACE(width);
    cb22->EmptyTable();
    DefineField(5, "L", width, 0, 0);
    cb22->First();
    cb22->Edit();
    cb22->FieldByName("FieldName").SetAsString("稅則號別"_b5);
    cb22->Post();
    // The editor keeps field attributes it has read, so they must be dropped after the field is
    // redefined, or the second round would still work with width 15.
    editor->ClearAttributeCache();
    const std::size_t before = ui->Texts().size();
    item->SetRecNo(1);
    // The first round left the formatted code in this row, so the typed one is put back before the
    // next.
    editor->SetFieldText("F5", "82077000006");
    formula->RunFormular("#3");
    item->SetRecNo(2);
    formula->RunFormular("#3");
    EXPECT_EQ(Trim(At(2, 5)), "8207.70");
    if (width == 15) {
      EXPECT_EQ(Trim(At(1, 5)), "8207.70.00.00-6");
      EXPECT_EQ(ui->Texts().size(), before);
    } else {
      EXPECT_EQ(Trim(At(1, 5)), "82077000006");
      ASSERT_EQ(ui->Texts().size(), before + 1);
      EXPECT_NE(ui->Texts().back().find("[稅則號別] 欄位長度只有 14 個字，放不下 8207.70.00.00-6"),
                std::string::npos)
          << ui->Texts().back();
    }
  }
}

TEST_F(BodyFormulaTest, TariffCodesMapToHs2007AndQuantitiesGiveNetWeights) {
  TableDef map;
  map.Name = "HS02To07";
  map.Field("Code2002", FieldKind::String, 11).Field("Code2007", FieldKind::String, 11);
  FindDatabase(Folder())->CreateTable(map);
  FindDatabase(Folder())->CreateTable(*TableCatalogue().Find("Qty2NetW"));
  Table hs("HS02To07", Folder()), weights("Qty2NetW", Folder());
  hs.Open();
  weights.Open();
  // 1111111111 has one successor and is replaced without a question. 3333333333 has two, so the
  // user has to choose.
  for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"1111111111", "2222222222"}, {"3333333333", "4444444444"}, {"3333333333", "5555555555"}}) {
    hs.Append();
    hs.FieldByName("Code2002").SetAsString(from);
    hs.FieldByName("Code2007").SetAsString(to);
    hs.Post();
  }
  weights.Append();
  weights.FieldByName("QtyUnit").SetAsString("SET");
  weights.FieldByName("Weight").SetAsFloat(1.5);
  weights.Post();
  formula->HsMapDatabase = Folder();
  formula->Qty2NetWTable = &weights;
  Global.Roles.IV[25] = "F5";
  Global.Roles.IV[9] = "F6";
  Global.Roles.IV[24] = "F7";
  AddRows({{"1", "", "", "", "1111.11.11.11", "4 SET"},
           {"2", "", "", "", "3333333333", "2 PCS"},
           {"3", "", "", "", "82077000006", ""}});

  test::ScopedHooks hooks;
  int asked = 0;
  // Stands in for the dialog: it checks the candidates offered and picks the second. The answer
  // kDialogOKRemember makes the choice hold for later rows, so asked stays at 1 when the same code
  // is put back below.
  hooks.Install(&BodyToolHooks::HsMap, [&asked](HsMapDialog& d) {
    ++asked;
    EXPECT_EQ(d.Candidates, "\"4444444444\",\"5555555555\"");
    d.Chosen = "5555555555";
    return kDialogOKRemember;
  });
  formula->RunFormular("#3(1);#5(,,1)");
  EXPECT_EQ(Trim(At(1, 5)), "2222.22.22.22-" + CCCCodeCheckDigit("2222222222"));
  // The weight table has 1.5 for SET, so 4 SET weigh 6 KGM, stored with a leading "+". It has no
  // line for PCS, so row 2 gets no weight.
  EXPECT_EQ(Trim(At(1, 7)), "+6KGM");
  item->SetRecNo(2);
  formula->RunFormular("#3(1);#5");
  item->SetRecNo(2);
  editor->SetFieldText("F5", "3333333333");
  formula->RunFormular("#3(1)");
  EXPECT_EQ(Trim(At(2, 5)), "5555.55.55.55-" + CCCCodeCheckDigit("5555555555"));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(At(2, 7), "");
  // A code with its check digit is not in the map: it keeps its dots.
  item->SetRecNo(3);
  formula->RunFormular("#3(1)");
  EXPECT_EQ(Trim(At(3, 5)), "8207.70.00.00-6");
}

TEST_F(BodyFormulaTest, AmountsAreQuantityTimesPriceByTheHeaderRatios) {
  Global.Roles.IV[1] = "F6";
  Global.Roles.IV[2] = "F7";
  Global.Roles.IV[4] = "F8";
  Global.Roles.IV[11] = "F9";
  Global.UseDOZ = true;
  struct Case {
    const char *quantity, *price, *amount;
    double percentage, m;
    const char* expected;
  };
  // In dozen notation 10.06 DZN is 10 dozen and 6 pieces, or 10.5 dozen, and times 2 gives 21. The
  // ratios turn 3 x 2 into 6 x 1.1 / 2 = 3.3. An amount of 0 is computed anew, but -5, ABC and +6
  // stay as typed, and a row without a price loses its amount.
  const Case cases[] = {
      {"10.06 DZN", "2", "", 1, 1, "21"}, {"3", "2", "-5", 1, 1, "-5"},  {"3", "", "6", 1, 1, ""},
      {"3", "2", "ABC", 1, 1, "ABC"},     {"3", "2", "", 1.1, 2, "3.3"}, {"3", "2 KGS", "0", 1, 1, "6"},
      {"", "2", "+6", 1, 1, "+6"},
  };
  for (const Case& c : cases) {
    item->Append();
    item->FieldByName("F6").SetAsString(c.quantity);
    item->FieldByName("F7").SetAsString(c.price);
    item->FieldByName("F8").SetAsString(c.amount);
    item->Post();
    formula->Params.Percentage = c.percentage;
    formula->Params.MRatio = c.m;
    formula->RunFormular("#1");
    EXPECT_EQ(Trim(item->FieldByName("F8").AsString()), c.expected) << c.quantity << " x " << c.price;
  }
  // A row that gets an amount and has no row mark becomes a note row.
  EXPECT_EQ(At(1, 1), "N");
  EXPECT_EQ(At(2, 1), "");
  // A quantity field without the dozen notation holds plain dozens.
  DefineField(6, "R", 14, 4, 2);
  cb22->Edit();
  // Switched off for this field alone while Global.UseDOZ stays on: 10.06 is now a plain decimal
  // number, and 10.06 x 2 = 20.12.
  cb22->FieldByName("UseDOZ").SetAsBoolean(false);
  cb22->Post();
  editor->ClearAttributeCache();
  item->EmptyTable();
  AddRows({{"", "", "", "", "", "10.06 DZN", "2", ""}});
  formula->Params.Percentage = formula->Params.MRatio = 1;
  formula->RunFormular("#1");
  EXPECT_EQ(Trim(At(1, 8)), "20.12");
}

TEST_F(BodyFormulaTest, RateAmountsCopiesAndDutyValues) {
  Global.Roles.IV[9] = "F6";
  Global.Roles.IV[2] = "F7";
  Global.Roles.IV[23] = "F11";
  Global.Roles.IV[12] = "F12";
  Global.Roles.IV[44] = "F10";
  const std::pair<const char*, int> entries[] = {{"EY24", 10024}, {"EY09", 10009}, {"EY02", 10002},
                                                 {"EY03", 10003}, {"EY66", 10066}, {"EY01", 10001}};
  for (const auto& [code, entryNo] : entries) *Global.Roles.NumberRole(code) = entryNo;
  SetEntry(10024, "CIF");
  SetEntry(10009, "100");
  SetEntry(10002, "5");
  SetEntry(10003, "5");
  SetEntry(10066, "110");
  SetEntry(10001, "30");
  AddRows({{"1", "", "abc", "", "", "10", "2", "", "", "", "2.5", ""}});
  // #4 computes 10 x 2.5 x 30 = 750 into F12. With the argument 1 the result is 375, half of that,
  // MRatio being 2.
  formula->Params.Rate = 30;
  formula->Params.MRatio = 2;
  formula->RunFormular("#4;#28");
  EXPECT_EQ(Trim(At(1, 12)), "750");
  EXPECT_EQ(Trim(At(1, 10)), "600");
  formula->RunFormular("#4(1)");
  EXPECT_EQ(Trim(At(1, 12)), "375");

  // #8 copies the field the user is in to the field named by its argument. A target that already
  // has text is kept, so xyz does not replace abc; with 1 and 2 added it is overwritten with the
  // first two characters.
  editor->CurFieldName = "F3";
  formula->RunFormular("#8(4)");
  EXPECT_EQ(At(1, 4), "abc");
  item->SetRecNo(1);
  editor->SetFieldText("F3", "xyz");
  formula->RunFormular("#8(4)");
  EXPECT_EQ(At(1, 4), "abc");
  formula->RunFormular("#8(4,1,2)");
  EXPECT_EQ(At(1, 4), "xy");
}

TEST_F(BodyFormulaTest, StatisticalQuantitiesByUnitRulesAndRatios) {
  FindDatabase(Folder())->CreateTable(*TableCatalogue().Find("CCCode"));
  test::CreateCCCRatioTable(Folder());
  Table codes("CCCode", Folder()), ratios("CCCRatio", Folder());
  codes.Open();
  ratios.Open();
  auto code = [&](const char* cc, const char* sq) {
    codes.Append();
    codes.FieldByName("CCCode").SetAsString(cc);
    codes.FieldByName("SQUnit").SetAsString(sq);
    codes.FieldByName("StartDate").SetAsDateTime(EncodeDate(2020, 1, 1));
    codes.Post();
  };
  code("6109100000", "PCE");
  code("7208100000", "TNE");
  ratios.Append();
  // Here the CCCode column holds a statistical unit instead of a tariff code. The line says that
  // one SET makes 3 PCE, so 4 SET become 12PCE.
  ratios.FieldByName("CCCode").SetAsString("PCE");
  ratios.FieldByName("QTY").SetAsString("SET");
  ratios.FieldByName("Rate").SetAsFloat(3);
  ratios.Post();
  formula->CCCodeTable = &codes;
  formula->CCCRatioTable = &ratios;
  Global.Roles.IV[25] = "F5";
  Global.Roles.IV[9] = "F6";
  Global.Roles.IV[24] = "F7";
  Global.Roles.IV[27] = "F8";
  Global.Roles.IY[5] = "F9";
  Global.Roles.IY[6] = "F10";
  struct Case {
    const char *code, *quantity, *weight, *yesNo, *rowRatio, *statement, *expected;
  };
  // With "N" and a row ratio the weight counts: 9 KGM x 0.5 = 4.5. For TNE 2500 KGM become 2.5,
  // and #6(0,0) turns 5 dozen into 60 pieces. A code missing from the table takes its weight with
  // #6(1,0), and stays empty when there is none.
  const Case cases[] = {
      {"6109100000", "5 DZN", "", "", "", "#6", "5PCE"},  // no ratio: the quantity as it stands
      {"6109100000", "5 DZN", "", "", "", "#6(0,0)", "60PCE"},
      {"6109100000", "4 SET", "", "", "", "#6", "12PCE"},
      {"6109100000", "4 SET", "", "", "", "#6(0,1)", "12PCE"},
      {"6109100000", "4 SET", "9 KGM", "N", "0.5", "#6", "4.5PCE"},
      {"7208100000", "2 PCE", "2500 KGM", "", "", "#6(0,0)", "2.5TNE"},
      {"9999999999", "2 PCE", "7 KGM", "", "", "#6(1,0)", "7KGM"},
      {"9999999999", "2 PCE", "", "", "", "#6", ""},
  };
  for (const Case& c : cases) {
    // The ratio cache is shared beyond this test, so it is emptied before each case and once more
    // at the end.
    ClearCCCRatioCache();
    item->Append();
    item->FieldByName("F5").SetAsString(c.code);
    item->FieldByName("F6").SetAsString(c.quantity);
    item->FieldByName("F7").SetAsString(c.weight);
    item->FieldByName("F9").SetAsString(c.yesNo);
    item->FieldByName("F10").SetAsString(c.rowRatio);
    item->Post();
    // Without remembered values the row counts as changed and #6 computes it. With them, as in the
    // last check below, a typed quantity would be kept.
    editor->RowEntryValues.clear();
    formula->RunFormular(c.statement);
    EXPECT_EQ(Trim(item->FieldByName("F8").AsString()), c.expected) << c.statement << " " << c.quantity;
  }
  // A statistical quantity the user typed on an unchanged row stays.
  item->Edit();
  item->FieldByName("F8").SetAsString("99PCE");
  item->Post();
  editor->RememberRowEntryValues();
  formula->RunFormular("#6");
  EXPECT_EQ(Trim(item->FieldByName("F8").AsString()), "99PCE");
  ClearCCCRatioCache();
}

}  // namespace
}  // namespace vyr
