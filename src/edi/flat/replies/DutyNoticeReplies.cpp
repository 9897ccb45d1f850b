/*
 * Reads a reply file, parses its duty notices and writes them to the database, collecting failures
 * in the report. ReadDutyNoticeReplies loads the lines and passes each parsed notice to
 * StoreDutyNotice with the file's one send time, which together with AppNo forms the key of the
 * header and its tax lines. Reading the same file again therefore updates the rows it wrote
 * before. Header and tax lines are written independently, so a refusal of one does not hold back
 * the other, and only the header decides whether a notice counts as stored.
 */
#include "edi/flat/replies/DutyNoticeReplies.h"

#include <cctype>
#include <cmath>
#include <vector>

#include "edi/flat/replies/ReplyReadReport.h"
#include "edi/flat/replies/SegmentFields.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// A package count: the text as a whole number, 0 when it is not one.
std::int64_t WholeNumberOrZero(const std::string& text) {
  // At most 15 digits are accepted, so stoll below cannot overflow. The digit test turns texts
  // such as "-3" or "12.5" into 0, while "00000012" gives 12.
  if (text.empty() || text.size() > 15) return 0;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
  return std::stoll(text);
}

// A date column from a yymm or yymmdd text; an empty text leaves it.
void SetDutyDate(Table& header, const char* column, const std::string& text) {
  // Returning here means that a notice read again without this date keeps the one already stored.
  // A text that is present but gives no valid date clears the column instead.
  if (text.empty()) return;
  const TDateTime date = ParseDutyNoticeDate(text);
  if (date > 0)
    header.FieldByName(column).SetAsDateTime(date);
  else
    header.FieldByName(column).Clear();
}

// Copies the notice into a row that is already in edit or append state; the caller posts it.
// Unlike the dates, text columns are overwritten even with an empty value. Printed is deliberately
// not among the columns, since an existing row has to keep it.
void WriteDutyHeader(Table& header, const DutyNotice& n, TDateTime sendDateTime) {
  const auto set = [&header](const char* column, const std::string& value) {
    header.FieldByName(column).SetAsString(value);
  };
  set("AppNo", n.AppNo);
  header.FieldByName("SendDateTime").SetAsDateTime(sendDateTime);
  const std::pair<const char*, const std::string*> texts[] = {{"DutyNo", &n.DutyNo},
                                                              {"BrokerBox", &n.BrokerBox},
                                                              {"IE", &n.IE},
                                                              {"DutyBan", &n.DutyBan},
                                                              {"DutyIdentifyNo", &n.DutyIdentifyNo},
                                                              {"FlightNo", &n.FlightNo},
                                                              {"MAWB", &n.MAWB},
                                                              {"IssueReason", &n.IssueReason},
                                                              {"QtyUnit", &n.QtyUnit},
                                                              {"CCCCode", &n.CCCCode},
                                                              {"ExamineCode", &n.ExamineCode},
                                                              {"DutyPayName", &n.DutyPayName},
                                                              {"CustomAccount", &n.CustomAccount}};
  for (const auto& [column, value] : texts) set(column, *value);
  // HAWB is written only where the table has the column, so a table without it still takes the
  // rest of the header.
  if (header.FindField("HAWB")) set("HAWB", n.HAWB);
  SetDutyDate(header, "EndDate", n.EndDate);
  SetDutyDate(header, "ImportDate", n.ImportDate);
  SetDutyDate(header, "ExportDate", n.ExportDate);
  header.FieldByName("TaxTot").SetAsFloat(SegmentNumber(n.TaxTot));
  header.FieldByName("Qty").SetAsInteger(WholeNumberOrZero(n.Qty));
  header.FieldByName("FOBPrice").SetAsFloat(SegmentNumber(n.FOBPrice));
  header.FieldByName("TaxBasis").SetAsFloat(SegmentNumber(n.TaxBasis));
}

// The common beginning of the error messages; callers append the failure text after it.
std::string DutyRowText(const std::string& heading, const DutyNotice& notice, const std::string& replyFile) {
  return heading + "\r\n" + "報單號碼："_b5 + notice.AppNo + "\r\n" + "回訊檔名："_b5 + replyFile;
}

