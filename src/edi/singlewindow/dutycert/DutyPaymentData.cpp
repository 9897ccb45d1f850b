/*
 * Turns one duty notice into the texts of a payment certificate and marks the notice afterwards.
 * LoadDutyPaymentData picks the notice row by the request's key, resolves the office codes, builds
 * the barcode texts from them and reads the tax lines into the four memos. The collection code
 * must be settled before DutyPaymentBarcodes runs, as it enters the second barcode and the check
 * character. LookUpOfficeCode and LookUpAccountName absorb their database errors, while one in
 * reading the notice or its tax lines leads to a nearly empty certificate.
 */
#include "edi/singlewindow/dutycert/DutyPaymentData.h"

#include <cstdint>

#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/printing/Barcodes.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "edi/flat/replies/DutyCertificatePrint.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

std::string PaymentText(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  return field ? field->AsString() : std::string();
}

// A date column as the duty list shows dates; nothing for no date.
std::string PaymentDate(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  // The whole part of a TDateTime is the day, so a value below 1 holds at most a time of day and
  // prints as no date.
  if (!field || field->IsNull() || field->AsDateTime() < 1) return {};
  return FormatDateText("eee/mm/dd", field->AsDateTime());
}

// The amount of a column: nothing printed for an empty one.
std::string PaymentAmount(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  return field && !field->IsNull() ? DutyAmountText(field->AsFloat()) : std::string();
}

// The size is tested first because substr throws when the start lies past the end. A short text
// gives what it has: from 1 for 2 bytes, "ABC" gives "BC" and "A" gives nothing.
std::string FirstBytes(const std::string& text, std::size_t from, std::size_t count) {
  return from < text.size() ? text.substr(from, count) : std::string();
}

// The callers select by AppNo; the send time and RCVRefNo are compared here to tell notices with
// the same AppNo apart. One test serves the notice, its tax lines and the row to mark, so a change
// here affects all three.
bool IsNoticeRow(DataSet& notice, const DutyPaymentRequest& request) {
  return SameDutyNoticeTime(notice.FieldByName("SendDateTime").AsDateTime(), request.SendDateTime) &&
         PaymentText(notice, "RCVRefNo") == request.RCVRefNo;
}

// The treasury account's name by its number; empty when there is none.
std::string LookUpAccountName(const std::string& accountNo) {
  // An error here costs only the name: the account number still prints, and the notice being
  // loaded is not given up.
  try {
    Query account;
    account.SetSQL("Select `AccountName` From `VYR01` Where `AccountNo` = :iAccountNo");
    account.ParamByName("iAccountNo").SetAsString(accountNo);
    account.Open();
    return account.IsEmpty() ? std::string() : account.Fields(0).AsString();
  } catch (const DbError&) {
    return {};
  }
}

// Database errors pass to the caller, which decides how the certificate goes on. A tax without an
// amount stays in the list with 0.
std::vector<DutyTaxAmount> ReadPaymentTaxes(const DutyPaymentRequest& request) {
  std::vector<DutyTaxAmount> taxes;
  Query lines(request.Database);
  lines.SetSQL("Select * From `EDIB5110` Where `AppNo` = :iAppNo");
  lines.ParamByName("iAppNo").SetAsString(request.AppNo);
  lines.Open();
  for (lines.First(); !lines.Eof(); lines.Next()) {
    if (!IsNoticeRow(lines, request)) continue;
    Field* amount = lines.FindField("TaxAmt");
    taxes.push_back({DutyTaxName("", PaymentText(lines, "TaxCode")),
                     amount && !amount->IsNull() ? amount->AsFloat() : 0});
  }
  return taxes;
}

// The tax lines of the four copies: the left two are wider, the last one
// has a line more.
void FillTaxMemos(DutyPaymentData& data, const std::string& qty, const std::vector<DutyTaxAmount>& taxes) {
  data.TaxMemos[0] = FillTaxLinesMemo(qty, taxes, 31, 8);
  data.TaxMemos[1] = data.TaxMemos[0];
  data.TaxMemos[2] = FillTaxLinesMemo(qty, taxes, 29, 8);
  data.TaxMemos[3] = FillTaxLinesMemo(qty, taxes, 29, 9);
}

}  // namespace

