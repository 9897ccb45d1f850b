// The decisions of the combined declaration's parameters dialog on a work
// data folder with a header table.
#include "shell/declparams/SetImportExportModel.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

#include "DeclParamsTestFolder.h"
#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "platform/db/Catalogue.h"
#include "platform/system/DateTime.h"
#include "shell/declparams/DeclParamHooks.h"
#include "shell/declparams/DeclTypeService.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Runs the model without a window: a test sets the box texts, calls the method a box or button
// would call, and reads the boxes or the header table afterwards.
class SetImportExportModelTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // Must come before the Put calls, which look up the entry numbers given out here. They follow
    // the list: EY00 is 20000, EY01 20001, EY02 20002.
    test::PrepareDeclParamsFolder(Folder(), {"EY00", "EY01", "EY02", "EY03", "EY09", "EY21", "EY23", "EY24",
                                             "EY25", "EY26", "EY27", "EY30", "EY32", "EY33", "EY34", "EY35",
                                             "EY48", "EY63", "EY65", "EY97", "EZ29", "EZ33", "EZ42"});
    Put("EY00", "USD");
    Put("EY01", "30");
    Put("EY48", "USD1,000");
    Put("EY24", "CIF");
  }
  int Role(const char* code) const { return Global.Roles.EntryField(code); }
  // Put and Get go straight to the header table, past the model, so Get shows what was really
  // stored.
  void Put(const char* code, const std::string& text) { WriteEntryFieldIn(Folder(), Role(code), text); }
  std::string Get(const char* code) const { return ReadEntryFieldIn(Folder(), Role(code)); }

  SetImportExportModel model;
};

TEST_F(SetImportExportModelTest, ShowFillsTheBoxesAndOKWritesAChangedValue) {
  model.Create();
  model.Show();
  EXPECT_TRUE(Global.ValueParamsDialogFilled);
  EXPECT_EQ(model.Import.Currency, "USD");
  EXPECT_EQ(model.Import.CurrencyRate, "30");
  model.Import.Freight = "USD100";
  // nil in the fee box is stored as 0, the same rule as FeeBoxOnOK.
  model.Import.AppPlusFee = "nil";
  model.Accept();
  EXPECT_EQ(Get("EY02"), "USD100");
  EXPECT_EQ(Get("EY25"), "0");
}

TEST_F(SetImportExportModelTest, BillOfLadingFreightAndInsuranceRate) {
  model.Show();
  model.Import.AWBCurrency = "EUR";
  model.Import.AWBCurrencyRate = "33";
  model.Import.AWBFreight = "100";
  // Leaving the box first puts the currency in front of the amount, then converts it: 100 x 33 /
  // 30 = 110.
  model.AWBFreightLeft();
  EXPECT_EQ(model.Import.AWBFreight, "EUR100");
  EXPECT_EQ(model.Import.Freight, "USD110");

  // Insurance on FOB terms is (invoice + freight) x rate.
  model.Import.PriceCondition = "FOB";
  model.Import.Freight = "USD100";
  model.Import.InsuranceRate = "0.0011";
  model.Import.Insurance = "";
  // The invoice value comes from EY48: (1,000 + 100) x 0.0011 = 1.21.
  model.InsuranceInputsChanged();
  EXPECT_EQ(model.Import.Insurance, "USD1.21");
}

TEST_F(SetImportExportModelTest, SumTotalRunsTheItemSumForBothHalves) {
  std::vector<std::string> calls;
  test::ScopedHooks hooks;
  // Replaces the real item sum and notes the type and the check flag of each run. The list is
  // declared before the hooks, so it outlives them.
  hooks.Install(&DeclParamHooks::SumTotalItemBody, [&](const std::string& type, bool, bool check) {
    calls.push_back(type + (check ? "+" : "-"));
  });
  Global.IEType = "T";
  model.Show();
  model.SumTotal(true);
  // The export half is summed first, then the import half, both with the check passed on.
  EXPECT_EQ(calls, (std::vector<std::string>{"E+", "I+"}));
  // The sum switches the declaration type for each half. The combined type must be back
  // afterwards, and the export field map must not stay active, or later reads would use the wrong
  // fields.
  EXPECT_EQ(Global.IEType, "T");
  EXPECT_NE(Global.Roles.FieldMapMode, "E");
  // With no calculation the button does nothing.
  calls.clear();
  model.Import.NoCalculate = true;
  model.SumTotal(true);
  EXPECT_TRUE(calls.empty());
}

