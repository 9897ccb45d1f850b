#include "editors/body/FormLayout.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "shell/mainwindow/FormSEQUpgrade.h"

namespace vyr {
namespace {

class FormLayoutTest : public test::BodyFixture {
 protected:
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
  void TearDown() override {
    cb24.reset();
    orders.reset();
    BodyFixture::TearDown();
  }
  void FormField(int fieldNo, const std::string& name, bool edit = true) {
    cb24->Append();
    cb24->FieldByName("FormNo").SetAsInteger(11200);
    cb24->FieldByName("EntryNo").SetAsInteger(7);
    cb24->FieldByName("FieldNo").SetAsInteger(fieldNo);
    cb24->FieldByName("FieldName").SetAsString(name);
    cb24->FieldByName("IsEdit").SetAsBoolean(edit);
    cb24->Post();
  }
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
  cb22->Edit();
  cb22->FieldByName("GridWidth").SetAsInteger(6);
  cb22->FieldByName("FieldName").SetAsString("AMOUNT");
  cb22->Post();
  DefineField(6, "X", 4, 0, 0);
  Order("6,5,3,5,x,9,7", ",3,");

  std::vector<LayoutColumn> columns = BuildColumnLayout(sources);
  EXPECT_EQ(Fields(columns), (std::vector<int>{6, 5, 3, 1, 2}));
  // Fields the form lacks became dummy rows numbered from 30000.
  ASSERT_TRUE(cb24->Locate("FormNo;FieldNo", {Variant(11200), Variant(6)}));
  EXPECT_EQ(cb24->FieldByName("SEQ").AsInteger(), 30000);
  EXPECT_EQ(cb24->FieldByName("EntryNo").AsInteger(), 7);
  ASSERT_TRUE(cb24->Locate("FormNo;FieldNo", {Variant(11200), Variant(5)}));
  EXPECT_EQ(cb24->FieldByName("SEQ").AsInteger(), 30001);
  EXPECT_EQ(columns[4].Width, 84);  // ten characters wide, a shorter name
  EXPECT_EQ(columns[1].Width, 52);  // the grid width wins over the name
  EXPECT_EQ(columns[3].Width, 30 * 8 + 4);
  EXPECT_FALSE(columns[2].Hidden);
  sources.HideByForm = true;
  columns = BuildColumnLayout(sources);
  EXPECT_TRUE(columns[2].Hidden);
  EXPECT_FALSE(columns[0].Hidden);
}

TEST_F(FormLayoutTest, FixedColumnShowsTheItemColumnTwiceWithTheFirstHidden) {
  for (int n = 1; n <= 8; ++n) FormField(n, "F" + std::to_string(n));
  sources.FixedColumn = true;
  const std::vector<LayoutColumn> columns = BuildColumnLayout(sources);
  ASSERT_EQ(columns.size(), 9u);
  EXPECT_EQ(columns[0].FieldNo, 1);
  EXPECT_EQ(columns[1].FieldNo, 1);
  EXPECT_EQ(std::count_if(columns.begin(), columns.end(), [](const LayoutColumn& c) { return c.Hidden; }), 1);
  EXPECT_TRUE(columns[0].Hidden);
}

}  // namespace
}  // namespace vyr
