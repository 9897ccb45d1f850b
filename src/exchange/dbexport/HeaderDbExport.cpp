/*
 * Turns the data files of a run into records of a header format. The main function filters and
 * loads the files one after another and hands each to a run object, which computes a value for
 * every format row by its type, puts it into a shared record and posts that record. Rows marked as
 * repeated are remembered during this first pass and then give further records for their
 * additional lines. The record is reset once per file, so the further records build on the first.
 * The session must be open before the run starts and is closed after the last file.
 */
#include "exchange/dbexport/HeaderDbExport.h"

#include <algorithm>

#include "common/Global.h"
#include "common/text/CodeTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "exchange/dbexport/ExportSystemData.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Row points into the session's row list, so it holds only while that list stays unchanged. Lines
// is the line count of the row's header entry, 0 when DataFrom is no whole number.
struct RepeatedHeaderRow {
  const ExportSourceRow* Row;
  int Lines;
};

// The values of the number types "u", "N" and "U" of one header entry.
void SplitHeaderNumber(const ExportSourceFile& source, const ExportSourceRow& row, ExportRowValues& values) {
  const std::optional<long long> entryNo = ReadExportWholeNumber(row.DataFrom);
  if (!entryNo) return;
  const std::string value = source.EntryValue(static_cast<int>(*entryNo));
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(value, prefix, number, unit, true);
  switch (row.Type()) {
    case 'u': values.Text = prefix; break;
    case 'U': values.Text = unit; break;
    default:
      // The test for a number above 0 keeps one that is already negative from being turned
      // positive by a "-" prefix.
      values.Number = Trim(prefix) == "-" && number > 0 ? -number : number;
      values.Text = value;
      if (!prefix.empty()) values.Text = Big5ReplaceAll(values.Text, prefix, "");
      if (!unit.empty()) values.Text = Big5ReplaceAll(values.Text, unit, "");
      values.Text = Trim(values.Text);
      break;
  }
}

void SplitBodyTotal(const ExportSourceTable& table, const ExportSourceRow& row, ExportRowValues& values) {
  std::string prefix, unit;
  double number = 0;
  SplitNumberText(BodyTotalValue(table, "F" + Trim(row.DataFrom)), prefix, number, unit, true);
  values.Number = number;
  // The unit wins as the text; the prefix is used only when the total has no unit.
  values.Text = unit.empty() ? prefix : unit;
}

class HeaderRun {
 public:
  explicit HeaderRun(DbExportSession& session) : session_(session) {}

  void ExportFile(const DbExportFileRow& file, int serial, const ExportSourceFile& source) {
    ExportSystemContext context{source, file, serial};
    record_.Reset(session_.Csv());
    repeated_.clear();
    const std::string repeatMark = LocalizeWording("[多行]"_b5);
    for (const ExportSourceRow& row : session_.Rows()) {
      ExportRowValues values = RowValues(row, context);
      const char type = row.Type();
      if ((type == 'E' || type == 'A' || type == 'a') &&
          Big5Find(LocalizeWording(row.Note), repeatMark) != std::string::npos) {
        const std::optional<long long> entryNo = ReadExportWholeNumber(row.DataFrom);
        const int lines =
            entryNo ? static_cast<int>(source.EntryLines(static_cast<int>(*entryNo)).size()) : 0;
        repeated_.push_back({&row, lines});
      }
      // A key replaces whatever text the row's type gave. The key number is 0 here, while the item
      // engines pass a line or item count.
      if (Big5Find(row.Note, "P1Key") != std::string::npos) values.Text = BuildKeyNumber(source, row.Note, 0);
      if (!PutExportValue(record_, row, values, file.IEType, session_.Csv())) session_.NotPlaced();
    }
    session_.Post(record_);
    int most = 0;
    for (const RepeatedHeaderRow& repeated : repeated_) most = std::max(most, repeated.Lines);
    // The record posted above stands for the first line, so two entries of 3 and 1 lines give two
    // more records, 3 in all; with a highest count of 0 or 1 nothing is added. The row with the
    // shorter entry is read again for each further record too.
    for (int line = 1; line < most; ++line) {
      for (const RepeatedHeaderRow& repeated : repeated_) {
        // Line and note are changed on a copy, as the session's rows serve the next files as well.
        // With the note gone, none of its markers acts on the further lines.
        ExportSourceRow atLine = *repeated.Row;
        atLine.Line = line;
        atLine.Note.clear();
        ExportRowValues values;
        // Each repeated row keeps its own data type on every line.
        ReadHeaderValueByFieldType(source, atLine, atLine.Type(), atLine.FieldType, true, session_.Now(),
                                   values);
        if (!PutExportValue(record_, atLine, values, file.IEType, session_.Csv())) session_.NotPlaced();
      }
      session_.Post(record_);
    }
  }