TEST_F(SetImportExportModelTest, ExportInsuranceButtonAndOtherCurrency) {
  model.Show();
  model.Export.Currency = "USD";
  model.Export.PriceCondition = "CIF";
  model.Export.CheckAmount = "USD10,045";
  // CIF takes the insurance out of the amount: 10,045 / 1.0045 x 0.0045 = 45.
  model.ExportInsuranceButton();
  EXPECT_EQ(model.Export.Insurance, "USD45");
  model.Export.PriceCondition = "FOB";
  model.Export.Insurance = "USD1";
  // FOB gives no insurance, and that zero must not overwrite the amount already in the box.
  model.ExportInsuranceButton();
  EXPECT_EQ(model.Export.Insurance, "USD1");
  // NIL typed as the insurance value is copied into the insurance.
  model.Export.InsuranceValue = "nil";
  model.ExportInsuranceCurrencyLeft(true);
  EXPECT_EQ(model.Export.Insurance, "NIL");
  EXPECT_EQ(model.Export.InsuranceValue, "NIL");
}

TEST_F(SetImportExportModelTest, ExportAmountBoxesByTheirZeroRule) {
  model.Show();
  model.Export.Currency = "USD";
  model.Export.Freight = "0";
  // The method formats the box it is given in place, and the zero rule depends on which box that
  // is: the freight keeps 0, while the check amount is emptied.
  model.ExportAmountLeft(model.Export.Freight);
  EXPECT_EQ(model.Export.Freight, "0");
  model.Export.CheckAmount = "0";
  model.ExportAmountLeft(model.Export.CheckAmount);
  EXPECT_EQ(model.Export.CheckAmount, "");
  model.Export.PlusFee = "Nil";
  model.ExportAmountLeft(model.Export.PlusFee);
  EXPECT_EQ(model.Export.PlusFee, "NIL");
  model.Export.CheckAmount = "1234";
  model.ExportAmountLeft(model.Export.CheckAmount);
  EXPECT_EQ(model.Export.CheckAmount, "USD1,234");
}

TEST_F(SetImportExportModelTest, BlankDeclarationDateTakesToday) {
  model.Show();
  model.Import.AppDate = "";
  // Entering the blank box fills in a date. Entering it again below must leave that date alone.
  model.AppDateEntered();
  EXPECT_FALSE(model.Import.AppDate.empty());
  const std::string today = model.Import.AppDate;
  model.AppDateEntered();
  EXPECT_EQ(model.Import.AppDate, today);
  // A text that is no date stays as typed.
  model.Import.AppDate = "xx";
  model.AppDateLeft();
  EXPECT_EQ(model.Import.AppDate, "xx");
}

TEST_F(SetImportExportModelTest, DeclarationTypeFromTheCodeTable) {
  // A small code table in which S1 appears twice, once for import and once for export, so a search
  // by code alone could find the wrong row.
  TableDef def;
  def.Name = "VYR0242";
  def.Field("Code", FieldKind::String, 4)
      .Field("IEType", FieldKind::String, 1)
      .Field("CName", FieldKind::String, 40)
      .Field("Service", FieldKind::String, 1);
  // The work folder is the main database too.
  DatabaseParams params;
  params.Folder = Folder();
  // The lookup goes through the main database, so the work folder is registered under that name
  // before the table is made.
  RegisterDatabase("VYR", params);
  test::CreateWorkTable(Folder(), def);
  Table table;
  table.SetDatabaseName(Folder());
  table.SetTableName("VYR0242");
  table.Open();
  for (const auto& [code, type, name, service] :
       {std::tuple{"G1", "I", "GOODS", "N"}, std::tuple{"S1", "I", "SERVICE", "Y"},
        std::tuple{"S1", "E", "X", "N"}}) {
    table.Append();
    table.FieldByName("Code").SetAsString(code);
    table.FieldByName("IEType").SetAsString(type);
    table.FieldByName("CName").SetAsString(name);
    table.FieldByName("Service").SetAsString(service);
    table.Post();
  }
  table.Close();
  model.Show();
  Global.ValueSwitches.FI27 = false;
  model.Import.AppType = "s1";
  // The argument is the type before the edit. The typed s1 is put in capitals, then the import row
  // gives the name SERVICE rather than X, and its Service value Y turns the switch on.
  model.AppTypeLeft("G1");
  EXPECT_EQ(model.Import.AppType, "S1");
  EXPECT_EQ(model.TypeName, "SERVICE");
  EXPECT_TRUE(Global.ValueSwitches.FI27);
  // An unknown type keeps both; the OK saves the name into 16002.
  model.Import.AppType = "ZZ";
  model.AppTypeLeft("S1");
  EXPECT_EQ(model.TypeName, "SERVICE");
  EXPECT_TRUE(Global.ValueSwitches.FI27);
}

