/*
 * Looks up one release notice or one duty notice by its number and reply time and turns the record
 * into a list of column, caption and text for a pane. The column tables decide what is shown and
 * in which order; ReadDetailFields walks them and adds the looked-up name after each coded column.
 * Containers and tax lines are read by a second query once the header is found. Database errors
 * end here: they become a false result, or an empty list where only the tax lines fail.
 */
#include "edi/flat/replies/NoticeDetails.h"

#include <algorithm>

#include "common/dates/DateFormats.h"
#include "common/db/CodeNames.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// A column of a pane, and the code table whose CName it looks up into the
// column named by NameColumn.
struct DetailColumnSpec {
  // Both the column read from the record and the key by which NoticeDetailText finds the field
  // later.
  const char* Column;
  const char* Caption;
  // Null means no lookup. When it is set, NameColumn must be set too, because ReadDetailFields
  // builds a string from that pointer.
  const char* CodeTable = nullptr;
  const char* NameColumn = nullptr;
};

// The order here is the order of the fields in the pane. ReleaseMStatus names no code table
// because its name comes from ReleaseMStatusName and is inserted by ReadReleaseNoticeDetail.
const DetailColumnSpec kReleaseDetailColumns[] = {
    {"AppNo", "報單號碼"},
    {"SendDateTime", "接收回訊時間"},
    {"RCVRefNo", "回訊參考號碼"},
    {"EDIType", "類別"},
    {"ReleaseDate", "放行時間"},
    {"BrokerID", "報關業者"},
    {"Releaser", "放行人員"},
    {"IEMan", "進出口人"},
    {"IEManCode", "進出口人代碼"},
    {"IEManName", "進出口人名稱"},
    {"Carrier", "運輸業者", "VYR2930", "CarrierName"},
    {"LocPos", "存放處所", "VYR43", "LocPosName"},
    {"ObjPos", "目的地"},
    {"IEType", "進出口別"},
    {"AppType", "報單類別", "VYR0242", "AppTypeName"},
    {"ReleaseType", "放行方式", "VYR44", "ReleaseTypeName"},
    {"AppWay", "通關方式", "VYR09", "AppWayName"},
    {"ReleaseStatus", "放行狀態", "VYR25", "ReleaseStatusName"},
    {"ReleaseMStatus", "放行條件"},
    {"ReleaseText", "放行附帶條件"},
    {"QTY_D", "申報件數"},
    {"Unit_D", "單位"},
    {"QTY_R", "放行件數"},
    {"Unit_R", "單位"},
    {"QTY_N", "未放行件數"},
    {"Unit_N", "單位"},
    {"Remarks", "備註"},
    {"ExportNo", "出口報單號碼"},
    {"AWBNo", "提單號碼"},
    {"AWBRefNo", "分提單號碼"},
    {"VCode", "船機代碼"},
    {"Flight", "航次"},
    {"CCCode", "海關通關號碼"},
    {"EPDocNo", "出口艙單號碼"},
    {"TaxAppNo", "稅單號碼"},
    {"GrossWeight", "毛重"},
};

const DetailColumnSpec kDutyDetailColumns[] = {
    {"AppNo", "報單號碼"},
    {"SendDateTime", "接收回覆時間"},
    {"RCVRefNo", "回覆參考號碼"},
    {"DutyNo", "繳納證號碼"},
    {"BrokerBox", "報關行箱號"},
    {"IE", "進出口別"},
    {"DutyBan", "納稅人統編"},
    {"DutyIdentifyNo", "識別碼"},
    {"DutyPayName", "納稅義務人"},
    {"EndDate", "繳款截止日"},
    {"FlightNo", "航機班次"},
    {"TaxTot", "稅費合計"},
    {"MAWB", "主提單號碼"},
    {"HAWB", "分提單號碼"},
    {"IssueReason", "繳納原因", "VYR20", "IssueReasonText"},
    {"ImportDate", "進口日期"},
    {"ExportDate", "出口日期"},
    {"Qty", "件數"},
    {"QtyUnit", "單位"},
    {"CCCCode", "稅則號別"},
    {"FOBPrice", "離岸價格"},
    {"TaxBasis", "完稅價格"},
    {"ExamineCode", "應否查驗"},
    {"CustomAccount", "海關帳號"},
};

