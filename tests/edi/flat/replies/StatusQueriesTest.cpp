/*
 * Checks how a registry row becomes a clearance status query and how the answer is written back.
 * The fixture opens a single FileMgr row and the tests install a hook in place of the status form,
 * so each query can be inspected and its answer chosen. The functions return true when the answer
 * changed the row and false when it is refused, empty or cannot be asked for.
 */
#include "edi/flat/replies/StatusQueries.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "edi/flat/replies/ReplyStoreFixture.h"
#include "platform/system/DateTime.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using test::kDeclNo;

class StatusQueriesTest : public test::ReplyStoreTest {
 protected:
  void SetUp() override {
    ReplyStoreTest::SetUp();
    // The filter leaves A1 as the current row, so the edits here and the queries in the tests work
    // on the same record.
    rows.SetSqlFilter("`FileName` = :N", {{"N", Variant(std::string("A1"))}});
    rows.Open();
    rows.Edit();
    rows.FieldByName("IEType").SetAsString("E");
    rows.FieldByName("Registration").SetAsString("REG1");
    rows.FieldByName("SeaAir").SetAsString("A");
    rows.FieldByName("IEDate").SetAsDateTime(EncodeDate(2026, 1, 2));
    rows.Post();
  }
  // The table is closed and the hooks are removed before the base class takes down what they stand
  // on.
  void TearDown() override {
    rows.Close();
    hooks.Reset();
    ReplyStoreTest::TearDown();
  }
  Table rows{"FileMgr"};
  test::ScopedHooks hooks;
};

TEST_F(StatusQueriesTest, TheRowGoesToTheFormAndItsAnswerComesBack) {
  std::vector<ClearanceStatusQuery> asked;
  std::optional<StatusQueryAnswer> answer = StatusQueryAnswer{"C3", EncodeDate(2026, 12, 12)};
  // The hook captures answer by reference, so assigning to it later changes what the next query
  // gets back.
  hooks.Install(&ClearanceStatusHooks::RunStatusQuery, [&](const ClearanceStatusQuery& query) {
    asked.push_back(query);
    return answer;
  });
  EXPECT_TRUE(QueryExportDeclarationStatus(rows));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].Kind, 1);
  EXPECT_EQ(asked[0].OPMode, 1);
  EXPECT_EQ(asked[0].AppNo, kDeclNo);
  EXPECT_EQ(asked[0].Registration, "REG1");
  // The row's "A" is passed as 2 when Global.FileMgrHas.SeaAir is set, and as 0 otherwise.
  EXPECT_EQ(asked[0].SeaOrAir, Global.FileMgrHas.SeaAir ? 2 : 0);
  EXPECT_EQ(asked[0].DataFilePath, "/data/A1.DBD");
  EXPECT_EQ(rows.FieldByName("AppWay").AsString(), "C3");
  EXPECT_DOUBLE_EQ(rows.FieldByName("IEDate").AsDateTime(), EncodeDate(2026, 12, 12));

  // A refused query, and an answer with neither value, change nothing.
  for (const std::optional<StatusQueryAnswer>& nothing :
       {std::optional<StatusQueryAnswer>{}, std::optional<StatusQueryAnswer>{StatusQueryAnswer{}}}) {
    answer = nothing;
    EXPECT_FALSE(QueryDeclarationStatus(rows));
    // The row still has IEType "E", yet Kind and OPMode are now 0: they follow the function
    // called, not the row.
    EXPECT_EQ(asked.back().Kind, 0);
    EXPECT_EQ(asked.back().OPMode, 0);
    EXPECT_EQ(rows.FieldByName("AppWay").AsString(), "C3");
  }
  // A way alone keeps the release date.
  answer = StatusQueryAnswer{"C1", 0};
  EXPECT_TRUE(QueryDeclarationStatus(rows));
  EXPECT_EQ(rows.FieldByName("AppWay").AsString(), "C1");
  EXPECT_DOUBLE_EQ(rows.FieldByName("IEDate").AsDateTime(), EncodeDate(2026, 12, 12));
}

TEST_F(StatusQueriesTest, WithoutTheStatusFormTheQueryIsNotAvailable) {
  EXPECT_FALSE(QueryDeclarationStatus(rows));
  // The date from SetUp is still there, so a query that cannot be asked leaves the row alone.
  EXPECT_DOUBLE_EQ(rows.FieldByName("IEDate").AsDateTime(), EncodeDate(2026, 1, 2));
  // The conversion form's listing asks through the same form.
  std::string asked;
  hooks.Install(&ClearanceStatusHooks::RunStatusQuery, [&](const ClearanceStatusQuery& query) {
    asked = query.AppNo;
    return std::optional<StatusQueryAnswer>{};
  });
  EXPECT_FALSE(QueryDeclarationStatus(rows));
  EXPECT_EQ(asked, kDeclNo);
}

}  // namespace
}  // namespace vyr
