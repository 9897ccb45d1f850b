#include "refdata/ui/SetCCCodeFrm.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/declaration/TariffNotes.h"
#include "common/forms/ui/MKGrid.h"
#include "common/text/CodeTexts.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "refdata/RefdataTestSupport.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class SetCCCodeFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WorkDataPath = Folder() + "work/";
    std::filesystem::create_directories(FolderPath() / "work");
    Global.CanDBase = true;
    Global.Settings.Switches["ShowOverdueCCCode"] = true;
    CreateCatalogued(*db, {"CCCode", "CCCName", "CCCode2d", "OldCName"});
    Table table("CCCode");
    table.Open();
    auto add = [&](const std::string& code, TDateTime start, TDateTime end) {
      AddTariffPeriod(table, code, start, end);
    };
    add(first, Day(2020, 1, 1), 0);
    add(threePeriods, Day(2024, 1, 1), Day(2024, 6, 30));
    add(threePeriods, Day(2024, 7, 1), Day(2024, 12, 31));
    add(threePeriods, Day(2025, 1, 1), Day(2025, 6, 30));
  }
  const std::string first = ValidTariffCode("0100000000");
  const std::string threePeriods = ValidTariffCode("0101210000");
};

TEST_F(SetCCCodeFrmTest, PickerOpensOnThePeriodOfTheDateAndHandsItBack) {
  TSetCCCodeFrm form;
  form.KeyFieldName = "CCCode";
  form.KeyValue = threePeriods;
  form.ValidOnDate = Day(2024, 8, 15);
  {
    // The code lost its description; the one kept for it is shown.
    Table old("OldCName");
    old.Open();
    old.Append();
    old.FieldByName("CCCode").SetAsString(threePeriods);
    old.FieldByName("CName").SetAsString("活馬"_b5);
    old.Post();
  }
  form.show();
  EXPECT_EQ(form.CNameEdit->text(), QStringLiteral("活馬"));
  EXPECT_TRUE(form.SelectOneBtn->isVisible());
  EXPECT_FALSE(form.ImportBtn->isVisible());
  EXPECT_EQ(form.ExitBtn->text(), QStringLiteral("取 消(X)"));
  EXPECT_EQ(form.findChild<QLineEdit*>("StartDateDBEdit")->text(), QStringLiteral("2024/07/01"));
  TariffNotes().LastCode = threePeriods;  // as the hint list leaves it
  form.SelectOneBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The editor receiving the code shows its control notes again.
  EXPECT_TRUE(TariffNotes().LastCode.empty());
  EXPECT_EQ(form.KeyValue, threePeriods);
  EXPECT_EQ(form.SelectedStartDate, "2024/07/01");
  EXPECT_FALSE(form.SelectedBookmark.empty());
}

TEST_F(SetCCCodeFrmTest, MaintenanceSavesByTheCodeRuleAndJumpsToTypedCodes) {
  TSetCCCodeFrm form;
  form.show();
  EXPECT_FALSE(form.SelectOneBtn->isVisible());
  EXPECT_TRUE(form.ImportBtn->isVisible());
  // Typing 0, 1, 0, 1 into the grid moves to the first code beginning "0101".
  form.CCCodeDBGrid->setFocus();
  for (Qt::Key key : {Qt::Key_0, Qt::Key_1, Qt::Key_0, Qt::Key_1}) QTest::keyClick(form.CCCodeDBGrid, key);
  EXPECT_EQ(form.GridDataSet().FieldByName("CCCode").AsString(), threePeriods);

  // A code that breaks the rule is refused and the row stays in edit.
  std::string wrong = ValidTariffCode("1234567890");
  wrong.back() = wrong.back() == '9' ? '0' : static_cast<char>(wrong.back() + 1);
  auto* code = form.findChild<QLineEdit*>("CCCodeDBEdit");
  code->selectAll();
  QTest::keyClicks(code, QString::fromStdString(wrong));
  EXPECT_FALSE(form.PostTariffRow());
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "稅則號列 [" + wrong + "] 不合編碼規則 !");
  // Nor does the navigator store it on its way to another row.
  const std::size_t shown = ui->Texts().size();
  QTest::mouseClick(form.CCCodeDBNavigator->findChild<QToolButton*>("NavNext"), Qt::LeftButton);
  ASSERT_EQ(ui->Texts().size(), shown + 1);
  EXPECT_EQ(ui->Texts().back(), "稅則號列 [" + wrong + "] 不合編碼規則 !");
  EXPECT_EQ(form.GridDataSet().State(), DataSetState::Edit);
  form.GridDataSet().Cancel();
  {
    Query stored;
    stored.SetSQL("SELECT COUNT(*) FROM `CCCode` WHERE `CCCode` = :Code");
    stored.ParamByName("Code").SetAsString(wrong);
    stored.Open();
    EXPECT_EQ(stored.Fields(0).AsInteger(), 0);
  }

  // A price rate typed with its percent sign is stored as the number; letters empty the column.
  auto* rate = form.findChild<QLineEdit*>("NormalPriceDutyRateDBEdit");
  QTest::keyClicks(rate, "5%");
  EXPECT_TRUE(form.PostTariffRow());
  EXPECT_EQ(form.GridDataSet().FieldByName("NormalPriceDutyRate").AsFloat(), 5);
  rate->clear();
  QTest::keyClicks(rate, "ab");
  EXPECT_TRUE(form.PostTariffRow());
  EXPECT_TRUE(form.GridDataSet().FieldByName("NormalPriceDutyRate").IsNull());

  // A rate typed and left by the exit button is stored.
  rate->clear();
  QTest::keyClicks(rate, "7.5");
  QTest::mouseClick(form.ExitBtn, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  Table stored("CCCode");
  stored.Open();
  ASSERT_TRUE(stored.Locate("CCCode", {Variant(threePeriods)}));
  EXPECT_EQ(stored.FieldByName("NormalPriceDutyRate").AsFloat(), 7.5);
}

