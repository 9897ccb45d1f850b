/*
 * Turns one data file into the lines of the VYRText form: a head that names it, its header
 * entries, then a section for each body table that has rows. WriteVYRTextFile finds the work
 * folder through ExportSource, AddTextEntries reads the entries, and AddBlock writes a table one
 * item at a time. The lines gather in a local list and reach the caller's list in one step at the
 * end.
 */
#include "common/Global.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/HeaderFields.h"
#include "common/system/SettingsFiles.h"
#include "formats/exchange/BodyTableValues.h"
#include "formats/exchange/ExportSource.h"
#include "formats/exchange/ItemBlocks.h"
#include "formats/exchange/VYRText.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

namespace {

// Fields whose leading blanks carry meaning (indented descriptions) travel
// untrimmed.
bool KeepsBlanks(char bodyType, const std::string& field) {
  if (field == "F4") return true;
  // The type picks the second field: F16 counts in type 'P' and nowhere else, so F16 of an 'I'
  // table is trimmed.
  if (bodyType == 'P') return field == "F16";
  return field == "F170" || field == "F171";
}

void AddTextEntries(std::vector<std::string>& lines, const std::string& folder) {
  Table entry("Entry", folder);
  entry.SetOpenMode(OpenMode::ReadOnly);
  entry.Open();
  for (entry.First(); !entry.Eof(); entry.Next()) {
    const std::int64_t entryNo = entry.FieldByName("EntryNo").AsInteger();
    if (entryNo <= 0) continue;
    std::string data;
    for (const std::string& line : TextToLines(entry.FieldByName("Data").AsString()))
      data += line + kRowSeparator;
    lines.push_back("<" + std::to_string(entryNo) + ">:" + StripTrailingBars(data));
  }
}

void AddBlock(std::vector<std::string>& lines, char bodyType, const BodyTableValues& table,
              const ItemBlock& block) {
  lines.push_back("::StartItem::");
  for (std::size_t field = 0; field < table.FieldNames.size(); ++field) {
    const std::string& name = table.FieldNames[field];
    if (!IsExchangedField(name)) continue;
    const bool untrimmed = KeepsBlanks(bodyType, name);
    std::string value;
    for (int row = block.Start; row <= block.End; ++row) {
      const std::string& text = table.Rows[static_cast<std::size_t>(row)][field];
      // The separator goes before each row but the first, so an empty row keeps its place: "a",
      // "", "b" become "a", two separators, "b".
      if (row > block.Start) value += kRowSeparator;
      value += untrimmed ? text : Trim(text);
    }
    value = StripTrailingBars(value);
    if (!value.empty()) lines.push_back("[" + name + "]:" + value);
  }
  lines.push_back("::EndItem::");
}

}  // namespace

bool WriteVYRTextFile(std::vector<std::string>& lines, const std::string& folder, const std::string& name,
                      bool fromOpenFile) {
  const ExportSource source(folder, name, fromOpenFile);
  if (source.WorkFolder().empty()) return false;
  const std::string& work = source.WorkFolder();
  // Keeps a database error halfway through from leaving part of a data file in the caller's lines.
  std::vector<std::string> added;
  try {
    // Only an empty list gets the type line, so several data files can follow one another under
    // one head.
    if (lines.empty()) added.push_back("::Type::VYRText");
    added.push_back("::StartDBD::");
    added.push_back("TitleStr::" + name);
    // The head names the caller's folder, though the tables are read from the work folder.
    added.push_back("DBDFilePath:" + folder);
    added.push_back("DBDFileName:" + name);
    if (!Trim(ReadSystemINI("System", "VYRTextFileName")).empty())
      Global.ExchangeExportFileName = VYRTextExportFileName(work, folder + name + ".DBD");
    added.push_back("::StartEntry::");
    AddTextEntries(added, work);
    added.push_back("::EndEntry::");
    for (const char* type = kExchangeBodyTypes; *type != '\0'; ++type) {
      BodyTableValues table;
      // A table that does not load or has no rows gets no StartBody and EndBody pair.
      if (!LoadBodyTableValues(work, *type, table) || table.Rows.empty()) continue;
      added.push_back(std::string("::StartBody::") + *type);
      for (const ItemBlock& block : TextItemBlocks(table.RowMarks())) AddBlock(added, *type, table, block);
      added.push_back("::EndBody::");
    }
    added.push_back("::EndDBD::");
  } catch (const DbError&) {
    return false;
  }
  lines.insert(lines.end(), added.begin(), added.end());
  return true;
}

}  // namespace vyr::exchange
