// The moves to the same column of another item, the form list's typed
// search and the form a reported field sends the editor to.
#include "editors/body/ItemMoves.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "editors/body/EditorTables.h"
#include "editors/body/ReportedPlace.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"

namespace vyr {
namespace {

class ItemMovesTest : public test::BodyFixture {};

TEST_F(ItemMovesTest, StepsOverRowsThatStartNoItem) {
  // Only rows 1, 4 and 6 start an item; a blank mark, a letter and the number 0 do not.
  AddRows({{"1"}, {""}, {"N"}, {"2"}, {"0"}, {"3"}});
  struct Case {
    int from, step, expected;
  };
  // From row 3, which starts no item itself, a step back still finds row 1. The result 0 means
  // that there is no further item in that direction.
  const Case cases[] = {{1, 1, 4}, {4, 1, 6}, {6, 1, 0}, {6, -1, 4}, {3, -1, 1}, {1, -1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(AdjacentItemRow(*item, "F1", c.from, c.step), c.expected) << c.from << " " << c.step;
  // A field the table does not have gives 0 as well.
  EXPECT_EQ(AdjacentItemRow(*item, "F99", 1, 1), 0);
}

TEST_F(ItemMovesTest, TheFormListFindsTheFirstFormByItsNamesStart) {
  std::vector<FormListEntry> forms(3);
  forms[0].FormName = "INVOICE";
  forms[1].FormName = "PACKING";
  forms[2].FormName = "P2 LIST";
  // Both PACKING and P2 LIST start with "P", and the earlier entry wins. Case does not matter, and
  // an empty text finds nothing instead of matching every name.
  EXPECT_EQ(FormByNamePrefix(forms, "P"), 1);
  EXPECT_EQ(FormByNamePrefix(forms, "P2"), 2);
  EXPECT_EQ(FormByNamePrefix(forms, "inv"), 0);
  EXPECT_EQ(FormByNamePrefix(forms, "X"), -1);
  EXPECT_EQ(FormByNamePrefix(forms, ""), -1);
}

TEST_F(ItemMovesTest, AReportedFieldGoesToTheFirstFormHoldingItElseTheKindsDefault) {
  FindDatabase(Folder())->CreateTable(MasterFormTableDef("CB24"));
  Table cb24("CB24", Folder());
  cb24.Open();
  const auto formField = [&](int formNo, const std::string& type, int fieldNo) {
    cb24.Append();
    cb24.FieldByName("FormNo").SetAsInteger(formNo);
    cb24.FieldByName("Type").SetAsString(type);
    cb24.FieldByName("FieldNo").SetAsInteger(fieldNo);
    cb24.Post();
  };
  // The higher form number is appended first, so the expected 16003 shows that record order does
  // not decide. Form 16001 holds field 12 under another type and is passed over.
  formField(16005, "I", 12);
  formField(16003, "I", 12);
  formField(16001, "X", 12);
  *Global.Roles.NumberRole("AF00") = 16000;
  *Global.Roles.NumberRole("AF01") = 16100;
  *Global.Roles.NumberRole("AF10") = 16300;
  EXPECT_EQ(ReportedFieldForm(Folder(), "I12", "XEDI", false), 16003);
  // No form holds field 13, so from here on the defaults set above answer, or 0 where the kind has
  // none.
  EXPECT_EQ(ReportedFieldForm(Folder(), "I13", "XEDI", false), 16000);
  EXPECT_EQ(ReportedFieldForm(Folder(), "S13", "XEDI", true), 16100);
  EXPECT_EQ(ReportedFieldForm(Folder(), "I13", "X303", false), 16300);
  EXPECT_EQ(ReportedFieldForm(Folder(), "I13", "X501", false), 0);
}

}  // namespace
}  // namespace vyr
