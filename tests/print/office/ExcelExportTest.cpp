/*
 * Checks how an Excel definition sheet is filled with a form's values, on three levels: one field
 * value with its modifier, the conversion of a sheet in memory, and the whole export from
 * definition file to output workbook. In a definition, <n> names an entry and [n] a field of the
 * line items; FakeValues supplies both. The export tests write a definition, run ExportFormToExcel
 * with two line items, and read the output back. As the definition has a single item row, its
 * second item adds a row, and most expected positions below the items are therefore one row
 * further down. Some checks look at the raw parts of the workbook instead of relying on
 * ReadExcelSheets alone.
 */
#include "print/office/ExcelExport.h"
#include "print/office/ExcelFormats.h"
#include "print/office/LegacyExcelSheets.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "print/office/OfficeParts.h"
#include "support/BiffDrawing.h"
#include "support/BiffWorkbook.h"
#include "support/Big5Samples.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Entries by number, body rows of fields 1 (the item marker), 2 and 3.
class FakeValues : public ExcelFormValues {
 public:
  // The key is the reference as it stands between the angle brackets. A key that is absent and a
  // key with no lines differ: <99> is not listed and stays in its cell as written, while <30> is
  // listed with nothing and empties its cell.
  std::map<std::string, std::vector<std::string>> Entries;
  // One map for each body row, from field number to text. The rows count from 0 here, unlike the
  // sheet's rows, which count from 1.
  std::vector<std::map<int, std::string>> Body;
  // Set to false for forms without line items, so that a test can look at entry cells alone.
  bool Bodied = true;

  // Returning false tells the conversion that the reference is unknown. Masks is left as it came,
  // so entries from this map carry no underlining.
  bool EntryLines(const std::string& reference, ExcelEntryValue& value) override {
    const auto found = Entries.find(reference);
    if (found == Entries.end()) return false;
    value.Lines = found->second;
    return true;
  }
  bool HasBody() override { return Bodied; }
  // Fields 1 to 3 are the only ones of this form, which is why a definition cell such as [8] is
  // not taken as a line item field.
  bool IsBodyField(int fieldNo) override { return fieldNo >= 1 && fieldNo <= 3; }
  int BodyRowCount() override { return static_cast<int>(Body.size()); }
  // A row past the end throws through at(), while a field that the row does not list is added to
  // its map as an empty string. Rows may therefore leave fields out, as those of the export tests
  // do with field 1.
  std::string BodyText(int row, int fieldNo) override { return Body.at(row)[fieldNo]; }
  int MarkerField() override { return 1; }
  ExcelFieldUnit FieldUnit(int) override { return {}; }
};

// Builds a sheet from row, column and text, with rows and columns counted from 1. LastRow and
// LastColumn grow with the cells given here; a cell that a test later puts straight into Rows does
// not raise them.
ExcelSheet SheetOf(const std::vector<std::tuple<int, int, std::string>>& cells) {
  ExcelSheet sheet;
  sheet.Name = "INV";
  for (const auto& [row, column, text] : cells) {
    sheet.Rows[row][column].Text = text;
    sheet.LastRow = std::max(sheet.LastRow, row);
    sheet.LastColumn = std::max(sheet.LastColumn, column);
  }
  return sheet;
}

// A cell that does not exist reads as "(none)", so a check can tell it from one that exists with
// an empty text.
std::string TextAt(const ExcelSheet& sheet, int row, int column) {
  const ExcelCell* cell = sheet.Find(row, column);
  return cell ? cell->Text : "(none)";
}

