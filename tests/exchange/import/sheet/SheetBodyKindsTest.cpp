// The body kinds of the sheet reader over one small item table: rows a
// value goes into (free rows, block rows, located items, placeholder rows
// of the "@" carry), heading rows, collected values, joins, copied fields
// and the rows an extracted value adds.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/sheet/SheetReader.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// F1 the item number, F2 the item start, F3 the description (12 wide), F4
// a quantity with its unit on the right, F5 a plain text.
class SheetBodyKindsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.Roles.IV[0] = "F1";
    Global.Roles.IV[1] = "F2";
    Global.Roles.IV[3] = "F3";
    hooks.Install(&ImportReaderHooks::ReadSheet, {});
    InstallSheetReader();
  }
  // Imports the CSV text by the item rules into a fresh folder; the rows of
  // Item with every field trimmed, joined by "|".
  std::vector<std::string> ImportItems(const std::string& csv, const std::string& rules) {
    std::vector<std::string> rows;
    ImportItemsInto(csv, rules, rows);
    return rows;
  }
  void ImportItemsInto(const std::string& csv, const std::string& rules, std::vector<std::string>& rows) {
    const std::string folder = Folder() + "run" + std::to_string(++runs_) + "/";
    std::filesystem::create_directories(ToFsPath(folder));
    test::CreateBodyTable(folder, "Item", "I", {{5}, {10}, {12}, {12, 3}, {10}});
    if (!f5Attribute.empty()) {
      Table cb22d("CB22D", folder);
      cb22d.Open();
      ASSERT_TRUE(cb22d.Locate("FieldNo", {Variant(std::int64_t{5})}));
      cb22d.Edit();
      cb22d.FieldByName("Attribute").SetAsString(f5Attribute);
      cb22d.Post();
    }
    ImportContext context = HeadlessImportContext(folder);
    ImportRequest request{WriteFile("B.CSV", csv),
                          WriteFile("B.DTX", "::TYPE::C\r\n::ITEM::\r\n" + rules + "\r\n::END::\r\n"), true,
                          "", -1};
    std::string message;
    EXPECT_TRUE(ImportByDTXType(context, CheckDTXOptions(request.DtxFile), request, message)) << message;
    Table item("Item", folder);
    item.Open();
    for (item.First(); !item.Eof(); item.Next()) {
      std::string row;
      for (int f = 0; f < item.FieldCount(); ++f) row += (f ? "|" : "") + Trim(item.Fields(f).AsString());
      rows.push_back(row);
    }
  }
  // The Attribute CB22D gives F5 ("A" wraps a long text over rows).
  std::string f5Attribute;
  test::ScopedHooks hooks;
  int runs_ = 0;
};

