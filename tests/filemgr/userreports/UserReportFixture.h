// A registry of four files on both engines and a user report over it,
// defined through its definition text.
#pragma once

#include <string>
#include <vector>

#include "common/db/SqlTexts.h"
#include "filemgr/RegistryDbTest.h"
#include "filemgr/userreports/UserReportRun.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {

using namespace literals;

// A report over the registry broken by customer, sorted by declaration
// number, with a serial, the declaration number through a pattern mask, the
// quantity summed per customer, a print condition and a line of the detail
// band; its text export puts the first three side by side.
inline std::vector<std::string> ListReportText(const std::string& name) {
  // Tests change this list by position: entry 0 is the type, entry 3 the paper size, and the last
  // entry the end mark of the last block. They also count on exactly five item blocks. A line
  // added at the top or after the end would shift those changes to other places.
  return {"::Type::FileMgr",
          "::ReportName::" + name,
          "::StartTitle::",
          "    PaperSize : A4",
          "    TitlePrint : False",
          "    BreakPrint : True",
          "    BreakDataField : Customer",
          "    DatePrint : False",
          "    PageFormat : " + "第##頁"_b5,
          "    SQL : [TextTitle]",
          "    SQL : T000=LIST",
          "    SQL : [Summary]",
          "    SQL : SummaryPrint=Yes",
          "    SQL : SummarySumNo=1",
          "    SQL : SSumFieldName01=TotalQTY",
          "    SQL : SSumFormat01=#,##0",
          "    SQL : [PageHeader]",
          "    SQL : TotalPagePrint=Yes",
          "    SQL : TotalPageFormat=%cp/%tp",
          "    SQL : TotalPageLeft=300",
          "    SortField : AppNo",
          "::EndTitle::",
          "",
          "::StartDetail::",
          "    SEQ : 10",
          "    FieldName : DetailNo",
          "    DataType : S",
          "    ExportStartPos : 1",
          "    ExportDataLength : 3",
          "::EndDetail::",
          "::StartDetail::",
          "    SEQ : 20",
          "    DataLeft : 60",
          "    FieldName : AppNo",
          "    DataType : P",
          "    Mask : ##/##/####",
          "    ExportStartPos : 5",
          "    ExportDataLength : 10",
          "::EndDetail::",
          "::StartDetail::",
          "    SEQ : 30",
          "    DataLeft : 200",
          "    FieldName : TotalQTY",
          "    DataType : I",
          "    Mask : #,##0",
          "    ExportStartPos : 16",
          "    ExportDataLength : 8",
          "::EndDetail::",
          "::StartDetail::",
          "    SEQ : 40",
          "    DataLeft : 300",
          "    FieldName : OKDate",
          "    DataType : D",
          "    Mask : ?N",
          "::EndDetail::",
          "::StartDetail::",
          "    SEQ : 10010",
          "    FieldName : " + "直線"_b5,
          "    DataType : L",
          "    DataWidth : 500",
          "    DataHeight : 1",
          "    DataFontSize : 1",
          "    DataFontStyle : 2",
          "::EndDetail::"};
}

// Pieces of a definition text: a break by customer among the title lines
// (after the name and the title mark), and one item's block.
inline void AddBreakByCustomer(std::vector<std::string>& text) {
  // Entries 0 to 2 are the type, the name and the title mark, so the break lands after the first
  // title line. The text must already hold at least four lines.
  text.insert(text.begin() + 4, "    BreakPrint : True");
  // Follows the line just inserted, which keeps BreakPrint directly before the column it breaks
  // on.
  text.insert(text.begin() + 5, "    BreakDataField : Customer");
}
// Takes the lines without indentation and adds the four spaces itself. The block goes at the end,
// so the title must be closed before the first item is added.
inline void AddReportItem(std::vector<std::string>& text, const std::vector<std::string>& lines) {
  text.push_back("::StartDetail::");
  for (const std::string& line : lines) text.push_back("    " + line);
  text.push_back("::EndDetail::");
}

// Supplies the rows and the matching request for the user report tests; RegistryDbTest brings the
// database.
class UserReportRegistryTest : public RegistryDbTest {
 protected:
  // Writes one registry row for the user ADMIN, the same one Request asks for. An okDate of 0
  // stands for no date.
  void AddRegistryRow(const std::string& file, const std::string& customer, const std::string& appNo,
                      int quantity, TDateTime okDate = 0) {
    Query insert("");
    insert.SetSQL(
        "Insert Into `FileMgr` (`FilePath`, `FileName`, `OPName`, `Customer`, `AppNo`, `TotalQTY`, `OKDate`) "
        "Values (:P, :F, :O, :C, :A, :Q, :D)");
    insert.ParamByName("P").SetAsString("/srv/data/");
    insert.ParamByName("F").SetAsString(file);
    insert.ParamByName("O").SetAsString("ADMIN");
    insert.ParamByName("C").SetAsString(customer);
    insert.ParamByName("A").SetAsString(appNo);
    insert.ParamByName("Q").SetAsInteger(quantity);
    // A missing date is stored as null and not as a zero date, because the ?N condition asks for
    // "is null" and would pass over a zero.
    if (okDate > 0)
      insert.ParamByName("D").SetValue(SQLDateValue(okDate));
    else
      insert.ParamByName("D").Clear();
    insert.ExecSQL();
  }
  // The files are not in the order of their numbers, so sorting by AppNo gives another sequence
  // than sorting by FileName. Customer A's quantities add up to 1007, or to 1002 when a condition
  // drops F4.DBD, the only row with a date; B has 3.
  void AddRegistry() {
    AddRegistryRow("F1.DBD", "A", "22222222", 2);
    AddRegistryRow("F2.DBD", "B", "33333333", 3);
    AddRegistryRow("F3.DBD", "A", "11111111", 1000);
    AddRegistryRow("F4.DBD", "A", "00000000", 5, EncodeDate(2026, 12, 1));
  }
  // Asks for the rows of ADMIN in FileName order, a sort that the reports replace with their own.
  // The export file is named even when exporting is false.
  UserReportRequest Request(const std::string& name, bool exporting = true) {
    UserReportRequest request;
    request.ReportName = name;
    request.Sql = "Select * From `FileMgr`\r\nWhere (`OPName` = :Op)\r\nOrder By `FileName`";
    request.Params.emplace_back("Op");
    // Sets the parameter added on the line before; a test can reach it in the same way through
    // back() to ask for another user.
    request.Params.back().SetAsString("ADMIN");
    request.Export = exporting;
    request.ExportFile = Folder() + "LIST.TXT";
    return request;
  }
  // Works on its own copy of the lines, so the caller's list keeps its name.
  static std::vector<std::string> WithName(std::vector<std::string> lines, const std::string& name) {
    for (std::string& line : lines)
      if (line.rfind("::ReportName::", 0) == 0) line = "::ReportName::" + name;
    return lines;
  }
};

}  // namespace vyr::test
