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
  bool RunBodyRule(BodyRun& run, SheetRule& rule, const std::string& line);
  void WriteRuleValue(BodyRun& run, const SheetRule& rule, std::string value, char kind);
  void NewItemCheck(BodyRun& run, const SheetRule& rule, const std::string& value);
  void RunBodyPostPasses(BodyRun& run);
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
};

// A header text whose first line holds "^_" is a mask: each "^" or "_" of
// it takes the next character of the second line (which loses its "/"
// first), the rest of the mask becomes blanks; the result, with the
// characters not taken after it, replaces the second line.
void ApplyEntryMask(std::vector<std::string>& lines);

// The body kinds (mode letter 1) this reader writes; a body rule of any
// other kind refuses its conversion table.
bool SheetKindIsBuilt(char kind);

// Installs the reader as the dispatcher's ReadSheet hook.
void InstallSheetReader();

}  // namespace vyr
