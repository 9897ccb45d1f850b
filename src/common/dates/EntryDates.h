// Dates written into header fields together with their print masks: a
// field whose first line (or the master form's entry definition) holds a
// mask of "^" and "_" positions keeps it, and the date is laid into it;
// otherwise the date's three parts stand apart under the default mask.
#pragma once

#include <string>

namespace vyr {

class DataSet;

// The first line of header field entryNo (Entry of the work data folder)
// when it holds "^_".
bool ReadEntryPrintMask(int entryNo, std::string& mask);
// The master form's entry definition (Formular of CB21 in the work master
// folder) up to its first "|", when that holds "^_".
bool ReadFormPrintMask(int entryNo, std::string& mask);

// False unless the date text has 8 or 9 characters. Otherwise the mask and
// the value to write: the field's own mask or the form's (entryNo above 0),
// else the given mask, when the date laid into it fits; else the default
// "^_  ^_  ^_" (8 characters) or "^__  ^_  ^_" (9 characters) with the
// date's three parts separated by two blanks.
bool FitDateToPrintMask(const std::string& dateText, std::string& mask, std::string& value, int entryNo);

// Writes a date text (any form ParseDateText reads) into the field as the
// mask line and the value line, in the program's date format or else as an
// ROC date "yyy/mm/dd". A text that is no date writes nothing.
void WriteEntryDate(DataSet& entry, const std::string& dateText, int entryNo);

}  // namespace vyr
