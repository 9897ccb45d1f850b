/*
 * Checks that the file manager's filter panel selects the same rows on every path that uses it,
 * and that row values turn into the right display texts. BuildFileMgrFilter turns the panel input
 * into conditions with bound values, either for the listing or for a count, while OpenFileMgrTable
 * does the same job through a table cursor. The database tests run each input through the listing,
 * the count and the cursor over fifteen fixed rows and compare them. The later tests cover
 * selected rows, file size lookup and sort order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "common/Global.h"
#include "common/registry/RegistryFilters.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/RegistryDbTest.h"

#include "filemgr/RegistryRecord.h"
#include "filemgr/TableListing.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/Big5Samples.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;
using test::EngineName;

TEST(FileMgrDisplayTest, StatusTexts) {
  const TDateTime released = EncodeDate(2026, 3, 1);
  struct Case {
    // Only the last two digits of Times are the number of transmissions: 10203 shows 03, and 100
    // counts as not sent. A release date shows as released only together with an AppWay. An
    // unknown status such as ZZ is shown as it stands.
    std::int64_t Times;
    TDateTime IEDate;
    const char* AppWay;
    const char* Status;
    const char* Expected;
  } cases[] = {
      {10203, 0, "", "", "已傳03次"},       {0, 0, "", "", "尚未傳輸"},
      {100, 0, "", "", "尚未傳輸"},         {12, 0, "", "", "已傳12次"},
      {3, released, "C2", "CS", "C2 放行"}, {3, released, "", "CS", "已傳未回"},
      {3, 0, "C2", "FX", "憑證錯誤"},       {3, 0, "", "ZZ", "ZZ"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileMgrStatusText(c.Times, c.IEDate, c.AppWay, c.Status), Utf8ToBig5(c.Expected)) << c.Expected;
}

TEST(FileMgrDisplayTest, SizeAndCountTexts) {
  const std::pair<std::int64_t, const char*> sizes[] = {
      {0, ""}, {1, "1KB"}, {1024, "1KB"}, {1025, "1KB"}, {1536, "2KB"}, {1048576, "1,024KB"},
  };
  // Sizes round to the nearest KB but never down to zero: 1025 bytes give 1KB, 1536 are exactly
  // 1.5 and give 2KB, and a single byte gives 1KB. Zero shows nothing.
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(FileMgrSizeText(bytes), text) << bytes;
  EXPECT_EQ(FileMgrCountText(0), "");
  EXPECT_EQ(FileMgrCountText(12345), "12,345");
}

TEST(FileMgrFilterTest, ConditionsComeInPanelOrderWithBoundValues) {
  Global.FileMgrHas.InvoiceNo = true;
  // Without this right a condition on the operator would be added and the expected text would not
  // match.
  Global.CanAgent = true;
  FileMgrFilterInput input;
  input.NotOKDate = true;
  input.UnsendEDI = true;
  // Year 115 is a ROC year: 115 + 1911 = 2026.
  input.AppDateTo = "115/03/11";
  // Full numbers starting with AA sort after the bare AA, so a plain upper bound would drop them.
  // The additional prefix pattern AA% brings them in, which is why this one input needs two
  // parameters.
  input.AppNoTo = "AA";
  input.CustomerIndex = 1;
  input.CustomerText = "O'NEIL";
  // With false the filter produces the count statement; the listing tests below pass true.
  const FileMgrFilter filter = BuildFileMgrFilter(input, false);
  EXPECT_EQ(filter.Sql(),
            "Select Count(*) as `CNT` From `FileMgr`\r\n"
            "Where (`OKDate` is null)\r\n"
            "  and ((`Times` is null) or ((`Times` % 100) = 0))\r\n"
            "  and (`AppDate` <= :AppDate2)\r\n"
            "  and ((`AppNo` <= :iAppNo2) or (`AppNo` like :iAppNo2Prefix escape '!'))\r\n"
            "  and (`Customer` = :iCustomerEquals)");
  ASSERT_EQ(filter.Params.size(), 4u);
  EXPECT_EQ(filter.Params[0].second.AsDateTime(), EncodeDate(2026, 3, 11));
  EXPECT_EQ(filter.Params[2].second.AsString(), "AA%");
  EXPECT_EQ(filter.Params[3].second.AsString(), "O'NEIL");
  // The exclamation mark is the escape character of the pattern, so it has to be doubled itself,
  // or a typed one would change the meaning of the character behind it.
  EXPECT_EQ(EscapeLikeText("5%_!"), "5!%!_!!");
}

class FileMgrFilterDbTest : public test::RegistryDbTest {
 protected:
  struct Row {
    const char* Name;
    const char* Op;
    const char* Customer;
    // Null and 0 are stored differently but both mean not sent, so the rows contain both.
    std::optional<int> Times;
    // A date of 0 leaves the column null when the row is written.
    TDateTime OKDate, IEDate, AppDate;
    std::string AppNo, Description;
  };

  void SetUp() override {
    RegistryDbTest::SetUp();
    if (IsSkipped()) return;
    Global.CanAgent = true;
    // A customer entry is the code padded to this width, followed by the name. In O'NEIL    O'Neil
    // Ltd the code has 6 characters and 4 blanks.
    Global.CustomerCodeWidth = 10;
    const auto d = [](int m, int day) { return EncodeDate(2026, m, day); };
    // Each file name is used once, because Listed compares the row count with a set of names. F03,
    // F10 and F14 hold full hundreds in Times and so count as not sent, while F02 with 101 was
    // sent once.
    const Row rows[] = {
        {"F01", "AM", "ACME", 1, d(3, 10), d(3, 9), d(3, 1), "AA  1234567890", "Steel bolts"},
        {"F02", "AM", "ACME", 101, 0, 0, d(3, 5), "AA  2000000000", "steel nuts"},
        {"F03", "AMY", "ACME", 100, 0, 0, d(2, 20), "AB  0000000001", ""},
        {"F04", "AMY", "O'NEIL", std::nullopt, 0, 0, d(2, 1), "AA" + test::kXuKe, "100% cotton"},
        {"F05", "BOB", "O'NEIL", 0, d(3, 2), 0, 0, "", "cotton_100"},
        {"F06", "BOB", "ZED", 10203, 0, d(3, 3), d(3, 3), "BA  0000000002", test::kXuKe},
        {"F07", "CAT", "ZED", 2, 0, 0, d(1, 15), "", ""},
        {"F08", "CAT", "ACME", std::nullopt, d(1, 20), 0, d(1, 10), "", ""},
        {"F09", "AM", "ZED", 3, 0, 0, d(3, 15), "", ""},
        {"F10", "AMY", "ZED", 200, 0, 0, 0, "", ""},
        {"F11", "BOB", "ACME", 5, 0, d(3, 12), d(3, 11), "", ""},
        {"F12", "CAT", "O'NEIL", std::nullopt, 0, 0, 0, "", ""},
        {"F13", "AM", "ACME", 99, 0, 0, d(2, 28), "", ""},
        {"F14", "BOB", "ZED", 1000, 0, 0, d(3, 20), "", ""},
        {"F15", "CAT", "ACME", 1, d(3, 21), d(3, 21), d(3, 21), "", ""},
    };
    Table table("FileMgr");
    table.Open();
    for (const Row& r : rows) {
      table.Append();
      table.FieldByName("FilePath").SetAsString("/data/");
      table.FieldByName("FileName").SetAsString(r.Name);
      table.FieldByName("OPName").SetAsString(r.Op);
      table.FieldByName("Customer").SetAsString(r.Customer);
      if (r.Times) table.FieldByName("Times").SetAsInteger(*r.Times);
      if (r.OKDate > 0) table.FieldByName("OKDate").SetAsDateTime(r.OKDate);
      if (r.IEDate > 0) table.FieldByName("IEDate").SetAsDateTime(r.IEDate);
      if (r.AppDate > 0) table.FieldByName("AppDate").SetAsDateTime(r.AppDate);
      table.FieldByName("AppNo").SetAsString(r.AppNo);
      table.FieldByName("Description").SetAsString(r.Description);
      table.Post();
    }
  }

  // The file names the listing shows, in name order, and the count agrees.
  std::string Listed(const FileMgrFilterInput& input) {
    Query list("");
    // The same input goes through the listing statement here, then through the count and the table
    // cursor, so a rule changed in only one of them fails the comparison.
    BuildFileMgrFilter(input, true).ApplyTo(list);
    list.Open();
    std::set<std::string> names;
    for (list.First(); !list.Eof(); list.Next()) names.insert(list.FieldByName("FileName").AsString());
    std::string text;
    // The leading F is dropped, so F01 reads 01 in the expected texts.
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name.substr(1);
    EXPECT_EQ(CountFileMgrRows(input), static_cast<int>(names.size())) << text;
    // The table-based window lists the same rows through its cursor.
    EXPECT_EQ(TableListed(input, "Customer", "FileName"), Names(names)) << text;
    return text;
  }

  static std::string Names(const std::multiset<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name.substr(1);
    return text;
  }
  static std::string Names(const std::set<std::string>& names) {
    return Names(std::multiset<std::string>(names.begin(), names.end()));
  }

  // The values of field the table cursor lists, in its order ("" sorted).
  std::string TableListed(const FileMgrFilterInput& input, const std::string& sortField,
                          const std::string& field, bool sorted = true) {
    Table rows("");
    OpenFileMgrTable(rows, input, sortField);
    // A multiset keeps repeated entries, so a row the cursor delivers twice shows up in the
    // comparison.
    std::multiset<std::string> names;
    std::string inOrder;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      names.insert(rows.FieldByName(field).AsString());
      inOrder += (inOrder.empty() ? "" : " ") + rows.FieldByName(field).AsString();
    }
    // Names cuts off the first character and suits only file names, whereas the unsorted text
    // keeps the values whole and in cursor order.
    return sorted ? Names(names) : inOrder;
  }
};

TEST_P(FileMgrFilterDbTest, EachFilterListsItsRowsAndCountsThem) {
  struct Case {
    const char* What;
    std::function<void(FileMgrFilterInput&)> Set;
    const char* Expected;
  };
  // Two opposite boxes ticked together cancel out and list everything, and an unreadable date is
  // ignored rather than matching nothing. With a date bound, rows without AppDate drop out.
  const Case cases[] = {
      {"nothing", [](auto&) {}, "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15"},
      {"closed", [](auto& i) { i.OnlyOKDate = true; }, "01 05 08 15"},
      {"both closed boxes", [](auto& i) { i.OnlyOKDate = i.NotOKDate = true; },
       "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15"},
      {"sent by Times mod 100", [](auto& i) { i.SendEDI = true; }, "01 02 06 07 09 11 13 15"},
      {"not sent: exported only or empty", [](auto& i) { i.UnsendEDI = true; }, "03 04 05 08 10 12 14"},
      {"released", [](auto& i) { i.EDIRelease = true; }, "01 06 11 15"},
      {"not released and open", [](auto& i) { i.EDIUnrelease = i.NotOKDate = true; },
       "02 03 04 07 09 10 12 13 14"},
      {"Gregorian date range",
       [](auto& i) {
         // Both bounds are included: F01 lies on the first day and F11 on the last.
         i.AppDateFrom = "2026/03/01";
         i.AppDateTo = "2026/03/11";
       },
       "01 02 06 11"},
      {"ROC date range",
       [](auto& i) {
         i.AppDateFrom = "115/03/01";
         i.AppDateTo = "115/03/11";
       },
       "01 02 06 11"},
      {"lower date only", [](auto& i) { i.AppDateFrom = "115/03/15"; }, "09 14 15"},
      {"unreadable date", [](auto& i) { i.AppDateFrom = "tomorrow"; },
       "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15"},
      {"upper bound is a prefix, Big5 values too", [](auto& i) { i.AppNoTo = "AA"; }, "01 02 04"},
      {"both bounds",
       [](auto& i) {
         // F06 has a number that begins with BA and sorts after it, so it is listed only because
         // the upper bound works as a prefix.
         i.AppNoFrom = "AB";
         i.AppNoTo = "BA";
       },
       "03 06"},
      {"[空白]",
       [](auto& i) {
         i.ExtraFilterField = "Description";
         i.ExtraFilterText = "[空白]"_b5;
       },
       "03 07 08 09 10 11 12 13 14 15"},
      {"[非空白]",
       [](auto& i) {
         i.ExtraFilterField = "Description";
         i.ExtraFilterText = "[非空白]"_b5;
       },
       "01 02 04 05 06"},
      {"begins with, case kept",
       [](auto& i) {
         // F01 begins with Steel and must not match, so the comparison has to respect case on both
         // engines.
         i.ExtraFilterField = "Description";
         i.ExtraFilterText = "steel";
       },
       "02"},
      {"% searches within",
       [](auto& i) {
         i.ExtraFilterField = "Description";
         i.ExtraFilterText = "%cotton";
       },
       "04 05"},
      {"a typed % after the first stays a wildcard",
       [](auto& i) {
         // Taken literally, 0% would occur only in F04, 100% cotton. F05, cotton_100, is listed
         // because the second % matches any rest, here an empty one.
         i.ExtraFilterField = "Description";
         i.ExtraFilterText = "%0%";
       },
       "04 05"},
      {"a Big5 search text",
       [](auto& i) {
         i.ExtraFilterField = "Description";
         i.ExtraFilterText = test::kXuKe;
       },
       "06"},
      {"a column that is not the registry's",
       [](auto& i) {
         // A column name cannot be bound like a value, so a name that is not one of the registry's
         // columns drops the condition, and all rows are listed.
         i.ExtraFilterField = "Description`) or (1=1";
         i.ExtraFilterText = "x";
       },
       "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15"},
      {"quoted customer",
       [](auto& i) {
         // The index only tells that a customer was picked; which one comes from the text. ACME,
         // O'NEIL and ZED all appear with index 1 in this file.
         i.CustomerIndex = 2;
         i.CustomerText = "O'NEIL    O'Neil Ltd";
       },
       "04 05 12"},
      {"operator AM is not AMY",
       [](auto& i) {
         i.OperatorIndex = 1;
         i.OperatorText = "AM";
       },
       "01 02 09 13"},
      {"open, sent, one customer",
       [](auto& i) {
         // Conditions combine with and: of the ACME rows, F01, F08 and F15 are closed, and F03
         // with Times 100 was not sent.
         i.NotOKDate = i.SendEDI = true;
         i.CustomerIndex = 1;
         i.CustomerText = "ACME";
       },
       "02 11 13"},
  };
  for (const Case& c : cases) {
    FileMgrFilterInput input;
    c.Set(input);
    EXPECT_EQ(Listed(input), c.Expected) << c.What;
  }
}

TEST_P(FileMgrFilterDbTest, UsersWithoutAgentRightSeeTheirTeamOrTheirOwnRows) {
  Global.CanAgent = false;
  Global.OPName = "CAT";
  FileMgrFilterInput input;
  // The panel was reset to 全部 (as the listing's fallback does): still only
  // the own rows.
  EXPECT_EQ(Listed(input), "07 08 12 15");
  // A team holding AMY does not take in AM.
  Global.TeamOperatorNames = {"AMY"};
  EXPECT_EQ(Listed(input), "03 04 10");
  Global.TeamOperatorNames = {"AMY", "BOB"};
  input.SendEDI = true;
  EXPECT_EQ(Listed(input), "06 11");
}

TEST_P(FileMgrFilterDbTest, SelectedKeysAndComputedFields) {
  Query rows("");
  rows.SetSQL("Select * From `FileMgr` Order By `FileName`");
  rows.Open();
  std::vector<std::string> marks;
  rows.SetRecNo(6);
  marks.push_back(rows.GetBookmark());
  rows.SetRecNo(1);
  marks.push_back(rows.GetBookmark());
  rows.SetRecNo(3);
  // The keys follow the order of the marks and not of the rows. Reading them moves the cursor,
  // which must be back on record 3 afterwards.
  EXPECT_EQ(GetSelectedFileKeys(rows, marks), "[</data/>][<F06>][<BOB>]\r\n[</data/>][<F01>][<AM>]");
  EXPECT_EQ(rows.FieldByName("FileName").AsString(), "F03");
  rows.SetRecNo(6);
  EXPECT_EQ(CalcFileMgrFields(rows).StatusStr, "已傳03次"_b5);
}

TEST_P(FileMgrFilterDbTest, SelectedRowsNarrowTheListingWithBoundNames) {
  Query rows("");
  rows.SetSQL("Select * From `FileMgr` Order By `FileName`");
  rows.Open();
  const auto mark = [&](int no) {
    rows.SetRecNo(no);
    return rows.GetBookmark();
  };
  const std::vector<std::string> two{mark(6), mark(1)}, one{mark(2)};
  // The cursor is put on F03 before the scroll handler is installed, so the moves made by mark are
  // not counted.
  rows.SetRecNo(3);
  int scrolls = 0;
  rows.Events.AfterScroll = [&](DataSet&) { ++scrolls; };
  const auto listed = [&](const FileMgrFilter& filter) {
    Query list("");
    filter.ApplyTo(list);
    list.Open();
    std::set<std::string> names;
    for (list.First(); !list.Eof(); list.Next()) names.insert(list.FieldByName("FileName").AsString());
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
  };

  FileMgrFilter filter = BuildFileMgrFilter({}, true);
  // 15 is the number of rows shown and the last argument asks for the selection to be used. Two of
  // fifteen is a real choice, so the condition is added without a question.
  ASSERT_TRUE(AddSelectedFilesCondition(filter, rows, two, 15, true));
  EXPECT_EQ(listed(filter), "F01 F06");
  EXPECT_EQ(rows.FieldByName("FileName").AsString(), "F03");
  // Reading the marked rows moves the cursor, but the grid's handler must not see it. The handler
  // has to be in place again afterwards, as the next check requires.
  EXPECT_EQ(scrolls, 0);
  ASSERT_TRUE(rows.Events.AfterScroll);

  // Not used: all shown rows selected, selection not asked for, the
  // select-all setting, one row and the user says No.
  filter = BuildFileMgrFilter({}, true);
  EXPECT_FALSE(AddSelectedFilesCondition(filter, rows, two, 2, true));
  EXPECT_FALSE(AddSelectedFilesCondition(filter, rows, two, 15, false));
  EXPECT_TRUE(ui->Messages().empty());
  ui->Answer(mrNo);
  EXPECT_FALSE(AddSelectedFilesCondition(filter, rows, one, 15, true));
  EXPECT_EQ(ui->Messages().size(), 1u);
  Global.Settings.Switches["FMDefaultSelectAll"] = true;
  EXPECT_FALSE(AddSelectedFilesCondition(filter, rows, two, 15, true));
  // The refused calls must leave the filter as it was built, without a half-added condition.
  EXPECT_EQ(filter.Conditions, BuildFileMgrFilter({}, true).Conditions);
  // Has to be switched off again, since the setting would also rule out the call that follows.
  Global.Settings.Switches["FMDefaultSelectAll"] = false;
  ui->Answer(mrYes);
  ASSERT_TRUE(AddSelectedFilesCondition(filter, rows, one, 15, true));
  EXPECT_EQ(listed(filter), "F02");
}

TEST_P(FileMgrFilterDbTest, SizeLookupStoresTheSizeAndStopsAtAMissingNetworkFolder) {
  WriteFile("S01.DBD", std::string(1536, 'x'));
  const auto rowOf = [&](const std::string& folder, const std::string& name) {
    Table table("FileMgr");
    table.Open();
    table.Append();
    table.FieldByName("FilePath").SetAsString(folder);
    table.FieldByName("FileName").SetAsString(name);
    table.FieldByName("OPName").SetAsString("AM");
    // A stored size of 0 is what makes the display look up the file on disk.
    table.FieldByName("FileSize").SetAsInteger(0);
    table.Post();
  };
  rowOf(Folder(), "S01");
  rowOf("//nohost/share/", "S02");
  const auto sizeText = [&](const std::string& name) {
    Query rows("");
    rows.SetSQL("Select * From `FileMgr` Where `FileName` = :n");
    rows.ParamByName("n").SetAsString(name);
    rows.Open();
    return CalcFileMgrFields(rows).FileSizeStr;
  };
  EXPECT_EQ(sizeText("S01"), "");  // looked up now, shown from the next read
  // The first read stored 1536 in the row, and 1536 / 1024 = 1.5 is rounded up.
  EXPECT_EQ(sizeText("S01"), "2KB");
  EXPECT_FALSE(Global.FileMgrSizeLookupOff);
  sizeText("S02");
  // One unreachable network folder turns the lookup off for the rows that follow, so a long
  // listing does not wait for it again and again.
  EXPECT_TRUE(Global.FileMgrSizeLookupOff);
}

// The table window's orders: each sort index, ties by file name, a column
// without an index keeping the order, and the sent boxes as a record filter.
TEST_P(FileMgrFilterDbTest, TableCursorListsInTheOrderOfTheSortIndex) {
  FileMgrFilterInput input;
  input.NotOKDate = true;
  EXPECT_EQ(TableListed(input, "Customer", "FileName", false), "F02 F03 F11 F13 F04 F12 F06 F07 F09 F10 F14");
  // Newest first; the two rows without a date come last in either order.
  EXPECT_EQ(TableListed(input, "AppDate", "FileName", false).substr(0, 35),
            "F14 F09 F11 F02 F06 F13 F03 F04 F07");
  EXPECT_EQ(TableListed(input, "OPName", "OPName", false), "AM AM AM AMY AMY AMY BOB BOB BOB CAT CAT");
  Table rows("");
  // The same table is opened again with other sort fields. Note has no index and leaves AppNoKey
  // in force, whereas FilePath selects the table's own order, which has an empty index name.
  OpenFileMgrTable(rows, input, "AppNo");
  OpenFileMgrTable(rows, input, "Note");
  EXPECT_EQ(rows.IndexName(), "AppNoKey");
  OpenFileMgrTable(rows, input, "FilePath");
  EXPECT_EQ(rows.IndexName(), "");
  input = {};
  input.UnsendEDI = true;
  input.CustomerIndex = 1;
  input.CustomerText = "ZED";
  // Of the ZED rows, only F10 with 200 and F14 with 1000 have a remainder of 0 and count as not
  // sent.
  EXPECT_EQ(TableListed(input, "FileName", "FileName", false), "F10 F14");
  const struct {
    bool Sent, Unsent;
    std::int64_t Times;
    bool Passes;
  } cases[] = {{true, false, 101, true}, {true, false, 100, false}, {false, true, 100, true},
               {false, true, 0, true},   {false, true, 3, false},   {true, true, 0, true},
               {false, false, 7, true}};
  // The rule matches the SQL condition: with both boxes or neither ticked every row passes,
  // otherwise the remainder of Times by 100 decides.
  for (const auto& c : cases)
    EXPECT_EQ(SentBoxesPass(c.Sent, c.Unsent, c.Times), c.Passes) << c.Sent << c.Unsent << c.Times;
}

INSTANTIATE_TEST_SUITE_P(Engines, FileMgrFilterDbTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr
