/*
 * Checks how the findings of a data check are collected, listed and turned into pass or fail.
 * AddDXFinding files a finding under run.CurrentCheckItemNo, ListDXCheckErrors turns the stored
 * findings into Big5 lines, and DXCheckPassed gives the verdict from the same DXWorkSet. The tests
 * therefore set the item number first, add findings next and read the counts only after listing.
 * The last test swaps in a recording UiPort to see what the progress display receives.
 */
#include "edi/singlewindow/messages/Findings.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/text/Big5Text.h"
#include "edi/singlewindow/messages/DXWorkSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class FindingsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Folder();
    run.Folder = Folder();
    test::CreateEntry(Folder());
    test::CreateBody(Folder(), "Item", 3);
    // The entry and body tables have to exist before the run can open them. A fatal failure here
    // also keeps the test body from running on unopened tables.
    ASSERT_TRUE(OpenDXDataTables(run, DXBodyKind::Item, true));
  }
  // The listing comes back in Big5, so each line is decoded to compare with the UTF-8 literals of
  // this source. Listing also brings the error and warning counts of the run up to date, so tests
  // read them after this call.
  std::vector<std::string> List() {
    std::vector<std::string> lines;
    ListDXCheckErrors(run, lines);
    for (std::string& line : lines) line = Big5ToUtf8(line);
    return lines;
  }

  DXWorkSet run{""};
};

TEST_F(FindingsTest, ErrorsTheSeparatorAndWarningsWithMergedItems) {
  AddDXFinding(run, 15754, "船名((K1))"_b5, "ABC", "此項資料不可為空白 !"_b5, true);
  // Four findings with the same number and wording differ only in their item. They fold into one
  // entry whose items read "1-3,5", and the merged entry shows no data line.
  for (int item : {1, 2, 3, 5}) {
    run.CurrentCheckItemNo = item;
    AddDXFinding(run, 17, "數量"_b5, "x", "數量錯誤 !"_b5, true);
  }
  run.CurrentCheckItemNo = 4;
  AddDXFinding(run, 18, "[X]單位"_b5, "", "單位可能有誤 !||請檢查"_b5, false);
  // The item number is still 4 here, but a header finding is listed without an item. It is added
  // after the warning and still comes before the separator, because errors are listed first.
  AddDXFinding(run, 10888, "貨櫃"_b5, "C1", "貨櫃錯誤 !"_b5, true);
  const std::vector<std::string> expected = {
      "    [錯誤] (表頭尾 E15754) 船名",
      "           簽審訊息編號：K1",
      "           資料：ABC",
      "           此項資料不可為空白 !",
      "    [錯誤] (表頭尾 E16070) 貨櫃",
      "           資料：C1",
      "           貨櫃錯誤 !",
      "    [錯誤] (表身 I17) 數量",
      "           項次：1-3,5",
      "           數量錯誤 !",
      "    *********************************************************",
      "    [警告] (表身第 4 項 X18) 單位",
      "           資料：(空白)",
      "           單位可能有誤 !",
      "           請檢查",
  };
  EXPECT_EQ(List(), expected);
  // Merged findings count once: 船名, 貨櫃 and the four 數量 findings together make 3.
  EXPECT_EQ(run.CheckErrorCount, 3);
  EXPECT_EQ(run.CheckWarningCount, 1);
  EXPECT_FALSE(DXCheckPassed(run));
}

TEST_F(FindingsTest, OneItemKeepsItsPositionAndWarningsAloneHaveNoSeparator) {
  run.CurrentCheckItemNo = 7;
  AddDXFinding(run, 3, "品名"_b5, "AB", "品名太長 !"_b5, false);
  const std::vector<std::string> expected = {
      "    [警告] (表身第 7 項 I3) 品名",
      "           資料：AB",
      "           品名太長 !",
  };
  EXPECT_EQ(List(), expected);
  EXPECT_TRUE(DXCheckPassed(run));
}

TEST_F(FindingsTest, LongItemListsAreSpreadAndCutAtCommas) {
  std::string all;
  // Odd numbers have no neighbours, so no range can shorten the list and it must run over several
  // lines.
  for (int item = 1; item < 200; item += 2) {
    run.CurrentCheckItemNo = item;
    AddDXFinding(run, 17, "數量"_b5, "x", "錯誤 !"_b5, true);
    all += (all.empty() ? "" : ",") + std::to_string(item);
  }
  const auto lines = List();
  ASSERT_GT(lines.size(), 3u);
  std::string joined;
  // The first line is the heading and the last the wording; the lines between hold the items after
  // 11 blanks of indent.
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string piece = lines[i].substr(11);
    EXPECT_LE(Big5CharCount(Utf8ToBig5(piece)), 52);
    // A cut takes the place of a comma, so putting one back between pieces must restore the whole
    // list.
    joined += (joined.empty() ? "" : ",") + piece;
  }
  EXPECT_EQ(joined, "項次：" + all);
}

