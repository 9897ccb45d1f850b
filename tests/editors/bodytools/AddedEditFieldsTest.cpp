// Edit fields added to a form: the form's own fields fixed, the added rows
// written from SEQ 30000 and replaced on each OK, locked fields, and the
// fields that hold data.
#include "editors/bodytools/AddedEditFields.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Builds a small master form in the test folder and checks how the list of edit fields for form 11
// is read, changed and stored. The tests take a list from ReadAddedFields, tick or untick its
// items and hand it to WriteAddedFields. States then shows the list in memory and AddedRows shows
// what CB24 holds, so both sides of the round trip are compared.
class AddedEditFieldsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Global.WorkDataPath = Folder();
    for (const char* name : {"CB20", "CB22", "CB24"})
      FindDatabase(Folder())->CreateTable(MasterFormTableDef(name));
    TableDef item;
    item.Name = "Item";
    for (int i = 1; i <= 9; ++i) item.Field("F" + std::to_string(i), FieldKind::String, 10);
    FindDatabase(Folder())->CreateTable(item);
    Table cb22("CB22", Folder());
    cb22.Open();
    // The numbers have gaps on purpose of the checks below: an item's place in the list is not its
    // field number, so Items[3] is field 7.
    for (int no : {1, 2, 5, 7, 9}) {
      cb22.Append();
      cb22.FieldByName("Type").SetAsString("I");
      cb22.FieldByName("FieldNo").SetAsInteger(no);
      cb22.FieldByName("FieldName").SetAsString("NAME" + std::to_string(no));
      cb22.FieldByName("Attribute").SetAsString("X");
      cb22.Post();
    }
    // Form 11 edits fields 1, 2 and 5; another form has an added field.
    Table cb24("CB24", Folder());
    cb24.Open();
    int seq = 1;
    // Only the form's own rows advance seq, giving form 11 the SEQ values 1 to 3. Form 12's added
    // row has the same field and SEQ that form 11 will write, so only FormNo tells them apart.
    for (auto [form, no, dummy] : {std::tuple{11, 1, false}, {11, 2, false}, {11, 5, false}, {12, 7, true}}) {
      cb24.Append();
      cb24.FieldByName("FormNo").SetAsInteger(form);
      cb24.FieldByName("EntryNo").SetAsInteger(400);
      cb24.FieldByName("SEQ").SetAsInteger(dummy ? 30000 : seq++);
      cb24.FieldByName("Type").SetAsString("I");
      cb24.FieldByName("FieldNo").SetAsInteger(no);
      // CB24 says OWN where CB22 says NAME, which shows the table an item's text came from.
      cb24.FieldByName("FieldName").SetAsString("OWN" + std::to_string(no));
      cb24.FieldByName("IsEdit").SetAsBoolean(true);
      cb24.FieldByName("IsDummy").SetAsBoolean(dummy);
      cb24.Post();
    }
  }
  // "form:field:SEQ" of every added row.
  std::vector<std::string> AddedRows() {
    Table cb24("CB24", Folder());
    cb24.Open();
    std::vector<std::string> rows;
    for (cb24.First(); !cb24.Eof(); cb24.Next())
      if (cb24.FieldByName("IsDummy").AsBoolean())
        rows.push_back(cb24.FieldByName("FormNo").AsString() + ":" + cb24.FieldByName("FieldNo").AsString() +
                       ":" + cb24.FieldByName("SEQ").AsString());
    return rows;
  }
  // An "x" means checked and "!" means not changeable, so "1x! 7 " is field 1 ticked and locked,
  // then field 7 unticked and free.
  static std::string States(const AddedFieldList& list) {
    std::string text;
    for (const EditFieldItem& item : list.Items)
      text += std::to_string(item.FieldNo) + (item.Checked ? "x" : "") + (item.Enabled ? "" : "!") + " ";
    return text;
  }
};

TEST_F(AddedEditFieldsTest, ChosenFieldsReplaceTheFormsAddedRows) {
  AddedFieldList list = ReadAddedFields(11, "I", {});
  EXPECT_EQ(States(list), "1x! 2x! 5x! 7 9 ");
  EXPECT_EQ(list.Items[0].Text, "  1. OWN1");
  EXPECT_EQ(list.Items[3].Text, "  7. NAME7");
  list.Items[3].Checked = list.Items[4].Checked = true;
  WriteAddedFields(11, "I", list);
  EXPECT_EQ(AddedRows(), (std::vector<std::string>{"11:7:30000", "11:9:30001", "12:7:30000"}));
  // Read back they are checked and changeable; unchecked they all go.
  list = ReadAddedFields(11, "I", {});
  EXPECT_EQ(States(list), "1x! 2x! 5x! 7x 9x ");
  // A locked item stays ticked and a changeable one is unticked, which leaves only the form's own
  // fields chosen.
  for (EditFieldItem& item : list.Items) item.Checked = !item.Enabled;
  WriteAddedFields(11, "I", list);
  EXPECT_EQ(AddedRows(), std::vector<std::string>{"12:7:30000"});
}

TEST_F(AddedEditFieldsTest, LockedFieldsAndFieldsWithData) {
  // With names given, only those fields are locked: 1 and 5 become changeable, and 9 is locked
  // although it is unticked.
  EXPECT_EQ(States(ReadAddedFields(11, "I", {"F2", "F9"})), "1x 2x! 5x 7 9! ");
  Table item("Item", Folder());
  item.Open();
  item.Append();
  item.FieldByName("F7").SetAsString("DATA");
  item.FieldByName("F1").SetAsString("1");
  item.Post();
  AddedFieldList list = ReadAddedFields(11, "I", {});
  // Field 7 gets its tick from the "DATA" in the row, while the empty field 9 stays unticked.
  CheckFieldsWithData(list, "I");
  EXPECT_EQ(States(list), "1x! 2x! 5x! 7x 9 ");
}

}  // namespace
}  // namespace vyr
