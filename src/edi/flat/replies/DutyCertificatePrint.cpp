/*
 * Turns a stored duty notice into a printable certificate and records that it was printed.
 * ReadDutyCertificateSheet gathers the MH5110 row, the customs office and the tax lines into a
 * sheet of ready texts; BuildDutyCertificateReport then lays the sheet out without touching the
 * database. A notice is identified by AppNo together with SendDateTime: the reads select by number
 * in SQL and compare the time in code. A DbError while reading or marking ends in a false result
 * or an unmarked row, so it does not stop the printing.
 */
#include "edi/flat/replies/DutyCertificatePrint.h"

#include <algorithm>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/db/CodeNames.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "edi/flat/replies/NoticeDetails.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The column (0-based) of a tax code with a column of its own; -1 otherwise.
int FixedTaxColumn(const std::string& code) {
  // Unused places in Codes hold nullptr and are passed over by the search. Columns 3 to 5 do not
  // appear because FillDutyTaxColumns hands them out to the remaining codes. For example, B22
  // gives 1 and B40 gives 6, the last column.
  const struct {
    const char* Codes[3];
    int Column;
  } columns[] = {{{"A10", "A19", nullptr}, 0},
                 {{"B21", "B22", "B29"}, 1},
                 {{"B51", "B52", "B59"}, 2},
                 {{"B40", "B49", nullptr}, 6}};
  for (const auto& column : columns)
    for (const char* fixed : column.Codes)
      if (fixed && code == fixed) return column.Column;
  return -1;
}

// FindField lets a column the table lacks read as an empty text, so the rest of the sheet is still
// filled.
std::string DutyColumnText(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  return field ? field->AsString() : std::string();
}

// A missing or null column counts as 0, so callers cannot tell an absent amount from a real zero.
double DutyColumnNumber(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  return field && !field->IsNull() ? field->AsFloat() : 0;
}

// A date value of 0 is treated like null, so an unset date prints as a blank and not as day zero
// of the calendar.
std::string DutyColumnDate(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  if (!field || field->IsNull() || field->AsDateTime() == 0) return {};
  return DateToDisplayText(field->AsDateTime());
}

// Left and top are in pixels, the unit BuildDutyCertificateReport sets on the report. Captions are
// handed over in Big5, so a plain literal has to go through Utf8ToBig5 first.
ReportComponent CertificateLabel(const std::string& name, const std::string& caption, double left, double top,
                                 double size = 11) {
  ReportComponent label;
  label.Name = name;
  label.Kind = ComponentKind::Label;
  label.Caption = caption;
  label.Left = left;
  label.Top = top;
  label.Font = {"細明體"_b5, size};
  return label;
}

}  // namespace

// TDateTime counts days, so 0.5 / 86400 is half a second. The smaller time is taken from the
// larger, which makes the order of the arguments irrelevant: times 0.3 seconds apart match, times
// a full second apart do not.
bool SameDutyNoticeTime(TDateTime a, TDateTime b) {
  return a > b ? a - b < 0.5 / 86400 : b - a < 0.5 / 86400;
}

// The data set must be open and stand on the row to mark. Edit is outside the try, so its error
// goes to the caller; once editing has begun, a DbError is answered with Cancel so that the row
// does not stay in edit state.
void PostPrintedMark(DataSet& notice) {
  notice.Edit();
  try {
    notice.FieldByName("Printed").SetAsBoolean(true);
    notice.Post();
  } catch (const DbError&) {
    notice.Cancel();
  }
}

std::string DutyAmountText(double amount) { return "$" + MoneyText(0, amount); }

std::string DutyTaxName(const std::string& database, const std::string& taxCode) {
  return CodeTableName(database, "VYR19", taxCode);
}

