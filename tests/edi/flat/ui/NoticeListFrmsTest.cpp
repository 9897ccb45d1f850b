#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <filesystem>

#include "common/Global.h"
#include "edi/flat/replies/ReplyStoreFixture.h"
#include "edi/flat/ui/EDI5204FilterFrm.h"
#include "edi/flat/ui/Report5110Frm.h"
#include "edi/flat/ui/Report5204Frm.h"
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
    WriteReply(
        "edi/InHouse/R1.EDI",
        {Segment({{1, "UNB"}}), MessageHead("REF1", "5204"), Segment({{1, "RFF"}, {6, "ABT"}, {9, kDeclNo}}),
         Segment({{1, "UNT"}}), MessageHead("REF2", "5110"),
         Segment({{1, "BGM"}, {6, "965"}, {9, "BILL1"}, {65, "ABT"}, {68, kOtherDeclNo}}),
         Segment({{1, "UNT"}})});
  }
};

TEST_F(NoticeListFrmsTest, ReleaseListReadsTheRepliesFirst) {
  CurrentReleaseListFilter() = {};
  TReport5204Frm form;
  form.ReadRepliesAndList();
  ASSERT_EQ(form.Rows().size(), 1u);
  EXPECT_EQ(form.Rows()[0].AppNo, kDeclNo);
  EXPECT_EQ(form.findChild<QTableWidget*>("ListDBGrid")->item(0, 0)->text().toStdString(), kDeclNo);
  // A second activation reads nothing again.
  form.ReadRepliesAndList();
  EXPECT_EQ(Count("EDIH5204"), 1);
  EXPECT_TRUE(ui->Texts().empty());
}

// The filter form takes the program's side for an unset type and writes
// what the user chose.
TEST_F(NoticeListFrmsTest, ReleaseFilterFormWritesTheFilter) {
  CurrentReleaseListFilter() = {};
  Global.IEType = "E";
  {
    TEDI5204FilterFrm form;
    EXPECT_TRUE(form.findChild<QRadioButton*>("IETypeERBtn")->isChecked());
    form.findChild<QLineEdit*>("ToNoEdit")->setText("AA  BB1");
    form.findChild<QLineEdit*>("PartyEdit")->setText("ACME  ");
    form.findChild<QLineEdit*>("ToDateEdit")->setText("115/12/13");
    form.findChild<QCheckBox*>("PrintedCBox")->setChecked(false);
    form.OKBtnClick();
  }
  const ReleaseListFilter& filter = CurrentReleaseListFilter();
  EXPECT_EQ(filter.IEType, "E");
  EXPECT_EQ(filter.ToNo, "AA  BB1");
  EXPECT_EQ(filter.Party, "ACME");
  EXPECT_EQ(filter.ToDate, EncodeDate(2026, 12, 13));
  EXPECT_FALSE(filter.IncludePrinted);
  CurrentReleaseListFilter() = {};
}

TEST_F(NoticeListFrmsTest, DutyListShowsTheNewNoticesOnceBuiltAgain) {
  TReport5110Frm form;
  form.ListAndReadReplies();
  EXPECT_TRUE(form.Rows().empty());
  EXPECT_EQ(Count("MH5110"), 1);
  form.OpenDutyNoticeList();
  ASSERT_EQ(form.Rows().size(), 1u);
  EXPECT_EQ(form.Rows()[0].AppNo, kOtherDeclNo);
  EXPECT_TRUE(ui->Texts().empty());
}

}  // namespace
}  // namespace vyr
