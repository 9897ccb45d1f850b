// The CSV target: quoted values, one head line, records appended to the
// lines already in the file.
#include <gtest/gtest.h>

#include "exchange/dbexport/ExportTarget.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/ProcessLauncher.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

// The interpreter is named without a path, so where it cannot be started the result has Started
// false, which the caller turns into a skip.
ProcessRequest CsvCheckRequest(std::vector<std::string> arguments) {
  ProcessRequest request;
  request.Program = "python3";
  request.Arguments = std::move(arguments);
  return request;
}

class CsvExportTargetTest : public ProgramTest {};

// Each call builds its own target, so a second call on the same path meets a file that an earlier
// target closed. A failed ASSERT here leaves only this helper; the calling test goes on to its
// byte comparison.
void ExportOnce(const std::string& path, const std::string& note) {
  std::unique_ptr<ExportTarget> target = MakeCsvExportTarget(path);
  ASSERT_TRUE(target->Open(false));
  ExportRecord record;
  record.Put("NOTE", ExportValueKind::Text, ExportValue::OfText(note));
  record.Put("DDATE", ExportValueKind::Text, ExportValue::OfText("261213"));
  ASSERT_TRUE(target->Post(record, 0));
  ASSERT_TRUE(target->Close());
}

TEST_F(CsvExportTargetTest, QuotesValuesAndAppendsUnderOneHeadLine) {
  const std::string path = Folder() + "OUT.CSV";
  ExportOnce(path, "He said \"hi\", ok");
  // The same two field names come again, so only a value line is added and the head line is not
  // repeated.
  ExportOnce(path, "second");
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes,
            "\"NOTE\",\"DDATE\"\r\n"
            "\"He said \"\"hi\"\", ok\",\"261213\"\r\n"
            "\"second\",\"261213\"\r\n");

  // A spreadsheet or another program reads two fields per line.
  const char* check =
      "import csv, sys\n"
      "rows = list(csv.reader(open(sys.argv[1], encoding='cp950', newline='')))\n"
      "assert rows == [['NOTE', 'DDATE'], ['He said \"hi\", ok', '261213'], ['second', '261213']], rows\n";
  SystemProcessLauncher launcher;
  const ProcessResult result = launcher.Run(CsvCheckRequest({"-c", check, path}));
  // The exact bytes are already compared by now, so a skip loses only the cross-check by Python's
  // reader. A failed assert in the script gives a nonzero exit code.
  if (!result.Started) GTEST_SKIP() << "needs python3";
  EXPECT_EQ(result.ExitCode, 0);
}

TEST_F(CsvExportTargetTest, ValuesOfOtherKindsAsTextAndNothingPostedLeavesTheFile) {
  const std::string path = WriteFile("KEEP.CSV", "old\r\n");
  std::unique_ptr<ExportTarget> target = MakeCsvExportTarget(path);
  // Opening with true does not empty the file by itself: with no Post before Close, the old line
  // stays.
  ASSERT_TRUE(target->Open(true));
  ASSERT_TRUE(target->Close());
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "old\r\n");

  // The closed target is opened again; this time a record is posted, and the old line gives way to
  // a new head line and values.
  ASSERT_TRUE(target->Open(true));
  ExportRecord record;
  record.Put("N", ExportValueKind::Float, ExportValue::OfNumber(2.5));
  record.Put("I", ExportValueKind::Integer, ExportValue::OfNumber(-70000));
  record.Put("D", ExportValueKind::Date, ExportValue::OfNumber(EncodeDate(2026, 12, 13)));
  // A default value is still written as a quoted empty field, so the line keeps four fields under
  // four names.
  record.Put("Z", ExportValueKind::Text, ExportValue{});
  ASSERT_TRUE(target->Post(record, 0));
  ASSERT_TRUE(target->Close());
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "\"N\",\"I\",\"D\",\"Z\"\r\n\"2.5\",\"-70000\",\"2026/12/13\",\"\"\r\n");
}

}  // namespace
}  // namespace vyr::test
