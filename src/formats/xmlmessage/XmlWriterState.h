// The state of one run of the XML message writer (begin, write, end): the
// template and its rules, the working tables of the open data file with the
// current item group of each body table, the output lines and the lists the
// check report is built from. One run at a time, on the user-interface thread.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "formats/xmlmessage/XmlTemplateTypes.h"
#include "platform/db/DataSet.h"

namespace vyr {

class Query;
class Table;

// One body table of the run: the filtered working copy ("~TempItem") or,
// when the copy failed, the table itself.
struct XmlBodySource {
  char Letter = 'I';
  std::string TableName;  // "Item"
  std::string CopyName;   // "~TempItem"
  std::unique_ptr<Table> Data;
  bool Copied = false;
  std::string MarkColumn;  // the item-number column (RowMark)
  Bookmark Group;          // first row of the current item group
  bool InGroup = false;
};

// A distinct collected value and how often it occurred.
struct TCounterRec {
  std::string Value;
  int Count = 0;
};

struct DTXXMLRun {
  DTXXMLRun();
  ~DTXXMLRun();
  DTXXMLRun(DTXXMLRun&&) noexcept;
  DTXXMLRun& operator=(DTXXMLRun&&) noexcept;

  std::unique_ptr<TDTXTreeClass> Root;
  DTXRules Rules;
  std::string Mode;  // message mode of the XNoMap2 rows; empty: none
  std::unique_ptr<Query> XNoMap;
  std::string TableFile;

  std::vector<std::string> Output;
  // Lines of an instruction or document type spread over several template
  // lines; written after the XML declaration.
  std::vector<std::string> HeadLines;
  std::vector<std::string> Lines;  // the value lines last read

  // Report lists.
  std::vector<std::string> TemplateErrors, MissingData, LookupFailures, LengthErrors;
  bool ErrorFound = false;
  bool WarningFound = false;
  bool ShowChecks = false;

  std::unique_ptr<Table> Entry, CB22D;
  std::array<XmlBodySource, 4> Bodies;  // I, P, X, T

  std::string OutputFile;
  int Indent = 0;
  int IndentStep = 8;

  // Values collected by option "C" for the element being written, and the
  // distinct values counted from them.
  std::vector<std::string> Collected;
  std::vector<TCounterRec> Counted;
  // The header entry of the loop being written (-1 outside loops).
  int LoopEntryNo = -1;
  // The master form's switch FI54 with parameter 1 (numbers as typed), and
  // the date and time patterns values are read with.
  bool PlainNumbers = false;
  std::string DatePattern, TimePattern;
};

// The program-wide run.
DTXXMLRun& XmlRun();

// The body source of a body letter (I, P, X, T); nullptr for any other or
// when the table is not open in this run.
XmlBodySource* BodySourceOf(const std::string& letter);

}  // namespace vyr
