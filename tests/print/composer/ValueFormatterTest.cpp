/*
 * Checks how the value of a print item becomes the text and the x position that go on the page.
 * The table-driven tests define form fields, fill one PrintItem per case and pass it through
 * Format, which calls the formatter with a copy of the item's X. The last test goes further: it
 * writes an item into the page table with WritePrintItem, closes the table and reads the records
 * back. One formatter serves a whole test and remembers things between items, so the order of
 * cases can matter.
 */
#include "print/composer/ValueFormatter.h"

#include <gtest/gtest.h>

#include <map>

#include "common/Global.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"
#include "print/composer/FormTemplates.h"
#include "print/composer/ItemWriters.h"
#include "print/composer/PageTable.h"

namespace vyr {
namespace {

using namespace literals;

class ValueFormatterTest : public test::ComposerTest {
 protected:
  void SetUp() override {
    ComposerTest::SetUp();
    pages.SetFolder(work);
    pages.Create();
    templates.Params.FontName = "細明體"_b5;
    templates.Params.FontSize = 11;
    writers.SetDefaultFont("細明體"_b5, 11);
    writers.SetCanvasFont("", false, 0, 0, 0);
  }
  void TearDown() override {
    pages.Remove();
    ComposerTest::TearDown();
  }
  // The returned reference points into FieldDefs, so a later Define can leave it dangling if the
  // vector has to grow. The tests reserve room first and set the extra members right after each
  // call.
  FieldDefinition& Define(int fieldNo, int length, const std::string& attribute) {
    FieldDefinition def;
    def.FieldNo = fieldNo;
    def.FieldLength = length;
    def.Attribute = attribute;
    templates.FieldDefs.push_back(def);
    return templates.FieldDefs.back();
  }
  // FormatValue shifts the position it is given, so it works on a copy of item.X. The same item
  // can then be formatted again with another Adjust, and x, when given, receives the shifted
  // position.
  std::string Format(const PrintItem& item, double* x = nullptr) {
    double at = item.X;
    const std::string value = formatter.FormatValue(item, at);
    if (x) *x = at;
    return value;
  }

