// Filling the user fields of a report record (FileXRep) from a data file
// unpacked in a work folder, by field names that encode the source:
// "E15676I2" (line 2 of entry 15676), "E15676S3W5" (five characters from
// the third), "I12I1" (field 12 of the first row of item 1), "DELIVERYWAY".
#include "editors/entry/RecordFilling.h"

#include <cctype>
#include <exception>
#include <string>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/Dates.h"
#include "common/db/ExportDBaseFormats.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "editors/entry/FormulaLine.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The source a field name encodes.
struct SourceName {
  char Kind = 0;  // 'E' header, a body letter, 'D' delivery way, 0 none
  int Number = 0;
  bool HeadingGroup = false;  // "BI"
  int Row = 0;                // 0: no row part
  // 0 means the part is not given. Line and Start count from 1.
  int Line = 0, Start = 0, Width = 0;
};

// Digits from pos on; -1 when none.
int ReadNameDigits(const std::string& name, std::size_t& pos) {
  const std::size_t from = pos;
  while (pos < name.size() && std::isdigit(static_cast<unsigned char>(name[pos]))) ++pos;
  return pos == from ? -1 : TextToIntDef(name.substr(from, pos - from), 0);
}

// Kind is set only once the whole name has been understood, so each early return leaves it 0 and
// the caller skips the field. "E15676S3W5" gives number 15676, Start 3 and Width 5; "I12I1" gives
// number 12 and Row 1.
SourceName ParseSourceName(const std::string& fieldName) {
  SourceName source;
  const std::string name = Big5UpperCase(fieldName);
  if (name == "DELIVERYWAY") {
    source.Kind = 'D';
    return source;
  }
  if (name.size() < 2 || std::string("EIPSXT").find(name[0]) == std::string::npos) return source;
  std::size_t pos = 1;
  const int number = ReadNameDigits(name, pos);
  if (number <= 0) return source;
  const bool body = name[0] != 'E';
  // These kinds may leave out the row digits, so "I12I" means row 1. The other body letters need
  // them, and "X12I" is not filled.
  const bool rowOneByDefault = name[0] == 'I' || name[0] == 'P' || name[0] == 'S';
  if (body) {
    int row = -1;
    if (name.compare(pos, 2, "BI") == 0) {
      source.HeadingGroup = true;
      pos += 2;
      row = ReadNameDigits(name, pos);
    } else if (pos < name.size() && name[pos] == 'I') {
      ++pos;
      row = ReadNameDigits(name, pos);
    } else {
      return source;  // a body name without its row part is not filled
    }
    if (row < 0) {
      if (!rowOneByDefault) return source;
      row = 1;
    }
    source.Row = row;
  }
  // The parts may come in any order, and a repeated one overrides the earlier. An unknown letter
  // or a letter without digits rejects the whole name.
  for (int parts = 0; parts < 3 && pos < name.size(); ++parts) {
    const char part = name[pos++];
    const int value = ReadNameDigits(name, pos);
    if (value < 0) return source;
    if (part == 'I')
      source.Line = value;
    else if (part == 'S')
      source.Start = value;
    else if (part == 'W')
      source.Width = value;
    else
      return source;
  }
  // Text left over after three parts also rejects the name.
  if (pos != name.size()) return source;
  source.Kind = name[0];
  source.Number = number;
  return source;
}

// Start and Width apply to each line separately: Start 3 with Width 5 makes "CDEFG" of "ABCDEFGH".
// Without a Start the cut begins at the first byte, and without a Width it takes up to 2000 bytes.
void CutLines(std::vector<std::string>& lines, const SourceName& source) {
  if (source.Start <= 0 && source.Width <= 0) return;
  for (std::string& line : lines)
    line = CopyBytes(line, source.Start <= 0 ? 1 : source.Start, source.Width <= 0 ? 2000 : source.Width);
}

std::string JoinRecordLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// A memo field takes all lines, any other field just one. Line numbers 0 and 1 both mean the first
// line, and a number past the end gives an empty text.
std::string LineOrJoined(const std::vector<std::string>& lines, bool memo, int line) {
  if (memo) return JoinRecordLines(lines);
  const int index = line <= 0 ? 0 : line - 1;
  return index < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(index)] : std::string();
}