std::string LookUpOfficeCode(const std::string& officeCode, char kind) {
  if (officeCode.empty()) {
    if (kind == 'R') ShowMessageBox("報單號碼的關別代碼為空白 !"_b5, mtError, mbOK);
    if (kind == 'I') ShowMessageBox("條碼關別的代碼為空白 !"_b5, mtError, mbOK);
    return {};
  }
  try {
    Query office;
    office.SetSQL("Select * From `VYR01R` Where `Code` = :iCode");
    office.ParamByName("iCode").SetAsString(officeCode);
    office.Open();
    if (!office.IsEmpty()) return PaymentText(office, kind == 'I' ? "Ink" : "RCode");
    if (kind != 'A') ShowMessageBox("在 VYR01R 找不到 "_b5 + officeCode + " 關別代碼 !"_b5, mtError, mbOK);
  } catch (const DbError&) {
    if (kind != 'A') ShowMessageBox("無法開啟 VYR01R 資料庫 !"_b5, mtError, mbOK);
    return {};
  }
  return kind == 'R' ? "R????" : std::string();
}

std::array<std::string, 4> DutyPaymentBarcodes(TDateTime endDate, double taxTot, bool hasTaxTot,
                                               const std::string& collectionCode, const std::string& dutyNo) {
  std::array<std::string, 4> codes;
  codes[0] = FormatDateText("eemmdd", endDate) + (taxTot > 20000 ? "6AX" : "6AW");
  codes[1] = collectionCode + dutyNo;
  // The amount is paid in whole dollars; a fraction would put a point into
  // the bank's barcode.
  const std::string amount = hasTaxTot ? std::to_string(RoundHalfAway(taxTot)) : std::string();
  const std::string padded = "0000000000" + amount;
  // The 0 after "611R" keeps index 4 free for the check character. The last ten characters of the
  // padded text give a fixed length: 12345 becomes "611R00000012345", and a missing amount ten
  // zeros.
  std::string third = "611R0" + padded.substr(padded.size() - 10);
  // The check is computed while that 0 is still in place, and it covers the first two texts too,
  // so it has to come after both are complete.
  third[4] = Mod36CheckChar(codes[0] + codes[1] + third);
  codes[2] = third;
  codes[3] = codes[1];
  return codes;
}

std::vector<std::string> FillTaxLinesMemo(const std::string& qty, const std::vector<DutyTaxAmount>& taxes,
                                          int width, int minimum) {
  static const std::string kImportPrefix = "進口推"_b5;
  static const std::string kImport = "進口"_b5;
  static const std::string kBusinessTax = "營業稅"_b5;
  std::vector<std::string> memo;
  if (!qty.empty()) memo.push_back("總件數："_b5 + qty);
  std::string businessTax;
  bool hasBusinessTax = false;
  for (const DutyTaxAmount& tax : taxes) {
    std::string name = tax.Name;
    if (name.starts_with(kImportPrefix)) name.erase(0, kImport.size());
    const std::string amount = DutyAmountText(tax.Amount);
    const int used = Big5ByteLength(name) + Big5ByteLength(amount);
    // With width 31 a line has 27 bytes: a 6-byte name and a 5-byte amount take 11 and leave 16
    // blanks between them. Above 27 a single blank separates the two and the line runs over.
    const std::string line =
        used > width - 4 ? name + " " + amount : name + SpaceString(width - 4 - used) + amount;
    if (name.starts_with(kBusinessTax)) {
      businessTax = line;
      hasBusinessTax = true;
    } else {
      memo.push_back(line);
    }
  }
  if (hasBusinessTax) {
    // Blank lines fill the memo to minimum + 1 lines: with minimum 8, three lines grow to nine and
    // the tax becomes the tenth. A longer memo skips this, because resize would cut its lines.
    if (static_cast<int>(memo.size()) <= minimum) memo.resize(static_cast<std::size_t>(minimum) + 1);
    memo.push_back(businessTax);
  }
  return memo;
}