TEST(ExcelFieldValueTest, ModifiersPickTheirPartOfTheValue) {
  ExcelFieldUnit kgs{12, 3, "R", ""};
  ExcelFieldUnit percent{8, 0, "", "%"};
  ExcelFieldUnit none{};
  // V takes the value without its unit and keeps the comma, VA gives the bare number (1,234.50
  // becomes 1234.5) and U gives the unit. With a percent unit the value is divided by 100, so 12.5
  // gives 0.125. CS and CE take the two ends of a range, where a start that is no number gives
  // nothing and a single number serves as both. S2 takes the second word, S5 of two words is
  // empty, and an unknown modifier changes nothing.
  struct Case {
    std::string line, modifier;
    ExcelFieldUnit unit;
    std::string expected;
  } cases[] = {
      {"1,234.50 KGS", "V", kgs, "1,234.50"},
      {"1,234.50 KGS", "VA", kgs, "1234.5"},
      {"1,234.50 KGS", "U", kgs, "KGS"},
      {"12.5", "V", percent, "0.125"},
      {"#  77", "V", none, "77"},
      {"@12", "V", none, "'@12"},
      {"1-25", "CS", none, "1"},
      {"1-25", "CE", none, "25"},
      {"A-25", "CS", none, ""},
      {"A-25", "CE", none, "25"},
      {"7", "CS", none, "7"},
      {"7", "CE", none, "7"},
      {"NET 12.5 KGS", "S2", none, "12.5"},
      {"NET 12.5", "S5", none, ""},
      {"AS PRINTED", "X", none, "AS PRINTED"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExcelFieldValue(c.line, c.modifier, c.unit), c.expected) << c.line << " ." << c.modifier;
}

// Covers entry cells without any line items. A code is replaced inside the text around it, so
// "<20>%" gives "100%", and a bar in a cell with codes sends what follows it to the row below:
// "<20>|<21>" in row 2 leaves USD in row 3.
TEST(ExcelConversionTest, EntryCellsTakeTheirValuesPieceByPiece) {
  FakeValues values;
  values.Bodied = false;
  values.Entries = {{"5", {"INV-001"}}, {"20", {"100"}}, {"21", {"USD"}}, {"30", {}}, {"40", {"L1", "L2"}}};
  // A bar inside a Big5 character (弋) is no line break.
  ExcelSheet sheet = SheetOf({{1, 1, "Invoice No. <5>"},
                              {2, 1, "Total: <20>|<21>"},
                              {4, 1, "<30>"},
                              {4, 2, "<20>%"},
                              {5, 1, "<99> stays"},
                              {5, 2, test::kYi + "|" + test::kYi},
                              {6, 1, "<40>"},
                              {7, 1, "overwritten"},
                              {8, 1, "Invoice   "},
                              {8, 2, "No. <22>"}});
  // The blanks at the end of this value test the trimming of converted cells: "No. <22>" must end
  // right after A-1.
  values.Entries["22"] = {"A-1   "};
  ConvertExcelSheet(sheet, values, {});
  EXPECT_EQ(TextAt(sheet, 1, 1), "Invoice No. INV-001");
  EXPECT_EQ(TextAt(sheet, 2, 1), "Total: 100");
  EXPECT_EQ(TextAt(sheet, 3, 1), "USD");
  EXPECT_EQ(TextAt(sheet, 4, 1), "");
  EXPECT_EQ(TextAt(sheet, 4, 2), "100%");
  EXPECT_EQ(TextAt(sheet, 5, 1), "<99> stays");
  EXPECT_EQ(TextAt(sheet, 5, 2), test::kYi + "|" + test::kYi);  // no code: stays as written
  EXPECT_EQ(TextAt(sheet, 6, 1), "L1");
  EXPECT_EQ(TextAt(sheet, 7, 1), "L2");  // above any line items a second line overwrites
  // Blanks end a converted text, not one without codes.
  EXPECT_EQ(TextAt(sheet, 8, 1), "Invoice   ");
  EXPECT_EQ(TextAt(sheet, 8, 2), "No. A-1");
}

// The definition's row 2 is the item row. Three body rows fill rows 2 to 4, so two rows are added
// and the definition's row 3 ends up in row 5.
TEST(ExcelConversionTest, LineItemsFillRowsAndPushTheRestDown) {
  FakeValues values;
  values.Entries = {{"5", {"INV-001"}}, {"9", {"A", "B"}}};
  values.Body = {{{1, "1"}, {2, "00123"}, {3, "ONE"}},
                 {{1, "B"}, {2, "x"}, {3, "TWO"}},
                 {{1, "2"}, {2, "456"}, {3, "THREE"}}};
  ExcelSheet sheet = SheetOf({{1, 1, "No <5>"},
                              {2, 1, "[1]"},
                              {2, 2, "[2]"},
                              {2, 3, "[3.S1]"},
                              {2, 4, "[8]"},  // not a field of the form: an entry cell
                              {3, 1, "End <5>"},
                              {4, 1, "<9>"}});
  ConvertExcelSheet(sheet, values, {});
  EXPECT_EQ(TextAt(sheet, 1, 1), "No INV-001");
  EXPECT_EQ(TextAt(sheet, 2, 1), "1");
  EXPECT_EQ(TextAt(sheet, 3, 1), "");  // the "B" row's marker gives nothing
  EXPECT_EQ(TextAt(sheet, 4, 1), "2");
  EXPECT_EQ(TextAt(sheet, 2, 2), "00123");
  // The leading zeros of 00123 would be lost in a number cell, so the cell has to be marked as
  // text.
  EXPECT_TRUE(sheet.Find(2, 2)->KeepAsText);
  EXPECT_EQ(TextAt(sheet, 4, 3), "THREE");
  EXPECT_EQ(TextAt(sheet, 2, 4), "[8]");
  // The rows below the items moved down by two; a two-line entry below
  // them inserts a row rather than overwrite.
  EXPECT_EQ(TextAt(sheet, 5, 1), "End INV-001");
  EXPECT_EQ(TextAt(sheet, 6, 1), "A");
  EXPECT_EQ(TextAt(sheet, 7, 1), "B");
  // Four rows in the definition, two added for the items and one for the second line of <9> make
  // seven.
  EXPECT_EQ(sheet.LastRow, 7);
}

TEST(ExcelConversionTest, AJoinTakesContinuationLinesIntoTheItemsRow) {
  FakeValues values;
  values.Entries = {{"5", {"X"}}};
  // The second and third rows fill only field 2, the joined one, so they are taken into the first
  // item: WIDGET, BLUE, LARGE and RED come together with one blank between them, without the
  // leading blank and the empty line. The last row has a value in field 3, which is not joined,
  // and so cannot be folded into the item above.
  values.Body = {{{1, "1"}, {2, "WIDGET"}, {3, "5"}},
                 {{1, ""}, {2, "BLUE"}, {3, ""}},
                 {{1, ""}, {2, " LARGE\r\n\r\nRED"}, {3, ""}},
                 {{1, "2"}, {2, "BOLT"}, {3, "7"}},
                 {{1, ""}, {2, ""}, {3, "8"}}};  // continues field 3 only: a row of its own
  // The conversion changes the sheet it is given, so each run needs a fresh definition.
  const auto definition = [] {
    return SheetOf({{1, 1, "Head"}, {2, 1, "[1]"}, {2, 2, "[2.C]"}, {2, 3, "[3]"}, {3, 1, "Foot <5>"}});
  };
  ExcelSheet sheet = definition();
  ConvertExcelSheet(sheet, values, {});
  const std::vector<std::vector<std::string>> expected = {
      {"1", "WIDGET BLUE LARGE RED", "5"}, {"2", "BOLT", "7"}, {"", "", "8"}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(TextAt(sheet, row + 2, column + 1), expected[row][column]) << row << "," << column;
  // The rows below follow the three item rows and are converted.
  EXPECT_EQ(TextAt(sheet, 5, 1), "Foot X");
  EXPECT_EQ(sheet.LastRow, 5);

  // Without a join every body row is an item row.
  sheet = definition();
  // Without the C modifier the five body rows take rows 2 to 6 and the foot lands in row 7. The
  // three-line text of the third body row therefore opens no rows of its own, and its first line
  // keeps the leading blank.
  sheet.Rows[2][2].Text = "[2]";
  ConvertExcelSheet(sheet, values, {});
  EXPECT_EQ(TextAt(sheet, 3, 2), "BLUE");
  EXPECT_EQ(TextAt(sheet, 4, 2), " LARGE");
  EXPECT_EQ(TextAt(sheet, 7, 1), "Foot X");
}

TEST(ExcelConversionTest, UnderlinedFieldsAndEntriesKeepTheirMarksInTheCell) {
  // Adds underlining to FakeValues in both ways a form can give it. Entry 6 brings ready masks,
  // one for each line, while field 2 is only reported as underlined and has its markers taken out
  // of the text by the conversion. Other entries go on to the base class.
  struct UnderlinedValues : FakeValues {
    bool FieldUnderlined(int fieldNo) override { return fieldNo == 2; }
    bool EntryLines(const std::string& reference, ExcelEntryValue& value) override {
      if (reference != "6") return FakeValues::EntryLines(reference, value);
      value.Lines = {"AB", "CD"};
      value.Masks = {"__", ""};
      return true;
    }
  } values;
  values.Body = {{{1, "1"}, {2, "NO _BOLT_"}, {3, "_7_"}}};
  ExcelSheet sheet = SheetOf({{1, 1, "Mark: <6>"}, {3, 1, "[1]"}, {3, 2, "[2]"}, {3, 3, "[3]"}});
  ConvertExcelSheet(sheet, values, {});
  EXPECT_EQ(TextAt(sheet, 1, 1), "Mark: AB");
  // The mask has to move with the value: "Mark: " is six characters long, so six blanks come
  // before the two marks under AB.
  EXPECT_EQ(sheet.Find(1, 1)->Underline, "      __");
  EXPECT_EQ(TextAt(sheet, 2, 1), "CD");
  EXPECT_EQ(sheet.Find(2, 1)->Underline, "");
  EXPECT_EQ(TextAt(sheet, 3, 2), "NO BOLT");
  // "NO _BOLT_" loses its two markers, and the mask has three blanks for "NO " and four marks for
  // BOLT.
  EXPECT_EQ(sheet.Find(3, 2)->Underline, "   ____");
  EXPECT_EQ(TextAt(sheet, 3, 3), "_7_");  // a field the form does not underline
}

// Fonts of the runs of a cell, as "start:font" with b bold, i italic and
// the colour in hex.
std::vector<std::string> RunFonts(const ExcelCell& cell) {
  // Writes a cell's fonts in a form that is easy to compare. The starts are byte positions, so a
  // Chinese character counts two. Font size is not part of the text, and two neighbouring runs
  // that differ only in size would show as one.
  std::vector<std::string> runs;
  // Steps over whole Big5 characters, so that the font is not asked for at the second byte of one.
  for (std::size_t i = 0; i < cell.Text.size(); i += Big5CharSize(cell.Text, i)) {
    const ExcelCellFormat& font = cell.FontAt(i);
    char colour[16];
    std::snprintf(colour, sizeof colour, "%X", static_cast<unsigned>(font.FontColor));
    const std::string text = std::string(font.Bold ? "b" : "") + (font.Italic ? "i" : "") +
                             (font.FontColor >= 0 ? colour : "") + font.FontName;
    // Opens a run only where the font differs from that of the last run, comparing what follows
    // the colon. Neighbouring runs in the same font therefore show as one.
    if (runs.empty() || runs.back().substr(runs.back().find(':') + 1) != text)
      runs.push_back(std::to_string(i) + ":" + text);
  }
  return runs;
}

// A colour of -1 means that none is set, and RunFonts then leaves it out. The size is the same for
// all fonts made here.
ExcelCellFormat FontOf(const std::string& name, bool bold, bool italic, int colour) {
  ExcelCellFormat font;
  font.FontName = name;
  font.FontSize = 11;
  font.Bold = bold;
  font.Italic = italic;
  font.FontColor = colour;
  return font;
}

// A label and codes in fonts of their own: each piece of the value keeps
// the font its part of the definition had, a value the font of its code.
TEST(ExcelConversionTest, EachPieceKeepsTheFontItHadInTheDefinition) {
  FakeValues values;
  values.Bodied = false;
  values.Entries = {{"20", {"100"}}, {"21", {"USD"}}, {"22", {"電腦零件"_b5}}};
  const ExcelCellFormat bold = FontOf("Arial", true, false, -1), italic = FontOf("Arial", false, true, -1),
                        red = FontOf("Times", false, false, 0xFF0000);
  ExcelSheet sheet = SheetOf({{2, 1, "Total: <20>|<21>"}, {5, 2, "<20>ab<22>"}, {6, 2, "plain <20>"}});
  // Each run gives its first byte and its font. "Total: " is seven bytes long, so <20> starts at 7
  // and ends at 10, and the run at 11 covers the bar and <21>. USD goes to the next row and takes
  // the red font with it, starting there at 0.
  sheet.Rows[2][1].Runs = {{0, bold}, {7, italic}, {11, red}};
  // The runs start at 0, 4 and 6 in "<20>ab<22>". As <20> shrinks from four bytes to the three of
  // 100, the later runs have to move back by one, to 3 and 5.
  sheet.Rows[5][2].Runs = {{0, italic}, {4, bold}, {6, red}};
  ConvertExcelSheet(sheet, values, {});
  EXPECT_EQ(TextAt(sheet, 2, 1), "Total: 100");
  EXPECT_EQ(RunFonts(*sheet.Find(2, 1)), (std::vector<std::string>{"0:bArial", "7:iArial"}));
  EXPECT_EQ(TextAt(sheet, 3, 1), "USD");
  EXPECT_EQ(RunFonts(*sheet.Find(3, 1)), (std::vector<std::string>{"0:FF0000Times"}));
  // Three pieces in one cell; the Big5 value's font covers its bytes.
  EXPECT_EQ(TextAt(sheet, 5, 2), "100ab電腦零件"_b5);
  EXPECT_EQ(RunFonts(*sheet.Find(5, 2)), (std::vector<std::string>{"0:iArial", "3:bArial", "5:FF0000Times"}));
  // A cell in one font stays in it.
  EXPECT_EQ(TextAt(sheet, 6, 2), "plain 100");
  EXPECT_TRUE(sheet.Find(6, 2)->Runs.empty());
}

TEST(ExcelConversionTest, AStopEndsThePassWithWhatWasWritten) {
  FakeValues values;
  values.Bodied = false;
  values.Entries = {{"1", {"one"}}, {"2", {"two"}}};
  ExcelSheet sheet = SheetOf({{1, 1, "<1>"}, {2, 1, "<2>"}});
  int asked = 0;
  // The callback is asked before a cell is converted, and true stops the pass. The first question
  // gets false, so row 1 is filled; the second gets true, so <2> stays as it is.
  ConvertExcelSheet(sheet, values, [&](const std::string&) { return ++asked > 1; });
  EXPECT_EQ(TextAt(sheet, 1, 1), "one");
  EXPECT_EQ(TextAt(sheet, 2, 1), "<2>");
}

// Colours named by palette index or theme slot (with a tint) read as RGB;
// a workbook's own palette wins, and the theme's text colour on a font is
// the default colour.
// Cell references of the sheet at or below an inserted row move down with
// their cells; everything else in a formula stays.
TEST(ExcelFormulaRowsTest, ReferencesAtOrBelowTheInsertedRowMoveDown) {
  // The row is inserted at 3 in the sheet INV. A range that reaches the row grows (A2:A3 becomes
  // A2:A4), one that ends above it stays, and dollar signs do not hold a row back. Text in quotes,
  // function names such as LOG10 and cells of other sheets are left alone, while sheet names match
  // in either case. Rate1 is a name, since no column has four letters.
  const struct {
    std::string formula, shifted;
  } cases[] = {
      {"SUM(A2:A3)", "SUM(A2:A4)"},
      {"SUM(A1:B2)", "SUM(A1:B2)"},
      {"$B$5*2+B$3-$C4", "$B$6*2+B$4-$C5"},
      {"A9&\"A9\"", "A10&\"A9\""},
      {"LOG10(XFD3)", "LOG10(XFD4)"},
      {"PACK!A9+'INV'!A9+inv!B9+'It''s'!C9", "PACK!A9+'INV'!A10+inv!B10+'It''s'!C9"},
      {"Rate1*A3", "Rate1*A4"},
      {"TODAY()", "TODAY()"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShiftExcelFormulaRows(c.formula, "INV", 3), c.shifted) << c.formula;
}

TEST(ExcelCellFormatsTest, PaletteAndThemeColoursReadAsRgb) {
  // The workbook's own palette holds just two colours, numbers 0 and 1. The border uses number 1
  // and gets 123456 from it, while the third font asks for number 10, which only the built-in
  // palette can answer.
  const std::string styles = R"(<styleSheet>
    <colors><indexedColors><rgbColor rgb="FF000000"/><rgbColor rgb="FF123456"/></indexedColors></colors>
    <fonts count="3"><font><sz val="11"/><color theme="1"/><name val="Calibri"/></font>
      <font><sz val="11"/><color theme="1"/><name val="Arial"/></font>
      <font><sz val="11"/><color indexed="10"/><name val="Arial"/></font></fonts>
    <fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill>
      <fill><patternFill patternType="solid"><fgColor theme="4" tint="0.5"/><bgColor indexed="64"/></patternFill></fill></fills>
    <borders count="2"><border/><border><left style="thin"><color indexed="1"/></left></border></borders>
    <cellXfs count="4"><xf/><xf fontId="1"/><xf fontId="2" fillId="2"/><xf borderId="1"/></cellXfs>
  </styleSheet>)";
  const std::string theme = R"(<a:theme xmlns:a="x"><a:themeElements><a:clrScheme>
    <a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1><a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1>
    <a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2>
    <a:accent1><a:srgbClr val="4F81BD"/></a:accent1></a:clrScheme></a:themeElements></a:theme>)";
  // There is one format for each xf in cellXfs, in the same order, so the numbers below are
  // positions in that list.
  const std::vector<ExcelCellFormat> formats = ReadExcelCellFormats(styles, theme);
  ASSERT_EQ(formats.size(), 4u);
  EXPECT_EQ(formats[1].FontColor, -1);
  EXPECT_EQ(formats[2].FontColor, 0xFF0000);  // the built-in palette, past the workbook's own two
  // Theme slot 4, counted from 0, is accent1 with 4F81BD. A tint of 0.5 moves each part halfway to
  // FF: 79 becomes 167, 129 becomes 192 and 189 becomes 222, which is A7C0DE.
  EXPECT_EQ(formats[2].FillColor, 0xA7C0DE);  // accent 1 lightened by half
  EXPECT_EQ(formats[2].BackColor, -1);
  EXPECT_EQ(formats[3].BorderLeftColor, 0x123456);
  // Without the theme part a theme colour stays unset.
  EXPECT_EQ(ReadExcelCellFormats(styles)[2].FillColor, -1);
}

// Holds the small definition and the two line items that the export tests share. A test that needs
// more in its definition reads the written file back, changes the sheets and writes them to the
// same path before it exports.
class ExcelExportTest : public test::ProgramTest {
 protected:
  // A definition workbook with the sheet INV and another one.
  std::string WriteDefinition(const std::string& name) {
    // Row 1 holds an entry cell, row 2 is the item row and row 3 the total. With the two items of
    // Values() the total moves to row 4.
    ExcelSheet inv = SheetOf({{1, 1, "貨名 <5>"_b5}, {2, 1, "[2]"}, {2, 2, "[3]"}, {3, 1, "total"}});
    // The total's 12.5 is a real number cell, which lets a test see that it stays a number when
    // its row moves.
    inv.Rows[3][2].IsNumber = true;
    inv.Rows[3][2].Number = 12.5;
    ExcelSheet other = SheetOf({{1, 1, "other"}});
    other.Name = "PACK";
    const std::string path = Folder() + name;
    EXPECT_TRUE(WriteExcelSheets(path, {inv, other}));
    return path;
  }
  // Two line items without the marker field 1, whose text thus reads as empty. Both still count as
  // item rows, because each fills fields 2 and 3.
  FakeValues Values() {
    FakeValues values;
    values.Entries = {{"5", {"電腦零件"_b5}}};
    values.Body = {{{2, "A1"}, {3, "5"}}, {{2, "A2"}, {3, "7"}}};
    return values;
  }
  // The sheet INV of the workbook that the definition FORMS.XLSX fills.
  ExcelSheet ExportedSheet() {
    // Needs FORMS.XLSX in the test's folder beforehand. The empty last member means that no status
    // callback is set, so nothing can stop the export.
    ExcelExportRequest request{Folder() + "FORMS.XLSX", "INV", Folder() + "out.xlsx", {}};
    FakeValues values = Values();
    EXPECT_TRUE(ExportFormToExcel(request, values));
    std::vector<ExcelSheet> written;
    EXPECT_TRUE(ReadExcelSheets(request.OutputFile, written));
    // If nothing could be read, an empty sheet is returned, since taking the first element of an
    // empty vector is undefined.
    return written.empty() ? ExcelSheet{} : written[0];
  }
};

TEST_F(ExcelExportTest, TheFilledSheetReplacesItsNamesakeAndKeepsTheOthers) {
  ExcelExportRequest request;
  request.DefinitionPath = WriteDefinition(
      "FORMS.XLS"
      "X");
  // The name is given in lower case on purpose: it has to find INV in the definition as well as in
  // the output workbook, and the sheet is still called INV afterwards.
  request.SheetName = "inv";
  request.OutputFile = Folder() + "out.xlsx";
  // This cell at row 9, column 9 lies outside what the filled definition covers. It must be gone
  // afterwards, which shows that the namesake is replaced and not written over cell by cell.
  ExcelSheet old = SheetOf({{9, 9, "old"}});
  ExcelSheet notes = SheetOf({{1, 1, "keep"}});
  notes.Name = "NOTES";
  // A formula of the other sheet stays a formula.
  notes.Rows[1][2].IsNumber = notes.Rows[2][2].IsNumber = true;
  notes.Rows[1][2].Number = 2;
  notes.Rows[2][2].Number = 6;
  // The stored result 6 agrees with B1*3 for B1 = 2. The value and the formula are checked
  // separately below, because a cell could keep its result and still lose its formula.
  notes.Rows[2][2].Formula = "B1*3";
  notes.LastRow = notes.LastColumn = 2;
  // So do its comments and data validations.
  notes.Comments = {{1, 1, "Ann", "核對 ok"_b5, false}, {2, 2, "", "times three", false}};
  // The three validations differ in what they fill in: a list written out in the formula, with
  // prompt and error texts in Chinese, a whole number between two limits with no operator set, and
  // a decimal compared with another cell. They are later compared as whole records.
  ExcelValidation list;
  list.Ranges = {{3, 1, 5, 1}};
  list.Type = "list";
  list.Formula1 = "\"A,B\"";
  list.AllowBlank = list.ShowInput = list.ShowError = true;
  list.ErrorStyle = "warning";
  list.PromptTitle = "貨別"_b5;
  list.Prompt = "選 A 或 B"_b5;
  list.Error = "只有 A 或 B"_b5;
  ExcelValidation whole;
  whole.Ranges = {{1, 2, 2, 2}};
  whole.Type = "whole";
  whole.Formula1 = "1";
  whole.Formula2 = "10";
  whole.ShowError = true;
  ExcelValidation above;
  above.Ranges = {{6, 1, 6, 1}};
  above.Type = "decimal";
  above.Operator = "greaterThan";
  above.Formula1 = "B1";
  notes.Validations = {list, whole, above};
  // And its hidden rows and columns.
  notes.HiddenRows = {4};
  notes.HiddenColumns = {5, 6};
  // The namesake comes first and is refilled in its place.
  ASSERT_TRUE(WriteExcelSheets(request.OutputFile, {old, notes}));
  FakeValues values = Values();
  std::vector<std::string> statuses;
  // False lets the export go on. The collected texts serve only to check the last one.
  request.Status = [&](const std::string& text) {
    statuses.push_back(text);
    return false;
  };
  ASSERT_TRUE(ExportFormToExcel(request, values));
  const std::string path = Big5ToUtf8(request.OutputFile);
  EXPECT_EQ(test::WorkbookSheetNames(path), (std::vector<std::string>{"INV", "NOTES"}));
  EXPECT_EQ(test::WorkbookCells(path, 2),
            (std::map<std::string, std::string>{{"A1", "s:keep"}, {"B1", "n:2"}, {"B2", "n:6"}}));
  EXPECT_NE(test::ZipPartText(path, "xl/worksheets/sheet2.xml").find("<f>B1*3</f>"), std::string::npos);
  std::vector<ExcelSheet> written;
  ASSERT_TRUE(ReadExcelSheets(request.OutputFile, written));
  EXPECT_EQ(written[1].Comments, notes.Comments);
  EXPECT_EQ(written[1].Validations, notes.Validations);
  EXPECT_EQ(written[1].HiddenRows, notes.HiddenRows);
  EXPECT_EQ(written[1].HiddenColumns, notes.HiddenColumns);
  // The second item adds row 3, so the total moves from B3 to B4 and remains a number. The item
  // values 5 and 7 are written as text.
  EXPECT_EQ(test::WorkbookCells(path, 1), (std::map<std::string, std::string>{{"A1", "s:貨名 電腦零件"},
                                                                              {"A2", "s:A1"},
                                                                              {"B2", "s:5"},
                                                                              {"A3", "s:A2"},
                                                                              {"B3", "s:7"},
                                                                              {"A4", "s:total"},
                                                                              {"B4", "n:12.5"}}));
  EXPECT_EQ(statuses.back(), " 轉換 Excel 完成，資料存檔中 ..."_b5);
  EXPECT_TRUE(ui->Messages().empty());
}

// Hyperlinks, tab colours and filter ranges stay: those of the output
// workbook's other sheets (written here by libxlsxwriter, as Excel keeps
// them) and those of the definition, whose links and filter below the item
// row move down with the added item rows.
TEST_F(ExcelExportTest, HyperlinksTabColoursAndFiltersStay) {
  // The library counts rows and columns from 0 and ExcelSheet counts from 1. The filter set with
  // 3, 0, 9, 2 is therefore expected as 4, 1, 10, 3.
  lxw_workbook* book = workbook_new(Big5ToUtf8(Folder() + "out.xlsx").c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "NOTES");
  worksheet_write_url(sheet, 0, 0, "https://example.com/rates", nullptr);
  worksheet_write_url_opt(sheet, 1, 0, "internal:NOTES!C3", nullptr, "see", "the note");
  worksheet_set_tab_color(sheet, 0x00FF00);
  worksheet_autofilter(sheet, 3, 0, 9, 2);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  std::vector<ExcelSheet> definition;
  ASSERT_TRUE(ReadExcelSheets(WriteDefinition("FORMS.XLSX"), definition));
  // One link leads to an address and has a tip, the other leads to a place in the workbook. The
  // first is in the total row and has to follow it from row 3 to row 4; the second is in row 1,
  // above the items, and stays.
  definition[0].Hyperlinks = {{3, 1, "mailto:desk@example.com", "", "ask"}, {1, 2, "", "PACK!A1", ""}};
  definition[0].TabColor = 0xFF0000;
  // The filter covers the item row and the total. The added item row lies inside it, so its last
  // row grows from 3 to 4.
  definition[0].AutoFilter = {2, 1, 3, 2};
  ASSERT_TRUE(WriteExcelSheets(Folder() + "FORMS.XLSX", definition));

  ExcelExportRequest request{Folder() + "FORMS.XLSX", "INV", Folder() + "out.xlsx", {}};
  FakeValues values = Values();
  ASSERT_TRUE(ExportFormToExcel(request, values));
  std::vector<ExcelSheet> written;
  ASSERT_TRUE(ReadExcelSheets(request.OutputFile, written));
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0].Hyperlinks, (std::vector<ExcelHyperlink>{{1, 1, "https://example.com/rates", "", ""},
                                                                {2, 1, "", "NOTES!C3", "the note"}}));
  EXPECT_EQ(TextAt(written[0], 2, 1), "see");
  EXPECT_EQ(written[0].TabColor, 0x00FF00);
  EXPECT_EQ(written[0].AutoFilter, (ExcelMerge{4, 1, 10, 3}));
  // The output workbook had no sheet INV, so the filled one is appended after NOTES.
  const ExcelSheet& inv = written[1];
  EXPECT_EQ(inv.Hyperlinks, (std::vector<ExcelHyperlink>{{1, 2, "", "PACK!A1", ""},
                                                         {4, 1, "mailto:desk@example.com", "", "ask"}}));
  EXPECT_EQ(TextAt(inv, 4, 1), "total");
  EXPECT_EQ(inv.TabColor, 0xFF0000);
  EXPECT_EQ(inv.AutoFilter, (ExcelMerge{2, 1, 4, 2}));
}