TEST(DeclTypeService, FoundTypeSetsNameAndSwitchUnknownKeepsThemButD5Clears) {
  std::string name = "OLD";
  bool service = true;
  ApplyDeclTypeService("G1", DeclTypeRow{"NAME", false}, name, service);
  EXPECT_EQ(name, "NAME");
  EXPECT_FALSE(service);
  // Set back to true, so the next call proves that an unknown type keeps the switch and did not
  // merely find it off.
  service = true;
  ApplyDeclTypeService("ZZ", std::nullopt, name, service);
  EXPECT_EQ(name, "NAME");
  EXPECT_TRUE(service);
  // D5 clears the switch even without a row, but the name still stays.
  ApplyDeclTypeService("D5", std::nullopt, name, service);
  EXPECT_FALSE(service);
  EXPECT_EQ(name, "NAME");
}

// The dialogs of an import and of an export declaration: the same decisions
// over one half each, on the header's main fields.
class DeclarationHalfTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::PrepareDeclParamsFolder(
        Folder(), {"EY00", "EY01", "EY02", "EY03", "EY04", "EY05", "EY09", "EY10", "EY21", "EY23", "EY24",
                   "EY25", "EY26", "EY27", "EY29", "EY30", "EY31", "EY32", "EY33", "EY34", "EY35", "EY48",
                   "EY61", "EY62", "EY63", "EY65", "EY69", "EY92", "EY97", "EZ29", "EZ33", "EZ42"});
    // The rates cover the whole of December 2026, the month of the declaration date set below.
    test::AddDecemberRates(Folder());
    Put("EY00", "USD");
    Put("EY01", "30");
    // The year counts from 1912 as year 1: 115 + 1911 = 2026, so this is 13 December 2026.
    Put("EY23", "115/12/13");
  }
  int Role(const char* code) const { return Global.Roles.EntryField(code); }
  void Put(const char* code, const std::string& text) { WriteEntryFieldIn(Folder(), Role(code), text); }
  std::string Get(const char* code) const { return ReadEntryFieldIn(Folder(), Role(code)); }

  SetImportExportModel model;
};

TEST_F(DeclarationHalfTest, ImportFreightFromTheBillOfLadingAndFixedInsurance) {
  Global.IEType = "I";
  Put("EY48", "USD1,000");
  Put("EY24", "CIF");
  // Chosen before Show, which fills the boxes for the selected half.
  model.Halves = DeclHalves::Import;
  model.Show();
  model.Import.AWBCurrency = "eur";
  // The code is typed in small letters and still finds the rate of the declaration date, 33.
  model.AWBCurrencyLeft();
  EXPECT_EQ(model.Import.AWBCurrencyRate, "33");
  model.Import.AWBFreight = "100";
  model.AWBFreightLeft();
  EXPECT_EQ(model.Import.Freight, "USD110");

  model.Import.InsuranceCurrency = "JPY";
  model.Import.InsuranceValue = "10,000";
  // 10,000 JPY x 0.27 / 30 = 90 USD.
  model.FixInsuranceClicked(true);
  // The CIF term derives the insurance again, in two decimals.
  EXPECT_EQ(model.Import.Insurance, "USD90.00");
  // The duties are shown and written with the half.
  model.Taxes.Edit5 = "1234";
  ASSERT_TRUE(model.Accept());
  EXPECT_EQ(Get("EY02"), "USD110");
  // The duty typed as 1234 is stored with its thousands comma, so OK formats this box as well.
  EXPECT_EQ(Get("EY69"), "1,234");
}

