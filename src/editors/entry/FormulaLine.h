// The state of one formula line evaluation and the commands the scanner
// dispatches to. Positions are byte offsets from 0; a command's columns run
// from S (its first "/") to End (its last character), both included.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "editors/entry/HeaderFormulas.h"

namespace vyr::formula {

// The options of an entry reference <n.line.pos.len.cols.space[[fmt]]>.
// Unset numbers are -1, unset texts empty.
struct ReferenceOptions {
  int Width = -1;
  int Wrap = -1;
  int Line = -1, Pos = -1, Len = -1, Cols = -1, Space = -1;
  std::string Condition, F1, F2;
  // line, pos and len were all written.
  bool Sliced = false;
};

// One evaluation of a line of a formula's line list.
struct FormulaLine {
  explicit FormulaLine(std::vector<std::string>& lines) : Lines(lines) {}

  std::vector<std::string>& Lines;
  int Index = 0;
  std::string Text;
  // How many lines the list held when the evaluation began.
  int LinesAtStart = 0;
  char Break = '|';
  FormulaEditorState* Editor = nullptr;
  // The copied lines a command fills and places.
  std::vector<std::string> WorkList;
  ReferenceOptions Ref;

  int LinesAdded() const { return static_cast<int>(Lines.size()) - LinesAtStart; }
};

// Shared services (EntryReferences.cpp).
std::string WorkEntryData(int entryNo);
std::vector<std::string> WorkEntryLines(int entryNo);
bool WriteWorkEntryLines(int entryNo, const std::vector<std::string>& lines);
int ParseEntryReference(const std::string& text, std::size_t start, std::size_t& end, double& width,
                        ReferenceOptions& options);
// The entry a chain of CB23 references ends at; a chain that comes back to an
// entry it passed stops there and sets looped.
int ResolveRefEntryNo(int entryNo, bool* looped = nullptr);
// The warning of a looping chain: the entry whose chain loops and the entry
// it stopped at.
std::string ReferenceLoopText(int entryNo, int stoppedAt);
// The data file's suspended-entry list holds the number as a whole.
bool IsSuspendedEntry(int entryNo);
bool ReadEntryToWorkList(FormulaLine& line, int entryNo);
void ApplyReferenceOptions(FormulaLine& line, bool& produced);
// A body-field reference "[...]" searched from s.
struct BodyFieldRef {
  int FieldNo = -1;
  std::size_t Bracket = 0, End = 0;
  int ItemFrom = 0, ItemTo = 0, RowFrom = 0, RowTo = 0;
};
// False when there is no "[" or its field number is below 1.
bool FindBodyFieldReference(const std::string& text, std::size_t s, BodyFieldRef& ref);
int ParseBodyFieldReference(const std::string& text, std::size_t start, std::size_t& end, int& itemFrom,
                            int& itemTo, int& rowFrom, int& rowTo);
std::string RowMarkColumn(char bodyType);
bool CollectBodyFieldLines(std::vector<std::string>& list, char bodyType, int fieldNo, int itemFrom,
                           int itemTo, int rowFrom, int rowTo, bool keepBlank,
                           const std::string& itemColumn = {});
std::string PlaceCopiedLines(FormulaLine& line, std::size_t s, std::size_t end, int width, bool insertMode);
bool ReadBlockLines(const std::string& name, std::vector<std::string>& lines);
std::string RemoveCommand(const std::string& text, std::size_t s, std::size_t end);

// Commands; each returns true when it changed the current text.
bool CopyCommand(FormulaLine& line, std::size_t s);
bool InsertBlockText(FormulaLine& line, std::size_t s, std::size_t open);
bool TotalCommand(FormulaLine& line, std::size_t s);
bool SayTotalCommand(FormulaLine& line, std::size_t s);
bool MathCommand(FormulaLine& line, std::size_t s);
// The value of an arithmetic formula "//M..." as the line it gives.
std::string EvaluateMathFormula(const std::string& formula);

}  // namespace vyr::formula
