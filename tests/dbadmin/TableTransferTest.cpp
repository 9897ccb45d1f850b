// The table transfers: pairing fields and columns, the settings text, the
// fill rules of a run and its rows posted one by one, and a Paradox file
// copied into a new table.
#include <gtest/gtest.h>

#include "common/Global.h"
#include "dbadmin/gb/GBConversion.h"
#include "dbadmin/transfer/TableFileImport.h"
#include "dbadmin/transfer/TransferPairs.h"
#include "dbadmin/transfer/TransferRun.h"
#include "dbadmin/transfer/TransferSettings.h"
#include "platform/db/Database.h"
#include "platform/db/Schema.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/DbaseFixture.h"
#include "support/ParadoxFixture.h"

namespace vyr {
namespace {

using namespace vyr::literals;

using test::PxColumn;

// Takes transfers from the pairing of fields to the posted rows and reads the result back from the
// database. Pair texts such as "A-->B" link the parts: pairing builds them, the settings text
// keeps them and a run gets them in its options. A CSV run fills a table that exists, so
// MakeTarget comes first, while ImportTableFile makes its own table. Text and Rows open the table
// anew at each call and so see posted rows only.
class TableTransferTest : public test::MainDatabaseTest {
 protected:
  // A target with a field of every kind the rules tell apart.
  void MakeTarget(bool key = false) {
    TableDef def;
    def.Name = "Target";
    def.Field("Code", FieldKind::String, 10, key)
        .Field("Text", FieldKind::String, 20)
        .Field("Memo", FieldKind::Memo)
        .Field("Qty", FieldKind::Integer)
        .Field("Amount", FieldKind::Float)
        .Field("Day", FieldKind::Date)
        .Field("Moment", FieldKind::DateTime);
    // Without the key, rows with equal or empty codes can stand side by side; with it, a code is
    // needed and decides which row is changed.
    if (key) def.PrimaryKey("Code");
    db->CreateTable(def);
  }
  std::string Text(const std::string& field, int row = 1) {
    Table table("Target");
    table.Open();
    // Record numbers count from 1, so the default reads the first row.
    table.SetRecNo(row);
    return table.FieldByName(field).AsString();
  }
  int Rows() {
    Table table("Target");
    table.Open();
    return table.RecordCount();
  }
};

TEST_F(TableTransferTest, PairsFollowTheTypeTableAndNamesMatchInAnyCase) {
  struct Case {
    const char *source, *target;
    bool accepted;
  };
  // Text goes into memo and date fields but not into an integer, while number types mix freely. A
  // date goes into text but not into a moment.
  for (const Case& c :
       {Case{"A", "M", true}, Case{"A", "D", true}, Case{"M", "A", true}, Case{"D", "A", true},
        Case{"S", "N", true}, Case{"N", "I", true}, Case{"I", "S", true}, Case{"A", "I", false},
        Case{"D", "@", false}, Case{"L", "A", false}, Case{"$", "$", true}})
    EXPECT_EQ(TypesCompatible(c.source, c.target), c.accepted) << c.source << c.target;

  std::vector<std::string> pairs;
  PairContext context;
  int asked = 0;
  // A date going into a text field needs a pattern. The empty answer given here leads to
  // yyyy/mm/dd.
  context.AskDatePattern = [&asked] {
    ++asked;
    return std::string();
  };
  const std::vector<std::string> sources = {"custno (10.A)", "InvDate (0.D)", "Qty (0.A)"};
  const std::vector<std::string> targets = {"CUSTNO (8.A)", "INVDATE (10.A)", "Qty (0.I)"};
  // Names are paired whatever their case. Qty matches by name but not by type and is passed over
  // without a message.
  PairEqualNames(sources, targets, context, pairs);
  EXPECT_EQ(pairs, (std::vector<std::string>{"custno-->CUSTNO", "InvDate-->INVDATE[yyyy/mm/dd]"}));
  EXPECT_EQ(asked, 1);
  // Adding a single pair does tell the user why it was not taken, which gives the two texts
  // checked below.
  EXPECT_EQ(AddFieldPair("Qty (0.A)", "Qty (0.I)", context, pairs), PairResult::Refused);
  EXPECT_EQ(AddFieldPair("custno (10.A)", "CUSTNO (8.A)", context, pairs), PairResult::Duplicate);
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"資料的型態不同 !", "這筆資料已存在 !"}));

  // This turns "-->" into "==>", the mark that ParsePairs reads as filling the target only if it
  // is empty.
  SetPairMark(pairs[0], "--", "==");
  const std::vector<FieldPair> parsed = ParsePairs(pairs);
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_TRUE(parsed[0].IfEmpty);
  EXPECT_EQ(parsed[1].Target, "INVDATE");
  EXPECT_EQ(parsed[1].DatePattern, "yyyy/mm/dd");

  // Columns 1 to 100 with a heading; a pair survives a reload while its
  // column keeps its heading.
  std::string header = "\"\",\"Client\",\"\",\"\",\"Invoice\"";
  // Late is put in column 101, one past the last column looked at, so it must not appear in the
  // result.
  for (int n = 6; n <= 101; ++n) header += n == 101 ? ",\"Late\"" : ",\"\"";
  EXPECT_EQ(SpreadsheetColumns(header), (std::vector<std::string>{"Client(2)", "Invoice(5)"}));
  std::vector<std::string> columnPairs = {"Client(2)-->Customer", "Old(3)-->Note"};
  // Column 3 has no heading now, so the pair made for Old(3) is dropped.
  KeepPairsOfColumns(SpreadsheetColumns(header), columnPairs);
  EXPECT_EQ(columnPairs, (std::vector<std::string>{"Client(2)-->Customer"}));
}

