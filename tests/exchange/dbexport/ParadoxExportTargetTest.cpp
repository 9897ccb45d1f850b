// The Paradox target: the keyed table made from a format through pxlib,
// records updated by key or appended, rows deleted by key, read back by
// pxlib.
#include <gtest/gtest.h>

#include "exchange/dbexport/ExportTarget.h"
#include "platform/legacy/LegacyTable.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;

// Writes Paradox tables through ExportTarget and reads them again through LegacyTable, so the
// checks see the stored file and not the writer's state. A target is made from a path and a
// format, opened, given records through Post or DeleteByKey, and closed before the table is read.
// The number passed with a record says how many leading key fields identify the row. Opening a
// second target on the same path continues the existing table, which is how updates and deletions
// are tested.
class ParadoxExportTargetTest : public ProgramTest {
 protected:
  // No and Seq are the key: they have the fourth member set, and the finished table reports two
  // key fields. Join has a joining type, and Record puts no value for it.
  const std::vector<ExportFormatField> fields{
      {"No", "A", 6, true, true, ""},        {"Seq", "I", 0, true, false, ""},
      {"Join", "-", 3, false, false, ""},    {"Cust Name", "A", 10, false, false, ""},
      {"Amt", "N", 0, false, false, "[P2]"}, {"Day", "D", 0, false, false, ""},
      {"At", "T", 0, false, false, ""}};

  static ExportRecord Record(const std::string& no, int seq, const std::string& customer, double amount) {
    ExportRecord record;
    record.Put("No", ExportValueKind::Text, ExportValue::OfText(no));
    record.Put("Seq", ExportValueKind::Integer, ExportValue::OfNumber(seq));
    // An empty customer is put as a default ExportValue, which is a null, so posting it over a
    // stored text clears that text.
    record.Put("Cust Name", ExportValueKind::Text,
               customer.empty() ? ExportValue{} : ExportValue::OfText(customer));
    record.Put("Amt", ExportValueKind::Float, ExportValue::OfNumber(amount));
    record.Put("Day", ExportValueKind::Date, ExportValue::OfNumber(EncodeDate(2026, 12, 13)));
    record.Put("At", ExportValueKind::Time, ExportValue::OfNumber(EncodeTime(0, 30, 5, 0)));
    return record;
  }

  // Each row becomes one text joined with bars, so that a whole table compares as a list. A table
  // that cannot be opened fails the expectation and gives an empty list, so the test can go on to
  // its own comparison.
  std::vector<std::string> ReadBack(const std::string& path, int* keyFields = nullptr) {
    std::string error;
    std::unique_ptr<LegacyTable> table = OpenLegacyTable(path, error);
    EXPECT_NE(table, nullptr) << error;
    std::vector<std::string> rows;
    if (!table) return rows;
    if (keyFields) *keyFields = table->KeyFieldCount();
    table->ForEachRow([&](const LegacyRow& row) {
      rows.push_back(row.Text("No") + "|" + row.Text("Seq") + "|" + row.Text("Cust Name") + "|" +
                     row.Text("Amt") + "|" + row.Text("Day") + "|" + row.Text("At"));
      return true;
    });
    return rows;
  }
};

TEST_F(ParadoxExportTargetTest, CreatesAKeyedTableUpdatesByKeyAndDeletes) {
  // The path has no extension here and the table appears as OUT.DB; the second target below names
  // the .DB itself and reaches the same table.
  const std::string path = Folder() + "OUT";
  {
    std::unique_ptr<ExportTarget> target = MakeParadoxExportTarget(path, fields);
    ASSERT_TRUE(target->Open(false)) << Big5ToUtf8(target->LastError());
    ASSERT_TRUE(target->Post(Record("A1", 1, "O'Neil公司"_b5, 1.5), 2));
    // Two key fields count, so another Seq makes another record under the same No. The value lies
    // outside the 16-bit range and must survive the round trip. It is read back after Seq 1, in
    // posting order and not in order of key value.
    ASSERT_TRUE(target->Post(Record("A1", -70000, "x", 2), 2));
    ASSERT_TRUE(target->Post(Record("B2", 1, "y", 3), 2));
    ASSERT_TRUE(target->Close()) << Big5ToUtf8(target->LastError());
  }
  int keyFields = 0;
  EXPECT_EQ(ReadBack(path + ".DB", &keyFields),
            (std::vector<std::string>{"A1|1|O'Neil公司"_b5 + "|1.5|2026/12/13|00:30:05",
                                      "A1|-70000|x|2|2026/12/13|00:30:05", "B2|1|y|3|2026/12/13|00:30:05"}));
  EXPECT_EQ(keyFields, 2);

  std::unique_ptr<ExportTarget> again = MakeParadoxExportTarget(path + ".DB", fields);
  ASSERT_TRUE(again->Open(false));
  ASSERT_TRUE(again->Post(Record("A1", 1, "", 9), 2));  // the same key: updated, the null clears
  // With one key field only No is compared, so the Seq of 0 in this record does not matter and the
  // stored row B2 with Seq 1 goes.
  ASSERT_TRUE(again->DeleteByKey(Record("B2", 0, "", 0), 1));
  ASSERT_TRUE(again->Close());
  EXPECT_EQ(ReadBack(path + ".DB"),
            (std::vector<std::string>{"A1|1||9|2026/12/13|00:30:05", "A1|-70000|x|2|2026/12/13|00:30:05"}));
}

