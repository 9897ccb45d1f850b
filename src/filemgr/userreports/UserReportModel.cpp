/*
 * Fills, classifies, renames and deletes the stored definitions of user reports. The default
 * setters and the item setters only write fields of the row they are given; posting it is left to
 * the caller. SetItemField finds caption and kind and passes them to SetItemFieldAs, and every
 * printed element gets its columns through SetElement. Renaming and deleting cover FileRepM and
 * FileRepX in one transaction, since the report's name is what ties the two tables together, and
 * they turn a database error into false.
 */
#include "filemgr/userreports/UserReportModel.h"

#include <algorithm>

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/text/Wording.h"
#include "filemgr/FieldCaptions.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

const std::string& ReportFontName() {
  static const std::string name = "細明體"_b5;
  return name;
}

// The column names are the prefix plus the property: "Title" writes TitleTop, TitleLeft,
// TitleFontName and so on. The row must therefore have the full set of columns for each prefix
// passed here.
void SetElement(DataSet& row, const std::string& prefix, int top, int left) {
  row.FieldByName(prefix + "Alignment").SetAsInteger(0);
  row.FieldByName(prefix + "AutoSize").SetAsBoolean(true);
  row.FieldByName(prefix + "Top").SetAsInteger(top);
  // A negative left leaves the column unset. New items pass -1, so their DataLeft stays empty and
  // ItemValueLeft can tell a value not placed yet from one placed at 0.
  if (left >= 0) row.FieldByName(prefix + "Left").SetAsInteger(left);
  row.FieldByName(prefix + "FontName").SetAsString(LocalizeWording(ReportFontName()));
  row.FieldByName(prefix + "FontSize").SetAsInteger(10);
  row.FieldByName(prefix + "FontStyle").SetAsInteger(0);
  row.FieldByName(prefix + "FontColor").SetAsInteger(0);
}

std::string ProgramDateFormat() {
  return Global.DateFormatText.empty() ? "eee/mm/dd" : Global.DateFormatText;
}

// Closes the query again because RenameUserReport goes on to use the same object for the next
// check and for its updates.
bool ReportExists(Query& query, const std::string& name) {
  query.SetSQL("Select `ReportName` From `FileRepM` Where (`ReportName` = :Name)");
  query.ParamByName("Name").SetAsString(name);
  query.Open();
  const bool found = !query.IsEmpty();
  query.Close();
  return found;
}

}  // namespace

// The pseudo fields come first, so the type passed with them does not matter; their names must
// match in exact case, unlike the three field names at the end. Type goes before name: a
// whole-number AppNo becomes Integer, and only a field of none of the tested types can become
// DeclNo.
char ItemKindOfField(const std::string& fieldName, FieldKind type) {
  static const struct {
    const char* Field;
    char Kind;
  } pseudo[] = {{"DetailNo", ItemKind::Serial},
                {"TitleLabel", ItemKind::HeaderLabel},
                {"DetailLabel", ItemKind::DetailLabel},
                {"FooterLabel", ItemKind::FooterLabel},
                {"SummaryLabel", ItemKind::SummaryLabel}};
  for (const auto& entry : pseudo)
    if (fieldName == entry.Field) return entry.Kind;
  if (type == FieldKind::Date || type == FieldKind::DateTime) return ItemKind::Date;
  if (IsIntegerKind(type)) return ItemKind::Integer;
  if (type == FieldKind::Memo) return ItemKind::Memo;
  if (IsFloatKind(type)) return ItemKind::Float;
  if (Big5SameText(fieldName, "IEType")) return ItemKind::IEType;
  if (Big5SameText(fieldName, "Customer")) return ItemKind::Customer;
  if (Big5SameText(fieldName, "AppNo")) return ItemKind::DeclNo;
  return ItemKind::Text;
}

std::string ReportFieldCaption(const std::string& fieldName) { return FileMgrFieldCaptionText(fieldName); }

void SetNewReportDefaults(DataSet& report) {
  report.FieldByName("PaperSize").SetAsString("A4");
  // True stands for portrait, as BuildPage of the report run reads it.
  report.FieldByName("PageOrientation").SetAsBoolean(true);
  for (const char* margin : {"TopMargin", "RightMargin", "LeftMargin", "BottomMargin"})
    report.FieldByName(margin).SetAsInteger(10);
  for (const char* edge : {"Top", "Right", "Left"})
    report.FieldByName(std::string("TitleFrame") + edge).SetAsBoolean(false);
  report.FieldByName("TitleFrameBottom").SetAsBoolean(true);
  report.FieldByName("TitleFramePenWidth").SetAsInteger(1);
  report.FieldByName("TitleFrameHeight").SetAsInteger(80);
  report.FieldByName("TitlePrint").SetAsBoolean(true);
  report.FieldByName("Title").SetAsString(LocalizeWording("[公司簡稱]報表抬頭名稱"_b5));
  SetElement(report, "Title", 4, 4);
  report.FieldByName("BreakPrint").SetAsBoolean(false);
  report.FieldByName("BreakTitlePrint").SetAsBoolean(true);
  SetElement(report, "BreakTitle", 30, 4);
  SetElement(report, "BreakData", 30, 90);
  report.FieldByName("DatePrint").SetAsBoolean(true);
  report.FieldByName("DateTitle").SetAsString(LocalizeWording("製表日期："_b5));
  // Caption and value share a line: the date at top 2 and the page number at top 22, captions from
  // 560 and values from 648.
  SetElement(report, "DateTitle", 2, 560);
  report.FieldByName("DateFormat").SetAsString(ProgramDateFormat());
  SetElement(report, "Date", 2, 648);
  report.FieldByName("PagePrint").SetAsBoolean(true);
  report.FieldByName("PageTitle").SetAsString(LocalizeWording("頁　　次："_b5));
  SetElement(report, "PageTitle", 22, 560);
  report.FieldByName("PageFormat").SetAsString("####");
  SetElement(report, "Page", 22, 648);
  for (const char* edge : {"Top", "Right", "Left", "Bottom"})
    report.FieldByName(std::string("DetailFrame") + edge).SetAsBoolean(false);
  report.FieldByName("DetailFramePenWidth").SetAsInteger(1);
  report.FieldByName("DetailFrameHeight").SetAsInteger(22);
  report.FieldByName("SortMode").SetAsBoolean(true);
  report.FieldByName("AutoSetPos").SetAsBoolean(false);
}

