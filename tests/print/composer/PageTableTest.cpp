/*
 * Checks the rows a PageTable writes to PrevTempView, how it folds underline rows into their
 * texts, and how it replaces an edited page. PageNo, Font and CombineMark are set on the object
 * and stamped on the rows inserted afterwards, so a test sets them before each insert they
 * concern. Rows() closes the page table, then reads the rows back through a Table of its own.
 * Create starts again with an empty table.
 */
#include "print/composer/PageTable.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class PageTableTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    pages.SetFolder(Folder());
    pages.Create();
  }
  void TearDown() override {
    pages.Remove();
    ProgramTest::TearDown();
  }
  // "page:type:data:seq:style" of each row in key order.
  std::vector<std::string> Rows() {
    pages.Close();
    std::vector<std::string> rows;
    Table table("PrevTempView", Folder());
    table.Open();
    for (table.First(); !table.Eof(); table.Next()) {
      rows.push_back(table.FieldByName("PageNo").AsString() + ":" + table.FieldByName("Type").AsString() +
                     ":" + table.FieldByName("Data").AsString() + ":" + table.FieldByName("Seq").AsString() +
                     ":" + table.FieldByName("FontStyle").AsString());
    }
    return rows;
  }

  // Must stay above pages, whose initializer takes it.
  FixedCellTextMeasurer measurer;
  PageTable pages{measurer};
};

TEST_F(PageTableTest, EqualRowsTakeTheNextSeqUpToNineAndOtherErrorsStopTheRun) {
  // Ten equal rows are inserted: Seq runs from 1 to 9, and the tenth row is dropped without an
  // error.
  for (int i = 0; i < 10; ++i) pages.InsertTextRow("A", kModeText, "X", 10, 20);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0], "1:A:X:1:0");
  EXPECT_EQ(rows[1], "1:A:X:2:0");
  EXPECT_EQ(rows[8], "1:A:X:9:0");

  // A table the rows cannot go into (a required column they never fill).
  const auto db = FindDatabase(Folder());
  // The table is swapped for one with a further required column, so the insert fails for a reason
  // that no higher Seq can cure and has to throw.
  TableDef def = db->Definition("PrevTempView");
  def.Field("Extra", FieldKind::String, 4, true);
  db->DeleteTable("PrevTempView");
  db->CreateTable(def);
  try {
    pages.InsertTextRow("A", kModeText, "Y", 10, 20);
    FAIL() << "no error";
  } catch (const DbError& error) {
    EXPECT_EQ(error.Kind(), DbErrorKind::RequiredMissing);
  }
}

TEST_F(PageTableTest, RowsCarryTheMeasuredSizeTheFontAndTheDataWidthSetting) {
  Global.MaxPreviewData = 12;
  // SetUp has already made a table, so it is made again with the new data width in force.
  pages.Create();
  pages.Font = {"Arial", 12, 0x0000FF, 136, true, false, false, true};
  pages.CombineMark = "E10001";
  pages.PageNo = 2;
  pages.InsertTextRow("A", kModeText, "ABCDEFGHIJKLMNOP", 5, 6);
  // A blank picture name writes no row, which leaves two to count below.
  pages.InsertImageRow(1, 2, "  ", 10, 10);
  pages.InsertImageRow(1, 2, "logo.bmp", 30, 40);
  pages.Close();
  Table table("PrevTempView", Folder());
  table.Open();
  ASSERT_EQ(table.RecordCount(), 2);
  table.First();
  EXPECT_EQ(table.FieldByName("Type").AsString(), "B");
  EXPECT_EQ(table.FieldByName("Data").AsString(), "logo.bmp");
  EXPECT_EQ(table.FieldByName("Width").AsInteger(), 40);
  table.Next();
  // Only the stored text is cut to 12 characters; the width below is still measured on all 16.
  EXPECT_EQ(table.FieldByName("Data").AsString(), "ABCDEFGHIJKL");
  // 16 cells of 8 dots; 20 dots high (ascent and descent) plus a twelfth.
  EXPECT_EQ(table.FieldByName("Width").AsInteger(), 128);
  // 20 + 20 / 12 is 21.67, rounded to 22.
  EXPECT_EQ(table.FieldByName("Height").AsInteger(), 22);
  EXPECT_EQ(table.FieldByName("FontStyle").AsInteger(), kStyleBold | kStyleStrikeOut);
  EXPECT_EQ(table.FieldByName("FontColor").AsInteger(), 0x0000FF);
  EXPECT_EQ(table.FieldByName("CombineID").AsString(), "E10001");
}

