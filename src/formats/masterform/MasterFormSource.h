// The readable source of a master form: a UTF-8 text from which the seven
// master-form tables of a work folder are filled, so that a master form can be
// kept as text, compared line by line and written as a .DBT by our own writer.
//
// The text is made of sections, each followed by "key = value" lines:
//   [Form]       one row of CB20 (a form)
//   [Entry]      one row of CB21 (a header or footer entry)
//   [Field]      one row of CB22 (a body field)
//   [FormEntry]  one row of CB23 (an item placed on the last [Form] above)
//   [FormField]  one row of CB24 (a body field placed on the last [Form] above)
//   [Block]      one row of CB25 (a named text block)
//   [Codes]      "code = number" or "code = number, on|off" per role or
//                switch of CB2F0 (rows of the built-in codes only)
// Keys of the row sections are the table's column names (any case). Values
// are trimmed; a value in double quotes keeps its blanks; an empty value is
// Null; "key += text" adds a line to a text (block memos). Booleans are
// yes/no, true/false or 1/0. A line whose first character is "#" is a comment.
// Columns left out take the values the designer gives a new row. Rows of a
// form take its FormNo and are numbered 10, 20, 30 ... in source order; a
// [FormField] belongs to the last body item ([FormEntry] with a body type) of
// its form and takes its body type; names of placed entries and fields come
// from their [Entry] and [Field] rows when not given.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/masterform/MasterFormLayout.h"

namespace vyr {

// One row of CB20 ... CB25 with the line of its section.
struct MasterFormSourceRow {
  std::string Table;
  DbtRecord Record;
  int Line = 0;
};

// One role or switch of CB2F0 as the source sets it.
struct MasterFormSourceCode {
  std::string Code;
  std::int32_t FieldNo = 0;
  std::optional<bool> DoIt;
  int Line = 0;
};

struct MasterFormSource {
  std::vector<MasterFormSourceRow> Rows;  // in source order
  std::vector<MasterFormSourceCode> Codes;
};

// Parses a source text (UTF-8) into rows whose texts are Big5. False at the
// first fault, with "<fileName>:<line>: <reason>" in error.
bool ParseMasterFormSource(std::string_view utf8Text, const std::string& fileName, MasterFormSource& source,
                           std::string& error);

// Makes the seven tables of the folder empty (CreateDBTTables), gives CB2F0
// its built-in codes, appends the source's rows and applies its codes. A
// built-in form or body-field role that points at a form or field the source
// does not define is set to 0 (no field), so that no formula or sum addresses
// a column the body tables lack; the vertical-line marker 99 is kept. False
// with the reason when the database refuses a row.
bool FillMasterFormTables(const MasterFormSource& source, const std::string& folder,
                          const std::string& fileName, std::string& error);

// Reads the source file into the tables of the folder. A file that cannot be
// read or does not parse leaves the folder untouched.
bool ReadMasterFormSource(const std::string& file, const std::string& folder, std::string& error);

// Builds the master-form file target from the source file, using workFolder
// for the tables and the writer's own copy. The target's folder is made when
// missing, and a previous target is replaced without a backup copy (a build
// output, not a user's file). False with the reason when the source is faulty (no file is then
// written) or the file could not be written.
bool MakeMasterFormFile(const std::string& sourceFile, const std::string& target,
                        const std::string& workFolder, std::string& error);

}  // namespace vyr
