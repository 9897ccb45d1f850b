// The line-item editor offscreen over the starter import master form: a
// tariff code typed into its column keeps its check digit, and the sum
// compares the items' total with the invoice total typed in the header.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include <string>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/StarterWork.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class StarterSumFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    Global.WorkFileSlots[0].FormNo = Global.Roles.AF[0];
  }
  void WriteHeader(int entryNo, const std::string& text) {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    WriteEntryField(entry, entryNo, text);
  }
  // Items of quantity and unit price: 100 x 25, 30 x 41, 15 x 45 (USD 4,405).
  void AddPricedItems() {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    const char* const rows[][3] = {{"1", "100", "25"}, {"2", "30", "41"}, {"3", "15", "45"}};
    for (const auto& row : rows) {
      item.Append();
      item.FieldByName("F1").SetAsString(row[0]);
      item.FieldByName("F4").SetAsString("BOLTS");
      item.FieldByName("F5").SetAsString(row[1]);
      item.FieldByName("F6").SetAsString(row[2]);
      item.Post();
    }
  }
  int ColumnOf(TMKGrid& grid, const std::string& field) {
    const auto& columns = grid.Columns();
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
      if (columns[static_cast<std::size_t>(i)].FieldName == field) return i;
    return -1;
  }
  std::size_t InvoiceWarnings() {
    std::size_t count = 0;
    for (const std::string& text : ui->Texts())
      count += text.find("發票總金額與商品明細總金額不相等") != std::string::npos ? 1 : 0;
    return count;
  }
};

// An 11-digit code typed into 稅則號別 is written with its points as the
// cell is left and keeps its last digit: the column is as wide as the
// written code.
TEST_F(StarterSumFormTest, ATypedTariffCodeKeepsItsCheckDigit) {
  AddPricedItems();
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  const int column = ColumnOf(*grid, "F9");
  ASSERT_GE(column, 0);
  grid->SetSelectedIndex(column);
  grid->edit(grid->currentIndex());
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  QTest::keyClicks(QApplication::focusWidget(), "82077000006");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  form.Tables().Body()->SetRecNo(1);
  EXPECT_EQ(Trim(form.Tables().Body()->FieldByName("F9").AsString()), "8207.70.00.00-6");
  EXPECT_TRUE(ui->Texts().empty());
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The sum compares the invoice total of the header with the items' total:
// quiet when they agree, a warning with both amounts when they do not.
TEST_F(StarterSumFormTest, TheSumChecksTheTypedInvoiceTotal) {
  AddPricedItems();
  struct Case {
    const char* invoiceTotal;
    std::size_t warnings;
  };
  for (const Case& c : {Case{"USD4405", 0}, Case{"USD4400", 1}}) {
    SCOPED_TRACE(c.invoiceTotal);
    WriteHeader(10012, "USD");
    WriteHeader(16230, c.invoiceTotal);
    const std::size_t before = InvoiceWarnings();
    TEditBodyFrm form;
    ASSERT_NE(test::OpenActiveEditor(form), nullptr);
    form.findChild<QAction*>("DoSumTotal")->trigger();
    EXPECT_EQ(InvoiceWarnings() - before, c.warnings);
    if (c.warnings > 0) {
      EXPECT_NE(ui->Texts().back().find("發票總金額：USD4,400.00\r\n明細總金額：4,405.00"), std::string::npos)
          << ui->Texts().back();
    }
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    EXPECT_EQ(Trim(ReadEntryField(entry, 10511)), "USD4,405.00");
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }
}

}  // namespace
}  // namespace vyr