DutyPaymentLoad LoadDutyPaymentData(const DutyPaymentRequest& request, DutyPaymentData& data) {
  data = {};
  bool found = false;
  try {
    Query notice(request.Database);
    notice.SetSQL("Select * From `EDIH5110` Where `AppNo` = :iAppNo and `EDIType` = :iType");
    notice.ParamByName("iAppNo").SetAsString(request.AppNo);
    notice.ParamByName("iType").SetAsString("5110");
    notice.Open();
    for (notice.First(); !notice.Eof() && !found; notice.Next()) {
      if (!IsNoticeRow(notice, request)) continue;
      // Set before the fields are read, this ends the loop at the first matching row; the handler
      // below takes it back when a read fails part way, the tax lines included.
      found = true;
      data.AppNo = PaymentText(notice, "AppNo");
      data.DeclNo = PaymentText(notice, "DeclNo");
      data.DutyPayName = PaymentText(notice, "DutyPayName");
      data.DutyBan = PaymentText(notice, "DutyBan");
      data.BrokerBox = Big5LeftChars(PaymentText(notice, "BrokerBox"), 3);
      data.DutyNo = PaymentText(notice, "DutyNo");
      data.ExamineMark = PaymentText(notice, "ExamineCode") == "EMN" ? "Y" : "N";
      data.EndDate = PaymentDate(notice, "EndDate");
      data.IssueDate = PaymentDate(notice, "SendDateTime");
      data.ImportDate = PaymentDate(notice, "ImportDate");
      data.AccountID = PaymentText(notice, "AccountID");
      data.MAWB = PaymentText(notice, "MAWB");
      data.ReferenceOID = PaymentText(notice, "ReferenceOID");
      data.ContractDOC2 = PaymentText(notice, "ContractDOC2");
      data.TaxTotText = PaymentAmount(notice, "TaxTot");
      data.TaxBasisText = PaymentAmount(notice, "TaxBasis");

      const std::string agency = PaymentText(notice, "AgencyID");
      // The office code is the second and third byte of the agency: "ABC" looks up "BC". Kind 'A'
      // stays silent because the first two bytes of AppNo get a second try below, which reports
      // its own failure.
      if (!agency.empty()) data.CollectionCode = LookUpOfficeCode(FirstBytes(agency, 1, 2), 'A');
      const std::string office = FirstBytes(data.AppNo, 0, 2);
      // An office without a collection code was named to the user already;
      // its "R????" is printed under the payment barcode, which then cannot
      // be drawn, and the rest of the certificate is printed as usual.
      if (data.CollectionCode.empty()) data.CollectionCode = LookUpOfficeCode(office, 'R');
      if (!office.empty()) data.StampName = LookUpOfficeCode(office, 'I');

      Field* total = notice.FindField("TaxTot");
      Field* endDate = notice.FindField("EndDate");
      const bool hasTotal = total && !total->IsNull();
      data.Barcodes =
          DutyPaymentBarcodes(endDate && !endDate->IsNull() ? endDate->AsDateTime() : 0,
                              hasTotal ? total->AsFloat() : 0, hasTotal, data.CollectionCode, data.DutyNo);

      const std::string accountRID = PaymentText(notice, "AccountRID");
      if (!accountRID.empty()) {
        data.AccountNo = accountRID;
        data.AccountName = LookUpAccountName(accountRID);
      } else {
        CustomsOfficeRow customs;
        ReadCustomsOffice("", FirstBytes(data.DeclNo, 0, 2), customs);
        data.AccountNo = customs.AccountNo;
        data.AccountName = customs.AccountName;
      }
      const std::string qty = PaymentText(notice, "Qty");
      FillTaxMemos(data, qty, ReadPaymentTaxes(request));
    }
  } catch (const DbError&) {
    found = false;
  }
  if (!found) {
    // The certificate is still produced, with empty fields and the tax
    // lines the key finds.
    data = {};
    ShowMessageBox("找不到報單號碼 "_b5 + request.AppNo + " 的資料 !"_b5, mtError, mbOK);
    data.ExamineMark = "N";
    try {
      // No package count is known here, so the memos start with the taxes. If this read fails too,
      // they stay empty.
      FillTaxMemos(data, {}, ReadPaymentTaxes(request));
    } catch (const DbError&) {
    }
    return DutyPaymentLoad::NoticeMissing;
  }
  return DutyPaymentLoad::Ready;
}

void MarkDutyPaymentPrinted(const DutyPaymentRequest& request) {
  try {
    Table notice("EDIH5110", request.Database);
    // The filter narrows by AppNo alone; the rest of the key and the message type are tested row
    // by row. Only the first match is marked, and without a match nothing is written.
    notice.SetSqlFilter("`AppNo` = :iAppNo", {{"iAppNo", Variant(request.AppNo)}});
    notice.Open();
    for (notice.First(); !notice.Eof(); notice.Next()) {
      if (!IsNoticeRow(notice, request) || PaymentText(notice, "EDIType") != "5110") continue;
      PostPrintedMark(notice);
      return;
    }
  } catch (const DbError&) {
    // The certificate stays unmarked; it was printed all the same.
  }
}

}  // namespace vyr
