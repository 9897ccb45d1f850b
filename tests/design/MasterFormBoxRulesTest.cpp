// The rules behind the master-form editor's boxes: the pick lists of coded
// columns, the panels a placed field needs, the font list, and what choosing
// or leaving a box does to the rest of its row.
#include <gtest/gtest.h>

#include "design/DesignerFontNames.h"
#include "design/MasterFormBoxRules.h"
#include "design/MasterFormCodeLists.h"
#include "design/MasterFormFixture.h"
#include "design/MasterFormPanelRules.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// The result is the position in the column's list, or -1 for a code the list lacks. An empty code
// can be an entry of its own, as for Adjust, where it is item 0. The table name works with or
// without ".DB", and the same code can sit elsewhere in another table: S is item 5 in CB21 but
// item 1 in CB22. FormNo has no matching entry, so it gives -1 as well.
TEST(MasterFormCodeLists, StoredCodesSelectTheirEntryAndUnlistedOnesSelectNothing) {
  struct Case {
    const char* Table;
    const char* Column;
    const char* Code;
    int Item;
  };
  // For PrintDec "-1" is a stored code at item 0, not to be mixed up with the returned -1. The
  // codes run on from there, so 8 is found at item 9.
  const Case cases[] = {
      {"CB20", "BodyPrintMode", "6", 1},  {"CB20", "BodyPrintMode", "B", 16},
      {"CB20", "BodyPrintMode", "Z", -1}, {"CB20.DB", "TailerType", "E", 2},
      {"CB23", "Adjust", "", 0},          {"CB23", "Adjust", "?", -1},
      {"CB23", "Adjust", "+", 2},         {"CB24", "Adjust", "r", 6},
      {"CB24", "PrintDec", "-1", 0},      {"CB24", "PrintDec", "8", 9},
      {"CB24", "Attribute", "", 0},       {"CB22", "Attribute", "m", 1},
      {"CB21", "LookupMode", "S", 5},     {"CB22", "LookupMode", "S", 1},
      {"CB23", "Type", "C", 10},          {"CB2F0", "DoIt", "F", 1},
      {"CB20", "FormNo", "1", -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MasterFormCodeItem(MasterFormCodes(c.Table, c.Column), c.Code), c.Item)
        << c.Table << "." << c.Column << " " << c.Code;
  EXPECT_EQ(MasterFormCodes("CB2F0", "DoIt")[0].Text, "是"_b5);
}

TEST(MasterFormCodeLists, TheFourthDecimalIsNamedAfterTheRoundingSwitch) {
  // The three switch values must give the same 18 entries with 191 at the end; what differs here
  // is the text of that last entry. The size is asserted so that back() is not reached on an empty
  // list.
  for (const auto& [fi12, text] : {std::pair{100, "四位45"}, {110, "四位入"}, {1, "四位捨"}}) {
    const MasterFormCodeList codes = MasterFormDecimalCodes(fi12);
    ASSERT_EQ(codes.size(), 18u);
    EXPECT_EQ(codes.back().Code, "191");
    EXPECT_EQ(codes.back().Text, Utf8ToBig5(text));
  }
  EXPECT_EQ(MasterFormCodeItem(MasterFormDecimalCodes(0), "106"), 3);
}

// Both the print mode and the field's attribute take part in the choice. Mode 1 with attribute F
// needs the fixed text panel alone, and mode A with attribute G needs the picture beside the
// single position. Panels not named in a case are expected to be off, so a panel too many fails as
// well as one too few.
TEST(MasterFormPanelRules, PlacedFieldPanelsFollowTheBodyPrintModeAndPrintMode) {
  struct Case {
    const char* Mode;
    const char* Attribute;
    FormFieldPanels Expected;
  };
  const Case cases[] = {
      {"3", "", {.PrintLines = true, .LinesAndColumns = true}},
      {"F", "", {.PrintLines = true, .LinesAndColumns = true}},
      {"2", "", {.LinesAndColumns = true}},
      {"4", "", {.Part = true}},
      {"5", "", {.SingleVPos = true}},
      {"8", "", {.SingleVPos = true, .PrintHeight = true}},
      {"A", "G", {.SingleVPos = true, .Picture = true}},
      {"1", "F", {.FixedText = true}},
      {"", "", {}},
  };
  for (const Case& c : cases) {
    const FormFieldPanels got = BodyPanelRule(c.Mode, c.Attribute);
    // The seven flags are compared together through two ties, which must list them in the same
    // order. A flag added to FormFieldPanels goes unchecked until it stands in both.
    EXPECT_EQ(
        std::tie(got.PrintLines, got.LinesAndColumns, got.Part, got.SingleVPos, got.PrintHeight,
                 got.FixedText, got.Picture),
        std::tie(c.Expected.PrintLines, c.Expected.LinesAndColumns, c.Expected.Part, c.Expected.SingleVPos,
                 c.Expected.PrintHeight, c.Expected.FixedText, c.Expected.Picture))
        << "mode " << c.Mode << " attribute " << c.Attribute;
  }
  // Upper and lower case count alike, but the whole code has to match: "AP" is refused although A
  // and P are each accepted.
  for (const char* code : {"A", "a", "P", "p", "Q", "q", "R", "r"})
    EXPECT_TRUE(FormEntryMovesBehindBody(code));
  for (const char* code : {"H", "B", "L", "", "AP"}) EXPECT_FALSE(FormEntryMovesBehindBody(code)) << code;
}

// Preferred fonts are put in front as an addition, not moved, so Pica10 BT and the Chinese font
// appear twice. The empty name opens the list and the empty one passed in is not repeated. A font
// starting with "@" goes to the end even though it came first in the input.
TEST(DesignerFontNames, PreferredFontsComeFirstAndVerticalFontsLast) {
  const std::string ming = "細明體"_b5;
  const std::vector<std::string> list = DesignerFontNames({"@" + ming, "Noto Sans", "Pica10 BT", ming, ""});
  EXPECT_EQ(list,
            (std::vector<std::string>{"", ming, "Pica10 BT", "Noto Sans", "Pica10 BT", ming, "@" + ming}));
  EXPECT_TRUE(IsFontNameMissing(list, "Courier10 BT"));
  // Blanks around the name are ignored in the search, and an empty name is not reported as
  // missing.
  EXPECT_FALSE(IsFontNameMissing(list, " Noto Sans "));
  EXPECT_FALSE(IsFontNameMissing(list, ""));
}

class MasterFormBoxRulesTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    // Each table gets a single row, which is why Editing can take the first row without searching
    // for it.
    MasterFormFixture::SetUp();
    AddRow("CB20", {{"FormNo", 7}, {"FormName", "INV"}, {"BodyHeight", 120.5}});
    AddRow("CB21", {{"EntryNo", 21700}, {"EntryName", "收貨人"_b5}});
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 12}, {"FieldName", "品名"_b5}, {"FieldLength", 40}});
    AddRow("CB23", {{"FormNo", 7}, {"SEQ", 10}, {"EntryNo", 1}, {"EntryName", "A"}, {"Type", "E"}});
    AddRow("CB24", {{"FormNo", 7}, {"EntryNo", 11001}, {"SEQ", 10}, {"Type", "I"}, {"FieldNo", 1}});
  }
  // The first row of the table, in edit.
  std::unique_ptr<Table> Editing(const char* table) {
    // The caller owns the table and the edit stays open, so a test sees changes in the row before
    // they are posted and can drop them with Cancel.
    auto open = std::make_unique<Table>(table, Work());
    open->Open();
    open->Edit();
    return open;
  }
  static std::string Text(DataSet& row, const char* name) { return row.FieldByName(name).AsString(); }
};

