#include <gtest/gtest.h>

#include <memory>

#include "common/Global.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/readers/NLReader.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/text/TextCodec.h"
#include "support/ScriptedUiPort.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class NLBodyRowsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    auto db = FindDatabase(Folder());
    db->CreateTable(datafile::CB22DDefinition());
    db->CreateTable(datafile::EntryDefinition());
    TableDef item;
    item.Name = "Item";
    Table cb22d("CB22D", Folder());
    cb22d.Open();
    // F1 item number, F2 description (10), F3 quantity (8, 2 decimals), F4 amount (9), F5 unit (3).
    const struct {
      int No, Length, Decimal, UnitLength;
    } fields[] = {{1, 5, 0, 0}, {2, 10, 0, 0}, {3, 8, 2, 0}, {4, 9, 0, 0}, {5, 10, 0, 3}};
    for (const auto& f : fields) {
      cb22d.Append();
      cb22d.FieldByName("Type").SetAsString("I");
      cb22d.FieldByName("FieldNo").SetAsInteger(f.No);
      cb22d.FieldByName("FieldLength").SetAsInteger(f.Length);
      cb22d.FieldByName("Decimal").SetAsInteger(f.Decimal);
      cb22d.FieldByName("UnitLength").SetAsInteger(f.UnitLength);
      cb22d.Post();
      item.Field("F" + std::to_string(f.No), FieldKind::String, f.Length);
    }
    item.Field("F999", FieldKind::String, 5);
    db->CreateTable(item);
    Global.Roles.IV[0] = "F1";
    Global.Roles.IV[4] = "F4";
    context = HeadlessImportContext(Folder());
  }
  void Run(const std::string& source, const std::string& dtx) {
    WriteFile("IN.TXT", source);
    WriteFile("IN.DTX", dtx);
    NLReader reader(context);
    reader.BeginReadNL();
    reader.RunReadNL(Folder() + "IN.TXT", Folder() + "IN.DTX");
    reader.EndReadNL();
  }
  std::vector<std::string> Rows() {
    Table item("Item", Folder());
    item.Open();
    std::vector<std::string> rows;
    for (item.First(); !item.Eof(); item.Next()) {
      std::string row;
      for (int f = 0; f < 5; ++f) row += (f ? "|" : "") + item.Fields(f).AsString();
      rows.push_back(row);
    }
    return rows;
  }
  // A packing table: F1 the row mark (5), F2 the carton number (10), F3 a text (8).
  void MakePacking() {
    TableDef def;
    def.Name = "Packing";
    def.Field("F1", FieldKind::String, 5)
        .Field("F2", FieldKind::String, 10)
        .Field("F3", FieldKind::String, 8);
    FindDatabase(Folder())->CreateTable(def);
    Table cb22d("CB22D", Folder());
    cb22d.Open();
    for (int no : {1, 2, 3}) {
      cb22d.Append();
      cb22d.FieldByName("Type").SetAsString("P");
      cb22d.FieldByName("FieldNo").SetAsInteger(no);
      cb22d.FieldByName("FieldLength").SetAsInteger(no == 1 ? 5 : no == 2 ? 10 : 8);
      cb22d.Post();
    }
    Global.Roles.PK[0] = "F1";
    Global.Roles.PK[1] = "F2";
  }
  std::vector<std::string> PackingRows() { return test::FirstColumns(Folder(), "Packing"); }
  ImportContext context;
};

// A source line: the data id, a description from column 4 and a quantity
// and unit from column 29.
std::string Line(const std::string& id, const std::string& description, const std::string& tail) {
  std::string line = id + " " + description;
  line.resize(28, ' ');
  return line + tail + "\r\n";
}

TEST_F(NLBodyRowsTest, LinesBecomeNumberedItemsWithWrappedDescriptions) {
  Run(Line("I1", "BAG OF RICE 包稅 GRAIN"_b5, "1234PCS") + Line("I1", "PEN", "0200SET") +
          Line("X9", "NOT AN ITEM", "0100PCS"),
      "::UNIT::\r\nSET=>ST\r\n::END::\r\n::ITEM::\r\n::PASS::NO\r\n<2>,4,25,,W\r\n<3>,29,4,2,N\r\n"
      "<5>,33,3,,U\r\n::END::\r\n");
  // The width item 2 of the quantity gives two implied decimals; the
  // description is cut after blanks and never inside a character.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"    1|BAG OF|   12.34||", "|RICE 包稅|||"_b5, "|GRAIN|||",
                                              "    2|PEN|    2.00||"}));
}