 private:
  ExportRowValues RowValues(const ExportSourceRow& row, const ExportSystemContext& context) {
    ExportRowValues values;
    const ExportSourceFile& source = context.Source;
    // This note alone decides the value; the row's data type and DataFrom are not looked at.
    if (row.Note == "[Kelvor的統計方式]"_b5) {
      values.Text = ItemStatisticsCode(source);
      return values;
    }
    switch (row.Type()) {
      case 'E':
      case 'A':
      case 'a':
        ReadHeaderValueByFieldType(source, row, row.Type(), row.FieldType, true, session_.Now(), values);
        break;
      case 'u':
      case 'N':
      case 'U': SplitHeaderNumber(source, row, values); break;
      case 'I': SplitBodyTotal(source.Body("Item"), row, values); break;
      case 'P': SplitBodyTotal(source.Body("Packing"), row, values); break;
      case 'i':
        if (LocalizeWording(row.DataFrom) == LocalizeWording("不含章節符號的稅則"_b5))
          values.Text = StripCodePunctuation(FirstItemValue(source.Body("Item"), "F9"));
        else
          values.Text = FirstItemValue(source.Body("Item"), "F" + Trim(row.DataFrom));
        break;
      case 'D':
      case 'd':
      case 'M':
      case 'm':
      case '3':
      case 't':
      case 'T':
        DateTimeSourceValue(source, row, session_.FieldSize(row.FieldName), session_.Now(), values);
        break;
      case 'F':
        values.Text = SystemDataValue(context, row.DataFrom, row.Line);
        // The system value arrives as text, so an integer target needs it converted as well; text
        // that is no whole number counts as 0.
        if (row.FieldType == "I") values.Integer = ReadExportWholeNumber(values.Text).value_or(0);
        break;
      case 'S': values.Text = row.DataFrom; break;
      default: break;
    }
    return values;
  }

  DbExportSession& session_;
  ExportRecord record_;
  std::vector<RepeatedHeaderRow> repeated_;
};

}  // namespace

DbExportReport ExportHeaderFormat(const TExportDBaseEntry& format, const DbExportRunRequest& request) {
  DbExportReport report;
  if (request.Files.empty()) return report;
  // Declared before the session, the lock is released after it on every way out of the function.
  const PausedDataFileLock lock;
  DbExportSession session(format, request, false, report);
  if (!session.Open()) return report;
  HeaderRun run(session);
  int serial = 0;
  for (const DbExportFileRow& file : request.Files) {
    // Counted before the filters, so a skipped file still uses up its number: the third file has
    // serial 3 even if the second was skipped.
    ++serial;
    if (!PassesAppTypeFilter(format.ByAppType, file, true)) {
      ++report.Skipped;
      continue;
    }
    ExportSourceFile source;
    if (!session.LoadFile(file, source)) continue;
    // This filter reads the Item table, so it has to wait until the file is loaded; a format
    // without ByAppType does not ask it.
    if (!format.ByAppType.empty() && !MatchesTariffFilter(source.Body("Item"))) {
      ++report.Skipped;
      continue;
    }
    // An exception ends the work on this file alone: its message goes to the session and the loop
    // moves on to the next file.
    try {
      run.ExportFile(file, serial, source);
    } catch (const std::exception& failure) {
      session.Refuse(failure.what());
    }
    session.CountExported(file);
  }
  session.Close();
  return report;
}

}  // namespace vyr
