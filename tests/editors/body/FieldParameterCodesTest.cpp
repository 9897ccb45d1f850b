// The field parameter dialog's rules: the decimals list with and without the
// four-decimal switch, the net-weight split code, and which header entries
// OK writes.
#include "editors/body/FieldParameterCodes.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

// The last item is the telling one, because the switch and the stored parameter change both its
// label and its code. Off with parameter 0 there are 17 items and the last, index 16, is code 108.
// Parameter 110 adds an eighteenth, whose code is 3 while the switch is off. With it on, the label
// follows the parameter but the code is 191 for both.
TEST(FieldParameterCodesTest, DecimalListFollowsTheFourDecimalSwitch) {
  struct Case {
    bool On;
    int Parameter;
    std::size_t Items;
    const char* Last;
    int LastCode;
  };
  for (const Case& c : {Case{false, 0, 17, "浮動", 108}, Case{false, 110, 18, "四位入", 3},
                        Case{true, 100, 18, "四位45", 191}, Case{true, 7, 18, "四位捨", 191}}) {
    SCOPED_TRACE(c.Parameter);
    const std::vector<std::string> items = DecimalItems(c.On, c.Parameter);
    EXPECT_EQ(items.size(), c.Items);
    EXPECT_EQ(items.back(), c.Last);
    EXPECT_EQ(DecimalCodeOfItem(static_cast<int>(items.size()) - 1, c.On), c.LastCode);
  }
  // A stored 191 shows as "3 位" while the switch is off; codes round-trip.
  EXPECT_EQ(DecimalItems(false, 0)[static_cast<std::size_t>(DecimalItemOfCode(191, false))], "3 位");
  EXPECT_EQ(DecimalItemOfCode(191, true), 17);
  // The list covers codes that must survive a trip through the dialog unchanged with the switch
  // off; a code mapped to the wrong item would come back as another one.
  for (const int code : {101, 102, 103, 106, 0, 5, 8, 107, 104, 105, 108})
    EXPECT_EQ(DecimalCodeOfItem(DecimalItemOfCode(code, false), false), code);
  // A code without an item gives -1, and -1 gives -1 back, so an unknown value is not turned into
  // a valid code.
  EXPECT_EQ(DecimalItemOfCode(9, false), -1);
  EXPECT_EQ(DecimalCodeOfItem(-1, false), -1);
}

TEST(FieldParameterCodesTest, LetterCodesAreExactAndCaseSensitive) {
  // The two letters differ only in case and name different items, so a comparison that folds case
  // would select the wrong one.
  EXPECT_EQ(LetterCodeItem(UnitPositionCodes(), "l"), 2);
  EXPECT_EQ(LetterCodeItem(UnitPositionCodes(), "L"), 1);
  EXPECT_EQ(LetterCodeItem(SumModeCodes(), "b"), 5);
  EXPECT_EQ(LetterCodeItem(AttributeCodes(), ""), -1);
  EXPECT_EQ(LetterCodeItem(AttributeCodes(), "Q"), -1);
  EXPECT_EQ(LetterCodeOfItem(AttributeCodes(), 9), "d");
  EXPECT_EQ(LetterCodeOfItem(AttributeCodes(), -1), "");
  EXPECT_EQ(FieldNoText("I", 5), "I5 (Item)");
  EXPECT_EQ(FieldNoText("Z", 2), "Z2 ()");
}

TEST(FieldParameterCodesTest, NetWeightSplitCodeFallsBackToTheEditorsDefault) {
  // Item is the selector's position, Current the code in force. "107" is a number but has no item,
  // so it falls back to 103 just as "abc" does; blanks around "100" are ignored.
  struct Case {
    const char* Text;
    int Item;
    int Current;
  };
  for (const Case& c : {Case{"102", 2, 102}, Case{"109", 6, 109}, Case{"107", 3, 103}, Case{"abc", 3, 103},
                        Case{"", 3, 103}, Case{" 100 ", 0, 100}}) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(NetWeightSplitItem(c.Text, 103), c.Item);
    EXPECT_EQ(NetWeightSplitCurrentCode(c.Text, 103), c.Current);
  }
  // Items are not simply the code less 100: item 4 is 104, but item 6 is 109.
  EXPECT_EQ(NetWeightSplitCodeOfItem(6), 109);
  EXPECT_EQ(NetWeightSplitCodeOfItem(4), 104);
}

