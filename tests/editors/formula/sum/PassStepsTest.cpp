// The small steps of the sum pass before it computes: the date reminders,
// the quantity-based goods-tax rates without "%", and the packing list's
// question about its empty goods names.
#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/system/SettingsFiles.h"
#include "editors/body/RefLookup.h"
#include "editors/formula/sum/SumFixture.h"
#include "editors/formula/sum/SumHooks.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class PassStepsTest : public test::SumFixture {
 protected:
  void SetUp() override {
    SumFixture::SetUp();
    DefineField(3, "R", 12, 0, 0, {}, {}, "X");
  }
};

// With VYRDebugMode an import date on or before 30 days ago, or missing,
// is reminded of; an export's declaration date must be today.
TEST_F(PassStepsTest, DatesAreRemindedOfInDebugMode) {
  Global.Settings.Switches["VYRDebugMode"] = true;
  *Global.Roles.NumberRole("EY37") = 10037;
  *Global.Roles.NumberRole("EY23") = 10023;
  struct Case {
    const char* ieType;
    const char* date;
    const char* reminder;
  };
  const Case cases[] = {
      {"I", "2026/11/13", "進口日期(2026/11/13)是 30 日之前 !"},
      {"I", "2026/11/14", ""},
      {"I", "", "進口日期沒有輸入 !"},
      {"E", "2026/12/12", "報關日期不是今天的日期 !"},
      {"E", "2026/12/13", ""},
  };
  AddRows({{"1", "", "5"}});
  for (const Case& c : cases) {
    Global.IEType = c.ieType;
    WriteEntryField(*entryTable, 10037, c.date);
    WriteEntryField(*entryTable, 10023, c.date);
    const std::size_t before = ui->Texts().size();
    SumTotalPass(*sums, *formula);
    const std::vector<std::string> texts = ui->Texts();
    EXPECT_EQ(texts.size() > before ? texts[before] : "", c.reminder) << c.ieType << c.date;
  }
}

// EDIGoodsRateNo100: the rate of an item taxed by quantity loses its "%",
// and the rate field's definition its unit, once.
TEST_F(PassStepsTest, QuantityGoodsTaxRatesLoseTheirPercent) {
  Global.Settings.Switches["EDIGoodsRateNo100"] = true;
  *Global.Roles.TextRole("IV00") = "F1";
  *Global.Roles.TextRole("IV75") = "F4";
  *Global.Roles.TextRole("IV45") = "F5";
  FindDatabase(Folder())->CreateTable(datafile::CB22DDefinition());
  Table cb22d("CB22D", Folder());
  cb22d.Open();
  cb22d.Append();
  cb22d.FieldByName("Type").SetAsString("I");
  cb22d.FieldByName("FieldNo").SetAsInteger(5);
  cb22d.FieldByName("UnitLength").SetAsInteger(1);
  cb22d.FieldByName("DefaultUnit").SetAsString("%");
  cb22d.Post();
  editor->FileFieldDefs = &cb22d;
  AddRows({{"1", "", "5", "Y", "12%"}, {"2", "", "5", "", "8%"}, {"", "", "", "1", "3%"}});
  ASSERT_TRUE(SumTotalPass(*sums, *formula));
  EXPECT_EQ(At(1, 5), "12 ");
  EXPECT_EQ(At(2, 5), "8%");
  EXPECT_EQ(At(3, 5), "3%");
  ASSERT_TRUE(cb22d.Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{5})}));
  EXPECT_EQ(cb22d.FieldByName("UnitLength").AsInteger(), 0);
  EXPECT_EQ(cb22d.FieldByName("DefaultUnit").AsString(), "");
}

// A packing list whose goods names come from step #30 but are all empty:
// No stops the sum before it computes.
TEST_F(PassStepsTest, EmptyCartonGoodsNamesAsk) {
  editor->SetBodyTable(*item, "P", "F1");
  *Global.Roles.TextRole("PK16") = "F4";
  cb22->Append();
  cb22->FieldByName("Type").SetAsString("P");
  cb22->FieldByName("FieldNo").SetAsInteger(4);
  cb22->FieldByName("FormularMode").SetAsString("X");
  cb22->FieldByName("Formular").SetAsString("#30");
  cb22->Post();
  AddRows({{"1", "", "5", ""}});
  ui->Answer(mrNo);
  EXPECT_FALSE(SumTotalPass(*sums, *formula));
  EXPECT_EQ(item->RecordCount(), 1);
  ui->Answer(mrYes);
  EXPECT_TRUE(SumTotalPass(*sums, *formula));
}