bool ReadCustomsOffice(const std::string& database, const std::string& code, CustomsOfficeRow& office) {
  // Cleared before the query, so a false result for an unknown code cannot leave the data of an
  // office read earlier.
  office = {};
  try {
    Query row(database);
    row.SetSQL("Select * From `VYR01` Where `Code` = :iCode");
    row.ParamByName("iCode").SetAsString(code);
    row.Open();
    if (row.IsEmpty()) return false;
    office.AccountNo = DutyColumnText(row, "AccountNo");
    office.AccountName = DutyColumnText(row, "AccountName");
    office.Address = DutyColumnText(row, "Address");
    office.TelNo = DutyColumnText(row, "TelNo");
    return true;
  } catch (const DbError&) {
    // Without the office table the account lines stay blank.
    return false;
  }
}

// Codes with a fixed column may come anywhere in the list without using up a further one: A10, an
// unlisted code, B40 and a second unlisted code land in 0, 3, 6 and 4. Names is filled for the
// further columns only; the report supplies the other four. An unlisted code that occurs twice
// takes two columns, as further codes are not compared with each other.
DutyTaxColumns FillDutyTaxColumns(const std::vector<CertificateTaxLine>& lines) {
  DutyTaxColumns columns;
  int nextFurther = 3;
  for (const CertificateTaxLine& line : lines) {
    int column = FixedTaxColumn(line.TaxCode);
    if (column < 0) {
      // The loop goes on after the overflow, because a later line may still have a fixed column.
      if (nextFurther > 5) continue;  // the three further columns are taken
      column = nextFurther++;
      columns.Names[column] = line.TaxText;
      // The length is counted in Big5 bytes, two to a Chinese character: six characters make 12
      // bytes and keep size 12, seven make 14 and drop to 9.
      columns.NameSizes[column] = Big5ByteLength(line.TaxText) <= 12 ? 12 : 9;
    }
    columns.Amounts[column] = DutyAmountText(line.TaxAmt);
  }
  return columns;
}