TEST_F(MasterFormBoxRulesTest, AFormEntryKindStoresTheFormsOwnBodyAndNamesIt) {
  struct Case {
    const char* FormType;
    const char* Attribute;
    const char* Chosen;
    const char* Type;
    std::string Name;
    const char* NewAttribute;
  };
  const Case cases[] = {
      {"P", "B", "I", "P", "<Packing>", "B"}, {"E", "B", "S", "S", "<濃縮表>"_b5, "B"},
      {"I", "B", "B", "B", "A", "H"},         {"I", "T", "D", "D", "A", "T"},
      {"I", "B", "F", "F", "A", "B"},
  };
  for (const Case& c : cases) {
    auto entry = Editing("CB23");
    entry->FieldByName("Attribute").SetAsString(c.Attribute);
    ChooseFormEntryType(*entry, c.FormType, c.Chosen);
    EXPECT_EQ(Text(*entry, "Type"), c.Type) << c.Chosen << " on " << c.FormType;
    EXPECT_EQ(Text(*entry, "EntryName"), c.Name) << c.Chosen << " on " << c.FormType;
    EXPECT_EQ(Text(*entry, "Attribute"), c.NewAttribute) << c.Chosen << " on " << c.FormType;
    // Dropping the edit lets the next case start again from the stored row, with type E and name
    // "A".
    entry->Cancel();
  }
}

