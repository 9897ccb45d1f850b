// Header and footer fields of a data file: the rows of its work table Entry
// (EntryNo, Data), one per field, with the value kept as lines. Readers pick
// the value line (skipping comment-marked lines and a print mask) and
// normalise dates and declaration numbers; writers replace or extend a row.
//
// Open-table routines work on an Entry dataset the caller has open (the
// header editor's table, EntryTMP, any opened Entry) and move its current
// row; they do nothing for a closed dataset or an entry number of 0 or below.
// Work routines open Entry of Global.WorkDataPath, in-database routines Entry
// of a named work database (folder or alias), and close it again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

class DataSet;

// A text as the program's line lists split it: at CR LF, a lone CR or a lone
// LF; a final line break adds no empty line.
std::vector<std::string> TextToLines(std::string_view text);
// The lines each followed by CR LF.
std::string LinesToText(const std::vector<std::string>& lines);

// The text of column Data of the current row.
std::string GetDataFieldText(DataSet& entry);

// A text whose first and third characters are "!" is comment-marked: its
// second character is the mark; the first line and every later non-empty
// line beginning with the mark are dropped, and the rest is joined with a CR
// LF after every line. Any other text comes back unchanged.
std::string StripMarkedLines(std::string_view text);

// True when the line, blanks removed, holds "^^" or "^_" (a print mask).
bool IsMaskLine(std::string_view line);

// The value of field entryNo held in lines: comment marking applied, a mask
// line skipped, the date fields (EY23, EY96, and EY37, EY44 outside export
// work) brought to the display format, the declaration numbers (EY39, EZ60)
// to their 14-character form or cut out under the mask.
std::string EntryValueFromLines(const std::vector<std::string>& lines, int entryNo);

std::string EntryRowValue(DataSet& entry, int entryNo);
// The value of the field; empty when the row is missing.
std::string ReadEntryField(DataSet& entry, int entryNo);
// The value as a date in the display format; empty when it is no date.
std::string ReadEntryDateText(DataSet& entry, int entryNo);
// From Entry of the work folder (empty when the table does not exist).
std::string ReadWorkEntryField(int entryNo);
// From Entry of the named work database.
std::string ReadEntryFieldIn(const std::string& database, int entryNo);

// The field's lines without comment lines and a mask line, added to lines
// (replace: lines become exactly these).
void ReadEntryLines(DataSet& entry, int entryNo, std::vector<std::string>& lines, bool replace);
// As ReadEntryLines; lines are cleared when the table does not exist and left
// alone for an entry number of 0 or below.
void ReadWorkEntryLines(int entryNo, std::vector<std::string>& lines, bool replace);
void ReadEntryLinesIn(const std::string& database, int entryNo, std::vector<std::string>& lines,
                      bool replace);
// Line index (from 0) of the field, a first line holding any "^" skipped;
// empty when there is no such line.
std::string ReadEntryFieldLine(DataSet& entry, int entryNo, int index);
// The field's non-empty lines, trimmed, joined by one blank.
std::string EntryFieldAsOneLine(DataSet& entry, int entryNo);
// The trimmed, upper-cased values of column over rows first..last (record
// numbers from 1) between the first and the last non-empty one, added to
// list. For the item-number column "F1" rows holding "B" or nothing are
// skipped.
void CollectFieldRange(DataSet& table, const std::string& column, int first, int last,
                       std::vector<std::string>& list);

// Writers. Data of the row becomes the text; a missing row is added. True
// when the row was posted; a failed post is cancelled, logged to
// ReadWriteFile.Log (shown while VYRDebugMode is on) and gives false.
bool WriteEntryField(DataSet& entry, int entryNo, const std::string& text);
// On Entry of the work folder or the named work database; a missing table
// raises the database error to the caller.
bool WriteWorkEntryField(int entryNo, const std::string& text);
bool WriteEntryFieldIn(const std::string& database, int entryNo, const std::string& text);
// Writes only when the row is missing or blank; true when it wrote.
bool WriteEntryFieldIfEmpty(DataSet& entry, int entryNo, const std::string& text);
// Adds a line: Data becomes the old lines and the new one, each followed by
// CR LF; a missing row is added holding the line alone.
bool AppendEntryLine(DataSet& entry, int entryNo, const std::string& line);
// Adds a line: the old text without trailing blanks and line breaks, CR LF,
// the line (no final line break); a missing row holds the line alone.
bool AppendEntryFieldLine(DataSet& entry, int entryNo, const std::string& line);

// The header editor calls it at several points with its Entry table; it has
// nothing to do.
void EntryTableHook(DataSet& entry);

}  // namespace vyr