// The names the output workbook defines stay, so that the formulas of its
// other sheets still find them; a name of the refilled sheet stays too. So
// do the conditional formats of its other sheets and of the definition.
TEST_F(ExcelExportTest, TheOutputWorkbooksDefinedNamesAndConditionalFormatsStay) {
  lxw_workbook* book = workbook_new(Big5ToUtf8(Folder() + "out.xlsx").c_str());
  lxw_worksheet* inv = workbook_add_worksheet(book, "INV");
  worksheet_write_string(inv, 8, 8, "old", nullptr);
  lxw_worksheet* notes = workbook_add_worksheet(book, "NOTES");
  worksheet_write_number(notes, 0, 0, 3, nullptr);
  worksheet_write_formula(notes, 0, 1, "=Rate*2", nullptr);
  worksheet_write_formula(notes, 0, 2, "=SUM(Items)", nullptr);
  // Four kinds of name: one for a cell of a sheet that is kept, one valid in NOTES only, one that
  // points into the sheet being refilled and one for a constant.
  ASSERT_EQ(workbook_define_name(book, "Rate", "=NOTES!$A$1"), LXW_NO_ERROR);
  ASSERT_EQ(workbook_define_name(book, "NOTES!Local", "=NOTES!$B$1"), LXW_NO_ERROR);
  ASSERT_EQ(workbook_define_name(book, "Items", "=INV!$B$2:$B$9"), LXW_NO_ERROR);
  ASSERT_EQ(workbook_define_name(book, "Ten", "=10"), LXW_NO_ERROR);
  // A workbook stores repeated title rows as a built-in defined name. Here it has to come back
  // through the page setup, and must not appear among the names compared further down.
  worksheet_repeat_rows(notes, 0, 0);
  lxw_format* warn = workbook_add_format(book);
  format_set_bold(warn);
  format_set_font_color(warn, 0xFF0000);
  format_set_bg_color(warn, 0xFFFF00);
  lxw_conditional_format above{};
  above.type = LXW_CONDITIONAL_TYPE_CELL;
  above.criteria = LXW_CONDITIONAL_CRITERIA_BETWEEN;
  above.min_value_string = const_cast<char*>("2");
  above.max_value_string = const_cast<char*>("Rate");
  above.format = warn;
  ASSERT_EQ(worksheet_conditional_format_range(notes, 0, 0, 9, 0, &above), LXW_NO_ERROR);
  lxw_conditional_format formula{};
  formula.type = LXW_CONDITIONAL_TYPE_FORMULA;
  formula.value_string = const_cast<char*>("=$B1>Ten");
  // multi_range replaces the single range handed to the call below, so the rule is read back with
  // two ranges, B1:B5 and D1:D5.
  formula.multi_range = const_cast<char*>("B1:B5 D1:D5");
  formula.stop_if_true = LXW_TRUE;
  formula.format = warn;
  ASSERT_EQ(worksheet_conditional_format_range(notes, 0, 1, 4, 1, &formula), LXW_NO_ERROR);
  lxw_conditional_format text{};
  text.type = LXW_CONDITIONAL_TYPE_TEXT;
  text.criteria = LXW_CONDITIONAL_CRITERIA_TEXT_CONTAINING;
  text.value_string = const_cast<char*>("ok");
  text.format = warn;
  ASSERT_EQ(worksheet_conditional_format_cell(notes, 0, 2, &text), LXW_NO_ERROR);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  std::vector<ExcelSheet> before;
  // The rules are read before the export and checked against what was just defined. Only then can
  // they serve as the expected value for the sheet after the export.
  ASSERT_TRUE(ReadExcelSheets(Folder() + "out.xlsx", before));
  ASSERT_EQ(before.size(), 2u);
  const std::vector<ExcelConditionalFormat>& rules = before[1].ConditionalFormats;
  ASSERT_EQ(rules.size(), 3u);
  EXPECT_EQ(std::vector<std::string>({rules[0].Type, rules[0].Operator, rules[0].Formula1, rules[0].Formula2,
                                      rules[1].Type, rules[1].Formula1, rules[2].Type, rules[2].Text}),
            std::vector<std::string>(
                {"cellIs", "between", "2", "Rate", "expression", "$B1>Ten", "containsText", "ok"}));
  EXPECT_EQ(rules[1].Ranges, (std::vector<ExcelMerge>{{1, 2, 5, 2}, {1, 4, 5, 4}}));
  EXPECT_TRUE(rules[1].StopIfTrue && rules[0].Format.Bold);
  EXPECT_EQ(rules[0].Format.FontColor, 0xFF0000);
  EXPECT_EQ(rules[2].Format, rules[0].Format);
  // The definition's rule goes with its sheet.
  std::vector<ExcelSheet> definition;
  ASSERT_TRUE(ReadExcelSheets(WriteDefinition("FORMS.XLSX"), definition));
  definition[0].ConditionalFormats = {rules[2]};
  // The range is set to A1, above the item row, so the added row does not move it and the
  // definition's rule can be compared unchanged.
  definition[0].ConditionalFormats[0].Ranges = {{1, 1, 1, 1}};
  ASSERT_TRUE(WriteExcelSheets(Folder() + "FORMS.XLSX", definition));

  ExcelExportRequest request{Folder() + "FORMS.XLSX", "INV", Folder() + "out.xlsx", {}};
  FakeValues values = Values();
  ASSERT_TRUE(ExportFormToExcel(request, values));
  std::vector<ExcelSheet> written;
  std::vector<ExcelDefinedName> names;
  ASSERT_TRUE(ReadExcelSheets(request.OutputFile, written, nullptr, true, &names));
  // Sorted by name so that the order in which the workbook lists its names does not matter.
  std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return a.Name < b.Name; });
  // The leading equals sign is not part of what is read. Items still refers to rows 2 to 9
  // although the refilled sheet gained an item row: the output's names are kept as they are, not
  // moved.
  EXPECT_EQ(names, (std::vector<ExcelDefinedName>{{"Items", "", "INV!$B$2:$B$9"},
                                                  {"Local", "NOTES", "NOTES!$B$1"},
                                                  {"Rate", "", "NOTES!$A$1"},
                                                  {"Ten", "", "10"}}));
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[1].Rows[1][2].Formula, "Rate*2");
  EXPECT_EQ(written[1].PageSetup.TitleFirstRow, 1);
  EXPECT_EQ(written[1].ConditionalFormats, rules);
  EXPECT_EQ(written[0].ConditionalFormats, definition[0].ConditionalFormats);
}

