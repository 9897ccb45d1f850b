/*
 * Builds the list of printable fields in a fixed order, pseudo fields first, then the columns of
 * FileMgr, then on request the user columns of FileXRep, and answers lookups in it. Captions of
 * user columns come from MasterFormNames, so ReadMasterFormNames has to run first if those names
 * are to appear. Lookups return the first match as a pointer into Fields, which is valid only
 * while that vector stays unchanged. Database errors end a reading step quietly and leave what was
 * read up to then.
 */
#include "filemgr/userreports/ReportFieldLists.h"

#include <functional>

#include "common/db/TableRoutines.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextTables.h"
#include "common/text/Wording.h"
#include "filemgr/userreports/UserReportModel.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

// Dates and numbers get fixed widths because their declared size says nothing about their printed
// text. A memo gets 0, which means not exported; the remaining kinds use their declared size.
int DefaultExportLength(const FieldDef& field) {
  if (IsDateKind(field.Kind)) return 10;
  if (IsIntegerKind(field.Kind)) return 12;
  if (IsFloatKind(field.Kind)) return 16;
  if (field.Kind == FieldKind::Memo) return 0;
  return field.Size;
}

bool IsSummableKind(FieldKind kind) { return IsIntegerKind(kind) || IsFloatKind(kind); }

// Hands each row to take as it is read, so an error partway keeps the names already collected.
void ReadNames(const std::string& folder, const char* table, const std::function<void(Table&)>& take) {
  try {
    Table rows(table, folder);
    rows.SetOpenMode(OpenMode::ReadOnly);
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) take(rows);
  } catch (const DbError&) {
    // A master form without the table gives user columns their bare names.
  }
}

}  // namespace

MasterFormNames ReadMasterFormNames(const std::string& folder) {
  MasterFormNames names;
  // Without a folder no table is opened and both maps stay empty, so user columns show their bare
  // names.
  if (folder.empty()) return names;
  ReadNames(folder, "CB21", [&](Table& rows) {
    names.Entries[static_cast<int>(rows.FieldByName("EntryNo").AsInteger())] =
        rows.FieldByName("EntryName").AsString();
  });
  ReadNames(folder, "CB22", [&](Table& rows) {
    // CB22 rows of other types are passed over, so their field numbers cannot overwrite those of
    // line items.
    if (rows.FieldByName("Type").AsString() == "I")
      names.ItemFields[static_cast<int>(rows.FieldByName("FieldNo").AsInteger())] =
          rows.FieldByName("FieldName").AsString();
  });
  return names;
}

// With 12 named "Weight" among the entries, "E12" becomes "E12 Weight". The name stays in front
// because the text before the first blank is used as the column. A missing or empty text, or one
// equal to the name, gives the name alone, which avoids "E12 E12".
std::string UserFieldCaption(const std::string& name, const MasterFormNames& names) {
  std::string prefix, suffix;
  double number = 0;
  if (!SplitNumberText(name, prefix, number, suffix, true)) return name;
  const std::map<int, std::string>* table = nullptr;
  if (Big5SameText(prefix, "E")) table = &names.Entries;
  if (Big5SameText(prefix, "I")) table = &names.ItemFields;
  if (table == nullptr) return name;
  const auto found = table->find(static_cast<int>(number));
  if (found == table->end() || found->second.empty() || found->second == name) return name;
  return name + " " + found->second;
}

const ReportField* ReportFieldLists::FindName(const std::string& name) const {
  for (const ReportField& field : Fields)
    if (Big5SameText(field.Name, name)) return &field;
  return nullptr;
}

// Compares exactly, while FindName disregards case; if two fields share a caption, the earlier one
// is returned.
const ReportField* ReportFieldLists::FindCaption(const std::string& caption) const {
  for (const ReportField& field : Fields)
    if (field.Caption == caption) return &field;
  return nullptr;
}

