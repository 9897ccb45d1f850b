// The run of one text export format over the work tables of a data file:
// the pass over the format's rows, records repeated per item, row or header
// line, the record count, carton-number expansion, the regrouping of mixed
// records, and the writing of the text file.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "exchange/export/ExportFieldRules.h"
#include "exchange/export/ExportFormatRows.h"

namespace vyr {

class Table;

// What a caller (the export form, an automated export) passes to a run.
struct ExportRunRequest {
  std::string FormatCode;
  std::string TargetFile;
  bool Tab = false;
  bool Csv = false;
  bool Trim = false;
  bool Separator = false;
  bool Utf8 = false;
  // The separator with its control-character names decoded.
  std::string SeparatorText;
  bool Append = false;
  bool Partner = false;
  // Ask before an existing target file is overwritten.
  bool ConfirmOverwrite = true;
  // The work store: the folder of the data file's work tables.
  std::string WorkFolder;
  // The data file's name without folder and extension (attribute f).
  std::string DataFileName;
};

// One body table of the work store, read whole for the run.
struct ExportBodyTable {
  std::vector<std::string> Columns;
  std::vector<int> Sizes;
  std::vector<std::vector<std::string>> Rows;
  int MarkColumn = -1;
  // Index of column F<n> by n (-1 when missing), filled as the table is read.
  std::vector<int> ColumnIndex;
  int ColumnOf(int number) const;
  std::string Cell(int row, int column) const;
};

class ExportRun {
 public:
  explicit ExportRun(ExportRunRequest request);
  ~ExportRun();

  // Runs the format into the target file. False when the user declined to
  // overwrite the file or the file could not be saved.
  bool Run();

  // The pass over rows, filling the output lines (no file written); the
  // lines of mixed records come out regrouped under their masters.
  void BuildExportLines(const std::vector<ExportFieldRow>& rows);

  const std::vector<std::string>& Lines() const { return lines_; }
  // Fields whose number did not fit, each once ("code/record/SEQ name").
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  struct Block {
    int First = -1;
    int Numbered = -1;
    int Last = -1;
  };
  void LoadWorkTables();
  ExportBodyTable& TableOf(char type);
  std::string InheritedMark(const ExportBodyTable& table, int row) const;

  // Header entries.
  const std::vector<std::string>& EntryLines(int entryNo);
  std::string EntryField(int entryNo);
  std::vector<std::string> ReadExportEntryLines(char type, char part, bool wrap, int width, int entryNo,
                                                const std::string& fixString);
  std::string DeclarationNumberText(int entryNo, bool withSlashes);
  std::string ContainerCount(int entryNo, char part);
  std::string MergeEntryLines(const ExportFieldRow& row);
  std::string MergeItemRows(const ExportBodyTable& table, const Block& block, const ExportFieldRow& row);
  TDateTime DateOf(const ExportFieldRow& row);
  Block FirstItemBlock(const ExportBodyTable& table) const;
  std::string ReadItemValue(const ExportBodyTable& table, const Block& block, int column, int line, char part,
                            int* rowOut);
  FieldReference ReferenceFor(const ExportBodyTable* table, int row);

  // Field texts by where the row stands.
  std::string HeaderFieldText(const ExportFieldRow& row);
  std::string HeaderBodyNumber(const ExportFieldRow& row);
  std::string HeaderNumberField(const ExportFieldRow& row);
  bool RecordFieldText(const ExportFieldRow& row, ExportBodyTable& table, const Block& block, bool rowMode,
                       std::string& text);
  std::string EntryLineFieldText(const ExportFieldRow& row, int driving,
                                 const std::vector<std::string>& drivingLines, std::size_t index,
                                 bool mStart);
  std::string NumberField(const ExportFieldRow& row, std::string text);
  void NoteOverflow(const ExportFieldRow& row, bool overflow);

  // Records.
  std::size_t LoadRecordFields(const std::vector<ExportFieldRow>& rows, std::size_t start);
  bool RecordHasFieldNumbers() const;
  void WriteItemRecords(char type, int minimum, bool withTotals);
  void WriteRowRecords(char type, int minimum, bool withTotals);
  void WriteEntryLineRecords(int entryNo, int minimum);
  void BuildItemRecord(ExportBodyTable& table, const Block& block, int minimum, bool rowMode);
  std::string RecordIdentifier(const ExportFieldRow& row);
  void ApplyMinimumLength(std::string& line, int minimum) const;
  std::string CompleteLine(std::string line) const;
  void ExpandCartonNumbers();
  void Regroup();
  void FillRecordCount();
  bool WriteExportLines();
  void InsertGroupHeaders();

  ExportRunRequest request_;
  ExportOptions options_;
  std::vector<std::string> lines_;
  std::vector<std::string> warnings_;
  std::string line_;
  int minimum_ = 0;
  int recordCount_ = 0;
  bool countWritten_ = false;
  std::vector<std::string> tags_;
  int comparePos_ = 0;
  int compareLen_ = 0;
  bool mixed_ = false;
  std::vector<ExportFieldRow> recordFields_;
  std::string dataCode_;
  int cachedEntry_ = -1;
  std::vector<std::string> cachedLines_;
  std::map<int, std::vector<std::string>> entryLines_;
  std::map<int, std::string> entryFields_;
  std::map<char, ExportBodyTable> tables_;
  bool loaded_ = false;
  // I, T and L in records.
  std::string previousMark_;
  int subLine_ = 0;
  int lineCounter_ = 0;
  int netWeightColumn_ = -1;
  int declarationEntry_ = -1;
  // The row at which the record's table stands: the row last read by a body field.
  int standing_ = -1;
  // The replacement pairs of the row being written.
  std::vector<ReplacementPair> pairs_;
  std::unique_ptr<Table> entry_;
};

}  // namespace vyr
