// The reader of conversion-table types C and CL: a CSV file, or one sheet of
// a workbook converted to CSV, imported into the work tables by the
// keywords and rules of the conversion table. One reader is made per import
// run (BeginReadXLS), so nothing of an earlier table survives.
#pragma once

#include <string>
#include <vector>

#include "exchange/import/dtx/ImportContext.h"
#include "exchange/import/sheet/CsvSource.h"
#include "exchange/import/sheet/SheetRules.h"
#include "exchange/import/sheet/SheetSpecialLayouts.h"

namespace vyr {

class Table;

// The keyword settings of one run; those a conversion table resets are
// marked per table, those a section start resets per section.
struct SheetSettings {
  bool Pass = false, PassChineseData = false, Trim = true, UpperCase = false, TrimSpace = false;
  bool PassEmptyLine = false, GbToBig5 = false, SameCarton = false, StartDashEnd = true;
  bool SetToItemNo = true, AddSpaceLine = false, ReadByOwnReaders = false, LeadIdIncludeSpace = false;
  bool AutoEnd = true, AlignItemTop = false, EmptyData = false;
  int ItemSeparator = 0;       // 0 none
  int EndMarkBlankLines = -1;  // n "SPACELINE"; -1 none
  std::string EndMark;
  int BMarkFirst = -1, BMarkLast = -1;
  int BlockWrapField = 0, BlockWrapMode = 0;
  std::string BlockWrapPrefixes;
  std::string Sheet, DataMode, TempFile;
  std::string StartHeadMark, EndHeadMark, StartPageMark, EndPageMark;
  std::string StartItemMark, EndItemMark, EndItemMark1;
  int StartItemSkip = 0;
  std::string ItemStart1 = "nil", ItemStart2 = "nil";
  // The rows deleted after a body import by value or by text.
  int ExcludeField = 0;
  double ExcludeValue = 0;
  std::string ExcludeToken;
  bool ExcludeByValue = false, ExcludeByToken = false;
  std::vector<int> CopyPriorFields;
  std::vector<std::pair<int, int>> FillEveryItem;  // header entry, body field
  bool ReferenceModeGulf = false, ReferenceModePackages = false;
};

class SheetReader {
 public:
  explicit SheetReader(ImportContext& context);
  ~SheetReader();
  SheetReader(const SheetReader&) = delete;
  SheetReader& operator=(const SheetReader&) = delete;

  // Imports the source and every pair its NEXT chain names. False, shown
  // unless quiet, when a sheet cannot be converted or a conversion table
  // holds a line this reader refuses (nothing of that table is imported).
  bool RunReadXLS(const std::string& dataFile, const std::string& dtxFile, int leadColumn, bool quiet,
                  const std::string& leadValue);
  // The interpreter over a CSV file already made (the Word reader's text).
  bool RunReadConvertedText(const std::string& csvFile, const std::string& dtxFile);
  // The source came through the Word converter: a carton range Word turned
  // into a date reads as the range.
  bool CSVFromWord = false;

  // The keywords and rules of one conversion table run against the CSV file;
  // false with the refusal in error (naming the conversion-table line).
  bool InterpretConversionTable(const std::string& csvFile, const std::vector<std::string>& tableLines,
                                std::string& error);

  const SheetSettings& Settings() const { return settings_; }
  // The last source line a section reached (0-based), -1 before any.
  int LastLineReached() const { return lastLineReached_; }
  const std::string& ExtractedValue() const { return extraction_.Value; }
  // The places ("line:column", 1-based) of GB2312 characters Big5 lacks.
  const std::vector<std::string>& GbCharactersLeftOut() const { return gbMissing_; }

  // Writes the header fields of Entry from the lines by the section's rules.
  void ImportEntryLines(const std::vector<std::string>& lines);
  // Appends a row of the body table per selected line, filled by the rules.
  void ImportBodyLines(const std::vector<std::string>& lines, char bodyType);

