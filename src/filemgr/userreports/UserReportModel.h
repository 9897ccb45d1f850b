// The user-defined registry reports as stored: one FileRepM row per report
// and its items in FileRepX. The defaults of a new report and a new item, the
// kind of item a field makes, and renaming and deleting a report with its
// items (names always bound, each change in one transaction).
#pragma once

#include <string>
#include <vector>

#include "platform/db/FieldDefs.h"

namespace vyr {

class DataSet;

inline constexpr int kReportNameWidth = 14;
// Items from this SEQ on are drawn lines.
inline constexpr int kFirstLineSeq = 10000;

// The item kinds (FileRepX.DataType).
namespace ItemKind {
inline constexpr char Text = 'A';
inline constexpr char Customer = 'C';
inline constexpr char Date = 'D';
inline constexpr char IEType = 'E';
inline constexpr char Float = 'F';
inline constexpr char Integer = 'I';
inline constexpr char Memo = 'M';
inline constexpr char DeclNo = 'P';
inline constexpr char Serial = 'S';
inline constexpr char HeaderLabel = '1';
inline constexpr char DetailLabel = '2';
inline constexpr char FooterLabel = '3';
inline constexpr char SummaryLabel = '4';
inline constexpr char Line = 'L';
}  // namespace ItemKind

// The kind of an item printing the field: by its type (date, integer, memo,
// floating point), else by name (IEType, Customer, AppNo), else text; the
// pseudo fields give the serial number and the four labels.
char ItemKindOfField(const std::string& fieldName, FieldKind type);
// The caption the field is shown by (the field-title catalogue, else the name).
std::string ReportFieldCaption(const std::string& fieldName);

// Fills the row (in insert state) with what a new report has.
void SetNewReportDefaults(DataSet& report);
// Fills the row (in insert state) with what a new field or label item has.
void SetNewItemDefaults(DataSet& item);
// Sets the field of an item: its kind, its heading and what the kind brings
// (masks, alignment, the date format, the serial's width).
void SetItemField(DataSet& item, const std::string& fieldName, FieldKind type);
// The same for a field whose kind and caption are known (a user column's
// caption names its master-form entry).
void SetItemFieldAs(DataSet& item, const std::string& fieldName, const std::string& caption, char kind);

// The left of a field item's value in the detail band. A value not placed
// yet (an empty DataLeft, as a new item has until it is dragged in the layout
// editor) stands under its heading, so that new items do not all print over
// the first column.
int ItemValueLeft(DataSet& item);

// The items' SEQ values a new line item follows: the highest line SEQ plus
// 10, 10010 for the first.
int NextLineSeq(const std::vector<int>& seqs);

// Renames a report and its items; false (nothing changed) when the new name
// is taken, empty, too long or the old one does not exist.
bool RenameUserReport(const std::string& oldName, const std::string& newName);
// Deletes a report with all its items, lines included.
bool DeleteUserReport(const std::string& reportName);

}  // namespace vyr
