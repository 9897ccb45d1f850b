// The remark lines of a declaration (header field EY90) about the broker's
// long-term power of attorney (長期委任書) and the condensed declaration
// (濃縮申報書): numbers and mandate periods put in, replaced or taken out.
#pragma once

#include <string>

#include "platform/system/Clock.h"

namespace vyr {

class DataSet;

// The mandate period: start and end joined by "~" in the dotted ROC form
// (115.01.01~115.12.31) or by "至" in the text form (115年1月1日至115年12月31日)
// when both dates are above 0; otherwise 1 January of this year to 31
// December of the year in which a mandate of that many years ends.
std::string MandatePeriodText(TDateTime start, TDateTime end, int years, bool textForm);

// The new text of the remark field EY90 of the open header table, lines
// joined by CR LF. Without mandate the condensed-declaration line is put in
// (number given) or taken out; with mandate the mandate and period lines are
// rebuilt from the number ("V"/"v": from the box list) and the box list of
// the firm's power-of-attorney row ("[box]number", "box...", "Dbox...";
// ",years" at the end of an entry; "*2V"/"*2v" at the end of the list: one
// line for each entry of the broker's box), unless DonotAppoint is on. False,
// and nothing written into remarks, when the table is not open.
bool ComposeMandateRemarks(DataSet& entry, bool mandate, const std::string& number, TDateTime start,
                           TDateTime end, const std::string& boxList, std::string& remarks);

}  // namespace vyr