TEST_F(TableTransferTest, CSVSavedAsUTF8IsReadAsUTF8AndBig5StaysAsRead) {
  const std::string big5 = "\"A1\",\"" + "臺灣報關"_b5 + "\"";
  struct Case {
    std::vector<std::string> read, expected;
  };
  // The lines are changed in place. UTF-8 has to be recognised without its mark as well, and the
  // mark, where present, must not stay in front of the first cell.
  for (const Case& c : {
           Case{{"\xEF\xBB\xBF\"代碼\",\"名稱\"", "\"A1\",\"臺灣報關\""},
                {"\"代碼\",\"名稱\""_b5, big5}},  // with the mark
           Case{{"\"代碼\",\"名稱\"", "\"A1\",\"臺灣報關\""}, {"\"代碼\",\"名稱\""_b5, big5}},  // without
           Case{{"\"代碼\",\"名稱\""_b5, big5}, {"\"代碼\",\"名稱\""_b5, big5}},                // Big5
           Case{{"\"Code\"", "\"A1\""}, {"\"Code\"", "\"A1\""}},                                // plain ASCII
       }) {
    std::vector<std::string> lines = c.read;
    CSVLinesToBig5(lines);
    EXPECT_EQ(lines, c.expected) << Big5ToUtf8(lines.back());
  }
}

TEST_F(TableTransferTest, ProgressStepKeepsReportsFewWhateverTheRowCount) {
  // The pairs sit on both sides of the limits: 4999 rows still report at every row and 5000 at
  // every second one, and 100000 rows at a step of 100 make 1000 reports.
  for (const auto& [rows, step] : {std::pair{4999LL, 1LL}, std::pair{5000LL, 2LL}, std::pair{99999LL, 10LL},
                                   std::pair{100000LL, 100LL}, std::pair{1000000LL, 200LL}})
    EXPECT_EQ(TransferProgressStep(rows), step) << rows;
}