TEST_F(ExcelExportTest, TheDefinitionsPageSetupGoesWithItsSheet) {
  std::vector<ExcelSheet> definition;
  ASSERT_TRUE(ReadExcelSheets(WriteDefinition("FORMS.XLSX"), definition));
  ExcelPageSetup& setup = definition[0].PageSetup;
  // The values set here differ from those of a plain setup nearly everywhere, so a field lost on
  // the way through the definition file, the export or the output file shows up in the checks.
  setup.Present = setup.HasMargins = true;
  setup.PaperSize = 8;  // A3
  setup.Landscape = setup.Headings = setup.Gridlines = setup.CenterHorizontally = true;
  setup.Left = 0.25, setup.Right = 0.5, setup.Top = 1, setup.Bottom = 1.25, setup.Header = 0.2,
  setup.Footer = 0.4;
  setup.TitleFirstRow = 1, setup.TitleLastRow = 2, setup.TitleFirstColumn = 1, setup.TitleLastColumn = 2;
  setup.HeaderText = "&C報單"_b5;
  setup.FooterText = "&RPage &P";
  setup.Scale = 75;
  // The scale of 75 is set together with fitting to pages, and both have to survive side by side.
  // A height of 0 pages puts no limit on the length.
  setup.FitToPages = true, setup.PagesWide = 1, setup.PagesTall = 0;
  setup.FirstPageNumber = 3;
  setup.AcrossThenDown = true;
  ASSERT_TRUE(WriteExcelSheets(Folder() + "FORMS.XLSX", definition));
  // The output's other sheet keeps a setup of its own.
  ExcelSheet notes = SheetOf({{1, 1, "keep"}});
  notes.Name = "NOTES";
  // A formula of the other sheet stays a formula.
  notes.Rows[1][2].IsNumber = notes.Rows[2][2].IsNumber = true;
  notes.Rows[1][2].Number = 2;
  notes.Rows[2][2].Number = 6;
  notes.Rows[2][2].Formula = "B1*3";
  notes.LastRow = notes.LastColumn = 2;
  notes.PageSetup.Present = true;
  notes.PageSetup.PaperSize = 9;
  // The title rows of NOTES differ from the definition's rows 1 to 2, so a setup that slipped from
  // one sheet to the other would be noticed.
  notes.PageSetup.TitleFirstRow = notes.PageSetup.TitleLastRow = 3;
  notes.PageSetup.Scale = 80;
  // The output workbook holds only NOTES, so after the export NOTES is still first and INV comes
  // second.
  ASSERT_TRUE(WriteExcelSheets(Folder() + "out.xlsx", {notes}));

  ExcelExportRequest request{Folder() + "FORMS.XLSX", "INV", Folder() + "out.xlsx", {}};
  FakeValues values = Values();
  ASSERT_TRUE(ExportFormToExcel(request, values));
  std::vector<ExcelSheet> written;
  ASSERT_TRUE(ReadExcelSheets(request.OutputFile, written));
  ASSERT_EQ(written.size(), 2u);
  // NOTES must not pick up anything from the definition: no landscape, no title columns, no
  // fitting to pages and no first page number.
  const ExcelPageSetup& kept = written[0].PageSetup;
  EXPECT_EQ(kept.PaperSize, 9);
  EXPECT_FALSE(kept.Landscape);
  EXPECT_EQ(kept.TitleFirstRow, 3);
  EXPECT_EQ(kept.TitleFirstColumn, 0);
  EXPECT_EQ(kept.Scale, 80);
  EXPECT_FALSE(kept.FitToPages || kept.AcrossThenDown);
  EXPECT_EQ(kept.FirstPageNumber, 0);
  const ExcelPageSetup& copied = written[1].PageSetup;
  EXPECT_EQ(copied.PaperSize, 8);
  EXPECT_TRUE(copied.Landscape && copied.Headings && copied.Gridlines && copied.CenterHorizontally);
  EXPECT_FALSE(copied.CenterVertically);
  EXPECT_EQ(std::vector<double>(
                {copied.Left, copied.Right, copied.Top, copied.Bottom, copied.Header, copied.Footer}),
            std::vector<double>({0.25, 0.5, 1, 1.25, 0.2, 0.4}));
  // The title rows come back as 1 to 2 although the items added a row right below them; title rows
  // do not grow with the items.
  EXPECT_EQ(std::vector<int>(
                {copied.TitleFirstRow, copied.TitleLastRow, copied.TitleFirstColumn, copied.TitleLastColumn}),
            std::vector<int>({1, 2, 1, 2}));
  EXPECT_EQ(copied.HeaderText, "&C報單"_b5);
  EXPECT_EQ(copied.FooterText, "&RPage &P");
  // Printed one page wide, as tall as it takes, from page 3 across then down.
  EXPECT_EQ(std::vector<int>({copied.Scale, copied.FitToPages, copied.PagesWide, copied.PagesTall,
                              copied.FirstPageNumber, copied.AcrossThenDown}),
            std::vector<int>({75, 1, 1, 0, 3, 1}));
}