TEST_F(PageTableTest, UnderlineRowsFoldOnlyIntoTextsTheyCoverExactly) {
  struct Case {
    std::string Text;
    std::string Line;
    bool Folds;
  };
  const Case cases[] = {
      {"ABCDE", "_____", true},  {"ABC", "_____", false},  {"     ", "_____", false},
      {"ABCDE", "__ __", false}, {"ABCDE", "_____", true},
  };
  int page = 1;
  for (const Case& c : cases) {
    // A page for each case keeps its two rows apart from the other pairs.
    pages.PageNo = page++;
    pages.InsertTextRow("A", kModeFirstGroup, c.Text, 10, 10);
    // The underline row measured as the text is: same width by construction.
    pages.InsertTextRow(c.Line == "__ __" ? "v" : "_", kModeFirstGroup, c.Line, 10, 10);
  }
  // A second text on page 5 at another place keeps its underline row.
  pages.PageNo = 5;
  pages.InsertTextRow("A", kModeText, "ABCDE", 40, 10);
  pages.InsertTextRow("_", kModeText, "____", 40, 10);
  // A fold removes the underline row and gives its text style 4, as on pages 1 and 5. The rest
  // stay: on page 2 the line is wider than ABC, on page 3 the text is blank, on page 4 the line is
  // broken and has type v, and the second line on page 5 is one character short.
  pages.MergeUnderlineRows();
  EXPECT_EQ(Rows(), (std::vector<std::string>{
                        "1:A:ABCDE:1:4", "2:A:ABC:1:0", "2:_:_____:1:0", "3:A:     :1:0", "3:_:_____:1:0",
                        "4:A:ABCDE:1:0", "4:v:__ __:1:0", "5:A:ABCDE:1:4", "5:A:ABCDE:1:0", "5:_:____:1:0"}));
}

TEST_F(PageTableTest, UnderlinesLeftInTheFolderAreMergedByTheNextComposerButNotAfterCreate) {
  pages.InsertTextRow("A", kModeFirstGroup, "ABCDE", 10, 10);
  pages.InsertTextRow("_", kModeFirstGroup, "_____", 10, 10);
  pages.Close();
  // A page table that finds the rows in its folder cannot know they hold no
  // underlines; one that made the table anew knows until it writes one.
  PageTable found{measurer};
  found.SetFolder(Folder());
  found.MergeUnderlineRows();
  // Rows() closes only pages, so this second page table has to be closed here.
  found.Close();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1:A:ABCDE:1:4"}));
  pages.Create();
  pages.InsertTextRow("A", kModeText, "ABCDE", 10, 10);
  // There is no underline to fold yet. This call must not settle the matter for good: the
  // underline written next still has to be folded by the second call.
  pages.MergeUnderlineRows();
  pages.InsertTextRow("_", kModeText, "_____", 10, 10);
  pages.MergeUnderlineRows();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1:A:ABCDE:1:4"}));
}

TEST_F(PageTableTest, SavingAnEditedPageKeepsItsFrameAndOtherPages) {
  for (int page = 1; page <= 2; ++page) {
    pages.PageNo = page;
    pages.InsertPageDescRow({false, 794, 1123, 0, 100, 900, "INVOICE", "Arial", 11});
    pages.CombineMark = "Background";
    pages.InsertImageRow(0, 0, "form.bmp", 1123, 794);
    pages.CombineMark = "E10001";
    pages.InsertTextRow("A", kModeText, "OLD" + std::to_string(page), 10, 10);
  }
  TextComponent moved;
  moved.Text = "NEW";
  moved.Top = 50;
  moved.Font = {"Arial", 10};
  TextComponent hidden = moved;
  hidden.Text = "HIDDEN";
  hidden.Visible = false;
  // Page 1 keeps its V row and the form.bmp row written under Background, while OLD1 gives way to
  // the components passed in. The text that is not visible gets no row, and the stamp is added as
  // a picture row. Page 2 stays as it was.
  pages.SavePageComponents(0, 0, 1, {moved, hidden}, {{"stamp.bmp", 5, 5, 20, 20}});
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1:V:INVOICE:1:900",
                                              "1:B:form.bmp:1:", "1:B:stamp.bmp:1:", "1:A:NEW:1:0",
                                              "2:V:INVOICE:1:900", "2:B:form.bmp:1:", "2:A:OLD2:1:0"}));
}

}  // namespace
}  // namespace vyr
