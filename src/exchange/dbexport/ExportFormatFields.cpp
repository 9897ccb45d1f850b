/*
 * Reads the rows of one export format from the database into the field list the targets work with.
 * The row order is kept, since key fields are taken from the front of the record.
 */
#include "exchange/dbexport/ExportFormatFields.h"

#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

bool ReadFormatFlag(const std::string& text) {
  const std::string flag = Big5UpperCase(Trim(text));
  return flag == "T" || flag == "TRUE" || flag == "YES" || flag == "Y" || flag == "1";
}

std::vector<ExportFormatField> LoadExportFormatFields(const std::string& code, bool items,
                                                      std::string& error) {
  std::vector<ExportFormatField> fields;
  try {
    Query rows("");
    // Only the table name, one of two fixed words, is joined into the statement; the code is bound
    // as a parameter.
    rows.SetSQL(std::string("Select * From `") + (items ? "JRWBody" : "JRWForm") +
                "` Where `Code` = :Code Order By `SEQ`");
    rows.ParamByName("Code").SetAsString(code);
    rows.Open();
    for (; !rows.Eof(); rows.Next()) {
      ExportFormatField field;
      field.FieldName = rows.FieldByName("FieldName").AsString();
      field.FieldType = rows.FieldByName("FieldType").AsString();
      field.FieldLength = static_cast<int>(rows.FieldByName("FieldLength").AsInteger());
      field.Key = ReadFormatFlag(rows.FieldByName("Key").AsString());
      // Only item formats read DelKey; header rows keep the field's default.
      if (items) field.DelKey = ReadFormatFlag(rows.FieldByName("DelKey").AsString());
      field.Note = rows.FieldByName("Note").AsString();
      fields.push_back(std::move(field));
    }
  } catch (const std::exception& failure) {
    error = failure.what();
    // Rows read before the failure are dropped, so a caller never gets half a format.
    fields.clear();
  }
  return fields;
}

}  // namespace vyr
