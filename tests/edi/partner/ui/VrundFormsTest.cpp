#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <QTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "edi/partner/PartnerMessageFixture.h"
#include "edi/partner/PartnerParties.h"
#include "edi/partner/ui/VrundCTCOLFrm.h"
#include "edi/partner/ui/VrundCTSODFrm.h"
#include "edi/partner/ui/VrundCustomerFrm.h"
#include "edi/partner/ui/VrundSenderFrm.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;
using test::AddPartnerRow;
using test::FirstNumber;

class VrundFormsTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    test::CreatePartnerTables(*db);
    test::AddPartnerParties();
    Global.Settings.Texts["VrundSenderPath"] = Folder() + "VrundSender";
    std::filesystem::create_directories(ToFsPath(Folder() + "VrundSender"));
  }

  static void AddWaybill(const char* mawbNo, int sendTimes) {
    AddPartnerRow("VUCTCOL1", {{"Customer", "PARTNER"}, {"MAWBNO", mawbNo}, {"SendTimes", sendTimes}});
    AddPartnerRow("VUCTCOL2", {{"Customer", "PARTNER"}, {"MAWBNO", mawbNo}, {"ItemNo", 1}});
  }

  static void Type(QLineEdit* edit, const char* text) {
    edit->setText(QString::fromUtf8(text));
    emit edit->textEdited(edit->text());
  }
};

TEST_F(VrundFormsTest, APartyIsStoredOnlyWithItsRequiredFieldsAndTrimmed) {
  TVrundCustomerFrm form;
  form.show();
  EXPECT_EQ(form.Label("CountryCode")->text(), QStringLiteral("國家代碼"));
  EXPECT_EQ(form.Label("CountryCode")->objectName(), QStringLiteral("CountryCodeLB"));
  form.DBNavigator1->findChild<QToolButton*>("NavInsert")->click();
  for (const std::string& field : RequiredPartyFields())
    if (field != "CountryCode") Type(form.Edit(field), field == "Customer" ? "  NEWCO " : "X");
  EXPECT_FALSE(form.PostParty());
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "[國家代碼] 欄位必須輸入資料。");
  // The form stays open while the new party is incomplete.
  form.close();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.focusWidget(), form.Edit("CountryCode"));
  Type(form.Edit("CountryCode"), "TW");
  EXPECT_TRUE(form.PostParty());
  // Every required edit was tested in turn: the focus rests on the last.
  EXPECT_EQ(form.focusWidget(), form.Edit("ContactName"));
  EXPECT_EQ(form.DBNavigator1->findChild<QToolButton*>("NavPost")->toolTip(), QStringLiteral("存檔"));
  EXPECT_EQ(FirstNumber("Select Count(*) From `VURole` Where `Customer` = 'NEWCO'"), 1);
  form.close();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(VrundFormsTest, TheWaybillFormFiltersChecksAndCarriesItsDetails) {
  AddWaybill("297-1", 0);
  AddWaybill("297-2", 0);
  AddWaybill("297-3", 1);
  TVrundCTCOLFrm form;
  form.show();
  // The form spans the screen, 10 pixels in from either edge (the small
  // test screen is narrower than the grids need).
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(form.geometry().left(), screen.left() + 10);
  EXPECT_EQ(form.width(), std::max(screen.width() - 20, form.minimumSizeHint().width()));
  // No data file: only the waybills not sent yet.
  EXPECT_TRUE(form.NotSentYetCBox->isChecked());
  EXPECT_EQ(form.Rows(1).RecordCount(), 2);
  form.MAWBNoEdit->setText("297-3");
  form.ApplyWaybillFilter();
  EXPECT_EQ(form.Rows(1).RecordCount(), 0);
  form.NotSentYetCBox->setChecked(false);
  form.ApplyWaybillFilter();
  EXPECT_EQ(form.Rows(1).RecordCount(), 1);
  form.ClearMAWBNoSBtnClick();
  EXPECT_EQ(form.Rows(1).RecordCount(), 3);

  // Typed codes are kept only when they are one of the choices.
  Table& header = form.Rows(1);
  ASSERT_TRUE(header.Locate("MAWBNO", {Variant("297-1")}));
  header.Edit();
  auto& model = *form.Grid(1)->GridModel();
  model.StoreText(header.FieldByName("ShippingType"), "h");
  EXPECT_EQ(header.FieldByName("ShippingType").AsString(), "H");
  model.StoreText(header.FieldByName("ShippingType"), "X");
  EXPECT_TRUE(header.FieldByName("ShippingType").IsNull());
  model.StoreText(header.FieldByName("Original"), "tpe");
  EXPECT_EQ(header.FieldByName("Original").AsString(), "TPE");

  // The check refuses the row; the key change then moves this waybill's rows only.
  EXPECT_FALSE(form.PostRow(1));
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "[Consigner] 欄位必須輸入資料。");
  // Leaving the window then keeps it open on the refused row.
  const std::size_t shown = ui->Messages().size();
  form.close();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(header.State(), DataSetState::Edit);
  EXPECT_EQ(ui->Messages().size(), shown + 1);
  header.Cancel();
  header.Events.BeforePost = nullptr;
  header.Edit();
  header.FieldByName("MAWBNO").SetAsString("297-1X");
  ASSERT_TRUE(form.PostRow(1));
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTCOL2` Where `MAWBNO` = '297-1X'"), 1);
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTCOL2` Where `MAWBNO` = '297-2'"), 1);
  // A row inserted after that edit moves nothing.
  header.Append();
  header.FieldByName("Customer").SetAsString("PARTNER");
  header.FieldByName("MAWBNO").SetAsString("297-4");
  ASSERT_TRUE(form.PostRow(1));
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTCOL2` Where `MAWBNO` = '297-1X'"), 1);

  // Deleting a waybill takes its details along; No keeps it.
  ASSERT_TRUE(header.Locate("MAWBNO", {Variant("297-2")}));
  ui->Answer(mrNo);
  form.DeleteRow(1);
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTCOL1` Where `MAWBNO` = '297-2'"), 1);
  ASSERT_TRUE(header.Locate("MAWBNO", {Variant("297-2")}));
  ui->Answer(mrYes);
  form.DeleteRow(1);
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTCOL1` Where `MAWBNO` = '297-2'"), 0);
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTCOL2` Where `MAWBNO` = '297-2'"), 0);

  // The chosen waybills go to the sender as list entries; a waybill without
  // dimension lines is refused by number.
  std::vector<WaybillListEntry> entries;
  ASSERT_TRUE(header.Locate("MAWBNO", {Variant("297-1X")}));
  form.Grid(1)->ClearSelectedRows();
  ASSERT_TRUE(form.CollectSendEntries(entries));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].MAWBNO, "297-1X");
  db->Conn().Execute("Delete From `VUCTCOL2`");
  EXPECT_FALSE(form.CollectSendEntries(entries));
  EXPECT_EQ(ui->Texts().back(), "297-1X 提單沒有對應的 T2 資料！");
}

