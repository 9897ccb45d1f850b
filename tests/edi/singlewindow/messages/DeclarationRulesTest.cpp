/*
 * Feeds header entries and item rows to the declaration checks and compares the findings they add
 * to the run. The fixture opens a run in the test folder and puts the lookup tables into a
 * separate database registered as VYR. A test writes its input with Entry or Item, calls one
 * check, and takes the result with Found, which also empties the list so that the next call starts
 * clean. Expected findings are written as text, with E for an error and W for a warning, then the
 * field number, the message and the first data line.
 */
#include "edi/singlewindow/messages/DeclarationRules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "edi/singlewindow/messages/ItemBlocks.h"
#include "edi/singlewindow/messages/OpenRunTest.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;

// A valid business id of eight digits, and today's date of the test clock
// (2026-12-13) as the message ID writes it.
constexpr const char* kFirm = "22099131";
constexpr const char* kToday = "261213";

class DeclarationRulesTest : public test::OpenRunTest {
 protected:
  void SetUp() override {
    OpenRunTest::SetUp();
    OpenRun(280, 60);
    DatabaseParams main;
    main.Folder = Folder() + "db/";
    std::filesystem::create_directories(FolderPath() / "db");
    RegisterDatabase("VYR", main);
    auto db = FindDatabase("");
    db->CreateTable(*TableCatalogue().Find("X000Base"));
    TableDef firms;
    firms.Name = "TWCO";
    // NX301EDate is the one due date column here, so another permit kind such as NX601 finds no
    // column to read.
    firms.Field("Code", FieldKind::String, 12).Field("NX301EDate", FieldKind::Date);
    db->CreateTable(firms);
    for (const char* name : {"VYR36", "VYR37"}) {
      TableDef codes;
      codes.Name = name;
      codes.Field("Code", FieldKind::String, 4);
      db->CreateTable(codes);
    }
    Sql("Insert Into `VYR36` (`Code`) Values ('1')");
    // The single old container kind, which the kind check answers with a warning where an unknown
    // kind gets errors.
    Sql("Insert Into `VYR37` (`Code`) Values ('2210')");
  }
  // T and D are bound only when given. Zero stands for no date, so a statement that uses :D needs
  // a date other than zero.
  void Sql(const std::string& sql, const std::string& text = {}, TDateTime date = 0) {
    Query query;
    query.SetSQL(sql);
    if (!text.empty()) query.ParamByName("T").SetAsString(text);
    if (date != 0) query.ParamByName("D").SetAsDateTime(date);
    query.ExecSQL();
  }
  void Entry(int entry, const std::string& text) {
    ASSERT_TRUE(WriteEntryField(*run.EntryTable, entry, text));
  }
  // One item block whose rows give the fields their values (row by row).
  void Item(const std::vector<std::vector<std::pair<int, std::string>>>& rows) {
    Table& body = *run.BodyTable;
    // The table is emptied through the database, so the run's own handle is closed before and
    // opened again after.
    body.Close();
    FindDatabase(Folder())->EmptyTable("Item");
    body.Open();
    bool first = true;
    for (const auto& row : rows) {
      std::vector<std::pair<std::string, Variant>> values{{"F1", Variant(std::string(first ? "1" : ""))}};
      for (const auto& [field, value] : row) values.emplace_back("F" + std::to_string(field), Variant(value));
      test::AppendRow(body, values);
      first = false;
    }
    body.First();
    // The item checks take the run alone, so the block has to be located before they are called.
    LocateItemBlock(run, body);
  }
  // The findings so far as "E:" or "W:", the field, the message and the
  // first data line (UTF-8); they are forgotten.
  std::vector<std::string> Found() {
    std::vector<std::string> found;
    for (const DXFinding& finding : run.Findings) {
      // Data lines after the first are not part of the text, so a test that compares it says
      // nothing about them.
      found.push_back(std::string(finding.IsError ? "E:" : "W:") + std::to_string(finding.FNo) + ":" +
                      Big5ToUtf8(finding.ErrorStr) + "|" + Big5ToUtf8(finding.OrgData[0]));
    }
    run.Findings.clear();
    return found;
  }
  // Noon of the day, so that the checks meet a time of day and not a bare date.
  static TDateTime Day(int year, int month, int day) { return EncodeDate(year, month, day) + 0.5; }
};

