// The line-item editor offscreen over the starter import master form: a
// tariff code typed into its column keeps its check digit, and the sum
// compares the items' total with the invoice total typed in the header,
// also over items an import appended after the totals, and formats the
// imported values as typed ones.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include <string>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/StarterWork.h"
#include "editors/body/Renumber.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/formula/sum/SumHooks.h"
#include "exchange/import/dtx/ImportContext.h"
#include "exchange/import/readers/NLReader.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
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
  // A text printout imported into the work tables through a conversion table.
  void ImportText(const std::string& text, const std::string& table) {
    WriteFile("MORE.TXT", text);
    WriteFile("MORE.DTX", table);
    ImportContext context = HeadlessImportContext(Global.WorkDataPath);
    NLReader reader(context);
    reader.BeginReadNL();
    reader.RunReadNL(Folder() + "MORE.TXT", Folder() + "MORE.DTX");
    reader.EndReadNL();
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

// Without the table Unit the declaration quantity cannot be converted: the
// editor says so once, however often the sum or the command runs.
TEST_F(StarterSumFormTest, AMissingUnitTableIsSaidOncePerEditor) {
  test::SetStarterSwitch("FI05", 140, true);
  if (HasFatalFailure()) return;
  AddPricedItems();
  const auto warnings = [this] {
    std::size_t count = 0;
    for (const std::string& text : ui->Texts()) count += text == "開啟 Unit 資料表時失敗 !" ? 1 : 0;
    return count;
  };
  TEditBodyFrm form;
  ASSERT_NE(test::OpenActiveEditor(form), nullptr);
  for (const char* command : {"DoSumTotal", "DoSumTotal", "MakeDeclQuantity"})
    form.findChild<QAction*>(command)->trigger();
  EXPECT_EQ(warnings(), 1u);
  // The decimals went over once; the header parameters read again (as when
  // the header editor returns) let them go over again.
  BodyEditor* editor = form.Tables().Editor();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->DecimalsCopied[0]);
  form.Tables().ReloadEntryParameters();
  EXPECT_FALSE(editor->DecimalsCopied[0]);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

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

// On an XML master form whose header amounts count the fees in, the invoice
// check weighs the typed total less the fees against the items' own total,
// not against the items' total with the fees added for the header.
TEST_F(StarterSumFormTest, TheInvoiceCheckOfAnXmlFormWeighsTheItemsOwnTotal) {
  AddPricedItems();
  Global.ValueSwitches.XMLForm = true;
  const std::pair<const char*, int> roles[] = {{"EY25", 16231}, {"EY29", 16232}, {"EY65", 16233}};
  for (const auto& [code, entryNo] : roles) *Global.Roles.NumberRole(code) = entryNo;
  WriteHeader(10012, "USD");
  WriteHeader(16230, "USD4415");
  WriteHeader(16231, "10");
  WriteHeader(16232, "Y");
  WriteHeader(16233, "Y");
  const std::size_t before = InvoiceWarnings();
  TEditBodyFrm form;
  ASSERT_NE(test::OpenActiveEditor(form), nullptr);
  form.findChild<QAction*>("DoSumTotal")->trigger();
  EXPECT_EQ(InvoiceWarnings(), before);
  Global.ValueSwitches.XMLForm = false;
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// Items a text import appends after the totals of an earlier sum (numbered
// 1, 2 again by the import) are summed with the others by the next sum,
// their values kept.
TEST_F(StarterSumFormTest, ItemsAnImportAppendsAfterTheTotalsAreSummed) {
  AddPricedItems();
  WriteHeader(10012, "USD");
  WriteHeader(16230, "USD4405");
  test::ScopedHooks hooks;
  hooks.Install(&SumHooks::RenumberItems, [](BodyEditor& editor) { RenumberItems(editor, false); });
  const auto sum = [] {
    TEditBodyFrm form;
    ASSERT_NE(test::OpenActiveEditor(form), nullptr);
    form.findChild<QAction*>("DoSumTotal")->trigger();
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  };
  sum();
  if (HasFatalFailure()) return;
  // The invoice's further lines: description, quantity and unit price.
  ImportText("I1 SCREWS    0010 0020\r\nI1 RIVETS    0005 0040\r\n",
             "::ITEM::\r\n::PASS::NO\r\n<4>,4,10\r\n<5>,14,4,,N\r\n<6>,19,4,,N\r\n::END::\r\n");
  WriteHeader(16230, "USD4805");
  const std::size_t warnings = InvoiceWarnings();
  sum();
  if (HasFatalFailure()) return;
  // Neither refused for rows after the totals nor short of their amounts.
  EXPECT_EQ(InvoiceWarnings(), warnings);
  for (const std::string& text : ui->Texts()) EXPECT_EQ(text.find("在加總行後面"), std::string::npos) << text;
  Table item("Item", Global.WorkDataPath);
  item.Open();
  std::vector<std::string> items;
  for (item.First(); !item.Eof(); item.Next())
    if (const std::string mark = Trim(item.FieldByName("F1").AsString()); mark != "T")
      items.push_back(mark + " " + Trim(item.FieldByName("F4").AsString()) + " " +
                      Trim(item.FieldByName("F7").AsString()));
  EXPECT_EQ(items, (std::vector<std::string>{"1 BOLTS 2,500.00", "2 BOLTS 1,230.00", "3 BOLTS 675.00",
                                             "4 SCREWS 200.00", "5 RIVETS 200.00"}));
  Table entry("Entry", Global.WorkDataPath);
  entry.Open();
  EXPECT_EQ(Trim(ReadEntryField(entry, 10511)), "USD4,805.00");
}

// An item typed into the grid and the same item imported read alike after
// the sum: the quantity with its default unit and the decimals typed, the
// weight with two decimals and its unit, the amount computed.
TEST_F(StarterSumFormTest, ImportedValuesAreFormattedAsTypedOnes) {
  test::ScopedHooks hooks;
  hooks.Install(&SumHooks::RenumberItems, [](BodyEditor& editor) { RenumberItems(editor, false); });
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.Append();
    item.FieldByName("F1").SetAsString("1");
    item.FieldByName("F4").SetAsString("SCREWS");
    item.Post();
  }
  {
    TEditBodyFrm form;
    TMKGrid* grid = test::OpenActiveEditor(form);
    ASSERT_NE(grid, nullptr);
    for (const auto& [field, text] : {std::pair{"F5", "12.50"}, {"F6", "20"}, {"F8", "3.5"}}) {
      const int column = ColumnOf(*grid, field);
      ASSERT_GE(column, 0) << field;
      grid->SetSelectedIndex(column);
      ASSERT_NE(grid->InplaceEditor(), nullptr) << field;
      QTest::keyClicks(QApplication::focusWidget(), text);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }
  ImportText("I1 SCREWS    12.50 0020 3.5\r\n",
             "::ITEM::\r\n::PASS::NO\r\n<4>,4,10\r\n<5>,14,5\r\n<6>,20,4,,N\r\n<8>,25,3\r\n::END::\r\n");
  {
    TEditBodyFrm form;
    ASSERT_NE(test::OpenActiveEditor(form), nullptr);
    form.findChild<QAction*>("DoSumTotal")->trigger();
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }
  Table item("Item", Global.WorkDataPath);
  item.Open();
  std::vector<std::vector<std::string>> rows;
  for (item.First(); !item.Eof(); item.Next())
    if (Trim(item.FieldByName("F1").AsString()) != "T") {
      std::vector<std::string>& row = rows.emplace_back();
      for (const char* field : {"F1", "F4", "F5", "F6", "F7", "F8"})
        row.push_back(item.FieldByName(field).AsString());
    }
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(Trim(rows[0][2]), "12.50PCS");
  EXPECT_EQ(Trim(rows[0][5]), "3.50KGM");
  EXPECT_EQ(Trim(rows[1][0]), "2");
  for (std::size_t field = 1; field < rows[0].size(); ++field)
    EXPECT_EQ(rows[1][field], rows[0][field]) << field;
}

}  // namespace
}  // namespace vyr