// A wrapped description followed by rules that go back to the line's first
// row, add to a cell, wrap a second column, put a value into a new row or
// keep blank pieces: the rows are those written one by one.
TEST_F(NLBodyRowsTest, WrappedRowsAndTheRulesAfterThem) {
  const std::string source = Line("I1", "BAG OF RICE 包稅 GRAIN"_b5, "1234PCS") +
                             Line("I1", "PEN", "0200SET") + Line("I1", "LONG BLUE INK PEN REFILL", "0300PCS");
  const struct {
    const char* Rules;
    std::vector<std::string> Rows;
  } cases[] = {
      {"<2>,4,25,,W\r\n",
       {"|BAG OF|||", "|RICE 包稅|||"_b5, "|GRAIN|||", "|PEN|||", "|LONG BLUE|||", "|INK PEN|||",
        "|REFILL|||"}},
      {"<2>,4,25,,W\r\n<3>,29,4,2,N\r\n<4>,33,3\r\n",
       {"    1|BAG OF|   12.34|PCS|", "|RICE 包稅|||"_b5, "|GRAIN|||", "    2|PEN|    2.00|SET|",
        "    3|LONG BLUE|    3.00|PCS|", "|INK PEN|||", "|REFILL|||"}},
      {"<2>,4,25,,W\r\n<4>,4,25,,W\r\n<3>,29,4,2,N\r\n",
       {"    1|BAG OF|   12.34|BAG OF|", "|RICE 包稅||RICE 包稅|"_b5, "|GRAIN||GRAIN|",
        "    2|PEN|    2.00|PEN|", "    3|LONG BLUE|    3.00|LONG BLUE|", "|INK PEN||INK PEN|",
        "|REFILL||REFILL|"}},
      {"<2>,4,25,,W\r\n<3>,29,4,,P\r\n<4>,29,4,,N\r\n",
       {"    1|BAG OF|1,234.00|    1,234|", "|RICE 包稅|||"_b5, "|GRAIN|||", "    2|PEN|  200.00|      200|",
        "    3|LONG BLUE|  300.00|      300|", "|INK PEN|||", "|REFILL|||"}},
      {"<2>,4,25,,W\r\n<4>,29,4,,Z\r\n<3>,29,4,2,N\r\n",
       {"    1|BAG OF|   12.34|1234|", "|RICE 包稅|||"_b5, "|GRAIN|||", "    2|PEN|    2.00|0200|",
        "    3|LONG BLUE|    3.00|0300|", "|INK PEN|||", "|REFILL|||"}},
      {"::TRIM::NO\r\n<2>,4,25,,W\r\n<3>,29,4,2,N\r\n<5>,33,3,,U\r\n",
       {"    1|BAG OF|   12.34||", "|RICE 包稅|||"_b5, "|GRAIN|||", "    2|PEN|    2.00||",
        "    3|LONG BLUE|    3.00||", "|INK PEN|||", "|REFILL|||"}},
      // The table has no F6: its pieces leave no text and take no rows.
      {"<6>,4,25,,W\r\n<3>,29,4,2,N\r\n", {"    1||   12.34||", "    2||    2.00||", "    3||    3.00||"}},
      {"::ADDSPACELINE::YES\r\n<2>,4,25,,W\r\n<3>,29,4,2,N\r\n",
       {"    1|BAG OF|   12.34||", "|RICE 包稅|||"_b5, "|GRAIN|||", "||||", "    2|PEN|    2.00||", "||||",
        "    3|LONG BLUE|    3.00||", "|INK PEN|||", "|REFILL|||", "||||"}},
  };
  for (const auto& c : cases) {
    Table("Item", Folder()).EmptyTable();
    Run(source, std::string("::ITEM::\r\n::PASS::NO\r\n") + c.Rules + "::END::\r\n");
    EXPECT_EQ(Rows(), c.Rows) << c.Rules;
  }
}