TEST_F(DeclarationRulesTest, MessageIDForms) {
  // Eight digits of business id, 00, the date as yymmdd and a four-digit number: 20 characters.
  const std::string good = std::string(kFirm) + "00" + kToday + "0001";
  const struct {
    std::string Id;
    std::vector<std::string> Found;
  } cases[] = {
      {std::string(20, '0'), {"E:15502:訊息編號前 10 碼不得為 0。|00000000000000000000"}},
      {std::string(19, '0'), {}},
      {good, {}},
      {std::string(kFirm) + "01" + kToday + "0001",
       {"W:15502:訊息編號的第 9 及第 10 碼應為 00。|" + std::string(kFirm) + "01" + kToday + "0001"}},
      {std::string(kFirm) + "00" + "2612120001",
       {"W:15502:訊息編號的 11~16 碼不是今天的日期 !|" + std::string(kFirm) + "002612120001"}},
      {std::string(kFirm) + "00" + "2613400001",
       {"W:15502:訊息編號的 11~16 碼的日期錯誤 !|" + std::string(kFirm) + "002613400001"}},
  };
  // Twenty zeros are an error, while nineteen pass without a finding. 01 in places 9 and 10 is
  // warned of, 261212 is a real date but yesterday's, and 261340 is no date at all, having month
  // 13 and day 40.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Id);
    Entry(15502, c.Id);
    std::string result;
    CheckMessageID(run, 15502, result);
    // The ID is handed back unchanged even when it was warned of.
    EXPECT_EQ(result, c.Id);
    EXPECT_EQ(Found(), c.Found);
  }
  // A business id the check refuses gives its message and stops the form rules.
  Entry(15502,
        "12345678"
        "01"
        "9999990001");
  std::string result;
  CheckMessageID(run, 15502, result);
  const auto refused = Found();
  // The ID also has 01 in places 9 and 10 and an impossible date, so a single finding proves that
  // the later rules were not reached.
  ASSERT_EQ(refused.size(), 1u);
  // Searching backwards from position 0 makes this a test of the beginning; the wording of the
  // refusal is left open.
  EXPECT_EQ(refused[0].rfind("W:15502:", 0), 0u);
  // A well-formed ID that was sent before is renewed at the send.
  Sql("Insert Into `X000Base` (`MsgID`) Values (:T)", good);
  Entry(15502, good);
  CheckMessageID(run, 15502, result);
  EXPECT_EQ(Found(),
            std::vector<std::string>{"W:15502:此訊息編號已經傳輸過，傳送時會自動用新的編號 !|" + good});
}

