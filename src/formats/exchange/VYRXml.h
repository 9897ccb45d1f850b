// VYRXML: the program's XML exchange form of data files. Beside the raw
// values, which travel exactly as in VYRText, it describes them for other
// programs: each header value with its kind and breakdown (lead text,
// number, tail, date, declaration number), the fixed-column records of some
// header entries, and each body table's field definitions. The writer makes
// Big5 lines; the caller appends "</VYRDBDFiles>", saves the lines and
// converts the file to UTF-8 (ConvertFileToUTF8). Every text node is
// entity-escaped, no text holds a byte XML forbids (common/XmlText.h) and a
// CDATA section never holds its own end, so the file is well-formed XML.
#pragma once

#include <string>
#include <vector>

namespace vyr::exchange {

// The XML declaration, "<VYRDBDFiles>" and the writing time in UTC.
void BeginVYRXMLFile(std::vector<std::string>& lines);

// Appends one "DBDData" element for the data file folder + name + ".DBD"
// (fromOpenFile and the checks as WriteVYRTextFile). withBodies adds the
// body tables, withFieldDescriptions their field definitions. False, and
// nothing appended, when the file cannot be read or checked. With the
// setting VYRXMLFileName holding a pattern, the export file name is left in
// Global.ExchangeExportFileName.
bool WriteVYRXMLData(std::vector<std::string>& lines, const std::string& folder, const std::string& name,
                     bool withBodies, bool withFieldDescriptions, bool fromOpenFile);

// Makes a data file of each "DBDData" element, as ReadVYRTextFile does;
// the descriptions are not read. The file is UTF-8. False without a message
// for a missing file, with a message for a file without "<VYRDBDFiles>".
bool ReadVYRXMLFile(const std::string& file, const std::string& target, bool registerFiles, bool showSummary,
                    const std::string& dataFolder = {});

// The blanks that indent a line of the file (none for a negative depth).
std::string XmlIndent(int blanks);

// The kind of a value: "N" number, "A" text, "D" date, "C" declaration
// number, "@" date and time, or empty. type: "E" a header entry, or a body
// type letter; name: the entry's name in the master form.
std::string DataKindOf(const std::string& type, int number, const std::string& name);

// Appends the value part of one value at indent: OriginData, then the
// breakdown its kind allows.
void WriteXMLValueBreakdown(std::vector<std::string>& lines, const std::string& type, int number,
                            const std::string& value, int indent, const std::string& name);

// The print marks removed: one leading "~", then one leading "_", then one
// trailing "_".
std::string TrimPrintMarks(std::string text);

// The trimmed line with every text from a "<" to the next ">" removed.
std::string StripTags(const std::string& line);

// (indent) "<name>" escaped value "</name>", added only for a value that is
// not empty after its print marks are removed.
void AddXmlElement(std::vector<std::string>& lines, int indent, const std::string& name,
                   const std::string& value);
// The lines as one CDATA element (indent) "<name><![CDATA[" ... "]]></name>",
// one line per line; a "]]>" inside a line is split over two sections.
void AddCDataElement(std::vector<std::string>& lines, int indent, const std::string& name,
                     const std::vector<std::string>& values);

}  // namespace vyr::exchange