TEST_F(ExcelExportTest, TheDefinitionsLookGoesWithItsSheetAndAddedItemRows) {
  std::vector<ExcelSheet> definition;
  ASSERT_TRUE(ReadExcelSheets(WriteDefinition("FORMS.XLSX"), definition));
  ExcelSheet& inv = definition[0];
  ExcelCellFormat title;
  title.FontName = "Arial";
  title.FontSize = 14;
  title.Bold = true;
  title.Horizontal = "center";
  title.NumberFormat = "#,##0.000";
  ExcelCellFormat item;
  item.BorderBottom = "thin";
  item.BorderBottomColor = 0xFF0000;
  item.Pattern = "solid";
  item.FillColor = 0x00FF00;
  item.Wrap = true;
  inv.Rows[1][1].Format = title;
  inv.Rows[2][1].Format = item;
  inv.Rows[2][3].Format = item;  // a cell with a look and no value
  inv.Merges.push_back({1, 1, 1, 3});
  // This merge lies in the item row and is repeated for the added one, giving B2:C2 and B3:C3. The
  // merge in row 1 stays single.
  inv.Merges.push_back({2, 2, 2, 3});
  inv.ColumnWidths[1] = 30;
  inv.RowHeights[2] = 24;
  // The total row stays hidden below the added item row, and so does a column.
  inv.HiddenRows = {3};
  inv.HiddenColumns = {5};
  // A comment and a validation of the item row go with each added item row;
  // those below move down.
  inv.Comments = {{2, 2, "Ann", "qty", false}, {3, 1, "Ann", "sum", false}};
  ExcelValidation qty;
  qty.Ranges = {{2, 2, 2, 2}};
  qty.Type = "whole";
  qty.Operator = "greaterThan";
  qty.Formula1 = "0";
  // Starts as a copy of qty and differs only in its range, so the two results show purely what the
  // place of a validation does.
  ExcelValidation total = qty;
  total.Ranges = {{3, 2, 3, 2}};
  inv.Validations = {qty, total};
  ASSERT_TRUE(WriteExcelSheets(Folder() + "FORMS.XLSX", definition));

  const ExcelSheet out = ExportedSheet();
  EXPECT_EQ(out.Find(1, 1)->Format, title);
  // The second item went into an added row that looks like the item row;
  // the row below moved down with its merges and heights.
  for (int row : {2, 3}) {
    EXPECT_EQ(out.Find(row, 1)->Format, item) << row;
    ASSERT_NE(out.Find(row, 3), nullptr);
    EXPECT_EQ(out.Find(row, 3)->Format, item) << row;
    EXPECT_EQ(out.RowHeights.at(row), 24) << row;
  }
  EXPECT_EQ(TextAt(out, 3, 1), "A2");
  // The total row had no look of its own, and the look of the item row must not spill into it.
  EXPECT_EQ(out.Find(4, 1)->Format, ExcelCellFormat{});
  // Sorts a copy by first row and column, since the order in which merges are read back is not
  // what is tested.
  std::vector<ExcelMerge> merges = out.Merges;
  std::sort(merges.begin(), merges.end(), [](const ExcelMerge& a, const ExcelMerge& b) {
    return std::tie(a.FirstRow, a.FirstColumn) < std::tie(b.FirstRow, b.FirstColumn);
  });
  EXPECT_EQ(merges, (std::vector<ExcelMerge>{{1, 1, 1, 3}, {2, 2, 2, 3}, {3, 2, 3, 3}}));
  EXPECT_NEAR(out.ColumnWidths.at(1), 30, 0.01);
  EXPECT_EQ(out.HiddenRows, std::set<int>{4});
  EXPECT_EQ(out.HiddenColumns, std::set<int>{5});
  std::vector<std::string> comments;
  // Turns each comment into a text such as "B3:qty", which leaves the author out. Adding the
  // column to 'A' works for single-letter columns, which is enough here.
  for (const ExcelComment& comment : out.Comments)
    comments.push_back(std::string(1, static_cast<char>('A' + comment.Column - 1)) +
                       std::to_string(comment.Row) + ":" + comment.Text);
  std::sort(comments.begin(), comments.end());
  EXPECT_EQ(comments, (std::vector<std::string>{"A4:sum", "B2:qty", "B3:qty"}));
  ASSERT_EQ(out.Validations.size(), 2u);
  // The validation of the item row is not doubled for the added row. Its one range grows from row
  // 2 to rows 2 to 3, and the range of the total moves from row 3 to row 4.
  EXPECT_EQ(out.Validations[0].Ranges, (std::vector<ExcelMerge>{{2, 2, 3, 2}}));
  EXPECT_EQ(out.Validations[1].Ranges, (std::vector<ExcelMerge>{{4, 2, 4, 2}}));
}

