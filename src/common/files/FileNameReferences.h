// References in users' file-name patterns that are resolved before the
// builder's own tokens: a database look-up keyed by a header value
// ([DBase.table.key.#n#.column]) and a text kept on one side only
// ([進口.text], [出口.text]). Values put into a file name are first made
// safe for it (SafeFileNamePart).
#pragma once

#include <string>

namespace vyr {

// The value with path separators, ".." and the characters a file name may
// not hold (control characters, : * ? " < > |) removed, Big5-safely: a "\" or
// "|" that is the trail byte of a Chinese character stays. A header or
// database value so never leads a file name out of its folder.
std::string SafeFileNamePart(const std::string& value);

// head = the text before the first ".", text = the rest after it; without a
// point head is the whole text and text becomes empty.
void SplitAtFirstPoint(std::string& text, std::string& head);

// Header field entryNo of the data file being named: from
// Global.ExportNameDataFolder when set, else from the work folder.
std::string ReadExportEntryField(int entryNo);

// The text with its first [DBase.table.key.#n#.column] replaced by column of
// the first row of table whose key equals header field n (read from folder
// when given, else from the work folder), made safe for a file name; empty
// when n is no number above 0, when no row matches or on a database error.
// Table and column names must be plain identifiers of an existing table.
std::string ExpandDBaseReference(const std::string& folder, const std::string& text);

// The text with its first "[" + word + ".text]" replaced by text when the
// word (localised) is 出口 and IEType is "E", or 進口 and IEType is not "E";
// by nothing otherwise.
std::string ExpandIESideReference(const std::string& word, const std::string& text);

}  // namespace vyr
