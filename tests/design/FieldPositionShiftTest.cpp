/*
 * Shifts the horizontal places of fields in CB24 by type letter and field number, and checks both
 * the count of changed rows and every stored place, with the rows added once in SetUp and shared
 * by all cases.
 */
#include <gtest/gtest.h>

#include "design/FieldPositionShift.h"
#include "design/MasterFormFixture.h"

namespace vyr {
namespace {

class FieldPositionShiftTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    // Item field 6 on two forms, one without a place; package field 6; item field 7.
    AddRow("CB24",
           {{"FormNo", 1}, {"EntryNo", 1}, {"SEQ", 1}, {"Type", "I"}, {"FieldNo", 6}, {"HPos", 40.0}});
    AddRow("CB24",
           {{"FormNo", 2}, {"EntryNo", 1}, {"SEQ", 1}, {"Type", "I"}, {"FieldNo", 6}, {"HPos", 50.0}});
    AddRow("CB24", {{"FormNo", 3}, {"EntryNo", 1}, {"SEQ", 1}, {"Type", "I"}, {"FieldNo", 6}});
    AddRow("CB24",
           {{"FormNo", 1}, {"EntryNo", 1}, {"SEQ", 2}, {"Type", "P"}, {"FieldNo", 6}, {"HPos", 40.0}});
    AddRow("CB24",
           {{"FormNo", 1}, {"EntryNo", 1}, {"SEQ", 3}, {"Type", "I"}, {"FieldNo", 7}, {"HPos", 40.0}});
  }
  std::vector<std::int64_t> Places() {
    // A Null place reads as -1, so a row that must stay empty can be compared like the others.
    return IntColumn("Select Coalesce(`HPos`, -1) From `CB24` Order by `FormNo`, `SEQ`");
  }
};

TEST_F(FieldPositionShiftTest, TheFilterChoosesTheRowsOfEveryFormAndEmptyPlacesStayEmpty) {
  struct Case {
    const char* Choice;
    int FieldNo;
    double Delta;
    int Changed;
    std::vector<std::int64_t> Places;  // form 1 I6, P6, I7, form 2 I6, form 3 I6
  };
  // Field number -1 takes every field of the chosen type. Only rows with a place are counted:
  // <Item> with -1 changes 40, 40 and 50 but not the empty place on form 3, which makes 3.
  const Case cases[] = {
      {"<Item>", 6, -5, 2, {35, 40, 40, 45, -1}},
      {"<Item>", -1, 2, 3, {42, 40, 42, 52, -1}},
      {"<Pakg>", 6, 3, 1, {40, 43, 40, 50, -1}},
      {"<全部>", -1, 1, 4, {41, 41, 41, 51, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Choice);
    EXPECT_EQ(ShiftFieldPositions(Work(), "CB24", ShiftTypeLetter(c.Choice), c.FieldNo, c.Delta), c.Changed);
    EXPECT_EQ(Places(), c.Places);
    // Shifts back by the same amount, so the next case starts from the places of SetUp.
    ShiftFieldPositions(Work(), "CB24", ShiftTypeLetter(c.Choice), c.FieldNo, -c.Delta);
  }
}

}  // namespace
}  // namespace vyr
