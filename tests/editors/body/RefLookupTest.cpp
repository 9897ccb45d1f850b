#include "editors/body/RefLookup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "editors/BodyFixture.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/RefTableSetup.h"
#include "editors/formula/BodyFormula.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/DbTestSupport.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
using RefRow = std::vector<std::pair<std::string, Variant>>;

// A body of twelve text fields in a work folder, with its field
// definitions, and reference tables in the main database of either engine.
// Every test runs on both search paths: the local mode's cursor and the
// shared mode's queries.
class RefLookupTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    const std::string work = Folder() + "Work/";
    std::filesystem::create_directories(ToFsPath(work));
    test::SmallWorkTables tables = test::CreateSmallWorkTables(work, "Item", 14);
    item = std::move(tables.body);
    cb22 = std::move(tables.cb22);
    entry = std::move(tables.entry);
    editor = std::make_unique<BodyEditor>(*item, "I", "F1");
    editor->FieldDefs = cb22.get();
    editor->EntryTable = entry.get();
    const std::pair<const char*, const char*> roles[] = {{"IV00", "F1"}, {"IV25", "F2"}, {"IV59", "F5"},
                                                         {"IV33", "F6"}, {"IV36", "F8"}, {"IV90", "F9"},
                                                         {"IY00", "F10"}};
    for (const auto& [code, field] : roles) *Global.Roles.TextRole(code) = field;
    for (int n = 1; n <= 14; ++n) DefineField(n);
    Global.IEType = "I";

    TableDef goods;
    goods.Name = "GOODS";
    goods.Field("Customer", FieldKind::String, 10)
        .Field("ItemCode", FieldKind::String, 12)
        .Field("CName", FieldKind::String, 40)
        .Field("Spec", FieldKind::Memo)
        .Index("GoodsKey", "Customer;ItemCode", false);
    db->CreateTable(goods);
    TableDef parts;
    parts.Name = "PARTS";
    parts.Field("Code", FieldKind::String, 12).Field("CName", FieldKind::String, 40).PrimaryKey("Code");
    db->CreateTable(parts);
    TableDef tariff;
    tariff.Name = "CCCode";
    tariff.Field("CCCode", FieldKind::String, 11)
        .Field("StartDate", FieldKind::Date)
        .Field("EndDate", FieldKind::Date)
        .Field("Mode", FieldKind::String, 10);
    for (const char* stem : {"Normal", "Special", "Second", "FloatNormal", "FloatSpecial", "FloatSecond"})
      for (const char* side : {"QTY", "Price"})
        tariff.Field(std::string(stem) + side + "DutyRate", FieldKind::Float);
    tariff.Field("FloatStartDate", FieldKind::Date)
        .Field("FloatEndDate", FieldKind::Date)
        .PrimaryKey("CCCode;StartDate");
    db->CreateTable(tariff);
    TableDef countries;
    countries.Name = "VYR26";
    countries.Field("Code", FieldKind::String, 2)
        .Field("Preferential", FieldKind::String, 1)
        .PrimaryKey("Code");
    db->CreateTable(countries);
  }
  void TearDown() override {
    editor.reset();
    item.reset();
    cb22.reset();
    entry.reset();
    DbEngineTest::TearDown();
  }

  void DefineField(int fieldNo) {
    test::AppendRow(
        *cb22,
        {{"Type", "I"}, {"FieldNo", fieldNo}, {"FieldLength", 20}, {"Attribute", "X"}, {"LookupMode", "N"}});
  }
  void DefineLookup(int fieldNo, const std::string& mode, const std::string& table, const std::string& key,
                    const std::vector<std::pair<std::string, int>>& pairs) {
    test::SetLookup(*cb22, fieldNo, table, key, pairs, mode);
  }
  void Fill(const std::string& table, const std::vector<RefRow>& rows) {
    Table t(table);
    t.Open();
    for (const RefRow& row : rows) test::AppendRow(t, row);
  }
  void SetRows(const std::vector<std::vector<std::string>>& rows) { test::ReplaceBodyRows(*item, rows); }
  std::string At(int row, int fieldNo) {
    item->SetRecNo(row);
    return Trim(item->FieldByName("F" + std::to_string(fieldNo)).AsString());
  }
  // Each search path in turn, with a fresh lookup state.
  template <class Body>
  void OnBothPaths(Body body) {
    for (const int mode : {2, 1}) {
      SCOPED_TRACE(mode == 1 ? "query path" : "cursor path");
      Global.DatabaseMode = mode;
      editor = std::make_unique<BodyEditor>(*item, "I", "F1");
      editor->FieldDefs = cb22.get();
      editor->EntryTable = entry.get();
      session().ImportDate = EncodeDate(2026, 6, 1);
      session().IEType = "I";
      body();
    }
  }
  RefLookupSession& session() { return LookupSessionOf(*editor); }
  bool Lookup(int row, const std::string& field, bool overwrite = true) {
    item->SetRecNo(row);
    return session().LookupRefDB(field, overwrite, false);
  }

  std::unique_ptr<Table> item, cb22, entry;
  std::unique_ptr<BodyEditor> editor;
};