// Fills the sheet in three steps: the notice row, the office named by the start of its number,
// then the tax lines. The office and tax queries run only once the notice is found.
bool ReadDutyCertificateSheet(const std::string& database, const DutyNoticeKey& key,
                              DutyCertificateSheet& sheet) {
  sheet = {};
  try {
    Query notice(database);
    notice.SetSQL("Select * From `MH5110` Where `AppNo` = :iAppNo");
    notice.ParamByName("iAppNo").SetAsString(key.AppNo);
    notice.Open();
    bool found = false;
    // The query selects by number alone, so it can return several notices sent at different times;
    // the first one matching the key's time is taken. All columns are read inside the body, before
    // Next moves the cursor off the row.
    for (notice.First(); !notice.Eof() && !found; notice.Next()) {
      if (!SameDutyNoticeTime(notice.FieldByName("SendDateTime").AsDateTime(), key.SendDateTime)) continue;
      found = true;
      const std::string& appNo = key.AppNo;
      // substr throws when its start lies beyond the end, so a short number yields empty parts
      // instead. A full number AB12345678WXYZ becomes AB/12/34/5678/WXYZ.
      const auto part = [&appNo](std::size_t from, std::size_t count) {
        return from < appNo.size() ? appNo.substr(from, count) : std::string();
      };
      sheet.AppNo = appNo;
      sheet.AppNoText =
          part(0, 2) + "/" + part(2, 2) + "/" + part(4, 2) + "/" + part(6, 4) + "/" + part(10, 4);
      sheet.DutyNo = DutyColumnText(notice, "DutyNo");
      sheet.BrokerBox = DutyColumnText(notice, "BrokerBox");
      sheet.IE = DutyColumnText(notice, "IE");
      // Any value other than E and T, an empty one included, prints as import.
      sheet.IEText = LocalizeWording(sheet.IE == "E" ? "出口"_b5 : sheet.IE == "T" ? "轉運"_b5 : "進口"_b5);
      sheet.DutyBan = DutyColumnText(notice, "DutyBan");
      sheet.DutyIdentifyNo = DutyColumnText(notice, "DutyIdentifyNo");
      sheet.DutyPayName = DutyColumnText(notice, "DutyPayName");
      // One byte above 128 is enough to make the name non-Latin; an empty name counts as Latin.
      // The report picks the payer's font by this flag.
      sheet.LatinPayName = std::none_of(sheet.DutyPayName.begin(), sheet.DutyPayName.end(),
                                        [](char c) { return static_cast<unsigned char>(c) > 128; });
      sheet.EndDate = DutyColumnDate(notice, "EndDate");
      sheet.FlightNo = DutyColumnText(notice, "FlightNo");
      sheet.MAWB = DutyColumnText(notice, "MAWB");
      sheet.HAWB = DutyColumnText(notice, "HAWB");
      sheet.ImportDate = DutyColumnDate(notice, "ImportDate");
      sheet.ExportDate = DutyColumnDate(notice, "ExportDate");
      sheet.QtyText = MoneyText(0, DutyColumnNumber(notice, "Qty"));
      sheet.QtyUnit = DutyColumnText(notice, "QtyUnit");
      sheet.CCCCode = DutyColumnText(notice, "CCCCode");
      const double fob = DutyColumnNumber(notice, "FOBPrice");
      // A zero price becomes an empty text, which also makes the A4 layout leave out its caption.
      sheet.FOBPriceText = fob != 0 ? DutyAmountText(fob) : std::string();
      sheet.TaxTotText = DutyAmountText(DutyColumnNumber(notice, "TaxTot"));
      sheet.TaxBasisText = DutyAmountText(DutyColumnNumber(notice, "TaxBasis"));
      // The cast cuts off the time of day: 45000.75 becomes 45000, the date alone.
      sheet.SendDate = DateToDisplayText(static_cast<double>(static_cast<long long>(key.SendDateTime)));
      sheet.ExamineText = DutyColumnText(notice, "ExamineCode") == "EMN" ? "Y" : "N";
      sheet.CustomAccount = DutyColumnText(notice, "CustomAccount");
      sheet.IssueReason = DutyColumnText(notice, "IssueReason");
    }
    if (!found) return false;
    sheet.OfficeCode = key.AppNo.substr(0, std::min<std::size_t>(2, key.AppNo.size()));
    CustomsOfficeRow office;
    // The result is ignored: without an office row the account fields are blank and the
    // certificate is still produced.
    ReadCustomsOffice(database, sheet.OfficeCode, office);
    sheet.AccountName = office.AccountName;
    sheet.Address = office.Address;
    sheet.TelNo = office.TelNo;
    std::vector<CertificateTaxLine> lines;
    Query taxes(database);
    taxes.SetSQL("Select * From `MB5110` Where `AppNo` = :iAppNo");
    taxes.ParamByName("iAppNo").SetAsString(key.AppNo);
    taxes.Open();
    for (taxes.First(); !taxes.Eof(); taxes.Next()) {
      // Tax lines of the same number from another sending belong to a different notice and are
      // passed over.
      if (!SameDutyNoticeTime(taxes.FieldByName("SendDateTime").AsDateTime(), key.SendDateTime)) continue;
      CertificateTaxLine line{DutyColumnText(taxes, "TaxCode"), {}, DutyColumnNumber(taxes, "TaxAmt")};
      line.TaxText = DutyTaxName(database, line.TaxCode);
      lines.push_back(line);
    }
    sheet.Taxes = FillDutyTaxColumns(lines);
    return true;
  } catch (const DbError&) {
    return false;
  }
}

// Looks the row up by number and time and hands it to PostPrintedMark. A notice that is no longer
// there is left alone.
void MarkDutyNoticePrinted(const std::string& database, const DutyNoticeKey& key) {
  try {
    Table notice("MH5110", database);
    notice.SetSqlFilter("`AppNo` = :iAppNo", {{"iAppNo", Variant(key.AppNo)}});
    notice.Open();
    if (!notice.Locate("AppNo;SendDateTime", {Variant(key.AppNo), Variant::DateTime(key.SendDateTime)}))
      return;
    PostPrintedMark(notice);
  } catch (const DbError&) {
    // The certificate stays unmarked; it was printed all the same.
  }
}

