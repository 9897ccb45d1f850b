// A user report with an object of every kind for the layout editor's tests.
#pragma once

#include <string>
#include <vector>

#include "platform/text/TextCodec.h"

namespace vyr::test {

using namespace literals;

// A report with every kind of object: page items, settings items of the
// header, summary (a sum) and footer, a field, labels of the detail and
// summary bands, and lines of the detail and summary bands.
inline std::vector<std::string> LayoutReportText(bool summary) {
  // The flag switches only SummaryPrint. The summary label, the sum and the summary line are
  // written either way, so a load must leave them out by itself when the band does not print.
  // TitleLeft 900 is chosen to lie beyond an A4 page, which is 794 dots wide.
  std::vector<std::string> text = {"::Type::FileMgr",
                                   "::ReportName::LAY",
                                   "::StartTitle::",
                                   "    PaperSize : A4",
                                   "    TitleFrameHeight : 80",
                                   "    DetailFrameHeight : 22",
                                   "    TitleLeft : 900",
                                   "    SQL : [HeaderRowColumn]",
                                   "    SQL : TitleHRow=1",
                                   "    SQL : TitleHColumn=1",
                                   "    SQL : [PageHeader]",
                                   "    SQL : StartDatePrint=Yes",
                                   "    SQL : StartDateTop=5",
                                   "    SQL : StartDateLeft=300",
                                   "    SQL : [Summary]",
                                   std::string("    SQL : SummaryPrint=") + (summary ? "Yes" : "No"),
                                   "    SQL : SummaryFrameHeight=30",
                                   "    SQL : SummarySumNo=1",
                                   "    SQL : SSumFieldName01=TotalQTY",
                                   "    SQL : SSumTop01=4",
                                   "    SQL : SSumLeft01=200",
                                   "    SQL : [PageFooter]",
                                   "    SQL : FooterPrint=Yes",
                                   "    SQL : FooterFrameHeight=25",
                                   "    SQL : PagePrint=Yes",
                                   "::EndTitle::"};
  // Wraps one object in its detail markers and indents each line by four spaces. It appends to
  // text, so the objects stand in the report in the order of these calls.
  const auto item = [&](std::vector<std::string> lines) {
    text.push_back("::StartDetail::");
    for (std::string& line : lines) text.push_back("    " + line);
    text.push_back("::EndDetail::");
  };
  // Only the heading has an export cell, row 3 and column 2. DataRow and DataColumn are left out
  // on purpose: the export check has to fill them in.
  item({"SEQ : 10", "FieldName : AppNo", "DataType : P", "Title : NO", "TitleTop : 60", "TitleLeft : 10",
        "DataTop : 2", "DataLeft : 10", "TitleRow : 3", "TitleColumn : 2"});
  item({"SEQ : 20", "FieldName : DetailLabel", "DataType : 2", "Title : X", "TitleTop : 3",
        "TitleLeft : 400"});
  // DataType 4 puts the label in the summary band, where DataType 2 above means the detail band.
  item({"SEQ : 30", "FieldName : SummaryLabel", "DataType : 4", "Title : SUM", "TitleTop : 3",
        "TitleLeft : 10"});
  // No export cell at all, so heading and data are both reported as incomplete. The stored
  // DataAutoSize is False, yet a loaded memo is expected to size itself.
  item({"SEQ : 40", "FieldName : Note", "DataType : M", "Title : MEMO", "TitleLeft : 500", "DataLeft : 500",
        "DataAutoSize : False", "DataWidth : 90"});
  item({"SEQ : 10010", "FieldName : " + "直線"_b5, "DataType : L", "DataTop : 0", "DataLeft : 0",
        "DataWidth : 700", "DataHeight : 1", "DataFontSize : 1", "DataFontStyle : 2"});
  // Belongs to the summary band, unlike the line before it, and so drops out of the layout when
  // the summary does not print.
  item({"SEQ : 10020", "FieldName : " + "直線"_b5, "DataType : L", "DataTop : 2", "DataLeft : 0",
        "DataWidth : 700", "DataHeight : 2", "DataFontSize : 2", "DataFontStyle : 4"});
  return text;
}

}  // namespace vyr::test