// A definition cell written in several fonts reaches the workbook as rich
// text with each piece in its font; a rich cell without codes stays as it was.
TEST_F(ExcelExportTest, PiecesOfACellKeepTheirFontsInTheWorkbook) {
  std::vector<ExcelSheet> definition;
  ASSERT_TRUE(ReadExcelSheets(WriteDefinition("FORMS.XLSX"), definition));
  ExcelSheet& inv = definition[0];
  const ExcelCellFormat bold = FontOf("Arial", true, false, -1), red = FontOf("Times", false, true, 0xFF0000);
  inv.Rows[1][1].Text = "貨名 <5>"_b5;
  // The label 貨名 takes four bytes and its blank one, so the code <5> starts at byte 5. The label
  // does not change its length, and the value starts at 5 as well.
  inv.Rows[1][1].Runs = {{0, bold}, {5, red}};
  inv.Rows[4][4].Text = "NOTE here";
  inv.Rows[4][4].Runs = {{0, red}, {4, bold}};
  inv.LastColumn = 4;
  ASSERT_TRUE(WriteExcelSheets(Folder() + "FORMS.XLSX", definition));
  // Checks that the runs survive writing and reading by themselves, so a failure after the export
  // can be blamed on the conversion.
  std::vector<ExcelSheet> reread;
  ASSERT_TRUE(ReadExcelSheets(Folder() + "FORMS.XLSX", reread));
  EXPECT_EQ(RunFonts(*reread[0].Find(1, 1)), (std::vector<std::string>{"0:bArial", "5:iFF0000Times"}));

  const ExcelSheet out = ExportedSheet();
  EXPECT_EQ(TextAt(out, 1, 1), "貨名 電腦零件"_b5);
  EXPECT_EQ(RunFonts(*out.Find(1, 1)), (std::vector<std::string>{"0:bArial", "5:iFF0000Times"}));
  // The item rows pushed the rich cell without codes down one row.
  EXPECT_EQ(TextAt(out, 5, 4), "NOTE here");
  EXPECT_EQ(RunFonts(*out.Find(5, 4)), (std::vector<std::string>{"0:iFF0000Times", "4:bArial"}));
}

// The same from an old .XLS definition, whose rich texts are shared
// strings with font runs; the second string goes on in a CONTINUE record
// that starts with its option byte again.
TEST_F(ExcelExportTest, PiecesOfACellKeepTheirFontsFromAnOldXlsDefinition) {
  using test::BiffCell;
  using test::BiffWords;
  // Builds one font record. The name follows as its length in characters, a byte 01 and two bytes
  // for each character.
  const auto font = [](unsigned colour, unsigned weight, bool italic, const std::u16string& name) {
    std::string body = BiffWords({200, italic ? 2u : 0u, colour, weight, 0, 0, 0}) +
                       std::string{static_cast<char>(name.size()), '\x01'};
    for (const char16_t c : name) body += BiffWords({c});
    return test::BiffRecord(0x0031, body);
  };
  // Fonts 6 (bold Arial) and 7 (italic red Times): the fifth written font is number 5.
  std::string globals = font(0x7FFF, 700, false, u"Arial") + font(10, 400, true, u"Times");
  std::string first = BiffWords({6}) + '\x09' + BiffWords({2});
  for (const char16_t c : std::u16string(u"貨名 <5>")) first += BiffWords({c});
  // Two runs, each a start and a font number: font 6 from the start and font 7 from character 3.
  // These starts count characters, so 3 becomes byte 5 in the Big5 text, where the two Chinese
  // characters take four bytes.
  first += BiffWords({0, 6, 3, 7});
  // The length says nine characters, but only the four of NOTE follow. The remaining five, "
  // here", stand in the next record, and the runs come after the whole text.
  const std::string second = BiffWords({9}) + '\x08' + BiffWords({2}) + "NOTE";
  globals += test::BiffRecord(0x00FC, BiffWords({2, 0, 2, 0}) + first + second);
  globals += test::BiffRecord(0x003C, '\x00' + std::string(" here") + BiffWords({0, 7, 4, 6}));
  // Each label gives row, column, a format and the number of its shared string, with rows and
  // columns from 0. The first puts string 0 into A1, the second puts string 1 into B3, which the
  // added item row moves to B4.
  const std::string labels = test::BiffRecord(0x00FD, BiffWords({0, 0, 15, 0, 0})) +
                             test::BiffRecord(0x00FD, BiffWords({2, 1, 15, 1, 0}));
  WriteFile("FORMS.XLS", test::BuildBiffWorkbook({{u"inv",
                                                   {{1, 0, BiffCell::Text, u"[2]", 0},
                                                    {1, 1, BiffCell::Text, u"[3]", 0},
                                                    {2, 0, BiffCell::Text, u"total", 0}},
                                                   labels}},
                                                 globals));
  ExcelExportRequest request{Folder() + "FORMS.XLS", "INV", Folder() + "out.xlsx", {}};
  FakeValues values = Values();
  // The message after the check is evaluated only when the export fails, so an empty list of texts
  // does no harm on success.
  ASSERT_TRUE(ExportFormToExcel(request, values)) << ui->Texts().back();
  std::vector<ExcelSheet> written;
  ASSERT_TRUE(ReadExcelSheets(request.OutputFile, written));
  const ExcelSheet& out = written.at(0);
  EXPECT_EQ(TextAt(out, 1, 1), "貨名 電腦零件"_b5);
  EXPECT_EQ(RunFonts(*out.Find(1, 1)), (std::vector<std::string>{"0:bArial", "5:iFF0000Times"}));
  EXPECT_EQ(TextAt(out, 4, 2), "NOTE here");
  EXPECT_EQ(RunFonts(*out.Find(4, 2)), (std::vector<std::string>{"0:iFF0000Times", "4:bArial"}));
}