TEST_F(VrundFormsTest, SendingWithAnEmptyListOpensNoSender) {
  for (bool shippingOrder : {false, true}) {
    std::unique_ptr<TVrundEntryFrm> form;
    if (shippingOrder)
      form = std::make_unique<TVrundCTSODFrm>();
    else
      form = std::make_unique<TVrundCTCOLFrm>();
    form->show();
    std::vector<WaybillListEntry> entries;
    EXPECT_FALSE(form->CollectSendEntries(entries));
    EXPECT_EQ(ui->Texts().back(), shippingOrder ? "沒有託運資料！" : "沒有提單資料！");
  }
}

TEST_F(VrundFormsTest, TheSenderPicksItsPartiesAndNamesEachSendAnew) {
  AddWaybill("297-1", 0);
  Global.Settings.Texts["VrundSendRole"] = "SND";
  TVrundCTCOLSenderFrm sender;
  sender.SetEntries({{"PARTNER", "297-1", "CNR"}});
  sender.show();
  EXPECT_EQ(sender.FromRoleCBox->currentText(), QStringLiteral("SND"));
  EXPECT_EQ(sender.ToRoleCBox->currentText(), QStringLiteral("PARTNER"));
  EXPECT_EQ(sender.TransferVersionEdit->text(), QStringLiteral("0"));
  EXPECT_EQ(sender.T1LBox->item(0)->text().mid(21, 5), QStringLiteral("297-1"));
  const QString first = sender.DOCIDEdit->text();
  EXPECT_EQ(first, QString::fromStdString(MakeDocumentIdentifier("SND", test::kTestNow)));
  sender.SendBtnClick();
  ASSERT_TRUE(sender.LastResult().Saved) << sender.LastResult().Error;
  EXPECT_EQ(FirstNumber("Select `SendTimes` From `VUCTCOL1`"), 1);
  // The same second again would replace the file: refused, nothing counted.
  sender.SendBtnClick();
  EXPECT_FALSE(sender.LastResult().Saved);
  EXPECT_EQ(FirstNumber("Select `SendTimes` From `VUCTCOL1`"), 1);
  clock->Set(test::kTestNow + EncodeTime(0, 0, 1, 0));
  sender.FromRoleCBoxClick();
  EXPECT_NE(sender.DOCIDEdit->text(), first);
  sender.SendBtnClick();
  EXPECT_TRUE(sender.LastResult().Saved);
  EXPECT_EQ(FirstNumber("Select `SendTimes` From `VUCTCOL1`"), 2);
}