// PAKGFromBatchKX: a one-carton row loses its "@" marks; a row of several
// cartons before a row with "@" in its quantity gets a blank row between.
TEST_F(PassStepsTest, BatchPackingRowsAreCleaned) {
  Global.Settings.Switches["PAKGFromBatchKX"] = true;
  editor->SetBodyTable(*item, "P", "F1");
  const std::pair<const char*, const char*> roles[] = {{"PK01", "F2"}, {"PK03", "F3"}, {"PK04", "F4"}};
  for (const auto& [code, field] : roles) *Global.Roles.TextRole(code) = field;
  AddRows({{"1", "1", "@5PCS", "@2KGM"}, {"2", "2-4", "9PCS", ""}, {"", "", "@3PCS", ""}});
  ASSERT_TRUE(SumTotalPass(*sums, *formula));
  EXPECT_EQ(At(1, 3), " 5PCS");
  EXPECT_EQ(At(1, 4), " 2KGM");
  EXPECT_EQ(Column(1)[2], "");
  EXPECT_EQ(Column(3)[2], "");
  EXPECT_EQ(Column(3)[3], "3PCS");
}

// With DBDAdvanceAutoSave the sum offers to save the changed data file once
// it has computed; a headless sum never asks.
TEST_F(PassStepsTest, ChangedFileIsSavedInAdvanceAfterTheSum) {
  struct Case {
    const char* name;
    bool setting, headless;
    int answer;
    int writes;
    bool stillChanged;
  };
  const Case cases[] = {
      {"setting off", false, false, 0, 0, true},
      {"saved", true, false, mrYes, 1, false},
      {"declined", true, false, mrNo, 0, true},
      {"headless", true, true, 0, 0, true},
  };
  AddRows({{"1", "", "5"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Global.Settings.Switches["DBDAdvanceAutoSave"] = c.setting;
    Global.CurrentSlot = 0;
    Global.WorkFileSlots[0].Modified = true;
    Global.WorkFileSlots[0].ReadOnlySetting = false;
    Global.CanUpdate = true;
    int writes = 0;
    test::ScopedHooks hooks;
    hooks.Install(&DataFileHooks::WriteDBDFile,
                  [&writes](const std::string&, const std::string&, bool, bool, bool, bool, bool, bool) {
                    ++writes;
                    return true;
                  });
    if (c.answer != 0) ui->Answer(c.answer);
    sums->HeadlessRun = c.headless;
    const std::size_t before = ui->Texts().size();
    ASSERT_TRUE(SumTotalPass(*sums, *formula));
    EXPECT_EQ(ui->Texts().size() - before, c.answer != 0 ? 1u : 0u);
    EXPECT_EQ(writes, c.writes);
    EXPECT_EQ(Global.WorkFileSlots[0].Modified, c.stillChanged);
  }
}

// A pass starts with the FI12 rounding of the master form and with the
// lookups' warnings forgotten, so that a warning silenced with NoToAll
// comes again; a pass that computed clears the editor's mark that the sum
// is needed, a refused one leaves it.
TEST_F(PassStepsTest, PassStartsAndEndsItsState) {
  UseFolderAsMainDatabase();
  Global.DatabaseMode = 2;
  TableDef tariff;
  tariff.Name = "CCCode";
  tariff.Field("CCCode", FieldKind::String, 11)
      .Field("StartDate", FieldKind::Date)
      .Field("EndDate", FieldKind::Date)
      .Field("Mode", FieldKind::String, 10)
      .PrimaryKey("CCCode;StartDate");
  FindDatabase(Folder())->CreateTable(tariff);
  {
    Table codes("CCCode", Folder());
    codes.Open();
    codes.Append();
    codes.FieldByName("CCCode").SetAsString("1111111111");
    codes.FieldByName("StartDate").SetAsDateTime(EncodeDate(2020, 1, 1));
    codes.FieldByName("EndDate").SetAsDateTime(EncodeDate(2021, 1, 1));
    codes.Post();
  }
  DefineField(2, "X", 20, 0, 0);
  ASSERT_TRUE(cb22->Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{2})}));
  cb22->Edit();
  cb22->FieldByName("LookupMode").SetAsString("X");
  cb22->FieldByName("LookupTable").SetAsString("CCCode");
  cb22->FieldByName("LookupField").SetAsString("CCCode");
  cb22->Post();
  AddRows({{"1", "1111111111", "5"}});
  RefLookupSession& lookups = LookupSessionOf(*editor);
  lookups.ImportDate = EncodeDate(2026, 6, 1);
  lookups.IEType = "I";
  // Two lookups of the code; the first warning (if any) is answered NoToAll.
  const auto warnings = [&](bool answered) {
    const std::size_t before = ui->Texts().size();
    if (answered) ui->Answer(mrNoToAll);
    item->First();
    lookups.LookupRefDB("F2", true, false);
    item->First();
    lookups.LookupRefDB("F2", true, false);
    return ui->Texts().size() - before;
  };
  ASSERT_EQ(warnings(true), 1u);
  ASSERT_EQ(warnings(false), 0u) << "silenced";

  struct Case {
    int fi12;
    char letter;
  };
  for (const Case c : {Case{100, 'd'}, Case{110, 'n'}, Case{0, 'c'}}) {
    editor->Switches.Set("FI12", c.fi12, true);
    bool needed = true;
    sums->SumNeeded = &needed;
    ASSERT_TRUE(SumTotalPass(*sums, *formula));
    EXPECT_EQ(Global.FI12RoundingLetter, c.letter) << c.fi12;
    EXPECT_FALSE(needed);
    EXPECT_EQ(warnings(true), 1u) << "warned again after the pass";
  }
  bool needed = true;
  sums->SumNeeded = &needed;
  editor->ReadOnlyData = true;
  EXPECT_FALSE(SumTotalPass(*sums, *formula));
  EXPECT_TRUE(needed);
}

