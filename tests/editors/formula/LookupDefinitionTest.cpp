#include "editors/formula/LookupDefinition.h"

#include <gtest/gtest.h>

#include <array>

#include "editors/BodyFixture.h"
#include "editors/body/RefTableSetup.h"

namespace vyr {
namespace {

class LookupDefinitionTest : public test::BodyFixture {
 protected:
  // Field 3 of body I looks its value up by the key column as written.
  void Define(const std::string& mode, const std::string& table, const std::string& key,
              const std::vector<std::pair<std::string, int>>& pairs) {
    DefineField(3, "X", 20, 0, 0);
    test::SetLookup(*cb22, 3, table, key, pairs, mode);
  }
};

// The key column's marks, cut and second key as the designer writes them.
TEST_F(LookupDefinitionTest, KeyColumnMarksCutAndSecondKey) {
  struct Case {
    const char* written;
    const char* key;
    int match, start, length;
    const char* second;
    char kind;
    int number;
  } cases[] = {
      {"Code", "Code", 0, -1, -1, "", 0, 0},
      {"+CName+", "CName", 3, -1, -1, "", 0, 0},
      {"@Unit", "Unit", 4, -1, -1, "", 0, 0},
      {"Code(3,4)", "Code", 0, 3, 4, "", 0, 0},
      {"Code(x,4)", "Code", 0, -1, 4, "", 0, 0},
      {"Code;Kind<25>", "Code", 0, -1, -1, "Kind", 'E', 25},
      {"Code;Unit[7]", "Code", 0, -1, -1, "Unit", 'I', 7},
      {"Code;Unit[0]", "Code", 0, -1, -1, "", 0, 0},
  };
  for (const Case& c : cases) {
    cb22->EmptyTable();
    Define("X", "Goods.DB", c.written, {});
    const BodyLookupDefinition d = LoadLookupDefinition(*cb22, "I", "F3", "");
    SCOPED_TRACE(c.written);
    EXPECT_EQ(d.Table, "Goods");
    EXPECT_EQ(d.KeyField, c.key);
    EXPECT_EQ(d.MatchMode, c.match);
    EXPECT_EQ(d.SubStart, c.start);
    EXPECT_EQ(d.SubLength, c.length);
    EXPECT_EQ(d.SecondKeyField, c.second);
    EXPECT_EQ(d.SecondKeyKind, c.kind);
    EXPECT_EQ(d.SecondKeyNo, c.number);
  }
}

// "!" skips a pair when the declaration kind contains the text after it,
// "&" uses it only then: one letter covers a family of kinds.
TEST_F(LookupDefinitionTest, TheConditionTextIsLookedForInTheDeclarationKind) {
  struct Case {
    const char *source, *kind;
    bool used;
  };
  const Case cases[] = {
      {"NAME!G", "G3", false},    {"NAME!G1G3", "G3", true}, {"NAME&G", "G3", true},
      {"NAME&G1G3", "G3", false}, {"NAME!G3", "G3", false},  {"NAME&G3", "", false},
  };
  DefineField(3, "X", 20, 0, 0);
  for (const Case& c : cases) {
    test::SetLookup(*cb22, 3, "Goods", "Code", {{c.source, 5}}, "X");
    EXPECT_EQ(!LoadLookupDefinition(*cb22, "I", "F3", c.kind, {}).Pairs.empty(), c.used)
        << c.source << " with kind " << c.kind;
  }
}

// Pairs: conditions on the declaration kind, marks, blocks and empty
// targets; the lower-case mode does not overwrite.
TEST_F(LookupDefinitionTest, PairsByDeclarationKindAndBlocks) {
  Define("x", "[REF]Goods", "Code",
         {{"UNIT&G3", 4}, {"NAME!G3", 5}, {"+Spec", 6}, {"Memo", 0}, {"{Extra}", 0}, {"<CLEAR>", 9}});
  const BlockLineReader block = [](const std::string& name, std::vector<std::string>& lines) {
    if (name != "Extra") return false;
    lines = {"Brand::7", "Model+::8", "bad line", "Zero::0"};
    return true;
  };
  const auto sources = [](const BodyLookupDefinition& d) {
    std::vector<std::string> out;
    for (const auto& p : d.Pairs)
      out.push_back(p.Source + ">" + std::to_string(p.FieldNo) + "/" + std::to_string(p.Mode));
    return out;
  };
  const BodyLookupDefinition g3 = LoadLookupDefinition(*cb22, "I", "F3", "G3", block);
  EXPECT_FALSE(g3.Overwrites());
  EXPECT_EQ(g3.Table, "[REF]Goods");
  EXPECT_EQ(sources(g3),
            (std::vector<std::string>{"UNIT>4/0", "Spec>6/1", "Brand>7/0", "Model>8/2", "<CLEAR>>9/0"}));
  EXPECT_EQ(sources(LoadLookupDefinition(*cb22, "I", "F3", "", block)),
            (std::vector<std::string>{"NAME>5/0", "Spec>6/1", "Brand>7/0", "Model>8/2", "<CLEAR>>9/0"}));
  EXPECT_FALSE(LoadLookupDefinition(*cb22, "I", "F4", "").Defined()) << "no row: mode N";
  // Only "N" stops: a definition whose mode is empty still names its table.
  for (const char* mode : {"N", ""}) {
    cb22->EmptyTable();
    Define(mode, "CCC", "Code", {});
    const BodyLookupDefinition d = LoadLookupDefinition(*cb22, "I", "F3", "");
    EXPECT_EQ(d.Defined(), *mode == 0) << mode;
    EXPECT_EQ(d.Table, *mode == 0 ? "CCC" : "") << mode;
  }
  BodyLookupDefinition cut;
  cut.SubStart = 3;
  cut.SubLength = 4;
  EXPECT_EQ(CutLookupKey(cut, "AB12345"), "1234");
}

// The place of a definition's table: an alias in brackets, a folder before
// the last slash, else the main database; a bracket never closed is no
// alias.
TEST(LookupTablePlaceTest, AliasFolderOrMainDatabase) {
  const std::array<std::array<const char*, 3>, 5> cases = {{
      {"[REF]GOODS", "REF", "GOODS"},
      {"/data/ref/GOODS.DB", "/data/ref/", "GOODS.DB"},
      {"C:\\REF\\GOODS", "C:\\REF\\", "GOODS"},
      {"[REF/GOODS", "[REF/", "GOODS"},
      {"GOODS", "", "GOODS"},
  }};
  for (const auto& [text, database, table] : cases) {
    std::string db, name;
    SplitLookupTablePlace(text, db, name);
    EXPECT_EQ(db + "|" + name, std::string(database) + "|" + table) << text;
  }
}

}  // namespace
}  // namespace vyr
