/*
 * Defines the tables behind the report settings and the stored report data, and adds them to the
 * catalogue. Repeated column sets come from AddElementGroup and AddFrame, which put a prefix
 * before fixed endings, so one row holds the layout of several printed elements side by side.
 * FileXRep is derived from the FileMgr definition found in the catalogue, so that table has to be
 * registered before RegisterReportTables runs.
 */
#include "common/tables/ReportTables.h"

#include <string>

#include "common/tables/RegistryTables.h"
#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

using K = FieldKind;

// The columns that place and style one printed element of a report; the
// items of a report also keep their row and column in the layout grid.
void AddElementGroup(TableDef& def, const std::string& prefix, bool gridPosition = false) {
  // The prefix "Date" gives DateAlignment, DateAutoSize, DateTop and so on: ten columns, or twelve
  // when gridPosition adds the Row and Column pair.
  def.Field(prefix + "Alignment", K::SmallInt)
      .Field(prefix + "AutoSize", K::Boolean)
      .Field(prefix + "Top", K::SmallInt)
      .Field(prefix + "Left", K::SmallInt);
  if (gridPosition) def.Field(prefix + "Row", K::SmallInt).Field(prefix + "Column", K::SmallInt);
  def.Field(prefix + "Width", K::SmallInt)
      .Field(prefix + "Height", K::SmallInt)
      .Field(prefix + "FontName", K::String, 40)
      .Field(prefix + "FontSize", K::SmallInt)
      .Field(prefix + "FontStyle", K::SmallInt)
      .Field(prefix + "FontColor", K::Integer);
}

// The endings start with Frame, so one prefix can serve both helpers: TitleFrameTop from here and
// TitleTop from AddElementGroup stay separate columns.
void AddFrame(TableDef& def, const std::string& prefix) {
  def.Field(prefix + "FrameTop", K::Boolean)
      .Field(prefix + "FrameRight", K::Boolean)
      .Field(prefix + "FrameLeft", K::Boolean)
      .Field(prefix + "FrameBottom", K::Boolean)
      .Field(prefix + "FramePenWidth", K::SmallInt)
      .Field(prefix + "FrameHeight", K::SmallInt);
}

TableDef FileRepMDefinition() {
  TableDef def;
  def.Name = "FileRepM";
  def.Field("ReportName", K::String, 14, true)
      .Field("PaperSize", K::String, 15)
      .Field("PageOrientation", K::Boolean)
      .Field("TopMargin", K::SmallInt)
      .Field("RightMargin", K::SmallInt)
      .Field("LeftMargin", K::SmallInt)
      .Field("BottomMargin", K::SmallInt);
  AddFrame(def, "Title");
  def.Field("TitlePrint", K::Boolean).Field("Title", K::String, 30);
  AddElementGroup(def, "Title");
  def.Field("BreakPrint", K::Boolean).Field("BreakTitlePrint", K::Boolean).Field("BreakTitle", K::String, 30);
  AddElementGroup(def, "BreakTitle");
  def.Field("BreakDataField", K::String, 25);
  AddElementGroup(def, "BreakData");
  // A caption and its value are placed and styled apart, so they take two groups: DateTitle for
  // the caption, Date for the value. The break and page parts follow the same pattern.
  def.Field("DatePrint", K::Boolean).Field("DateTitle", K::String, 20);
  AddElementGroup(def, "DateTitle");
  def.Field("DateFormat", K::String, 10);
  AddElementGroup(def, "Date");
  def.Field("PagePrint", K::Boolean).Field("PageTitle", K::String, 20);
  AddElementGroup(def, "PageTitle");
  def.Field("PageFormat", K::String, 10);
  AddElementGroup(def, "Page");
  AddFrame(def, "Detail");
  def.Field("SQL", K::Memo)
      .Field("SortField", K::String, 25)
      .Field("SortMode", K::Boolean)
      .Field("AutoSetPos", K::Boolean)
      .PrimaryKey("ReportName");
  return def;
}

TableDef FileRepXDefinition() {
  TableDef def;
  def.Name = "FileRepX";
  // SEQ passes a width of 0 only to reach the flag after it, which the key columns of this table
  // carry.
  def.Field("ReportName", K::String, 14, true)
      .Field("SEQ", K::SmallInt, 0, true)
      .Field("FieldName", K::String, 25)
      .Field("DataType", K::String, 1)
      .Field("Title", K::String, 30);
  // Each part gets the twelve-column form, 24 layout columns in all. The plain Title column above
  // does not clash, because the helper always appends an ending to its prefix.
  for (const char* part : {"Title", "Data"}) AddElementGroup(def, part, true);
  def.Field("FullName", K::Boolean)
      .Field("TWCOName", K::Boolean)
      .Field("Mask", K::String, 24)
      .Field("DateFormat", K::String, 10)
      .Field("ExportStartPos", K::SmallInt)
      .Field("ExportDataLength", K::SmallInt)
      .PrimaryKey("ReportName;SEQ");
  return def;
}

// The registry's columns in the registry's order, then the time the row was
// last read from its data file; the report settings add the custom columns.
TableDef FileXRepDefinition(const TableDef& registry) {
  TableDef def;
  def.Name = "FileXRep";
  // Only the columns are taken over, not the registry's key, so the key is named anew below.
  // FilePath, FileName and OPName must therefore remain columns of FileMgr, and FileMgr must not
  // gain a LastTime of its own.
  def.Fields = registry.Fields;
  def.Field("LastTime", K::DateTime).PrimaryKey("FilePath;FileName;OPName");
  return def;
}

TableDef P98IndexDefinition() {
  TableDef def;
  def.Name = "P98Index";
  // DeclNo alone is the key, so a declaration has at most one row here, naming one file.
  def.Field("DeclNo", K::String, 14, true)
      .Field("DBDFilePath", K::String, kRegistryFolderWidth)
      .Field("DBDFileName", K::String, kRegistryNameWidth)
      .Field("CreateDate", K::Date)
      .Field("CreateTime", K::Time)
      .PrimaryKey("DeclNo");
  return def;
}

TableDef P98DataDefinition() {
  TableDef def;
  def.Name = "P98Data";
  // DeclNo repeats over a declaration's items, so it is indexed and not made a primary key.
  def.Field("DeclNo", K::String, 14)
      .Field("DeclDate", K::Date)
      .Field("SEQ", K::Integer)
      .Field("ItemNo", K::Integer)
      .Field("Description1", K::String, 30)
      .Field("Description2", K::String, 30)
      .Field("Country", K::String, 2)
      .Field("QTY", K::Float)
      .Field("QTYUnit", K::String, 3)
      .Field("TWTax", K::Float)
      .Field("UnitPrice", K::Float)
      .Field("ExpDate", K::String, 10)
      .Field("Note", K::String, 30)
      .Index("DeclNoKey", "DeclNo");
  return def;
}

}  // namespace

void RegisterReportTables(Catalogue& catalogue) {
  catalogue.Add(FileRepMDefinition());
  catalogue.Add(FileRepXDefinition());
  // Without FileMgr in the catalogue, FileXRep is left out silently and the remaining tables are
  // still added. The columns are copied before Add runs, so the found pointer is not used after
  // the catalogue changes.
  if (const TableDef* registry = catalogue.Find("FileMgr")) catalogue.Add(FileXRepDefinition(*registry));
  catalogue.Add(P98IndexDefinition());
  catalogue.Add(P98DataDefinition());
}

}  // namespace vyr