// Leaving the row through the grid itself (a click on another row, a moving
// key) posts by the same code rule: a refused code keeps the row current in
// edit with its message, a good one is stored before the cursor moves.
TEST_F(SetCCCodeFrmTest, LeavingTheRowInTheGridChecksTheCode) {
  TSetCCCodeFrm form;
  form.show();
  TMKGrid* grid = form.CCCodeDBGrid;
  std::string wrong = ValidTariffCode("0100000001");
  wrong.back() = wrong.back() == '9' ? '0' : static_cast<char>(wrong.back() + 1);
  const auto stored = [](const std::string& code) {
    Query rows;
    rows.SetSQL("SELECT COUNT(*) FROM `CCCode` WHERE `CCCode` = :Code");
    rows.ParamByName("Code").SetAsString(code);
    rows.Open();
    return rows.Fields(0).AsInteger();
  };
  const std::function<void()> leaves[] = {
      [grid] {
        const QRect third = grid->visualRect(grid->GridModel()->index(2, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, third.center());
      },
      [grid] { QTest::keyClick(grid, Qt::Key_Down); },
  };
  for (std::size_t way = 0; way < std::size(leaves); ++way) {
    form.GridDataSet().First();
    grid->DataChanged();
    auto* code = form.findChild<QLineEdit*>("CCCodeDBEdit");
    code->selectAll();
    QTest::keyClicks(code, QString::fromStdString(wrong));
    const std::size_t shown = ui->Texts().size();
    leaves[way]();
    ASSERT_EQ(ui->Texts().size(), shown + 1) << way;
    EXPECT_EQ(ui->Texts().back(), "稅則號列 [" + wrong + "] 不合編碼規則 !") << way;
    EXPECT_EQ(form.GridDataSet().State(), DataSetState::Edit) << way;
    EXPECT_EQ(form.GridDataSet().FieldByName("CCCode").AsString(), wrong) << way;
    EXPECT_EQ(grid->GridModel()->CurrentRow(), 0) << way;
    EXPECT_EQ(stored(wrong), 0) << way;
    // Put right, the code is stored as the row is left.
    const std::string right = ValidTariffCode(way == 0 ? "0100000001" : "0100000002");
    code->selectAll();
    QTest::keyClicks(code, QString::fromStdString(right));
    leaves[way]();
    EXPECT_EQ(ui->Texts().size(), shown + 1) << way;
    EXPECT_EQ(form.GridDataSet().State(), DataSetState::Browse) << way;
    EXPECT_NE(grid->GridModel()->CurrentRow(), 0) << way;
    EXPECT_EQ(stored(right), 1) << way;
  }
}

TEST_F(SetCCCodeFrmTest, PickerLeftWithoutChoosingDropsItsEdit) {
  TSetCCCodeFrm form;
  form.KeyFieldName = "CCCode";
  form.KeyValue = first;
  form.show();
  QTest::keyClicks(form.findChild<QLineEdit*>("NormalPriceDutyRateDBEdit"), "9");
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  Table stored("CCCode");
  stored.Open();
  ASSERT_TRUE(stored.Locate("CCCode", {Variant(first)}));
  EXPECT_TRUE(stored.FieldByName("NormalPriceDutyRate").IsNull());
}

TEST_F(SetCCCodeFrmTest, TextFileImportRebuildsTheRowsShownAndReports) {
  TSetCCCodeFrm form;
  form.show();
  const std::string code = ValidTariffCode("0202200000");
  std::string line(140, ' ');
  line.replace(0, 11, code);
  line.replace(12, 7, "1150101");
  line.replace(20, 7, "9999999");
  form.ImportTariffFile(1, {"===========", line});
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "轉入完成，共 1 筆。");
  EXPECT_TRUE(form.GridDataSet().Locate("CCCode", {Variant(code)}));
  EXPECT_FALSE(form.GridDataSet().Locate("CCCode", {Variant(first)}));
  // A wrong file changes nothing and says so.
  form.ImportTariffFile(1, {"not a tariff file"});
  EXPECT_TRUE(form.GridDataSet().Locate("CCCode", {Variant(code)}));
  EXPECT_NE(ui->Texts().back().find("資料未變更"), std::string::npos);
}

