// The advanced transfer between invoice and packing list on the two work
// tables: whole items and single rows, "@" pairing, the "N" item of a
// packing quantity, kept blank rows, rows put before the current one, two
// targets of one field, packing items summed into one invoice row, the
// per-carton and FI36 marks, whole-item deletion and the copied marks.
#include "editors/bodytools/AdvanceIPTransfer.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/body/BodyToolHooks.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace vyr::literals;

// Runs transfers between an Item and a Packing table of the same shape, with CB22 and CB22D saying
// which field goes where. A test fills the source table, sets the options and the prepared dialog
// answers, and calls the transfer with "P" for packing list to invoice or "I" for the other way.
// Rows and Marked then open the tables afresh and show the stored rows and the FA marks. The
// transfer is built over the open cb22 and cb22d, so these have to outlive it.
class AdvanceIPTransferTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    for (const char* name : {"Item", "Packing"}) {
      TableDef body;
      body.Name = name;
      for (int i = 1; i <= 6; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 12);
      body.Field("FA", FieldKind::Boolean);
      FindDatabase(Folder())->CreateTable(body);
    }
    FindDatabase(Folder())->CreateTable(MasterFormTableDef("CB22"));
    FindDatabase(Folder())->CreateTable(datafile::CB22DDefinition());
    cb22 = std::make_unique<Table>("CB22", Folder());
    cb22d = std::make_unique<Table>("CB22D", Folder());
    cb22->Open();
    cb22d->Open();
    Global.Roles.IV[0] = "F1";
    Global.Roles.IV[24] = "F4";
    Global.Roles.PK[0] = "F1";
    Global.Roles.PK[3] = "F3";
    // The invoice's name, quantity and net weight; the packing
    // list's item, name and quantity.
    Define("P", 1, "ITEM", "X", 1);
    Define("P", 2, "DESC", "X", 2);
    Define("P", 3, "QTY", "R", 3);
    Define("I", 2, "DESC", "X", 2);
    Define("I", 3, "QTY", "R", 3);
    // Target 0 means the net weight is not copied, so F4 of a packing row stays free for the
    // second target used in a later test. Field 1 of the invoice has no definition at all, which
    // is why packing rows arrive with a blank F1.
    Define("I", 4, "NW", "R", 0);
    transfer = std::make_unique<AdvanceIPTransfer>(Folder(), *cb22, cb22d.get());
    // The hook stands in for the selection dialog. It reads the members when it is called, so a
    // test can change its answers between two transfers.
    hooks.Install(&BodyToolHooks::IPSelection, [this](TransferSelectionDialog& dialog) {
      asked.push_back(dialog.FromText);
      dialog.Target2 = tickSecond;
      dialog.PerCarton = perCarton;
      return answer;
    });
  }
  void TearDown() override {
    // The transfer goes before the tables it was given, and the tables before the base class tears
    // down.
    transfer.reset();
    cb22.reset();
    cb22d.reset();
    ProgramTest::TearDown();
  }

  // A field of the master form and of the data file: type, number, name,
  // attribute and targets.
  void Define(const char* type, int no, const std::string& name, const char* attribute, int first,
              int second = 0) {
    // A second call for the same type and number edits the row in both tables instead of adding
    // one, so a test can redefine a field from SetUp.
    if (cb22->Locate("Type;FieldNo", {Variant(std::string(type)), Variant(static_cast<std::int64_t>(no))}))
      cb22->Edit();
    else
      cb22->Append();
    cb22->FieldByName("Type").SetAsString(type);
    cb22->FieldByName("FieldNo").SetAsInteger(no);
    cb22->FieldByName("FieldName").SetAsString(name);
    cb22->FieldByName("TransferNo").SetAsInteger(first);
    cb22->FieldByName("Transfer2ndNo").SetAsInteger(second);
    cb22->Post();
    if (cb22d->Locate("Type;FieldNo", {Variant(std::string(type)), Variant(static_cast<std::int64_t>(no))}))
      cb22d->Edit();
    else
      cb22d->Append();
    cb22d->FieldByName("Type").SetAsString(type);
    cb22d->FieldByName("FieldNo").SetAsInteger(no);
    cb22d->FieldByName("Attribute").SetAsString(attribute);
    // Eight positions with two decimals shape the "R" values in the results: "12.5" arrives as
    // "12.50", filled with blanks on the left.
    cb22d->FieldByName("FieldLength").SetAsInteger(8);
    cb22d->FieldByName("UnitPosition").SetAsString("R");
    cb22d->FieldByName("UnitLength").SetAsInteger(0);
    cb22d->FieldByName("Decimal").SetAsInteger(2);
    cb22d->Post();
  }
  // Values go in by position, the first into F1, and a short row leaves its other fields unset.
  // Rows are added to those already there, so a loop over cases has to empty the table first.
  void Fill(const char* name, const std::vector<std::vector<std::string>>& rows) {
    Table table(name, Folder());
    table.Open();
    for (const auto& row : rows) {
      table.Append();
      for (std::size_t i = 0; i < row.size(); ++i) table.Fields(static_cast<int>(i)).SetAsString(row[i]);
      table.Post();
    }
  }
  // The rows as trimmed "F1,F2,F3,F4" joined with "|".
  std::string Rows(const char* name, int fields = 4) {
    Table table(name, Folder());
    table.Open();
    std::string text;
    for (table.First(); !table.Eof(); table.Next()) {
      if (!text.empty()) text += "|";
      for (int i = 0; i < fields; ++i) text += (i ? "," : "") + Trim(table.Fields(i).AsString());
    }
    return text;
  }
  int Marked(const char* name) {
    Table table(name, Folder());
    table.Open();
    int count = 0;
    for (table.First(); !table.Eof(); table.Next()) count += table.FieldByName("FA").AsBoolean() ? 1 : 0;
    return count;
  }

  std::unique_ptr<Table> cb22, cb22d;
  std::unique_ptr<AdvanceIPTransfer> transfer;
  test::ScopedHooks hooks;
  std::vector<std::string> asked;
  int answer = kDialogOK;
  bool tickSecond = false;
  bool perCarton = false;
};

