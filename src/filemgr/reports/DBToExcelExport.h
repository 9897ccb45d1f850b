// The rows of a table or of a prepared query written to workbooks: a plain
// sheet, a filled template sheet or the program's own record-level file, to
// one workbook or to one per value of one or two chosen columns.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Query.h"

namespace vyr {

// What the export window shows while the rows are written. Texts are Big5.
class DBToExcelView {
 public:
  virtual ~DBToExcelView() = default;
  virtual void ShowTitle(const std::string& text) = 0;
  virtual void ShowWorkbookName(const std::string& name) = 0;
  // A new progress run of maximum steps (0 when the count is unknown).
  virtual void StartProgress(int maximum) = 0;
  // One row done; the window lets pending events run here, so that its
  // Stop button can be pressed.
  virtual void StepProgress() = 0;
  virtual void HideWindow() = 0;
};

// One export request and its result, as the export window holds them. The
// caller sets the request, runs ExportToExcel and reads Succeeded (and in
// single-workbook mode OutputFile, which names the workbook written).
class DBToExcelExport {
 public:
  // An alias or database folder ("" the default alias).
  std::string SourceDatabase;
  // 1: the table SourceName; 2: the query TransferSQL with TransferParams.
  int SourceKind = 1;
  std::string SourceName;
  std::string TransferSQL;
  std::vector<Param> TransferParams;
  std::string TemplateFile;
  // The workbook; in per-value mode a name pattern ("資料欄1", "資料欄2",
  // "資料欄" take the values) or a folder.
  std::string OutputFile;
  std::string SheetName;
  // "Column[.dateformat][+Column[.dateformat]]".
  std::string FileNameFields;
  bool OneFilePerValue = false;
  bool UseTemplate = true;
  bool WriteFieldNames = false;
  // Template: the older automation way, which writes as the template writer
  // does here; plain: the program's own record-level ".XLS" file.
  bool UseOldMethod = false;

  bool Succeeded = false;
  bool StopRequested = false;
  int RecordCount = -1;
  std::string CurrentFileValue;

  void SetView(DBToExcelView* view) { view_ = view; }
  void ExportToExcel();
  // The Stop button: the writers stop before their next row, the per-value
  // loop before its next workbook.
  void RequestStop();
  // The last step or failure shown.
  const std::string& Title() const { return title_; }

 private:
  struct NameColumn {
    std::string Name, DateFormat;
    Field* Column = nullptr;
  };

  std::unique_ptr<Query> OpenSource();
  bool FindNameColumns(DataSet& source);
  std::string ValueOf(const NameColumn& column) const;
  std::string RowFileValue() const;
  void RunExcelWriter();
  // Walks the rows of the source that belong to the workbook being written,
  // with the progress and the stop button; false once stopped.
  bool WalkRows(DataSet& source, const std::function<void()>& write);
  void WritePlainSheet(DataSet& source);
  void WriteTemplateSheet(DataSet& source);
  void WriteRecordFile(DataSet& source);
  void EndWriter();
  void SetTitle(const std::string& text);
  void ShowTitleMessage();
  std::string SingleWorkbookName(bool recordFile) const;

  DBToExcelView* view_ = nullptr;
  std::string title_;
  NameColumn first_, second_;
};

// The workbook of one value pair in per-value mode: in a name pattern the
// first "資料欄1" takes first, the first "資料欄2" second and the first
// remaining "資料欄" first, the extension becoming extension; an output that
// names only a folder gives folder + value ("檔名空白" when empty) +
// extension. Values are made safe for a file name, so that no value leads
// the workbook out of its folder.
std::string PerValueWorkbookName(const std::string& output, const std::string& first,
                                 const std::string& second, const std::string& extension);

// A value as a part of a file name: blanks, quotes, path separators and
// the characters a file name may not hold become "_" (Big5-safely), and a
// value of dots alone becomes underscores.
std::string WorkbookNamePart(const std::string& value);

// The record-level file's bytes of one cell at (row, column): an integer
// cell for whole numbers from 0 to 65535 (a number cell for the others, as
// the integer cell's reader takes only those), a number cell, a text cell
// (line breaks as line feeds, trailing ones removed, cut to 255 bytes).
std::string XlsIntegerRecord(int row, int column, std::int64_t value);
std::string XlsNumberRecord(int row, int column, double value);
std::string XlsTextRecord(int row, int column, const std::string& text);

}  // namespace vyr
