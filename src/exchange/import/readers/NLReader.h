// The generic text reader: a plain-text source and a conversion table of
// ::Type:: N, L, M or NL fill the work tables of the data file being built.
// The table's sections (::ENTRY::, ::ITEM::, ::ETRADE::, ::BODY::,
// ::PACKING::) hold field rules read against the source's lines; each
// section is imported at its ::END::.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "exchange/import/dtx/ImportContext.h"

namespace vyr {

// A field rule of a section.
struct NLRule {
  int Field = 0;       // header entry or body field number; -1 the data file's name
  int Start = 0;       // first column; -1 an operator chain; 0 none
  std::string Source;  // the operator chain, or the token with ::BYTOKEN::
  int Length = 0;
  int Width = -1;     // the width item ("W" gives -2)
  int CutWidth = -1;  // body rules: the width the import may replace by the field length
  std::string Mode;
  int Decimals = -1;   // header rules
  int Column = 0;      // header rules
  int Condition = -1;  // body rules: a column that must hold text
  std::string From, To;
};

struct NLDataIdGroup {
  std::string DataId;
  int FirstRule = 0;
  int LastRule = -1;
};

// The switches of the item-like sections, and apart from them those of the
// packing section.
struct NLSectionSwitches {
  bool Derby = false;
  bool Pass = true;
  bool TrimPieces = true;
  bool WideBlanks = false;
  bool CollapseBlanks = false;
  bool AddSpaceLine = false;
  bool SameCarton = false;
};

// What one section says besides its rules.
struct NLSection {
  char Kind = 'E';
  bool ByToken = false;
  int FirstLine = -1, LastLine = -1;  // from 0; -1 no range
  std::vector<std::pair<int, int>> IdParts;
  int FirstRecord = 0, LastRecord = 0;
  std::vector<NLRule> Rules;
  std::vector<NLDataIdGroup> Groups;
  std::vector<std::string> Tokens;
  std::string FillMarker;
  int FillStart = 0, FillLength = 0, FillTarget = 0;
  std::vector<std::pair<int, int>> FillFirstItem, FillEveryItem;
  bool ConditionsUsed = false;
};

// The state of one run (BeginReadNL to EndReadNL).
struct NLRunState {
  bool UpperCase = false;
  bool Drevin = false;
  bool Utf8 = false;
  std::string Big5FileName;
  std::string MoveTo;
  bool EntryCollapseBlanks = false;
  bool EntryWideBlanks = false;
  NLSectionSwitches Items, Packing;
  std::string ItemDataId = "I1";
  std::string PackingDataId = "P1";
  std::vector<int> WrittenEntries;
  std::vector<char> KindsImported;
  // The lines that stand in for the source file: one line at a time in M
  // mode, and the record's lines of a chained source while the file opener
  // splits a multi-record source (each record read in M mode line by line).
  std::optional<std::vector<std::string>> SourceOverride;
  std::optional<std::vector<std::string>> RecordLines;
  // The source (or the lines standing in for it) came from UTF-8 with a
  // byte-order mark and is Big5 already.
  bool SourceFromUtf8 = false;
  bool FieldMissingShown = false;
};

// The reader on one import context.
class NLReader {
 public:
  explicit NLReader(ImportContext& context) : context_(context) {}

  bool BeginReadNL();
  // Imports the pair and every pair its NEXT chain names.
  bool RunReadNL(const std::string& sourceFile, const std::string& dtxFile);
  void EndReadNL();

  // One pair.
  void ReadNLFile(const std::string& sourceFile, const std::string& dtxFile);

  NLRunState& State() { return state_; }

  // Section import: each section of the kind read from the table's lines and
  // imported at its ::END:: (a section without one is not imported).
  void ReadNLSections(char kind, const std::vector<std::string>& dtxLines, const std::string& sourceFile);

  // The header import of an entry section (the rules against every line).
  void ImportNLEntryLines(const NLSection& section, const std::vector<std::string>& lines);
  // The row import of a body or packing section.
  void ImportNLBodyRows(const NLSection& section, const std::vector<std::string>& lines);

 private:
  // The source's lines as the file holds them (the record's lines of a split source).
  std::vector<std::string> LoadNLRawSource(const std::string& sourceFile);
  // The lines the sections read: the source's, or the one line of M mode,
  // converted from UTF-8 under ::UTF8::.
  std::vector<std::string> LoadNLSource(const std::string& sourceFile);
  void ApplyFileKeywords(const std::vector<std::string>& lines);
  bool SetDataFileName(const std::string& value);

  ImportContext& context_;
  NLRunState state_;
};

class DataSet;

// Writes one header value by the rule's mode, width and column (the header
// writers of the text readers): "U" adds to the present text, "N" a money
// text with implied decimals, "W" wrapped lines, "K" a line not yet there,
// width -2 lines cut at byte 1, a width of 1 or more pieces of that many
// bytes, a column places the value at that column of the last line. Field 0
// is the currency field. first replaces the field, otherwise lines are added.
void WriteNLEntryValue(DataSet& entry, std::string value, int field, int width, int column,
                       const std::string& mode, int decimals, bool first);

// Reports the progress of a section's import through the user port: the
// text is the kind letter of the bar (E the header, I, X, T or P the body
// kinds), the bar runs from 0 to the source's line count and steps once per
// line of the section's range.
void ReportNLProgress(char kind, int step, int lineCount);

// After an item import with the Drevin switch: the invoice numbers (F900)
// of a second listing of the items move to the items of the first, and each
// item's first "PO." line (F4, F901) gives its place to "INV." and the
// invoice number, the order line moving to the row after it.
void MovePOInvoiceNumbers(const std::string& workFolder);

// The split keys of a conversion table (::LEADID:: start,length or
// ::SPLITID:: id[,start,length]); false when it has none or its numbers do
// not read.
bool ReadNLSplitKeys(const std::vector<std::string>& dtxLines, int& start, int& length, std::string& splitId);

// The ::DATAID:: value: id, optional parts "(s.l).(s.l)" and record range.
void ParseNLDataID(const std::string& value, std::string& dataId, NLSection& section);
// The ::LINE:: value: "n" or "a-b", counted from 1; entry sections read a
// text that is no number as line 1.
void ParseNLLineRange(const std::string& value, bool entrySection, int& firstLine, int& lastLine);
// The data id of a source line: the texts at the parts, or as many first
// characters as the section's data id has.
std::string LineDataID(const std::string& line, const NLSection& section, const std::string& dataId);

}  // namespace vyr