void SetNewItemDefaults(DataSet& item) {
  SetElement(item, "Title", 0, -1);
  SetElement(item, "Data", 2, -1);
  // These four columns are looked up with FindField and skipped when the row does not have them;
  // the other columns are taken as present.
  for (const char* cell : {"TitleRow", "TitleColumn", "DataRow", "DataColumn"})
    if (Field* field = item.FindField(cell)) field->SetAsInteger(0);
  item.FieldByName("FullName").SetAsBoolean(false);
  item.FieldByName("TWCOName").SetAsBoolean(false);
}

void SetItemField(DataSet& item, const std::string& fieldName, FieldKind type) {
  SetItemFieldAs(item, fieldName, ReportFieldCaption(fieldName), ItemKindOfField(fieldName, type));
}

// Writes just the columns the kind brings. Columns set for an earlier kind of the same row are not
// reset, so the defaults belong before this call.
void SetItemFieldAs(DataSet& item, const std::string& fieldName, const std::string& caption, char kind) {
  item.FieldByName("FieldName").SetAsString(fieldName);
  item.FieldByName("DataType").SetAsString(std::string(1, kind));
  item.FieldByName("Title").SetAsString(caption);
  switch (kind) {
    case ItemKind::Date: item.FieldByName("DateFormat").SetAsString(ProgramDateFormat()); break;
    case ItemKind::Float:
    case ItemKind::Integer:
      // 2 is right alignment, so that digits line up.
      item.FieldByName("DataAlignment").SetAsInteger(2);
      item.FieldByName("Mask").SetAsString(kind == ItemKind::Float ? "#,##0.00" : "#,##0");
      break;
    case ItemKind::Memo: item.FieldByName("FullName").SetAsBoolean(true); break;
    case ItemKind::Serial:
      item.FieldByName("DataAlignment").SetAsInteger(2);
      item.FieldByName("DataWidth").SetAsInteger(40);
      // AutoSize has to be off for the 40 to count: the report run reads a width only for elements
      // that do not size themselves.
      item.FieldByName("DataAutoSize").SetAsBoolean(false);
      break;
    default: break;
  }
}

int ItemValueLeft(DataSet& item) {
  const Field* value = item.FindField("DataLeft");
  // A stored 0 counts as placed; only an empty DataLeft falls back to the heading, and an empty
  // heading gives 0.
  if (value != nullptr && !value->IsNull()) return static_cast<int>(value->AsInteger());
  const Field* heading = item.FindField("TitleLeft");
  return heading != nullptr && !heading->IsNull() ? static_cast<int>(heading->AsInteger()) : 0;
}

// Starting from kFirstLineSeq keeps field items out of the result: 10 and 20 give 10010, while 10,
// 10010 and 10020 give 10030.
int NextLineSeq(const std::vector<int>& seqs) {
  int highest = kFirstLineSeq;
  for (int seq : seqs) highest = std::max(highest, seq);
  return highest + 10;
}

bool RenameUserReport(const std::string& oldName, const std::string& newName) {
  // The width is counted in bytes, so 14 holds seven two-byte Big5 characters.
  if (newName.empty() || newName.size() > kReportNameWidth || newName == oldName) return false;
  try {
    Query query(MainDatabaseName());
    bool renamed = false;
    query.Db()->RunInTransaction([&] {
      // Tested inside the transaction, together with the updates. Leaving here keeps renamed false
      // and nothing has been written.
      if (!ReportExists(query, oldName) || ReportExists(query, newName)) return;
      for (const char* table : {"FileRepM", "FileRepX"}) {
        query.SetSQL(std::string("Update `") + table +
                     "` Set `ReportName` = :New Where (`ReportName` = :Old)");
        query.ParamByName("New").SetAsString(newName);
        query.ParamByName("Old").SetAsString(oldName);
        query.ExecSQL();
      }
      // Reached only after both tables are updated; an error in either goes to the handler below
      // and gives false.
      renamed = true;
    });
    return renamed;
  } catch (const DbError&) {
    return false;
  }
}

// Items go before the report row. True means that no database error occurred, also when no report
// had the name.
bool DeleteUserReport(const std::string& reportName) {
  try {
    Query query(MainDatabaseName());
    query.Db()->RunInTransaction([&] {
      for (const char* table : {"FileRepX", "FileRepM"}) {
        query.SetSQL(std::string("Delete From `") + table + "` Where (`ReportName` = :Name)");
        query.ParamByName("Name").SetAsString(reportName);
        query.ExecSQL();
      }
    });
    return true;
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace vyr