// The CName of the code in the code table of the database; empty when
// none, or when the table cannot be read.

std::string NoticeDetailFieldText(Field& field) {
  // Tested before the kind, so a null date or number shows as blank and not as a zero value.
  if (field.IsNull()) return {};
  switch (field.DataType()) {
    case FieldKind::DateTime: return FormatDateText("eee/mm/dd hh:nn", field.AsDateTime());
    case FieldKind::Date: return FormatDateText("eee/mm/dd", field.AsDateTime());
    case FieldKind::Float: return FloatToPlainText(field.AsFloat());
    default: return field.AsString();
  }
}

// The pane's fields of the current row; a column the table lacks (a remote
// office's older table) is left out.
template <std::size_t N>
std::vector<NoticeDetailField> ReadDetailFields(DataSet& data, const std::string& database,
                                                const DetailColumnSpec (&columns)[N]) {
  std::vector<NoticeDetailField> fields;
  for (const DetailColumnSpec& spec : columns) {
    Field* field = data.FindField(spec.Column);
    if (!field) continue;
    fields.push_back({spec.Column, Utf8ToBig5(spec.Caption), NoticeDetailFieldText(*field)});
    // The name entry has no caption and follows its code directly, as CarrierName follows Carrier.
    // It is added even when the lookup finds nothing, and it uses the raw code, not the display
    // text.
    if (spec.CodeTable)
      fields.push_back({spec.NameColumn, {}, CodeTableName(database, spec.CodeTable, field->AsString())});
  }
  return fields;
}

// The SQL text of the query must already be set and hold both :iAppNo and :iSendDateTime.
void BindNoticeKey(Query& query, const std::string& appNo, TDateTime sendDateTime) {
  query.ParamByName("iAppNo").SetAsString(appNo);
  query.ParamByName("iSendDateTime").SetAsDateTime(sendDateTime);
}

}  // namespace

std::string ReleaseMStatusName(const std::string& releaseMStatus) {
  // Without this test an empty status would fall to the default case and show as "其他".
  if (releaseMStatus.empty()) return {};
  // The first character alone decides, so "1" and "12" give the same name.
  switch (releaseMStatus[0]) {
    case '0': return "正常放行"_b5;
    case '1': return "短裝、短報"_b5;
    case '2': return "退關"_b5;
    case '3': return "變更報單號碼"_b5;
    default: return "其他"_b5;
  }
}

std::string ShortDutyTaxName(const std::string& taxName) {
  // The search compares Big5 bytes, so taxName must be Big5 as well. Whatever follows the found
  // text is dropped along with it.
  const std::string fee = "推廣貿易服務費"_b5;
  const std::size_t at = taxName.find(fee);
  if (at == std::string::npos) return taxName;
  return taxName.substr(0, at) + "推貿服務費"_b5;
}

// The first match wins. A column that is absent and one whose text is empty give the same result.
std::string NoticeDetailText(const std::vector<NoticeDetailField>& fields, const std::string& column) {
  for (const NoticeDetailField& field : fields)
    if (field.Column == column) return field.Text;
  return {};
}