// Customers' goods: the customer's own row beats the shared one; a key with
// quotes is a bound value like any other; a code typed with its dots and
// dash is tried again without them; an empty key looks nothing up.
TEST_P(RefLookupTest, KeysFindTheirRows) {
  // The goods are the header's customer's (EY93), whatever the file
  // registry calls the file's customer.
  *Global.Roles.NumberRole("EY93") = 10093;
  test::AppendRow(*entry, {{"EntryNo", 10093}, {"Data", "C01"}});
  Global.WorkFileSlots[0].Customer = "REG";
  Fill("GOODS", {{{"Customer", ""}, {"ItemCode", "A1"}, {"CName", "SHARED"}},
                 {{"Customer", "C01"}, {"ItemCode", "A1"}, {"CName", "OWN"}},
                 {{"Customer", ""}, {"ItemCode", "O\"NE'IL"}, {"CName", "QUOTED"}}});
  Fill("PARTS", {{{"Code", "87087020000"}, {"CName", "WHEEL"}}});
  DefineLookup(3, "X", "GOODS", "ItemCode", {{"CName", 4}});
  DefineLookup(7, "X", "PARTS.DB", "Code", {{"CName", 4}});
  OnBothPaths([&] {
    struct Case {
      std::string field, key, name;
      bool found;
    } cases[] = {{"F3", "A1", "OWN", true},       {"F3", "O\"NE'IL", "QUOTED", true},
                 {"F3", "B2", "", false},         {"F7", "8708.70.20.00-0", "WHEEL", true},
                 {"F7", "8708.70.20", "", false}, {"F3", "", "", true}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.key);
      SetRows({{"1", "", c.field == "F3" ? c.key : "", "", "", "", c.field == "F7" ? c.key : ""}});
      EXPECT_EQ(Lookup(1, c.field), c.found);
      EXPECT_EQ(At(1, 4), c.name);
    }
  });
}

