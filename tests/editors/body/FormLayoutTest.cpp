/*
 * Checks how a body grid's columns are built from the form's fields, the field definitions and the
 * user's stored order, and how a changed order is written back, read again and reset. The fixture
 * opens the tables and gathers pointers to them in sources; a test adds rows, calls
 * BuildColumnLayout and inspects the columns. Building is not a pure read: it can add rows to the
 * form table and lengthen the global jumper ruler. Other tests cover titles, pick lists and the
 * rules for hiding columns and moving the focus.
 */
#include "editors/body/FormLayout.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "editors/body/ColumnOrder.h"
#include "platform/text/TextCodec.h"
#include "session/FormSEQUpgrade.h"

namespace vyr {
namespace {

using namespace literals;

class FormLayoutTest : public test::BodyFixture {
 protected:
  // The order matters: the program path must point at the test folder before the upgrade runs, and
  // the upgrade must run before FormSEQ2 is opened, since it creates that table. The sources keep
  // bare pointers, so the tables have to stay alive as long as layouts are built.
  void SetUp() override {
    BodyFixture::SetUp();
    FindDatabase(Folder())->CreateTable(MasterFormTableDef("CB24"));
    // The users' column orders, made where the program makes them.
    Global.ProgramPath = Folder();
    UpgradeFormSEQTable();
    cb24 = std::make_unique<Table>("CB24", Folder());
    cb24->Open();
    orders = std::make_unique<Table>("FormSEQ2", Folder());
    orders->Open();
    sources.FormFields = cb24.get();
    sources.FieldDefs = cb22.get();
    sources.ColumnOrders = orders.get();
    sources.IEType = "I";
    sources.FormNo = 11200;
    sources.BodyType = "I";
  }
  // The tables are released before the base fixture takes down what they were opened on.
  void TearDown() override {
    cb24.reset();
    orders.reset();
    BodyFixture::TearDown();
  }
  // Adds a field to form 11200. A field with edit off is left out of the layout, and the entry
  // number 7 is the value that dummy rows are later expected to share.
  void FormField(int fieldNo, const std::string& name, bool edit = true) {
    cb24->Append();
    cb24->FieldByName("FormNo").SetAsInteger(11200);
    cb24->FieldByName("EntryNo").SetAsInteger(7);
    cb24->FieldByName("FieldNo").SetAsInteger(fieldNo);
    cb24->FieldByName("FieldName").SetAsString(name);
    cb24->FieldByName("IsEdit").SetAsBoolean(edit);
    cb24->Post();
  }
  // Stores the user's order for the same type and form number that sources asks for; with other
  // keys the layout would not find it.
  void Order(const std::string& fields, const std::string& hidden = {}) {
    orders->Append();
    orders->FieldByName("Type").SetAsString("I");
    orders->FieldByName("FormNo").SetAsInteger(11200);
    orders->FieldByName("FieldNo1").SetAsString(fields);
    orders->FieldByName("HideNo1").SetAsString(hidden);
    orders->Post();
  }
  static std::vector<int> Fields(const std::vector<LayoutColumn>& columns) {
    std::vector<int> numbers;
    for (const LayoutColumn& c : columns) numbers.push_back(c.FieldNo);
    return numbers;
  }

