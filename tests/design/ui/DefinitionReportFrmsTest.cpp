// The hub's printouts end in the report preview: a report button straight
// away, the detailed form report after its choice of forms.
#include "design/ui/DefinitionReportFrms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/Global.h"
#include "design/ui/GenTableFrm.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportTextExport.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "session/MainWindowState.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Sets up a main folder with two forms and one text block, and gives helpers that catch a report
// preview while it is open. The preview is modal, so the click that opens it does not return until
// something closes it; a timer that fires inside its event loop does that.
class DefinitionReportFrmsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Folder() + "main/";
    std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
    CreateDBTTables(Global.WorkMainPath);
    Global.CanTable = true;
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    for (const auto& [no, name] : {std::pair{1, "INVOICE"}, {2, "PACKING"}}) {
      forms.Append();
      forms.FieldByName("FormNo").SetAsInteger(no);
      forms.FieldByName("FormName").SetAsString(name);
      forms.Post();
    }
    // The memo has two lines, so finding SETS in a printout shows that the text after the line
    // break is printed too.
    Table blocks("CB25", Global.WorkMainPath);
    blocks.Open();
    blocks.Append();
    blocks.FieldByName("BlockName").SetAsString("Menu.I3");
    blocks.FieldByName("Memo").SetAsString("PCS\r\nSETS");
    blocks.Post();
  }
  // The text of every preview opened while run() runs, page by page.
  std::vector<std::string> Previewed(const std::function<void()>& run) {
    std::vector<std::string> text;
    QTimer closing;
    QObject::connect(&closing, &QTimer::timeout, [&text] {
      auto* preview = qobject_cast<ReportPreviewFrm*>(QApplication::activeModalWidget());
      // Before the preview is up there may be no modal window or a different one; the timer keeps
      // running and looks again.
      if (preview == nullptr) return;
      for (std::string& line : ReportTextLines(preview->Document())) text.push_back(std::move(line));
      preview->close();
    });
    // With an interval of 0 the timer fires whenever an event loop is idle. It has to start before
    // run(), which blocks as soon as a preview opens. If none opens, the result stays empty.
    closing.start(0);
    run();
    return text;
  }
  // The pages of the preview that opens while run() runs.
  ReportDocument PreviewedDocument(const std::function<void()>& run) {
    ReportDocument document;
    QTimer closing;
    QObject::connect(&closing, &QTimer::timeout, [&document] {
      auto* preview = qobject_cast<ReportPreviewFrm*>(QApplication::activeModalWidget());
      if (preview == nullptr) return;
      // The pages are copied before the close, so the caller does not depend on the preview's
      // lifetime. If several previews open, the last one is returned.
      document = preview->Document();
      preview->close();
    });
    closing.start(0);
    run();
    return document;
  }
  // Finds items whose whole text equals the given one. The pointers lead into page.Items, so the
  // page must outlive the result.
  static std::vector<const PageItem*> TextsOn(const ReportPage& page, const std::string& text) {
    std::vector<const PageItem*> found;
    for (const PageItem& item : page.Items)
      if (item.Kind == PageItemKind::Text && item.Text == text) found.push_back(&item);
    return found;
  }
  // Calls fill with n from 1 to count on a freshly appended row; fill only sets fields, as the
  // post follows here.
  static void AddRows(const std::string& table, int count, const std::function<void(Table&, int)>& fill) {
    Table rows(table, Global.WorkMainPath);
    rows.Open();
    for (int n = 1; n <= count; ++n) {
      rows.Append();
      fill(rows, n);
      rows.Post();
    }
  }
  static bool Holds(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

TEST_F(DefinitionReportFrmsTest, TheBlockButtonOfTheHubPreviewsTheBlocks) {
  MainWindowState state;
  TGenTableFrm hub(state);
  hub.show();
  // The click returns once the helper has closed the preview, so the text is complete when it is
  // checked.
  const auto text = Previewed([&] { hub.findChild<QPushButton*>("PrtBLKBtn")->click(); });
  EXPECT_TRUE(Holds(text, "區塊資料表"_b5));
  EXPECT_TRUE(Holds(text, "Menu.I3"));
  EXPECT_TRUE(Holds(text, "SETS"));
  hub.ExitBtn->click();
}

TEST_F(DefinitionReportFrmsTest, ThePartialRangeNeedsAChosenFormAndPrintsOnlyThat) {
  TPrtSelListForm choice(false, 1);
  choice.SomeFormsRBtn->setChecked(true);
  // With no row selected, OK shows a message and opens no preview, hence the empty text.
  EXPECT_TRUE(Previewed([&] { choice.OKBtn->click(); }).empty());
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"要先選表單名稱"});
  // The second row is PACKING, the second form added by the fixture.
  choice.SelDBGrid->selectRow(1);
  const auto text = Previewed([&] { choice.OKBtn->click(); });
  EXPECT_TRUE(Holds(text, "PACKING"));
  EXPECT_FALSE(Holds(text, "INVOICE"));
}