// A tariff valid only outside the import date is not found and warned of
// once per row move or formula run; NoToAll silences the warning for the editor's life. A
// valid row gives its rates by the country's tariff column, the float
// period first; duty method 51 writes nought.
TEST_P(RefLookupTest, TariffDatesAndDutyColumns) {
  Fill("CCCode", {{{"CCCode", "1111111111"},
                   {"StartDate", Variant::Date(EncodeDate(2020, 1, 1))},
                   {"EndDate", Variant::Date(EncodeDate(2021, 1, 1))},
                   {"NormalQTYDutyRate", 5.0}},
                  {{"CCCode", "2222222222"},
                   {"StartDate", Variant::Date(EncodeDate(2020, 1, 1))},
                   {"NormalPriceDutyRate", 10.0},
                   {"SpecialPriceDutyRate", 7.5},
                   {"FloatSpecialPriceDutyRate", 2.0},
                   {"FloatStartDate", Variant::Date(EncodeDate(2026, 1, 1))},
                   {"FloatEndDate", Variant::Date(EncodeDate(2026, 12, 31))}}});
  Fill("VYR26", {{{"Code", "JP"}, {"Preferential", "Y"}}, {{"Code", "US"}, {"Preferential", "3"}}});
  DefineLookup(2, "X", "CCCode", "CCCode", {{"NormalQTYDutyRate", 7}, {"NormalPriceDutyRate", 8}});
  OnBothPaths([&] {
    const std::size_t before = ui->Messages().size();
    SetRows({{"1", "1111.11.11.11"}});
    ui->Answer(mrOk);
    EXPECT_FALSE(Lookup(1, "F2"));
    EXPECT_NE(ui->Texts().back().find("不在稅則的有效期間"), std::string::npos);
    EXPECT_FALSE(Lookup(1, "F2"));
    ASSERT_EQ(ui->Messages().size(), before + 1) << "dealt with until a row move or a formula run";
    BodyFormula(*editor).RunFormular("#0");
    ui->Answer(mrNoToAll);
    EXPECT_FALSE(Lookup(1, "F2"));
    editor->AfterScrollFromScroll = true;
    EXPECT_FALSE(Lookup(1, "F2"));
    ASSERT_EQ(ui->Messages().size(), before + 2) << "NoToAll silences the later warnings";

    struct Case {
      std::string country, method, qty, price;
    } cases[] = {{"JP", "", "", "2%"}, {"US", "", "", "10%"}, {"", "", "", "10%"}, {"JP", "51", "", "0%"}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.country + "/" + c.method);
      SetRows({{"1", "2222222222", "", "", c.country, c.method}});
      EXPECT_TRUE(Lookup(1, "F2"));
      EXPECT_EQ(At(1, 7), c.qty);
      EXPECT_EQ(At(1, 8), c.price);
    }
    EXPECT_EQ(ui->Messages().size(), before + 2);
  });
}

// The business-tax mark (IV71) follows table Business for the codes of the
// families it lists; a code of another family leaves the mark alone.
TEST_P(RefLookupTest, BusinessTaxMarkForTheListedFamilies) {
  *Global.Roles.TextRole("IV71") = "F12";
  Global.Settings.Switches["SetBusinessTax"] = true;
  TableDef business;
  business.Name = "Business";
  business.Field("CCCode", FieldKind::String, 11)
      .Field("StartDate", FieldKind::Date)
      .Field("EndDate", FieldKind::Date)
      .Field("BusinessTax", FieldKind::String, 1);
  db->CreateTable(business);
  Fill("Business", {{{"CCCode", "8708702000"}, {"BusinessTax", "Y"}},
                    {{"CCCode", "8708709000"}, {"BusinessTax", "N"}},
                    {{"CCCode", "0101010000"},
                     {"EndDate", Variant::Date(EncodeDate(2020, 12, 31))},
                     {"BusinessTax", "Y"}}});
  for (const char* code : {"8708702000", "8708709000", "0101010000", "3333333333"})
    Fill("CCCode", {{{"CCCode", code}, {"StartDate", Variant::Date(EncodeDate(2020, 1, 1))}}});
  DefineLookup(2, "X", "CCCode", "CCCode", {});
  OnBothPaths([&] {
    struct Case {
      std::string code, markBefore, markAfter;
    } cases[] = {{"8708.70.20.00", "", "1"},
                 {"8708.70.90.00", "1", "0"},
                 {"0101.01.00.00", "9", "9"},   // outside its dates
                 {"3333.33.33.33", "9", "9"}};  // no family of the table
    for (const Case& c : cases) {
      SCOPED_TRACE(c.code);
      SetRows({{"1", c.code, "", "", "", "", "", "", "", "", "", c.markBefore}});
      EXPECT_TRUE(Lookup(1, "F2"));
      EXPECT_EQ(At(1, 12), c.markAfter);
    }
  });
}