TEST_F(FindingsTest, ItemRanges) {
  struct Case {
    std::vector<int> Items;
    std::string Ranges;
  };
  const Case cases[] = {
      {{1, 2, 3, 5}, "1-3,5"}, {{0}, "0"}, {{4, 4, 5}, "4-5"}, {{2, 4, 5, 6, 8}, "2,4-6,8"}, {{9, 3}, "9,3"},
  };
  for (const Case& c : cases) {
    std::string ranges;
    // The text built so far is all that is passed on from item to item. For 4, 4, 5 the repeated 4
    // changes nothing and 5 turns "4" into "4-5"; a falling 9, 3 starts a new entry.
    for (int item : c.Items) AppendItemRange(ranges, item);
    EXPECT_EQ(ranges, c.Ranges);
  }
}

TEST_F(FindingsTest, TheListingStoresTheFindingsInCodePointOrder) {
  // Big5 puts 乙 before 丁; code points put 丁 first.
  AddDXFinding(run, 15001, "乙"_b5, "1", "錯誤 !"_b5, true);
  AddDXFinding(run, 15001, "丁"_b5, "2", "錯誤 !"_b5, true);
  run.CurrentCheckItemNo = 2;
  AddDXFinding(run, 17, "數量"_b5, "3", "錯誤 !"_b5, true);
  const auto lines = List();
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "    [錯誤] (表頭尾 E15001) 丁");
  EXPECT_EQ(lines[3], "    [錯誤] (表頭尾 E15001) 乙");
  std::vector<std::string> stored;
  Table table("DXError", Folder());
  table.Open();
  for (table.First(); !table.Eof(); table.Next()) {
    stored.push_back(Big5ToUtf8(table.FieldByName("CName").AsString()) + " " +
                     table.FieldByName("ItemNo").AsString() + " " +
                     Big5ToUtf8(table.FieldByName("OrgData0").AsString()));
  }
  EXPECT_EQ(stored, (std::vector<std::string>{"丁 0 2", "乙 0 1", "數量 2 3"}));
}

// Findings the table cannot take are still listed; the check fails.
TEST_F(FindingsTest, FindingsThatCannotBeStoredAreListedAndFailTheCheck) {
  // The findings table vanishes under the open cursor.
  AddDXFinding(run, 17, "數量"_b5, "x", "錯誤 !"_b5, true);
  // The finding is already stored when the table goes, so it is the listing that meets the
  // failure.
  FindDatabase(Folder())->Conn().Execute("DROP TABLE `DXError`");
  const auto lines = List();
  EXPECT_TRUE(run.FindingsLost);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("數量"), std::string::npos) << lines[0];
  EXPECT_EQ(run.CheckErrorCount, 1);
  EXPECT_FALSE(DXCheckPassed(run));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text.rfind("開啟 DXError (TTable1)時發生錯誤 !", 0), 0u);
}

TEST_F(FindingsTest, WithoutAFindingsTableTheCheckFails) {
  CloseDXErrorTable(run);
  // A warning alone would let the check pass, so the failure below comes from the closed table.
  AddDXFinding(run, 15754, "船名"_b5, "", "錯誤 !"_b5, false);
  EXPECT_FALSE(DXCheckPassed(run));
}

// Records what reaches the progress display.
class ProgressRecorder : public UiPort {
 public:
  int ShowMessage(const MessageRequest&) override { return mrOk; }
  bool Progress(std::int64_t done, std::int64_t total, const std::string& text) override {
    Shown.push_back(std::to_string(done) + " of " + std::to_string(total) + " " + text);
    return false;  // a cancel request does not stop a check
  }
  void ProgressDone() override { Shown.push_back("hidden"); }
  std::vector<std::string> Shown;
};

TEST_F(FindingsTest, ProgressShowsTheBlockRowOverTheBodyRowsThenHides) {
  auto recorder = std::make_shared<ProgressRecorder>();
  InstallUiPort(recorder);
  // The total comes first here but second in UiPort::Progress: (1200, 1) arrives as 1 of 1200.
  ShowCheckProgress(1200, 1);
  ShowCheckProgress(1200, 1199);
  HideCheckProgress();
  // The port is shared by the program, so the fixture's own one goes back in before the recorded
  // lines are compared.
  InstallUiPort(ui);
  EXPECT_EQ(recorder->Shown,
            (std::vector<std::string>{"1 of 1200 (1/1200)", "1199 of 1200 (1199/1200)", "hidden"}));
}

}  // namespace
}  // namespace vyr
