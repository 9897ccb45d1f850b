#include "edi/etrade/ui/ETradeFieldFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "common/OpenDialog.h"
#include "common/SaveDialog.h"
#include "common/messages/XNoMapFields.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class ETradeFieldFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder();
    Global.ProgramPath = Folder();
    db->CreateTable(*TableCatalogue().Find("XNoMap2"));
    Add("X101", 1, "I12", "數量");
    Add("X101", 2, "E13100", "出口人");
    Add("X201", 4, "E13100", "出口人");
  }
  void TearDown() override {
    InstallSaveDialog(nullptr);
    InstallOpenDialog(nullptr);
    MainDatabaseTest::TearDown();
  }

  static void Add(const std::string& mode, int number, const std::string& fno, const char* name) {
    FieldMapRow row;
    row.Mode = mode;
    row.VYRNo = number;
    row.FNo = fno;
    row.CName = Utf8ToBig5(name);
    std::string error;
    ASSERT_TRUE(SaveFieldMapRow(row, 0, error)) << error;
  }

  template <typename T>
  static T* Child(QWidget& form, const char* name) {
    T* child = form.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
};

// The kinds are listed with their rows; a row is edited, refused without a
// number and saved with its variants moved up; the rows of other kinds that
// read the same field are shown; delete asks first.
TEST_F(ETradeFieldFrmTest, RowsAreEditedSavedAndDeleted) {
  TeTradeFieldFrm form;
  EXPECT_EQ(form.Kinds(), (std::vector<std::string>{"X101", "X201"}));
  EXPECT_EQ(form.CurrentKind(), "X101");
  auto* grid = Child<QTableWidget>(form, "XNoMapTable");
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("數量"));
  EXPECT_EQ(Child<QComboBox>(form, "BodyCBox")->currentIndex(), 1);
  form.ChooseRow(1);
  auto* users = Child<QTableWidget>(form, "FNoQuery");
  ASSERT_EQ(users->rowCount(), 1);
  EXPECT_EQ(users->item(0, 0)->text(), "X201");

  Child<QPushButton>(form, "InsertBtn")->click();
  EXPECT_EQ(Child<QLineEdit>(form, "ModeEdit")->text(), "X101");
  EXPECT_TRUE(Child<QCheckBox>(form, "LogicalCheckCBox")->isChecked());
  Child<QLineEdit>(form, "ANo3Edit")->setText("I5.E");
  Child<QComboBox>(form, "DTypeCBox")->setCurrentText(QStringLiteral("稅則號別"));
  EXPECT_FALSE(form.PostBtnClick());
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "沒有設定號碼 !");
  Child<QLineEdit>(form, "VYRNoEdit")->setText("7");
  EXPECT_TRUE(form.PostBtnClick());
  EXPECT_EQ(Child<QLineEdit>(form, "ANo1Edit")->text(), "I5.E");
  EXPECT_EQ(Child<QLineEdit>(form, "NOsEdit")->text(), "1");
  auto rows = ReadFieldMapRows("X101");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].DType, "C");

  form.ChooseRow(0);
  Child<QLineEdit>(form, "CNameEdit")->setText(QStringLiteral("件數"));
  // Moving to another row saves the edit.
  form.ChooseRow(1);
  EXPECT_EQ(Big5ToUtf8(ReadFieldMapRows("X101")[0].CName), "件數");
  ui->Answer(mrNo);
  Child<QPushButton>(form, "DeleteBtn")->click();
  EXPECT_EQ(ReadFieldMapRows("X101").size(), 3u);
  ui->Answer(mrYes);
  Child<QPushButton>(form, "DeleteBtn")->click();
  EXPECT_EQ(ReadFieldMapRows("X101").size(), 2u);
  EXPECT_EQ(grid->rowCount(), 2);
}

// A refused body change keeps the choice; an accepted one changes the
// kind's body references and leaves the header ones.
TEST_F(ETradeFieldFrmTest, BodyChoiceChangesTheKindAfterAsking) {
  TeTradeFieldFrm form;
  auto* body = Child<QComboBox>(form, "BodyCBox");
  ui->Answer(mrNo);
  body->setCurrentIndex(0);
  form.BodyCBoxClick(0);
  EXPECT_EQ(body->currentIndex(), 1);
  EXPECT_EQ(ReadFieldMapRows("X101")[0].FNo, "I12");
  ui->Answer(mrYes);
  form.BodyCBoxClick(0);
  EXPECT_EQ(body->currentIndex(), 0);
  const auto rows = ReadFieldMapRows("X101");
  EXPECT_EQ(rows[0].FNo, "X12");
  EXPECT_EQ(rows[1].FNo, "E13100");
  EXPECT_EQ(ui->Texts()[0], "將改變本訊息的表身類別。\r\n\r\n要繼續執行嗎 ?");
}