std::vector<std::string> ReportFieldLists::ColumnCaptions() const {
  std::vector<std::string> captions;
  for (const ReportField& field : Fields)
    if (!field.Pseudo) captions.push_back(field.Caption);
  return captions;
}

// A name that is not in the lists is drawn like an ordinary field, so an item whose column is gone
// does not stand out by its colour.
ReportFieldInk ReportFieldInkOf(const ReportFieldLists& lists, const std::string& name) {
  const ReportField* field = lists.FindName(name);
  if (field == nullptr) return ReportFieldInk::Normal;
  if (field->Pseudo) return ReportFieldInk::Pseudo;
  return field->UserColumn ? ReportFieldInk::UserColumn : ReportFieldInk::Normal;
}

bool IsCatalogueField(const std::string& name) {
  for (const TTitleName& title : FieldTitleTable())
    if (Big5SameText(title.Field, name)) return true;
  return false;
}

// BuildReportFieldLists drops these names from the columns of FileXRep, and what remains counts as
// user columns. The table definition is asked as well because a column without a title would
// otherwise be taken for a user column.
bool IsFixedReportColumn(const std::string& name) {
  if (IsCatalogueField(name)) return true;
  const TableDef* table = TableCatalogue().Find("FileXRep");
  return table != nullptr && table->FindField(name) != nullptr;
}

ReportFieldLists BuildReportFieldLists(bool customFields, const MasterFormNames& names) {
  ReportFieldLists lists;
  lists.CustomFields = customFields;
  // DetailNo takes 5 characters in the text export; the four labels carry 0 and so have no export
  // length of their own.
  static const struct {
    const char* Name;
    char Kind;
    int Length;
  } pseudo[] = {{"DetailNo", ItemKind::Serial, 5},
                {"TitleLabel", ItemKind::HeaderLabel, 0},
                {"DetailLabel", ItemKind::DetailLabel, 0},
                {"SummaryLabel", ItemKind::SummaryLabel, 0},
                {"FooterLabel", ItemKind::FooterLabel, 0}};
  for (const auto& entry : pseudo)
    lists.Fields.push_back(
        {entry.Name, ReportFieldCaption(entry.Name), entry.Kind, entry.Length, true, false});
  // The pseudo fields are added before the database is asked, so they are there even when it
  // cannot be found or read.
  try {
    std::shared_ptr<Database> db = FindDatabase(MainDatabaseName());
    for (const FieldDef& field : db->Describe("FileMgr").Fields) {
      if (field.Kind == FieldKind::Memo || Big5SameText(field.Name, "Times")) continue;
      ReportField entry{field.Name,
                        ReportFieldCaption(field.Name),
                        ItemKindOfField(field.Name, field.Kind),
                        DefaultExportLength(field),
                        false,
                        false};
      // Must come before the move below, which empties the entry's caption. The name is put in
      // front here because a registry caption does not supply it.
      if (IsSummableKind(field.Kind)) lists.Numeric.push_back(field.Name + " " + entry.Caption);
      lists.Fields.push_back(std::move(entry));
    }
    // A missing FileXRep is an ordinary case and ends with the registry's columns, without an
    // error.
    if (!customFields || !db->TableExists("FileXRep")) return lists;
    for (const FieldDef& field : db->Describe("FileXRep").Fields) {
      // Skips the columns that FileXRep is made with, so registry columns are not listed a second
      // time. Memos are not skipped here as they are for FileMgr; they enter with export length 0.
      if (IsFixedReportColumn(field.Name)) continue;
      ReportField entry{field.Name,
                        UserFieldCaption(field.Name, names),
                        ItemKindOfField(field.Name, field.Kind),
                        DefaultExportLength(field),
                        false,
                        true};
      // UserFieldCaption already starts with the column name, so adding the name here would double
      // it.
      if (IsSummableKind(field.Kind)) lists.Numeric.push_back(entry.Caption);
      lists.Fields.push_back(std::move(entry));
    }
  } catch (const DbError&) {
    // What was read stays: the pseudo fields at least.
  }
  return lists;
}

}  // namespace vyr
