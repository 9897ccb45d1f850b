// The dBASE target: the table made from a format's fields, records updated
// by key or appended, rows deleted by key, read back by the legacy reader.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "exchange/dbexport/ExportTarget.h"
#include "platform/legacy/DbaseTable.h"
#include "platform/system/DateTime.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

// The first python3 of the folders of PATH that has dbfread: a python3 of a
// version manager may come first and lack the system's packages. Empty when
// none has it.
std::string PythonWithDbfread() {
  const char* path = std::getenv("PATH");
  // An unset PATH becomes an empty stream, so the loop has no turns and the result is the empty
  // string.
  std::stringstream folders(path != nullptr ? path : "");
  SystemProcessLauncher launcher;
  for (std::string folder; std::getline(folders, folder, ':');) {
    // Empty and relative entries depend on the current folder, so only absolute ones are tried.
    if (folder.empty() || folder[0] != '/') continue;
    const std::string python = folder + "/python3";
    if (access(python.c_str(), X_OK) != 0) continue;
    ProcessRequest request;
    request.Program = python;
    // Python exits with a non-zero code when the import raises, so exit code 0 proves that this
    // interpreter has the package.
    request.Arguments = {"-c", "import dbfread"};
    if (launcher.Run(request).ExitCode == 0) return python;
  }
  return {};
}

ProcessRequest DbfCheckRequest(const std::string& python, std::vector<std::string> arguments) {
  ProcessRequest request;
  request.Program = python;
  request.Arguments = std::move(arguments);
  return request;
}

using namespace literals;

// Shared ground of the dBASE tests: one set of format fields, a maker of records that match them,
// and a reader that turns a finished table into strings that compare in one step. ReadBack opens
// the file by itself, so the tests close the target before they call it.
class DbaseExportTargetTest : public ProgramTest {
 protected:
  // item_no and seq are the key, and item_no alone is also the delete key. The lower-case type "a"
  // of join makes no column: the table read back below has only ITEM_NO, SEQ, CUST, AMT and DAY.
  const std::vector<ExportFormatField> fields{
      {"item_no", "A", 6, true, true, ""},   {"seq", "I", 0, true, false, ""},
      {"join", "a", 3, false, false, ""},    {"cust", "A", 10, false, false, ""},
      {"amt", "N", 0, false, false, "[P2]"}, {"day", "D", 0, false, false, ""}};

  // Values go in under the format's lower-case names, while the table gives them back under
  // upper-case ones. join gets no value, and the fixed day makes rows end in 2026/12/13.
  static ExportRecord Record(const std::string& item, int seq, const std::string& customer, double amount) {
    ExportRecord record;
    record.Put("item_no", ExportValueKind::Text, ExportValue::OfText(item));
    record.Put("seq", ExportValueKind::Integer, ExportValue::OfNumber(seq));
    record.Put("cust", ExportValueKind::Text, ExportValue::OfText(customer));
    record.Put("amt", ExportValueKind::Float, ExportValue::OfNumber(amount));
    record.Put("day", ExportValueKind::Date, ExportValue::OfNumber(EncodeDate(2026, 12, 13)));
    return record;
  }

  // Gives one string per row, in file order, with the fields joined by "|"; an empty field shows
  // as nothing between two bars. A table that does not open is a failed expectation and an empty
  // list, because ASSERT macros cannot be used in a function that returns a value.
  std::vector<std::string> ReadBack(const std::string& path) {
    std::string error;
    std::unique_ptr<LegacyTable> table = OpenDbaseTable(path, error);
    EXPECT_NE(table, nullptr) << error;
    std::vector<std::string> rows;
    if (!table) return rows;
    table->ForEachRow([&](const LegacyRow& row) {
      rows.push_back(row.Text("ITEM_NO") + "|" + row.Text("SEQ") + "|" + row.Text("CUST") + "|" +
                     row.Text("AMT") + "|" + row.Text("DAY"));
      return true;
    });
    return rows;
  }
};