TEST_F(DeclarationRulesTest, LastSumByTenDayPeriodAndSystem) {
  const struct {
    const char* Sum;
    TDateTime Today;
    const char* Found;
  } cases[] = {
      {"2026/12/10 09:00:00 (VYR)", Day(2026, 12, 11), "跨旬"},
      {"2026/05/05 09:00:00 (VYR)", Day(2026, 6, 5), "跨旬"},
      {"2026/01/31 09:00:00 (VYR)", Day(2026, 2, 1), "跨旬"},
      {"2026/12/12 09:00:00 (VYR)", Day(2026, 12, 20), ""},
      {"2026/12/21 09:00:00 (VYR)", Day(2026, 12, 31), ""},
      {"2026/12/12 09:00:00 (ABC)", Day(2026, 12, 20),
       "W:10934:上次加總用的系統和目前用的不一致，請再作加總 !|(ABC)"},
      {"2026/12/12", Day(2027, 12, 20), ""},
      {"2026/12/12 09:00:00", Day(2026, 12, 20),
       "W:10934:上次加總用的系統和目前用的不一致，請再作加總 !|09:00:00"},
      {"2026/12/12 09:00:00 (VYR)", Day(2026, 12, 21), "跨旬"},
      {"not-a-date 09:00:00 (ABC)", Day(2026, 12, 21), ""},
  };
  // The periods run from day 1 to 10, 11 to 20 and 21 to the month's end, so 10 to 11 December
  // crosses and 21 to 31 December does not. 5 May to 5 June crosses too, because the month counts.
  // A date without a time gives no finding even a year later, and neither does text that is no
  // date. The last word names the system, so without one the time is shown in its place.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Sum);
    clock->Set(c.Today);
    Entry(10934, c.Sum);
    CheckSumAgain(run);
    const auto found = Found();
    // The word for a crossed period stands in the table for the whole message, which is built here
    // with the sum text as its data.
    if (std::string(c.Found) == "跨旬") {
      EXPECT_EQ(found, std::vector<std::string>{"W:10934:上次加總時間至今已跨旬，請再作加總 !|" +
                                                std::string(c.Sum)});
    } else if (*c.Found == 0) {
      // The streamed element is read only when the expectation fails, and then the list has one.
      EXPECT_TRUE(found.empty()) << found[0];
    } else {
      EXPECT_EQ(found, std::vector<std::string>{c.Found});
    }
  }
}

TEST_F(DeclarationRulesTest, CommissionDueDates) {
  const TDateTime today = EncodeDate(2026, 12, 13);
  const struct {
    double Ahead;
    const char* Word;
  } cases[] = {{30, ""}, {29, "將"}, {0, "將"}, {-1, "已"}};
  // The warning begins below 30 days: with today at 13 December, a due date of 12 January is
  // silent and 11 January is announced as coming. The due day itself still counts as coming, and
  // the day before today as past.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Ahead);
    // Leaves the firm with one row, so the due date found is this case's.
    FindDatabase("")->EmptyTable("TWCO");
    Sql("Insert Into `TWCO` (`Code`, `NX301EDate`) Values (:T, :D)", kFirm, today + c.Ahead);
    const bool passed = CheckPermitCommissionExpiry(run, kFirm, "NX301");
    // The result is true exactly when no warning was given.
    EXPECT_EQ(passed, *c.Word == 0);
    const auto found = Found();
    if (*c.Word == 0) {
      EXPECT_TRUE(found.empty());
    } else {
      const DateParts due = DecodeDate(today + c.Ahead);
      char date[16];
      std::snprintf(date, sizeof date, "%04d/%02d/%02d", due.Year, due.Month, due.Day);
      EXPECT_EQ(found, std::vector<std::string>{"W:13090:簽審委託日期(" + std::string(date) + ")" + c.Word +
                                                "到期 !|" + kFirm});
    }
  }
  // No firm, no row, a kind without a column: nothing to warn of.
  Entry(13090, "");
  CheckPermitCommission(run, "NX301");
  EXPECT_TRUE(CheckPermitCommissionExpiry(run, "99999999", "NX301"));
  // The firm has a row here, but TWCO has no date column for this kind.
  EXPECT_TRUE(CheckPermitCommissionExpiry(run, kFirm, "NX601"));
  EXPECT_TRUE(Found().empty());
}