// The simple sum runs only the groups ticked in its dialog, which become
// the settings; the packing list keeps its duty and apportion settings, a
// cancelled dialog or a read-only file sums nothing.
TEST_F(PassStepsTest, SimpleSumRunsTheTickedGroups) {
  cb22->First();
  cb22->Edit();
  cb22->FieldByName("SumMode").SetAsString("A");
  cb22->Post();
  DefineField(4, "R", 12, 0, 0, {}, "[4]=[3]*2", "X");
  Global.StartupComplete = Global.MainWindowReady = true;
  ASSERT_FALSE(SystemINIPath().empty());
  // The declaration value is computed again only with the duties ticked:
  // the amount the column sums emptied comes back as "0".
  Global.IEType = "I";
  *Global.Roles.NumberRole("EY00") = 10000;
  *Global.Roles.NumberRole("EY48") = 10048;
  SetEntry(10000, "USD");
  struct Case {
    const char* name;
    bool renumber, recalculate, sumTotal, duties;
    int renumbered;
    const char* doubled;
    int rows;
    const char* value;
  };
  const Case cases[] = {
      {"all ticked", true, true, true, true, 1, "6", 5, "0"},
      {"none ticked", false, false, false, false, 0, "", 2, ""},
      {"only the column sums", false, false, true, false, 0, "", 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item->EmptyTable();
    AddRows({{"1", "", "2"}, {"2", "", "3"}});
    WriteEntryField(*entryTable, 10048, "1000");
    test::ScopedHooks hooks;
    int renumbered = 0;
    hooks.Install(&SumHooks::RenumberItems, [&renumbered](BodyEditor&) { ++renumbered; });
    SimpleSumDialog shown;
    hooks.Install(&SumHooks::SimpleSumOptions, [&c, &shown](SimpleSumDialog& dialog) {
      shown = dialog;
      dialog.ReItemNo = c.renumber;
      dialog.ReCalculate = c.recalculate;
      dialog.SumTotal = c.sumTotal;
      dialog.ReDuty = c.duties;
      dialog.ReDistribute = false;
      return kSimpleSumOK;
    });
    DoSubSumTotal(*sums, *formula);
    EXPECT_EQ(shown.BodyType, "I");
    EXPECT_EQ(renumbered, c.renumbered);
    EXPECT_EQ(Column(4)[1], c.doubled);
    ASSERT_EQ(item->RecordCount(), c.rows);
    if (c.rows > 2) {
      EXPECT_EQ(Column(3)[3], "5");
    }
    EXPECT_EQ(Global.Settings.On("STotReItemNo"), c.renumber);
    EXPECT_EQ(ReadSystemINI("System", "STotSumTotal"), c.sumTotal ? "Yes" : "No");
    EXPECT_FALSE(ReadEntryField(*entryTable, 10934).empty()) << "the stamp of the sum";
    EXPECT_EQ(Trim(ReadEntryField(*entryTable, 10048)), c.value);
  }

  // The packing list's last two boxes are left as they were.
  Global.Settings.Switches["STotReDuty"] = true;
  editor->SetBodyTable(*item, "P", "F1");
  test::ScopedHooks hooks;
  int asked = 0;
  hooks.Install(&SumHooks::SimpleSumOptions, [&asked](SimpleSumDialog& dialog) {
    ++asked;
    dialog.ReDuty = false;
    return asked == 1 ? kSimpleSumOK : 0;
  });
  EXPECT_TRUE(AskSimpleSumOptions("P"));
  EXPECT_TRUE(Global.Settings.On("STotReDuty"));
  // Cancelled: nothing changes; read-only: nothing is asked.
  Global.Settings.Switches["STotReItemNo"] = true;
  EXPECT_FALSE(AskSimpleSumOptions("I"));
  EXPECT_TRUE(Global.Settings.On("STotReItemNo"));
  editor->ReadOnlyData = true;
  DoSubSumTotal(*sums, *formula);
  EXPECT_EQ(asked, 2);
}

}  // namespace
}  // namespace vyr