TEST_F(ParadoxExportTargetTest, RefusesBadNamesAndValuesAndKeepsTheOldTable) {
  std::vector<ExportFormatField> bad = fields;
  // A leading blank makes the field name unacceptable. Open fails, and its message quotes the name
  // in brackets with the blank kept.
  bad[3].FieldName = " Lead";
  std::unique_ptr<ExportTarget> refused = MakeParadoxExportTarget(Folder() + "BAD", bad);
  EXPECT_FALSE(refused->Open(false));
  EXPECT_NE(refused->LastError().find("JRWData:建立資料庫欄位明細 [ Lead]"_b5), std::string::npos);

  std::unique_ptr<ExportTarget> target = MakeParadoxExportTarget(Folder() + "T", fields);
  ASSERT_TRUE(target->Open(false));
  ExportRecord notANumber = Record("A1", 1, "c", 1);
  // This text takes the place of the number 1 that Record put. It cannot become a float, so Amt
  // reads back empty while the other fields of the row are stored.
  notANumber.Put("Amt", ExportValueKind::Text, ExportValue::OfText("abc"));
  ASSERT_TRUE(target->Post(notANumber, 2));  // the field is left out, the record written
  // Six bytes hold three whole Big5 characters, so the key is stored as the first three of the
  // four.
  ASSERT_TRUE(target->Post(Record("中文中文"_b5, 1, "c", 1), 2));  // 8 bytes into 6
  ASSERT_TRUE(target->Close());
  EXPECT_EQ(
      ReadBack(Folder() + "T.DB"),
      (std::vector<std::string>{"A1|1|c||2026/12/13|00:30:05", "中文中"_b5 + "|1|c|1|2026/12/13|00:30:05"}));
}

TEST_F(ParadoxExportTargetTest, MemosKeepTheirWholeTextWhenTheTableIsWrittenAgain) {
  const std::vector<ExportFormatField> memoFields{{"No", "A", 4, true, false, ""},
                                                  {"Remark", "M", 0, false, false, ""}};
  std::string longMemo;
  // The 600 lines come to 11,290 bytes in Big5: 14 for the fixed text, 2 for the line break and
  // one to three digits each. The line breaks must come back too.
  for (int i = 0; i < 600; ++i) longMemo += "貨物說明 line "_b5 + std::to_string(i) + "\r\n";
  const auto memo = [](const std::string& no, const std::string& text) {
    ExportRecord record;
    record.Put("No", ExportValueKind::Text, ExportValue::OfText(no));
    record.Put("Remark", ExportValueKind::Memo, text.empty() ? ExportValue{} : ExportValue::OfText(text));
    return record;
  };
  const std::string path = Folder() + "remarks.db";
  {
    std::unique_ptr<ExportTarget> target = MakeParadoxExportTarget(path, memoFields);
    ASSERT_TRUE(target->Open(false)) << Big5ToUtf8(target->LastError());
    ASSERT_TRUE(target->Post(memo("1", longMemo), 1));
    ASSERT_TRUE(target->Post(memo("2", "x"), 1));
    ASSERT_TRUE(target->Post(memo("3", ""), 1));
    ASSERT_TRUE(target->Close()) << Big5ToUtf8(target->LastError());
  }
  {  // a later export into the existing table touches one row only
    std::unique_ptr<ExportTarget> target = MakeParadoxExportTarget(path, memoFields);
    ASSERT_TRUE(target->Open(false)) << Big5ToUtf8(target->LastError());
    // Only record 2 is posted, but records 1 and 3 must come through the rewrite as they were, the
    // long memo with its full text and the null memo still empty.
    ASSERT_TRUE(target->Post(memo("2", "短"_b5), 1));
    ASSERT_TRUE(target->Close()) << Big5ToUtf8(target->LastError());
  }
  std::string error;
  std::unique_ptr<LegacyTable> table = OpenLegacyTable(path, error);
  ASSERT_NE(table, nullptr) << error;
  std::vector<std::string> memos;
  table->ForEachRow([&](const LegacyRow& row) {
    memos.push_back(row.Text("Remark"));
    return true;
  });
  EXPECT_EQ(memos, (std::vector<std::string>{longMemo, "短"_b5, ""}));
  // The column must still be a memo after the second export, not a text column that happens to
  // hold the same content.
  EXPECT_EQ(table->Fields()[1].ParadoxType, ParadoxFieldType::Memo);
}

}  // namespace
}  // namespace vyr::test