TEST_F(DeclarationHalfTest, ADateWithoutARateKeepsTheRateSilently) {
  Global.IEType = "I";
  model.Halves = DeclHalves::Import;
  model.Show();
  model.Import.CurrencyRate = "29.5";
  // 5 January 2027, after the last day in the rate table. The rate typed by hand must stay, and no
  // message may appear.
  model.Import.AppDate = "116/01/05";
  model.AppDateLeft();
  EXPECT_EQ(model.Import.CurrencyRate, "29.5");
  EXPECT_TRUE(ui->Messages().empty());
  // 20 December 2026 lies inside the table's range, so the table rate replaces the typed 29.5.
  model.Import.AppDate = "115/12/20";
  model.AppDateLeft();
  EXPECT_EQ(model.Import.CurrencyRate, "30");
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(DeclarationHalfTest, ExportTotalWithFreightAndInsuranceAdded) {
  Global.IEType = "E";
  Put("EY24", "FOB");
  Put("EY02", "USD100");
  Put("EY03", "USD10");
  // Entry 10904 holds the goods total and 10906 the switch that adds freight and insurance. Under
  // FOB that gives 1,000 + 100 + 10 = 1,110.
  WriteEntryFieldIn(Folder(), 10904, "1000");
  WriteEntryFieldIn(Folder(), 10906, "Y");
  model.Halves = DeclHalves::Export;
  model.Show();
  EXPECT_EQ(model.Export.TotalEY48, "USD1,000");
  EXPECT_EQ(model.Export.TotalAmount, "USD1,110");
  ASSERT_TRUE(model.Accept());
  // The two totals are stored apart: EY48 keeps the goods total, and 10907 takes the sum with the
  // charges.
  EXPECT_EQ(Get("EY48"), "USD1,000");
  EXPECT_EQ(ReadEntryFieldIn(Folder(), 10907), "USD1,110");
  EXPECT_EQ(ReadEntryFieldIn(Folder(), 10906), "Y");
}

TEST_F(DeclarationHalfTest, ExportInsuranceButtonByTheTerm) {
  Global.IEType = "E";
  model.Halves = DeclHalves::Export;
  model.Show();
  // With no number of decimals set, the result is not cut to two: CFR gives 10,045 x 0.0045 =
  // 45.2025, while CIF comes out at an even 45.
  model.Import.Decimals = "";
  for (const auto& [term, insurance] : {std::pair{"CIF", "USD45"}, std::pair{"CFR", "USD45.2025"}}) {
    model.Export.PriceCondition = term;
    model.Export.CheckAmount = "10045";
    model.ExportInsuranceButton();
    EXPECT_EQ(model.Export.Insurance, insurance) << term;
  }
}

TEST_F(DeclarationHalfTest, CancelPutsTheIncludedFreightSwitchBack) {
  Global.IEType = "E";
  WriteEntryFieldIn(Folder(), 10906, "N");
  test::ScopedHooks hooks;
  // The item sum does nothing here, so a change in entry 10906 can only come from the model
  // itself.
  hooks.Install(&DeclParamHooks::SumTotalItemBody, [](const std::string&, bool, bool) {});
  model.Halves = DeclHalves::Export;
  model.Show();
  model.Export.FOBIncludeFI = true;
  // The sum stores the switch before OK, which is why Cancel has to restore the value found at the
  // start.
  model.SumTotal(true);
  EXPECT_EQ(ReadEntryFieldIn(Folder(), 10906), "Y");
  model.Cancel();
  EXPECT_EQ(ReadEntryFieldIn(Folder(), 10906), "N");
}

// A file that may not be changed: OK, the sum and the details write nothing,
// also after the switch of no automatic computation was toggled.
TEST_F(DeclarationHalfTest, AReadOnlyFileIsNeverWritten) {
  // Count the calls that reach the item sum and the details dialog; both must still be 0 after the
  // three passes.
  int sums = 0, details = 0;
  test::ScopedHooks hooks;
  hooks.Install(&DeclParamHooks::SumTotalItemBody, [&sums](const std::string&, bool, bool) { ++sums; });
  hooks.Install(&DeclParamHooks::ExtraValueDialog, [&details](const std::vector<std::string>&, int) {
    ++details;
    return true;
  });
  // Data sent by EDI that the user would not change.
  Global.LockedByEDI = true;
  Global.SentDataAnswer = mrNo;
  for (const DeclHalves halves : {DeclHalves::Import, DeclHalves::Export, DeclHalves::Both}) {
    Global.IEType = halves == DeclHalves::Export ? "E" : "I";
    // Written straight to the table before each pass; the model then tries USD100, so finding USD5
    // proves that nothing was stored.
    Put("EY02", "USD5");
    // A new model for each pass, so no box or switch is carried over from the half before.
    SetImportExportModel readOnly;
    readOnly.Halves = halves;
    readOnly.Show();
    EXPECT_FALSE(readOnly.CanEdit);
    readOnly.Import.NoCalculate = true;
    readOnly.RecomputeImport();
    readOnly.Import.NoCalculate = false;
    readOnly.Import.Freight = readOnly.Export.Freight = "USD100";
    readOnly.SumTotal(true);
    readOnly.InputExtraValue();
    readOnly.PromotionFeeClicked(false);
    // Accept reports the refusal by returning false rather than pretending to have saved.
    EXPECT_FALSE(readOnly.Accept());
    EXPECT_EQ(Get("EY02"), "USD5");
    EXPECT_EQ(Get("EY92"), "");
  }
  EXPECT_EQ(sums, 0);
  EXPECT_EQ(details, 0);
}

TEST_F(DeclarationHalfTest, TheCombinedTypeSaysToOpenF3Again) {
  Global.IEType = "E";
  model.Halves = DeclHalves::Export;
  model.Show();
  model.Import.AppType = "ta";
  // The type is put in capitals before it is compared, so a typed ta also brings up the message,
  // and just once.
  model.AppTypeLeft("G5");
  EXPECT_EQ(model.Import.AppType, "TA");
  EXPECT_EQ(ui->Messages().size(), 1u);
}

}  // namespace
}  // namespace vyr