TEST_F(DbaseExportTargetTest, CreatesUpdatesByKeyAndDeletes) {
  // The path carries no ending; the target adds ".DBF" itself, which is why ReadBack is given the
  // longer name.
  const std::string path = Folder() + "OUT";
  {
    // The block ends the first target's life before a second one opens the same table.
    std::unique_ptr<ExportTarget> target = MakeDbaseExportTarget(path, fields, kTestNow);
    ASSERT_TRUE(target->Open(false)) << target->LastError();
    // The last argument is how many leading fields form the key. With 2, item_no and seq count
    // together, so the two A1 records, with seq 1 and -70000, stay separate rows.
    ASSERT_TRUE(target->Post(Record("A1", 1, "O'Neil公司"_b5, 12.25), 2));
    // -70000 has a sign and lies outside the 16-bit range, so a narrower integer column would not
    // give it back.
    ASSERT_TRUE(target->Post(Record("A1", -70000, "x", 1), 2));
    ASSERT_TRUE(target->Post(Record("B2", 1, "y", 2), 2));
    ASSERT_TRUE(target->Close()) << target->LastError();
  }
  EXPECT_EQ(ReadBack(path + ".DBF"),
            (std::vector<std::string>{"A1|1|O'Neil公司"_b5 + "|12.25|2026/12/13", "A1|-70000|x|1|2026/12/13",
                                      "B2|1|y|2|2026/12/13"}));

  std::unique_ptr<ExportTarget> again = MakeDbaseExportTarget(path, fields, kTestNow);
  ASSERT_TRUE(again->Open(false));
  ASSERT_TRUE(again->Post(Record("A1", 1, "new", 3), 2));  // the same key: updated in place
  // With a key count of 1 only item_no is compared: the record says seq 0, yet the B2 row with seq
  // 1 is deleted.
  ASSERT_TRUE(again->DeleteByKey(Record("B2", 0, "", 0), 1));
  ASSERT_TRUE(again->Close());
  // The updated row keeps its first place, with its customer and amount replaced, and the deleted
  // B2 is no longer read.
  EXPECT_EQ(ReadBack(path + ".DBF"),
            (std::vector<std::string>{"A1|1|new|3|2026/12/13", "A1|-70000|x|1|2026/12/13"}));

  // Other systems read the file with their own dBASE readers.
  const std::string python = PythonWithDbfread();
  // The skip leaves the test here, after the checks with the legacy reader have run, so a machine
  // without dbfread loses only the last check.
  if (python.empty()) GTEST_SKIP() << "no python3 on PATH has dbfread (package python3-dbfread)";
  SystemProcessLauncher launcher;
  // A failed assert ends the script with a non-zero exit code, which is all the test looks at.
  // With -c the first argument after the script is sys.argv[1], here the path of the table. The
  // comparison is by Python type too: the day has to arrive as a date, not as text.
  const char* check =
      "import sys, datetime, dbfread\n"
      "t = dbfread.DBF(sys.argv[1], encoding='cp950')\n"
      "rows = list(t)\n"
      "assert t.field_names == ['ITEM_NO', 'SEQ', 'CUST', 'AMT', 'DAY'], t.field_names\n"
      "assert [(r['ITEM_NO'], r['SEQ'], r['CUST'], r['AMT'], r['DAY']) for r in rows] == [\n"
      "  ('A1', 1, 'new', 3.0, datetime.date(2026, 12, 13)),\n"
      "  ('A1', -70000, 'x', 1.0, datetime.date(2026, 12, 13))], rows\n";
  EXPECT_EQ(launcher.Run(DbfCheckRequest(python, {"-c", check, path + ".DBF"})).ExitCode, 0);
}

