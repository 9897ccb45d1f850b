/*
 * Takes a registered source through splitting, checking, sending and listing for print, on real
 * files and tables. Each test stores the source SRC, whose items are 1, 2 and 5, so the third row
 * belongs to SRC-0005. The item rows carry the state from one pass to the next: a pass goes by
 * marks such as Created and Printed, and a test enters halfway by writing them with SetRows.
 * Answers to message boxes are queued before the call that asks for them.
 */
#include "edi/singlewindow/x601/X601SplitRun.h"

#include <gtest/gtest.h>

#include "common/files/FileHelpers.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/singlewindow/x601/X601SplitFixture.h"

namespace vyr::test {
namespace {

using X601SplitRunTest = X601SplitFixture;

TEST_F(X601SplitRunTest, EveryItemBecomesARegisteredDataFileWithItsHeadings) {
  StoreSource();
  struct Case {
    const char* BigMark;
    const char* Item1;
    const char* Item2;
    const char* Item5;
  } cases[] = {
      {"不管", "1:APPLE|:JUICE", "1:PEAR", "1:PLUM"},
      {"頭項", "B:HEAD-A|1:APPLE|:JUICE", "1:PEAR", "B:HEAD-B|1:PLUM"},
      // An item without headings of its own takes the nearest earlier ones.
      {"每項", "B:HEAD-A|1:APPLE|:JUICE", "B:HEAD-A|1:PEAR", "B:HEAD-B|1:PLUM"},
  };
  const X601SplitSource registered = Register("");
  // The third row is item 5, and the number follows the item, not the row: it is what
  // NextDocumentNo gives for AB1234567890 and item 5.
  EXPECT_EQ(RowValues("DOCNo")[2], "AB123456789401");
  const std::vector<std::pair<std::string, Variant>> kept = {{"Customer", Variant(std::string("C01"))},
                                                             {"Times", Variant(7)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.BigMark);
    X601SplitSource source = registered;
    source.BigMark = Utf8ToBig5(c.BigMark);
    // The targets of the earlier case exist: all of them are replaced.
    if (LocalFileExists(data + "SRC-0001.DBD")) ui->Answer(mrYesToAll);
    EXPECT_EQ(SplitX601File(source, kept, {}), 3);
    EXPECT_EQ(BodyText(data + "SRC-0001.DBD"), c.Item1);
    EXPECT_EQ(BodyText(data + "SRC-0002.DBD"), c.Item2);
    EXPECT_EQ(BodyText(data + "SRC-0005.DBD"), c.Item5);
  }
  StoredFile& third = FileAt(data + "SRC-0005.DBD");
  EXPECT_EQ(third.Entry[15514], "AB123456789401");
  EXPECT_EQ(third.Entry[15624], "製造商名稱：MAKER\r\n製造商代號：M01\r\n製造商地址：ROAD 1"_b5);
  // 2 x 3 x 1000.5, cut to a whole amount.
  EXPECT_EQ(third.Entry[15346], "6,003");
  // Row 1 is the item, below the heading row that the last case brings. Its value is padded on the
  // left to four characters.
  EXPECT_EQ(third.Body[1][2], "   1");
  // Each file has a fresh message ID of today, kept by its row.
  const std::vector<std::string> ids = RowValues("MsgID");
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(third.Entry[15274], ids[2]);
  // Ten leading characters, then the day as yymmdd: 261213 is 13 December 2026. Four more digits
  // complete an ID.
  EXPECT_EQ(ids[2].substr(0, 16), "1234567800261213");
  EXPECT_EQ(RowValues("Created"), (std::vector<std::string>{"T", "T", "T"}));
  EXPECT_EQ(RowValues("Sum"), (std::vector<std::string>{"T", "T", "T"}));
  Table registry("FileMgr");
  registry.Open();
  // Nine files were written in three rounds, yet replacing a target leaves one registry entry for
  // it, not a second.
  EXPECT_EQ(registry.RecordCount(), 3);
  ASSERT_TRUE(registry.Locate("FileName", {std::string("SRC-0002")}));
  EXPECT_EQ(registry.FieldByName("Customer").AsString(), "C01");
  // Customer comes over from the kept values, but Times starts at 0 although 7 was handed in.
  EXPECT_EQ(registry.FieldByName("Times").AsInteger(), 0);
  EXPECT_EQ(registry.FieldByName("OPName").AsString(), "ANN");
}

TEST_F(X601SplitRunTest, NoToAllKeepsExistingTargetsAndWritesTheOthers) {
  StoreSource();
  const X601SplitSource source = Register("不管"_b5);
  std::ofstream(ToFsPath(data + "SRC-0001.DBD")) << "mine";
  std::ofstream(ToFsPath(data + "SRC-0005.DBD")) << "mine too";
  // One answer serves both existing targets. The result of the split counts only the files
  // written, here SRC-0002.
  ui->Answer(mrNoToAll);
  // Stop is asked before every item and never pressed.
  int asked = 0;
  EXPECT_EQ(SplitX601File(source, {}, [&] { return ++asked > 3; }), 1);
  // Three calls for three items: a target that is kept is polled for as well.
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(KeyOf(data + "SRC-0001.DBD"), "mine");
  EXPECT_EQ(KeyOf(data + "SRC-0005.DBD"), "mine too");
  EXPECT_EQ(BodyText(data + "SRC-0002.DBD"), "1:PEAR");
  EXPECT_EQ(RowValues("Created"), (std::vector<std::string>{"F", "T", "F"}));
}

TEST_F(X601SplitRunTest, CheckPassFollowsTheRowsAndTheCheckOfEachFile) {
  StoreSource();
  const X601SplitSource source = Register("不管"_b5);
  EXPECT_EQ(SplitX601File(source, {}, {}), 3);
  // The first row was never made, the third file went missing.
  SetRows("Created", {"F", "T", "T"});
  std::filesystem::remove(ToFsPath(data + "SRC-0005.DBD"));
  int checks = 0;
  hooks.Install(&ETradeCheckHooks::CheckKind, [&](const std::string&, CheckMemo& memo, KindParameters&) {
    ++checks;
    memo.Field = {"X601", "Name", "E1", 1};
    memo.AddCheckLine(false, "warn", -1, "v");
    return true;
  });
  std::vector<std::string> lines;
  const X601PassCounts counts = CheckX601ItemFiles(source, {}, lines);
  // Only SRC-0002 reaches the hook. Row 1 fails by its Created mark and SRC-0005 by its absence,
  // which makes the two errors.
  EXPECT_EQ(checks, 1);
  EXPECT_EQ(counts.Files, 3);
  EXPECT_EQ(counts.Errors, 2);
  EXPECT_EQ(counts.Warnings, 1);
  EXPECT_EQ(lines[0], "SRC-0001  (" + data + ")");
  EXPECT_EQ(lines[1], "[錯誤] 此資料檔沒有按正確的程序產生 !"_b5);
  EXPECT_EQ(lines[2], std::string(66, '-'));
  EXPECT_EQ(lines[lines.size() - 2], "檢查了 3 個檔案，2 個檔案有錯誤，1 個檔案有警告。"_b5);
  // A warning does not keep a file from passing: SRC-0002 is marked T.
  EXPECT_EQ(RowValues("Checked"), (std::vector<std::string>{"F", "T", "F"}));
  EXPECT_EQ(X601CheckSummary({2, 0, 0, 0}), "檢查了 2 個檔案，沒有發現錯誤。"_b5);
}

TEST_F(X601SplitRunTest, SendAsksAboutMessageIDsAndReportsEachFile) {
  StoreSource();
  const X601SplitSource source = Register("不管"_b5);
  EXPECT_EQ(SplitX601File(source, {}, {}), 3);
  SetRows("Checked", {"T", "T", "T"});
  // Yesterday's ID and one already sent.
  SetRows("MsgID", {"12345678002612120001", "12345678002612130099"});
  {
    Table log("X000Base");
    log.Open();
    log.Append();
    log.FieldByName("MsgID").SetAsString("12345678002612130099");
    log.Post();
  }
  // The answers are used in order. The first is for row 1, whose ID carries 261212; no leaves that
  // row marked in MsgIDError. The second is for row 2, whose ID is in the log; yes gives it a
  // fresh one. Row 3 raises no question.
  ui->Answer(mrNo);
  ui->Answer(mrYes);
  ASSERT_TRUE(PrepareX601Send(source));
  EXPECT_EQ(RowValues("MsgIDError"), (std::vector<std::string>{"T", "F", "F"}));
  const std::string fresh = RowValues("MsgID")[1];
  EXPECT_NE(fresh, "12345678002612130099");
  // The fresh ID has to reach the stored file as well as the row, or the two would disagree.
  EXPECT_EQ(FileAt(data + "SRC-0002.DBD").Entry[15274], fresh);
  const std::size_t asked = ui->Messages().size();
  EXPECT_NE(ui->Texts()[asked - 1].find("已傳輸過"), std::string::npos);

  // Stop is pressed while the second file goes out: the third is not handled.
  std::vector<std::string> lines;
  int polls = 0;
  // The poll turns true at its third call, so two files are handled. The first is refused for its
  // MsgIDError mark, the second fails in sending, and both count as failed.
  const X601PassCounts counts = SendX601ItemFiles(
      source, "Own", [&] { return ++polls > 2; }, lines);
  EXPECT_EQ(counts.Files, 2);
  EXPECT_EQ(lines[1], "[錯誤] 訊息號碼(12345678002612120001)已傳輸過(或不正確) !"_b5);
  // Without an export folder nothing goes out.
  EXPECT_EQ(lines[4], "傳送失敗。"_b5);
  EXPECT_EQ(lines[5], "*----------------*");
  EXPECT_EQ(lines[lines.size() - 2], "處理了 2 個檔案，2 個檔案失敗。"_b5);
  EXPECT_EQ(RowValues("Send"), (std::vector<std::string>{"F", "F", "F"}));
}

TEST_F(X601SplitRunTest, PrintListAsksAboutMissingFiles) {
  StoreSource();
  const X601SplitSource source = Register("不管"_b5);
  EXPECT_EQ(SplitX601File(source, {}, {}), 3);
  SetRows("Printed", {"T", "F", "T"});
  std::filesystem::remove(ToFsPath(data + "SRC-0001.DBD"));
  bool go = false;
  ui->Answer(mrYes);
  // Row 2 is not marked for printing, so the question is about the missing SRC-0001 alone. Yes
  // goes on with what is left.
  EXPECT_EQ(X601FilesToPrint(source, go), std::vector<std::string>{data + "SRC-0005.DBD"});
  EXPECT_TRUE(go);
  ui->Answer(mrNo);
  // No drops the whole list, not just the missing file, and clears go, which was true from the
  // call before.
  EXPECT_TRUE(X601FilesToPrint(source, go).empty());
  EXPECT_FALSE(go);
}

}  // namespace
}  // namespace vyr::test
