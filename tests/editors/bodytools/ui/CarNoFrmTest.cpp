// The vehicle-number window offscreen: the two lists in, edited rows out.
#include "editors/bodytools/ui/CarNoFrm.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

#include "editors/bodytools/VehicleNumbers.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using Lists = std::vector<std::string>;

TEST(VehicleNumbersTest, TheLongerListDecidesTheRowsAndEmptyRowsGo) {
  // Two body numbers against three engine numbers give three rows, and the missing body number of
  // the last row becomes an empty string.
  const auto rows = VehicleRowsOf({"WDB1", "WDB2"}, {"E1", "", "E3"});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].EngineNo, "");
  EXPECT_EQ(rows[2].BodyNo, "");
  EXPECT_EQ(rows[2].EngineNo, "E3");
  // A row goes when both of its values are empty, and a value of blanks counts as empty.
  EXPECT_EQ(VehicleRowsOf({"", " "}, {""}).size(), 0u);

  Lists body, engine;
  // The limits are 6 characters for body numbers and 20 for engine numbers, so "WDB123456" is cut
  // to "WDB123". The blank row is dropped, but a row with one value stays in both lists, which
  // keeps their positions paired.
  TakeVehicleRows({{"WDB123456", "E1"}, {" ", ""}, {"", "E3"}}, 6, 20, body, engine);
  EXPECT_EQ(body, (Lists{"WDB123", ""}));
  EXPECT_EQ(engine, (Lists{"E1", "E3"}));
  EXPECT_EQ(VehicleRecordLabel(0, 0, false), "");
  EXPECT_EQ(VehicleRecordLabel(2, 3, false), "2/3");
  EXPECT_EQ(VehicleRecordLabel(0, 3, true), "New/3");
}

class CarNoFrmTest : public test::ProgramTest {};

TEST_F(CarNoFrmTest, DeletingAsksAndOKHandsBackTheRows) {
  TCarNoFrm form;
  VehicleNumbersDialog values;
  values.BodyNumbers = {"WDB1", "WDB2"};
  values.EngineNumbers = {"E1", "E2", "E3"};
  form.SetValues(values);
  form.show();
  auto* grid = form.findChild<QTableWidget*>("DataDBGrid");
  ASSERT_EQ(grid->rowCount(), 3);
  grid->setCurrentCell(1, 0);
  // Answers are set before the click, because the question is asked and answered within it.
  ui->Answer(mrNo);
  form.findChild<QAbstractButton*>("NavDelete")->click();
  EXPECT_EQ(grid->rowCount(), 3);
  ui->Answer(mrYes);
  form.findChild<QAbstractButton*>("NavDelete")->click();
  EXPECT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(ui->Texts().back(), "確定要刪除這筆資料嗎 ?");

  // Changed: Cancel asks first, and No keeps the window.
  ui->Answer(mrNo);
  form.CancelBtnClick();
  EXPECT_EQ(ui->Texts().back(), "您尚未存檔，確定要取消嗎 ?");
  EXPECT_TRUE(form.isVisible());
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The deleted row took WDB2 and E2 with it. The row that had only E3 keeps its empty body
  // number, so both lists still have two entries.
  EXPECT_EQ(form.Result.BodyNumbers, (Lists{"WDB1", ""}));
  EXPECT_EQ(form.Result.EngineNumbers, (Lists{"E1", "E3"}));
}

TEST_F(CarNoFrmTest, ANewRowIsCountedAsNewAndEnterRunsOKFromTheGrid) {
  TCarNoFrm form;
  VehicleNumbersDialog values;
  values.BodyNumbers = {"WDB1"};
  values.EngineNumbers = {"E1"};
  form.SetValues(values);
  form.show();
  auto* grid = form.findChild<QTableWidget*>("DataDBGrid");
  auto* label = form.findChild<QLabel*>("RecordLabel");
  EXPECT_EQ(label->text(), "1/1");
  // The new row is counted in the total at once, but has no position of its own until it is
  // posted.
  form.findChild<QAbstractButton*>("NavInsert")->click();
  EXPECT_EQ(label->text(), "New/2");
  grid->setItem(grid->currentRow(), 0, new QTableWidgetItem("WDB0"));
  form.findChild<QAbstractButton*>("NavPost")->click();
  // The row was inserted before the current one, so once posted it is record 1 of 2 and comes
  // first in the result.
  EXPECT_EQ(label->text(), "1/2");
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.Result.BodyNumbers, (Lists{"WDB0", "WDB1"}));
}

}  // namespace
}  // namespace vyr