// The partial range shows its grid of numbers and names; a title click lists
// the forms by name, the name first, keeping the current form; the form
// picker's form becomes the current row with the selection cleared.
TEST_F(DefinitionReportFrmsTest, TheFormGridOrdersByATitleClickAndFollowsTheFormPicker) {
  {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormNo").SetAsInteger(3);
    forms.FieldByName("FormName").SetAsString("AWB");
    forms.Post();
  }
  TPrtSelListForm choice(false, 1);
  QTableWidget* grid = choice.SelDBGrid;
  // Reads by position on screen, not by field: after the title click column 0 holds the name and
  // column 1 the number.
  const auto cell = [grid](int row, int column) { return grid->item(row, column)->text().toStdString(); };
  const auto title = [grid](int column) { return grid->horizontalHeaderItem(column)->text(); };
  choice.show();
  // The grid belongs to the partial range and stays hidden until that choice is made, even with
  // the dialog shown.
  EXPECT_FALSE(grid->isVisible());
  choice.SomeFormsRBtn->setChecked(true);
  EXPECT_TRUE(grid->isVisible());
  EXPECT_TRUE(choice.SelTitleLabel->isVisible());
  EXPECT_EQ(cell(0, 0) + " " + cell(0, 1), "1 INVOICE");
  EXPECT_EQ(title(0), QtFromBig5("表單號碼"_b5));
  // Makes PACKING, form 2, current before the order changes, so that the check below can tell a
  // kept form from a kept row number.
  grid->setCurrentCell(1, 0);
  // Emits the header's signal directly, which stands in for a mouse click on the first title.
  grid->horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(title(0), QtFromBig5("表單名稱"_b5));
  EXPECT_EQ(cell(0, 0) + " " + cell(0, 1), "AWB 3");
  EXPECT_EQ(cell(grid->currentRow(), 1), "2") << "PACKING stays current";
  // Selects AWB, so there is a selection to clear and a current row other than the form that will
  // be picked.
  grid->selectRow(0);
  QTimer picking;
  QObject::connect(&picking, &QTimer::timeout, [] {
    QWidget* picker = QApplication::activeModalWidget();
    // Waits for the picker by its object name; other modal windows are left alone.
    if (picker == nullptr || picker->objectName() != "FormDescFrm") return;
    auto* rows = picker->findChild<QTableWidget*>("FormNoDBGrid");
    // The number may stand in either of the picker's first two columns, so both are compared with
    // form 1.
    for (int row = 0; rows && row < rows->rowCount(); ++row)
      if (rows->item(row, 0)->text() == "1" || rows->item(row, 1)->text() == "1")
        rows->setCurrentCell(row, 0);
    picker->findChild<QPushButton*>("OKBtn")->click();
  });
  picking.start(0);
  grid->setFocus();
  // F1 opens the modal picker, so this call returns only after the timer has chosen form 1 and
  // pressed OK.
  QTest::keyClick(grid, Qt::Key_F1);
  EXPECT_EQ(cell(grid->currentRow(), 1), "1");
  EXPECT_TRUE(grid->selectedItems().empty());
}

// The parameter table prints in two columns: the first column fills, then
// the second beside it, its headings over both, and the rule between the
// columns comes from the rows of the first.
TEST_F(DefinitionReportFrmsTest, TheParameterTablePrintsInTwoColumns) {
  // Makes the codes P101 to P180. All have three digits, so their order as text is also their
  // order as numbers.
  AddRows("CB2F0", 80, [](Table& row, int n) {
    row.FieldByName("Code").SetAsString("P" + std::to_string(100 + n));
    row.FieldByName("Type").SetAsString("N");
  });
  TPrtSelParamForm choice;
  choice.findChild<QRadioButton*>("ParamRBtn")->setChecked(true);
  const ReportDocument document =
      PreviewedDocument([&] { choice.findChild<QPushButton*>("OKBtn")->click(); });
  ASSERT_EQ(document.Pages.size(), 2u);
  const ReportPage& first = document.Pages[0];
  // The heading is found twice on the page, once over each column.
  EXPECT_EQ(TextsOn(first, "代碼"_b5).size(), 2u);
  std::vector<const PageItem*> codes;
  for (const PageItem& item : first.Items)
    if (item.Kind == PageItemKind::Text && item.Text.starts_with("P1")) codes.push_back(&item);
  // More than half of the 80 codes must be on the first page, with the rest on the second.
  ASSERT_GT(codes.size(), 40u);
  const double middle = document.SheetWidthDots() / 2;
  // A code belongs to the first column if it starts left of the middle of the sheet.
  const auto inFirst =
      std::count_if(codes.begin(), codes.end(), [&](const PageItem* c) { return c->X < middle; });
  EXPECT_GT(inFirst, 0);
  // The first page is full, so its two columns must hold the same number of codes.
  EXPECT_EQ(codes.size() - static_cast<std::size_t>(inFirst), static_cast<std::size_t>(inFirst));
  // P101 heads the first column, the code after the last of that column
  // heads the second at the same height.
  ASSERT_EQ(TextsOn(first, "P101").size(), 1u);
  // If the first column held 30 codes, P101 to P130, the second would begin with P131, which is
  // 101 + 30.
  const std::string second = "P" + std::to_string(101 + inFirst);
  ASSERT_EQ(TextsOn(first, second).size(), 1u);
  EXPECT_NEAR(TextsOn(first, second)[0]->Y, TextsOn(first, "P101")[0]->Y, 0.01);
  // A vertical rule is a line item with height but no width. One is expected for each row of the
  // first column and none from the second.
  const auto rules = std::count_if(first.Items.begin(), first.Items.end(), [](const PageItem& item) {
    return item.Kind == PageItemKind::Line && item.Width == 0 && item.Height > 0;
  });
  EXPECT_EQ(rules, inFirst);
}

