// The transfer between packing list and invoice: values carried by "@",
// marked rows skipped, blank rows by the setting, long texts continued on new
// rows, the questions asked before anything changes, the choices dialog of
// a field with two targets and the FI36 attribute copy.
#include "editors/body/InvoicePackingTransfer.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "editors/body/BodyToolHooks.h"
#include "formats/datafile/WorkTables.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace vyr::literals;

class InvoicePackingTransferTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    TableDef packing;
    packing.Name = "Packing";
    for (int i = 1; i <= 6; ++i) packing.Field("F" + std::to_string(i), FieldKind::String, 30);
    FindDatabase(Folder())->CreateTable(packing);
    FindDatabase(Folder())->CreateTable(datafile::CB22DDefinition());
    cb22d = std::make_unique<Table>("CB22D", Folder());
    cb22d->Open();
    editor->FileFieldDefs = cb22d.get();
  }
  void TearDown() override {
    cb22d.reset();
    BodyFixture::TearDown();
  }
  // A definition of the master form: type, number, name, attribute and the
  // two targets.
  void Define(const char* type, int no, const std::string& name, const char* attribute, int first,
              int second = 0) {
    cb22->Append();
    cb22->FieldByName("Type").SetAsString(type);
    cb22->FieldByName("FieldNo").SetAsInteger(no);
    cb22->FieldByName("FieldName").SetAsString(name);
    cb22->FieldByName("Attribute").SetAsString(attribute);
    cb22->FieldByName("FieldLength").SetAsInteger(attribute[0] == 'W' ? 8 : 20);
    cb22->FieldByName("TransferNo").SetAsInteger(first);
    cb22->FieldByName("Transfer2ndNo").SetAsInteger(second);
    cb22->Post();
  }
  void AddPackingRows(const std::vector<std::vector<std::string>>& rows) {
    Table packing("Packing", Folder());
    packing.Open();
    for (const auto& row : rows) {
      packing.Append();
      for (std::size_t i = 0; i < row.size(); ++i) packing.Fields(static_cast<int>(i)).SetAsString(row[i]);
      packing.Post();
    }
  }
  // The item rows as "F1,F4,F5" without blanks around, joined with "|".
  std::string Items() {
    std::string text;
    for (int row = 1; row <= item->RecordCount(); ++row) {
      if (row > 1) text += "|";
      text += Trim(At(row, 1)) + "," + Trim(At(row, 4)) + "," + Trim(At(row, 5));
    }
    return text;
  }
  bool Transfer() { return TransferInvoicePacking(*editor, Folder(), memory); }

  std::unique_ptr<Table> cb22d;
  TransferMemory memory;
};

TEST_F(InvoicePackingTransferTest, PackingRowsBecomeItemRows) {
  Define("P", 2, "DESC", "X", 4);
  Define("P", 3, "QTY", "R", 5);
  AddPackingRows(
      {{"1", "BOLT", "10@"}, {"", "", "20"}, {"T", "TOTAL", "30"}, {"2", "", ""}, {"", "NUT", "#5"}});
  struct Case {
    bool keepBlankRows;
    const char* items;
  };
  // "10@" takes the next row's 20, whose own turn is then empty; the total
  // row is never copied.
  const Case cases[] = {{false, ",BOLT,20|,NUT,5"}, {true, ",BOLT,20|,,|,,|,NUT,5"}};
  for (const Case& c : cases) {
    item->EmptyTable();
    Global.Settings.Switches["KeepSpaceLine"] = c.keepBlankRows;
    ui->Answer(mrNo);  // not emptied first
    ASSERT_TRUE(Transfer());
    EXPECT_EQ(Items(), c.items) << c.keepBlankRows;
    EXPECT_EQ(editor->BatchUpdateCount(), 0);
  }
}

TEST_F(InvoicePackingTransferTest, ALongTextContinuesOnNewRows) {
  Define("P", 2, "DESC", "X", 4);
  Define("I", 4, "DESC", "W", 0);
  AddPackingRows({{"", "HEX BOLT STEEL"}, {"", "NUT"}});
  ui->Answer(mrNo);
  ASSERT_TRUE(Transfer());
  EXPECT_EQ(Items(), ",HEX BOLT,|,STEEL,|,NUT,");
}

TEST_F(InvoicePackingTransferTest, EveryQuestionComesBeforeTheFirstChange) {
  Define("P", 2, "DESC", "X", 4);
  Define("P", 3, "MARKS", "X", 4);
  AddPackingRows({{"", "BOLT", "A1"}});
  AddRows({{"1", "", "", "OLD"}});
  // Emptying first is chosen, then the question which source writes F4 is
  // cancelled: the body stays as it was.
  ui->Answer(mrYes);
  ui->Answer(mrCancel);
  EXPECT_FALSE(Transfer());
  EXPECT_EQ(Items(), "1,OLD,");
  // A Cancel at the first question changes nothing either.
  ui->Answer(mrCancel);
  EXPECT_FALSE(Transfer());
  EXPECT_EQ(Items(), "1,OLD,");
  // OK takes the second source.
  ui->Answer(mrYes);
  ui->Answer(mrOk);
  ASSERT_TRUE(Transfer());
  EXPECT_EQ(Items(), ",A1,");
  const std::string question = ui->Messages().back().Text;
  EXPECT_NE(question.find("從 裝箱單的 [DESC] 欄位"), std::string::npos);
  EXPECT_NE(question.find("按 [確定]  鍵，使用 裝箱單的 [MARKS] 欄位傳輸，"), std::string::npos);
}