 private:
  void ResetPerTable();
  void StartBodySection(char letter);
  void RunEntryBlock(const std::string& csvFile);
  void RunBodyBlock(char letter, const std::string& csvFile);
  std::vector<std::string> LoadSectionLines(const std::string& csvFile);
  void EmptyEntryOnce(int entryNo);
  void WriteEntryRule(const SheetRule& rule, const std::string& line);
  bool AllRuleColumnsEmpty(const std::string& line) const;
  // The source line as the rules read it: under ::GBTOBIG5:: converted from
  // GB2312, each character Big5 lacks noted as "line:column".
  std::string SourceLine(const std::string& line, int index);
  std::vector<std::string> gbMissing_;
  // The value the repeat filter (mode letter 4 "K") last let through; a body
  // section starts without one.
  std::string repeatFilterValue_;
  struct BodyRun;
  void ReadBodyFieldDefs(BodyRun& run);
  void MoveItemStartRuleFirst(const BodyRun& run);
  bool SelectBodyLine(BodyRun& run, const std::string& line, const std::string& seen);
  void ImportSelectedLines(BodyRun& run, const std::vector<bool>& present);
  bool RunBodyRule(BodyRun& run, SheetRule& rule, const std::string& line);
  std::string ExpressionValue(BodyRun& run, const SheetRule& rule, const std::string& line);
  void RunTextKind(BodyRun& run, SheetRule& rule, const std::string& mode, std::string value);
  void WriteDescription(BodyRun& run, SheetRule& rule, char kind, bool heading, int startRow,
                        std::string value);
  void CollectValue(BodyRun& run, const std::string& name, const SheetRule& rule, char kind,
                    std::string value, int width);
  // The row a Y (first free row of the item) or Z (below the last value)
  // value goes into; one past the last row means a new row.
  int FreeRowFor(BodyRun& run, const std::string& name, char kind);
  // Writes the pieces from the row down (rows appended at the end), placed
  // at the rule's offset from piece placeFrom on; back on the line's row.
  void WriteTextPieces(BodyRun& run, const std::string& name, int row, const std::vector<std::string>& pieces,
                       const SheetRule& rule, bool skipFilled, bool heading, std::size_t placeFrom);
  void RunQuantityKind(BodyRun& run, SheetRule& rule, std::string value, char kind, char option);
  // Writes a quantity into the row after the field's "@" row; false when
  // another value stands below that row.
  bool FillCarryRow(BodyRun& run, const SheetRule& rule, const std::string& prefix, const std::string& unit,
                    double number);
  void RunUnitKind(BodyRun& run, SheetRule& rule, const std::string& value, char option);
  void RunRangeKind(BodyRun& run, SheetRule& rule, std::string value, char kind);
  void RunNumberKind(BodyRun& run, SheetRule& rule, std::string value, char kind);
  void RunBlockTextKind(BodyRun& run, SheetRule& rule, const std::string& value);
  void RunLocateKind(BodyRun& run, SheetRule& rule, const std::string& value);
  void RunLocatedTextKind(BodyRun& run, SheetRule& rule, const std::string& value);
  // The row number of the line being imported (its new row posted first).
  int LineRowNumber();
  // The line's row, its new row posted only when a kind needs its number.
  int EnsureLineRow(BodyRun& run);
  void WriteDownFrom(const std::string& name, const std::vector<std::string>& pieces);
  // Ends a heading row ("B" in the item number) and goes on in a new row.
  void CloseHeadingRow(BodyRun& run);
  void WriteRuleValue(BodyRun& run, const SheetRule& rule, std::string value, char kind);
  void NewItemCheck(BodyRun& run, const SheetRule& rule, const std::string& value);
  // Joins the value into the nearest row above whose join field has a value
  // (kind A appends, S sets a start, E adds an end); true, with the value
  // emptied, when something was written.
  bool JoinToMarkedRow(SheetRule& rule, std::string& value, char kind);
  void FlushSideLists(BodyRun& run);
  void DeleteRowIfEmpty();
  void CopyPriorItemFields();
  void FinishBodyLine(BodyRun& run);
  void RunBodyPostPasses(BodyRun& run);
  void AddExtractedRows(const BodyRun& run);
  // ::FILLEVERYITEM::: every item (a row whose F5 holds a number above 0)
  // takes the last line of the named header entry into an empty field.
  static constexpr int kFillEveryItemKey = 5;
  void FillEveryItem();

  ImportContext& context_;
  SheetSettings settings_;
  CsvExtraction extraction_;
  char section_ = 0;
  int firstLine_ = 0, lastLine_ = 99999;
  int lastLineReached_ = -1;
  std::vector<SheetRule> rules_;
  int leadColumn_ = 0;
  std::string leadValue_;
  bool clMode_ = false;
  std::vector<int> emptiedEntries_;
  std::vector<int> writtenEntries_;
  Table* work_ = nullptr;
  std::string workName_;
  void PointWorkTable(const std::string& name);
  // The C1 layout of the current sheet and the reference file of the
  // current body section.
  SheetC1Layout c1Layout_;
  SheetReference reference_;
};

// A header text whose first line holds "^_" is a mask: each "^" or "_" of
// it takes the next character of the second line (which loses its "/"
// first), the rest of the mask becomes blanks; the result, with the
// characters not taken after it, replaces the second line.
void ApplyEntryMask(std::vector<std::string>& lines);

// Installs the reader as the dispatcher's ReadSheet hook.
void InstallSheetReader();

}  // namespace vyr