// Both layouts share one set of coordinates. The A4 page shifts them down by 70 pixels to make
// room for its title block and adds captions; the pre-printed form gets the values only.
Report BuildDutyCertificateReport(const DutyCertificateSheet& sheet, bool preprinted, double horizontalOffset,
                                  double verticalOffset) {
  Report report;
  report.Name = "Print5110";
  report.Title = "Print5110";
  report.Units = ReportUnits::Pixels;
  report.Page.Paper = preprinted ? PaperKind::Custom : PaperKind::A4;
  report.Page.CustomWidth = 210;
  report.Page.CustomHeight = 228.5;
  report.Page.TopMargin = preprinted ? verticalOffset : 10;
  report.Page.BottomMargin = 10;
  report.Page.LeftMargin = preprinted ? horizontalOffset : 7;
  report.Page.RightMargin = 7;
  ReportBand& band = report.AddBand(BandKind::Detail, "DetailQRBand", preprinted ? 800 : 1000);
  const double top = preprinted ? 0 : 70;  // the A4 form prints its own title above
  if (!preprinted) {
    band.Add(CertificateLabel("TitleQRLabel", "海關進出口貨物稅費繳納證"_b5, 200, 0, 16));
    band.Add(CertificateLabel("Title2QRLabel", "兼匯款申請書"_b5, 260, 28, 14));
    band.Add(CertificateLabel("FormNoQRLabel", "簡5110"_b5, 620, 0, 9));
    band.Add(CertificateLabel("IEQRLabel", sheet.IEText, 20, 28, 12));
    band.Add(CertificateLabel("OfficeQRLabel", sheet.OfficeCode, 560, 28));
    band.Add(CertificateLabel("AccountNameQRLabel", "戶名："_b5 + sheet.AccountName, 20, 48, 9));
    band.Add(CertificateLabel("AddressQRLabel", "地址："_b5 + sheet.Address, 260, 48, 9));
    band.Add(CertificateLabel("TelNoQRLabel", "電話："_b5 + sheet.TelNo, 560, 48, 9));
  }
  // Value is a reference, and the Qty row binds it to a temporary string. Brace initialization of
  // this local array keeps that temporary alive as long as the array; giving the row type a
  // constructor would leave the reference dangling.
  const struct {
    const char* Name;
    const char* Caption;
    const std::string& Value;
    double Left, Top;
  } fields[] = {
      {"AppNo", "報單號碼", sheet.AppNoText, 0, 0},
      {"DutyNo", "稅單號碼", sheet.DutyNo, 360, 0},
      {"BrokerBox", "報關行箱號", sheet.BrokerBox, 560, 0},
      {"DutyBan", "納稅義務人統一編號", sheet.DutyBan, 0, 30},
      {"DutyIdentifyNo", "", sheet.DutyIdentifyNo, 300, 30},
      {"EndDate", "繳納期限", sheet.EndDate, 560, 30},
      {"FlightNo", "船(機)名及航次", sheet.FlightNo, 0, 90},
      {"ImportDate", "進口日期", sheet.ImportDate, 360, 90},
      {"ExportDate", "出口日期", sheet.ExportDate, 560, 90},
      {"Qty", "件數", sheet.QtyText + " " + sheet.QtyUnit, 0, 120},
      {"CCCCode", "稅則號別", sheet.CCCCode, 260, 120},
      {"Examine", "應否查驗", sheet.ExamineText, 560, 120},
      {"TaxBasis", "營業稅稅基", sheet.TaxBasisText, 0, 150},
      {"FOBPrice", "出口貨物離岸價格", sheet.FOBPriceText, 360, 150},
      {"TaxTot", "稅費合計", sheet.TaxTotText, 0, 300},
      {"SendDate", "填發日期", sheet.SendDate, 360, 300},
      {"CustomAccount", "海關帳號", sheet.CustomAccount, 0, 330},
  };
  for (const auto& field : fields) {
    // Captions go on the A4 page only. An empty caption adds no label, and the FOBPrice caption is
    // dropped when there is no price to show.
    if (!preprinted && *field.Caption &&
        !(std::string(field.Name) == "FOBPrice" && sheet.FOBPriceText.empty()))
      band.Add(CertificateLabel(std::string(field.Name) + "Caption", Utf8ToBig5(field.Caption), field.Left,
                                top + field.Top, 8));
    // On A4 the value stands 10 pixels right of and 12 below its caption: EndDate has its caption
    // at 560, 100 and its value at 570, 112. On the form the value itself takes the position 560,
    // 30.
    band.Add(CertificateLabel(std::string(field.Name) + "QRLabel", field.Value,
                              field.Left + (preprinted ? 0 : 10), top + field.Top + (preprinted ? 0 : 12)));
  }
  // Built apart from the table above because its font depends on the name: a Latin face in bold,
  // or a Chinese face in normal weight.
  ReportComponent payer = CertificateLabel("DutyPayNameQRLabel", sheet.DutyPayName, 10, top + 72);
  payer.Font.Name = sheet.LatinPayName ? "Times New Roman" : "新細明體"_b5;
  payer.Font.Bold = sheet.LatinPayName;
  band.Add(payer);
  // The house bill's line is left out without one; the master bill then
  // stands between the two places.
  band.Add(CertificateLabel("MAWBQRLabel", sheet.MAWB, 560, top + (sheet.HAWB.empty() ? 187 : 181) - 120));
  // With both bills the master stands at top + 61 and the house bill at top + 75; a master bill
  // alone stands at top + 67.
  if (!sheet.HAWB.empty()) band.Add(CertificateLabel("HAWBQRLabel", sheet.HAWB, 560, top + 195 - 120));

  static const char* const kFixedTaxNames[7] = {"進  口  稅", "商港建設費", "推廣貿易服務費", "",
                                                "",           "",           "營  業  稅"};
  for (int c = 0; c < 7; ++c) {
    const double left = 10 + c * 100;
    std::string name = sheet.Taxes.Names[c];
    // A column no further tax has taken has size 0, which is replaced by 12 for its empty label.
    double size = sheet.Taxes.NameSizes[c] > 0 ? sheet.Taxes.NameSizes[c] : 12;
    // The four fixed columns take their names from the table above, and on the pre-printed form
    // they stay blank. Names of further taxes come from the data, so they print in both layouts.
    if (c < 3 || c == 6) name = preprinted ? std::string() : Utf8ToBig5(kFixedTaxNames[c]), size = 12;
    band.Add(CertificateLabel("TaxText" + std::to_string(c + 1), name, left, top + 200, size));
    band.Add(CertificateLabel("Tax" + std::to_string(c + 1), sheet.Taxes.Amounts[c], left, top + 230));
  }
  const char* reasons[] = {"1.扣繳未成", "2.申請繳現", "3.先放後稅擔保額度不足", "4.申請EDI線上扣繳"};
  bool marked = false;
  for (int r = 0; r < 4; ++r) {
    const double left = 10 + r * 170;
    const std::string code = std::to_string(r + 1);
    band.Add(CertificateLabel("IssueReasonLB" + code, preprinted ? std::string() : Utf8ToBig5(reasons[r]),
                              left + 12, top + 260, 9));
    // The reason is compared as text with the box numbers 1 to 4. Reason 2 puts the mark at left
    // 180, just before its note at 192.
    if (sheet.IssueReason == code) {
      band.Add(CertificateLabel("IssueReasonMark", "ˇ"_b5, left, top + 258));
      marked = true;
    }
  }
  // An empty reason also comes here and adds an empty label, so the report has exactly one
  // IssueReasonMark in every case.
  if (!marked) {
    // A reason without a box of its own prints its code where the mark goes.
    ReportComponent code = CertificateLabel("IssueReasonMark", sheet.IssueReason, 0, top + 258);
    code.Font.Name = "Arial";
    band.Add(code);
  }
  return report;
}

}  // namespace vyr