class FieldParameterWritesTest : public ::testing::Test {
 protected:
  // Builds the state the dialog opens with. The field number is matched against the three field
  // names below: 24 brings up the net-weight selector, 10 the width unit, and 1 on a "P" body the
  // carton box. The default split code is 100 here, not the 103 used above.
  FieldParameterContext Context(int fieldNo, const char* formula, const char* type = "I") {
    FieldParameterContext context;
    context.BodyType = type;
    context.FieldNo = fieldNo;
    context.NetWeightSwitch = true;
    context.DefaultSplitCode = 100;
    context.Formula = formula;
    context.NetWeightField = "F24";
    context.WidthField = "F10";
    context.CartonField = "F1";
    return context;
  }
};

TEST_F(FieldParameterWritesTest, NetWeightCodeIsWrittenOnlyWhenItChanges) {
  FieldParameterContext context = Context(24, "");
  context.SplitText = "107";  // counts as the default, 100
  const FieldParameterOptions initial = InitialFieldParameterOptions(context);
  ASSERT_TRUE(initial.SplitShown);
  EXPECT_EQ(initial.SplitItem, 0);
  // Equal options write nothing, so a stored "107" is not replaced by the default just because the
  // dialog was opened and confirmed.
  EXPECT_TRUE(FieldParameterHeaderWrites(context, initial, initial).empty());
  FieldParameterOptions chosen = initial;
  chosen.SplitItem = 6;
  const std::vector<HeaderEntryWrite> writes = FieldParameterHeaderWrites(context, initial, chosen);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].Role, "EZ06");
  EXPECT_EQ(writes[0].Text, "109");
  // Without the switch, or on the packing body, there is no selector.
  context.NetWeightSwitch = false;
  EXPECT_FALSE(InitialFieldParameterOptions(context).SplitShown);
}

TEST_F(FieldParameterWritesTest, WidthUnitIsWrittenEvenUnchanged) {
  FieldParameterContext context = Context(10, "");
  context.WidthUnit = "INCH";
  const FieldParameterOptions initial = InitialFieldParameterOptions(context);
  EXPECT_TRUE(initial.WidthShown);
  EXPECT_EQ(initial.WidthItem, 2);
  FieldParameterOptions chosen = initial;
  // Nothing was changed since the dialog opened, yet one write comes out, unlike the net-weight
  // code and the check boxes.
  ASSERT_EQ(FieldParameterHeaderWrites(context, initial, chosen).size(), 1u);
  EXPECT_EQ(FieldParameterHeaderWrites(context, initial, chosen)[0].Text, "INCH");
  // Going back to item 0 also yields a write, so an earlier unit does not linger in the header.
  chosen.WidthItem = 0;
  EXPECT_EQ(FieldParameterHeaderWrites(context, initial, chosen)[0].Role, "EZ56");
  EXPECT_EQ(FieldParameterHeaderWrites(context, initial, chosen)[0].Text, "");
}

TEST_F(FieldParameterWritesTest, SwitchBoxesShowByFormulaAndWriteOnlyChanges) {
  // Blanks in the formula do not hide the statement.
  FieldParameterContext item = Context(7, "#5 (F3, F24)");
  FieldParameterOptions initial = InitialFieldParameterOptions(item);
  EXPECT_TRUE(initial.QtyToWeightShown);
  EXPECT_TRUE(initial.QtyToWeight);  // an empty entry counts as on
  EXPECT_FALSE(initial.VolumeShown);
  EXPECT_TRUE(FieldParameterHeaderWrites(item, initial, initial).empty());
  FieldParameterOptions chosen = initial;
  chosen.QtyToWeight = false;
  const std::vector<HeaderEntryWrite> writes = FieldParameterHeaderWrites(item, initial, chosen);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].Role, "EZ07");
  EXPECT_EQ(writes[0].Text, "N");

  FieldParameterContext packing = Context(1, "#18", "P");
  // The entries are read without regard to case: "y" ticks the box and "n" clears it, while the
  // writes use capitals.
  packing.CartonByItemText = "y";
  packing.VolumeText = "n";
  initial = InitialFieldParameterOptions(packing);
  EXPECT_TRUE(initial.CartonByItemShown && initial.CartonByItem);
  EXPECT_TRUE(initial.VolumeShown);
  EXPECT_FALSE(initial.Volume);
  chosen = initial;
  chosen.CartonByItem = false;
  chosen.Volume = true;
  const std::vector<HeaderEntryWrite> both = FieldParameterHeaderWrites(packing, initial, chosen);
  // Both boxes were flipped, and the order is fixed: carton by item first, then volume.
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].Role, "");  // the carton-by-item entry
  EXPECT_EQ(both[0].Text, "N");
  EXPECT_EQ(both[1].Text, "Y");

  // Without a formula no check box shows.
  const FieldParameterOptions none = InitialFieldParameterOptions(Context(1, " ", "P"));
  EXPECT_FALSE(none.CartonByItemShown || none.QtyToWeightShown || none.VolumeShown);
}

}  // namespace
}  // namespace vyr