// Each chunk of the rule's width, and each line a wrap forced (a token word,
// "||"), starts a row of its own.
TEST_F(NLBodyRowsTest, ChunksAndForcedLinesKeepTheirOwnRows) {
  const struct {
    const char* Description;
    const char* Rules;
    std::vector<std::string> Rows;
  } cases[] = {
      {"ABCDEFGHIJKL", "<2>,4,12,5", {"|ABCDE|||", "|FGHIJ|||", "|KL|||"}},
      {"RED MADE IN TAIWAN",
       "::TOKENSTART::\r\nMADE\r\n::TOKENEND::\r\n<2>,4,20,,W",
       {"|RED|||", "|MADE IN|||", "|TAIWAN|||"}},
      {"PEN||BLUE INK", "<2>,4,20,,W", {"|PEN|||", "|BLUE INK|||"}},
      // A field as wide as its first line takes the whole line.
      {"LONG BLUE INK PEN REFILL", "<4>,4,25,,W", {"|||LONG BLUE|", "|||INK PEN|", "|||REFILL|"}},
  };
  for (const auto& c : cases) {
    Table("Item", Folder()).EmptyTable();
    Run(Line("I1", c.Description, ""), std::string("::ITEM::\r\n") + c.Rules + "\r\n::END::\r\n");
    EXPECT_EQ(Rows(), c.Rows) << c.Description;
  }
}

TEST_F(NLBodyRowsTest, TheWidthItemOfANumberGivesItsImpliedDecimals) {
  // The point goes before the width's last characters of the rule's four
  // columns, before all of them when the width is as wide or wider.
  const struct {
    const char* Rule;
    const char* Quantity;
  } cases[] = {{"<3>,29,4,2,N", "   12.34"},
               {"<3>,29,4,4,N", "    0.12"},
               {"<3>,29,4,6,N", "    0.12"},
               {"<3>,29,4,,N", "1,234.00"}};
  for (const auto& c : cases) {
    Table("Item", Folder()).EmptyTable();
    Run(Line("I1", "PEN", "1234"), std::string("::ITEM::\r\n<2>,4,5\r\n") + c.Rule + "\r\n::END::\r\n");
    EXPECT_EQ(Rows(), (std::vector<std::string>{std::string("    1|PEN|") + c.Quantity + "||"})) << c.Rule;
  }
}

TEST_F(NLBodyRowsTest, AMissingKeyColumnIsReportedOncePerSection) {
  auto port = std::make_shared<test::ScriptedUiPort>();
  InstallUiPort(port);
  const std::string section = "::ITEM::\r\n<9>,4,3,,J\r\n<2>,4,5\r\n::END::\r\n";
  Run(Line("I1", "PEN", "") + Line("I1", "INK", ""), section + section);
  InstallUiPort(nullptr);
  EXPECT_EQ(port->Texts(), (std::vector<std::string>(2, "主表單沒有定義 F9 的欄位 !")));
}

TEST_F(NLBodyRowsTest, TotalLinesComeInTheSecondPassBelowTheirUnderline) {
  Run(Line("I1", "PEN", "0200") + Line("I1", "INK", "0300") + Line("I1", "TOTAL   +", "0500"),
      "::ITEM::\r\n<5>,12,1,,+\r\n<2>,4,5\r\n<3>,29,4,,N\r\n::END::\r\n");
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"    1|PEN|  200.00||", "    2|INK|  300.00||", "T|||---------|",
                                      "T||||", "T|TOTAL|  500.00||T", "T|||vvvvvvvvv|"}));
}

TEST_F(NLBodyRowsTest, TotalAmountsOfTheSecondPassCarryTheirSign) {
  // F4 is the total-amount column: in the second pass its numbers begin with
  // "+" or "-" in place of their first blank; the first pass writes them plain.
  Run(Line("I1", "PEN", "0200") + Line("I1", "TOTAL   +", "0500") + Line("I1", "LESS    +", "-030"),
      "::ITEM::\r\n<5>,12,1,,+\r\n<2>,4,5\r\n<4>,29,4,,N\r\n::END::\r\n");
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"    1|PEN||      200|", "T|||---------|", "T||||",
                                      "T|TOTAL||+     500|T", "T|LESS||-      30|T", "T|||vvvvvvvvv|"}));
}

