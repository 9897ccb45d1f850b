// Searching and replacing in a small body: the next hit in the same row,
// the wrap to the top, the checked fields, the replace scopes and the
// shortening of tariff codes.
#include "editors/body/BodySearch.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

class BodySearchTest : public test::BodyFixture {
 protected:
  std::string Column(int fieldNo) {
    std::string values;
    for (int row = 1; row <= item->RecordCount(); ++row)
      values += (row > 1 ? "|" : "") + Trim(At(row, fieldNo));
    return values;
  }
};

TEST_F(BodySearchTest, FindsNextHitInTheRowThenBelowAndWrapsOnce) {
  AddRows({{"1", "bolt", "nut"}, {"2", "Screw", "BOLT"}, {"3", "washer", "x"}});
  BodySearchState state;
  // Case is ignored; the first hit is row 1's F2 (field index 1).
  EXPECT_EQ(SearchBody(*editor, state, {{true}, "BOLT", false}), 1);
  EXPECT_EQ(item->RecNo(), 1);
  // Going on: row 2's F3, then wrapping to row 1 again.
  EXPECT_EQ(SearchBody(*editor, state, {{true}, "BOLT", true}), 2);
  EXPECT_EQ(item->RecNo(), 2);
  EXPECT_EQ(SearchBody(*editor, state, {{true}, "BOLT", true}), 1);
  EXPECT_EQ(item->RecNo(), 1);
  // Only F3 checked (entry 3): row 2. Another text starts at the top.
  EXPECT_EQ(SearchBody(*editor, state, {{false, false, false, true}, "bolt", true}), 2);
  EXPECT_EQ(item->RecNo(), 2);
  EXPECT_FALSE(state.Next);
  // Not found: the message, the cursor back on its row.
  EXPECT_EQ(SearchBody(*editor, state, {{true}, "rivet", false}), -1);
  EXPECT_EQ(item->RecNo(), 2);
  ASSERT_EQ(ui->Texts().size(), 1U);
  EXPECT_EQ(ui->Texts()[0], "沒有找到 [rivet] 字串 !");

  item->EmptyTable();
  AddRows({{"1", "bolt"}});
  EXPECT_FALSE(BodyHasRowsToSearch(*editor));
  EXPECT_EQ(ui->Texts().back(), "資料須多於一行才會執行 !");
}

TEST_F(BodySearchTest, ReplaceScopes) {
  const std::vector<std::vector<std::string>> rows = {{"1", "aXa"}, {"", "aa"}, {"2", "a"}, {"", "a"},
                                                      {"3", "a"},   {"B", "a"}, {"S", "a"}, {"T", "a"}};
  struct Case {
    const char* name;
    ReplaceScope scope;
    int currentRow;
    const char* list;
    const char* expected;
  };
  const Case cases[] = {
      {"all rows, every occurrence", ReplaceScope::AllRows, 1, "", "bXb|bb|b|b|b|b|b|b"},
      {"from the current row", ReplaceScope::FromCurrentRow, 7, "", "aXa|aa|a|a|a|a|b|b"},
      {"the block rows 2 to 3", ReplaceScope::Block, 1, "", "aXa|bb|b|a|a|a|a|a"},
      // Items 1 and 3 with their continuation rows; item 2's continuation
      // row belongs to item 2, never to the item processed last.
      {"listed items", ReplaceScope::ListedItems, 1, "1,3", "bXb|bb|a|a|b|a|a|a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    item->EmptyTable();
    AddRows(rows);
    item->SetRecNo(c.currentRow);
    editor->BlockStart = 2;
    editor->BlockEnd = 3;
    BodyReplaceRequest request;
    request.FieldName = "F2";
    request.Find = "a";
    request.ReplaceWith = "b";
    request.ItemList = c.list;
    request.Scope = c.scope;
    ReplaceBodyData(*editor, request);
    EXPECT_EQ(item->RecNo(), c.currentRow);
    EXPECT_EQ(Column(2), c.expected);
  }
  editor->ReadOnlyData = true;
  BodyReplaceRequest request;
  request.FieldName = "F2";
  request.Find = "b";
  EXPECT_EQ(ReplaceBodyData(*editor, request), 0);
}

TEST_F(BodySearchTest, ShortensTariffCodes) {
  struct Case {
    const char* code;
    int digits;
    bool withoutPunctuation;
    const char* expected;
  };
  const Case cases[] = {
      {"7318.12.00.00-9", 6, true, "731812"},
      {"7318.12.00.00-9", 6, false, "7318.12"},
      {"7318", 6, true, "7318"},     // not longer than the length: whole
      {"73.18", 6, false, "73.18"},  // fewer digits: whole
      {"7318120000", 8, false, "73181200"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShortenTariffCode(c.code, c.digits, c.withoutPunctuation), c.expected) << c.code;

  // The command works on the tariff-code field whatever field is current.
  *Global.Roles.TextRole("IV25") = "F3";
  AddRows({{"1", "x", "7318.12.00.00-9"}, {"", "y", "8708"}});
  BodyReplaceRequest request;
  request.FieldName = "F2";
  request.CodeLength = 6;
  request.WithoutPunctuation = true;
  request.Scope = ReplaceScope::ShortenTariffCode;
  EXPECT_EQ(ReplaceBodyData(*editor, request), 1);
  EXPECT_EQ(Column(3), "731812|8708");
  EXPECT_EQ(Column(2), "x|y");
}

}  // namespace
}  // namespace vyr