TEST_F(AdvanceIPTransferTest, PackingRowsGoToTheInvoiceByTheirMode) {
  // Item 1 has a continuation row with "@" pairing; a total row is never
  // copied; item 2's quantity row without number makes an "N" item.
  const std::vector<std::vector<std::string>> packing = {
      {"1", "BOLT", "10@"}, {"", "", "#20"}, {"T", "TOTAL", "30"}, {"2", "NUT", ""}, {"", "", "5"}};
  struct Case {
    const char* what;
    bool wholeItem, keepEmpty, all;
    std::vector<int> selected;
    const char* items;
  };
  // Selected rows 1 and 2 both belong to item 1, which is still copied once: "10@" over "#20"
  // becomes one row of 20.00. With blank rows kept, its second row stays as an empty one. As
  // single rows, 2 and 5 bring just their own quantities, without the "N" mark.
  const Case cases[] = {
      {"whole items", true, false, false, {1, 2, 4}, "1,BOLT,20.00,|2,NUT,,|N,,5.00,"},
      {"blank rows kept", true, true, false, {1}, "1,BOLT,20.00,|,,,"},
      {"single rows", false, false, false, {2, 5}, ",,20.00,|,,5.00,"},
      {"all rows", true, false, true, {}, "1,BOLT,20.00,|2,NUT,,|N,,5.00,"},
  };
  for (const Case& c : cases) {
    FindDatabase(Folder())->EmptyTable("Item");
    // Filling the packing list anew also drops the marks left by the case before.
    FindDatabase(Folder())->EmptyTable("Packing");
    Fill("Packing", packing);
    transfer->Options.WholeItem = c.wholeItem;
    transfer->Options.KeepEmptyRows = c.keepEmpty;
    const int made = c.all ? transfer->TransferAll("P", 0) : transfer->TransferSelected("P", c.selected, 0);
    EXPECT_EQ(Rows("Item"), c.items) << c.what;
    Table item("Item", Folder());
    item.Open();
    // The count returned includes the "N" row and a kept blank row, as in the first case, where
    // two items make three rows.
    EXPECT_EQ(made, item.RecordCount()) << c.what;
  }
  // From the packing list to the invoice nothing is asked.
  EXPECT_TRUE(asked.empty());
}

TEST_F(AdvanceIPTransferTest, RowsGoBeforeTheCurrentRowInTheirOrder) {
  Fill("Packing", {{"1", "BOLT", "1"}, {"2", "NUT", "2"}});
  transfer->Options.ToCurrent = true;
  // An empty invoice takes them at its end.
  EXPECT_EQ(transfer->TransferSelected("P", {2}, 1), 1);
  // Both rows go in before row 1, BOLT first, and the NUT row from the first call moves down to
  // row 3.
  EXPECT_EQ(transfer->TransferSelected("P", {1, 2}, 1), 2);
  EXPECT_EQ(Rows("Item"), "1,BOLT,1.00,|2,NUT,2.00,|2,NUT,2.00,");
}

