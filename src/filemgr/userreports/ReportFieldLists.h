// The fields a user report can print, as the definition window offers them:
// the five pseudo fields, the registry's columns and, for a report over the
// custom report data, the user columns of FileXRep; with their captions, item
// kinds and lengths in the text export, and the columns that can be summed.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vyr {

struct ReportField {
  std::string Name;
  std::string Caption;
  char Kind = 'A';
  // Characters of the field in a line of the text export (0: not exported).
  int ExportLength = 0;
  bool Pseudo = false;
  bool UserColumn = false;
};

// The names the loaded master form gives its entries (CB21) and line-item
// fields (CB22, type "I"), for the captions of user columns.
struct MasterFormNames {
  std::map<int, std::string> Entries;
  std::map<int, std::string> ItemFields;
};
// Read from the master form's work folder; empty where a table is missing.
MasterFormNames ReadMasterFormNames(const std::string& folder);

// "E" and a number: the entry of that number; "I" and a number: the line-item
// field; the caption is then the name, a blank and that text, else the name.
std::string UserFieldCaption(const std::string& name, const MasterFormNames& names);

struct ReportFieldLists {
  bool CustomFields = false;
  std::vector<ReportField> Fields;
  // The columns that can be summed: "name caption" for registry columns, the
  // caption for user columns (the summary editor takes the text before the
  // first blank as the column).
  std::vector<std::string> Numeric;

  const ReportField* FindName(const std::string& name) const;
  const ReportField* FindCaption(const std::string& caption) const;
  // The captions the sort and break boxes offer (all but the pseudo fields).
  std::vector<std::string> ColumnCaptions() const;
};

// The lists for a report over the registry, or (customFields) over FileXRep:
// then its user columns follow, memos included. A FileXRep that cannot be
// read leaves the registry's columns alone.
ReportFieldLists BuildReportFieldLists(bool customFields, const MasterFormNames& names);

// How the definition window's item list draws a field name: green for the
// five pseudo fields, blue for the user columns of FileXRep, black for the
// other fields.
enum class ReportFieldInk { Normal, Pseudo, UserColumn };
ReportFieldInk ReportFieldInkOf(const ReportFieldLists& lists, const std::string& name);

// True when the name is, without regard to case, a field of the field-title
// catalogue (the registry's columns and the pseudo fields).
bool IsCatalogueField(const std::string& name);
// True for the fixed columns of FileXRep: the field-title catalogue's, and
// every registry column the table is made with (some have no caption, and a
// user-column list must never drop them).
bool IsFixedReportColumn(const std::string& name);

}  // namespace vyr
