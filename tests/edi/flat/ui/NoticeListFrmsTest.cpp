/*
 * Tests the release (5204) and duty (5110) notice lists together with their filter forms and the
 * print offset dialog. The fixture writes one reply file holding a notice of each kind; the forms
 * read it into the tables EDIH5204 and MH5110 and list the rows from there. The release list reads
 * the replies before it lists, while the duty list shows its rows first and needs building again
 * to show new ones. The release filter is one shared object that outlives the forms, so tests
 * using it reset it first; the duty filter belongs to its caller or to the form.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>

#include <filesystem>

#include <QComboBox>
#include "common/Global.h"
#include "common/files/PdfText.h"
#include "common/system/SettingsFiles.h"
#include "edi/flat/replies/ReplyStoreFixture.h"

#include "edi/flat/ui/EDI5110FilterFrm.h"
#include "edi/flat/ui/EDI5204FilterFrm.h"
#include "edi/flat/ui/Prt5110OffsetForm.h"
#include "edi/flat/ui/Report5110Frm.h"
#include "edi/flat/ui/Report5204Frm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/report/render/ReportOutput.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using test::kDeclNo;
using test::kOtherDeclNo;
using test::MessageHead;
using test::Segment;

// A reply file in the InHouse folder of one EDI program folder: a release
// notice of one declaration and a duty notice of the other.
class NoticeListFrmsTest : public test::ReplyStoreTest {
 protected:
  void SetUp() override {
    ReplyStoreTest::SetUp();
    std::filesystem::create_directories(FolderPath() / "edi" / "InHouse");
    Global.EDIPaths = {Folder() + "edi/"};
    // One interchange carries both messages, each closed by its own UNT. The two declaration
    // numbers differ, so a row that ends up in the wrong list is noticed by its number.
    WriteReply(
        "edi/InHouse/R1.EDI",
        {Segment({{1, "UNB"}}), MessageHead("REF1", "5204"), Segment({{1, "RFF"}, {6, "ABT"}, {9, kDeclNo}}),
         Segment({{1, "UNT"}}), MessageHead("REF2", "5110"),
         Segment({{1, "BGM"}, {6, "965"}, {9, "BILL1"}, {65, "ABT"}, {68, kOtherDeclNo}}),
         Segment({{1, "UNT"}})});
  }
};

TEST_F(NoticeListFrmsTest, ReleaseListReadsTheRepliesFirst) {
  // The filter is shared by the whole program, so a value left by an earlier test would narrow
  // this list.
  CurrentReleaseListFilter() = {};
  TReport5204Frm form;
  form.ReadRepliesAndList();
  ASSERT_EQ(form.Rows().size(), 1u);
  EXPECT_EQ(form.Rows()[0].AppNo, kDeclNo);
  EXPECT_EQ(form.findChild<QTableWidget*>("ListDBGrid")->item(0, 0)->text().toStdString(), kDeclNo);
  EXPECT_EQ(form.findChild<QLineEdit*>("AppNoEdit")->text().toStdString(), kDeclNo);
  // A second activation reads nothing again.
  form.ReadRepliesAndList();
  // The count is taken in the table, not in the list, so a reply stored twice would show even if
  // the list hid it.
  EXPECT_EQ(Count("EDIH5204"), 1);
  EXPECT_TRUE(ui->Texts().empty());
}

TEST_F(NoticeListFrmsTest, EachReleaseRowNotStoredIsToldInABoxOfItsOwn) {
  // The definition is a copy, so the extra field does not reach the catalogue used by other tests.
  // With the table rebuilt to include Checked, storing the release rows fails.
  TableDef def = *TableCatalogue().Find("EDIH5204");
  def.Field("Checked", FieldKind::String, 1, true);
  db->DeleteTable("EDIH5204");
  db->CreateTable(def);
  // A second file brings a second release row, so that two failures have to be told apart.
  WriteReply("edi/InHouse/R2.EDI",
             {Segment({{1, "UNB"}}), MessageHead("REF3", "5204"),
              Segment({{1, "RFF"}, {6, "ABT"}, {9, kOtherDeclNo}}), Segment({{1, "UNT"}})});
  CurrentReleaseListFilter() = {};
  TReport5204Frm form;
  form.ReadRepliesAndList();
  const std::vector<std::string> texts = ui->Texts();
  // Other messages may follow; the first two are the ones examined. Each must start with the error
  // text and must not contain it a second time, which would mean two rows gathered in one box.
  ASSERT_GE(texts.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(texts[i].rfind("寫入 EDIH5204 時發生錯誤 !", 0), 0u) << texts[i];
    EXPECT_EQ(texts[i].find("寫入 EDIH5204", 1), std::string::npos) << "one row a box";
  }
}

// The release condition is read whole in the notice's detail, on a line of
// its own and on hover; the condition's name stands beside its code.
TEST_F(NoticeListFrmsTest, TheReleaseConditionIsShownWhole) {
  CurrentReleaseListFilter() = {};
  TReport5204Frm form;
  form.ReadRepliesAndList();
  ASSERT_EQ(form.Rows().size(), 1u);
  const std::string condition = "RELEASED AFTER DO PAYMENT [B4]";
  Query update("");
  // The row is changed behind the form, so the new text and status reach the edits only through
  // OpenReleaseList below.
  update.SetSQL("Update `EDIH5204` Set `ReleaseText` = :t, `ReleaseMStatus` = '0'");
  update.ParamByName("t").SetAsString(condition);
  update.ExecSQL();
  form.resize(1100, 760);
  form.show();
  form.OpenReleaseList();
  // Widths and positions are settled only when the pending layout events have run; measured
  // earlier, the edits could still have their initial geometry.
  QApplication::processEvents();
  auto* edit = form.findChild<QLineEdit*>("ReleaseTextEdit");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text().toStdString(), condition);
  EXPECT_EQ(edit->toolTip().toStdString(), condition);
  // The edit must be wider than its text in its own font, with 8 pixels to spare for the frame and
  // margins.
  EXPECT_GT(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()) + 8);
  auto* status = form.findChild<QLineEdit*>("ReleaseMStatusEdit");
  auto* statusName = form.findChild<QLineEdit*>("ReleaseMStatusNameEdit");
  ASSERT_TRUE(status && statusName);
  EXPECT_EQ(statusName->text(), QStringLiteral("正常放行"));
  EXPECT_EQ(statusName->y(), status->y());
  EXPECT_GT(statusName->x(), status->x());
}

// Both lists open at a size that shows their fields (as far as the screen
// allows) and again at the size the user left them at.
TEST_F(NoticeListFrmsTest, TheListsOpenAtTheSizeTheUserGaveThem) {
  Global.StartupComplete = Global.MainWindowReady = true;
  // The expected size is cut to the usable screen in each direction: with 1024 by 768 available,
  // 1100 by 760 becomes 1024 by 760.
  const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
  {
    TReport5204Frm release;
    TReport5110Frm duty;
    for (QDialog* list : {static_cast<QDialog*>(&release), static_cast<QDialog*>(&duty)})
      EXPECT_EQ(list->size(), QSize(1100, 760).boundedTo(screen)) << list->objectName().toStdString();
    release.show();
    release.resize(640, 470);
    release.close();
  }
  // The first form is already destroyed here, so the size can only come from what it left behind
  // on closing.
  TReport5204Frm again;
  EXPECT_EQ(again.size(), QSize(640, 470));
}

// The filter form takes the program's side for an unset type and writes
// what the user chose.
TEST_F(NoticeListFrmsTest, ReleaseFilterFormWritesTheFilter) {
  CurrentReleaseListFilter() = {};
  Global.IEType = "E";
  {
    // The filter was just cleared, so its type is unset and the export button is checked because
    // of Global.IEType.
    TEDI5204FilterFrm form;
    EXPECT_TRUE(form.findChild<QRadioButton*>("IETypeERBtn")->isChecked());
    form.findChild<QLineEdit*>("ToNoEdit")->setText("AA  BB1");
    // Trailing blanks are dropped on OK, while the two blanks inside the declaration number above
    // are kept as part of it.
    form.findChild<QLineEdit*>("PartyEdit")->setText("ACME  ");
    // Dates are typed with the year of the Republic of China calendar: 115 + 1911 = 2026.
    form.findChild<QLineEdit*>("ToDateEdit")->setText("115/12/13");
    form.findChild<QCheckBox*>("PrintedCBox")->setChecked(false);
    form.OKBtnClick();
  }
  // Read after the form is gone, so the values must have been written to the shared filter and not
  // kept in the form.
  const ReleaseListFilter& filter = CurrentReleaseListFilter();
  EXPECT_EQ(filter.IEType, "E");
  EXPECT_EQ(filter.ToNo, "AA  BB1");
  EXPECT_EQ(filter.Party, "ACME");
  EXPECT_EQ(filter.ToDate, EncodeDate(2026, 12, 13));
  EXPECT_FALSE(filter.IncludePrinted);
  CurrentReleaseListFilter() = {};
}

TEST_F(NoticeListFrmsTest, ReleaseFilterFormCopiesTheNumberAndShowsDatesInTheDisplayForm) {
  CurrentReleaseListFilter() = {};
  TEDI5204FilterFrm form;
  auto* from = form.findChild<QLineEdit*>("FromNoEdit");
  auto* to = form.findChild<QLineEdit*>("ToNoEdit");
  // Sends the focus event straight to the edit and returns once it is handled, so the form need be
  // neither shown nor active.
  const auto send = [](QLineEdit* edit, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &event);
  };
  from->setText("AA  BB1");
  send(to, QEvent::FocusIn);
  EXPECT_EQ(to->text().toStdString(), "AA  BB1");
  // The cursor stands after the last of the 7 characters: 2 letters, 2 blanks and 3 more.
  EXPECT_EQ(to->cursorPosition(), 7);
  // A to-number already typed stays.
  from->setText("CC");
  send(to, QEvent::FocusIn);
  EXPECT_EQ(to->text().toStdString(), "AA  BB1");
  struct Case {
    const char* typed;
    const char* shown;
    std::size_t messages;
  };
  // A Western year is turned into the display form (2026 - 1911 = 115), a text that is no date
  // stays as typed and brings one message, and an empty edit is accepted silently.
  const Case cases[] = {{"2026/12/13", "115/12/13", 0}, {"not a date", "not a date", 1}, {"", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Messages pile up over the cases, so each case is judged by the increase.
    const std::size_t before = ui->Texts().size();
    auto* date = form.findChild<QLineEdit*>("FromDateEdit");
    date->setText(QString::fromUtf8(c.typed));
    send(date, QEvent::FocusOut);
    EXPECT_EQ(date->text().toStdString(), c.shown);
    EXPECT_EQ(ui->Texts().size() - before, c.messages);
  }
  CurrentReleaseListFilter() = {};
}

// The print button previews the current notice, which the list then shows
// printed; a notice gone meanwhile is reported by its number.
TEST_F(NoticeListFrmsTest, ReleaseNoticePrintsAndIsMarked) {
  CurrentReleaseListFilter() = {};
  TReport5204Frm form;
  form.ReadRepliesAndList();
  ASSERT_EQ(form.Rows().size(), 1u);
  QString previewTitle;
  // The click below does not return until the modal preview is closed, so the closing has to be
  // queued beforehand. The timer fires inside the preview's own event loop, notes the title and
  // closes it; if no preview opened, the title stays empty and the comparison fails.
  QTimer::singleShot(0, [&] {
    if (QWidget* preview = QApplication::activeModalWidget()) {
      previewTitle = preview->windowTitle();
      preview->close();
    }
  });
  form.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_EQ(previewTitle.toStdString(), "列印海運出口貨物電腦放行通知");
  ASSERT_EQ(form.Rows().size(), 1u);
  EXPECT_TRUE(form.Rows()[0].Printed);
  // The page as PDF reads back with the notice's title.
  ReportDocument page;
  ASSERT_TRUE(form.PrepareReleaseNotice(page));
  ASSERT_TRUE(SaveReportPdf(page, Folder() + "notice.pdf"));
  double width = 0, height = 0;
  ASSERT_TRUE(ExtractPdfTextWithPositions(Folder() + "notice.pdf", "", Folder() + "notice.txt", "mm", 0,
                                          width, height, true));
  std::string runs;
  ASSERT_TRUE(ReadWholeFile(Folder() + "notice.txt", runs));
  // The extracted text is Big5. Both sides are brought to the same normal form, since a PDF can
  // give back compatibility variants of the same characters.
  const QString text = QString::fromStdString(Big5ToUtf8(runs)).normalized(QString::NormalizationForm_KC);
  EXPECT_TRUE(
      text.contains(QStringLiteral("海運出口貨物電腦放行通知").normalized(QString::NormalizationForm_KC)))
      << text.toStdString();
  // The width is in the unit asked for above: 210 mm is the width of A4.
  EXPECT_NEAR(width, 210, 1);
  Query remove("");
  // The row disappears behind the form, which still has the notice as its current one; preparing
  // it must therefore look in the table again and fail.
  remove.SetSQL("Delete From `EDIH5204`");
  remove.ExecSQL();
  ReportDocument document;
  EXPECT_FALSE(form.PrepareReleaseNotice(document));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "找不到對應的 " + kDeclNo + " 報單號碼！");
}

// The duty filter: all numbers disables the number edits, a broker box gone
// from Company selects nothing and OK then lists all boxes, a changed switch
// is kept in the settings, and a text that is no date counts as none.
TEST_F(NoticeListFrmsTest, DutyFilterFormWritesTheFilter) {
  Global.StartupComplete = Global.MainWindowReady = true;
  // The switch starts as No, so the Yes read at the end can only come from the form.
  ASSERT_TRUE(WriteSystemINI("System", "EDI5110EndDate", "No", true));
  Table company("Company");
  company.Open();
  // The row with an empty box is left out of the choice: the three entries expected are the one
  // for all, B100 and B200.
  for (const char* box : {"B100", "", "B200"}) {
    company.Append();
    company.FieldByName("BrokerBox").SetAsString(box);
    company.Post();
  }
  DutyListFilter filter;
  filter.AllNumbers = true;
  filter.BrokerBox = "GONE";
  Global.IEType = "I";
  // The form writes its result back into this filter on OK, so the filter is declared first and
  // outlives it.
  TEDI5110FilterFrm form(filter);
  EXPECT_FALSE(form.findChild<QLineEdit*>("FromAppNoEdit")->isEnabled());
  auto* boxes = form.findChild<QComboBox*>("BrokerBoxCBox");
  ASSERT_EQ(boxes->count(), 3);
  EXPECT_EQ(boxes->itemText(0).toStdString(), "全部");
  // An unknown box selects no entry at all rather than falling back to the first; OK then writes
  // an empty box, meaning all.
  EXPECT_EQ(boxes->currentIndex(), -1);
  EXPECT_TRUE(form.findChild<QRadioButton*>("IEIRBtn")->isChecked());
  form.findChild<QCheckBox*>("AllCBox")->setChecked(false);
  EXPECT_TRUE(form.findChild<QLineEdit*>("FromAppNoEdit")->isEnabled());
  form.findChild<QCheckBox*>("EndDateCBox")->setChecked(true);
  form.findChild<QLineEdit*>("DutyManEdit")->setText("ACME  ");
  form.findChild<QLineEdit*>("FromInDateEdit")->setText("115/12/01");
  form.findChild<QLineEdit*>("ToEndDateEdit")->setText("not a date");
  form.OKBitBtnClick();
  EXPECT_FALSE(filter.AllNumbers);
  EXPECT_TRUE(filter.DueWithinWeek);
  EXPECT_EQ(filter.BrokerBox, "");
  EXPECT_EQ(filter.IEType, "I");
  EXPECT_EQ(filter.Taxpayer, "ACME");
  EXPECT_EQ(filter.FromImportDate, EncodeDate(2026, 12, 1));
  // Zero is the value for no date; the unreadable text raises no objection here and simply sets no
  // limit.
  EXPECT_EQ(filter.ToEndDate, 0);
  EXPECT_EQ(ReadSystemINI("System", "EDI5110EndDate"), "Yes");
}

// A vertical offset that is no number keeps the dialog open with the
// message; the horizontal one is taken already.
TEST_F(NoticeListFrmsTest, OffsetDialogTakesNumbersOnly) {
  TPrt5110OffsetForm form;
  form.HOffset = 2;
  form.VOffset = 18.5;
  // Copies the two members into the edits; OK goes the other way.
  form.ShowOffsets();
  EXPECT_EQ(form.findChild<QLineEdit*>("VOffsetEdit")->text().toStdString(), "18.5");
  form.findChild<QLineEdit*>("HOffsetEdit")->setText(" -1.5 ");
  // A number followed by a unit is refused as a whole instead of being read as 3, while the blanks
  // around the horizontal value are tolerated.
  form.findChild<QLineEdit*>("VOffsetEdit")->setText("3mm");
  form.OKBitBtnClick();
  EXPECT_EQ(form.result(), 0);
  // The horizontal value is stored before the vertical one is examined, so a refused OK still
  // changes it.
  EXPECT_DOUBLE_EQ(form.HOffset, -1.5);
  EXPECT_DOUBLE_EQ(form.VOffset, 18.5);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "請輸入正確的數值資料！");
  form.findChild<QLineEdit*>("VOffsetEdit")->setText("4");
  form.OKBitBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(form.VOffset, 4);
}

TEST_F(NoticeListFrmsTest, DutyListShowsTheNewNoticesOnceBuiltAgain) {
  TReport5110Frm form;
  form.ListAndReadReplies();
  EXPECT_TRUE(form.Rows().empty());
  // The notice is already in the table although the list is empty: the rows were fetched before
  // the replies were read.
  EXPECT_EQ(Count("MH5110"), 1);
  form.OpenDutyNoticeList();
  ASSERT_EQ(form.Rows().size(), 1u);
  EXPECT_EQ(form.Rows()[0].AppNo, kOtherDeclNo);
  EXPECT_EQ(form.findChild<QLineEdit*>("AppNoEdit")->text().toStdString(), kOtherDeclNo);
  EXPECT_TRUE(ui->Texts().empty());
  // The certificate of the current notice marks it printed; the statistics
  // say when the filter leaves no notice.
  ReportDocument document;
  ASSERT_TRUE(form.PrepareCertificate(false, document));
  EXPECT_EQ(document.Pages.size(), 1u);
  // The printed mark is looked for after the list is built again, so it must have been stored in
  // the table.
  form.OpenDutyNoticeList();
  EXPECT_TRUE(form.Rows()[0].Printed);
  ASSERT_TRUE(form.PrepareStatistics(document));
  // The lower bound lies above the only notice's number. The statistics follow the changed filter
  // at once, without the list being built again.
  form.Filter.FromNo = "ZZ";
  EXPECT_FALSE(form.PrepareStatistics(document));
  EXPECT_EQ(ui->Texts().back(), "沒有資料可列印！");
}

// The pop-up menu's remote database lists the other office's notices until
// the local one is chosen again.
TEST_F(NoticeListFrmsTest, DutyListReadsTheRemoteOfficesNotices) {
  Global.WindowsPath = Global.ProgramPath = Folder();
  Global.StartupComplete = Global.MainWindowReady = true;
  std::filesystem::create_directories(FolderPath() / "office2");
  DatabaseParams params;
  params.Folder = Folder() + "office2/";
  RegisterDatabase("OFFICE5110", params);
  // The other office's database has its own folder and gets only this table, so the notice put
  // there cannot be found in the local one.
  FindDatabase("OFFICE5110")->CreateTable(*TableCatalogue().Find("MH5110"));
  Table remote("MH5110", "OFFICE5110");
  remote.Open();
  remote.Append();
  remote.FieldByName("AppNo").SetAsString("RR  BB00000001");
  remote.FieldByName("SendDateTime").SetAsDateTime(EncodeDate(2026, 12, 12));
  remote.Post();
  // The setting names the registered database that the remote menu entry opens, so it is written
  // before the form is built.
  ASSERT_TRUE(WriteSystemINI("System", "Remote5110Report", "OFFICE5110"));
  {
    TReport5110Frm form;
    form.OpenDutyNoticeList();
    // No replies were read, so the local list is empty and the row seen next must be the remote
    // one.
    EXPECT_TRUE(form.Rows().empty());
    form.RemoteMenuClick();
    ASSERT_EQ(form.Rows().size(), 1u);
    EXPECT_EQ(form.Rows()[0].AppNo, "RR  BB00000001");
    // The other office keeps no tax lines: the header shows alone.
    EXPECT_EQ(form.findChild<QLineEdit*>("AppNoEdit")->text().toStdString(), "RR  BB00000001");
    EXPECT_EQ(form.findChild<QTableWidget*>("TaxDBGrid")->rowCount(), 0);
    // The form is never shown, so isVisible would be false in any case; isHidden tells whether the
    // label itself was hidden.
    EXPECT_FALSE(form.findChild<QLabel*>("RemoteLabel")->isHidden());
    form.LocalMenuClick();
    EXPECT_TRUE(form.Rows().empty());
    EXPECT_TRUE(ui->Texts().empty());
  }
  // The form using the database was destroyed with the block above, and the name is removed so
  // that it does not remain registered for later tests.
  UnregisterDatabase("OFFICE5110");
}

}  // namespace
}  // namespace vyr
