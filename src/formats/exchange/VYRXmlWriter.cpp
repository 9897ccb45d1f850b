/*
 * Builds the exchange XML as a vector of lines. BeginVYRXMLFile must come first, as it opens the
 * root element and leaves it open; WriteVYRXMLData then appends one DBDData element for a data
 * file, with its entries and, on request, its body tables. Entries pass through AddEntry, body
 * rows through AddDetail block by block, and both leave the reading of single values to
 * WriteXMLValueBreakdown. The names and attributes of the loaded master form are read up front and
 * handed down. The lines of a data file are gathered apart and reach the caller's vector only when
 * the whole file could be read.
 */
#include <ctime>
#include <map>

#include "common/Global.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/XmlText.h"
#include "common/messages/XNoMapFields.h"
#include "common/system/SettingsFiles.h"
#include "formats/exchange/BodyTableValues.h"
#include "formats/exchange/ExportSource.h"
#include "formats/exchange/ItemBlocks.h"
#include "formats/exchange/VYRXml.h"
#include "formats/exchange/VYRXmlRecords.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

namespace {

const char* SectionName(char bodyType) {
  switch (bodyType) {
    case 'I': return "ItemData";
    case 'P': return "PackingData";
    case 'S': return "StatisticData";
    case 'X': return "eTradeData";
    default: return "BodyData";
  }
}

// The writing time in UTC: the clock gives local time, which the C library
// turns into UTC by the zone of this computer.
std::string UtcStamp() {
  const TDateTime now = Now();
  const DateParts date = DecodeDate(now);
  const TimeParts time = DecodeTime(now);
  std::tm local{};
  // std::tm counts years from 1900 and months from 0, so March 2024 is 124 and 2.
  local.tm_year = date.Year - 1900;
  local.tm_mon = date.Month - 1;
  local.tm_mday = date.Day;
  local.tm_hour = time.Hour;
  local.tm_min = time.Minute;
  local.tm_sec = time.Second;
  // A negative value leaves it to mktime to find out whether daylight saving time applies; 0 would
  // shift summer times by the daylight offset.
  local.tm_isdst = -1;
  const std::time_t stamp = std::mktime(&local);
  std::tm utc{};
  gmtime_r(&stamp, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// What the loaded master form says of the fields: entry names (CB21) and,
// per body type, the field names and attributes (CB22).
struct MasterFormNames {
  std::map<int, std::string> EntryNames;
  std::map<std::pair<char, int>, std::pair<std::string, std::string>> BodyFields;  // name, attribute

  void Load(const std::string& folder) {
    // Both tables are optional. A database error ends the loading without a report: what was read
    // before it stays, and an error in CB21 leaves CB22 unread too. The export then goes on with
    // fewer comments, and body fields without a known attribute get no value breakdown.
    try {
      Table cb21("CB21", folder);
      if (cb21.Exists()) {
        cb21.SetOpenMode(OpenMode::ReadOnly);
        cb21.Open();
        for (cb21.First(); !cb21.Eof(); cb21.Next())
          EntryNames[static_cast<int>(cb21.FieldByName("EntryNo").AsInteger())] =
              Trim(cb21.FieldByName("EntryName").AsString());
      }
      Table cb22("CB22", folder);
      if (cb22.Exists()) {
        cb22.SetOpenMode(OpenMode::ReadOnly);
        cb22.Open();
        for (cb22.First(); !cb22.Eof(); cb22.Next()) {
          const std::string type = cb22.FieldByName("Type").AsString();
          // The key is the first letter of the type, so a row with an empty type has none and is
          // passed over.
          if (type.empty()) continue;
          BodyFields[{type[0], static_cast<int>(cb22.FieldByName("FieldNo").AsInteger())}] = {
              Trim(cb22.FieldByName("FieldName").AsString()), Trim(cb22.FieldByName("Attribute").AsString())};
        }
      }
    } catch (const DbError&) {
    }
  }
  std::string EntryName(int entryNo) const {
    const auto found = EntryNames.find(entryNo);
    return found == EntryNames.end() ? std::string() : found->second;
  }
};

// A comment's text may not hold "--", nor any byte an XML text may not.
std::string CommentText(const std::string& name) {
  // Each pass turns one "--" into "- " and searches again from the start, so "---" becomes "- -"
  // and, with the blank added for the final hyphen, "- - ". The loop ends because each replacement
  // takes one hyphen away.
  std::string text = XmlAllowedText(name);
  std::size_t at;
  while ((at = text.find("--")) != std::string::npos) text.replace(at, 2, "- ");
  if (!text.empty() && text.back() == '-') text += ' ';
  return text;
}

bool IsPrintMask(const std::string& line) {
  // At least one ^ is required: a line of underscores or blanks alone is data, not a mask.
  return line.find('^') != std::string::npos && line.find_first_not_of(" ^_") == std::string::npos;
}

void AddEntry(std::vector<std::string>& lines, int entryNo, const std::string& data,
              const MasterFormNames& names, const EntryRecordContext& records) {
  // Blank lines at the end go before the values are counted, so one line followed by empty ones
  // still counts as a single value and gets the breakdown.
  std::vector<std::string> values = TextToLines(data);
  while (!values.empty() && Trim(values.back()).empty()) values.pop_back();
  std::string mask;
  if (!values.empty() && IsPrintMask(values.front())) {
    // Only the right end is trimmed, because leading blanks set the positions of the marks. The
    // mask leaves the values here and is not counted as one of them.
    mask = TrimRight(values.front());
    values.erase(values.begin());
  }
  // An entry that holds nothing but blanks or a mask writes no element at all.
  if (values.empty()) return;
  const std::string element = "E" + std::to_string(entryNo);
  const std::string entryName = names.EntryName(entryNo);
  lines.push_back("        <" + element + ">");
  if (!entryName.empty())
    lines.push_back("          <!-- " + element + " " + CommentText(entryName) + " -->");
  // The mask's own underscores are print positions, not print marks.
  if (!mask.empty()) lines.push_back("          <TabCode>" + EscapeXmlText(mask) + "</TabCode>");
  if (values.size() == 1)
    WriteXMLValueBreakdown(lines, "E", entryNo, values.front(), 10, entryName);
  else
    AddCDataElement(lines, 10, "OriginData", values);
  AddEntryRecords(lines, entryNo, values, records);
  lines.push_back("        </" + element + ">");
}

void AddXmlEntries(std::vector<std::string>& lines, const std::string& folder, const MasterFormNames& names) {
  // Loaded once for the folder and shared by its entries, not read again for each.
  const EntryRecordContext records = LoadEntryRecordContext(folder);
  Table entry("Entry", folder);
  entry.SetOpenMode(OpenMode::ReadOnly);
  entry.Open();
  for (entry.First(); !entry.Eof(); entry.Next()) {
    const int entryNo = static_cast<int>(entry.FieldByName("EntryNo").AsInteger());
    if (entryNo > 0) AddEntry(lines, entryNo, entry.FieldByName("Data").AsString(), names, records);
  }
}

void AddFieldDescriptions(std::vector<std::string>& lines, const std::string& folder, char bodyType) {
  static const char* const columns[] = {
      "FieldNo",     "FieldName", "FieldLength",  "UnitLength",  "UnitPosition",
      "DefaultUnit", "Decimal",   "Attribute",    "SumMode",     "LogicCheckMode",
      "Hide",        "SubTotal",  "SumLine",      "UseDOZ",      "SuspendFormular",
      "EnterCopy",   "ExitCopy",  "AutoEditMode", "KeepBackUnit"};
  Table cb22d("CB22D", folder);
  // This return and the one for an empty result come before the opening tag, so a body type
  // without definitions gets no empty FieldDescription.
  if (!cb22d.Exists()) return;
  cb22d.SetOpenMode(OpenMode::ReadOnly);
  cb22d.SetFilter("[Type] = :Type", {{"Type", Variant(std::string(1, bodyType))}});
  cb22d.SetFiltered(true);
  cb22d.Open();
  if (cb22d.IsEmpty()) return;
  lines.push_back("        <FieldDescription>");
  for (cb22d.First(); !cb22d.Eof(); cb22d.Next()) {
    lines.push_back("            <FieldDefine>");
    for (const char* column : columns) {
      // A table that lacks the column is no error; its element is left out, as for a null.
      const Field* field = cb22d.FindField(column);
      if (field == nullptr || field->IsNull()) continue;
      std::string value;
      switch (field->DataType()) {
        // False, 0 and empty text all end as an empty value and so write no element.
        case FieldKind::Boolean: value = field->AsBoolean() ? "True" : ""; break;
        case FieldKind::SmallInt:
        case FieldKind::Integer:
          value = field->AsInteger() != 0 ? std::to_string(field->AsInteger()) : "";
          break;
        default: value = field->AsString();
      }
      if (!value.empty())
        lines.push_back(std::string(16, ' ') + "<" + column + ">" + EscapeXmlText(value) + "</" + column +
                        ">");
    }
    lines.push_back("            </FieldDefine>");
  }
  lines.push_back("        </FieldDescription>");
}

void AddDetail(std::vector<std::string>& lines, char bodyType, const BodyTableValues& table,
               const ItemBlock& block, const MasterFormNames& names) {
  // Types X and T look up the kind of a value under "I". The names and attributes are still
  // searched under the table's own type.
  const std::string kindType = bodyType == 'X' || bodyType == 'T' ? "I" : std::string(1, bodyType);
  lines.push_back("        <DetailData>");
  for (std::size_t field = 0; field < table.FieldNames.size(); ++field) {
    const std::string& name = table.FieldNames[field];
    if (!IsExchangedField(name)) continue;
    const int fieldNo = RoleFieldNumber(name);
    if (fieldNo <= 0) continue;
    const auto value = [&](int row) -> const std::string& {
      return table.Rows[static_cast<std::size_t>(row)][field];
    };
    int last = -1;
    // When the first row of F1 is "B", that row alone is written, whatever stands in the rows
    // below it.
    if (name == "F1" && Trim(value(block.Start)) == "B") {
      last = block.Start;
    } else {
      // Searching backwards finds the last filled row. With text in rows 4 and 6 of a block from 4
      // to 9, last is 6 and three values are written, the blank row 5 among them, so the rows keep
      // their places.
      for (int row = block.End; row >= block.Start && last < 0; --row)
        if (!Trim(value(row)).empty()) last = row;
    }
    if (last < 0) continue;
    const auto definition = names.BodyFields.find({bodyType, fieldNo});
    const std::string attribute =
        definition == names.BodyFields.end() ? std::string() : definition->second.second;
    lines.push_back("            <" + name + ">");
    // The comment is written only while the first and last row, counted from 1, stay below 100 and
    // the field number below 1000. A block that ends at index 98 (row 99) still has it, one that
    // ends at 99 does not.
    if (block.Start + 1 < 100 && last + 1 < 100 && fieldNo < 1000 && definition != names.BodyFields.end() &&
        !definition->second.first.empty())
      lines.push_back("              <!-- " + name + " " + CommentText(definition->second.first) + " -->");
    const bool trimmed = attribute == "R" || attribute == "C";
    std::vector<std::string> rows;
    for (int row = block.Start; row <= last; ++row) rows.push_back(trimmed ? Trim(value(row)) : value(row));
    // Several rows are written as plain CDATA whatever the attribute; a single row is broken down
    // only for attribute R. The name is passed empty because it serves only values of type "E".
    if (rows.size() > 1)
      AddCDataElement(lines, 14, "OriginData", rows);
    else if (attribute == "R")
      WriteXMLValueBreakdown(lines, kindType, fieldNo, rows.front(), 14, "");
    else
      AddXmlElement(lines, 14, "OriginData", rows.front());
    lines.push_back("            </" + name + ">");
  }
  lines.push_back("        </DetailData>");
}

}  // namespace

void BeginVYRXMLFile(std::vector<std::string>& lines) {
  lines.push_back("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>");
  lines.push_back("<VYRDBDFiles>");
  lines.push_back("  <DataGenerationTime>" + UtcStamp() + "</DataGenerationTime>");
}

bool WriteVYRXMLData(std::vector<std::string>& lines, const std::string& folder, const std::string& name,
                     bool withBodies, bool withFieldDescriptions, bool fromOpenFile) {
  // Must live to the end of the function, since work is a reference to its folder.
  const ExportSource source(folder, name, fromOpenFile);
  if (source.WorkFolder().empty()) return false;
  const std::string& work = source.WorkFolder();
  MasterFormNames names;
  // The names come from the main work folder, where the loaded master form is, not from the folder
  // of the data file.
  names.Load(Global.WorkMainPath);
  std::vector<std::string> added;
  try {
    added.push_back("  <DBDData>");
    added.push_back("    <DBDFilePath>" + EscapeXmlText(folder) + "</DBDFilePath>");
    added.push_back("    <DBDFileName>" + EscapeXmlText(name) + "</DBDFileName>");
    // This global is set as soon as the line is reached and is not put back when a later table
    // cannot be read.
    if (!Trim(ReadSystemINI("System", "VYRXMLFileName")).empty())
      Global.ExchangeExportFileName = VYRXmlExportFileName(work, folder + name + ".DBD");
    added.push_back("    <EntryData>");
    AddXmlEntries(added, work, names);
    added.push_back("    </EntryData>");
    // Without bodies the empty string ends the loop at once. The sections otherwise follow the
    // order of the letters in kExchangeBodyTypes.
    for (const char* type = withBodies ? kExchangeBodyTypes : ""; *type != '\0'; ++type) {
      BodyTableValues table;
      if (!LoadBodyTableValues(work, *type, table) || table.Rows.empty()) continue;
      const std::string section = SectionName(*type);
      added.push_back("    <" + section + ">");
      if (withFieldDescriptions) AddFieldDescriptions(added, work, *type);
      for (const ItemBlock& block : XmlItemBlocks(table.RowMarks()))
        AddDetail(added, *type, table, block, names);
      added.push_back("    </" + section + ">");
    }
    added.push_back("  </DBDData>");
  } catch (const DbError&) {
    // The lines gathered so far are dropped with added, so the caller's vector holds no
    // half-written DBDData.
    return false;
  }
  lines.insert(lines.end(), added.begin(), added.end());
  return true;
}

}  // namespace vyr::exchange