TEST_F(DeclarationRulesTest, TransportModeWarningsByFreight) {
  const struct {
    const char* Mode;
    bool Sea, Air;
    const char* Found;
  } cases[] = {
      {"5", false, false, "請確認運輸方式 5 (郵包) 是否正確。"},
      {"2", true, false, "請確認運輸方式 2 (鐵路運輸) 是否正確。"},
      {"41", true, false, "請確認運輸方式 41 是否正確。"},
      {"41", false, true, ""},
      {"11", false, true, "請確認運輸方式 11 是否正確。"},
      {"11", true, false, ""},
      {"4", true, false, "請確認運輸方式 4 是否正確。"},
      {"", true, true, ""},
  };
  // Mode 11 passes for sea and is questioned for air, and 41 the other way round. An empty mode
  // passes even with both flags set. Some modes have a name that the message shows in brackets,
  // others just their number.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Mode) + (c.Sea ? " sea" : "") + (c.Air ? " air" : ""));
    Global.SeaMode = c.Sea;
    Global.AirMode = c.Air;
    CheckTransportMode(run, c.Mode);
    // The mode is kept even when it was warned of; CheckContainers judges by it later.
    EXPECT_EQ(run.CheckedTransportMode, c.Mode);
    const auto found = Found();
    if (*c.Found == 0) {
      EXPECT_TRUE(found.empty());
    } else {
      EXPECT_EQ(found, std::vector<std::string>{"W:16034:" + std::string(c.Found) + "|" + c.Mode});
    }
  }
}

// A container line of entry 10888 (number, kind, loading mode, first seal)
// and of entry 16070 (number, kind, loading mode).
std::string Declared(const std::string& number, const std::string& kind, const std::string& mode,
                     const std::string& seal = "") {
  // The columns are fixed: the number fills 13 places, the kind starts at place 14, the loading
  // mode at 29 and the seal at 122. Resizing also cuts, so a longer part loses its end and does
  // not push the next one away.
  std::string line = number;
  line.resize(13, ' ');
  line += kind;
  line.resize(28, ' ');
  line += mode;
  // Without a seal the line ends after the loading mode.
  if (!seal.empty()) {
    line.resize(121, ' ');
    line += seal;
  }
  return line;
}
std::string Sent(const std::string& number, const std::string& kind, const std::string& mode) {
  // Here the loading mode follows the kind after one blank, so with a kind of four characters it
  // stands at place 19.
  std::string line = number;
  line.resize(13, ' ');
  line += kind + " " + mode;
  return line;
}

TEST_F(DeclarationRulesTest, ContainerCountsThenPairs) {
  // A good number has its check digit; 2 lines against 3 give the count error only.
  const std::string a = "CSQU3054383", b = "CSQU3054384";
  Entry(10888,
        Declared(a, "22G1", "1") + "\r\n" + Declared(a, "22G1", "1") + "\r\n" + Declared(a, "22G1", "1"));
  Entry(16070, Sent(a, "22G1", "1") + "\r\n" + Sent(a, "22G1", "1"));
  CheckContainers(run, true, true, "", false);
  EXPECT_EQ(Found(),
            std::vector<std::string>{
                "E:16070:<16070> 與 <10888> 的貨櫃個數不符 !|<16070> 有 2 個貨櫃，<10888> 有 3 個貨櫃 !"});
  // Pairwise: number, kind (either kind column of 10888) and loading mode.
  // A number with a wrong check digit is warned of.
  Entry(10888,
        Declared(a, "22G1", "1") + "\r\n" + Declared(a, "45G1", "1") + "\r\n" + Declared(b, "22G1", "1"));
  // Lines are compared by position. The second pair differs in the number only, and the third in
  // kind and loading mode. The wrong check digit is reported before the pairs and once, although b
  // is sent twice.
  Entry(16070, Sent(a, "22G1", "1") + "\r\n" + Sent(b, "45G1", "1") + "\r\n" + Sent(b, "42G1", "5"));
  CheckContainers(run, true, false, "", false);
  EXPECT_EQ(Found(), (std::vector<std::string>{
                         "W:16070:貨櫃號碼檢查錯誤 !|" + b,
                         "E:16070:" + b + " 貨櫃號碼與 <10888> 的資料不符 !|" + b,
                         "E:16070:" + b + " 的貨櫃種類與 <10888> 的資料不符 !|42G1",
                         "E:16070:" + b + " 的裝運方式與 <10888> 的資料不符 !|5",
                     }));
}

