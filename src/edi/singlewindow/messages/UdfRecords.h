// The UDF form of the single-window messages: fixed-column text records,
// one a line, that the plug-in's converter turns into the XML message. A
// record is described by a layout table (column, width, what fills it, its
// value code and the XML element of the same field) and built by one record
// writer; the record kinds several messages share (containers, code lists,
// attached documents) and the frame of a writer are here too. Columns and
// widths count characters, a Big5 double-byte character counting as one;
// positions inside a fixed-column header line count bytes.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/MessageTables.h"

namespace vyr {

// What fills a column of a record.
enum class UdfSource {
  Field,          // a header entry or item field by its value code
  BlockText,      // the item field's texts over the block, joined without breaks
  HeaderLines,    // the header entry's non-blank lines joined by blanks
  HeaderSlice,    // bytes From..From+Length-1 of line Line (from 1) of the entry
  TransportMode,  // "4" for air freight, "1" for sea
};

struct UdfColumn {
  int Column = 0;
  int Width = 0;
  UdfSource Source = UdfSource::Field;
  int Field = 0;
  const char* Code = "";
  const char* XmlName = "";  // the element of the same field in the XML form
  int Line = 0, From = 0, Length = 0;
  RuleCondition When = nullptr;
};
using UdfLayout = std::vector<UdfColumn>;

// Layout rows.
UdfColumn UdfField(int column, int width, int field, const char* code, const char* xmlName = "",
                   RuleCondition when = nullptr);
UdfColumn UdfBlockText(int column, int width, int field, const char* xmlName = "");
UdfColumn UdfHeaderLines(int column, int width, int field, const char* xmlName = "");
UdfColumn UdfTransportMode(int column);
// count column pairs of a document-list entry: positions 1-2 (the type)
// and 4-38 (the number) of its lines 1..count, every stride columns.
void AddUdfDocumentListColumns(UdfLayout& layout, int field, int column, int stride, int count);

// The field read as the layout reads it: a header entry with code A line by
// line, its non-blank lines joined by a blank; any other by GetFieldValue.
void PutUdfField(DXWorkSet& run, std::string& record, int field, int column, int width,
                 const std::string& code);
void PutUdfBlockText(DXWorkSet& run, std::string& record, int field, int column, int width);
void PutUdfHeaderLines(DXWorkSet& run, std::string& record, int field, int column, int width);
// The right-trimmed bytes first..first+length-1 of a fixed-column line.
void PutUdfSlice(std::string& record, const std::string& line, int first, int length, int column, int width);

// The record type followed by the layout's columns, right-trimmed.
std::string BuildUdfRecord(DXWorkSet& run, const std::string& type, const UdfLayout& layout);

// One record per non-blank container line of entry 10888: number, size
// and kind, with the ten seals on request; padded to 195 bytes.
void AddUdfContainerRecords(DXWorkSet& run, const std::string& type, std::vector<std::string>& records,
                            bool withSeals);
// T02 per non-blank line of entry 21002 (routing countries), T03 per
// non-blank line of entry 16007.
void AddUdfCodeRecords(DXWorkSet& run, std::vector<std::string>& records, bool withT02, bool withT03);

// What the attached-document records put at column 261: the document's
// type (positions 1-2) or its content (positions 58-117).
enum class UdfDocumentTail { TypeCode, Content };
// One record per line of the attached-document entry, the new name of the
// attached file at column 56; each file goes into the run's attachment list.
void AddUdfDocumentRecords(DXWorkSet& run, const std::string& type, int field, const std::string& kind,
                           UdfDocumentTail tail, std::vector<std::string>& records);

// Calls visit once per item block of the body table, run.Block set.
template <class Visit>
void ForEachUdfItemBlock(DXWorkSet& run, Visit visit);

// The frame of a UDF writer: opens the item body read-only, lets records
// add the message's records, and leaves the message ID, declaration number
// and function code for the send record. False, and nothing added to lines,
// when the tables cannot be read or attached files got no batch code.
struct UdfMessageFrame {
  int MessageIDEntry;
  int FunctionCodeEntry;
  void (*Records)(DXWorkSet& run, std::vector<std::string>& records);
};
bool WriteUdfMessage(const UdfMessageFrame& frame, const std::string& folder, std::vector<std::string>& lines,
                     WrittenMessage* written);

// Implementation of the block walk.
void StartUdfItemWalk(DXWorkSet& run);
bool NextUdfItemBlock(DXWorkSet& run);

template <class Visit>
void ForEachUdfItemBlock(DXWorkSet& run, Visit visit) {
  StartUdfItemWalk(run);
  while (NextUdfItemBlock(run)) visit();
}

}  // namespace vyr
