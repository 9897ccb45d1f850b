// The registry window reads its rows as the grid scrolls (on the server a
// page at a time): rows at a page's edge, rows of equal sort values split
// between pages, the last row, the reversed order and a deleted row must
// come out as a listing read at once would show them.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "filemgr/RegistryDbTest.h"
#include "filemgr/ui/FileManagerFrm.h"
#include "filemgr/ui/FileMgrQueryFrm.h"
#include "platform/db/PagedStatement.h"
#include "platform/db/Table.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

// Each name in two folders: sorted by name, every row has a twin of equal
// sort values, and the first server pages end inside such pairs.
constexpr int kNames = 200;
constexpr int kRows = 2 * kNames;

class FileMgrPagingTest : public test::RegistryDbTest {
 protected:
  void SetUp() override {
    RegistryDbTest::SetUp();
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    Global.CanAgent = Global.CanUpdate = Global.CanDelete = true;
    Global.OPName = "ANN";
    Table rows("FileMgr");
    rows.Open();
    for (const char* folder : {"/b/", "/a/"})
      for (int i = 0; i < kNames; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "F%03d", i);
        rows.Append();
        rows.FieldByName("FilePath").SetAsString(folder);
        rows.FieldByName("FileName").SetAsString(name);
        rows.FieldByName("OPName").SetAsString("ANN");
        rows.FieldByName("Customer").SetAsString("C" + std::to_string(i % 7));
        rows.FieldByName("IEType").SetAsString("I");
        rows.Post();
      }
  }

  std::unique_ptr<TFileMgrQueryFrm> OpenWindow(const std::string& sortField) {
    Global.Settings.Texts["GlobalSortFName"] = sortField;
    auto form = Shared() ? std::make_unique<TFileMgrQueryFrm>(0) : std::make_unique<TFileManagerFrm>(0);
    form->RefreshFileList();
    return form;
  }

  // The listed rows (folder and name) as the grid draws them, top to bottom.
  static std::vector<std::string> GridRows(TFileMgrQueryFrm& form) {
    DataSet& rows = form.Rows();
    const int folder = rows.FieldByName("FilePath").Index(), name = rows.FieldByName("FileName").Index();
    std::vector<std::string> listed;
    for (int row = 0; row < form.Grid()->model()->rowCount(); ++row)
      listed.push_back(rows.FieldTextAt(row, folder) + rows.FieldTextAt(row, name));
    return listed;
  }

  static std::string CurrentRow(TFileMgrQueryFrm& form) {
    return form.Rows().FieldByName("FilePath").AsString() + form.Rows().FieldByName("FileName").AsString();
  }
};

TEST_P(FileMgrPagingTest, EqualSortValuesSplitBetweenPagesListEveryRowOnceInBothDirections) {
  auto form = OpenWindow("FileName");
  EXPECT_EQ(form->RowCount(), kRows);
  EXPECT_EQ(form->Grid()->model()->rowCount(), kRows);
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "reversed" : "in order");
    const std::vector<std::string> listed = GridRows(*form);
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(kRows));
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()).size(), listed.size());
    std::vector<std::string> names;
    for (const std::string& row : listed) names.push_back(row.substr(3));
    // The table window of the local database keeps its index's order.
    if (reversed && !Shared()) break;
    if (reversed) std::reverse(names.begin(), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // The same column again reverses the order.
    form->SortFileList("FileName", true);
  }
}

TEST_P(FileMgrPagingTest, RowsAtPageEdgesTheLastRowAndADeletedRowAreTheListingsOwn) {
  const std::vector<std::string> listing = GridRows(*OpenWindow("Customer"));
  ASSERT_EQ(listing.size(), static_cast<std::size_t>(kRows));
  const int edge = static_cast<int>(PagedStatement::kFirstPage);

  auto form = OpenWindow("Customer");
  DataSet& rows = form->Rows();
  // A row past the first page, then rows the reading passed, read again.
  for (int recNo : {edge + 1, edge, 1, edge + 2 * edge + 1, edge + 2 * edge}) {
    rows.SetRecNo(recNo);
    EXPECT_EQ(CurrentRow(*form), listing[static_cast<std::size_t>(recNo - 1)]) << recNo;
  }
  rows.First();
  form->Grid()->setFocus();
  QTest::keyClick(form->Grid(), Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(rows.RecNo(), kRows);
  EXPECT_EQ(CurrentRow(*form), listing.back());

  // The first row of the second page goes; the list read again lacks it.
  auto fresh = OpenWindow("Customer");
  fresh->Rows().SetRecNo(edge + 1);
  ui->Answer(mrYes);
  fresh->DeleteRegistryRow();
  EXPECT_EQ(fresh->RowCount(), kRows - 1);
  EXPECT_EQ(fresh->findChild<QLabel*>("CountPanel")->text(),
            QtFromBig5("共 "_b5 + std::to_string(kRows - 1) + " 筆"_b5));
  fresh->RefreshFileList();
  std::vector<std::string> expected = listing;
  expected.erase(expected.begin() + edge);
  EXPECT_EQ(GridRows(*fresh), expected);
}

TEST_P(FileMgrPagingTest, PagesAndThenTheRestInOneRunGiveTheStatementsRows) {
  const std::string sql = "SELECT FilePath, FileName FROM FileMgr ORDER BY Customer, FileName, FilePath";
  const auto read = [](Statement& statement) {
    std::vector<std::string> rows;
    while (statement.Step())
      rows.push_back(std::string(statement.Column(0).Bytes) + std::string(statement.Column(1).Bytes));
    return rows;
  };
  const std::vector<std::string> once = read(*db->Conn().Prepare(sql));
  ASSERT_EQ(once.size(), static_cast<std::size_t>(kRows));
  // Pages of 3, 6, 12 and 24 rows, then the rest.
  PagedStatement paged(db->Conn(), sql, {}, 3, 24);
  EXPECT_EQ(read(paged), once);
  EXPECT_EQ(paged.PagesRun(), 5);
}

TEST_P(FileMgrPagingTest, ARowAnotherWorkstationDeletesBehindTheReadingMovesNoRowPastIt) {
  // The local window reads one statement to its end; only the server's pages
  // are runs of their own.
  if (!Shared()) GTEST_SKIP();
  const std::vector<std::string> listing = GridRows(*OpenWindow("Customer"));
  const std::size_t edge = static_cast<std::size_t>(PagedStatement::kFirstPage);
  auto form = OpenWindow("Customer");
  form->Rows().SetRecNo(static_cast<int>(edge));
  SecondConnection()->Conn().Execute("DELETE FROM FileMgr WHERE FilePath = '" + listing[0].substr(0, 3) +
                                     "' AND FileName = '" + listing[0].substr(3) + "'");
  const std::vector<std::string> after = GridRows(*form);
  ASSERT_EQ(after.size(), listing.size());
  EXPECT_EQ(std::vector<std::string>(after.begin() + static_cast<std::ptrdiff_t>(edge), after.end()),
            std::vector<std::string>(listing.begin() + static_cast<std::ptrdiff_t>(edge), listing.end()));
}

INSTANTIATE_TEST_SUITE_P(Engines, FileMgrPagingTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
