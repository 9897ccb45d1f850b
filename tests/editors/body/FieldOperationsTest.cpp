// Column arithmetic: the dialog's input read into an operation, copies and
// the four operations over the rows, unit ratios and dozens, expressions
// over fields and header entries, and the division by zero that empties.
#include "editors/body/FieldOperations.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "editors/formula/UnitConversions.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

TEST(FieldOperatorInputTest, TheDialogInputBecomesAnOperationOrIsRefused) {
  struct Case {
    const char* simple;
    const char* compound;
    bool copyOnly, onlySourceUnit;
    int sourceField;
    bool taken;
    int kind = 0;
    char op = '+';
    double operand = 0;
    const char* unit = "";
    const char* expression = "";
  };
  const Case cases[] = {
      {"*5PCE", "", false, false, 3, true, FieldOperation::Simple, '*', 5, "PCE", ""},
      {"+ 1 0 KGM", "", false, false, 3, true, FieldOperation::Simple, '+', 10, "KGM", ""},
      // The simple operation wins over the expression.
      {"-2", "F5*2", false, false, 3, true, FieldOperation::Simple, '-', 2, "", ""},
      {"", "(f5+10) * f6", false, false, 3, true, FieldOperation::Compound, '+', 0, "", "(F5+10)*F6"},
      {"", "", true, false, 3, true, FieldOperation::Copy, '+', 0, "", ""},
      {"", "", false, false, 3, false},    // no expression
      {"A5", "", false, false, 3, false},  // no operator
      {"5", "", false, false, 3, false},   //
      {"/0", "", false, false, 3, true, FieldOperation::Simple, '/', 0, "", ""},
      {"*5", "", false, true, 3, false},   // only-source-unit without a unit
      {"*5", "", false, false, 0, false},  // no source field chosen
  };
  for (const Case& c : cases) {
    FieldOperatorInput input;
    input.SimpleText = c.simple;
    input.ExpressionText = c.compound;
    input.CopyOnly = c.copyOnly;
    input.OnlySourceUnit = c.onlySourceUnit;
    input.SourceFieldNo = c.sourceField;
    input.TargetFieldNo = 6;
    FieldOperation operation;
    const FieldOperatorCheck check = ReadFieldOperatorInput(input, operation);
    EXPECT_EQ(check.Message.empty(), c.taken) << c.simple << c.compound;
    if (!c.taken) continue;
    EXPECT_EQ(operation.ExpressionKind, c.kind) << c.simple;
    EXPECT_EQ(operation.SourceField, "F3");
    EXPECT_EQ(operation.TargetField, "F6");
    if (c.kind == FieldOperation::Simple) {
      EXPECT_EQ(operation.Operator, c.op) << c.simple;
      EXPECT_EQ(operation.Operand, c.operand) << c.simple;
      EXPECT_EQ(operation.ResultUnit, c.unit) << c.simple;
    }
    if (c.kind == FieldOperation::Compound) {
      EXPECT_EQ(operation.Expression, c.expression);
    }
  }
}

class FieldOperationsTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    DefineField(1, "R", 5, 0, 0);
    DefineField(3, "R", 12, 3, 2);
    DefineField(6, "R", 12, 3, 2);
    ClearCCCRatioCache();
  }
  // The target field of every row without blanks, joined with "|".
  std::string Targets() {
    std::string targets;
    for (int row = 1; row <= item->RecordCount(); ++row) {
      if (row > 1) targets += "|";
      for (char c : At(row, 6))
        if (c != ' ') targets += c;
    }
    return targets;
  }
  FieldOperation Simple(char op, double operand, const std::string& unit = {}) {
    FieldOperation operation;
    operation.SourceField = "F3";
    operation.TargetField = "F6";
    operation.Operator = op;
    operation.Operand = operand;
    operation.ResultUnit = unit;
    return operation;
  }
};

