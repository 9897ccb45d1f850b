/*
 * Turns rows of ExpApp into plain ExportFieldRow values and works out the numbers that depend on a
 * row's neighbours. ReadExportFieldRows, which reads a whole format, and ExportFieldRowAt, which
 * reads the row an editor stands on, share FieldRowOf, so both give the same defaults for blank
 * columns. ExportStartPositions then works on such a list without the database, while
 * ProposeExportFieldSeq needs the open table.
 */
#include "exchange/export/ExportFormatRows.h"

#include "common/db/SeqNumbers.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// An empty column becomes a space, so a space in a row's letter fields means that no letter is
// set.
char Letter(DataSet& data, const char* column) {
  const std::string text = data.FieldByName(column).AsString();
  return text.empty() ? ' ' : text[0];
}

ExportFieldRow FieldRowOf(DataSet& data) {
  ExportFieldRow row;
  row.Code = Trim(data.FieldByName("Code").AsString());
  row.RecName = data.FieldByName("RecName").AsString();
  row.Seq = static_cast<int>(data.FieldByName("SEQ").AsInteger());
  row.CName = data.FieldByName("CName").AsString();
  row.Length = static_cast<int>(data.FieldByName("Length").AsInteger());
  row.Attribute = Letter(data, "Attribute");
  row.FixString = data.FieldByName("FixString").AsString();
  row.Type = Letter(data, "Type");
  row.FieldNo = static_cast<int>(data.FieldByName("FieldNo").AsInteger());
  row.LineNo = static_cast<int>(data.FieldByName("LineNo").AsInteger());
  row.StartPos = static_cast<int>(data.FieldByName("StartPos").AsInteger());
  row.Width = static_cast<int>(data.FieldByName("Width").AsInteger());
  row.Part = Letter(data, "Part");
  // Null becomes -1 because 0 is a value of its own here: the text form keeps the two apart as
  // well.
  row.Dec = data.FieldByName("Dec").IsNull() ? -1 : static_cast<int>(data.FieldByName("Dec").AsInteger());
  return row;
}

}  // namespace

ExportFieldRow ExportFieldRowAt(Table& table) { return FieldRowOf(table); }

std::vector<ExportFieldRow> ReadExportFieldRows(const std::string& code) {
  Query query;
  query.SetSQL("SELECT * FROM `ExpApp` WHERE `Code` = :code ORDER BY `RecName`, `SEQ`, `CName`");
  query.ParamByName("code").SetAsString(code);
  query.Open();
  std::vector<ExportFieldRow> rows;
  for (query.First(); !query.Eof(); query.Next()) rows.push_back(FieldRowOf(query));
  query.Close();
  return rows;
}

// Lengths 5, 3 and 4 at SEQ 10, 20 and 30 give 1, 6 and 9. With attribute 's' on the second row
// the result is 1, 6 and 1: that row still starts at 6, and its own length is dropped. Rows with
// an equal SEQ do not count each other, so they share a start.
std::vector<int> ExportStartPositions(const std::vector<ExportFieldRow>& rows) {
  std::vector<int> positions(rows.size(), 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].Seq <= 0) continue;
    int position = 1;
    for (std::size_t j = 0; j < rows.size(); ++j) {
      if (j == i || Trim(rows[j].RecName) != Trim(rows[i].RecName) || rows[j].Seq >= rows[i].Seq) continue;
      // The reset discards what was added so far, so the result is right only when the rows come
      // in SEQ order.
      position = rows[j].Attribute == 's' ? 1 : position + rows[j].Length;
    }
    positions[i] = position;
  }
  return positions;
}

int ProposeExportFieldSeq(Table& table, const std::string& code, const std::string& recName) {
  FilterParams params{{"Code", Variant(code)}};
  std::string filter = "Code = :Code and RecName = Null";
  if (!Trim(recName).empty()) {
    filter = "Code = :Code and RecName = :RecName";
    params["RecName"] = Variant(recName);
  }
  std::vector<Variant> key{Variant(code), Variant(recName)};
  // The values must stand in the order of "Code;RecName;SEQ"; an empty table has no current row to
  // take a SEQ from.
  key.push_back(table.IsEmpty() ? Variant() : table.FieldByName("SEQ").Value());
  return GetInsertSeqAtKey(table, filter, "Code;RecName;SEQ", key, params);
}

bool IsRecordStartAttribute(char attribute) {
  return attribute == 'X' || attribute == 'R' || attribute == 'm' || attribute == 'M';
}

bool NeedsTypeWarning(char attribute, char type) { return IsRecordStartAttribute(attribute) && type == ' '; }

}  // namespace vyr
