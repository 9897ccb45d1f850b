/*
 * Translates between the text values of a stored report layout row and the types its editor works
 * with, and deletes a report's rows. ReadReportFont and WriteReportFont are a pair: the flags
 * written as "T" or "F" read back through ReportStyleOn. Writing changes only the current row's
 * fields and leaves posting to the caller.
 */
#include "shell/reportspec/ReportSpec.h"

#include "common/db/TableRoutines.h"
#include "common/text/Wording.h"
#include "platform/db/DataSet.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

std::string ReportComponentTypeText(const std::string& type, const std::string& componentName) {
  std::string wording = type;
  if (type == "TQRLabel")
    wording = "字串"_b5;
  else if (type == "TQRDBText")
    wording = "資料庫欄位"_b5;
  else if (type == "TQRSysData")
    wording = "系統資料"_b5;
  // Only the type wording is localized; the component name is appended as stored.
  return LocalizeWording(wording) + " (" + componentName + ")";
}

ReportComponentSettings ReportComponentSettingsOf(const std::string& type) {
  ReportComponentSettings settings;
  // "TQRDBText" gets field, mask and stretching but no caption; "TQRLabel" gets caption and
  // stretching only.
  settings.DataField = settings.Mask = type == "TQRDBText";
  settings.Caption = type == "TQRLabel";
  settings.AutoStretch = type != "TQRSysData";
  return settings;
}

// The match is exact, so "true" is not ticked here although ReportStyleOn, which looks at the
// first character alone, takes it as on.
bool ReportFlagTicked(const std::string& text) { return text == "T" || text == "True"; }

bool ReportStyleOn(const std::string& text) {
  return !text.empty() && (text[0] == 'T' || text[0] == 't' || text[0] == 'Y' || text[0] == 'y');
}

ReportAlignment ReportAlignmentOf(const std::string& text) {
  if (text == "1") return ReportAlignment::Center;
  if (text == "3") return ReportAlignment::Right;
  return ReportAlignment::Left;
}

ReportFont ReadReportFont(DataSet& row) {
  ReportFont font;
  font.Name = row.FieldByName("FontName").AsString();
  font.Size = static_cast<int>(row.FieldByName("FontSize").AsInteger());
  font.Color = static_cast<int>(row.FieldByName("FontColor").AsInteger());
  font.Charset = static_cast<int>(row.FieldByName("Charset").AsInteger());
  font.Bold = ReportStyleOn(row.FieldByName("Bold").AsString());
  font.Italic = ReportStyleOn(row.FieldByName("Italic").AsString());
  font.Underline = ReportStyleOn(row.FieldByName("Underline").AsString());
  font.StrikeOut = ReportStyleOn(row.FieldByName("StrikeOut").AsString());
  return font;
}

void WriteReportFont(DataSet& row, const ReportFont& font) {
  // A row already being edited or inserted keeps its other pending changes.
  if (row.State() == DataSetState::Browse) row.Edit();
  row.FieldByName("FontName").SetAsString(font.Name);
  row.FieldByName("FontSize").SetAsInteger(font.Size);
  row.FieldByName("FontColor").SetAsInteger(font.Color);
  row.FieldByName("Charset").SetAsInteger(font.Charset);
  row.FieldByName("Bold").SetAsString(ReportFlagText(font.Bold));
  row.FieldByName("Italic").SetAsString(ReportFlagText(font.Italic));
  row.FieldByName("Underline").SetAsString(ReportFlagText(font.Underline));
  row.FieldByName("StrikeOut").SetAsString(ReportFlagText(font.StrikeOut));
}

int DeleteReportLayout(const std::string& formName) {
  Query remove(MainDatabaseName());
  // The form name is bound as a parameter, so quotes in it need no escaping.
  remove.SetSQL("Delete From `RepSpec` Where (`FormName` = :FName)");
  remove.ParamByName("FName").SetAsString(formName);
  remove.ExecSQL();
  return static_cast<int>(remove.RowsAffected());
}

}  // namespace vyr