TEST_F(NLBodyRowsTest, AmpersandTotalsAreUnderlinedOverTheirColumns) {
  // The "&" line comes in the second pass; its block gets dashes over the
  // columns of the total row and v marks under the last values above.
  Run(Line("I1", "PEN", "0200") + Line("I1", "INK", "0300") + Line("I1", "SUM     &", "0500"),
      "::ITEM::\r\n<5>,12,1,,&\r\n<2>,4,5\r\n<3>,29,4,,N\r\n::END::\r\n");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"    1|PEN|  200.00||", "    2|INK|  300.00||",
                                              "T|----------|--------||----------", "T|SUM|  500.00||T",
                                              "T|vvvvvvvvvv|vvvvvvvv||vvvvvvvvvv"}));
}

// The table's last column is noted like the others: v marks under its last
// value, but no dashes.
TEST_F(NLBodyRowsTest, TheLastColumnOfATotalBlockGetsVMarksButNoDashes) {
  {
    Table cb22d("CB22D", Folder());
    cb22d.Open();
    cb22d.Append();
    cb22d.FieldByName("Type").SetAsString("I");
    cb22d.FieldByName("FieldNo").SetAsInteger(999);
    cb22d.FieldByName("FieldLength").SetAsInteger(5);
    cb22d.Post();
  }
  Run(Line("I1", "PEN", "0200") + Line("I1", "SUM     &", "0500"),
      "::ITEM::\r\n<5>,12,1,,&\r\n<2>,4,5\r\n<999>,29,4\r\n::END::\r\n");
  Table item("Item", Folder());
  item.Open();
  std::vector<std::string> last;
  for (item.First(); !item.Eof(); item.Next())
    last.push_back(item.FieldByName("F1").AsString() + "|" + item.FieldByName("F999").AsString());
  EXPECT_EQ(last, (std::vector<std::string>{"    1|0200", "T|", "T|0500", "T|vvvvv"}));
}

// Records each progress report as "kind:done/total".
class ProgressRecorder : public HeadlessUiPort {
 public:
  bool Progress(std::int64_t done, std::int64_t total, const std::string& text) override {
    Steps.push_back(text + ":" + std::to_string(done) + "/" + std::to_string(total));
    return true;
  }
  std::vector<std::string> Steps;
};

TEST_F(NLBodyRowsTest, TheHeaderAndEachItemPassStepTheirBarOncePerLineOfTheRange) {
  auto port = std::make_shared<ProgressRecorder>();
  InstallUiPort(port);
  // Three source lines: the header takes lines 2 to 3, the items all lines
  // in two passes (the total sign asks for the second).
  Run(Line("I1", "PEN", "0200") + Line("I1", "INK", "0300") + Line("I1", "TOTAL   +", "0500"),
      "::ENTRY::\r\n::LINE::2-3\r\n<20>,1,2\r\n::END::\r\n"
      "::ITEM::\r\n<5>,12,1,,+\r\n<2>,4,5\r\n::END::\r\n");
  InstallUiPort(nullptr);
  EXPECT_EQ(port->Steps, (std::vector<std::string>{"E:0/3", "E:1/3", "E:2/3", "I:0/3", "I:1/3", "I:2/3",
                                                   "I:3/3", "I:0/3", "I:1/3", "I:2/3", "I:3/3"}));
}

TEST_F(NLBodyRowsTest, AHostileNameFromAnItemLineStaysInTheTargetFolder) {
  Run("../../etc/pa ss\r\n", "::ITEM::\r\n::DATAID::ALL\r\n[FN],1,20\r\n<2>,1,5\r\n::END::\r\n");
  EXPECT_FALSE(context.NewDataFileName.empty());
  EXPECT_EQ(context.NewDataFileName.find('/'), std::string::npos);
  EXPECT_EQ(context.NewDataFilePath, Folder() + context.NewDataFileName + ".DBD");
}

TEST_F(NLBodyRowsTest, DerbyLaysContinuationLinesOverTheRecord) {
  Run("I1 PEN\r\n       BLUE\r\nI1 INK\r\n", "::ITEM::\r\n::DERBY::\r\n<2>,4,10\r\n::END::\r\n");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"    1|PEN BLUE|||", "||||", "    2|INK|||", "||||"}));
}