TEST_F(DbaseExportTargetTest, RefusesBadNamesAndLeavesOutValuesThatDoNotFit) {
  std::vector<ExportFormatField> bad = fields;
  // A hyphen is not allowed in a dBASE field name. Making the target still succeeds; it is Open
  // that returns false and leaves the message with the field's name in LastError.
  bad[0].FieldName = "ITEM-NO";
  std::unique_ptr<ExportTarget> refused = MakeDbaseExportTarget(Folder() + "BAD", bad, kTestNow);
  EXPECT_FALSE(refused->Open(false));
  EXPECT_NE(refused->LastError().find("JRWData:建立資料庫欄位明細 [ITEM-NO] 時發生錯誤 !"_b5),
            std::string::npos);

  std::unique_ptr<ExportTarget> target = MakeDbaseExportTarget(Folder() + "FIT", fields, kTestNow);
  ASSERT_TRUE(target->Open(false));
  // A value that does not fit leaves its field empty; the record's other
  // fields are written.
  EXPECT_TRUE(target->Post(Record("A1", 1, "c", 1e30), 0));
  // The second Put replaces the amount 1 that Record stored. "abc" is no number, so AMT stays
  // empty while the rest of the row is written.
  ExportRecord notANumber = Record("A2", 2, "d", 1);
  notANumber.Put("amt", ExportValueKind::Text, ExportValue::OfText("abc"));
  EXPECT_TRUE(target->Post(notANumber, 0));
  ExportRecord longText = Record("中文中文"_b5, 1, "c", 1);  // 8 bytes into 6: cut before a character
  ASSERT_TRUE(target->Post(longText, 0));
  ASSERT_TRUE(target->Close());
  // The key count 0 in the calls above means append without looking for a key. The first two rows
  // show the empty AMT between two bars; the third keeps three two-byte characters, which fill the
  // 6 bytes exactly.
  EXPECT_EQ(ReadBack(Folder() + "FIT.DBF"),
            (std::vector<std::string>{"A1|1|c||2026/12/13", "A2|2|d||2026/12/13",
                                      "中文中"_b5 + "|1|c|1|2026/12/13"}));
}

// A memo keeps its whole text, however long, in the memo file beside the
// table; the memos of rows written before stay when the table is written
// again, and an updated row gets its new memo.
TEST_F(DbaseExportTargetTest, AMemoKeepsItsWholeTextInTheMemoFile) {
  const std::vector<ExportFormatField> memoFields{{"no", "A", 4, true, false, ""},
                                                  {"remark", "M", 0, false, false, ""}};
  const auto record = [](const std::string& no, const std::string& remark) {
    ExportRecord made;
    made.Put("no", ExportValueKind::Text, ExportValue::OfText(no));
    made.Put("remark", ExportValueKind::Memo, ExportValue::OfText(remark));
    return made;
  };
  // 1010 bytes: 300, then 10 for four two-byte characters and a line break, then 700. That is far
  // more than a dBASE character field holds, and the line break must come back unchanged.
  const std::string longText = std::string(300, 'x') + "貨物\r\n品名"_b5 + std::string(700, 'y');
  const std::string path = Folder() + "MEMO";
  // Each record gets a target of its own, so the table is opened, written and closed four times.
  // The long memo of A1 is written first and has to survive three more rounds; the second B2 meets
  // an existing key and replaces its memo.
  for (const auto& [no, remark] : std::vector<std::pair<std::string, std::string>>{
           {"A1", longText}, {"B2", "first"}, {"B2", "second"}, {"C3", ""}}) {
    std::unique_ptr<ExportTarget> target = MakeDbaseExportTarget(path, memoFields, kTestNow);
    ASSERT_TRUE(target->Open(false)) << target->LastError();
    ASSERT_TRUE(target->Post(record(no, remark), 1));
    ASSERT_TRUE(target->Close()) << target->LastError();
  }
  std::string error;
  std::unique_ptr<LegacyTable> table = OpenDbaseTable(path + ".DBF", error);
  ASSERT_NE(table, nullptr) << error;
  std::vector<std::string> rows;
  table->ForEachRow([&](const LegacyRow& row) {
    rows.push_back(row.Text("NO") + "|" + row.Text("REMARK"));
    return true;
  });
  // Four posts leave three rows, because both B2 records share one key. The empty memo of C3 reads
  // back as empty text.
  EXPECT_EQ(rows, (std::vector<std::string>{"A1|" + longText, "B2|second", "C3|"}));
}

}  // namespace
}  // namespace vyr::test