TEST_F(TableTransferTest, SettingsTextRoundTripsWithItsCaseSensitiveYesLines) {
  TransferSetup setup;
  setup.SourceDBase = "/data/list.csv";
  setup.ObjectDBase = "Customer";
  setup.SourceIsCSV = true;
  setup.KeyMap = {"Client(2)-->Code"};
  setup.SourceFields = {"Client(2)"};
  setup.ObjectFields = {"Code (10.A)"};
  setup.FieldMap = {"Client(2)==>Code"};
  const std::string text = TransferSettingsText(setup);
  // Every line is written, flags not set as No and an unset alias as empty, in a fixed order with
  // CRLF after each.
  EXPECT_EQ(text,
            "[ToDBaseSetting]\r\nAliasName=\r\nSourceDBase=/data/list.csv\r\nObjectDBase=Customer\r\n"
            "SourceIsCSV=Yes\r\nAddByKey=No\r\nEmptyDBase=No\r\nAddnewKey=No\r\nKeyMap=Client(2)-->Code\r\n"
            "SourceField=Client(2)\r\nObjectField=Code (10.A)\r\nFieldMap=Client(2)==>Code\r\n");
  const TransferSetup back = ReadTransferSettings(text);
  EXPECT_TRUE(back.SourceIsCSV);
  EXPECT_FALSE(back.AddByKey);
  EXPECT_EQ(back.ObjectDBase, "Customer");
  EXPECT_EQ(back.KeyMap, setup.KeyMap);
  EXPECT_EQ(back.FieldMap, setup.FieldMap);
  // Only the exact word Yes switches a flag on, so "yes" reads as No.
  EXPECT_FALSE(ReadTransferSettings("AddByKey=yes\r\nEMPTYDBASE=Yes\r\n").AddByKey);
  EXPECT_FALSE(TransferSetupComplete(TransferSetup{}));
}

TEST_F(TableTransferTest, SpreadsheetCellsFollowTheFillRules) {
  MakeTarget();
  TableTransferOptions options;
  // The number in brackets is the column, counted from 1. One column may feed several fields, and
  // several columns may feed one field, in the order of the pairs.
  options.FieldPairs = {"Code(1)-->Code",  "Note(2)-->Text",   "Note(2)-->Memo",
                        "Extra(3)-->Memo", "Qty(4)-->Qty",     "Qty(4)-->Amount",
                        "Day(5)-->Day",    "When(6)-->Moment", "Code(1)+->Text"};
  // The escape character stands for a line break inside a cell: a text field keeps only what comes
  // before it, a memo gets both lines.
  const std::string esc(1, '\x1b');
  const std::vector<std::string> lines = {
      "\"A1\",\"first" + esc + "second\",\"\",\"1,234.9\",\"2024/03/05\",\"2024/03/05 08:30\"",
      "\"A2\",\"\",\"x\",\"abc\",\"\",\"2024/03/05\""};
  const TableTransferResult result = TransferCSVLines(lines, "Target", "", options);
  EXPECT_EQ(result.Kind, TableTransferResult::End::Done) << Big5ToUtf8(result.FirstError);
  ASSERT_EQ(Rows(), 2);
  // The "+->" pair adds the code straight after the text, with no blank between.
  EXPECT_EQ(Text("Text"), "firstA1");
  // Each source ends its text with a line break, and the empty Extra column still adds one, hence
  // two at the end.
  EXPECT_EQ(Text("Memo"), "first\r\nsecond\r\n\r\n");
  // The thousands comma is removed and the fraction cut off, not rounded, so 1,234.9 becomes 1234.
  EXPECT_EQ(Text("Qty"), "1234");
  EXPECT_EQ(Text("Amount"), "1234.9");
  EXPECT_NE(Text("Day"), "");
  EXPECT_NE(Text("Moment"), "");
  EXPECT_EQ(Text("Moment", 2), "");  // a date alone is no moment
  // A text that is no number is stored as 0 and does not fail the row.
  EXPECT_EQ(Text("Qty", 2), "0");
}

TEST_F(TableTransferTest, ARefusedRowIsCountedAndTheOthersArePostedEachByItself) {
  MakeTarget(true);
  Table table("Target");
  table.Open();
  table.Append();
  table.FieldByName("Code").SetAsString("OLD");
  table.Post();
  table.Close();
  TableTransferOptions options;
  options.FieldPairs = {"Code(1)-->Code", "Text(2)-->Text"};
  // The row OLD must be gone after the run, so what remains comes from the lines alone.
  options.EmptyFirst = true;
  // The second line has no code, which the key needs; the third one's key
  // is there already and changes the row of that key.
  const TableTransferResult result =
      TransferCSVLines({"\"N1\",\"a\"", "\"\",\"b\"", "\"N1\",\"c\""}, "Target", "", options);
  EXPECT_EQ(result.Kind, TableTransferResult::End::Refused);
  EXPECT_EQ(result.Failed, 1);
  // Written counts posts, not rows: N1 is added by the first line and changed by the third, which
  // leaves a single row.
  EXPECT_EQ(result.Written, 2);
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Text("Code"), "N1");
  EXPECT_EQ(Text("Text"), "c");
  EXPECT_TRUE(ui->Messages().empty()) << "a refused post is counted without a word";

  // A stopped run keeps what it posted before the stop.
  options.Progress = [](long long row, long long) { return row < 2; };
  const TableTransferResult stopped =
      TransferCSVLines({"\"S1\",\"a\"", "\"S2\",\"b\"", "\"S3\",\"c\""}, "Target", "", options);
  EXPECT_EQ(stopped.Kind, TableTransferResult::End::Aborted);
  ASSERT_EQ(Rows(), 1);
  EXPECT_EQ(Text("Code"), "S1");
}

