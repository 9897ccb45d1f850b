// The net-weight sum window offscreen over the starter form's work tables,
// reached from the line-item editor's command.
#include "editors/bodytools/ui/SumNetWeightFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class SumNetWeightFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    test::AddStarterItems({"1", "", "2"});
    // The starter form's packing list has only its item number: a net-weight
    // field is added.
    FindDatabase(Global.WorkDataPath)->AddColumns("Packing", {FieldDef{"F6", FieldKind::String, 20}});
    *Global.Roles.TextRole("PK00") = "F1";
    *Global.Roles.TextRole("PK04") = "F6";
    Table packing("Packing", Global.WorkDataPath);
    packing.Open();
    for (const auto& [no, weight] : std::vector<std::pair<const char*, const char*>>{
             {"B", ""}, {"1", "10 KGS"}, {"2", "5 KGS"}, {"B", ""}, {"3", "2.5 KGS"}})
      test::AppendRow(packing,
                      {{Global.Roles.BodyField("PK00"), no}, {Global.Roles.BodyField("PK04"), weight}});
    hooks.Install(&BodyToolHooks::SumNetWeight, RunSumNetWeightForm);
  }
  std::vector<std::string> NetWeights() {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    std::vector<std::string> weights;
    for (item.First(); !item.Eof(); item.Next())
      weights.push_back(Trim(item.FieldByName(Global.Roles.BodyField("IV24")).AsString()));
    return weights;
  }
  test::ScopedHooks hooks;
};

TEST_F(SumNetWeightFrmTest, TheEditorsCommandSumsEachBigProductGroupIntoItsItem) {
  TEditBodyFrm editor;
  ASSERT_TRUE(editor.LoadLayoutTables());
  editor.show();
  QAction* command = editor.findChild<QAction*>("AddNetWToApp");
  ASSERT_NE(command, nullptr);
  ASSERT_TRUE(command->isEnabled());
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->objectName(), "SumNetWeightFrm");
    dialog->findChild<QPushButton*>("OKBtn")->click();
  });
  command->trigger();
  const std::vector<std::string> weights = NetWeights();
  ASSERT_EQ(weights.size(), 3u);
  EXPECT_EQ(weights[0].substr(0, 2), "15") << weights[0];
  EXPECT_EQ(weights[1], "");
  EXPECT_EQ(weights[2].substr(0, 3), "2.5") << weights[2];
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(SumNetWeightFrmTest, HandEnteredRowsNeedARangeAndATarget) {
  TSumNetWeightFrm form;
  form.findChild<QRadioButton*>("ItemRBtn")->setChecked(true);
  auto* grid = form.findChild<QTableWidget*>("SumNetWDBGrid");
  ASSERT_TRUE(grid->isEnabled());
  const struct {
    const char* range;
    const char* target;
    const char* message;
  } cases[] = {
      {"1-2", "", "報單的項次號碼必須輸入 !"},
      {"", "1", "裝箱單的項次範圍必須輸入 !"},
  };
  for (const auto& c : cases) {
    grid->setRowCount(1);
    grid->setItem(0, 0, new QTableWidgetItem(QString::fromUtf8(c.range)));
    grid->setItem(0, 2, new QTableWidgetItem(QString::fromUtf8(c.target)));
    form.OKBtnClick();
    ASSERT_FALSE(ui->Texts().empty());
    EXPECT_EQ(ui->Texts().back(), c.message);
    EXPECT_EQ(form.result(), QDialog::Rejected);
  }
  EXPECT_EQ(NetWeights(), (std::vector<std::string>{"", "", ""}));

  // One to one: packing item 3 has no declaration item, so the counts are asked.
  form.findChild<QCheckBox*>("OneByOneCBtn")->setChecked(true);
  EXPECT_FALSE(grid->isEnabled());
  ui->Answer(mrNo);
  form.OKBtnClick();
  EXPECT_EQ(ui->Texts().back(),
            "裝箱單與報單的項次數目不符 !\r\n\r\n裝箱單有 3 項，\r\n報　單有 2 項。\r\n\r\n繼續執行嗎 ?");
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_FALSE(form.Changed);
}

}  // namespace
}  // namespace vyr