TEST_F(NLBodyRowsTest, KeysSameTextAndNewRowsForFilledColumns) {
  // J keys a line to item 1; K writes a text met again only once; Z puts a
  // value into a new row appended to the table when its column already holds
  // text.
  Run(Line("I1", "PEN", "0200") + Line("I1", "INK", "0300") + Line("I2", "1 BLUE", "") +
          Line("I2", "1 RED", ""),
      "::ITEM::\r\n::DATAID::I1\r\n<2>,4,5\r\n<3>,29,4,,N\r\n::DATAID::I2\r\n<1>,4,1,,J\r\n"
      "<2>,6,5,,Z\r\n<4>,1,2,,KA\r\n::END::\r\n");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"    1|PEN|  200.00|I2|", "    2|INK|  300.00||", "|BLUE|||",
                                              "|RED|||"}));
  // The row a Z value leaves for a new row is numbered all the same.
  Table("Item", Folder()).EmptyTable();
  Run(Line("I1", "PEN", ""), "::ITEM::\r\n<2>,4,25,,W\r\n<2>,4,3,,Z\r\n::END::\r\n");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"    1|PEN|||", "|PEN|||"}));
}

TEST_F(NLBodyRowsTest, TheDataIdSelectsTheLinesItBegins) {
  const std::string source = Line("I1", "PEN", "") + Line("X9", "INK", "") + Line("I1", "CAP", "");
  const struct {
    const char* DataId;
    std::vector<std::string> Rows;
  } cases[] = {{"I1", {"    1|PEN|||", "    2|CAP|||"}},
               {"all", {"    1|PEN|||", "    2|INK|||", "    3|CAP|||"}},
               {"", {"    1|PEN|||", "    2|INK|||", "    3|CAP|||"}},
               {"Q", {}}};
  for (const auto& c : cases) {
    Table("Item", Folder()).EmptyTable();
    Run(source, std::string("::ITEM::\r\n::DATAID::") + c.DataId + "\r\n<2>,4,5\r\n::END::\r\n");
    EXPECT_EQ(Rows(), c.Rows) << c.DataId;
  }
}

TEST_F(NLBodyRowsTest, MModeImportsEachLineOnItsOwnAndUnendedSectionsNotAtAll) {
  context.MMode = true;
  Run(Line("I1", "PEN", "") + Line("I1", "INK", "") + Line("I1", "CAP", ""),
      "::ITEM::\r\n<2>,4,5\r\n::END::\r\n::ITEM::\r\n<3>,4,5\r\n");
  // Every line is a source of its own, so each starts at item 1.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"    1|PEN|||", "    1|INK|||", "    1|CAP|||"}));
}

TEST_F(NLBodyRowsTest, RowsTheSaveWouldDropAreReported) {
  // An item whose every column but the item number stays empty at the end of
  // the table, and a body type whose only column is the item number.
  TableDef body;
  body.Name = "Body";
  body.Field("F1", FieldKind::String, 5);
  FindDatabase(Folder())->CreateTable(body);
  Table rows("Body", Folder());
  rows.Open();
  rows.Append();
  rows.FieldByName("F1").SetAsString("    1");
  rows.Post();
  Run(Line("I1", "PEN", "0200"), "::ITEM::\r\n<2>,4,5\r\n::END::\r\n");
  EXPECT_EQ(context.DroppedRows, (std::vector<std::string>{"Body:1"}));
  Table item("Item", Folder());
  item.Open();
  for (const char* number : {"    2", "", "    3"}) {
    item.Append();
    item.FieldByName("F1").SetAsString(number);
    item.Post();
  }
  EXPECT_EQ(FindRowsTheSaveDrops(Folder()), (std::vector<std::string>{"Item:2", "Item:3", "Body:1"}));
}

TEST_F(NLBodyRowsTest, PackingRangesAreWrittenOnceUnlessSameCartonIsOn) {
  MakePacking();
  const std::string source = "P1  1  5BOX\r\nP1  1  5BAG\r\n";
  for (const char* same : {"NO", "YES"}) {
    SCOPED_TRACE(same);
    context = HeadlessImportContext(Folder());
    context.Empty.Set('P', true);
    Run(source, std::string("::PACKING::\r\n::SAMECARTON::") + same +
                    "\r\n<2>,3,3,,S\r\n<2>,6,3,,E\r\n<3>,9,3,,A\r\n::END::\r\n");
    if (std::string(same) == "NO")
      EXPECT_EQ(PackingRows(), (std::vector<std::string>{"    1|       1-5|BOX", "||BAG"}));
    else
      EXPECT_EQ(PackingRows(), (std::vector<std::string>{"    1|       1-5|BOX", "    2|       1-5|BAG"}));
  }
}

