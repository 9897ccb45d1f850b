#include "edi/flat/LayoutEditing.h"

#include "common/MessageBox.h"
#include "common/SeqNumbers.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool LocateEDIAppRow(Table& table, const EDIAppRec& key) {
  return table.Locate("EDINo;RecName;SEQ",
                      {Variant(key.EDINo), Variant(key.RecName), Variant(std::int64_t{key.SEQ})});
}

void SetLayoutFields(Table& table, const EDIAppRec& row) {
  auto text = [&](const char* name, const std::string& value) { table.FieldByName(name).SetAsString(value); };
  auto number = [&](const char* name, int value) { table.FieldByName(name).SetAsInteger(value); };
  text("EDINo", row.EDINo);
  text("RecName", row.RecName);
  number("SEQ", row.SEQ);
  text("EName", row.EName);
  text("CName", row.CName);
  number("Length", row.Length);
  text("Attribute", row.Attribute);
  text("FixString", row.FixString);
  text("Type", row.Type);
  number("FieldNo", row.FieldNo);
  number("LineNo", row.LineNo);
  number("StartPos", row.StartPos);
  number("Width", row.Width);
  text("Part", row.Part);
  text("LogicalCheck", row.LogicalCheck);
}

}  // namespace

int ProposeLayoutSeq(const std::string& code, const std::string& recName, int seq) {
  Table table("EDIApp");
  table.Open();
  return GetInsertSeqAtKey(table, "([EDINo] = :EDINo) and ([RecName] = :RecName)", "EDINo;RecName;SEQ",
                           {Variant(code), Variant(recName), Variant(std::int64_t{seq})},
                           {{"EDINo", Variant(code)}, {"RecName", Variant(recName)}});
}

LayoutPost PostLayoutRow(const EDIAppRec& row, const EDIAppRec* original) {
  if (Trim(row.EName).empty() && Trim(row.CName).empty()) return LayoutPost::Cancelled;
  if (Trim(row.Attribute).empty()) {
    ShowMessageBox("屬性必須先定義 !"_b5, mtWarning, mbOK);
    return LayoutPost::NoAttribute;
  }
  Table table("EDIApp");
  table.Open();
  if (original && LocateEDIAppRow(table, *original)) {
    table.Edit();
  } else {
    table.Append();
  }
  SetLayoutFields(table, row);
  try {
    table.Post();
  } catch (const DbError& error) {
    table.Cancel();
    if (error.Kind() != DbErrorKind::KeyViolation) throw;
    ShowMessageBox("這個記錄名稱及序號的資料已經存在 !"_b5, mtWarning, mbOK);
    return LayoutPost::DuplicateKey;
  }
  return LayoutPost::Posted;
}

bool DeleteLayoutRowAsked(const EDIAppRec& row) {
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return false;
  Table table("EDIApp");
  table.Open();
  if (!LocateEDIAppRow(table, row)) return false;
  table.Delete();
  return true;
}

}  // namespace vyr