TEST_F(ExcelExportTest, EachFailureIsToldAndWritesNothing) {
  const std::string definition = WriteDefinition("FORMS.XLSX");
  // The three cases are a definition without a sheet name, a definition file that does not exist
  // and a sheet that the definition lacks. Each has a message of its own, and none may leave an
  // output file behind.
  struct Case {
    std::string definition, sheet, expected;
  } cases[] = {
      {definition, "", "在表單維護中沒有描述對映的 Excel 定義表，\r\n無法轉出 Excel 格式。"},
      {Folder() + "NONE.XLS", "INV", "開啟 " + Big5ToUtf8(Folder()) + "NONE.XLS Excel 檔案失敗。"},
      {definition, "SO", "在 " + Big5ToUtf8(definition) + " 中沒有 SO 工作表！"},
  };
  for (const Case& c : cases) {
    ExcelExportRequest request{c.definition, c.sheet, Folder() + "out.xlsx", {}};
    FakeValues values = Values();
    EXPECT_FALSE(ExportFormToExcel(request, values));
    ASSERT_FALSE(ui->Texts().empty());
    EXPECT_EQ(ui->Texts().back(), c.expected);
    EXPECT_FALSE(std::filesystem::exists(FolderPath() / "out.xlsx"));
  }
  // An output file that is no workbook is not overwritten.
  const std::string broken = WriteFile("broken.xlsx", "not a zip");
  // The definition is good this time, so the message has to name the output file.
  ExcelExportRequest request{definition, "INV", broken, {}};
  FakeValues values = Values();
  EXPECT_FALSE(ExportFormToExcel(request, values));
  EXPECT_EQ(ui->Texts().back(), "開啟 " + Big5ToUtf8(broken) + " Excel 檔案失敗。");
}

TEST_F(ExcelExportTest, AnOldXlsDefinitionFillsTheSameCellsAsItsXlsxTwin) {
  using test::BiffCell;
  const std::string xlsx = WriteDefinition("TWIN.XLSX");
  // The old workbook is built from cells counted from 0, so row 0 and column 0 here is row 1 and
  // column 1 in the XLSX twin.
  const std::string xls =
      WriteFile("FORMS.XLS", test::BuildBiffWorkbook({{u"inv",
                                                       {{0, 0, BiffCell::Text, u"貨名 <5>", 0},
                                                        {1, 0, BiffCell::Text, u"[2]", 0},
                                                        {1, 1, BiffCell::Text, u"[3]", 0},
                                                        {2, 0, BiffCell::Text, u"total", 0},
                                                        {2, 1, BiffCell::Number, {}, 12.5}}},
                                                      {u"PACK", {{0, 0, BiffCell::Text, u"other", 0}}}}));
  std::map<std::string, std::string> filled[2];
  // Numbers the output files out0 and out1. With a shared name the second export would refill the
  // first one's workbook.
  int n = 0;
  for (const std::string& definition : {xlsx, xls}) {
    ExcelExportRequest request{definition, "INV", Folder() + "out" + std::to_string(n) + ".xlsx", {}};
    FakeValues values = Values();
    ASSERT_TRUE(ExportFormToExcel(request, values)) << definition;
    filled[n++] = test::WorkbookCells(Big5ToUtf8(request.OutputFile), 1);
  }
  EXPECT_EQ(filled[0], filled[1]);
  EXPECT_EQ(filled[1].at("A1"), "s:貨名 電腦零件");
  EXPECT_TRUE(ui->Texts().empty());

  // One that cannot be read either way is named.
  const std::string broken = WriteFile("BROKEN.XLS", std::string(600, 'x'));
  // Six hundred times the letter x is neither a zip nor an old workbook, so the reading fails both
  // ways.
  ExcelExportRequest request{broken, "INV", Folder() + "out.xlsx", {}};
  FakeValues values = Values();
  EXPECT_FALSE(ExportFormToExcel(request, values));
  EXPECT_EQ(ui->Texts().back(), "開啟 " + Big5ToUtf8(broken) + " Excel 檔案失敗。");
}

TEST_F(ExcelExportTest, AStoppedExportSavesWhatItWrote) {
  ExcelExportRequest request{WriteDefinition("FORMS.XLSX"), "INV", Folder() + "out.xlsx", {}};
  std::vector<std::string> statuses;
  request.Status = [&](const std::string& text) {
    statuses.push_back(text);
    // Asks for the stop at the status that announces the conversion. The export still reports
    // success, because the interruption leads on to saving: the last status says so, and the
    // workbook exists with its sheet INV.
    return text == " 轉換 Excel 資料中 ..."_b5;
  };
  FakeValues values = Values();
  ASSERT_TRUE(ExportFormToExcel(request, values));
  EXPECT_EQ(statuses.back(), " 使用者中斷，資料存檔中 ..."_b5);
  EXPECT_EQ(test::WorkbookSheetNames(Big5ToUtf8(request.OutputFile)), (std::vector<std::string>{"INV"}));
}

