// The line-item editor's net-weight and transfer commands offscreen over the
// starter import master form: Alt+G opens the apportioning dialog and writes
// its shares, and Alt+T copies the packing list into the items through the
// installed transfer.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <algorithm>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/InvoicePackingTransfer.h"
#include "editors/body/WeightTransferDialogs.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class WeightTransferFormTest : public test::StarterItemsTest {
 protected:
  // The packing list's descriptions (field 2) mapped onto the items' (field
  // 4), an item "1" BOLTS and packing rows of these descriptions.
  void PackingDescriptionsTransferToItems(std::initializer_list<const char*> descriptions) {
    {
      Table cb22("CB22", Global.WorkMainPath);
      cb22.Open();
      cb22.Append();
      cb22.FieldByName("Type").SetAsString("P");
      cb22.FieldByName("FieldNo").SetAsInteger(2);
      cb22.FieldByName("FieldName").SetAsString("DESCRIPTION");
      cb22.FieldByName("TransferNo").SetAsInteger(4);
      cb22.FieldByName("Attribute").SetAsString("X");
      cb22.FieldByName("FieldLength").SetAsInteger(30);
      cb22.Post();
    }
    // The work tables again, now with the packing list's field.
    ASSERT_TRUE(datafile::BuildWorkTables(Global.WorkDataPath, Global.WorkMainPath, false, false));
    test::AddStarterItems({"1"}, "BOLTS");
    Table packing("Packing", Global.WorkDataPath);
    packing.Open();
    for (const char* text : descriptions) {
      packing.Append();
      packing.FieldByName("F2").SetAsString(text);
      packing.Post();
    }
  }
  // The field of every item row, trimmed, joined with "|".
  static std::string Column(TEditBodyFrm& form, const std::string& field) {
    DataSet& body = *form.Tables().Body();
    std::string text;
    for (int row = 1; row <= body.RecordCount(); ++row) {
      body.SetRecNo(row);
      text += (row > 1 ? "|" : "") + Trim(body.FieldByName(field).AsString());
    }
    return text;
  }
};

TEST_F(WeightTransferFormTest, AltGOpensTheApportioningDialog) {
  test::ScopedHooks hooks;
  int shown = 0;
  int presetBasis = 0;
  std::string presetMinimum;
  hooks.Install(&BodyToolHooks::DispatchNetWeight, [&](NetWeightApportionDialog& dialog) {
    ++shown;
    presetBasis = dialog.Choice.Basis;
    presetMinimum = dialog.Choice.MinimumText;
    dialog.Choice.NetWeightText = "9";
    dialog.Choice.RangeText = "1-3";
    return kDialogOK;
  });
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  QTest::keyClick(grid, Qt::Key_G, Qt::AltModifier);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(presetBasis, NetWeightApportionChoice::ByCount);
  EXPECT_EQ(presetMinimum, "0.1");
  const std::string weights = Column(form, Global.Roles.BodyField("IV24"));
  EXPECT_EQ(weights.substr(0, 1), "3") << weights;
  EXPECT_EQ(std::count(weights.begin(), weights.end(), '|'), 2);
  EXPECT_EQ(weights.find("||"), std::string::npos) << weights;
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The packing-list tool writes its sums into the item table behind the
// editor's cursor; the editor then rewrites them in kilograms and shows them,
// whether the item held a weight before or not.
TEST_F(WeightTransferFormTest, PackingNetWeightsAddedToTheItemsStayAndGetKGM) {
  const std::string nw = Global.Roles.BodyField("IV24");
  ASSERT_FALSE(nw.empty());
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.First();
    item.Edit();
    item.FieldByName(nw).SetAsString("3 KGS");
    item.Post();
  }
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::SumNetWeight, [nw](PackingToolDialog& dialog) {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    const char* sums[] = {"15 KGS", "4", ""};
    int row = 0;
    for (item.First(); !item.Eof(); item.Next()) {
      item.Edit();
      item.FieldByName(nw).SetAsString(sums[row++ % 3]);
      item.Post();
    }
    dialog.Transferred = true;
    return kDialogOK;
  });
  TEditBodyFrm form;
  ASSERT_NE(test::OpenActiveEditor(form), nullptr);
  ASSERT_EQ(form.Tables().Editor()->CurBodyType(), "I");
  ASSERT_EQ(Column(form, nw).substr(0, 5), "3 KGS");
  form.findChild<QAction*>("AddNetWToApp")->trigger();
  Table item("Item", Global.WorkDataPath);
  item.Open();
  std::string stored;
  for (item.First(); !item.Eof(); item.Next())
    stored += (stored.empty() ? "" : "|") + Trim(item.FieldByName(nw).AsString());
  EXPECT_EQ(stored, "15.00KGM|4.00KGM|");
  EXPECT_EQ(Column(form, nw), stored);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

TEST_F(WeightTransferFormTest, AltTCopiesThePackingListIntoTheItems) {
  PackingDescriptionsTransferToItems({"NUTS", "WASHERS"});
  ASSERT_FALSE(HasFatalFailure());
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::TransferInvoicePacking, nullptr);
  InstallInvoicePackingTransfer();
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  ui->Answer(mrYes);  // 是否先清空再傳 ?
  QTest::keyClick(grid, Qt::Key_T, Qt::AltModifier);
  EXPECT_EQ(Column(form, "F4"), "NUTS|WASHERS");
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// A blank packing row makes a blank item row with KeepSpaceLine, none
// without it, also through the editor that takes an untouched row appended
// at the end out again.
TEST_F(WeightTransferFormTest, AltTKeepsBlankRowsWithKeepSpaceLine) {
  PackingDescriptionsTransferToItems({"NUTS", "", "WASHERS"});
  ASSERT_FALSE(HasFatalFailure());
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::TransferInvoicePacking, nullptr);
  InstallInvoicePackingTransfer();
  for (const auto& [keep, expected] : {std::pair{false, "NUTS|WASHERS"}, std::pair{true, "NUTS||WASHERS"}}) {
    SCOPED_TRACE(keep);
    Global.Settings.Switches["KeepSpaceLine"] = keep;
    TEditBodyFrm form;
    TMKGrid* grid = test::OpenActiveEditor(form);
    ASSERT_NE(grid, nullptr);
    ui->Answer(mrYes);  // 是否先清空再傳 ?
    QTest::keyClick(grid, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(Column(form, "F4"), expected);
    Table item("Item", Global.WorkDataPath);
    item.Open();
    EXPECT_EQ(item.RecordCount(), keep ? 3 : 2);
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }
}

}  // namespace
}  // namespace vyr
