// The field-map editor over an export master form whose map points into the
// import form: the names of the other form beside each number, a number the
// other form lacks, an edit that reaches the master-form file on leaving,
// and leaving without an edit, which leaves the file as it was.
#include "exchange/import/ui/EditExchangeTableFrm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "common/search/SearchResults.h"
#include "exchange/import/counterpart/ExchangeFormsFixture.h"
#include "exchange/import/counterpart/ExchangeMap.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr::test {
namespace {

using namespace literals;

class EditExchangeTableFrmTest : public ExchangeFormsTest {
 protected:
  void SetUp() override {
    ExchangeFormsTest::SetUp();
    Load(exportForm, "E");
    Global.MasterFormFolder = Folder();
    Global.MasterFormFile = exportForm;
  }
  static std::string Cell(QTableWidget* grid, int row, int column) {
    return Big5FromQt(grid->item(row, column)->text());
  }
  std::string FileBytes() const {
    std::string bytes;
    ReadWholeFile(exportForm, bytes);
    return bytes;
  }
};

TEST_F(EditExchangeTableFrmTest, NumbersShowTheOtherFormsNamesAndAnEditReachesTheFile) {
  const std::string before = FileBytes();
  {
    // Leaving without an edit writes nothing.
    TEditExchangeTableFrm form;
    EXPECT_EQ(Big5FromQt(form.MainTableNameLabel->text()), importForm) << "the other form by default";
    form.accept();
  }
  EXPECT_EQ(FileBytes(), before);

  TEditExchangeTableFrm form;
  form.show();
  ASSERT_EQ(form.CB21DBGrid->rowCount(), 1);
  EXPECT_EQ(Cell(form.CB21DBGrid, 0, 0), "20001");
  EXPECT_EQ(Cell(form.CB21DBGrid, 0, 2), "10001");
  EXPECT_EQ(Cell(form.CB21DBGrid, 0, 3), "E10001");
  EXPECT_FALSE(form.CB21Btn->isEnabled());
  form.CB22Btn->click();
  EXPECT_TRUE(form.CB22DBGrid->isVisible());
  ASSERT_EQ(form.CB22DBGrid->rowCount(), 3);
  EXPECT_EQ(Cell(form.CB22DBGrid, 1, 3), "3");
  EXPECT_EQ(Cell(form.CB22DBGrid, 1, 4), "F3");

  // A number the import form lacks is kept as typed and named as missing.
  form.CB22DBGrid->item(1, 3)->setText("9");
  EXPECT_EQ(Cell(form.CB22DBGrid, 1, 4), "<<*>> 無此欄位"_b5);
  form.CB21DBGrid->item(0, 2)->setText("10002");
  EXPECT_EQ(Cell(form.CB21DBGrid, 0, 3), "<<*>> 無此項次"_b5);
  EXPECT_TRUE(form.Changed());
  form.accept();
  EXPECT_NE(FileBytes(), before);

  // The file read again holds the new numbers.
  Load(exportForm, "E");
  const std::vector<exchange::ExchangeMapRow> fields = exchange::ReadFieldMap(Global.WorkMainPath);
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[1].SourceNo, 9);
  EXPECT_EQ(exchange::ReadEntryMap(Global.WorkMainPath).at(0).SourceNo, 10002);
}

// The navigator's cancel puts back a number typed on the row, so leaving
// writes nothing; it follows the grid shown; F1 opens the window's help page
// and Alt+X leaves.
TEST_F(EditExchangeTableFrmTest, CancelPutsTheNumberBackAndTheKeysReachTheForm) {
  const std::string before = FileBytes();
  std::vector<int> pages;
  InstallHelpPageHook([&pages](int page) { pages.push_back(page); });
  TEditExchangeTableFrm form;
  form.show();
  auto* navigator = form.findChild<QWidget*>("CBDBNavigator");
  ASSERT_NE(navigator, nullptr);
  for (const char* move : {"NavFirst", "NavPrior", "NavNext", "NavLast", "NavPost", "NavCancel"})
    EXPECT_NE(navigator->findChild<QToolButton*>(move), nullptr) << move;
  EXPECT_EQ(navigator->findChild<QToolButton*>("NavInsert"), nullptr) << "no row is added";
  EXPECT_EQ(navigator->findChild<QToolButton*>("NavDelete"), nullptr) << "no row is removed";

  for (QTableWidget* grid : {form.CB21DBGrid, form.CB22DBGrid}) {
    (grid == form.CB21DBGrid ? form.CB21Btn : form.CB22Btn)->click();
    const int column = grid == form.CB21DBGrid ? 2 : 3;
    grid->setCurrentCell(0, column);
    const std::string number = Cell(grid, 0, column), name = Cell(grid, 0, column + 1);
    grid->item(0, column)->setText("77");
    EXPECT_NE(Cell(grid, 0, column + 1), name);
    EXPECT_TRUE(form.Changed());
    navigator->findChild<QToolButton*>("NavCancel")->click();
    EXPECT_EQ(Cell(grid, 0, column), number);
    EXPECT_EQ(Cell(grid, 0, column + 1), name);
    EXPECT_FALSE(form.Changed());
  }

  QTest::keyClick(form.CB22DBGrid, Qt::Key_F1);
  EXPECT_EQ(pages, std::vector<int>{1136});
  InstallHelpPageHook(nullptr);
  QTest::keyClick(form.CB22DBGrid, Qt::Key_X, Qt::AltModifier);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(FileBytes(), before);
}

}  // namespace
}  // namespace vyr::test