TEST_F(InvoicePackingTransferTest, TheChoicesDialogDropsUntickedTargetsAndMarksPerCarton) {
  // The packing list is edited; the items are the source.
  Table packing("Packing", Folder());
  packing.Open();
  BodyEditor packingEditor(packing, "P", "F1");
  packingEditor.FieldDefs = cb22.get();
  packingEditor.FileFieldDefs = cb22d.get();
  Define("I", 3, "QTY", "R", 3, 4);
  Define("P", 3, "QTY", "R", 0);
  Define("P", 4, "PCS", "R", 0);
  AddRows({{"1", "", "+12 PCS"}});
  // Without the dialog the transfer cannot ask and does nothing.
  EXPECT_FALSE(TransferInvoicePacking(packingEditor, Folder(), memory));
  EXPECT_EQ(packing.RecordCount(), 0);

  test::ScopedHooks hooks;
  TransferSelectionDialog shown;
  hooks.Install(&BodyToolHooks::IPSelection, [&](TransferSelectionDialog& dialog) {
    shown = dialog;
    dialog.Target2 = false;
    dialog.PerCarton = true;
    return kDialogOK;
  });
  ASSERT_TRUE(TransferInvoicePacking(packingEditor, Folder(), memory));
  EXPECT_EQ(Big5ToUtf8(shown.FromText), "從 [QTY] 傳至");
  EXPECT_EQ(Big5ToUtf8(shown.Target2Text), "[欄位 4 PCS]");
  ASSERT_EQ(packing.RecordCount(), 1);
  packing.First();
  // The "+" goes, the quantity is marked to be divided over the cartons.
  EXPECT_EQ(Trim(packing.FieldByName("F3").AsString()), "!12.00PCS");
  EXPECT_EQ(Trim(packing.FieldByName("F4").AsString()), "");
  EXPECT_TRUE(memory.PerCarton);

  // Neither a read-only body nor another body type transfers.
  packingEditor.ReadOnlyData = true;
  EXPECT_FALSE(TransferInvoicePacking(packingEditor, Folder(), memory));
}

TEST_F(InvoicePackingTransferTest, TheSubtotalChoiceMarksThePackingQuantity) {
  Table packing("Packing", Folder());
  packing.Open();
  BodyEditor packingEditor(packing, "P", "F1");
  packingEditor.FieldDefs = cb22.get();
  packingEditor.FileFieldDefs = cb22d.get();
  *Global.Roles.TextRole("PK03") = "F3";
  Define("I", 3, "QTY", "R", 3);
  cb22d->Append();
  cb22d->FieldByName("Type").SetAsString("P");
  cb22d->FieldByName("FieldNo").SetAsInteger(3);
  cb22d->FieldByName("Attribute").SetAsString("R");
  cb22d->FieldByName("FieldLength").SetAsInteger(20);
  cb22d->Post();
  AddRows({{"1", "", "12"}});
  test::ScopedHooks hooks;
  bool fieldPart = true;
  hooks.Install(&BodyToolHooks::IPSelection, [&](TransferSelectionDialog& dialog) {
    fieldPart = dialog.FieldPartEnabled;
    dialog.SubtotalChoice = TransferSelectionDialog::UseSubtotal;
    return kDialogOK;
  });
  ASSERT_TRUE(TransferInvoicePacking(packingEditor, Folder(), memory));
  // No field has two targets: the dialog asks only the carton and subtotal
  // part, and the choice stays in the file's field definition.
  EXPECT_FALSE(fieldPart);
  ASSERT_TRUE(cb22d->Locate("Type;FieldNo", {Variant("P"), Variant(3)}));
  EXPECT_TRUE(cb22d->FieldByName("SubTotal").AsBoolean());
  packing.First();
  EXPECT_EQ(Trim(packing.FieldByName("F3").AsString()).substr(0, 1), "#");
}

TEST_F(InvoicePackingTransferTest, FI36ParameterOneCopiesUnitsButNotDecimals) {
  for (const auto& [type, no, decimals, unit] :
       {std::tuple{"P", 3, 3, "PCS"}, std::tuple{"I", 5, 0, "SET"}, std::tuple{"I", 8, 0, "KGM"}}) {
    cb22d->Append();
    cb22d->FieldByName("Type").SetAsString(type);
    cb22d->FieldByName("FieldNo").SetAsInteger(no);
    cb22d->FieldByName("Decimal").SetAsInteger(decimals);
    cb22d->FieldByName("UnitLength").SetAsInteger(3);
    cb22d->FieldByName("DefaultUnit").SetAsString(unit);
    cb22d->Post();
  }
  EXPECT_TRUE(CopyTransferAttributes(*editor, 1, "P", "F3", "F5", "I"));
  ASSERT_TRUE(cb22d->Locate("Type;FieldNo", {Variant("I"), Variant(5)}));
  EXPECT_EQ(cb22d->FieldByName("DefaultUnit").AsString(), "PCS");
  EXPECT_EQ(cb22d->FieldByName("Decimal").AsInteger(), 0);
  // Field 8 of the items keeps its own.
  EXPECT_FALSE(CopyTransferAttributes(*editor, 0, "P", "F3", "F8", "I"));
}

}  // namespace
}  // namespace vyr