// The export offers the kind's file in the user's data folder and imports
// back to the same rows; the short printout is previewed after the question.
TEST_F(ETradeFieldFrmTest, ExportImportAndPrint) {
  Global.DefaultDataPath = Folder();
  TeTradeFieldFrm form;
  std::string offered;
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    offered = request.InitialFolder + request.FileName;
    return Folder() + "map.TXT";
  });
  Child<QPushButton>(form, "ExportBtn")->click();
  EXPECT_EQ(offered, Folder() + "eTrade_X101A.TXT");
  const auto before = ReadFieldMapRows("X101");
  std::string text;
  ASSERT_TRUE(ReadWholeFile(Folder() + "map.TXT", text));
  EXPECT_NE(text.find("::XMode::X101"), std::string::npos);
  db->Conn().Execute("DELETE FROM `XNoMap2` WHERE `Mode` = 'X101'");
  InstallOpenDialog([&](const OpenDialogRequest& request) {
    EXPECT_TRUE(request.FileMustExist);
    return OpenDialogAnswer{Folder() + "map.TXT", 1};
  });
  Child<QPushButton>(form, "ImportBtn")->click();
  EXPECT_TRUE(ui->Texts().empty());
  EXPECT_EQ(ReadFieldMapRows("X101"), before);
  EXPECT_EQ(form.CurrentKind(), "X101");
  EXPECT_EQ(Child<QTableWidget>(form, "XNoMapTable")->rowCount(), 2);

  ui->Answer(mrYes);
  QString previewTitle;
  QTimer::singleShot(0, [&] {
    if (QWidget* preview = QApplication::activeModalWidget()) {
      previewTitle = preview->windowTitle();
      preview->close();
    }
  });
  Child<QPushButton>(form, "PrintBtn")->click();
  EXPECT_EQ(ui->Texts().back(), "列印簡式 ?");
  EXPECT_FALSE(previewTitle.isEmpty());
}

// An imported row that cannot be saved is named and dropped; the file's
// other rows are imported.
TEST_F(ETradeFieldFrmTest, ImportDropsARowWithoutANumber) {
  TeTradeFieldFrm form;
  WriteFile("map.TXT", "::Type::XNoMap2A\r\n::XMode::X101\r\nX101   x\r\nX101   9\r\n");
  InstallOpenDialog([&](const OpenDialogRequest&) { return OpenDialogAnswer{Folder() + "map.TXT", 1}; });
  Child<QPushButton>(form, "ImportBtn")->click();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("沒有設定號碼 !"), std::string::npos) << ui->Texts()[0];
  const auto rows = ReadFieldMapRows("X101");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].VYRNo, 9);
}

// Esc leaves the editor as its exit button does: the row being edited is
// saved and the field numbers the checks read are loaded again; an edit
// that cannot be saved keeps the editor open.
TEST_F(ETradeFieldFrmTest, EscSavesTheEditAndReloadsTheFieldNumbers) {
  Add("X101", 120, "E55", "數量單位");
  Global.XNoMap2Found = true;
  Global.ETradeFields.X101120FieldNo = 0;
  TeTradeFieldFrm form;
  form.show();
  form.ChooseRow(0);
  Child<QLineEdit>(form, "VYRNoEdit")->setText("");
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "沒有設定號碼 !");
  EXPECT_EQ(Global.ETradeFields.X101120FieldNo, 0);

  Child<QLineEdit>(form, "VYRNoEdit")->setText("1");
  Child<QLineEdit>(form, "CNameEdit")->setText(QStringLiteral("件數"));
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(Big5ToUtf8(ReadFieldMapRows("X101")[0].CName), "件數");
  EXPECT_EQ(Global.ETradeFields.X101120FieldNo, 55);
  Global.XNoMap2Found = false;
}

}  // namespace
}  // namespace vyr::test
