// The duty list over single-window notices: its print buttons show the
// payment certificate and mark the notice printed, the offsets are kept
// under the single-window keys, and a notice gone since listing prints an
// empty certificate.
#include "edi/singlewindow/dutycert/ui/DX5110ReportFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "edi/flat/ui/Report5110Frm.h"
#include "edi/singlewindow/dutycert/DutyPaymentFixture.h"
#include "platform/db/Query.h"
#include "platform/report/ReportDocument.h"

namespace vyr {
namespace {

using namespace literals;
using test::kPaymentAppNo;

class DX5110ReportFrmTest : public test::DutyPaymentTest {};

TEST_F(DX5110ReportFrmTest, ListPrintsBothFormsAndMarksPrinted) {
  TReport5110Frm list;
  ASSERT_TRUE(list.SingleWindow());
  EXPECT_TRUE(list.windowTitle().endsWith("(EDIH5110)"));
  list.Filter = {};
  list.OpenDutyNoticeList();
  ASSERT_EQ(list.Rows().size(), 1u);
  EXPECT_EQ(list.Rows()[0].AppNo, kPaymentAppNo);
  EXPECT_FALSE(list.Rows()[0].Printed);

  int previews = 0;
  std::size_t items = 0;
  const auto closePreview = [&] {
    QTimer::singleShot(0, [&] {
      if (QWidget* preview = QApplication::activeModalWidget()) {
        ++previews;
        preview->close();
      }
    });
  };
  closePreview();
  list.findChild<QPushButton*>("PrintFormBtn")->click();
  EXPECT_EQ(previews, 1);
  ASSERT_EQ(list.Rows().size(), 1u);
  EXPECT_TRUE(list.Rows()[0].Printed);
  closePreview();
  list.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_EQ(previews, 2);
  EXPECT_TRUE(ui->Texts().empty());

  // The pre-printed form moves by the single-window offsets.
  TDX5110ReportFrm report;
  report.AppNo = kPaymentAppNo;
  report.SendDateTime = test::kPaymentTime;
  report.FullForm = false;
  report.HOffset = 3;
  ASSERT_TRUE(report.LoadDutyPaymentData());
  for (const PageItem& item : report.Document().Pages.at(0).Items) {
    if (item.Kind == PageItemKind::Text && item.Text == "ABC1234567") {
      EXPECT_NEAR(item.X, 313 + 3 * kDotsPerMm, 1e-9);
      ++items;
      break;
    }
  }
  EXPECT_EQ(items, 1u);

  // An office without a collection code is named, and the certificate
  // follows all the same.
  Query rename("");
  rename.SetSQL("Update `VYR01R` Set `Code` = 'XX' Where `Code` = 'AA'");
  rename.ExecSQL();
  closePreview();
  list.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_EQ(previews, 3);
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts()[0], "在 VYR01R 找不到 AA 關別代碼 !");

  // A notice removed since the list was read: the message, then the
  // certificate with empty fields.
  Query remove("");
  remove.SetSQL("Delete From `EDIH5110`");
  remove.ExecSQL();
  closePreview();
  list.findChild<QPushButton*>("PrintBtn")->click();
  EXPECT_EQ(previews, 4);
  EXPECT_EQ(ui->Texts().back(), "找不到報單號碼 " + kPaymentAppNo + " 的資料 !");
}

TEST_F(DX5110ReportFrmTest, OffsetsKeptUnderTheSingleWindowKeys) {
  Global.StartupComplete = Global.MainWindowReady = true;
  ASSERT_TRUE(WriteSystemINI("System", "EDI5110VOffset", "7"));
  TReport5110Frm list;
  ASSERT_TRUE(list.SingleWindow());
  EXPECT_EQ(list.OffsetKey("H"), "DX5110HOffset");
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName().toStdString(), "Prt5110OffsetForm");
    dialog->findChild<QPushButton*>("OKBitBtn")->click();
  });
  list.SetOffsetsClick();
  EXPECT_EQ(ReadSystemINI("System", "DX5110VOffset"), "0");
  EXPECT_EQ(ReadSystemINI("System", "EDI5110VOffset"), "7");
}

}  // namespace
}  // namespace vyr