  std::unique_ptr<Table> cb24, orders;
  LayoutSources sources;
};

TEST_F(FormLayoutTest, OrderTextsAreReadItemByItem) {
  // "5,3,5,x,7" yields 5 and 3: the repeat, the non-number and the last item, which no comma
  // closes, are dropped. Zero, negative and overflowing numbers are skipped and reading goes on to
  // the 8. With a fixed column, 1 leads twice and the 1 inside the text is not added again.
  struct Case {
    const char* text;
    bool fixed;
    std::vector<int> expected;
  };
  const Case cases[] = {{"5,3,5,x,7", false, {5, 3}},
                        {"", false, {1}},
                        {"4,1,2,", true, {1, 1, 4, 2}},
                        {"0,-3,99999999999,8,", false, {8}}};
  for (const Case& c : cases) EXPECT_EQ(ReadColumnOrder(c.text, c.fixed), c.expected) << c.text;
}

TEST_F(FormLayoutTest, UserOrderFirstThenTheFormsFieldsWithDummiesWidthsAndHiddenColumns) {
  FormField(1, "NO");
  FormField(2, "DESC");
  FormField(3, "QTY");
  FormField(4, "NOTE", false);
  DefineField(2, "X", 10, 0, 0);
  DefineField(3, "R", 12, 4, 2);
  DefineField(5, "R", 8, 4, 2);
  // The edit lands on field 5, the definition just added, so it has to come before field 6 is
  // defined.
  cb22->Edit();
  cb22->FieldByName("GridWidth").SetAsInteger(6);
  cb22->FieldByName("FieldName").SetAsString("AMOUNT");
  cb22->Post();
  DefineField(6, "X", 4, 0, 0);
  // Fields 6 and 5 have a definition but are not on the form, 3 is on it, and 9 and 7 are neither,
  // so they drop out. Fields 1 and 2 follow from the form; 4 stays away because it is not
  // editable.
  Order("6,5,3,5,x,9,7", ",3,");

  std::vector<LayoutColumn> columns = BuildColumnLayout(sources);
  EXPECT_EQ(Fields(columns), (std::vector<int>{6, 5, 3, 1, 2}));
  // Fields the form lacks became dummy rows numbered from 30000.
  ASSERT_TRUE(cb24->Locate("FormNo;FieldNo", {Variant(11200), Variant(6)}));
  // Dummy rows are numbered in the order the user listed them: 6 gets 30000, 5 gets 30001.
  EXPECT_EQ(cb24->FieldByName("SEQ").AsInteger(), 30000);
  EXPECT_EQ(cb24->FieldByName("EntryNo").AsInteger(), 7);
  ASSERT_TRUE(cb24->Locate("FormNo;FieldNo", {Variant(11200), Variant(5)}));
  EXPECT_EQ(cb24->FieldByName("SEQ").AsInteger(), 30001);
  // A width is eight per character plus four: 10 * 8 + 4 = 84. Field 5 has length 8 but a grid
  // width of 6, giving 52; field 1 has no definition and is taken as 30 characters.
  EXPECT_EQ(columns[4].Width, 84);  // ten characters wide, a shorter name
  EXPECT_EQ(columns[1].Width, 52);  // the grid width wins over the name
  EXPECT_EQ(columns[3].Width, 30 * 8 + 4);
  EXPECT_FALSE(columns[2].Hidden);
  // The stored list of hidden fields counts only with this switch on, which is why field 3 was
  // still visible above.
  sources.HideByForm = true;
  columns = BuildColumnLayout(sources);
  EXPECT_TRUE(columns[2].Hidden);
  EXPECT_FALSE(columns[0].Hidden);
}

TEST_F(FormLayoutTest, FixedColumnShowsTheItemColumnTwiceWithTheFirstHidden) {
  for (int n = 1; n <= 8; ++n) FormField(n, "F" + std::to_string(n));
  sources.FixedColumn = true;
  const std::vector<LayoutColumn> columns = BuildColumnLayout(sources);
  // Eight form fields make nine columns, since the item column appears twice.
  ASSERT_EQ(columns.size(), 9u);
  EXPECT_EQ(columns[0].FieldNo, 1);
  EXPECT_EQ(columns[1].FieldNo, 1);
  EXPECT_EQ(std::count_if(columns.begin(), columns.end(), [](const LayoutColumn& c) { return c.Hidden; }), 1);
  EXPECT_TRUE(columns[0].Hidden);
}

// A dragged order and hidden columns written into FormSEQ2 come back as the
// layout; an order of 300 characters runs on into the second text column.
TEST_F(FormLayoutTest, AWrittenColumnOrderReadsBackAsTheLayout) {
  for (int n = 1; n <= 4; ++n) FormField(n, "N" + std::to_string(n));
  sources.HideByForm = true;
  std::vector<LayoutColumn> columns = BuildColumnLayout(sources);
  // Moves the first two columns to the end, so 1,2,3,4 becomes 3,4,1,2; the column hidden next is
  // therefore field 4.
  std::rotate(columns.begin(), columns.begin() + 2, columns.end());
  columns[1].Hidden = true;
  ASSERT_TRUE(WriteColumnOrder(*orders, "I", 11200, ColumnOrderOf(columns, true, false)));
  columns = BuildColumnLayout(sources);
  EXPECT_EQ(Fields(columns), (std::vector<int>{3, 4, 1, 2}));
  EXPECT_TRUE(columns[1].Hidden);
  EXPECT_FALSE(columns[0].Hidden || columns[2].Hidden || columns[3].Hidden);

  // Each of the 60 numbers takes five characters with its comma, 300 in all. The first text column
  // holds 255 and the remaining 45 go to the second.
  std::vector<LayoutColumn> many(60);
  for (int i = 0; i < 60; ++i) many[static_cast<std::size_t>(i)].FieldNo = 1000 + i;
  ASSERT_TRUE(WriteColumnOrder(*orders, "I", 11200, ColumnOrderOf(many, true, false)));
  ASSERT_TRUE(orders->Locate("Type;FormNo", {Variant("I"), Variant(11200)}));
  EXPECT_EQ(orders->FieldByName("FieldNo1").AsString().size(), 255u);
  EXPECT_EQ(orders->FieldByName("FieldNo2").AsString().size(), 45u);
  // The second write replaced the row of the first instead of adding another for the same type and
  // form.
  EXPECT_EQ(orders->RecordCount(), 1);
}

// The reset of one form removes its order and the fields the user added to
// it, not those of another form nor the form's own.
TEST_F(FormLayoutTest, ResettingAFormsOrderRemovesOnlyItsAddedFields) {
  FormField(1, "NO");
  Order("1,6,");
  DefineField(6, "X", 4, 0, 0);
  BuildColumnLayout(sources);  // adds field 6 to the form from 30000 on
  // This row has the same field and sequence number as the one just added, so only the form number
  // protects it from the reset.
  cb24->Append();
  cb24->FieldByName("FormNo").SetAsInteger(11300);
  cb24->FieldByName("FieldNo").SetAsInteger(6);
  cb24->FieldByName("SEQ").SetAsInteger(30000);
  cb24->Post();
  ResetFormColumnOrder(*orders, *cb24, "I", 11200);
  EXPECT_EQ(orders->RecordCount(), 0);
  // Field 1 belongs to the form itself and was not numbered from 30000, so it survives.
  EXPECT_TRUE(cb24->Locate("FormNo;FieldNo", {Variant(11200), Variant(1)}));
  EXPECT_FALSE(cb24->Locate("FormNo;FieldNo", {Variant(11200), Variant(6)}));
  EXPECT_TRUE(cb24->Locate("FormNo;FieldNo", {Variant(11300), Variant(6)}));
}

TEST_F(FormLayoutTest, TheHiddenItemColumnIsListedOnlyWhenNoCopyShowsIt) {
  // Columns 0 and 1 are two copies of field 1. With a fixed column the first copy is hidden by
  // design, so it is not listed while the second is visible; once both are hidden, both are
  // listed. The middle argument set to false keeps field 1 off the hidden list altogether.
  std::vector<LayoutColumn> columns(3);
  columns[0].FieldNo = columns[1].FieldNo = 1;
  columns[2].FieldNo = 5;
  columns[0].Hidden = columns[2].Hidden = true;
  EXPECT_EQ(ColumnOrderOf(columns, true, true).Order, "1,1,5,");
  EXPECT_EQ(ColumnOrderOf(columns, true, true).Hidden, "5,");
  EXPECT_EQ(ColumnOrderOf(columns, true, false).Hidden, "1,5,");
  columns[1].Hidden = true;
  EXPECT_EQ(ColumnOrderOf(columns, true, true).Hidden, "1,1,5,");
  EXPECT_EQ(ColumnOrderOf(columns, false, false).Hidden, "5,");
}

// The description column shows the data file's ruler as its title, kept as
// long as the field; toggling its only mark gives the name back.
TEST_F(FormLayoutTest, TheDescriptionColumnShowsItsJumperRuler) {
  *Global.Roles.TextRole("IV03") = "F2";
  FormField(1, "NO");
  FormField(2, "DESC");
  DefineField(2, "X", 10, 0, 0);
  // Three characters against a field length of 10: building the layout pads the ruler with blanks
  // and stores the longer text back in the global, as the size check below shows.
  Global.ItemJumper = "  ^";
  std::vector<LayoutColumn> columns = BuildColumnLayout(sources);
  ASSERT_EQ(columns.size(), 2u);
  EXPECT_TRUE(columns[1].Jumper);
  EXPECT_EQ(columns[1].Title, "  ^       ");
  EXPECT_FALSE(columns[1].Centred);
  EXPECT_EQ(Global.ItemJumper.size(), 10u);
  EXPECT_FALSE(columns[0].Jumper);
  EXPECT_TRUE(columns[0].Centred);

  // Positions count from 1, so 5 puts a mark on the fifth character beside the one on the third.
  // Toggling 3 and 5 then clears both, and with no mark left the title returns to the name passed
  // in.
  EXPECT_TRUE(ToggleJumperAt("I", columns[1], "DESC", 5));
  EXPECT_EQ(Global.ItemJumper, "  ^ ^     ");
  EXPECT_TRUE(ToggleJumperAt("I", columns[1], "DESC", 3));
  EXPECT_TRUE(ToggleJumperAt("I", columns[1], "DESC", 5));
  EXPECT_EQ(columns[1].Title, "DESC");
  EXPECT_TRUE(columns[1].Centred);
  EXPECT_FALSE(ToggleJumperAt("I", columns[0], "NO", 1)) << "not a description column";
  // Body "X" uses the same field as was set for IV03, while "T" has none and answers with the text
  // "nil".
  EXPECT_EQ(JumperFieldOfBody("X"), "F2");
  EXPECT_EQ(JumperFieldOfBody("T"), "nil");
}

// Pick lists come from the blocks "Menu." + type + field; a field with a
// lookup keeps its ellipsis button and no list; a picture field lists
// "ImageFileName".
TEST_F(FormLayoutTest, PickListsComeFromTheMenuBlocks) {
  FindDatabase(Folder())->CreateTable(MasterFormTableDef("CB25"));
  Table cb25("CB25", Folder());
  cb25.Open();
  // Each line of a memo becomes one entry. Field 4 gets a block too, to prove that its lookup
  // suppresses the list.
  for (const auto& [name, memo] : {std::pair{"Menu.I3", "PCS\r\nKGM"}, std::pair{"Menu.I4", "SET"}}) {
    cb25.Append();
    cb25.FieldByName("BlockName").SetAsString(name);
    cb25.FieldByName("Memo").SetAsString(memo);
    cb25.Post();
  }
  sources.Blocks = &cb25;
  FormField(3, "UNIT");
  FormField(4, "CODE");
  FormField(5, "PHOTO");
  DefineField(3, "X", 4, 0, 0);
  DefineField(4, "X", 4, 0, 0);
  // Field 4's definition was added last and is the row edited here, so this must precede the
  // definition of field 5.
  cb22->Edit();
  cb22->FieldByName("LookupMode").SetAsString("A");
  cb22->Post();
  DefineField(5, "X", 20, 0, 0);
  // The picture attribute is set on the form's row, not on the field definition, and the row has
  // to be located first because the cursor may stand elsewhere.
  ASSERT_TRUE(cb24->Locate("FormNo;FieldNo", {Variant(11200), Variant(5)}));
  cb24->Edit();
  cb24->FieldByName("Attribute").SetAsString("G");
  cb24->Post();
  const std::vector<LayoutColumn> columns = BuildColumnLayout(sources);
  ASSERT_EQ(Fields(columns), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(columns[0].PickList, (std::vector<std::string>{"PCS", "KGM"}));
  EXPECT_TRUE(columns[1].Ellipsis);
  EXPECT_TRUE(columns[1].PickList.empty());
  EXPECT_TRUE(columns[2].Ellipsis);
  EXPECT_EQ(columns[2].PickList, (std::vector<std::string>{"ImageFileName"}));
}

TEST_F(FormLayoutTest, ThePackingListsSizeFieldsAreTitledBySizeName) {
  *Global.Roles.TextRole("PK18") = "F3";
  *Global.Roles.TextRole("PK19") = "F6";
  // Only the first line supplies names, and a run of blanks counts as one separator; XL and XXL on
  // the second line are not read.
  SetEntry(10050, "  S  M   L\r\nXL XXL");
  sources.SizeNames = ReadSizeNames(entryTable.get(), 10050);
  EXPECT_EQ(sources.SizeNames, (std::vector<std::string>{"S", "M", "L"}));
  EXPECT_TRUE(ReadSizeNames(entryTable.get(), 10051).empty());
  for (int n = 2; n <= 7; ++n) FormField(n, "N" + std::to_string(n));
  sources.BodyType = "P";
  const std::vector<LayoutColumn> columns = BuildColumnLayout(sources);
  std::vector<std::string> titles;
  for (const LayoutColumn& column : columns) titles.push_back(column.Title);
  // The sizes start at F3, so S, M and L title fields 3 to 5, and field 6 keeps its own name.
  EXPECT_EQ(titles, (std::vector<std::string>{"N2", "S", "M", "L", "N6", "N7"}));
  sources.BodyType = "I";
  EXPECT_EQ(BuildColumnLayout(sources)[1].Title, "N3") << "only a packing list has sizes";
}

TEST_F(FormLayoutTest, HidingAndShowingColumns) {
  // Builds bare columns from field names and hidden flags only; the visibility rules need nothing
  // else.
  auto layout = [](std::initializer_list<std::pair<const char*, bool>> shown) {
    std::vector<LayoutColumn> columns;
    for (const auto& [field, hidden] : shown) {
      LayoutColumn column;
      column.Field = field;
      column.Hidden = hidden;
      columns.push_back(column);
    }
    return columns;
  };
  // The fixed copy of the item column stays hidden when all are shown.
  auto columns = layout({{"F1", true}, {"F1", false}, {"F2", true}, {"F3", false}, {"F4", false}});
  // A third argument other than 0 shows columns, 0 hides the named one.
  EXPECT_TRUE(ApplyColumnVisibility(columns, "", 99, true));
  EXPECT_TRUE(columns[0].Hidden);
  EXPECT_FALSE(columns[2].Hidden);
  EXPECT_EQ(FixedColumnHideRefusal(columns, "F1"), "固定項次時不可隱藏第一欄 !"_b5);
  EXPECT_EQ(FixedColumnHideRefusal(columns, "F3"), "");
  EXPECT_TRUE(ApplyColumnVisibility(columns, "F3", 0, true));
  EXPECT_TRUE(columns[3].Hidden);
  // With F3 hidden, the visible columns are the second F1, F2 and F4. Hiding F4 would leave two,
  // hence the refusal; F3 passed earlier because four were visible then.
  EXPECT_EQ(FixedColumnHideRefusal(columns, "F4"), "固定項次時可顯示的欄位不可少於 3 個 !"_b5);
  EXPECT_FALSE(ApplyColumnVisibility(columns, "F9", 0, true)) << "no column shows it";
  // The focus moves right, else left, never into the fixed columns.
  EXPECT_EQ(NextVisibleColumn(columns, 3, 1), 4);
  // Nothing lies to the right of 4 and column 3 is hidden, so the search goes left to 2.
  EXPECT_EQ(NextVisibleColumn(columns, 4, 1), 2);
  // Showing every column shows them, however few were shown; the refusals
  // are the caller's.
  auto few = layout({{"F1", true}, {"F1", false}, {"F2", true}, {"F3", false}});
  EXPECT_TRUE(ApplyColumnVisibility(few, "", 1, true));
  EXPECT_FALSE(few[2].Hidden);
  auto one = layout({{"F1", true}, {"F1", true}});
  // With no visible column to go to, the starting index comes back.
  EXPECT_EQ(NextVisibleColumn(one, 1, 1), 1);
}

}  // namespace
}  // namespace vyr