TEST_F(DeclarationRulesTest, ContainerKindsAndLineRules) {
  const std::string a = "CSQU3054383";
  const struct {
    std::string Kind;
    std::vector<std::string> Found;
  } cases[] = {
      {"22G1", {}},
      {"2Z01", {"E:16070:貨櫃種類第二碼錯誤 !|2Z01"}},
      {"9ZZZ",
       {"E:16070:貨櫃種類第一碼錯誤 !|9ZZZ", "E:16070:貨櫃種類第二碼錯誤 !|9ZZZ",
        "E:16070:貨櫃種類第三碼錯誤 !|9ZZZ", "E:16070:貨櫃種類第四碼錯誤 !|9ZZZ"}},
      {"2210", {"W:16070:使用舊資料庫 VYR37 的貨櫃種類 !|2210"}},
      {"22G", {"E:16070:第 2 個貨櫃的貨櫃種類資料長度應為 4 個字元 !|22G"}},
  };
  // Each wrong character is reported by its position, so 9ZZZ gives four errors and 2Z01 one. A
  // kind of the wrong length gives the length error alone, and a kind known to VYR37 gives only
  // the warning.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Kind);
    // The first line is good, so the length message has to name container 2.
    Entry(10888, Declared(a, "22G1", "1") + "\r\n" + Declared(a, c.Kind, "1"));
    // 14 and 4 are the place and the length of the kind in a declared line.
    CheckContainerKinds(run, 10888, "貨櫃種類"_b5, true, 0, 9999, 14, 4);
    EXPECT_EQ(Found(), c.Found);
  }
  // Loading mode 5 asks for inspection method 8 once; combined declarations
  // need seals; CheckCYAndCFS with mode 11 and ShowContainerNo count them.
  Entry(10888, Declared(a, "22G1", "5") + "\r\n" + Declared(a, "22G1", "5", "SEAL1"));
  // Both containers have loading mode 5 but the first alone lacks a seal, so there is one seal
  // finding.
  Entry(16070, Sent(a, "22G1", "5") + "\r\n" + Sent(a, "22G1", "5"));
  Entry(21686, "AA  12345678901");
  Global.Settings.Switches["CheckCYAndCFS"] = true;
  Global.Settings.Switches["ShowContainerNo"] = true;
  // Set by hand, as CheckTransportMode is not called in this test.
  run.CheckedTransportMode = "11";
  CheckContainers(run, true, false, "1", true);
  EXPECT_EQ(Found(), (std::vector<std::string>{
                         "W:16070:併櫃報單號碼有輸入時，封條號碼不可為空白 !|" + a,
                         "W:16080:裝運方式為 5 時，申請審驗方式應為 8 !|1",
                         "W:16070:運輸方式代碼為 11，不需有貨櫃資料 !|2 個貨櫃 !",
                         "W:16070:貨櫃資料內有 2 個貨櫃 !|2 個貨櫃 !",
                     }));
  // Without containers: combined declarations and mode 12 ask for them.
  Entry(10888, "");
  Entry(16070, "");
  // Entry 21686 and CheckCYAndCFS are still set from above, so each of the two asks for containers
  // on its own account.
  run.CheckedTransportMode = "12";
  Global.Settings.Switches["ShowContainerNo"] = false;
  CheckContainers(run, true, false, "8", true);
  EXPECT_EQ(Found(), (std::vector<std::string>{
                         "W:16070:併櫃報單號碼有輸入時，貨櫃資料不可為空白 !|(空白)",
                         "W:16070:運輸方式代碼為 12，需要輸入貨櫃資料 !|沒有貨櫃資料 !",
                     }));
}