TEST_F(SheetBodyKindsTest, WhereEachKindWritesItsValue) {
  struct Case {
    const char* Name;
    std::string Csv;
    std::string Rules;
    std::vector<std::string> Rows;
  };
  const Case cases[] = {
      {"a description wider than its field goes on over rows, || breaks",
       "S1,ABCDEF GHIJKL MNOP\r\nS2,AB||CD\r\n",
       "2,1,F\r\n3,2,A",
       {"1|S1|ABCDEF||", "||GHIJKL MNOP||", "2|S2|AB||", "||CD||"}},
      {"Y takes the item's first free row",
       "S1,ABCDEF GHIJKL MNOP,y1\r\n,,y2\r\n",
       "2,1,F\r\n3,2,A\r\n5,3,Y",
       {"1|S1|ABCDEF||y1", "||GHIJKL MNOP||y2", "||||"}},
      {"Z stacks below the line's last value",
       "S1,a,b\r\n",
       "2,1,F\r\n5,2,Z\r\n5,3,Z",
       {"1|S1|||a", "||||b"}},
      {"K writes into the first row of the block",
       "S1,\r\n,\r\n,k\r\n",
       "2,1,F\r\n5,2,K",
       {"1|S1|||k", "||||", "||||"}},
      {"J locates an item and M writes below its text",
       "S1,d1\r\nS2,d2\r\n,,1,more\r\n",
       "2,1,F\r\n3,2,A\r\n1,3,J\r\n3,4,M",
       {"1|S1|d1||", "||more||", "2|S2|d2||", "||||"}},
      {"M without a located item writes nothing", "S1,d1,more\r\n", "2,1,F\r\n3,2,A\r\n3,3,M", {"1|S1|d1||"}},
      {"U puts the unit behind the quantity",
       "S1,12,pcs\r\nS2,5,\r\n",
       "2,1,F\r\n4,2,N\r\n4,3,U",
       {"1|S1||12pcs|", "2|S2||5pcs|"}},
      {"n computes from signed and percent cells",
       "S1,\"(1,200)\",50%\r\n",
       "2,1,F\r\n5,(2.\"*\".3),n",
       {"1|S1|||-600"}},
      {"a quantity after @5 fills the row below the @ row",
       "S1,@5,a\r\n,,b\r\n,12,c\r\n",
       "2,1,F\r\n3,3,A\r\n4,2,N",
       {"1|S1|a|@5|", "||b|12|", "||c||"}},
      // The cell taken leaves its line: the 7 is not read there again.
      {"an @ without a number takes the next line's quantity",
       "S1,@\r\n,7\r\n",
       "2,1,F\r\n4,2,N",
       {"1|S1||@7|", "||||"}},
      {"a bare @ writes nothing and carries nothing",
       "S1,@\r\n,,x\r\n,7\r\n",
       "2,1,F\r\n4,2,N",
       {"1|S1|||", "||||", "|||7|"}},
      {"? marks a quantity of several cartons",
       "S1,1-3,4\r\nS2,5,4\r\n",
       "2,1,F\r\n5,2,C\r\n4,3,?",
       {"1|S1||#4|1-3", "2|S2||4|5"}},
      // The condition on its own field keeps an empty value from ending a row.
      {"a heading value ends its row",
       ",HEAD,x\r\nS1,,y\r\n",
       "2,1,F\r\n3,2,AB,,,,3\r\n5,3,A",
       {"B||HEAD||", "||||x", "1|S1|||y"}},
      {"collected values skip the second and go below the item",
       "S1,v1\r\n,v2\r\n,v3\r\nS2,w\r\n",
       "2,1,F\r\n5,2,A 2,,,,[!2]",
       {"1|S1|||v1", "||||v3", "||||", "2|S2|||w", "||||"}},
      {"a join appends to the marked row above",
       "S1,first\r\n,more\r\n",
       "2,1,F\r\n3,2,A,,,,,,J2",
       {"1|S1|first more||", "||||"}},
      {"an item's values move up to its first row",
       "1,a,\r\n,,7\r\n2,b,\r\n",
       "::ITEMSEPARATOR::1\r\n::ALIGNITEMTOP::YES\r\n1,1\r\n5,2\r\n4,3",
       {"1|||7|a", "2||||b"}},
      {"a new heading key writes its cells as heading rows",
       "GRP A,x1\r\nGRP A,x2\r\nGRP B,x3\r\n",
       "::BMARK::1-1\r\n3,1\r\n5,2",
       {"B||GRP A||", "||||x1", "||||x2", "B||GRP B||", "||||x3"}},
      {"an expression part gathers its column over the item's lines",
       "1,a\r\n,b\r\n2,c\r\n",
       "::ITEMSEPARATOR::1\r\n1,1\r\n5,(2I)",
       {"1||||a b", "||||b", "2||||c"}},
      // A blank kind is no text kind: no wrap over rows, no item start by
      // the separator field.
      {"a blank kind writes the value as it came",
       "S1,ABCDEF GHIJKL MNOP\r\n",
       "2,1,F\r\n3,2",
       {"1|S1|ABCDEF GHIJK||"}},
      {"a blank kind in the separator field starts no item", "X\r\n", "::ITEMSEPARATOR::5\r\n5,1", {"||||X"}},
      {"an A kind in the separator field starts an item", "X\r\n", "::ITEMSEPARATOR::5\r\n5,1,A", {"1||||X"}},
      {"Y on a description keeps to the line's own row",
       "S1\r\n,a\r\n",
       "2,1,F\r\n3,2,Y",
       {"1|S1|||", "||a||"}},
      {"Y on a description moves below a filled row",
       "S1,a,b\r\n",
       "2,1,F\r\n3,2,A\r\n3,3,Y",
       {"1|S1|a||", "||b||"}},
      {"a long Y description starts on the line's own row",
       "S1\r\n,x\r\n,,ABCDEF GHIJKL MNOP\r\n",
       "2,1,F\r\n5,2\r\n3,3,Y",
       {"1|S1|||", "||||x", "||ABCDEF||", "||GHIJKL MNOP||"}},
      {"an item's collected values stay above the next item",
       "S1,\"a\nb\nc\"\r\nS2,x\r\n",
       "2,1,F\r\n5,2,A 2",
       {"1|S1|||a", "||||b", "||||c", "2|S2|||x", "||||"}},
      {"a collected cell's line break starts a new value",
       "S1,\"v1\nv2\"\r\n",
       "2,1,F\r\n5,2,A 2",
       {"1|S1|||v1", "||||v2", "||||"}},
      {"U without a unit gives a fraction the field's unit",
       "S1,0.4,kg\r\nS2,0.4,\r\n",
       "2,1,F\r\n4,2,N\r\n4,3,U",
       {"1|S1||0.4kg|", "2|S2||0.4kg|"}},
      {"a collected B value joins text that stops short of its offset",
       "S1,abc\r\n,xy\r\n",
       "2,1,F\r\n3,2,B 2,,,4",
       {"1|S1|abcxy||", "||||"}},
      {"the blank-cell mark writes the field empty",
       "S1,\"x,y\", " + "[空白]"_b5 + "\r\n",
       "2,1,F\r\n5,2,A\r\n5,3",
       {"1|S1|||"}},
      {"seven dashes end the block, six are text",
       "S1\r\n------\r\n-------\r\nS3\r\n",
       "2,1,F",
       {"1|S1|||", "2|------|||"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ImportItems(c.Csv, c.Rules), c.Rows) << c.Name;
}

TEST_F(SheetBodyKindsTest, ANewItemTakesThePriorItemsFieldsItLeavesEmpty) {
  EXPECT_EQ(ImportItems("1,a\r\n,b\r\n2,\r\n3,c\r\n",
                        "::ITEMSEPARATOR::1\r\n::COPYPRIORFIELD::5\r\n::COPYPRIORFIELD::x\r\n1,1\r\n5,2"),
            (std::vector<std::string>{"1||||a", "||||b", "2||||a", "||||b", "3||||c"}));
}

TEST_F(SheetBodyKindsTest, AnExtractedValueSeparatesTheImportedItems) {
  EXPECT_EQ(
      ImportItems("INV NO:,A12,x\r\nS1\r\nS2\r\nS3\r\n",
                  "::EXTRACTINO::INV NO:\r\n::ADDITIONFIXSTR::NO.\r\n::LINE::2-\r\n2,1,F"),
      (std::vector<std::string>{"1|S1|||", "|||NO.A12|", "2|S2|||", "|||NO.A12|", "3|S3|||", "|||NO.A12|"}));
}

// An item section numbers its own items from 1, a long value wraps over rows
// only in a field whose attribute says so, and the excluded items go only
// where an item separator marks them.
TEST_F(SheetBodyKindsTest, ItemNumbersWrapsAndExclusionsOfABodyBlock) {
  EXPECT_EQ(
      ImportItems("S1\r\nS2\r\nS3\r\n", "::LINE::1-2\r\n2,1,F\r\n::END::\r\n::ITEM::\r\n::LINE::3\r\n2,1,F"),
      (std::vector<std::string>{"1|S1|||", "2|S2|||", "1|S3|||"}));
  struct Case {
    const char* Name;
    std::string Attribute;
    std::string Csv;
    std::string Rules;
    std::vector<std::string> Rows;
  };
  const Case cases[] = {
      {"attribute A wraps", "A", "S1,ABCDEFGHIJ KLM\r\n", "2,1,F\r\n5,2,A", {"1|S1|||ABCDEFGHIJ", "||||KLM"}},
      {"attribute R keeps one row", "R", "S1,ABCDEFGHIJ KLM\r\n", "2,1,F\r\n5,2,A", {"1|S1|||ABCDEFGHIJ"}},
      {"an excluded item goes with its rows",
       "",
       "1,7\r\n,a\r\n2,8\r\n",
       "::ITEMSEPARATOR::1\r\n::EXCLUDEFIELD::5\r\n::EXCLUDEVALUE::7\r\n1,1\r\n5,2",
       {"2||||8"}},
      {"no exclusion without a separator",
       "",
       "1,X\r\n2,Y\r\n",
       "::EXCLUDEFIELD::5\r\n::EXCLUDETOKEN::X\r\n1,1\r\n5,2",
       {"1||||X", "2||||Y"}},
  };
  for (const Case& c : cases) {
    f5Attribute = c.Attribute;
    EXPECT_EQ(ImportItems(c.Csv, c.Rules), c.Rows) << c.Name;
  }
}

}  // namespace
}  // namespace vyr