// The description imports tell only of a changed textile weight list: the
// Chinese file that adds a weighed textile code says so, the same file
// again and the English file end without a message.
TEST_F(SetCCCodeFrmTest, DescriptionImportsTellOnlyOfAChangedWeightList) {
  CreateCatalogued(*db, {"CCEName", "CCWeight"});
  TSetCCCodeFrm form;
  form.show();
  const std::string chinese = "5201000010 棉花，每平方公尺重量不超過200公克";
  const struct {
    int Kind;
    std::string Line;
    std::vector<std::string> Messages;
  } cases[] = {{3, chinese, {"CCWeight 已更改 !"}},
               {3, chinese, {}},
               {4, "5201000010 Cotton, weighing not more than 200 g/m2", {}}};
  for (const auto& c : cases) {
    const std::size_t before = ui->Messages().size();
    form.ImportTariffFile(c.Kind, {c.Line, "5201000020 repeated", "5201000020 again", "heading"});
    std::vector<std::string> shown;
    for (std::size_t i = before; i < ui->Messages().size(); ++i) shown.push_back(ui->Messages()[i].Text);
    EXPECT_EQ(shown, c.Messages) << c.Kind;
  }
  Table weights("CCWeight");
  weights.Open();
  EXPECT_EQ(weights.RecordCount(), 1);
}

TEST_F(SetCCCodeFrmTest, CodesWithDotsImportFolderAndEDIButton) {
  Global.CanEDI = true;
  Global.EDIProgramFound = true;
  Global.BaseDatabasePath = Folder();
  std::vector<std::string> startFolders;
  const std::string tariffFolder = Folder() + "Tariff Files/";
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    startFolders.push_back(request.InitialFolder);
    return OpenDialogAnswer{tariffFolder + "missing.txt", 1};
  });
  TSetCCCodeFrm form;
  form.show();
  EXPECT_TRUE(form.CCCodeToEDISBtn->isVisible());

  // The code column reads with its chapter dots while the button has them on.
  auto* model = form.CCCodeDBGrid->GridModel();
  EXPECT_EQ(model->index(0, 0).data().toString().toStdString(), first);
  form.DisplayCCCodeSymbolBitBtnClick();
  EXPECT_EQ(model->index(0, 0).data().toString().toStdString(), FormatCCCCode(first));
  EXPECT_NE(FormatCCCCode(first), first);
  form.DisplayCCCodeSymbolBitBtnClick();
  EXPECT_EQ(model->index(0, 0).data().toString().toStdString(), first);

  // The import dialog starts in the shared folder, then where the last file was chosen.
  form.ImportBtnClick();
  form.ImportBtnClick();
  InstallOpenDialog(nullptr);
  EXPECT_EQ(startFolders, (std::vector<std::string>{Folder(), tariffFolder}));

  // Double-clicking a wrapped hint line shows its note whole.
  form.HintLBox->clear();
  form.HintLBox->addItems({QStringLiteral("[進口(MW0)] 輸入應施檢驗"), QStringLiteral("            商品")});
  form.HintLBoxDblClick(1);
  EXPECT_EQ(ui->Texts().back(), "[進口(MW0)] 輸入應施檢驗商品");

  // Without a customs EDI system the button is not offered.
  Global.EDIProgramFound = false;
  TSetCCCodeFrm withoutEDI;
  withoutEDI.show();
  EXPECT_FALSE(withoutEDI.CCCodeToEDISBtn->isVisible());
}

}  // namespace
}  // namespace vyr::test