// A note of the row (F14) sends the rates to the code CCNote names, when
// that code has a row valid on the import date; otherwise the found row
// keeps them.
TEST_P(RefLookupTest, TariffNoteRedirectsTheRates) {
  TableDef notes;
  notes.Name = "CCNote";
  notes.Field("CCNote", FieldKind::String, 10).Field("CCCode", FieldKind::String, 11).PrimaryKey("CCNote");
  db->CreateTable(notes);
  Fill("CCNote",
       {{{"CCNote", "N1"}, {"CCCode", "2222222222"}}, {{"CCNote", "N2"}, {"CCCode", "3333333333"}}});
  Fill("CCCode", {{{"CCCode", "1111111111"},
                   {"StartDate", Variant::Date(EncodeDate(2020, 1, 1))},
                   {"NormalPriceDutyRate", 5.0}},
                  {{"CCCode", "2222222222"},
                   {"StartDate", Variant::Date(EncodeDate(2020, 1, 1))},
                   {"EndDate", Variant::Date(EncodeDate(2024, 12, 31))},
                   {"NormalPriceDutyRate", 20.0}},
                  {{"CCCode", "2222222222"},
                   {"StartDate", Variant::Date(EncodeDate(2025, 1, 1))},
                   {"NormalPriceDutyRate", 10.0}},
                  {{"CCCode", "3333333333"},
                   {"StartDate", Variant::Date(EncodeDate(2027, 1, 1))},
                   {"NormalPriceDutyRate", 30.0}}});
  DefineLookup(2, "X", "CCCode", "CCCode", {{"NormalPriceDutyRate", 8}});
  OnBothPaths([&] {
    for (const auto& [note, rate] : std::vector<std::pair<std::string, std::string>>{
             {"", "5%"}, {"N1", "10%"}, {"N2", "5%"}, {"N9", "5%"}}) {
      SCOPED_TRACE(note);
      SetRows({{"1", "1111111111", "", "", "", "", "", "", "", "", "", "", "", note}});
      EXPECT_TRUE(Lookup(1, "F2"));
      EXPECT_EQ(At(1, 8), rate);
    }
  });
}

// The lower-case mode fills only empty fields; a memo of three lines on the
// last row appends two rows, and in the middle of the body reuses an empty
// continuation row and inserts before the next item.
TEST_P(RefLookupTest, MemoLinesAndFillingEmptyFields) {
  Fill("PARTS", {{{"Code", "P1"}, {"CName", "NEW NAME"}}});
  TableDef notes;
  notes.Name = "NOTES";
  notes.Field("Code", FieldKind::String, 12).Field("Text", FieldKind::Memo).PrimaryKey("Code");
  db->CreateTable(notes);
  Fill("NOTES", {{{"Code", "N1"}, {"Text", "LINE ONE\r\nLINE TWO\r\nLINE THREE"}}});
  DefineLookup(3, "x", "PARTS", "Code", {{"CName", 4}});
  DefineLookup(7, "X", "NOTES", "Code", {{"Text", 11}});
  OnBothPaths([&] {
    SetRows({{"1", "", "P1", "OLD"}, {"2", "", "P1"}});
    EXPECT_TRUE(Lookup(1, "F3", false));
    EXPECT_TRUE(Lookup(2, "F3", false));
    EXPECT_EQ(At(1, 4), "OLD");
    EXPECT_EQ(At(2, 4), "NEW NAME");

    SetRows({{"1", "", "", "", "", "", "N1"}});
    EXPECT_TRUE(Lookup(1, "F7"));
    ASSERT_EQ(item->RecordCount(), 3);
    EXPECT_EQ(At(1, 11) + "|" + At(2, 11) + "|" + At(3, 11), "LINE ONE|LINE TWO|LINE THREE");

    SetRows({{"1", "", "", "", "", "", "N1"}, {""}, {"2"}});
    EXPECT_TRUE(Lookup(1, "F7"));
    ASSERT_EQ(item->RecordCount(), 4);
    EXPECT_EQ(At(2, 11) + "|" + At(3, 11) + "|" + At(4, 1), "LINE TWO|LINE THREE|2");
  });
}

