/*
 * Fits imported text into a body table by the field definitions of one body type. Load comes
 * first; ExchangedFieldIndex then turns a column name such as F12 into an index, with which
 * SpreadBodyValue wraps and converts each piece on its way down the rows. StartItemBlock supplies
 * the first row of a block. The functions that take no set work on one shared set, so a new load
 * there replaces the definitions for all its users, and indexes found earlier no longer hold.
 */
#include "formats/exchange/BodyFieldAttributes.h"

#include "common/Global.h"
#include "common/datafile/FieldValueConversion.h"
#include "common/text/TextWrap.h"
#include "formats/exchange/ExchangeText.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"

namespace vyr::exchange {

int BodyFieldAttributes::Load(const std::string& type, const std::string& database) {
  fields_.clear();
  try {
    Table cb22d("CB22D", database.empty() ? Global.WorkSourcePath : database);
    if (!cb22d.Exists()) return 0;
    cb22d.SetOpenMode(OpenMode::ReadOnly);
    cb22d.SetFilter("[Type] = :Type", {{"Type", Variant(type)}});
    cb22d.SetFiltered(true);
    cb22d.Open();
    for (cb22d.First(); !cb22d.Eof(); cb22d.Next()) {
      BodyFieldAttribute field;
      field.FieldNo = static_cast<int>(cb22d.FieldByName("FieldNo").AsInteger());
      field.UnitLength = static_cast<int>(cb22d.FieldByName("UnitLength").AsInteger());
      field.Decimal = static_cast<int>(cb22d.FieldByName("Decimal").AsInteger());
      field.FieldLength = static_cast<int>(cb22d.FieldByName("FieldLength").AsInteger());
      field.DefaultUnit = cb22d.FieldByName("DefaultUnit").AsString();
      field.UnitPosition = cb22d.FieldByName("UnitPosition").AsString();
      field.Attribute = cb22d.FieldByName("Attribute").AsString();
      field.UseDOZ = cb22d.FieldByName("UseDOZ").AsBoolean();
      field.CurrentUnit = field.DefaultUnit;
      fields_.push_back(std::move(field));
    }
  } catch (const DbError&) {
    // Rows read before the error are dropped too, so a failed load gives 0 and never part of a
    // type's definitions.
    fields_.clear();
  }
  return Count();
}

int BodyFieldAttributes::IndexOfFieldNo(int fieldNo) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].FieldNo == fieldNo) return static_cast<int>(i);
  return -1;
}

std::string BodyFieldAttributes::Convert(const std::string& value, int index) const {
  // The index must lie between 0 and Count() - 1. At does not check it, so the -1 of
  // IndexOfFieldNo has to be caught by the caller.
  const BodyFieldAttribute& field = At(index);
  std::string result;
  ConvertValueForFieldType(value, field.Attribute, field.UnitPosition, "F" + std::to_string(field.FieldNo),
                           "F1", field.FieldLength, field.UnitLength, field.Decimal, field.UseDOZ, result);
  return result;
}

std::string BodyFieldAttributes::Wrap(const std::string& value, int index, std::string& rest) const {
  const int width = At(index).FieldLength;
  // The length is compared in bytes, and a Chinese character in Big5 takes two. A width of 0 or
  // less sets no limit.
  if (width <= 0 || static_cast<int>(value.size()) <= width) return value;
  std::vector<std::string> lines;
  WrapTextBig5(value, width, lines, false, true, false);
  if (lines.empty()) return value;
  std::string further;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (i > 1) further += kRowSeparator;
    further += lines[i];
  }
  // With the lines A, B and C and a rest of D, A is returned and rest becomes B||C||D. An empty
  // rest gets no closing separator, which would stand for one more row.
  if (lines.size() > 1) rest = rest.empty() ? further : further + kRowSeparator + rest;
  return lines.front();
}

BodyFieldAttributes& SharedBodyFieldAttributes() {
  static BodyFieldAttributes shared;
  return shared;
}

int LoadBodyFieldAttributes(const std::string& type, const std::string& database) {
  return SharedBodyFieldAttributes().Load(type, database);
}

void FreeBodyFieldAttributes() { SharedBodyFieldAttributes().Clear(); }

std::string ConvertBodyFieldValue(const std::string& value, int index) {
  return SharedBodyFieldAttributes().Convert(value, index);
}

std::string WrapBodyValue(const std::string& value, int index, std::string& rest) {
  return SharedBodyFieldAttributes().Wrap(value, index, rest);
}

int StartItemBlock(DataSet& table) {
  PostPendingRow(table);
  table.Append();
  table.Post();
  // The row is posted first so that RecordCount includes it; the count is then its record number,
  // 1 in a table that was empty.
  const int row = table.RecordCount();
  table.SetRecNo(row);
  table.Edit();
  return row;
}

void PostPendingRow(DataSet& table) {
  if (table.State() != DataSetState::Browse) table.Post();
}

int ExchangedFieldIndex(const BodyFieldAttributes& attributes, DataSet& table, const std::string& name) {
  // At most nine digits are let through, so the number fits an int and std::stoi cannot overflow.
  const std::string digits = name.size() > 1 ? name.substr(1) : std::string();
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  const Field* field = table.FindField(name);
  if (field == nullptr || field->Size() <= 0) return -1;
  return attributes.IndexOfFieldNo(std::stoi(digits));
}

void SpreadBodyValue(DataSet& table, int firstRow, const std::string& fieldName, int index,
                     const std::string& value, const BodyFieldAttributes& attributes,
                     const std::string& continuationMark) {
  // The loop ends when text runs empty, which would lose a final empty piece: A|| is cut to A and
  // nothing. With one more separator, A|||| gives A and then an empty piece for the next row.
  std::string text = value;
  // The empty row after a final separator reaches the table as well.
  if (EndsWithRowSeparator(text)) text += kRowSeparator;
  if (text.empty()) return;
  // A table in edit is not moved here, as its row may hold unposted values of other fields.
  if (table.State() == DataSetState::Browse) table.SetRecNo(firstRow);
  int row = firstRow;
  do {
    std::string piece = CutAtRowSeparator(text);
    if (row == firstRow) {
      if (table.RecNo() != firstRow) {
        if (table.State() != DataSetState::Browse) table.Post();
        table.SetRecNo(firstRow);
      }
      if (table.State() == DataSetState::Browse) table.Edit();
      // Wrap puts the overflow in front of text, so the next turns of this loop write it to the
      // following rows before the pieces still waiting.
      piece = attributes.Wrap(piece, index, text);
      table.FieldByName(fieldName).SetAsString(attributes.Convert(piece, index));
    } else {
      // Posts the first row before moving down. After a value of several rows the table is thus in
      // browse, on the last row filled.
      if (table.State() != DataSetState::Browse) table.Post();
      // Rows that another field of the item has added are used again. With firstRow 5, six records
      // and three pieces, rows 5 and 6 are edited and row 7 is appended. The block must be the
      // table's last, since existing rows below it are filled whatever item they belong to.
      if (table.RecordCount() < row) {
        table.Append();
      } else {
        table.SetRecNo(row);
        table.Edit();
      }
      piece = attributes.Wrap(piece, index, text);
      table.FieldByName(fieldName).SetAsString(attributes.Convert(piece, index));
      if (!continuationMark.empty()) table.FieldByName("F1").SetAsString(continuationMark);
      table.Post();
    }
    ++row;
  } while (!text.empty());
}

}  // namespace vyr::exchange
