// The condition and expression evaluator of the master form's formula
// statements: splitting IF ... THEN ... ELSE, deciding conditions against the
// body row being computed and the header table, reading operands ([5],
// [5.UNIT], [5,+1], <16001>) and finishing text expressions ("A" + "B",
// TRIM(...), "||" line breaks). Conditions are worked on as text: each decided
// part becomes TRUE or FALSE until one word remains. Positions are bytes.
#pragma once

#include <array>
#include <string>

namespace vyr {

class DataSet;

// Header values read during one run of a formula engine: at most 21, only
// values above 0, never replaced. The engines empty it at the start of each
// run (ClearHeaderValueCache).
struct HeaderValueCacheEntry {
  int EntryNo = 0;
  double Value = 0;
  std::string Text;
};
inline constexpr int kHeaderValueCacheSize = 21;
struct HeaderValueCacheState {
  std::array<HeaderValueCacheEntry, kHeaderValueCacheSize> Entries{};
  int Count = 0;
};
HeaderValueCacheState& HeaderValueCache();
void ClearHeaderValueCache();

// Splits "IF cond THEN a [ELSE b]" (a leading "@" or "$" dropped); THEN and
// ELSE inside double quotes are no keywords and the last ELSE counts. True
// when condition and THEN part (and a written ELSE part) are not empty.
bool SplitIfThenElse(const std::string& statement, std::string& condition, std::string& thenPart,
                     std::string& elsePart);

// Decides the condition against the header table (may be null) and the body
// table positioned on the row being computed (null for header formulas).
// True when the condition is valid, result then holding its truth; an
// invalid condition gives false and result false, and its message is shown
// unless Global.SumPassRunning is set.
bool EvalConditionText(const std::string& condition, const std::string& rowMarkField, DataSet* entryTable,
                       bool& result, DataSet* bodyTable);

// Operand modes of EvalFormulaOperand.
inline constexpr int kOperandBodyField = 1;
inline constexpr int kOperandHeaderField = 2;
inline constexpr int kOperandNumber = 3;

// The numeric value of one operand: a body field F<number> of the current row
// (or of the row the row part names), a header field (through the header
// value cache) or a plain number. text receives the operand's text; noNumber
// is set when a body field holds no number at all.
double EvalFormulaOperand(DataSet* bodyTable, DataSet* entryTable, int mode, const std::string& rowMarkField,
                          double number, const std::string& dotPart, const std::string& rowPart,
                          std::string& text, bool& noNumber);

// The trimmed text of body field F<fieldNo> of the current row; empty when
// the table or the field is missing.
std::string ReadBodyFieldText(DataSet* bodyTable, int fieldNo);
std::string ReadBodyFieldText(DataSet* bodyTable, const std::string& fieldName);

// The first and last record numbers of the line item that holds the current
// body row, by its RowMark column (an item begins at a row holding a positive
// whole number; a mark such as B, T, S or N ends the item above it).
void FindItemRows(DataSet& bodyTable, const std::string& rowMarkField, int& firstRow, int& lastRow);
// Moves to row r of the current item ("2" counts from the item's first row,
// "+1" and "-1" from the current row); false when that row lies outside the
// item or r is no whole number other than 0.
bool MoveToItemRow(DataSet& bodyTable, const std::string& rowMarkField, const std::string& rowPart);

// Joins quoted texts written with plus signs ("AB" + "CD" gives "ABCD"); the
// blanks outside quotes are dropped and a text in quotes loses them.
std::string JoinQuotedTexts(const std::string& text);

// The finished text of an expression whose field references the caller has
// already replaced by quoted texts. A TRIM( without a closing parenthesis
// outside quotes gives an empty text and valid false.
std::string EvalTextConcat(const std::string& expression, bool* valid = nullptr);

}  // namespace vyr
