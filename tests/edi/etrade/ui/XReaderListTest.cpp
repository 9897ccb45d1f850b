/*
 * Checks which messages the reply window lists, in what order, and what it does with the current
 * one, along with the dialog that sets the display. The fixture logs M1 to M4 on the first four
 * days of December 2026, each with one X302 reply, and creates a data file for M2 alone. Tests
 * alter tables or shared settings first and then build a form, which reads them during
 * construction. Later changes reach the list through calls such as ClickTitle and RefreshSendLog.
 * The messages recorded by ui add up within a test, so expected counts include earlier ones.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <filesystem>
#include <fstream>
#include <utility>

#include "common/Global.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "edi/etrade/ui/XReaderSetQueryFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// The reply window over a send log of four messages in the main database.
class XReaderListTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WindowsPath = Folder();
    Global.X000BaseHasIsXMLEDI = true;
    // The settings are shared by all forms and outlive them, so each test starts from the
    // defaults.
    CurrentReplyListSettings() = {};
    for (const char* table : {"X000Base", "X001Base"}) db->CreateTable(*TableCatalogue().Find(table));
    Log("M1", "X101", 1, "N");
    Log("M2", "X301", 2, "");
    Log("M3", "X301", 3, "");
    Log("M4", "X601", 4, "Y");  // a single-window message: never listed
    std::filesystem::create_directories(ToFsPath(Folder() + "files"));
    std::ofstream(ToFsPath(Folder() + "files/M2.DBD")) << "x";
  }

  // Adds a message to the log and one X302 reply to its history. The folder is stored without a
  // closing slash and the name without an extension; the window joins them, so M2 becomes
  // files/M2.DBD.
  void Log(const std::string& msgId, const std::string& xmode, int day, const std::string& route) {
    Table log("X000Base");
    log.Open();
    log.Append();
    log.FieldByName("MsgID").SetAsString(msgId);
    log.FieldByName("XMode").SetAsString(xmode);
    log.FieldByName("SendDate").SetAsDateTime(EncodeDate(2026, 12, day));
    log.FieldByName("IsXMLEDI").SetAsString(route);
    log.FieldByName("DBDFilePath").SetAsString(Folder() + "files");
    log.FieldByName("DBDFileName").SetAsString(msgId);
    log.Post();
    Table history("X001Base");
    history.Open();
    history.Append();
    history.FieldByName("MsgID").SetAsString(msgId);
    history.FieldByName("XMode").SetAsString("X302");
    history.Post();
  }

  void Drop(const std::string& table) {
    Query drop;
    drop.SetSQL("Drop Table `" + table + "`");
    drop.ExecSQL();
  }

  // Joins the listed ids in row order, so one comparison such as "M3M2M1" checks both which
  // messages are listed and how they are sorted.
  std::string Listed(TXReaderFrm& form) {
    std::string ids;
    for (const SendLogRow& row : form.Listing().Rows) ids += row.MsgID;
    return ids;
  }
};

TEST_F(XReaderListTest, ListsSortsFiltersAndDeletes) {
  TXReaderFrm form(nullptr);
  EXPECT_EQ(Listed(form), "M3M2M1");  // newest first
  EXPECT_EQ(form.findChild<QLabel*>("CountPanel")->text().toStdString(), "共 3 筆");
  EXPECT_EQ(form.findChild<QTableWidget*>("X000BaseDBGrid")->rowCount(), 3);
  EXPECT_EQ(form.CurrentMsgID(), "M3");
  EXPECT_EQ(form.History().size(), 1u);
  // The list already sorts by SendDate, so a click on that title reverses it to oldest first.
  form.ClickTitle("SendDate");
  EXPECT_EQ(Listed(form), "M1M2M3");
  form.findChild<QCheckBox*>("HasX101CBox")->click();
  EXPECT_EQ(Listed(form), "M1");
  // The second click takes the filter off again and keeps the reversed order, which is what makes
  // M3 the last row below.
  form.findChild<QCheckBox*>("HasX101CBox")->click();

  ASSERT_TRUE(form.LocateMessage("M3"));  // the last row
  form.DeleteCurrentMessage();
  EXPECT_EQ(Listed(form), "M1M2");
  // After the last row is deleted the row before it becomes current; after the first, as below,
  // the row that follows does.
  EXPECT_EQ(form.CurrentMsgID(), "M2");
  form.LocateMessage("M1");
  form.DeleteCurrentMessage();
  EXPECT_EQ(form.CurrentMsgID(), "M2");
  EXPECT_TRUE(ui->Messages().empty());
}

// The sort column's title is maroon in its first order and white reversed;
// every other title is black.
TEST_F(XReaderListTest, TheSortTitleShowsTheOrder) {
  TXReaderFrm form(nullptr);
  auto* grid = form.findChild<QTableWidget*>("X000BaseDBGrid");
  // Gives one letter per title in the order named here, not in column order: date, message number,
  // reply time. A missing title would shorten the text and an unexpected colour would give a
  // question mark, so both fail the comparison.
  auto colours = [&] {
    std::string painted;
    for (const char* title : {"申請日期", "訊息編號", "接收回訊時間"})
      for (int c = 0; c < grid->columnCount(); ++c)
        if (grid->horizontalHeaderItem(c)->text() == QString::fromUtf8(title)) {
          const QColor colour = grid->horizontalHeaderItem(c)->foreground().color();
          painted += colour == QColor(128, 0, 0)   ? 'M'
                     : colour == QColor(Qt::white) ? 'W'
                     : colour == QColor(Qt::black) ? 'B'
                                                   : '?';
        }
    return painted;
  };
  EXPECT_EQ(colours(), "MBB");  // the log opens by SendDate
  // Each step builds on the one before: two clicks on SendDate reverse the order and bring it
  // back, then MsgID takes over in its first order and is reversed in turn.
  const std::pair<const char*, const char*> clicks[] = {
      {"SendDate", "WBB"}, {"SendDate", "MBB"}, {"MsgID", "BMB"}, {"MsgID", "BWB"}};
  for (const auto& [column, painted] : clicks) {
    form.ClickTitle(column);
    EXPECT_EQ(colours(), painted) << column;
  }
  // With true the refresh also moves the sort to the reply time, in its first order.
  form.RefreshSendLog(true);
  EXPECT_EQ(colours(), "BBM");
}

// A database without the send log, or without its replies, says so.
TEST_F(XReaderListTest, MissingLogTablesAreTold) {
  // The list itself needs only X000Base, so it still fills. The message names M3 because the
  // newest row is current when the window opens.
  Drop("X001Base");
  {
    TXReaderFrm form(nullptr);
    EXPECT_EQ(Listed(form), "M3M2M1");
    ASSERT_EQ(ui->Messages().size(), 1u);
    EXPECT_EQ(ui->Messages()[0].Text.rfind("無法開啟 X001Base ! (MsgID=M3)\r\n", 0), 0u);
  }
  Drop("X000Base");
  TXReaderFrm form(nullptr);
  EXPECT_EQ(form.findChild<QLabel*>("CountPanel")->text().toStdString(), "共 0 筆");
  EXPECT_EQ(form.findChild<QTableWidget*>("X000BaseDBGrid")->rowCount(), 0);
  // The first message is still counted, so this form added just one: with no row there is no
  // current message whose replies could be asked for.
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Messages()[1].Text.rfind("無法開啟 X000Base !\r\n", 0), 0u) << ui->Messages()[1].Text;
}

// A time of day left empty shows blank and a stored midnight shows as one,
// in the send log and in a message's replies alike.
TEST_F(XReaderListTest, MidnightShowsAndAnEmptyTimeIsBlank) {
  // Writes midnight to M1 and 13:05:09 to M3 in both tables. M2 is left alone, so its time stays
  // empty. As a time value 0.0 is midnight, which must not be confused with an empty field.
  for (const auto& [table, column] : {std::pair{"X000Base", "SendTime"}, std::pair{"X001Base", "RTime"}})
    for (const auto& [msgId, time] : {std::pair{"M1", 0.0}, std::pair{"M3", EncodeTime(13, 5, 9, 0)}}) {
      Query set;
      set.SetSQL(std::string("Update `") + table + "` Set `" + column + "` = :t Where `MsgID` = :m");
      set.ParamByName("t").SetAsTime(time);
      set.ParamByName("m").SetAsString(msgId);
      set.ExecSQL();
    }
  TXReaderFrm form(nullptr);
  auto* grid = form.findChild<QTableWidget*>("X000BaseDBGrid");
  int timeColumn = -1;
  // The column is found by its title, so the test does not depend on the column order; -1 means
  // not found and stops the test.
  for (int c = 0; c < grid->columnCount(); ++c)
    if (grid->horizontalHeaderItem(c)->text() == QString::fromUtf8("時間")) timeColumn = c;
  ASSERT_GE(timeColumn, 0);
  auto* replies = form.findChild<QTableWidget*>("X001BaseDBGrid");
  const std::pair<const char*, const char*> cases[] = {{"M3", "13:05:09"}, {"M2", ""}, {"M1", "00:00:00"}};
  for (const auto& [msgId, shown] : cases) {
    ASSERT_TRUE(form.LocateMessage(msgId));
    EXPECT_EQ(grid->item(grid->currentRow(), timeColumn)->text().toStdString(), shown) << msgId;
    // LocateMessage also brings in the replies of that message, and each has just one, so row 0 is
    // the right one.
    EXPECT_EQ(replies->item(0, 2)->text().toStdString(), shown) << msgId;
  }
}

TEST_F(XReaderListTest, OpensTheDataFileOfARow) {
  TXReaderFrm form(nullptr);
  form.LocateMessage("M3");
  form.OpenCurrentDataFile();
  // The recorded texts are UTF-8, so the folder is converted before comparing; ReturnedFile below
  // is compared with the folder unconverted.
  EXPECT_EQ(ui->Texts().back(), "找不到資料檔 !\r\n" + Big5ToUtf8(Folder()) + "files/M3.DBD");
  form.LocateMessage("M2");
  ui->Answer(mrNo);
  form.OpenCurrentDataFile();
  // Answering no leaves the path empty; yes stores it for the caller and closes the window as
  // accepted.
  EXPECT_EQ(form.ReturnedFile, "");
  ui->Answer(mrYes);
  form.OpenCurrentDataFile();
  EXPECT_EQ(form.ReturnedFile, Folder() + "files/M2.DBD");
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // The menu item reads the file without the question, and names a missing one.
  TXReaderFrm menu(nullptr);
  menu.LocateMessage("M3");
  menu.findChild<QAction*>("ReadDBDMenuItem")->trigger();
  EXPECT_EQ(ui->Texts().back(), "找不到資料檔 !\r\n" + Big5ToUtf8(Folder()) + "files/M3.DBD");
  // The count is taken before the click, so an unchanged count proves that no question was asked.
  const std::size_t asked = ui->Texts().size();
  menu.LocateMessage("M2");
  menu.findChild<QAction*>("ReadDBDMenuItem")->trigger();
  EXPECT_EQ(ui->Texts().size(), asked);
  EXPECT_EQ(menu.ReturnedFile, Folder() + "files/M2.DBD");
  EXPECT_EQ(menu.result(), QDialog::Accepted);
}

// The display settings: a text mode without its text falls back to all;
// OK keeps the texts and flags and writes mode, days and dates, which the
// next window reads back.
TEST_F(XReaderListTest, DisplaySettingsAreKeptAndWritten) {
  // Mode 3 searches by a text, and the defaults have none, so the dialog has to open on mode 0.
  CurrentReplyListSettings().ShowMode = 3;
  {
    TXReaderSetQueryFrm form(false, false);
    EXPECT_TRUE(form.findChild<QRadioButton*>("ShowMode0RBtn")->isChecked());
    // The form is never shown, so isVisible would be false for every child; isVisibleTo tells
    // whether the box would appear along with the form.
    EXPECT_FALSE(form.findChild<QWidget*>("DorvelCBox")->isVisibleTo(&form));
    form.findChild<QRadioButton*>("ShowMode2RBtn")->setChecked(true);
    // The year is counted from 1911, so 115/12/01 is 1 December 2026. The empty end date is read
    // back as 0, meaning no date.
    form.findChild<QLineEdit*>("StartDateEdit")->setText("115/12/01");
    form.findChild<QLineEdit*>("EndDateEdit")->setText("");
    form.findChild<QCheckBox*>("X301CBox")->setChecked(false);
    form.OKBtnClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  // Clearing the shared settings makes sure that the values checked next come from what OK wrote.
  // The unticked X301 flag is not written, so it is lost here and M2 and M3 are listed again.
  CurrentReplyListSettings() = {};
  const ReplyListSettings read = LoadReplyListSettings();
  EXPECT_EQ(read.ShowMode, 2);
  EXPECT_EQ(read.StartDate, EncodeDate(2026, 12, 1));
  EXPECT_EQ(read.EndDate, 0);
  TXReaderFrm form(nullptr);
  EXPECT_EQ(Listed(form), "M3M2M1");
  CurrentReplyListSettings().ShowX301 = false;
  // The open window works from its own Settings, so the changed flag is assigned to it before the
  // refresh. Only M1, an X101 message, then remains.
  form.Settings = CurrentReplyListSettings();
  form.RefreshSendLog(false);
  EXPECT_EQ(Listed(form), "M1");
}

// Without X602Base the X601 box is off; the flag follows it only on OK.
TEST_F(XReaderListTest, TheX601FlagChangesOnlyOnOK) {
  CurrentReplyListSettings().ShowX601 = true;
  // Cancelling has to come first: it leaves the flag true, while OK stores the unticked box and
  // turns it false.
  for (const bool ok : {false, true}) {
    TXReaderSetQueryFrm form(false, false);
    EXPECT_FALSE(form.findChild<QCheckBox*>("X601CBox")->isChecked());
    if (ok) {
      form.OKBtnClick();
    } else {
      form.reject();
    }
    EXPECT_EQ(CurrentReplyListSettings().ShowX601, !ok) << ok;
  }
}

// The chosen mode's edit takes the typing; a date typed while dates are
// chosen is written back in the program's form, a wrong one is told.
TEST_F(XReaderListTest, TheModeEditIsFocusedAndDatesAreWrittenBack) {
  const struct {
    int Mode;
    const char* Edit;
  } cases[] = {{0, ""}, {1, "DaysEdit"}, {2, "StartDateEdit"}, {5, "SearchEdit"}};
  for (const auto& c : cases) {
    CurrentReplyListSettings() = {};
    CurrentReplyListSettings().ShowMode = c.Mode;
    // A search text is given so that mode 5 is not turned into mode 0 for lack of one.
    CurrentReplyListSettings().SearchText = "A";
    TXReaderSetQueryFrm form(false, false);
    QLineEdit* edit = form.ModeEdit();
    // Mode 0 has no edit of its own and yields null, which is compared as an empty name.
    EXPECT_EQ(edit ? edit->objectName().toStdString() : "", c.Edit) << c.Mode;
  }
  // The last pass of the loop left mode 5 chosen, so this dialog opens with the dates not chosen.
  TXReaderSetQueryFrm form(false, false);
  auto* end = form.findChild<QLineEdit*>("EndDateEdit");
  end->setText("115/12/1");
  // setText does not emit editingFinished, so the test emits it to stand for the user leaving the
  // edit.
  emit end->editingFinished();
  EXPECT_EQ(end->text(), "115/12/1");
  form.findChild<QRadioButton*>("ShowMode2RBtn")->setChecked(true);
  emit end->editingFinished();
  // Now that dates are chosen, the same signal pads the day, turning 115/12/1 into 115/12/01.
  EXPECT_EQ(end->text(), "115/12/01");
  EXPECT_TRUE(ui->Messages().empty());
  end->setText("115/13/45");
  emit end->editingFinished();
  // Month 13 is no date: the typing stays as it was, so the user can correct it, and a message
  // appears.
  EXPECT_EQ(end->text(), "115/13/45");
  EXPECT_FALSE(ui->Messages().empty());
}

}  // namespace
}  // namespace vyr::test