// A plain name for a field that is no memo takes the short way through ReadEntryField. Names with
// parts, and memo fields, need the separate lines and are read from the table here.
std::string HeaderText(DataSet& entry, const SourceName& source, bool memo) {
  if (source.Line <= 0 && source.Start <= 0 && source.Width <= 0 && !memo)
    return ReadEntryField(entry, source.Number);
  std::vector<std::string> lines;
  if (entry.Locate("EntryNo", {source.Number})) lines = TextToLines(GetDataFieldText(entry));
  if (!lines.empty() && IsMaskLine(lines[0])) lines.erase(lines.begin());
  CutLines(lines, source);
  return LineOrJoined(lines, memo, source.Line);
}

std::string BodyText(const std::string& folder, const SourceName& source, bool memo) {
  // The collecting calls below are given no folder, so the global work path is pointed at the data
  // file for their duration. An exception from them is caught before the path is put back, so that
  // an error does not leave the program on the wrong folder.
  const std::string saved = Global.WorkDataPath;
  Global.WorkDataPath = folder;
  std::vector<std::string> lines;
  try {
    const bool keepBlank = !memo;
    bool found = false;
    if (source.HeadingGroup)
      found =
          formula::CollectBodyFieldLines(lines, source.Kind, source.Number, -9, 1, source.Row, 0, keepBlank);
    // Runs for names without "BI", and as the second try when the heading group reported nothing.
    if (!found)
      formula::CollectBodyFieldLines(lines, source.Kind, source.Number, 1, 1, source.Row, 0, keepBlank);
  } catch (const std::exception&) {
    lines.clear();
  }
  Global.WorkDataPath = saved;
  CutLines(lines, source);
  if (memo) return JoinRecordLines(lines);
  return lines.empty() ? std::string() : lines[0];
}

// The field's type decides the conversion. A field of a type not handled here keeps its value.
void StoreText(Field& field, const std::string& text) {
  const FieldKind kind = field.DataType();
  if (IsTextKind(kind)) {
    field.SetAsString(text);
    return;
  }
  std::string prefix;
  std::string suffix;
  double number = 0;
  if (IsFloatKind(kind)) {
    SplitNumberText(text, prefix, number, suffix);
    // A percentage is stored as a fraction: "15%" becomes 0.15.
    if (Trim(suffix) == "%" && number > 0) number /= 100;
    field.SetAsFloat(number);
  } else if (IsIntegerKind(kind)) {
    SplitNumberText(text, prefix, number, suffix);
    // Halves round away from zero, so 2.5 is stored as 3.
    field.SetAsInteger(RoundHalfAway(number));
  } else if (IsDateKind(kind)) {
    TDateTime date = 0;
    // A text that is no date leaves the field as it is instead of clearing it.
    if (ParseDateOfDateTime(Trim(text), date)) field.SetAsDateTime(date);
  }
}

}  // namespace

// Each field name is parsed into its source, the text is fetched from the header or a body, and
// StoreText converts it to the field's type. The header table is opened once and shared by all
// header fields.
void FillRecordFromDBD(DataSet& record, const std::string& dataFolder, bool entriesOnly) {
  Table entry("Entry", dataFolder);
  try {
    entry.SetOpenMode(OpenMode::ReadOnly);
    entry.Open();
  } catch (const std::exception&) {
    // Without the header only LastTime is filled.
  }
  for (int i = 0; i < record.FieldCount(); ++i) {
    Field& field = record.Fields(i);
    if (Big5SameText(field.FieldName(), "LastTime")) continue;
    const SourceName source = ParseSourceName(field.FieldName());
    if (source.Kind == 0) continue;
    // Errors are caught field by field, so one value that fails does not stop the fields after it.
    try {
      const bool memo = field.DataType() == FieldKind::Memo;
      std::string text;
      if (source.Kind == 'D') {
        // The header table may have failed to open; the field then keeps its value rather than
        // becoming empty.
        if (!entry.Active()) continue;
        text = GetContainerLoadMode(entry);
      } else if (source.Kind == 'E') {
        if (!entry.Active()) continue;
        text = HeaderText(entry, source, memo);
      } else {
        // Body fields are read through BodyText and do not depend on the header table being open.
        if (entriesOnly) continue;
        text = BodyText(dataFolder, source, memo);
      }
      StoreText(field, text);
    } catch (const std::exception&) {
      // A field that cannot take its value stays as it was.
    }
  }
  // Set after the loop, and skipped quietly for a record without such a field.
  if (Field* last = record.FindField("LastTime")) last->SetAsDateTime(Now());
}

}  // namespace vyr
