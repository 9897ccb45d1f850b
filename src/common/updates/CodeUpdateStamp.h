// The date stamp of the code data the program holds, which the update
// requests send, and the paper size of the file-registry report forms.
#pragma once

#include <string>

namespace vyr {

// kind 1 exchange rates ("/GR3"), 2 and 6 tariff ("/GC3"), 3 ("/ZIP"),
// 4 ("/UP3"), 5 the other code tables ("/NC0"; NewCodeDate.INI in the base
// database folder, created with today when missing); any other kind gives
// two empty texts. Dates are written "eee/mm/dd".
void GetCodeUpdateStamp(int kind, std::string& dateText, std::string& requestCode);

// Width and height (millimetres) of section "PaperSize" of a report form's
// INI text; 210 by 297 (A4) for what it does not give.
void ReadFileRepPaperSize(const std::string& iniText, double& width, double& height);

}  // namespace vyr
