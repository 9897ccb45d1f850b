// The checks of the values an XML message is written with: empty mandatory
// values, short texts, cut texts and lines, container check digits and
// values without a row in their lookup table, filed once each into the lists
// the writer's report is built from.
#pragma once

#include <string>
#include <vector>

#include "formats/xmlmessage/XmlTypeFormats.h"
#include "formats/xmlmessage/XmlWriterState.h"

namespace vyr {

// Adds a message (wording localised) unless the list holds it already.
void FileXmlMessage(std::vector<std::string>& list, const std::string& text);

// "表頭尾 E<n>" for a header entry, "表身 <letter><n>(<field name>)" for a
// body field (the name from CB22D; the letter and number alone without one).
std::string XmlFieldLabel(const TDTXFormatRec& format, DTXXMLRun& run);

// The text translated through the "::Database::" rule of the reference's
// lookup table: the upper-cased text located in the rule's key column, the
// result column's value returned. found is false (and the text comes back)
// when there is no rule, no table, no column or no row; failure then holds
// the entry for the lookup section.
std::string TranslateByLookup(const std::string& text, const TDTXFormatRec& format, DTXXMLRun& run,
                              bool& found, std::string& failure);

// Files the errors and warnings of one value; recNo is the record number of
// the item group's first row for a body field. True when the element is to
// be omitted (an optional value left empty).
bool CheckXMLValue(const std::string& text, int recNo, const TDTXFormatRec& format,
                   const XmlFormatNotes& notes, DTXXMLRun& run);

// Option "C": checks the values collected for the element and, with a lookup
// table, translates and counts them into run.Counted.
void CheckCollectedValues(const TDTXFormatRec& format, DTXXMLRun& run);

}  // namespace vyr