// Ten tables fit; the eleventh is refused. A table that cannot be opened
// gives its place back, so failures never refuse later lookups.
TEST_P(RefLookupTest, TenTablesAtOnceAndFailedOpensFreeTheirSlot) {
  OnBothPaths([&] {
    for (int i = 0; i < 12; ++i) {
      BodyLookupDefinition missing;
      missing.Mode = "X";
      missing.Table = "NOSUCH";
      EXPECT_EQ(session().OpenRefTable(missing, true), -1);
    }
    {
      Table held("PARTS");
      held.SetOpenMode(OpenMode::Exclusive);
      held.Open();
      BodyLookupDefinition locked;
      locked.Mode = "X";
      locked.Table = "PARTS";
      for (int i = 0; i < 12; ++i) EXPECT_EQ(session().OpenRefTable(locked, false), -1);
    }
    EXPECT_EQ(session().SlotCount(), 0);
    const std::size_t before = ui->Messages().size();
    int opened = 0;
    for (const char* table : {"PARTS", "[VYR]PARTS", "GOODS", "[VYR]GOODS", "VYR26"})
      for (const bool readOnly : {true, false}) {
        BodyLookupDefinition definition;
        definition.Mode = "X";
        definition.Table = table;
        EXPECT_EQ(session().OpenRefTable(definition, readOnly), opened++);
        EXPECT_EQ(session().OpenRefTable(definition, readOnly), opened - 1) << "reused";
      }
    EXPECT_EQ(ui->Messages().size(), before);
    BodyLookupDefinition eleventh;
    eleventh.Mode = "X";
    eleventh.Table = "CCCode";
    EXPECT_EQ(session().OpenRefTable(eleventh, true), -1);
    ASSERT_EQ(ui->Messages().size(), before + 1);
    EXPECT_EQ(ui->Texts().back(), "參考的資料庫一次開太多個 !");
  });
}

// The preference of the least-developed countries: YesToAll once answers
// every later tariff of the editor, which gets the second-column rate and
// the PT mark.
TEST_P(RefLookupTest, YesToAllHoldsForLaterTariffs) {
  TableDef second;
  second.Name = "CCCode2d";
  second.Field("CCCode", FieldKind::String, 11)
      .Field("StartDate", FieldKind::Date)
      .Field("EndDate", FieldKind::Date)
      .Field("Mode", FieldKind::String, 4)
      .Field("PriceDutyRate", FieldKind::Float)
      .Field("QtyDutyRate", FieldKind::Float)
      .Field("LowCountry", FieldKind::String, 255);
  db->CreateTable(second);
  Fill("CCCode2d", {{{"CCCode", "000VDate"}, {"LowCountry", "HT/LA/"}},
                    {{"CCCode", "33333333"},
                     {"StartDate", Variant::Date(EncodeDate(2020, 1, 1))},
                     {"PriceDutyRate", 0.0},
                     {"LowCountry", "HT/LA/"}},
                    {{"CCCode", "44444444"},
                     {"StartDate", Variant::Date(EncodeDate(2020, 1, 1))},
                     {"PriceDutyRate", 1.0},
                     {"LowCountry", "LA/"}}});
  Fill("CCCode", {{{"CCCode", "3333333300"},
                   {"StartDate", Variant::Date(EncodeDate(2020, 1, 1))},
                   {"NormalPriceDutyRate", 10.0}},
                  {{"CCCode", "4444444400"},
                   {"StartDate", Variant::Date(EncodeDate(2020, 1, 1))},
                   {"NormalPriceDutyRate", 20.0}}});
  DefineLookup(2, "X", "CCCode", "CCCode", {{"NormalPriceDutyRate", 8}});
  Global.Settings.Switches["EDILDCSCountryQuery"] = true;
  OnBothPaths([&] {
    const std::size_t before = ui->Messages().size();
    ui->Answer(mrYesToAll);
    SetRows({{"1", "3333333300", "", "", "HT"},
             {"2", "4444444400", "", "", "LA"},
             {"3", "4444444400", "", "", "US"}});
    EXPECT_TRUE(Lookup(1, "F2"));
    EXPECT_TRUE(Lookup(2, "F2"));
    EXPECT_TRUE(Lookup(3, "F2"));
    EXPECT_EQ(ui->Messages().size(), before + 1);
    EXPECT_EQ(At(1, 8) + " " + At(1, 9), "0% PT");
    EXPECT_EQ(At(2, 8) + " " + At(2, 9), "1% PT");
    EXPECT_EQ(At(3, 8) + " " + At(3, 9), "20% ");
  });
}

// The installed hook runs the lookup of the editor's session.
TEST_P(RefLookupTest, TheToolHookLooksUp) {
  InstallBodyLookupHooks();
  Fill("PARTS", {{{"Code", "P1"}, {"CName", "NAME"}}});
  DefineLookup(3, "A", "PARTS", "Code", {{"CName", 4}});
  Global.DatabaseMode = 2;
  SetRows({{"1", "", "P1"}});
  EXPECT_TRUE(InstalledBodyToolHooks().LookupRefDB(*editor, "F3", true));
  EXPECT_EQ(At(1, 4), "NAME");
  InstallHook(&BodyToolHooks::LookupRefDB, {});
}