TEST_F(FieldOperationsTest, CopiesWriteEveryRowAndOperationsSkipHeadingsAndTotals) {
  AddRows({{"1", "", "10PCE"}, {"B", "", "5PCE"}, {"2", "", ""}, {"T", "", "15PCE"}});
  FieldOperation copy = Simple('+', 0);
  copy.ExpressionKind = FieldOperation::Copy;
  ASSERT_TRUE(ApplyFieldOperation(*editor, copy, nullptr));
  EXPECT_EQ(Targets(), "10.00PCE|5.00PCE||15.00PCE");
  FieldOperation times = Simple('*', 3, "KGM");
  ASSERT_TRUE(ApplyFieldOperation(*editor, times, nullptr));
  EXPECT_EQ(Targets(), "30.00KGM|5.00PCE||15.00PCE");
  // From the cursor down; the cursor ends on the first row of the range.
  item->SetRecNo(3);
  times.RowRange = 2;
  times.Operator = '-';
  ASSERT_TRUE(ApplyFieldOperation(*editor, times, nullptr));
  EXPECT_EQ(item->RecNo(), 3);
  EXPECT_EQ(Targets(), "30.00KGM|5.00PCE||15.00PCE");
  EXPECT_EQ(editor->BatchUpdateCount(), 0);
}

// A division by 0 empties the target of every row it computes, without a
// message; rows it passes over keep theirs.
TEST_F(FieldOperationsTest, ADivisionByZeroEmptiesTheTargetsItComputes) {
  AddRows(
      {{"1", "", "10PCE", "", "", "4PCE"}, {"B", "", "5PCE", "", "", "7PCE"}, {"2", "", "", "", "", "8PCE"}});
  const std::size_t shown = ui->Messages().size();
  ASSERT_TRUE(ApplyFieldOperation(*editor, Simple('/', 0), nullptr));
  EXPECT_EQ(ui->Messages().size(), shown);
  EXPECT_EQ(Targets(), "|7PCE|8PCE");
  EXPECT_EQ(editor->BatchUpdateCount(), 0);
}

TEST_F(FieldOperationsTest, RatiosConvertUnitsAndDozensRoundAndCountPieces) {
  test::CreateCCCRatioTable(Folder());
  Table ratios("CCCRatio", Folder());
  ratios.Open();
  for (auto [code, qty, rate] : {std::tuple{"DZN", "PCE", 1.0 / 12}, {"KGM", "CAS", 0.0}}) {
    ratios.Append();
    ratios.FieldByName("CCCode").SetAsString(code);
    ratios.FieldByName("QTY").SetAsString(qty);
    ratios.FieldByName("Rate").SetAsFloat(rate);
    ratios.Post();
  }
  // 35.994 pieces are 2.9995 dozen: 3; 30 pieces are 2.5 dozen: 2 dozen 6.
  AddRows({{"1", "", "35.994PCE"}, {"2", "", "30PCE"}});
  ASSERT_TRUE(ApplyFieldOperation(*editor, Simple('*', 1, "DZN"), &ratios));
  EXPECT_EQ(Targets(), "3DZN|2-6/12DZN");

  // A ratio of 0: No keeps the number for the row, YesToAll uses 0 for the
  // rest, which empties the targets.
  item->EmptyTable();
  AddRows({{"1", "", "4CAS", "", "", "x"}, {"2", "", "5CAS", "", "", "x"}, {"3", "", "6CAS", "", "", "x"}});
  ui->Answer(mrNo);
  ui->Answer(mrYesToAll);
  ASSERT_TRUE(ApplyFieldOperation(*editor, Simple('*', 1, "KGM"), &ratios));
  EXPECT_EQ(Targets(), "4.00KGM||");
}

TEST_F(FieldOperationsTest, ExpressionsReadFieldsAndHeaderEntries) {
  SetEntry(30, "2.5");
  AddRows({{"1", "", "4PCE"}, {"2", "", "", "", "", "y"}});
  FieldOperation operation = Simple('+', 0);
  operation.ExpressionKind = FieldOperation::Compound;
  operation.Expression = "(F3+<30>)*2";
  ASSERT_TRUE(ApplyFieldOperation(*editor, operation, nullptr));
  // The first row takes the source's unit; the empty source is skipped.
  EXPECT_EQ(Targets(), "13.00PCE|y");

  item->SetRecNo(2);
  double value = 0;
  std::string prefix;
  // Every value 0 or empty: no result. A missing entry stands for its number.
  EXPECT_FALSE(EvaluateFieldExpression(*editor, "F3*<0>", value, prefix));
  EXPECT_TRUE(EvaluateFieldExpression(*editor, "F3+<7>", value, prefix));
  EXPECT_EQ(value, 7);
}

}  // namespace
}  // namespace vyr
