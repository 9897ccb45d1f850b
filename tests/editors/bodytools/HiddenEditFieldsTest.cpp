// The hidden fields of a form: the form's own fields first, kept per form
// and kind in FormSEQ2 (split after 255 bytes) or per field in CB22D.
#include "editors/bodytools/HiddenEditFields.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "session/FormSEQUpgrade.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Gives body type "I" 120 fields, N1 to N120, of which field 4 alone is marked hidden in CB22D.
// That many numbers written as a list exceed 255 bytes, which the split test relies on.
class HiddenEditFieldsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // All the paths point at the test folder, so the tables made below are the ones found through
    // any of them.
    Global.WorkMainPath = Global.WorkDataPath = Global.ProgramPath = Folder();
    Global.UsageWindowsDir = false;
    UpgradeFormSEQTable();
    for (const char* name : {"CB20", "CB22", "CB24"})
      FindDatabase(Folder())->CreateTable(MasterFormTableDef(name));
    TableDef fileDefs;
    fileDefs.Name = "CB22D";
    fileDefs.Field("Type", FieldKind::String, 1)
        .Field("FieldNo", FieldKind::Integer)
        .Field("Hide", FieldKind::Boolean);
    FindDatabase(Folder())->CreateTable(fileDefs);
    Table cb22("CB22", Folder());
    cb22.Open();
    Table cb22d("CB22D", Folder());
    cb22d.Open();
    for (int no = 1; no <= 120; ++no) {
      cb22.Append();
      cb22.FieldByName("Type").SetAsString("I");
      cb22.FieldByName("FieldNo").SetAsInteger(no);
      cb22.FieldByName("FieldName").SetAsString("N" + std::to_string(no));
      cb22.Post();
      cb22d.Append();
      cb22d.FieldByName("Type").SetAsString("I");
      cb22d.FieldByName("FieldNo").SetAsInteger(no);
      cb22d.FieldByName("Hide").SetAsBoolean(no == 4);
      cb22d.Post();
    }
    // Form 11 edits fields 9 and 5 in that order; 7 is an added field.
    Table cb24("CB24", Folder());
    cb24.Open();
    for (auto [no, dummy] : {std::pair{9, false}, {5, false}, {7, true}}) {
      cb24.Append();
      cb24.FieldByName("FormNo").SetAsInteger(11);
      cb24.FieldByName("FieldNo").SetAsInteger(no);
      cb24.FieldByName("FieldName").SetAsString("OWN" + std::to_string(no));
      cb24.FieldByName("IsEdit").SetAsBoolean(true);
      cb24.FieldByName("IsDummy").SetAsBoolean(dummy);
      cb24.Post();
    }
  }
  // With byForm set, the marks belong to one form and kind; without it they are the Hide marks of
  // CB22D.
  HiddenFieldOptions Options(int formNo, const std::string& kind, bool byForm) {
    return {formNo, "I", byForm, kind, Folder()};
  }
  // Joins the numbers in list order with a comma after each, so a form's own fields come before
  // lower numbers.
  static std::string Checked(const HiddenFieldList& list) {
    std::string text;
    for (const EditFieldItem& item : list.Items)
      if (item.Checked) text += std::to_string(item.FieldNo) + ",";
    return text;
  }
};

TEST_F(HiddenEditFieldsTest, OwnFieldsLeadAndFileDefinitionsKeepTheHiddenMarks) {
  // The list runs 9, 5, 1, 2, 3, 4, 6, 7, 8 and so on. Own fields are moved to the front, not
  // repeated, so there are still 120 items, and the added field 7 keeps its ordinary place. That
  // puts field 8 at index 8.
  HiddenFieldList list = ReadHiddenFields(Options(11, "I", false));
  ASSERT_EQ(list.Items.size(), 120u);
  EXPECT_EQ(list.Items[0].FieldNo, 9);
  EXPECT_EQ(list.Items[1].FieldNo, 5);
  EXPECT_EQ(list.Items[2].FieldNo, 1);
  // An own field's text is padded to 45 bytes, here 9 for "  9. OWN9" plus 36 blanks, and more
  // text follows. A field that is not the form's own has no padding.
  EXPECT_EQ(list.Items[0].Text.substr(0, 45), std::string("  9. OWN9") + std::string(36, ' '));
  EXPECT_GT(list.Items[0].Text.size(), 45u);
  EXPECT_EQ(list.Items[8].Text, "  8. N8");
  EXPECT_EQ(Checked(list), "4,");
  list.Items[1].Checked = true;  // field 5
  // One mark is set and another cleared, so reading back "5," proves that writing also removes old
  // marks.
  for (EditFieldItem& item : list.Items)
    if (item.FieldNo == 4) item.Checked = false;
  WriteHiddenFields(Options(11, "I", false), list);
  EXPECT_EQ(Checked(ReadHiddenFields(Options(11, "I", false))), "5,");
}

TEST_F(HiddenEditFieldsTest, HiddenPerFormAndKindSplitAfter255Bytes) {
  HiddenFieldList all = ReadHiddenFields(Options(11, "I", true));
  EXPECT_EQ(Checked(all), "");
  for (EditFieldItem& item : all.Items) item.Checked = true;
  WriteHiddenFields(Options(11, "I", true), all);
  // Form 12 has no rows in CB24, so its list is in plain number order and index 2 is field 3.
  HiddenFieldList few = ReadHiddenFields(Options(12, "I", true));
  few.Items[2].Checked = true;
  WriteHiddenFields(Options(12, "I", true), few);

  // Numbers 1 to 9 take 2 bytes each with their comma, 10 to 99 take 3 and 100 to 120 take 4: 18 +
  // 270 + 84 = 372. Reading must join both stored parts to reach it, and saving form 12 must leave
  // form 11 alone.
  EXPECT_EQ(Checked(ReadHiddenFields(Options(11, "I", true))).size(), 372u);
  EXPECT_EQ(Checked(ReadHiddenFields(Options(12, "I", true))), "3,");
  EXPECT_EQ(Checked(ReadHiddenFields(Options(11, "E", true))), "");
  Table seq("FormSEQ2", Folder());
  seq.Open();
  ASSERT_TRUE(seq.Locate("Type;FormNo", {Variant("I"), Variant(std::int64_t{11})}));
  // The first part is filled to its 255 bytes and the second takes the rest: 372 - 255 = 117.
  EXPECT_EQ(seq.FieldByName("HideNo1").AsString().size(), 255u);
  EXPECT_EQ(seq.FieldByName("HideNo2").AsString().size(), 117u);
}

}  // namespace
}  // namespace vyr
