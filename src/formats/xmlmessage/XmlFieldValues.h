// The values of template field references: read from the header entries or
// from the current item group of a body table, passed through the keyword
// rules, formatted by type code and checked.
#pragma once

#include <string>
#include <vector>

#include "formats/xmlmessage/XmlWriterState.h"

namespace vyr {

struct XmlValueResult {
  std::string Text;
  bool Omitted = false;  // an optional value left empty: the element is left out
  int RepeatCount = 0;   // lines (M) or words (S) of the value
};

// The value of one reference for the repetition and the loop line the
// writer is at (-1 for none).
XmlValueResult FormatXMLValue(const std::string& raw, const TDTXFormatRec& format, int repeatIndex,
                              int lineIndex);

// Reads the field's lines into XmlRun().Lines; true when it could be read.
// A body field is read from the current item group (recNo: the record
// number of its first row); without a current group, or without rows, false.
bool ReadXMLFieldLines(const std::string& body, int fieldNo, const std::string& typeCode,
                       int* recNo = nullptr);

// Moves from the current row (the first of an item group) to the first row
// of the next group; false at the end of the table. The group's first row
// decides where it ends: a numbered or "N" row runs to the next marked row,
// any other to the next numbered or "N" row.
bool PassBodyGroup(XmlBodySource& source);

}  // namespace vyr