// A definition's pictures, made here by libxlsxwriter as a workbook from
// elsewhere would hold them: read with their cells, offsets, sizes and
// bytes; the filled sheet keeps them, the one below the items moved down
// with the rows the items added.
TEST_F(ExcelExportTest, TheDefinitionsPicturesStayAndMoveWithAddedItemRows) {
  const std::string logo = test::PngImage(40, 20, Qt::red), stamp = test::PngImage(10, 10, Qt::blue);
  const std::string definition = Folder() + "PICS.XLSX";
  lxw_workbook* book = workbook_new(definition.c_str());
  lxw_worksheet* inv = workbook_add_worksheet(book, "INV");
  worksheet_write_string(inv, 0, 0, Big5ToUtf8("貨名 <5>"_b5).c_str(), nullptr);
  worksheet_write_string(inv, 1, 0, "[2]", nullptr);
  worksheet_write_string(inv, 1, 1, "[3]", nullptr);
  worksheet_write_string(inv, 2, 0, "total", nullptr);
  lxw_image_options logoPlace{};
  logoPlace.x_offset = 5;
  logoPlace.y_offset = 3;
  // The picture is 40 by 20 pixels, so scaling by 2 and 1.5 gives the 80 by 30 expected when it is
  // read.
  logoPlace.x_scale = 2;
  logoPlace.y_scale = 1.5;
  logoPlace.description = const_cast<char*>("company logo");
  ASSERT_EQ(worksheet_insert_image_buffer_opt(inv, 0, 1, reinterpret_cast<const unsigned char*>(logo.data()),
                                              logo.size(), &logoPlace),
            LXW_NO_ERROR);
  lxw_image_options stampPlace{};
  // Makes the stamp change its size with its cells. The logo leaves this at the library's default,
  // which moves a picture without resizing it, so both kinds of anchor are tested.
  stampPlace.object_position = LXW_OBJECT_MOVE_AND_SIZE;
  ASSERT_EQ(worksheet_insert_image_buffer_opt(inv, 2, 0, reinterpret_cast<const unsigned char*>(stamp.data()),
                                              stamp.size(), &stampPlace),
            LXW_NO_ERROR);
  lxw_worksheet* pack = workbook_add_worksheet(book, "PACK");
  worksheet_insert_image_buffer(pack, 2, 2, reinterpret_cast<const unsigned char*>(stamp.data()),
                                stamp.size());
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

  // A PNG's resolution is kept in dots per metre, so 96 dpi reads as
  // 96.012 and sizes come out a hundredth of a pixel short.
  const auto expectPictures = [](const std::vector<ExcelPicture>& pictures,
                                 const std::vector<ExcelPicture>& expected) {
    ASSERT_EQ(pictures.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(i);
      // The sizes are compared with a tolerance on a copy and then set to the expected numbers, so
      // that the comparison of the whole record below covers every other field exactly.
      ExcelPicture sized = pictures[i];
      EXPECT_NEAR(sized.Width, expected[i].Width, 0.05);
      EXPECT_NEAR(sized.Height, expected[i].Height, 0.05);
      sized.Width = expected[i].Width;
      sized.Height = expected[i].Height;
      EXPECT_EQ(sized, expected[i]);
    }
  };
  std::vector<ExcelSheet> read;
  ASSERT_TRUE(ReadExcelSheets(definition, read));
  ASSERT_EQ(read.size(), 2u);
  const ExcelPicture logoRead{1, 2, 5, 3, 80, 30, logo, "company logo", ExcelPicture::Anchor::Move};
  // Not constant because the same record serves twice: the stamp is read in row 3 of the
  // definition and expected in row 4 once the items have added a row.
  ExcelPicture stampRead{3, 1, 0, 0, 10, 10, stamp, "", ExcelPicture::Anchor::MoveAndSize};
  expectPictures(read[0].Pictures, {logoRead, stampRead});
  ASSERT_EQ(read[1].Pictures.size(), 1u);
  EXPECT_EQ(read[1].Pictures[0].Row, 3);
  EXPECT_EQ(read[1].Pictures[0].Column, 3);

  ExcelExportRequest request;
  request.DefinitionPath = definition;
  request.SheetName = "inv";
  request.OutputFile = Folder() + "out.xlsx";
  FakeValues values = Values();
  ASSERT_TRUE(ExportFormToExcel(request, values));
  std::vector<ExcelSheet> written;
  ASSERT_TRUE(ReadExcelSheets(request.OutputFile, written));
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].Find(4, 1)->Text, "total");
  stampRead.Row = 4;
  expectPictures(written[0].Pictures, {logoRead, stampRead});
  // The drawing as Excel reads it: the logo's extent in EMU and its bytes.
  pugi::xml_document drawing;
  ASSERT_TRUE(test::ParsePart(Big5ToUtf8(request.OutputFile), "xl/drawings/drawing1.xml", drawing));
  const pugi::xml_node extent =
      drawing.first_child().first_child().child("xdr:pic").child("xdr:spPr").child("a:xfrm").child("a:ext");
  // A pixel at 96 dpi is 914400 / 96 = 9525 EMU, so 80 pixels are 762000. The tolerance of 500 is
  // about a twentieth of a pixel.
  EXPECT_NEAR(extent.attribute("cx").as_int(), 80 * 9525, 500);
  EXPECT_NEAR(extent.attribute("cy").as_int(), 30 * 9525, 500);
  EXPECT_EQ(test::ZipPartText(Big5ToUtf8(request.OutputFile), "xl/media/image1.png"), logo);
}

// An old .XLS definition's pictures, in a drawing split between the
// records of its objects and a drawing group continued over records: read
// at their cells and offsets with the sizes their anchors span, and kept on
// the filled sheet. A picture inside a group is placed where the group's
// units put it; a metafile is left out.
TEST_F(ExcelExportTest, AnOldXlsDefinitionsPicturesAreCarriedOver) {
  using test::BiffCell;
  const std::string logo = test::PngImage(40, 20, Qt::red), dib = test::BiffDib(3, 2);
  std::string column;  // column B 100 pixels wide
  for (unsigned value : {1u, 1u, 3657u, 15u, 0u, 0u})
    column += std::string{char(value & 0xFF), char(value >> 8)};
  std::string row;  // row 1 40 pixels high
  for (unsigned value : {0u, 0u, 2u, 600u, 0u, 0u, 0x0140u, 15u})
    row += std::string{char(value & 0xFF), char(value >> 8)};
  // The anchor's offsets are fractions, 1024 to a column and 256 to a row. The logo starts
  // 256/1024 into the 100 pixel column B, at 25, and 64/256 into the 40 pixel row 1, at 10. It
  // ends halfway into a column of 64 and a row of 17, so it is 75 + 32 = 107 wide and 30 + 8.5 =
  // 38.5 high.
  test::BiffPictureShape logoShape{1, 2, 1, 256, 0, 64, 2, 512, 1, 128, u"company logo", false};
  test::BiffPictureShape stampShape{3, 0, 0, 0, 2, 0, 1, 0, 3, 0, {}, false};
  test::BiffPictureShape metafile{2, 0, 3, 0, 0, 0, 4, 0, 1, 0, {}, false};
  // The group spans C2:D3 (128 by 34 pixels) in units of a tenth of a
  // pixel; its picture takes the lower right quarter, D3 whole.
  test::BiffPictureShape grouped{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}, true, 640, 170, 1280, 340};
  test::BiffPictureShape group{0, 0, 2, 0, 1, 0, 4, 0, 3, 0, {}, false, 0, 0, 1280, 340};
  test::BiffSheet inv{u"inv",
                      {{0, 0, BiffCell::Text, u"貨名 <5>", 0},
                       {1, 0, BiffCell::Text, u"[2]", 0},
                       {1, 1, BiffCell::Text, u"[3]", 0},
                       {2, 0, BiffCell::Text, u"total", 0}},
                      test::BiffRecord(0x007D, column) + test::BiffRecord(0x0208, row) +
                          test::BiffSheetDrawingRecords({logoShape, metafile, grouped, stampShape}, &group)};
  const std::string xls = WriteFile(
      "PICS.XLS", test::BuildBiffWorkbook(
                      {inv}, test::BiffDrawingGroupRecords(
                                 {{0xF01E, logo}, {0xF01A, std::string(80, 'm')}, {0xF01F, dib}}, 100)));
  // The old workbook keeps this picture without a bitmap file header, and the reader has to put
  // one in front. It is 14 bytes long: "BM", the file's size, a zero and the offset 54 where the
  // pixels start, after 14 + 40 bytes of headers. The numbers are written low byte first.
  std::string bmp = "BM";
  for (std::uint32_t value : {14u + static_cast<std::uint32_t>(dib.size()), 0u, 54u})
    for (int i = 0; i < 4; ++i) bmp += static_cast<char>((value >> (8 * i)) & 0xFF);
  bmp += dib;

  const ExcelPicture logoRead{1, 2, 25, 10, 107, 38.5, logo, "company logo"_b5, ExcelPicture::Anchor::Move};
  ExcelPicture stampRead{3, 1, 0, 0, 64, 17, bmp, "", ExcelPicture::Anchor::MoveAndSize};
  const ExcelPicture groupedRead{3, 4, 0, 0, 64, 17, logo, "", ExcelPicture::Anchor::MoveAndSize};
  std::vector<ExcelSheet> read;
  ASSERT_TRUE(ReadLegacyExcelSheets(xls, read));
  ASSERT_EQ(read.size(), 1u);
  // The sizes can be compared exactly here, because they come from the anchors and not from a
  // resolution in the image. The metafile is missing from the list, and the picture of the group
  // comes last although it was passed in before the stamp.
  EXPECT_EQ(read[0].Pictures, (std::vector<ExcelPicture>{logoRead, stampRead, groupedRead}));

  ExcelExportRequest request{xls, "INV", Folder() + "out.xlsx", {}};
  FakeValues values = Values();
  ASSERT_TRUE(ExportFormToExcel(request, values));
  EXPECT_TRUE(ui->Texts().empty());
  std::vector<ExcelSheet> written;
  ASSERT_TRUE(ReadExcelSheets(request.OutputFile, written));
  ASSERT_EQ(written.size(), 1u);
  // Three pictures remain after the export. The logo keeps its column, and the two that began in
  // row 3 are found in row 4.
  ASSERT_EQ(written[0].Pictures.size(), 3u);
  EXPECT_EQ(written[0].Pictures[0].Image, logoRead.Image);
  EXPECT_EQ(written[0].Pictures[0].Column, 2);
  EXPECT_NEAR(written[0].Pictures[0].Width, 107, 0.5);
  EXPECT_EQ(written[0].Pictures[1].Row, 4);
  EXPECT_EQ(written[0].Pictures[1].Anchoring, ExcelPicture::Anchor::MoveAndSize);
  EXPECT_EQ(written[0].Pictures[2].Row, 4);
  EXPECT_EQ(written[0].Pictures[2].Column, 4);
}

}  // namespace
}  // namespace vyr