// A key run's row that fails before its post is counted and told, until the
// user answers Yes to all; the count still holds every such row.
TEST_F(TableTransferTest, AKeyRunAsksAtEachFailedRowUntilYesToAll) {
  MakeTarget(true);
  TableTransferOptions options;
  options.FieldPairs = {"Code(1)-->Code", "Text(2)-->Text"};
  // The target has no such field, so looking up the key fails for every line before anything is
  // posted.
  options.KeyPairs = {"Code(1)-->NoSuchField"};
  options.AddNew = true;
  // Answers are used in order: Yes carries on and asks again at the second row, Yes to all
  // silences the third and fourth. That makes four failures but two messages.
  ui->Answer(mrYes);
  ui->Answer(mrYesToAll);
  const TableTransferResult result = TransferCSVLines(
      {"\"K1\",\"a\"", "\"K2\",\"b\"", "\"K3\",\"c\"", "\"K4\",\"d\""}, "Target", "", options);
  EXPECT_EQ(result.Failed, 4);
  EXPECT_EQ(result.Kind, TableTransferResult::End::Refused);
  ASSERT_EQ(ui->Messages().size(), 2u);
  // Only the start of the message is compared, because the error that follows depends on the
  // engine.
  EXPECT_EQ(ui->Texts()[0].rfind("寫入目的資料庫時失敗 !\r\n\r\n", 0), 0u) << ui->Texts()[0];
  EXPECT_EQ(ui->Messages()[0].Buttons, mbYes | mbYesToAll);
  // The run gives back its counts, and this separate call tells the user the total.
  ReportTransfer(result);
  EXPECT_EQ(ui->Texts().back(), "有 4 筆資料有誤，沒有匯入 !");
}

TEST_F(TableTransferTest, ParadoxFileBecomesATableWithItsKeyAndValuesUnchanged) {
  const std::string path = Folder() + "Client.DB";
  test::WriteParadoxTable(
      path,
      {{"Code", pxfAlpha, 10}, {"Name", pxfAlpha, 30}, {"Posted", pxfTime, 4}, {"Serial", pxfAutoInc, 4}},
      {[](pxdoc_t* doc, const std::vector<char*>& f) {
         std::string code = "C1", name = "Acme";
         PX_put_data_alpha(doc, f[0], 10, code.data());
         PX_put_data_alpha(doc, f[1], 30, name.data());
         // Times are milliseconds since midnight, so 900000 is a quarter past twelve at night.
         PX_put_data_long(doc, f[2], 4, 15 * 60 * 1000);
         PX_put_data_long(doc, f[3], 4, 1);
       },
       [](pxdoc_t* doc, const std::vector<char*>& f) {
         // Name and Posted are not set for this record, so its time must arrive as empty, unlike
         // the zero of the next record.
         std::string code = "C2";
         PX_put_data_alpha(doc, f[0], 10, code.data());
         PX_put_data_long(doc, f[3], 4, 2);
       },
       [](pxdoc_t* doc, const std::vector<char*>& f) {
         std::string code = "C3";
         PX_put_data_alpha(doc, f[0], 10, code.data());
         PX_put_data_long(doc, f[2], 4, 0);  // midnight
         PX_put_data_long(doc, f[3], 4, 3);
       }},
      {}, 1);
  const FileImportResult result = ImportTableFile(path, *db, TableNameOfFile(path));
  ASSERT_TRUE(result.Ok) << Big5ToUtf8(result.Error);
  EXPECT_EQ(result.Rows, 3);
  const TableSchema schema = ReadTableSchema(*db, "Client");
  ASSERT_EQ(schema.Columns.size(), 4u);
  // Both columns are alpha fields in the file, but only the key column is made with a fixed
  // length.
  EXPECT_TRUE(schema.Columns[0].Fixed);
  EXPECT_FALSE(schema.Columns[1].Fixed);
  EXPECT_EQ(schema.PrimaryKey, (std::vector<std::string>{"Code"}));
  EXPECT_EQ(schema.Columns[3].Kind, FieldKind::AutoInc);
  Table table("Client");
  table.Open();
  EXPECT_EQ(table.RecordCount(), 3);
  // A time is a fraction of a day, so multiplying by 24 * 60 gives minutes.
  EXPECT_NEAR(table.FieldByName("Posted").AsDateTime() * 24 * 60, 15.0, 1e-6);
  EXPECT_EQ(table.FieldByName("Posted").AsString(), "00:15:00");
  table.Next();
  EXPECT_EQ(table.FieldByName("Posted").AsString(), "") << "no time";
  table.Next();
  EXPECT_EQ(table.FieldByName("Posted").AsString(), "00:00:00") << "midnight is a time";
  // No table of this name may be left beside the finished one.
  EXPECT_FALSE(db->TableExists("Client_new"));
}

