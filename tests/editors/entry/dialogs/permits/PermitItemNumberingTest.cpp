#include "editors/entry/dialogs/permits/PermitItemNumbering.h"

#include <gtest/gtest.h>

#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class PermitItemNumberingTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    TableDef def;
    def.Name = "Item";
    def.Field("F1", FieldKind::String, 8)
        .Field("F192", FieldKind::String, 3)
        .Field("F270", FieldKind::String, 4)
        .Field("F281", FieldKind::String, 14);
    FindDatabase(Folder())->CreateTable(def);
    // Items 5 and 3 out of order; every item held an NX301 number.
    Table item("Item", Folder());
    item.Open();
    for (const char* number : {"1", "", "2", "5", "3", "4"}) {
      item.Append();
      item.FieldByName("F1").SetAsString(number);
      if (*number != 0) item.FieldByName("F192").SetAsString("9");
      item.Post();
    }
  }
  static PermitApplication Application(const char* kind, const char* permit, std::vector<int> items) {
    PermitApplication application;
    application.Set("eTradeType", kind);
    application.Set("PermitID", permit);
    application.Items = std::move(items);
    return application;
  }
  // F1, F192, F270 and F281 of every row, "|" between rows.
  std::string Rows() {
    Table item("Item", Folder());
    item.Open();
    std::string text;
    for (item.First(); !item.Eof(); item.Next()) {
      if (!text.empty()) text += "|";
      for (const char* field : {"F1", "F192", "F270", "F281"})
        text += item.FieldByName(field).AsString() + (std::string(field) == "F281" ? "" : ",");
    }
    return text;
  }
};

TEST_F(PermitItemNumberingTest, ItemsAreNumberedPerApplicationInTheKindsColumn) {
  const std::string report = RenumberPermitItems(
      Folder(), {Application("NX301", "P1", {3, 1}), Application("NX301", "P2", {5, 3}),
                 Application("NX601", "P3", {2, 4, 99}), Application("NX201_07", "P4", {2})});
  // The numbers are looked for ascending in one pass: the search for 3 stops
  // at item 5, so P1 numbers item 1 only and P2 (3, 5) item 5 only, and P3
  // finds 2 but not 4, which stands after 5. The size-3 column is
  // right-aligned; NX201_07 writes only its permit number, over P3's.
  EXPECT_EQ(Rows(), "1,  1,,P1|,,,|2,,   1,P4|5,  1,,P2|3,,,|4,,,");
  EXPECT_EQ(report, "NX301 在表身的簽審項次有 5 項，已用 <21036> 的資料改成 2 項。"_b5);
}

TEST_F(PermitItemNumberingTest, WithoutAKindThatHasAColumnNothingIsCleared) {
  EXPECT_EQ(
      RenumberPermitItems(Folder(), {Application("NX201_07", "P4", {2}), Application("NX5105", "P5", {1})}),
      "");
  EXPECT_EQ(Rows(), "1,9,,|,,,|2,9,,P4|5,9,,|3,9,,|4,9,,");
}

}  // namespace
}  // namespace vyr
