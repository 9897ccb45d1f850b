/*
 * Drives two partner EDI windows through their own widgets: the editor of the mapping tables and
 * the export window that writes files from them. Editor tests insert, type and post, then open the
 * table separately to see what was really stored. The export test goes from an empty mapping
 * table, through a log that first fails and then saves, to a written file.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "common/Global.h"
#include "edi/flat/FlatEDIFixture.h"
#include "edi/partner/ui/EditEDITableForm.h"
#include "edi/partner/ui/ExportWQEDIFrm.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {
namespace {

using namespace literals;

// Creates the mapping tables empty, so the first inserted row has nothing to follow and an export
// finds no mapping until a test adds rows.
class PartnerEDIFormsTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    Global.WorkDataPath = data;
    Global.ProgramPath = Folder();
    for (const char* table : {"EDI210", "EDI214", "EDI310", "EDIWQSNo"}) CreateMainTable(table);
  }
  void Click(QToolButton* button) { button->click(); }
};

TEST_F(PartnerEDIFormsTest, TheEditorAddsRowsByTensAndLaysThemOutByShape) {
  TEditEDITableForm form;
  form.SetEDITable({}, "EDI210");
  form.show();
  auto* insert = form.EDIDBNavigator->findChild<QToolButton*>("NavInsert");
  auto* post = form.EDIDBNavigator->findChild<QToolButton*>("NavPost");
  insert->click();
  EXPECT_EQ(form.SerialNoDBEdit->text(), "0");
  EXPECT_EQ(form.ShapeDBCBox->currentIndex(), ShapeItemIndex("F"));
  EXPECT_EQ(form.ModeDBCBox->currentIndex(), 0);
  form.MarkDBEdit->setText("N1");
  // Qt does not emit textEdited when text is set by code, so the signal is sent by hand to stand
  // for typing.
  emit form.MarkDBEdit->textEdited("N1");
  form.SerialNoDBEdit->setText("120");
  emit form.SerialNoDBEdit->textEdited("120");
  post->click();
  insert->click();
  // The new number is the last one plus ten, 120 + 10 = 130, which leaves room to insert rows
  // between. The mark is carried over from the posted row.
  EXPECT_EQ(form.SerialNoDBEdit->text(), "130");
  EXPECT_EQ(form.MarkDBEdit->text(), "N1");

  // The shape decides which fields are on view and how they are labelled: Y renames the IntLen
  // label and hides the fixed text.
  form.ShapeDBCBoxClick(ShapeItemIndex("Y"));
  EXPECT_EQ(form.LabelOf("IntLen")->text(), QtFromBig5("固定寬度"_b5));
  EXPECT_FALSE(form.FixStrDBEdit->isVisibleTo(&form));
  form.ShapeDBCBoxClick(ShapeItemIndex("A"));
  form.EntryNoDBEdit->setText("12");
  // Setting the text moves no focus, so the exit handler is called directly. For shape A with
  // entry 12 the lookup field must show but its key field must not.
  form.DBEditExit();
  EXPECT_TRUE(form.LookupDBEdit->isVisibleTo(&form));
  EXPECT_FALSE(form.LookupKeyDBEdit->isVisibleTo(&form));
  post->click();
  form.close();

  Table stored("EDI210");
  stored.Open();
  ASSERT_EQ(stored.RecordCount(), 2);
  stored.Last();
  EXPECT_EQ(stored.FieldByName("SerialNo").AsInteger(), 130);
  EXPECT_EQ(stored.FieldByName("Shape").AsString(), "A");
  EXPECT_EQ(stored.FieldByName("Mode").AsString(), "M");
}

TEST_F(PartnerEDIFormsTest, EscapeFromTheEditorPostsTheRowBeingTyped) {
  TEditEDITableForm form;
  form.SetEDITable({}, "EDI214");
  form.show();
  form.EDIDBNavigator->findChild<QToolButton*>("NavInsert")->click();
  QTest::keyClicks(form.MarkDBEdit, "B3");
  // The key goes to the form while the row is still unposted. Closing must store it, so no click
  // on the post button comes first.
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  Table stored("EDI214");
  stored.Open();
  ASSERT_EQ(stored.RecordCount(), 1);
  EXPECT_EQ(stored.FieldByName("Mark").AsString(), "B3");
}

TEST_F(PartnerEDIFormsTest, TheExportWindowReportsAMissingTableAndWritesAFile) {
  Global.Supervisor = false;
  TExportWQEDIFrm form;
  form.show();
  EXPECT_EQ(Big5FromQt(form.ExptPathEdit[1]->text()), Folder() + "EDI214");
  EXPECT_FALSE(form.EditEDIBitBtn[0]->isEnabled());

  // Index 2 stands for EDI310. Its table exists but has no rows, and the window reports it as not
  // yet set up.
  form.ExptBitBtn[2]->click();
  EXPECT_TRUE(form.MessageAreaOpen());
  EXPECT_EQ(Big5FromQt(form.MsgMemo->toPlainText()), "尚未建立 EDI310 的對應資料庫！"_b5 + "\n");
  // The log goes to the user's settings folder, and the user is told where;
  // a log that cannot be written is told as such and stays in view.
  const std::string settingsFolder = Global.WindowsPath;
  // The settings path now leads through a plain file as if it were a folder, so the log cannot be
  // created there. The real folder is put back before the second try, which must succeed and close
  // the message area.
  Global.WindowsPath = WriteFile("settings-file") + "/";
  form.SaveSBtn->click();
  EXPECT_TRUE(form.MessageAreaOpen());
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back().rfind("記錄檔無法存檔：" + Global.WindowsPath, 0), 0u) << ui->Texts().back();
  Global.WindowsPath = settingsFolder;
  form.SaveSBtn->click();
  EXPECT_FALSE(form.MessageAreaOpen());
  const std::string log = settingsFolder + form.LastTimeStamp() + ".log";
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(log)));
  EXPECT_EQ(ui->Texts().back(), "記錄檔已存到 " + log);

  Table rows("EDI210");
  rows.Open();
  for (const auto& [serial, mark, shape, fix] :
       {std::tuple{10, "ST", "H", ""}, std::tuple{20, "ST", "F", "ST*210"}}) {
    // Two rows are enough for an export. With them in place the same kind of click that failed for
    // EDI310 writes a file for EDI210 and leaves the message area closed.
    rows.Append();
    rows.FieldByName("SerialNo").SetAsInteger(serial);
    rows.FieldByName("Mark").SetAsString(mark);
    rows.FieldByName("Mode").SetAsString("M");
    rows.FieldByName("Shape").SetAsString(shape);
    rows.FieldByName("FixStr").SetAsString(fix);
    rows.FieldByName("MaxLen").SetAsInteger(20);
    rows.Post();
  }
  form.ExptBitBtn[0]->click();
  EXPECT_FALSE(form.MessageAreaOpen());
  EXPECT_TRUE(
      std::filesystem::exists(ToFsPath(Folder() + "EDI210/EDI_FILE_" + form.LastTimeStamp() + ".TXT")));
}

}  // namespace
}  // namespace vyr
