/*
 * Copies one row struct into the dataset's current record, column by column. It neither opens nor
 * posts the record, so the caller must have it in edit or insert and post it afterwards.
 */
#include "common/db/ExportFormatRowFields.h"

#include "platform/db/DataSet.h"

namespace vyr {

void FillExportFormatRow(DataSet& target, bool items, const std::string& code, const DbExportFormatRow& row) {
  target.FieldByName("Code").SetAsString(code);
  // Without a SEQ the column is not touched, so the record keeps the number it already has.
  if (row.SEQ) target.FieldByName("SEQ").SetAsInteger(*row.SEQ);
  target.FieldByName("DataType").SetAsString(row.DataType);
  target.FieldByName("DataFrom").SetAsString(row.DataFrom);
  target.FieldByName("Condition").SetAsString(row.Condition);
  target.FieldByName("Line").SetAsInteger(row.Line);
  target.FieldByName("StartPos").SetAsInteger(row.StartPos);
  target.FieldByName("DataLen").SetAsInteger(row.DataLen);
  target.FieldByName("ShowName").SetAsString(row.ShowName);
  target.FieldByName("FieldName").SetAsString(row.FieldName);
  target.FieldByName("FieldType").SetAsString(row.FieldType);
  target.FieldByName("FieldLength").SetAsInteger(row.FieldLength);
  target.FieldByName("Key").SetAsBoolean(row.Key);
  target.FieldByName("Note").SetAsString(row.Note);
  // Header formats stop here, before the two item-only columns are looked up.
  if (!items) return;
  target.FieldByName("DelKey").SetAsString(row.DelKey);
  if (row.Precision != 0) target.FieldByName("Precision").SetAsInteger(row.Precision);
}

}  // namespace vyr
