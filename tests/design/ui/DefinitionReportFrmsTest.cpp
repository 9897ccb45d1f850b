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

#include <filesystem>

#include "common/Global.h"
#include "design/ui/GenTableFrm.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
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
      if (preview == nullptr) return;
      for (std::string& line : ReportTextLines(preview->Document())) text.push_back(std::move(line));
      preview->close();
    });
    closing.start(0);
    run();
    return text;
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
  const auto text = Previewed([&] { hub.findChild<QPushButton*>("PrtBLKBtn")->click(); });
  EXPECT_TRUE(Holds(text, "區塊資料表"_b5));
  EXPECT_TRUE(Holds(text, "Menu.I3"));
  EXPECT_TRUE(Holds(text, "SETS"));
  hub.ExitBtn->click();
}

TEST_F(DefinitionReportFrmsTest, ThePartialRangeNeedsAChosenFormAndPrintsOnlyThat) {
  TPrtSelListForm choice(false, 1);
  choice.SomeFormsRBtn->setChecked(true);
  EXPECT_TRUE(Previewed([&] { choice.OKBtn->click(); }).empty());
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"要先選表單名稱"});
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
  const auto cell = [grid](int row, int column) { return grid->item(row, column)->text().toStdString(); };
  const auto title = [grid](int column) { return grid->horizontalHeaderItem(column)->text(); };
  choice.show();
  EXPECT_FALSE(grid->isVisible());
  choice.SomeFormsRBtn->setChecked(true);
  EXPECT_TRUE(grid->isVisible());
  EXPECT_TRUE(choice.SelTitleLabel->isVisible());
  EXPECT_EQ(cell(0, 0) + " " + cell(0, 1), "1 INVOICE");
  EXPECT_EQ(title(0), QtFromBig5("表單號碼"_b5));
  grid->setCurrentCell(1, 0);
  grid->horizontalHeader()->sectionClicked(0);
  EXPECT_EQ(title(0), QtFromBig5("表單名稱"_b5));
  EXPECT_EQ(cell(0, 0) + " " + cell(0, 1), "AWB 3");
  EXPECT_EQ(cell(grid->currentRow(), 1), "2") << "PACKING stays current";
  grid->selectRow(0);
  QTimer picking;
  QObject::connect(&picking, &QTimer::timeout, [] {
    QWidget* picker = QApplication::activeModalWidget();
    if (picker == nullptr || picker->objectName() != "FormDescFrm") return;
    auto* rows = picker->findChild<QTableWidget*>("FormNoDBGrid");
    for (int row = 0; rows && row < rows->rowCount(); ++row)
      if (rows->item(row, 0)->text() == "1" || rows->item(row, 1)->text() == "1")
        rows->setCurrentCell(row, 0);
    picker->findChild<QPushButton*>("OKBtn")->click();
  });
  picking.start(0);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_F1);
  EXPECT_EQ(cell(grid->currentRow(), 1), "1");
  EXPECT_TRUE(grid->selectedItems().empty());
}

}  // namespace
}  // namespace vyr
