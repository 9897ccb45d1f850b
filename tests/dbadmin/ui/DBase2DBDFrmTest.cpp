// The table-rows-to-header-fields window driven by its controls: field pairs
// typed into the grid, checked and stored by its buttons, the settings kept
// on leaving, and OK without a source table.
#include "dbadmin/ui/DBase2DBDFrm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include "common/Global.h"
#include "dbadmin/fill/TableToHeaderFields.h"
#include "platform/db/Catalogue.h"
#include "support/DbTestSupport.h"
#include "support/FormControls.h"

namespace vyr::test {
namespace {

class DBase2DBDFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("FileMgr"));
    db->CreateTable(*TableCatalogue().Find("DBaseDBD"));
  }
  static void Type(QTableWidget* grid, int row, const std::string& seq, const std::string& field,
                   const std::string& entry) {
    grid->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(seq)));
    grid->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(field)));
    grid->setItem(row, 2, new QTableWidgetItem(QString::fromStdString(entry)));
  }
  static std::vector<int> StoredSeqs() {
    std::vector<int> seqs;
    for (const HeaderFillPair& pair : ReadHeaderFillPairs()) seqs.push_back(pair.Seq);
    return seqs;
  }
};

TEST_F(DBase2DBDFrmTest, PairsTypedIntoTheGridAreCheckedStoredAndDeleted) {
  TDBase2DBDFrm form;
  form.show();
  auto* grid = FormControl<QTableWidget>(form, "DBDDBGrid");
  auto* insert = FormControl<QPushButton>(form, "InsertBtn");
  auto* post = FormControl<QPushButton>(form, "PostBtn");
  ASSERT_EQ(grid->rowCount(), 0);
  for (int column : {0, 1})
    EXPECT_GE(grid->columnWidth(column), grid->horizontalHeader()->sectionSizeHint(column))
        << "the heading of column " << column << " is cut";
  QTest::mouseClick(insert, Qt::LeftButton);
  QTest::mouseClick(insert, Qt::LeftButton);
  ASSERT_EQ(grid->rowCount(), 2);
  Type(grid, 0, "10", "NAME", "10001");
  Type(grid, 1, "0", "ADDR", "10002");
  QTest::mouseClick(post, Qt::LeftButton);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts().back(), "序號必須輸入 !");
  EXPECT_TRUE(StoredSeqs().empty()) << "a refused list stores nothing";

  Type(grid, 1, "20", "ADDR", "10002");
  QTest::mouseClick(post, Qt::LeftButton);
  EXPECT_EQ(StoredSeqs(), (std::vector<int>{10, 20}));

  grid->setCurrentCell(0, 1);
  ui->Answer(mrNo);
  QTest::mouseClick(FormControl<QPushButton>(form, "DeleteBtn"), Qt::LeftButton);
  EXPECT_EQ(StoredSeqs(), (std::vector<int>{10, 20})) << "No keeps the pair";
  ui->Answer(mrYes);
  QTest::mouseClick(FormControl<QPushButton>(form, "DeleteBtn"), Qt::LeftButton);
  EXPECT_EQ(StoredSeqs(), (std::vector<int>{20}));
  EXPECT_EQ(grid->rowCount(), 1);
}

TEST_F(DBase2DBDFrmTest, TheSettingsAreKeptOnLeavingAndOKWantsASourceTable) {
  {
    TDBase2DBDFrm form;
    form.show();
    FormControl<QRadioButton>(form, "DBDRBtn")->click();
    FormControl<QComboBox>(form, "PathCBox")->setCurrentText(QStringLiteral("/data/files"));
    FormControl<QComboBox>(form, "DBDCBox")->setCurrentText(QStringLiteral("FNAME"));
    FormControl<QLineEdit>(form, "DBaseNameEdit")->setText(QString::fromStdString(Folder() + "none.dbf"));
    QTest::mouseClick(FormControl<QPushButton>(form, "OKBtn"), Qt::LeftButton);
    ASSERT_FALSE(ui->Texts().empty());
    EXPECT_EQ(ui->Texts().back(), "找不到來源資料庫 !");
    QTest::mouseClick(FormControl<QPushButton>(form, "CancelBtn"), Qt::LeftButton);
  }
  const HeaderFillSettings kept = ReadHeaderFillSettings();
  EXPECT_TRUE(kept.ByFields);
  EXPECT_EQ(kept.FolderText, "/data/files");
  EXPECT_EQ(kept.NameText, "FNAME");

  TDBase2DBDFrm again;
  again.show();
  EXPECT_TRUE(FormControl<QRadioButton>(again, "DBDRBtn")->isChecked());
  EXPECT_EQ(FormControl<QComboBox>(again, "PathCBox")->currentText(), QStringLiteral("/data/files"));
}

}  // namespace
}  // namespace vyr::test