bool ReadReleaseNoticeDetail(const std::string& appNo, TDateTime sendDateTime, ReleaseNoticeDetail& detail) {
  // Reset first, so that no field of the notice shown before survives a failed read.
  detail = {};
  try {
    Query header;
    header.SetSQL("Select * From `EDIH5204` Where `AppNo` = :iAppNo and `SendDateTime` = :iSendDateTime");
    BindNoticeKey(header, appNo, sendDateTime);
    header.Open();
    if (header.IsEmpty()) return false;
    detail.Fields = ReadDetailFields(header, {}, kReleaseDetailColumns);
    // The condition's name stands beside its code, as the other names do.
    const auto status =
        std::find_if(detail.Fields.begin(), detail.Fields.end(),
                     [](const NoticeDetailField& field) { return field.Column == "ReleaseMStatus"; });
    // Taken before the insert below, which may move the vector's elements and leave status
    // pointing nowhere.
    const std::string name = ReleaseMStatusName(status == detail.Fields.end() ? std::string() : status->Text);
    // Without a ReleaseMStatus field the entry goes to the end with an empty name, so the pane can
    // still find the column.
    detail.Fields.insert(status == detail.Fields.end() ? status : status + 1,
                         {"ReleaseMStatusName", {}, name});
    // Whatever text the column holds sets the mark; a column the table lacks leaves it unset.
    const auto marked = [&header](const char* column) {
      Field* field = header.FindField(column);
      return field && !field->AsString().empty();
    };
    detail.STNValue = marked("STN");
    detail.CPNValue = marked("CPN");
    detail.EMNValue = marked("EMN");
    detail.URDValue = marked("URD");

    Query containers;
    containers.SetSQL(
        "Select `Container`, `Status` From `EDIB5204` Where `AppNo` = :iAppNo and `SendDateTime` = "
        ":iSendDateTime");
    BindNoticeKey(containers, appNo, sendDateTime);
    containers.Open();
    // The fields are taken by position, so 0 and 1 depend on the order of the Select above.
    for (containers.First(); !containers.Eof(); containers.Next())
      detail.Containers.push_back(
          {containers.Fields(0).AsString(), containers.Fields(1).AsString() == "E" ? "*" : ""});
  } catch (const DbError&) {
    // An error while reading the containers also discards the header already read, unlike the tax
    // lines of a duty notice.
    detail = {};
    return false;
  }
  return true;
}

bool ReadDutyNoticeDetail(const std::string& database, const std::string& appNo, TDateTime sendDateTime,
                          DutyNoticeDetail& detail, bool singleWindow) {
  detail = {};
  // Header and line table are chosen together, since the lines are found by the same number and
  // reply time as their header.
  const std::string headerTable = singleWindow ? "EDIH5110" : "MH5110";
  const std::string lineTable = singleWindow ? "EDIB5110" : "MB5110";
  try {
    Query header(database);
    header.SetSQL("Select * From `" + headerTable +
                  "` Where `AppNo` = :iAppNo and `SendDateTime` = :iSendDateTime");
    BindNoticeKey(header, appNo, sendDateTime);
    header.Open();
    if (header.IsEmpty()) return false;
    detail.Fields = ReadDetailFields(header, database, kDutyDetailColumns);
  } catch (const DbError&) {
    detail = {};
    return false;
  }
  // A remote office's database may keep no tax lines: the header shows alone.
  try {
    // This has its own try block so that an error here cannot discard the header read above.
    Query lines(database);
    lines.SetSQL("Select `TaxCode`, `TaxAmt` From `" + lineTable +
                 "` Where `AppNo` = :iAppNo and `SendDateTime` = :iSendDateTime");
    BindNoticeKey(lines, appNo, sendDateTime);
    lines.Open();
    for (lines.First(); !lines.Eof(); lines.Next()) {
      const std::string name = CodeTableName(database, "VYR19", lines.Fields(0).AsString());
      // A null amount is stored as 0.
      detail.TaxLines.push_back(
          {ShortDutyTaxName(name), lines.Fields(1).IsNull() ? 0 : lines.Fields(1).AsFloat()});
    }
  } catch (const DbError&) {
    // Lines read before the error are removed, so a partial list is not taken for the whole; the
    // result is still true.
    detail.TaxLines.clear();
  }
  return true;
}

}  // namespace vyr
