// The stored report layouts of table RepSpec as their editor sees them: the
// wording of a component's type, which settings a type has, the flag texts,
// the font of a row and the removal of one report's rows.
#pragma once

#include <string>

namespace vyr {

class DataSet;

inline constexpr const char* kReportLayoutTable = "RepSpec";

// "字串 (Name)", "資料庫欄位 (Name)", "系統資料 (Name)", or the type itself
// for another type, worded.
std::string ReportComponentTypeText(const std::string& type, const std::string& componentName);

// The settings a component of the type has: a database field has its field
// and mask, a fixed text its caption, every type but system data may grow.
struct ReportComponentSettings {
  bool DataField = false;
  bool Mask = false;
  bool Caption = false;
  bool AutoStretch = false;
};
ReportComponentSettings ReportComponentSettingsOf(const std::string& type);

// A check box shows "T" or "True" as ticked.
bool ReportFlagTicked(const std::string& text);
// A font style is on for a text beginning with "T", "t", "Y" or "y".
bool ReportStyleOn(const std::string& text);
inline const char* ReportFlagText(bool on) { return on ? "T" : "F"; }

enum class ReportAlignment { Left, Center, Right };
// "1" centred, "3" right, anything else left.
ReportAlignment ReportAlignmentOf(const std::string& text);

struct ReportFont {
  std::string Name;
  int Size = 0;
  int Color = 0;  // BGR, as the table stores it
  int Charset = 0;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
};
ReportFont ReadReportFont(DataSet& row);
// Puts the row into editing (unless it is) and writes the font; the row is
// stored by the next post.
void WriteReportFont(DataSet& row, const ReportFont& font);

// Removes every row of the report; the number removed.
int DeleteReportLayout(const std::string& formName);

}  // namespace vyr