TEST_F(DeclarationRulesTest, LiquorDatesOfAnItem) {
  const struct {
    std::vector<std::pair<int, std::string>> Row;
    std::vector<std::string> Found;
  } cases[] = {
      {{{113, "5"}}, {"W:221:酒精成分 7% 以下時，有效日期與裝瓶日期須擇一填列 !|(空白)"}},
      {{{113, "12"}}, {}},
      {{{113, "40"}, {219, "2026/01/05"}}, {"E:222:當有填列裝瓶日期時，則保存期限必須填列 !|(空白)"}},
      {{{113, "40"}, {219, "2026/01/05"}, {222, "2030/01/05"}}, {}},
      {{{113, "40"}, {223, "1799"}}, {"E:223:數值超過允許的範圍 (1800 至 2100) !|1799"}},
  };
  // At 5% one of the two dates is asked for, at 12% none. A bottling date in F219 makes F222
  // compulsory, and 1799 in F223 lies one below the range.
  for (const auto& c : cases) {
    Item({c.Row});
    CheckLiquorDates(run);
    EXPECT_EQ(Found(), c.Found);
  }
  // The lot capacities are checked only from plug-in 01.09.05 on.
  Item({{{113, "40"}, {277, "1.23456"}}});
  CheckLiquorDates(run);
  EXPECT_TRUE(Found().empty());
  test::ScopedHooks hooks;
  hooks.Install(&PlugInVersionHooks::Version, [] { return std::string("01.09.05"); });
  // The same item once more: just the reported version has changed, and the five decimals now
  // exceed the limit of four.
  CheckLiquorDates(run);
  EXPECT_EQ(Found(), std::vector<std::string>{"E:277:資料的小數位數超過 4 位 !|1.23456"});
}

TEST_F(DeclarationRulesTest, SpareFieldsAndOverlongNotes) {
  Entry(21141, "AB");
  // Entry 21141 is filled and 21151 is empty. With 1 as the third argument the empty one is an
  // error; with 0 the same entries pass.
  CheckSpareFields(run, "NX301", 1, 3);
  EXPECT_EQ(Found(), std::vector<std::string>{"E:21151:此項資料不可為空白 !|(空白)"});
  CheckSpareFields(run, "NX301", 0, 3);
  EXPECT_TRUE(Found().empty());

  // 600 characters in one line, two pieces allowed: wrapped into lines of
  // 80, three to a piece; the seventh line starts the third piece.
  std::string note;
  for (int i = 0; i < 60; ++i) note += "ABCDEFGHI ";
  Entry(15001, note);
  // Eight words fill a line of 80, so 60 words make eight lines and, at three lines to a piece,
  // three pieces. Two pieces hold six lines, and the rest is reported as too long.
  CheckOverlongEntry(run, 15001, 2, "備註"_b5);
  const auto found = Found();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].rfind(
                "W:15001:資料超長，以上顯示的資料是超長的部份 !||如果強迫傳輸，則超長的部份不傳輸。|", 0),
            0u);
  EXPECT_EQ(run.Findings.size(), 0u);
  CheckOverlongEntry(run, 15001, 3, "備註"_b5);
  EXPECT_TRUE(Found().empty());
}

TEST_F(DeclarationRulesTest, NinetyNineBatchLines) {
  // The last allowed count and the first refused one. Each column is judged by itself, so 100 rows
  // give one error for the batch numbers and one for the dates.
  for (int lines : {99, 100}) {
    SCOPED_TRACE(lines);
    std::vector<std::vector<std::pair<int, std::string>>> rows;
    // Item joins these rows into a single block, which is what makes them count together.
    for (int i = 0; i < lines; ++i) rows.push_back({{238, "LOT" + std::to_string(i)}, {240, "2026/01/05"}});
    Item(rows);
    CheckBatchLineLimits(run);
    const auto found = Found();
    if (lines == 99) {
      EXPECT_TRUE(found.empty());
    } else {
      EXPECT_EQ(found, (std::vector<std::string>{"E:238:製造批號資料行數不可大於 99 !|(空白)",
                                                 "E:240:製造日期資料行數不可大於 99 !|(空白)"}));
    }
  }
}

}  // namespace
}  // namespace vyr