TEST_F(MasterFormBoxRulesTest, AnEntryNumberTakesTheDictionaryNameAndTheBodyKind) {
  auto entry = Editing("CB23");
  entry->FieldByName("EntryNo").SetAsInteger(21700);
  TakeFormEntryNumber(Work(), *entry);
  EXPECT_EQ(Text(*entry, "EntryName"), "收貨人"_b5);
  EXPECT_EQ(Text(*entry, "Type"), "E");
  // Entry 11002 has no row in CB21 here, so the body type P and the attribute B follow from the
  // number itself.
  entry->FieldByName("EntryNo").SetAsInteger(11002);
  TakeFormEntryNumber(Work(), *entry);
  EXPECT_EQ(Text(*entry, "Type"), "P");
  EXPECT_EQ(Text(*entry, "Attribute"), "B");
}

TEST_F(MasterFormBoxRulesTest, TheNextFormIsFoundByNumberOrNameOrClearedWithAMessage) {
  auto form = Editing("CB20");
  for (const char* typed : {"7", "INV"}) {
    // Cleared on each pass so that the number found for "INV" cannot be left over from the pass
    // for "7".
    form->FieldByName("NextFormNo").Clear();
    ASSERT_TRUE(TakeNextForm(Work(), *form, typed)) << typed;
    EXPECT_EQ(form->FieldByName("NextFormNo").AsInteger(), 7);
    EXPECT_EQ(Text(*form, "NextFormName"), "INV");
    EXPECT_DOUBLE_EQ(form->FieldByName("NextBodyHeight").AsFloat(), 120.5);
  }
  // A failed search empties all three columns, so the form does not keep the name or height of the
  // form found before.
  EXPECT_FALSE(TakeNextForm(Work(), *form, "NONE"));
  EXPECT_TRUE(form->FieldByName("NextFormNo").IsNull());
  EXPECT_TRUE(form->FieldByName("NextFormName").IsNull());
  EXPECT_TRUE(form->FieldByName("NextBodyHeight").IsNull());
  EXPECT_EQ(ui->Texts().back(), "沒有這個表單號碼或名稱 !");
}

TEST_F(MasterFormBoxRulesTest, APlacedFieldNumberTakesItsNameOrIsRefused) {
  auto field = Editing("CB24");
  field->FieldByName("FieldNo").SetAsInteger(12);
  ASSERT_TRUE(TakeFormFieldNumber(Work(), *field));
  EXPECT_EQ(Text(*field, "FieldName"), "品名"_b5);
  // Number 13 has no definition of type I. The refusal leaves the earlier name standing instead of
  // clearing it, unlike the search for the next form.
  field->FieldByName("FieldNo").SetAsInteger(13);
  EXPECT_FALSE(TakeFormFieldNumber(Work(), *field));
  EXPECT_EQ(Text(*field, "FieldName"), "品名"_b5);
  field->FieldByName("FixField").SetAsInteger(12);
  EXPECT_TRUE(CheckFixField(Work(), *field));
  field->FieldByName("FixField").SetAsInteger(99);
  EXPECT_FALSE(CheckFixField(Work(), *field));
  // Two refusals, one for the field number and one for the fixed field, give two messages; the
  // accepted numbers give none.
  EXPECT_EQ(ui->Messages().size(), 2u);
}

}  // namespace
}  // namespace vyr
