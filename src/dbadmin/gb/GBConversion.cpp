/*
 * Rebuilds the tables of a database with their texts converted to GB2312. Each table is copied row
 * by row into a new table beside it, the two row counts are compared, and only then do renames put
 * the new table in the old one's place. A text without a GB2312 form or a row that cannot be
 * posted leaves that table as it was and the run goes on, while a database error elsewhere ends
 * the run; tables swapped before it stay converted. Conversion to GB2312 goes one code point at a
 * time, so that a failure can be reported by its position.
 */
#include "dbadmin/gb/GBConversion.h"

#include <memory>

#include "common/Global.h"
#include "common/text/MainlandText.h"
#include "common/text/Wording.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The new table a conversion fills before it is swapped in, and the name the
// old table takes for the moment of the swap.
constexpr const char* kConvertedSuffix = "_GBNEW";
constexpr const char* kReplacedSuffix = "_GBOLD";

// The name must be longer than the suffix, so a table called just "_GBNEW" counts as an ordinary
// table and not as the remains of a conversion.
bool HasGBSuffix(const std::string& name, std::string_view suffix) {
  return name.size() > suffix.size() &&
         SameName(std::string_view(name).substr(name.size() - suffix.size()), suffix);
}

bool IsTextField(const Field& field) {
  return field.DataType() == FieldKind::String || field.DataType() == FieldKind::Memo;
}

// A position in the user's terms: the row's number counts from 1.
std::string Where(const std::string& table, int row, const std::string& column) {
  std::string text = "資料表 ["_b5 + table + "] 第 "_b5 + std::to_string(row) + " 筆 "_b5;
  if (!column.empty()) text += "[" + column + "] ";
  return text;
}

int RowCount(const std::string& database, const std::string& table) {
  Query count(database);
  count.SetSQL("Select Count(*) From `" + table + "`");
  count.Open();
  return static_cast<int>(count.Fields(0).AsInteger());
}

// Fills the new table from the rows read; false with the problem when a text
// cannot be converted or two rows collide.
bool FillConverted(Database& db, const std::string& table, const std::string& target, std::string& problem) {
  Query source(db.Name());
  source.SetSQL("Select * From `" + table + "`");
  source.Open();
  Table converted(target, db.Name());
  converted.Open();
  int row = 0;
  for (source.First(); !source.Eof(); source.Next()) {
    ++row;
    converted.Append();
    for (int i = 0; i < source.FieldCount(); ++i) {
      Field& from = source.Fields(i);
      Field* to = converted.FindField(from.FieldName());
      // A null is not copied, so the new row keeps what Append gave that column, and a column the
      // new table lacks is passed over.
      if (!to || from.IsNull()) continue;
      if (!IsTextField(from)) {
        to->SetValue(from.Value());
        continue;
      }
      std::string gb;
      int bad = 0;
      if (!ConvertTextToGB(from.AsString(), gb, bad)) {
        converted.Cancel();
        problem =
            Where(table, row, from.FieldName()) + "第 "_b5 + std::to_string(bad) + " 個字沒有 GB 碼 !"_b5;
        return false;
      }
      to->SetAsString(gb);
    }
    // Different Big5 keys can become equal once simplified, for instance 後 and 后 when both turn
    // into 后. The key violation is therefore reported as a problem of the data, with its row, and
    // does not stop the other tables.
    try {
      converted.Post();
    } catch (const DbError& error) {
      converted.Cancel();
      problem = error.Kind() == DbErrorKind::KeyViolation
                    ? Where(table, row, {}) + "轉換後與另一筆資料的鍵值相同 !"_b5
                    : Where(table, row, {}) + Utf8ToBig5(error.what());
      return false;
    }
  }
  return true;
}

void DropIfPresent(Database& db, const std::string& table) {
  if (db.TableExists(table)) db.DeleteTable(table);
}