// Where a page breaks inside a group, the new page shows what the group's
// first line showed: the entry number of the cross-reference, the block's
// name, the entry headings of a form's entry list.
TEST_F(DefinitionReportFrmsTest, APageThatBeginsInsideAGroupRepeatsItsHead) {
  // Adds forms 11 to 70, clear of the fixture's forms 1 and 2. Each then gets entry 777, so that
  // one group of the cross-reference has 60 lines and runs over a page.
  AddRows("CB20", 60, [](Table& row, int n) {
    row.FieldByName("FormNo").SetAsInteger(10 + n);
    row.FieldByName("FormName").SetAsString("F" + std::to_string(10 + n));
  });
  AddRows("CB23", 60, [](Table& row, int n) {
    row.FieldByName("FormNo").SetAsInteger(10 + n);
    row.FieldByName("SEQ").SetAsInteger(1);
    row.FieldByName("EntryNo").SetAsInteger(777);
    row.FieldByName("Type").SetAsString("E");
  });
  // Gives form 1 the entries 1001 to 1060, enough for its entry list to need a second page.
  AddRows("CB23", 60, [](Table& row, int n) {
    row.FieldByName("FormNo").SetAsInteger(1);
    row.FieldByName("SEQ").SetAsInteger(n);
    row.FieldByName("EntryNo").SetAsInteger(1000 + n);
    row.FieldByName("Type").SetAsString("B");
  });
  AddRows("CB25", 1, [](Table& row, int) {
    std::string memo;
    // Sixty lines in a single memo make one block longer than a page.
    for (int n = 1; n <= 60; ++n) memo += "LINE" + std::to_string(n) + "\r\n";
    row.FieldByName("BlockName").SetAsString("Z.LONG");
    row.FieldByName("Memo").SetAsString(memo);
  });
  MainWindowState state;
  TGenTableFrm hub(state);
  hub.show();

  const ReportDocument references =
      PreviewedDocument([&] { hub.findChild<QPushButton*>("PrtEntryRefBtn")->click(); });
  ASSERT_GE(references.Pages.size(), 2u);
  // The number column is the first; the entry's own number prints further on every line.
  const auto numbered = [](const ReportPage& page) {
    int count = 0;
    for (const PageItem* item : TextsOn(page, "777")) count += item->X < 30 * kDotsPerMm ? 1 : 0;
    return count;
  };
  // Once on each page: the first line of the group shows it, the lines after it do not, and the
  // new page shows it again.
  EXPECT_EQ(numbered(references.Pages[0]), 1);
  EXPECT_EQ(numbered(references.Pages[1]), 1);

  const ReportDocument blocks = PreviewedDocument([&] { hub.findChild<QPushButton*>("PrtBLKBtn")->click(); });
  ASSERT_GE(blocks.Pages.size(), 2u);
  // The block has only one name, so its presence on the second page must be a repeat.
  EXPECT_EQ(TextsOn(blocks.Pages[1], "Z.LONG").size(), 1u);

  TPrtSelListForm choice(false, 1);
  choice.SomeFormsRBtn->setChecked(true);
  // Row 0 is form 1, the form with the 60 entries.
  choice.SelDBGrid->selectRow(0);
  const ReportDocument forms = PreviewedDocument([&] { choice.OKBtn->click(); });
  ASSERT_GE(forms.Pages.size(), 2u);
  EXPECT_EQ(TextsOn(forms.Pages[0], "項次名稱"_b5).size(), 1u);
  ASSERT_EQ(TextsOn(forms.Pages[1], "項次名稱"_b5).size(), 1u);
  // Under the page header, above the page's first entry.
  ASSERT_EQ(TextsOn(forms.Pages[1], "項次號碼"_b5).size(), 1u);
  const double headingY = TextsOn(forms.Pages[1], "項次號碼"_b5)[0]->Y;
  // Entry numbers 1001 to 1060 all begin with 10, so this catches each entry on the page. Y grows
  // downwards, and a greater Y puts the entry below the heading.
  for (const PageItem& item : forms.Pages[1].Items) {
    if (item.Kind == PageItemKind::Text && item.Text.starts_with("10")) {
      EXPECT_GT(item.Y, headingY);
    }
  }
  hub.ExitBtn->click();
}

}  // namespace
}  // namespace vyr