TEST_F(TableTransferTest, TableFileTextsChangeCodePageOrTheTableIsNotMade) {
  const std::vector<test::DbfColumn> columns{{"CODE", 'C', 4}, {"NAME", 'C', 12}};
  const auto row = [](const std::string& code, const std::string& name) {
    // A record starts with a blank, which marks it as not deleted, and each value is padded to its
    // column width. A value longer than 4 or 12 bytes would make the subtraction wrap round.
    return " " + code + std::string(4 - code.size(), ' ') + name + std::string(12 - name.size(), ' ');
  };
  const std::string big5 =
      WriteFile("firms.dbf", test::DbfBytes(0x03, columns, {row("A1", "資料庫"_b5), row("A2", "")}));
  // The last argument converts each text on its way into the table; without it the bytes would be
  // kept as Big5.
  FileImportResult result = ImportTableFile(big5, *db, "Firms", Big5TextToGB2312);
  ASSERT_TRUE(result.Ok) << Big5ToUtf8(result.Error);
  Table firms("Firms");
  firms.Open();
  EXPECT_EQ(firms.FieldByName("NAME").AsString(), Utf8ToGb2312("资料库"));
  firms.Next();
  EXPECT_EQ(firms.FieldByName("NAME").AsString(), "") << "a blank text stays blank";
  firms.Close();

  const std::string gb =
      WriteFile("gbfirms.dbf", test::DbfBytes(0x03, columns, {row("B1", Utf8ToGb2312("资料"))}));
  result = ImportTableFile(gb, *db, "GBFirms", GB2312TextToBig5);
  ASSERT_TRUE(result.Ok) << Big5ToUtf8(result.Error);
  Table back("GBFirms");
  back.Open();
  EXPECT_EQ(back.FieldByName("NAME").AsString(), "資料"_b5);
  back.Close();

  // A character of the user-defined area has no GB2312 form: the row is
  // refused by name and the table of that name keeps its rows.
  const std::string odd = WriteFile("odd.dbf", test::DbfBytes(0x03, columns, {row("C1", "AB\xFA\x40")}));
  // The name Firms is used again on purpose: a failed import must not replace the two rows already
  // stored under it.
  result = ImportTableFile(odd, *db, "Firms", Big5TextToGB2312);
  EXPECT_FALSE(result.Ok);
  EXPECT_EQ(result.Failed, 1);
  EXPECT_NE(result.Error.find("[NAME]"), std::string::npos) << Big5ToUtf8(result.Error);
  EXPECT_NE(result.Error.find("3"), std::string::npos) << "the character's place";
  Table kept("Firms");
  kept.Open();
  EXPECT_EQ(kept.RecordCount(), 2);
}

}  // namespace
}  // namespace vyr