// One table: converted into a new table, counted, swapped in. The old rows
// stay in place until the swap, which runs in one transaction.
bool ConvertTable(Database& db, const std::string& table, std::string& problem) {
  const std::string target = table + kConvertedSuffix;
  const std::string replaced = table + kReplacedSuffix;
  // Remains of an interrupted run would make the creation below fail or mix old rows with new
  // ones.
  DropIfPresent(db, target);
  TableDef def = ReadTableSchema(db, table).Definition();
  def.Name = target;
  CreateCheckedTable(db, def);
  bool filled = false;
  // A false result leaves this transaction without an exception, so rows already posted are not
  // undone by it; dropping the new table below is what removes them.
  db.RunInTransaction([&] { filled = FillConverted(db, table, target, problem); });
  if (filled && RowCount(db.Name(), target) != RowCount(db.Name(), table)) {
    problem = "資料表 ["_b5 + table + "] 轉換後的筆數不同 !"_b5;
    filled = false;
  }
  if (!filled) {
    DropIfPresent(db, target);
    return false;
  }
  // For a table Orders, Orders becomes Orders_GBOLD, Orders_GBNEW becomes Orders, and Orders_GBOLD
  // is deleted last. The old name has to be free before the new table can take it.
  db.RunInTransaction([&] {
    DropIfPresent(db, replaced);
    db.RenameTable(table, replaced);
    db.RenameTable(target, table);
    db.DeleteTable(replaced);
  });
  return true;
}

}  // namespace

bool Big5TextToGB2312(const std::string& big5, std::string& gb, int& badPosition) {
  gb.clear();
  badPosition = 0;
  const std::string simplified = SimplifiedForMainland(Big5ToUtf8(big5));
  const std::u32string characters = Utf8ToCodePoints(simplified);
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const std::string one = CodePointsToUtf8(std::u32string_view(&characters[i], 1));
    const std::string encoded = Utf8ToGb2312(one);
    // Decoding the bytes again catches an encoder that substitutes: a "?" written for a missing
    // character decodes to "?" and not to the original. The position counts characters, not bytes,
    // so a failure at index 2 is reported as 3.
    if (encoded.empty() || Gb2312ToUtf8(encoded) != one) {
      badPosition = static_cast<int>(i) + 1;
      gb.clear();
      return false;
    }
    gb += encoded;
  }
  return true;
}

bool GB2312TextToBig5(const std::string& gb, std::string& big5, int& badPosition) {
  std::vector<int> missing;
  big5 = Gb2312ToTraditionalBig5(gb, missing);
  badPosition = missing.empty() ? 0 : missing.front();
  if (missing.empty()) return true;
  big5.clear();
  return false;
}

// The wording is adapted before the characters are converted, so badPosition counts in the
// reworded and simplified text.
bool ConvertTextToGB(const std::string& big5, std::string& gb, int& badPosition) {
  if (!IsMainlandMode()) {
    gb = big5;
    badPosition = 0;
    return true;
  }
  return Big5TextToGB2312(LocalizeWording(big5), gb, badPosition);
}

GBConversionReport ConvertDatabaseToGB(Database& db) {
  GBConversionReport report;
  for (const std::string& table : ListTables(db)) {
    if (HasGBSuffix(table, kConvertedSuffix) || HasGBSuffix(table, kReplacedSuffix)) continue;
    std::string problem;
    try {
      if (ConvertTable(db, table, problem))
        ++report.TablesConverted;
      else
        report.Problems.push_back(problem);
    } catch (const DbError& error) {
      // The engine failed on the table: the conversion stops there, and the
      // tables after it stay as they are.
      report.StoppedBy = "資料表 ["_b5 + table + "] "_b5 + Utf8ToBig5(error.what());
      // The first error is already in StoppedBy, and a second one during the clean-up must not
      // replace it or leave this function.
      try {
        DropIfPresent(db, table + kConvertedSuffix);
      } catch (const DbError&) {
        // The new table stays behind; the old one is untouched.
      }
      break;
    }
  }
  return report;
}

std::string GBConversionReportText(const GBConversionReport& report) {
  std::string text = "已轉換 "_b5 + std::to_string(report.TablesConverted) + " 個資料表。"_b5;
  if (!report.Problems.empty()) {
    text += "\r\n\r\n"_b5 + "下列資料表沒有轉換："_b5;
    for (const std::string& line : report.Problems) text += "\r\n" + line;
  }
  if (!report.StoppedBy.empty()) text += "\r\n\r\n" + report.StoppedBy;
  return text;
}

}  // namespace vyr