TEST_F(NLBodyRowsTest, PackingRowsOfOnePieceHeadingsAndKeyedLines) {
  MakePacking();
  struct Case {
    const char* Source;
    const char* Rules;
    std::vector<std::string> Rows;
  } cases[] = {
      // A text cut into one piece for cartons 1 to 5 gets an empty row under
      // it; one carton does not.
      {"P1  1  5BOX\r\nP1  6  6CAP\r\n",
       "<2>,3,3,,S\r\n<2>,6,3,,E\r\n<3>,9,12,,W\r\n",
       {"    1|       1-5|BOX", "||", "    2|         6|CAP"}},
      // A heading (marked B) ends on its own row and the carton after it is counted as
      // the first.
      {"HEAD  12\r\n", "::DATAID::ALL\r\n<3>,1,4,,WB\r\n<2>,6,3,,C\r\n", {"B||HEAD", "    1|        12|"}},
      // A line keyed to carton row 1 writes there and leaves an empty row at
      // the end of the list.
      {"P1  1  5BOX\r\n 1      RED\r\n",
       "::DATAID::ALL\r\n<1>,1,2,,J\r\n<2>,3,3,,S\r\n<2>,6,3,,E\r\n<3>,9,3,,A\r\n",
       {"    1|       1-5|RED", "||"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Source);
    context = HeadlessImportContext(Folder());
    context.Empty.Set('P', true);
    Run(c.Source, std::string("::PACKING::\r\n") + c.Rules + "::END::\r\n");
    EXPECT_EQ(PackingRows(), c.Rows);
  }
}

TEST_F(NLBodyRowsTest, PackingUnitsKeepTheQuantitysPrefix) {
  MakePacking();
  {
    // F3 of the packing list carries a unit of three characters.
    Table cb22d("CB22D", Folder());
    cb22d.Open();
    for (cb22d.First(); !cb22d.Eof(); cb22d.Next())
      if (cb22d.FieldByName("Type").AsString() == "P" && cb22d.FieldByName("FieldNo").AsInteger() == 3) {
        cb22d.Edit();
        cb22d.FieldByName("UnitLength").SetAsInteger(3);
        cb22d.Post();
      }
  }
  const struct {
    const char* Rule;
    const char* Text;
  } cases[] = {{"<3>,6,3,,#", "  #12CTN"}, {"<3>,6,3,,N", "   12CTN"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rule);
    context = HeadlessImportContext(Folder());
    context.Empty.Set('P', true);
    Run("P1  1-12CTN\r\n",
        std::string("::PACKING::\r\n<2>,3,3,,C\r\n") + c.Rule + "\r\n<3>,9,3,,U\r\n::END::\r\n");
    EXPECT_EQ(PackingRows(), (std::vector<std::string>{std::string("    1|         1|") + c.Text}));
  }
}

class MovePOInvoiceNumbersTest : public test::ProgramTest {};

TEST_F(MovePOInvoiceNumbersTest, TheSecondListingGivesItsInvoicesToTheFirst) {
  const std::string folder = Folder();
  TableDef def;
  def.Name = "Item";
  for (const char* name : {"F1", "F4", "F900", "F901"}) def.Field(name, FieldKind::String, 12);
  FindDatabase(folder)->CreateTable(def);
  {
    Table item("Item", folder);
    item.Open();
    const std::vector<std::vector<std::string>> rows = {
        {"1", "PEN", "", ""}, {"", "PO.111", "", ""}, {"2", "INK", "", ""},  {"", "", "", "PO.222"},
        {"", "", "", ""},     {"1", "", "INV-A", ""}, {"2", "", "INV-B", ""}};
    for (const auto& row : rows) {
      item.Append();
      for (int f = 0; f < 4; ++f) item.Fields(f).SetAsString(row[static_cast<std::size_t>(f)]);
      item.Post();
    }
  }
  MovePOInvoiceNumbers(folder);
  Table item("Item", folder);
  item.Open();
  std::vector<std::string> rows;
  for (item.First(); !item.Eof(); item.Next()) {
    std::string row;
    for (int f = 0; f < 4; ++f) row += (f ? "|" : "") + item.Fields(f).AsString();
    rows.push_back(row);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"1|PEN|INV-A|", "|INV.INV-A||", "|PO.111||", "2|INK|INV-B|",
                                            "|||INV.INV-B", "|||PO.222"}));
}

}  // namespace
}  // namespace vyr
