// The page-layout text reader (::Type:: X, XX, and the text made from PDF and
// Word documents): a printout laid out in fixed lines and columns over pages
// fills the header fields and body rows of the data file being built. Its
// conversion table holds keyword lines, sections and field statements.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/import/dtx/ImportContext.h"
#include "exchange/import/pagetext/PageModel.h"

namespace vyr {

// A header statement: entry, line or mark, column or operator chain, length,
// line count or end mark, kind.
struct PageHeaderStatement {
  int Entry = 0;
  int LineNo = 0;
  std::string LineMark;  // empty: the line number counts; "*": every line
  int StartColumn = 0;
  std::string Ops;  // an operator chain in place of the column
  int Length = 20;
  int Count = 1;  // below 1: every line
  std::string EndMark;
  std::string Kind;
};

struct PageAlignment {
  int Position = 0;
  char Letter = '\0';  // '\0' no alignment
  int Width = 0;
};

// A body statement: field, column or constant or chain, length, kind code,
// constant, alignment, condition, replacement pairs and anchor.
struct PageBodyStatement {
  int Field = 0;
  int Start = 0;
  std::string Ops;
  int Length = 0;
  std::string Kind = "    ";  // four characters
  std::string Constant;
  PageAlignment Align;
  std::string AlignText;  // item 6 as written (the text kind "?" stores)
  std::string Condition;
  std::string Replace;
  int Anchor = 0;  // "J" and a field number
};

// The switches and texts of a page-layout conversion table.
struct PageTextOptions {
  bool SameCarton = false, StartDashEnd = true, Pass = false, TrimPass = true, TrimSpace = false;
  bool Cut2Space = false, CutQuotes = false, DelNullByte = false;
  std::string ItemSp1, ItemSp2;
  int ItemSeparator = 0;
  bool AlignItemTop = false, PassEmptyLine = false, UpperCase = false, Utf8 = false;
  int ItemSeparateBySpaceLine = -1;
  bool AutoEnd = true, CheckQuotes = false, OriginalNo = false;
  std::string StartOneItem, BlockWrap, Big5File;
  std::vector<std::pair<int, int>> FillEveryItem;
  bool EmptyData = false;
  std::string SubType, TempFile;
  std::vector<std::string> FirstTokens, SecondTokens;
};

// Reads a header statement; false when its first item is no whole number.
bool ParsePageHeaderStatement(const std::string& line, bool upperCase, PageHeaderStatement& statement);
// Reads a body statement; false when its first item is no whole number.
bool ParsePageBodyStatement(const std::string& line, PageBodyStatement& statement);

// Without one pair of surrounding double or single quotes.
std::string CutOuterQuotes(const std::string& text);

// Replaces each from-text by its to-text, pair by pair: the pairs (at most
// ten) are the contents of the rule text's square brackets taken in turn.
// When that changes nothing, each pair is applied as a replace rule
// (ApplyDTXReplace: "||" lists, "a*b" spans, the decimal-sign swap).
std::string ApplyReplacePairs(const std::string& value, const std::string& rules);

// Whether every part of a ";" list of conditions holds for the row and the
// source line (see the reader's conversion-table guide: field numbers,
// "(from.length)", "(from.length.N)", "(from.length.op text)", "N" negates).
// The cell function gives a row's field text by field number.
bool CheckPageConditions(const std::string& condition, const std::string& line,
                         const std::function<std::string(int)>& cell);

// The lines of a Tolmar printout that begin with seven blanks and a first
// token, each re-laid out into the fixed columns the conversion table reads;
// the other lines are dropped.
std::vector<std::string> LayOutTolmarLines(const std::vector<std::string>& lines,
                                           const std::vector<std::string>& firstTokens,
                                           const std::vector<std::string>& secondTokens);

class PageTextReader {
 public:
  explicit PageTextReader(ImportContext& context) : context_(context) {}

  bool BeginReadText();
  // Imports the source with the conversion table and every pair its NEXT
  // chain names; false when the conversion table does not exist.
  bool RunReadText(const std::string& sourceFile, const std::string& dtxFile);
  void EndReadText() {}
  // One conversion-table run over a text, without sub-types and chain (the
  // Word reader's entry); false when the table does not exist.
  bool ReadTextFileByDTX(const std::string& sourceFile, const std::string& dtxFile);

  // The header pass and a body pass over lines already loaded.
  void PlaceHeaderFields(std::vector<std::string> lines);
  void PlaceBodyRows(std::vector<std::string> lines, char kind);

  PageTextOptions& Options() { return options_; }
  PageLayout& Layout() { return layout_; }
  std::vector<PageHeaderStatement>& HeaderStatements() { return header_; }
  std::vector<PageBodyStatement>& BodyStatements() { return body_; }

 private:
  // The text a run reads: the source, or for the sub-types the temporary
  // text made from it (tempFile gets its name).
  std::string PrepareSubTypeText(const std::string& sourceFile, std::string& tempFile);
  void ResetReaderOptions();
  void ResetRunOptions();
  void StartSection(char section);
  void RunConversionTable(const std::string& textFile, const std::vector<std::string>& dtxLines);
  bool ApplyKeyword(const std::string& line, const std::string& textFile);
  void EndSection(const std::string& textFile);
  std::vector<std::string> LoadPassSource(const std::string& textFile);
  void DeleteEntryOnce(int entry);
  void ApplyFillEveryItem(const std::string& table);

  ImportContext& context_;
  PageTextOptions options_;
  PageLayout layout_;
  char section_ = '\0';
  std::vector<PageHeaderStatement> header_;
  std::vector<PageBodyStatement> body_;
  std::vector<int> emptiedInPass_;
};

}  // namespace vyr