// A key not found: with allowDialog the search window, or else the window
// that adds the key, never both; the answer stays "not found" also when a
// window supplied the key. Formulas and the lookup commands (the tool hook)
// open none.
TEST_P(RefLookupTest, AMissingKeyOpensTheSearchOrElseTheAddWindow) {
  Fill("PARTS", {{{"Code", "P1"}, {"CName", "NAME"}}});
  DefineLookup(3, "X", "PARTS", "Code", {{"CName", 4}});
  Global.CanDBase = true;
  std::string opened, pick;
  test::ScopedHooks hooks;
  hooks.Install(&BodyLookupHooks::PickReference, [&](ReferencePickRequest& request) {
    opened += request.Mode == ReferencePickRequest::Kind::Search ? "search;" : "add;";
    request.Key = pick;
    return !pick.empty();
  });
  InstallBodyLookupHooks();
  OnBothPaths([&] {
    struct Case {
      bool dialog, find, add;
      std::string pick, windows, name;
    } cases[] = {{false, true, true, "", "", ""},
                 {true, true, true, "", "search;", ""},
                 {true, false, true, "", "add;", ""},
                 {true, true, false, "P1", "search;", "NAME"},
                 {true, false, false, "", "", ""}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.windows + c.pick);
      Global.Settings.Switches["BodyLookupTableAutoFind"] = c.find;
      Global.Settings.Switches["BodyLookupTableAutoEdit"] = c.add;
      opened.clear();
      pick = c.pick;
      SetRows({{"1", "", "X9"}});
      item->SetRecNo(1);
      EXPECT_FALSE(session().LookupRefDB("F3", true, c.dialog));
      EXPECT_EQ(opened, c.windows);
      EXPECT_EQ(At(1, 4), c.name);
    }
    Global.Settings.Switches["BodyLookupTableAutoFind"] = true;
    opened.clear();
    SetRows({{"1", "", "X9"}});
    item->SetRecNo(1);
    EXPECT_FALSE(InstalledBodyToolHooks().LookupRefDB(*editor, "F3", true));
    EXPECT_EQ(opened, "");
  });
  InstallHook(&BodyToolHooks::LookupRefDB, {});
}

// FI31 runs the row's formulas again after a lookup, but not on a row
// whose mark, its own or (UseOneBigBMark) the one it inherits, is "B", "S"
// or "T".
TEST_P(RefLookupTest, FI31RerunsTheFormulasOutsideHeadingAndTotalRows) {
  Fill("PARTS", {{{"Code", "P1"}, {"CName", "NAME"}}});
  DefineLookup(3, "X", "PARTS", "Code", {{"CName", 4}});
  ASSERT_TRUE(cb22->Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{11})}));
  cb22->Edit();
  cb22->FieldByName("FormularMode").SetAsString("X");
  cb22->FieldByName("Formular").SetAsString("#99");
  cb22->Post();
  Global.UseOneBigBMark = true;
  OnBothPaths([&] {
    editor->Switches.Set("FI31", 2, true);
    BodyFormula formula(*editor);
    int runs = 0;
    formula.OtherOperation = [&runs](BodyFormula&, int number, const std::string&) { runs += number == 99; };
    session().Formula = &formula;
    struct Case {
      const char *above, *own;
      int runs;
    } cases[] = {{"1", "", 1}, {"B", "", 0}, {"S", "", 0}, {"1", "T", 0}};
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.above) + "/" + c.own);
      SetRows({{c.above}, {c.own, "", "P1"}});
      runs = 0;
      EXPECT_TRUE(Lookup(2, "F3"));
      EXPECT_EQ(At(2, 4), "NAME");
      EXPECT_EQ(runs, c.runs);
    }
    session().Formula = nullptr;
  });
  Global.UseOneBigBMark = false;
}

INSTANTIATE_TEST_SUITE_P(Engines, RefLookupTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
