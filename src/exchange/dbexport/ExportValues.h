// The values of a database export format's rows: the format rows as the
// engines read them, reading a header entry by the target field type, the
// note markers that concern values, and putting a row's values into the
// record by its field type, condition, start position and length.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exchange/dbexport/ExportRecord.h"
#include "platform/system/Clock.h"

namespace vyr {

class ExportSourceFile;

// One row of a format (JRWForm or JRWBody) with its source and its target.
struct ExportSourceRow {
  std::string DataType;  // one character; an empty type reads as a blank
  std::string Condition;
  std::string DataFrom;
  int Line = 0;
  int StartPos = 0;
  int DataLen = 0;
  std::string FieldName;
  std::string FieldType;
  int FieldLength = 0;
  std::string Note;
  char Type() const { return DataType.empty() ? ' ' : DataType[0]; }
};

// The rows of the format of that code in SEQ order; empty with error set
// when the table cannot be read.
std::vector<ExportSourceRow> LoadExportSourceRows(const std::string& code, bool items, std::string& error);

// The values one format row computes before they are placed.
struct ExportRowValues {
  std::string Text;
  std::int64_t Integer = 0;
  double Number = 0;
  TDateTime Date = 0;
};

// The trimmed text read as a whole number; nullopt when it is none.
std::optional<long long> ReadExportWholeNumber(const std::string& text);

// "I" applies to import kinds I, T and X, "E" to export kinds E and Y, a
// blank condition always, any other never.
bool ExportConditionApplies(const std::string& condition, const std::string& ieType);

// The dataLen bytes from the 1-based byte startPos (both above 0, else the
// text unchanged); a cut never keeps half a Big5 character. A memo is cut
// line by line, each line trimmed at the right and ended by CR LF.
std::string CutExportText(const std::string& text, int startPos, int dataLen, bool memo);

// A 14-character declaration number with slashes: style 1 after 2, 2, 2 and
// 4 characters, any other style after 2, 2, 2 and 3; other texts unchanged.
std::string SlashDeclarationNo(const std::string& text, int style);

// After the first record of a data file a note with "[只轉一行(...)]" gives
// the text in the parentheses (nothing without them); else the value.
std::string OneLineNote(bool firstRecord, const std::string& note, const std::string& value);

// The row's header entry (DataFrom) read and converted by fieldType;
// dataType "A" or "a" formats a text target as a declaration number.
void ReadHeaderValueByFieldType(const ExportSourceFile& source, const ExportSourceRow& row, char dataType,
                                const std::string& fieldType, bool firstRecord, TDateTime now,
                                ExportRowValues& values);

// The key value of a "P1Key" note: the note's text in brackets, the values
// of entries 13124 and 10030, and with "P1KeyNo" the number in 4 digits.
std::string BuildKeyNumber(const ExportSourceFile& source, const std::string& note, int number);

// n right-aligned in a field of fieldSize characters; n alone for a size of
// 0 (CSV). nullopt when n does not fit, rather than losing its leading digits.
std::optional<std::string> SerialText(int fieldSize, long long n);

// The values of a date or time row (data types "D" "1", "d" "2", "M", "m",
// "3", "t", "T") laid out for a target field of fieldSize (0 for CSV).
void DateTimeSourceValue(const ExportSourceFile& source, const ExportSourceRow& row, int fieldSize,
                         TDateTime now, ExportRowValues& values);

// Puts the row's values into its field of the record by its field type,
// after its condition and cut; CSV targets get the value as text. False
// when the row applies but its field type places nothing.
bool PutExportValue(ExportRecord& record, const ExportSourceRow& row, const ExportRowValues& values,
                    const std::string& ieType, bool csv);

}  // namespace vyr