TEST_F(AdvanceIPTransferTest, AFieldWithTwoTargetsAsksOnceAndCancelChangesNothing) {
  // The second target sends the description to F4 of the packing list as well as to F2.
  Define("I", 2, "DESC", "X", 2, 4);
  Fill("Item", {{"1", "BOLT", "3"}});
  answer = kDialogCancel;
  // A cancel returns -1, which differs from a transfer that made no rows, and leaves both the
  // target and the marks alone.
  EXPECT_EQ(transfer->TransferAll("I", 0), -1);
  EXPECT_EQ(Rows("Packing"), "");
  EXPECT_EQ(Marked("Item"), 0);
  // The map is asked for again; both targets ticked copy into both.
  answer = kDialogOK;
  tickSecond = true;
  EXPECT_EQ(transfer->TransferAll("I", 0), 1);
  // The answer is kept after an OK, so three calls ask only twice. The row is copied again
  // although it is already marked.
  EXPECT_EQ(transfer->TransferAll("I", 0), 1);
  EXPECT_EQ(Rows("Packing"), ",BOLT,3.00,BOLT|,BOLT,3.00,BOLT");
  EXPECT_EQ(asked, (std::vector<std::string>{"從 [DESC] 傳至"_b5, "從 [DESC] 傳至"_b5}));
  EXPECT_EQ(Marked("Item"), 1);
  transfer->ClearMarks();
  EXPECT_EQ(Marked("Item"), 0);
}

TEST_F(AdvanceIPTransferTest, PerCartonQuantitiesAreMarked) {
  Fill("Item", {{"1", "BOLT", "12.5"}, {"2", "NUT", "0"}});
  perCarton = true;
  EXPECT_EQ(transfer->TransferAll("I", 0), 2);
  EXPECT_TRUE(transfer->PerCarton);
  // The "!" goes before a quantity other than zero: 12.5 becomes "!12.50", but 0 stays "0.00".
  EXPECT_EQ(Rows("Packing", 3), ",BOLT,!12.50|,NUT,0.00");
  EXPECT_EQ(asked, std::vector<std::string>{""});  // the one question of the per-carton choice
}

TEST_F(AdvanceIPTransferTest, PackingItemsAddUpIntoOneInvoiceRow) {
  Define("P", 4, "NW", "R", 4);
  Fill("Packing", {{"1", "BOLT", "10 PCS", "1.5"},
                   {"2", "NUT", "@", "2"},
                   {"", "", "5 PCS", "9"},
                   {"3", "PIN", "2.5 PCS", "0.25"}});
  // The "@" of row 2 takes its quantity from row 3, so 10 + 5 + 2.5 gives 17.50. The weights come
  // from the chosen rows alone, 1.5 + 2 + 0.25 = 3.75, without the 9 of row 3. That row is marked
  // all the same, which makes four marks.
  EXPECT_EQ(transfer->SumToItem({1, 2, 4}, 0), 1);
  EXPECT_EQ(Rows("Item"), "N,BOLT,17.50,3.75");
  EXPECT_EQ(Marked("Packing"), 4);
}

TEST_F(AdvanceIPTransferTest, FI36MarksANetWeightWithBlankFirstPosition) {
  Define("P", 4, "NW", "R", 4);
  Fill("Packing", {{"1", "BOLT", "", "12.5"}});
  for (int parameter : {11, 3}) {
    FindDatabase(Folder())->EmptyTable("Item");
    transfer->Options.FI36Active = true;
    transfer->Options.FI36Parameter = parameter;
    transfer->TransferAll("P", 0);
    Table item("Item", Folder());
    item.Open();
    // The text is compared untrimmed because the sign takes the place of the first blank: both
    // results are eight characters long. Parameter 3 leaves the blank as it is.
    EXPECT_EQ(item.FieldByName("F4").AsString(), parameter == 11 ? "+  12.50" : "   12.50") << parameter;
  }
}

TEST_F(AdvanceIPTransferTest, DeletingAWholeItem) {
  struct Case {
    int current;
    const char* left;
  };
  // An item is its numbered row and the blank rows under it. From row 2 or row 3 the same two rows
  // go, and "1|3|" ends in "|" because the blank row of item 3 is still there.
  const Case cases[] = {{3, "1|3|"}, {2, "1|3|"}, {5, "1|2|"}, {1, "2||3|"}};
  for (const Case& c : cases) {
    FindDatabase(Folder())->EmptyTable("Item");
    Fill("Item", {{"1"}, {"2"}, {""}, {"3"}, {""}});
    Table item("Item", Folder());
    item.Open();
    // The current record picks the item to delete, so it has to be set before the call.
    item.SetRecNo(c.current);
    DeleteWholeItem(item, "F1");
    EXPECT_EQ(Rows("Item", 1), c.left) << c.current;
  }
}

}  // namespace
}  // namespace vyr