// Finds the row by number and send time, or appends one that starts out unprinted. The filter
// limits the opened rows to this declaration number.
void StoreDutyHeader(const DutyNotice& notice, TDateTime sendDateTime) {
  Table header("MH5110");
  header.SetSqlFilter("`AppNo` = :iAppNo", {{"iAppNo", Variant(notice.AppNo)}});
  header.Open();
  if (header.Locate("AppNo;SendDateTime", {Variant(notice.AppNo), Variant::DateTime(sendDateTime)})) {
    // A notice read again keeps the mark of a certificate already printed.
    header.Edit();
  } else {
    header.Append();
    header.FieldByName("Printed").SetAsBoolean(false);
  }
  // A failed write is cancelled so that the row does not stay half edited, then thrown on for
  // StoreDutyNotice to report.
  try {
    WriteDutyHeader(header, notice, sendDateTime);
    header.Post();
  } catch (const std::exception&) {
    header.Cancel();
    throw;
  }
}

// Same reply time: the change times are whole seconds.
bool SameSendTime(TDateTime a, TDateTime b) { return std::fabs(a - b) * 86400.0 < 0.5; }

// The tax lines of the notice replace those read before from the same reply
// file; each line on its own, a refused one reported and the next one written.
void ReplaceDutyTaxLines(const DutyNotice& notice, TDateTime sendDateTime, const std::string& replyFile,
                         ReplyReadReport& report) {
  // An error while opening the table or deleting old lines leaves this method before any new line
  // is written; StoreDutyNotice reports it.
  Table lines("MB5110");
  lines.SetSqlFilter("`AppNo` = :iAppNo", {{"iAppNo", Variant(notice.AppNo)}});
  lines.Open();
  lines.First();
  // Delete brings the following row under the cursor, so Next is called only for a row that is
  // kept; doing both would skip a line. Lines of the same number with another send time stay.
  while (!lines.Eof()) {
    if (SameSendTime(lines.FieldByName("SendDateTime").AsDateTime(), sendDateTime))
      lines.Delete();
    else
      lines.Next();
  }
  for (const DutyTaxLine& line : notice.TaxLines) {
    try {
      lines.Append();
      lines.FieldByName("AppNo").SetAsString(notice.AppNo);
      lines.FieldByName("SendDateTime").SetAsDateTime(sendDateTime);
      lines.FieldByName("TaxCode").SetAsString(line.TaxCode);
      lines.FieldByName("TaxAmt").SetAsFloat(SegmentNumber(line.Amount));
      lines.Post();
    } catch (const std::exception& failure) {
      // Cancel drops the refused row, so the next Append starts afresh. The message names the tax
      // code, as the other lines of the notice may have been written.
      lines.Cancel();
      report.Messages.push_back(DutyRowText("寫入 MB5110 時發生錯誤 !"_b5, notice, replyFile) + "\r\n" +
                                "稅費代碼："_b5 + line.TaxCode + "\r\n\r\n" + failure.what());
    }
  }
}

}  // namespace

// The result reflects the header alone: refused tax lines add messages but still leave it true.
bool StoreDutyNotice(const DutyNotice& notice, TDateTime sendDateTime, const std::string& replyFile,
                     ReplyReadReport& report) {
  if (notice.AppNo.empty()) return false;
  // Row by row: a header the table refuses leaves the notice uncounted, and
  // its tax lines are still written; each refusal is reported.
  bool stored = false;
  try {
    StoreDutyHeader(notice, sendDateTime);
    stored = true;
  } catch (const std::exception& failure) {
    report.Fail(DutyRowText("寫入 MH5110 時發生錯誤 !"_b5, notice, replyFile) + "\r\n\r\n" + failure.what());
  }
  // Catches what concerns the tax table as a whole; a single refused line is already dealt with
  // inside the call.
  try {
    ReplaceDutyTaxLines(notice, sendDateTime, replyFile, report);
  } catch (const std::exception& failure) {
    report.Messages.push_back(DutyRowText("寫入 MB5110 時發生錯誤 !"_b5, notice, replyFile) + "\r\n\r\n" +
                              failure.what());
  }
  if (stored) ++report.Stored;
  return stored;
}

// Notices without a number or with a refused header are not counted: of three notices with one of
// each kind, the result is 1. When a file holds two notices for the same number, they share the
// send time, so the tax lines of the later one replace those of the earlier.
int ReadDutyNoticeReplies(const std::string& replyFile, ReplyReadReport& report) {
  std::vector<std::string> lines;
  TDateTime sendDateTime = 0;
  if (!LoadRecentReplyFile(replyFile, lines, sendDateTime)) return 0;
  int stored = 0;
  for (const DutyNotice& notice : ParseDutyNoticeMessages(lines))
    if (StoreDutyNotice(notice, sendDateTime, replyFile, report)) ++stored;
  return stored;
}

}  // namespace vyr
