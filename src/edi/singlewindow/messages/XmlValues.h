// Values of single-window messages: reading a field by number, the value
// codes that turn a field text into the text that is sent (XML and UDF),
// writing indented XML elements into the run's message lines, and placing
// values into a fixed-column UDF record. Widths and limits count characters;
// positions inside a fixed-column text line count bytes from 1.
#pragma once

#include <string>
#include <vector>

#include "edi/singlewindow/messages/DXWorkSet.h"

namespace vyr {

// A header field's effective value (above 9999) or the first non-empty value
// of the item field in the current block, trimmed.
std::string GetFieldValue(DXWorkSet& run, int field);
bool HasFieldValue(DXWorkSet& run, int field);
void ReadHeaderLines(DXWorkSet& run, int field, std::vector<std::string>& lines);

// The value formatted by its XML value code (A, D, DA, DT, ST, CC, I, N, N0,
// N4, N6, n, U, Y); empty when it does not read as the code asks.
std::string FormatXmlValue(const std::string& value, const std::string& code);

// (level - 1) x 4 blanks and the text.
void AddXmlLine(DXWorkSet& run, int level, const std::string& text);
// "<tag>" + the escaped value + "</tag>"; nothing for an empty value. A
// value holding a control byte XML forbids is not written: the run's
// XmlRefusal names it (with the field, for the writers given one).
void WriteXmlElement(DXWorkSet& run, int level, const std::string& tag, const std::string& value);
void WriteXmlValue(DXWorkSet& run, int level, const std::string& tag, const std::string& value,
                   const std::string& code);
void WriteXmlField(DXWorkSet& run, int level, const std::string& tag, int field, const std::string& code);
// The bytes first..first+length-1 (from 1) of a fixed-column line, leaving
// out a double-byte character that crosses either edge of the column.
std::string Big5ColumnSlice(const std::string& line, int first, int length);
// The right-trimmed column of a fixed-column line (Big5ColumnSlice).
void WriteXmlSlice(DXWorkSet& run, int level, const std::string& tag, const std::string& line, int first,
                   int length);
void WriteXmlBlockValues(DXWorkSet& run, int level, const std::string& tag, int field, int limit);
// An item text over the block joined by the line-break mode; the goods name
// (field 4) of the item body gets the goods-name details of fields 141 to
// 147. reportCut sets the run's TextCutFlag when the limit cut the text.
void WriteXmlItemText(DXWorkSet& run, int level, const std::string& tag, int field, int limit,
                      bool reportCut);
void WriteXmlBlockText(DXWorkSet& run, int level, const std::string& tag, int field);
void WriteXmlHeaderText(DXWorkSet& run, int level, const std::string& tag, int field, int limit);
void WriteXmlHeaderLines(DXWorkSet& run, int level, const std::string& tag, int field, int limit,
                         bool reportCut);

// Places the trimmed text, cut to width characters, at column (from 1) of the
// record: padded with blanks up to it, or over the characters already there.
void PutUdfText(std::string& record, const std::string& text, int column, int width);
// The value formatted by its UDF value code and placed when not empty; codes
// 58 and X8 place the identity kind "58" in the three columns after it.
std::string FormatUdfValue(std::string& record, const std::string& value, int column, int width,
                           const std::string& code, int decimals);

}  // namespace vyr