  // Data row behind the formatter's lambda. It is read at call time, and a field number that is
  // not in the map yields an empty string. Members are built in declaration order, so writers and
  // formatter must stay below the members they are built from.
  std::map<int, std::string> row{{3, "THREE"}, {12, "TWELVE"}, {14, "FOURTEEN"}};
  PageTable pages{measurer};
  FormTemplates templates{graphics};
  ItemWriters writers{pages, graphics};
  ValueFormatter formatter{writers, templates, [this](int field) { return row[field]; }};
};

TEST_F(ValueFormatterTest, DittoAddedFieldsMaskAndWidth) {
  templates.FieldDefs.reserve(8);
  Define(1, 10, "L").MaxLength = 7;
  Define(2, 10, "L");
  struct Case {
    int FieldNo;
    std::string Value, Note, Mask;
    int WidthUnit;
    double PrintWidth;
    std::string Expected;
  };
  // The ditto mark is centred in MaxLength 7: three blanks, the quote, three blanks. Of the added
  // fields only [12] names a usable one in the second case, and an unclosed bracket adds nothing.
  // Width 5.7 in unit 0 counts characters and is cut to 5. In unit 2 it is millimetres: 10 mm hold
  // five characters, and "AAAA " comes out without its last blank.
  const Case cases[] = {
      {1, kDittoCode, "", "", 0, 0, "   \"   "},
      {9, "V", "加印[12][X3][0][14]"_b5, "", 0, 0, "V TWELVE"},
      {9, "", "加印[3]][14]"_b5, "", 0, 0, "THREE"},
      {9, "V", "加印[12"_b5, "", 0, 0, "V"},
      {9, "A%nsB", "", "x%nsx", 0, 0, "A%nsB"},
      {2, "ABCDEFGH", "", "", 0, 5.7, "ABCDE"},
      // A width of 0 or below is no width, however the unit is given.
      {2, "ABCDEFGH", "", "", 2, -3, "ABCDEFGH"},
      {2, "AAAA BBBB", "", "", 2, 10, "AAAA"},
  };
  for (const Case& c : cases) {
    PrintItem item;
    item.FieldNo = c.FieldNo;
    item.Value = c.Value;
    item.Note = c.Note;
    item.Mask = c.Mask;
    item.WidthUnit = c.WidthUnit;
    item.PrintWidth = c.PrintWidth;
    EXPECT_EQ(Format(item), c.Expected) << c.Value << " " << c.Note;
  }
}

TEST_F(ValueFormatterTest, AlignmentSignsUnitsDecimalsAndRules) {
  templates.FieldDefs.reserve(8);
  FieldDefinition& number = Define(1, 10, "R");
  number.MaxLength = 6;
  number.Decimal = 3;
  FieldDefinition& quantity = Define(2, 10, "R");
  quantity.UnitPosition = "R";
  quantity.UnitLength = 3;
  quantity.MaxLength = 6;
  FieldDefinition& summed = Define(3, 10, "R");
  summed.Summed = true;
  summed.MaxLength = 6;

  PrintItem item;
  item.FieldNo = 1;
  item.X = 50;
  item.Value = "    123.45";
  item.Adjust = "R";
  double x = 0;
  EXPECT_EQ(Format(item, &x), "    123.45");
  // Right adjustment makes the text end where ten zeros, the field's length, would end if they
  // started at 50.
  EXPECT_NEAR(x, 50 + writers.TextWidthMM("0000000000") - writers.TextWidthMM("    123.45"), 1e-9);
  // Left adjustment puts the first visible character at X: the text moves left by its leading
  // blanks, each measured as an H. Four blanks give HHHH, two give HH.
  item.Adjust = "L";
  Format(item, &x);
  EXPECT_NEAR(x, 50 - writers.TextWidthMM("HHHH"), 1e-9);
  item.Value = "  1.5";
  Format(item, &x);
  EXPECT_NEAR(x, 50 - writers.TextWidthMM("HH"), 1e-9);

  struct Case {
    int FieldNo;
    std::string Value, Attribute, Adjust, Mark;
    int PrintDec;
    std::string Expected;
  };
  // MaxLength 6 in a column of 10 leaves four blanks before a rule of six dashes. For the unit of
  // three characters, V moves its room to the front as blanks, A keeps the unit alone, and X
  // blanks it in place unless the row is marked T. Z prints a unit once and blanks it when the
  // next item repeats it, so the two Z cases must stay together and in this order.
  const Case cases[] = {
      {1, "-12", "", "", "", -1, " 12"},
      // A rule keeps its dashes, under the longest value of the column.
      {1, "----------", "", "", "", -1, "    ------"},
      {1, "12.500", "", "", "", 1, "  12.5"},
      {1, "12.000", "", "", "", 0, "    12"},
      {2, "   100 PCS", "V", "", "", -1, "      100 "},
      {2, "   100 PCS", "A", "", "", -1, "       PCS"},
      {2, "   100 PCS", "X", "", "", -1, "   100    "},
      {2, "   100 PCS", "X", "", "T", -1, "   100 PCS"},
      {2, "   100 PCS", "Z", "", "", -1, "   100 PCS"},
      {2, "   100 PCS", "Z", "", "", -1, "   100    "},
      {3, "vvvvvvvvvv", "", "R", "T", -1, "    vvvvvv"},
  };
  for (const Case& c : cases) {
    PrintItem one;
    one.FieldNo = c.FieldNo;
    one.Value = c.Value;
    one.Attribute = c.Attribute;
    one.Adjust = c.Adjust;
    one.RowMark = c.Mark;
    one.PrintDec = c.PrintDec;
    EXPECT_EQ(Format(one), c.Expected) << c.Value << " " << c.Attribute;
  }
}

// A value wider than its column loses the blanks it is padded with before
// any of its text: a number keeps its decimals, its sign and its unit.
TEST_F(ValueFormatterTest, ANarrowColumnTakesThePaddingBeforeTheText) {
  templates.FieldDefs.reserve(4);
  Define(1, 16, "R");
  FieldDefinition& weight = Define(2, 14, "R");
  weight.UnitPosition = "R";
  weight.UnitLength = 3;
  Define(3, 12, "L");
  Define(4, 16, "R").PrintChars = 10;
  // Worked case: "2,500.00" behind eight blanks is 16 characters, 20 mm hold ten, so six blanks go
  // and two stay. "123,456,789.00" has 14 characters of text, loses its two blanks and then
  // overruns the column rather than lose a digit. Left-aligned text has no leading padding to give
  // and is cut at its end. Field 4 gets the same limit of ten from PrintChars, as its item has no
  // width.
  struct Case {
    int FieldNo;
    std::string Value, Attribute;
    int WidthUnit;
    double PrintWidth;
    std::string Expected;
  };
  // 細明體 11 sets ten characters in 20 mm.
  const Case cases[] = {
      {1, "        2,500.00", "", 2, 20, "  2,500.00"},
      {1, "          675.00", "", 2, 20, "    675.00"},
      {1, "       -1,234.50", "", 2, 20, " -1,234.50"},
      {1, "        2,500.00", "", 0, 10, "  2,500.00"},
      {1, "        2,500.00", "", 2, 40, "        2,500.00"},
      {1, "  123,456,789.00", "", 2, 20, "123,456,789.00"},
      {2, "      95.50KGM", "", 2, 20, "  95.50KGM"},
      {2, "      95.50KGM", "X", 2, 20, "  95.50   "},
      {2, "      95.50KGM", "A", 2, 20, "       KGM"},
      {3, "Steel bolts ", "", 0, 8, "Steel bo"},
      {4, "        2,500.00", "", 0, 0, "  2,500.00"},
  };
  for (const Case& c : cases) {
    PrintItem item;
    item.FieldNo = c.FieldNo;
    item.Value = c.Value;
    item.Attribute = c.Attribute;
    item.WidthUnit = c.WidthUnit;
    item.PrintWidth = c.PrintWidth;
    EXPECT_EQ(Format(item), c.Expected) << c.Value << " " << c.Attribute << " in " << c.PrintWidth;
  }
}

// The general underline switch is off and must still be off afterwards, so the markup is honoured
// for this heading row alone. The underscores leave the text, and the item gives two records, the
// first of them holding GOODS.
TEST_F(ValueFormatterTest, HeadingRowsHonourUnderlineMarkupWhenBigHeadingsAskIt) {
  Global.PrintUnderLine = false;
  Global.BigBPrintUnderline = true;
  PrintItem item;
  item.FieldNo = 2;
  item.Seq = 5;
  item.Underline = true;
  item.Value = "_GOODS_";
  item.RowMark = "B";
  formatter.WritePrintItem(item, 30);
  EXPECT_FALSE(Global.PrintUnderLine);
  // The page table has to be closed before a second Table opens the same records.
  pages.Close();
  Table table("PrevTempView", work);
  table.Open();
  ASSERT_EQ(table.RecordCount(), 2);
  table.First();
  EXPECT_EQ(table.FieldByName("Data").AsString(), "GOODS");
  EXPECT_EQ(table.FieldByName("CombineID").AsString(), "I25");
  EXPECT_EQ(table.FieldByName("VPos").AsInteger(), 113);
}

}  // namespace
}  // namespace vyr
