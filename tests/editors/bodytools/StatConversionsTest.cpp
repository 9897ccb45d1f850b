/*
 * Works out statistical quantities from formulas and stores such formulas in CCC2Stat. The
 * calculation is tested on plain values, while the storing tests save entries into a test database
 * and read the rows back as text. The table is created by the test that needs it, because another
 * one depends on its absence.
 */
#include "editors/bodytools/StatConversions.h"

#include <gtest/gtest.h>

#include "common/db/TableRoutines.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

TEST(StatConversionsTest, OnlyTheFirstOfEachPlaceholderIsReplaced) {
  const struct {
    const char* formula;
    const char* quantity;
    std::array<std::string, 4> values;
    bool converts;
    double result;
  } cases[] = {
      {"QTY*V1", "10", {"2.5", "", "", ""}, true, 25},
      {"(QTY+V2)/V1", " 12 ", {"4", "4", "", ""}, true, 4},
      {"QTY+QTY", "3", {}, false, 0},  // the second QTY reaches the evaluator
      {"QTY/V1", "3", {"0", "", "", ""}, false, 0},
      {"", "3", {}, false, 0},
  };
  // "(QTY+V2)/V1" with " 12 " and two fours becomes (12+4)/4 = 4, so blanks around the quantity do
  // no harm. An empty formula and a division by zero both count as not converted.
  for (const auto& c : cases) {
    // The -1 shows that a failed conversion leaves the caller's result as it was.
    double result = -1;
    EXPECT_EQ(ConvertStatQuantity(c.formula, c.quantity, c.values, result), c.converts) << c.formula;
    EXPECT_DOUBLE_EQ(result, c.converts ? c.result : -1) << c.formula;
  }
}

class StatConversionsTableTest : public test::MainDatabaseTest {
 protected:
  void CreateCCC2Stat() {
    TableDef def;
    def.Name = "CCC2Stat";
    def.Field("CCCode", FieldKind::String, 11)
        .Field("QTYUnit", FieldKind::String, 3)
        .Field("StatUnit", FieldKind::String, 3)
        .Field("Formular", FieldKind::String, 60)
        .Field("Value1", FieldKind::Float)
        .Field("Value2", FieldKind::Float)
        .Field("Value3", FieldKind::Float)
        .Field("Value4", FieldKind::Float);
    db->CreateTable(def);
  }
  // Opens the table anew on each call, so the rows come from what was stored. An empty value shows
  // as nothing between two bars.
  std::vector<std::string> Rows() {
    Table table("CCC2Stat", MainDatabaseName());
    table.Open();
    std::vector<std::string> rows;
    for (table.First(); !table.Eof(); table.Next()) {
      std::string row;
      for (const char* field : {"CCCode", "QTYUnit", "StatUnit", "Formular", "Value1", "Value2"})
        row += table.FieldByName(field).AsString() + "|";
      rows.push_back(row);
    }
    return rows;
  }
  // The entry is as a user types it. Stored, the code loses its dots and dash, "0.2 KGM" becomes
  // 0.2 and a value of "0" is left empty.
  static StatConversionEntry Entry(const char* qtyUnit, const char* statUnit, const char* formula) {
    StatConversionEntry entry;
    entry.TariffCode = "6109.10.00.00-6";
    entry.QuantityUnit = qtyUnit;
    entry.StatUnit = statUnit;
    entry.Formula = formula;
    entry.Values = {"0.2 KGM", "0", "", ""};
    return entry;
  }
};

TEST_F(StatConversionsTableTest, AGenericRowTakesTheUnitsAndAnExactRowIsEdited) {
  CreateCCC2Stat();
  Query insert(MainDatabaseName());
  // This row has a code and a formula but no units, which makes it the generic row for that code.
  insert.SetSQL("Insert Into `CCC2Stat` (`CCCode`, `Formular`) Values (:c, :f)");
  insert.ParamByName("c").SetAsString("61091000006");
  insert.ParamByName("f").SetAsString("QTY");
  insert.ExecSQL();

  // The first save fills the generic row instead of adding one. The second finds the same code and
  // units and replaces the formula; the third has another quantity unit and so gets a row of its
  // own.
  ASSERT_TRUE(SaveStatConversion(Entry("PCE", "KGM", "QTY*V1")));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"61091000006|PCE|KGM|QTY*V1|0.2||"}));
  ASSERT_TRUE(SaveStatConversion(Entry("PCE", "KGM", "QTY*V1*2")));
  ASSERT_TRUE(SaveStatConversion(Entry("DZN", "KGM", "QTY*V1*12")));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"61091000006|PCE|KGM|QTY*V1*2|0.2||",
                                              "61091000006|DZN|KGM|QTY*V1*12|0.2||"}));
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(StatConversionsTableTest, WithoutTheTableNothingIsStoredAndTheUserIsTold) {
  // CreateCCC2Stat has not been called, so the save has no table to write to.
  EXPECT_FALSE(SaveStatConversion(Entry("PCE", "KGM", "QTY")));
  ASSERT_EQ(ui->Texts().size(), 1u);
  // Searching backwards from position 0 tests that the text begins this way; what follows is left
  // open.
  EXPECT_EQ(ui->Texts()[0].rfind("換算公式無法存入資料庫 (CCC2Stat) !", 0), 0u);
  const struct {
    const char* qtyUnit;
    const char* statUnit;
    const char* message;
  } cases[] = {
      {"", "KGM", "報關數量單位不可為空白 !"}, {"PCE", " ", "統計數量單位不可為空白 !"}, {"PCE", "KGM", ""}};
  // A unit of a single blank counts as empty, and an empty message means that both units are
  // given.
  for (const auto& c : cases)
    EXPECT_EQ(Big5ToUtf8(CheckStatConversionUnits(Entry(c.qtyUnit, c.statUnit, "QTY"))), c.message);
}

}  // namespace
}  // namespace vyr