// A waybill typed in the form has no send count yet: it is still sent.
TEST_F(VrundFormsTest, AWaybillNeverCountedIsSent) {
  AddPartnerRow("VUCTCOL1", {{"Customer", "PARTNER"}, {"MAWBNO", "29712345675"}});
  TVrundCTCOLSenderFrm sender;
  sender.NotSentOnly = true;
  sender.SetEntries({{"PARTNER", "29712345675", "CNR"}});
  sender.show();
  sender.SendBtnClick();
  ASSERT_TRUE(sender.LastResult().Saved) << sender.LastResult().Error;
  EXPECT_EQ(FirstNumber("Select `SendTimes` From `VUCTCOL1`"), 1);
}

// A waybill typed in the form and posted goes to the sender, whether or not
// its row was clicked while it was being added.
TEST_F(VrundFormsTest, AWaybillJustTypedGoesToTheSender) {
  TVrundCTCOLFrm form;
  form.show();
  Table& header = form.Rows(1);
  header.Events.BeforePost = nullptr;
  header.Append();
  form.Grid(1)->DataChanged();
  QWidget* cells = form.Grid(1)->viewport();
  QTest::mouseClick(
      cells, Qt::LeftButton, {},
      QPoint(form.Grid(1)->columnViewportPosition(1) + 5, form.Grid(1)->rowViewportPosition(0) + 3));
  header.FieldByName("Customer").SetAsString("PARTNER");
  header.FieldByName("MAWBNO").SetAsString("29712345675");
  ASSERT_TRUE(form.PostRow(1));
  std::vector<WaybillListEntry> entries;
  EXPECT_FALSE(form.CollectSendEntries(entries));
  EXPECT_EQ(ui->Texts().back(), "29712345675 提單沒有對應的 T2 資料！");
}

// A flight leg still being edited when its shipment's master number changes
// is stored before the move and goes along with the shipment.
TEST_F(VrundFormsTest, ALegBeingEditedFollowsItsShipmentsNewNumber) {
  AddPartnerRow("VUCTSOD1", {{"Customer", "PARTNER"}, {"MAWBNO", "297-1"}, {"HAWBNO", "H1"}});
  AddPartnerRow("VUCTSOD1", {{"Customer", "PARTNER"}, {"MAWBNO", "297-1"}, {"HAWBNO", "H2"}});
  for (const char* house : {"H1", "H2"})
    AddPartnerRow("VUCTSOD2", {{"Customer", "PARTNER"},
                               {"MAWBNO", "297-1"},
                               {"HAWBNO", house},
                               {"TransportationSequence", "1"},
                               {"FlightNO", "CI5148"}});
  TVrundCTSODFrm form;
  form.show();
  Table& header = form.Rows(1);
  header.Events.BeforePost = nullptr;
  ASSERT_TRUE(header.Locate("Customer;MAWBNO;HAWBNO", {Variant("PARTNER"), Variant("297-1"), Variant("H1")}));
  Table& legs = form.Rows(2);
  ASSERT_EQ(legs.RecordCount(), 1);
  legs.Events.BeforePost = nullptr;
  legs.Edit();
  legs.FieldByName("FlightNO").SetAsString("BR0012");
  header.Edit();
  header.FieldByName("MAWBNO").SetAsString("297-2");
  ASSERT_TRUE(form.PostRow(1));
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTSOD2` Where `MAWBNO` = '297-2' and `HAWBNO` = 'H1' and "
                        "`FlightNO` = 'BR0012'"),
            1);
  // The other house under the old number keeps its leg.
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTSOD2` Where `MAWBNO` = '297-1' and `HAWBNO` = 'H2' and "
                        "`FlightNO` = 'CI5148'"),
            1);
  EXPECT_EQ(FirstNumber("Select Count(*) From `VUCTSOD2`"), 2);
}

// The sender's partner column shows a code only when VURole holds it.
TEST_F(VrundFormsTest, TheSenderShowsOnlyPartnersItKnows) {
  AddPartnerRow("VUCTSOD1", {{"Customer", "PARTNER"}, {"MAWBNO", "297-1"}, {"HAWBNO", "H1"}});
  AddPartnerRow("VUCTSOD1", {{"Customer", "GONE"}, {"MAWBNO", "297-1"}, {"HAWBNO", "H1"}});
  TVrundCTSODSenderFrm sender;
  sender.SetEntries({{"PARTNER", "297-1", "H1"}});
  sender.show();
  std::vector<std::pair<std::string, std::string>> shown;
  for (int row = 0; row < sender.T1DBGrid->model()->rowCount(); ++row)
    shown.emplace_back(sender.T1DBGrid->model()->index(row, 0).data().toString().toStdString(),
                       sender.T1DBGrid->model()->index(row, 2).data().toString().toStdString());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"", "H1"}, {"PARTNER", "H1"}}));
  EXPECT_EQ(sender.ToRoleCBox->currentText(), QStringLiteral("PARTNER"));
  EXPECT_EQ(sender.T1LBox->item(0)->text().mid(42), QStringLiteral("H1").leftJustified(20));
}

}  // namespace
}  // namespace vyr
