// The duty-payment certificate of a single-window duty notice (EDIH5110 with
// its tax lines EDIB5110): the texts of the four copies, the office codes of
// the payment barcodes, the barcode texts with their check character, and
// the mark that the certificate was printed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/system/DateTime.h"

namespace vyr {

// The notice a certificate is printed from: its key and the database that
// holds it ("" the main one).
struct DutyPaymentRequest {
  std::string AppNo;
  TDateTime SendDateTime = 0;
  std::string RCVRefNo;
  std::string Database;
};

struct DutyPaymentData {
  std::string AppNo, DeclNo, DutyPayName, DutyBan, BrokerBox, DutyNo, ExamineMark;
  std::string EndDate, IssueDate, ImportDate, AccountID;
  std::string MAWB, ReferenceOID, ContractDOC2;
  std::string TaxTotText, TaxBasisText;
  std::string AccountNo, AccountName;  // the treasury account of copy 3
  std::string CollectionCode, StampName;
  // Barcodes 1 to 4 (the fourth repeats the second).
  std::array<std::string, 4> Barcodes{};
  // The tax lines of the four copies, a text a line.
  std::array<std::vector<std::string>, 4> TaxMemos{};
};

enum class DutyPaymentLoad {
  Ready,
  NoticeMissing,  // after "找不到報單號碼 ... 的資料 !": the fields are empty
};

// Reads the notice, its tax lines and the office look-ups into the data.
// Either result is printed; the messages went to the user already.
DutyPaymentLoad LoadDutyPaymentData(const DutyPaymentRequest& request, DutyPaymentData& data);

// The code of a customs office in VYR01R of the main database by kind: 'A'
// and 'R' its collection code (RCode), 'I' the name of its stamp picture
// (Ink). A code missing from the table gives "R????" for kind 'R' and an
// empty text otherwise; kinds 'R' and 'I' tell the user why (missing code,
// missing row, unreadable table), kind 'A' stays silent.
std::string LookUpOfficeCode(const std::string& officeCode, char kind);

// The texts of barcodes 1 to 4: the due date as "eemmdd" with "6AX" above
// an amount of 20000 ("6AW" up to it); collection code and notice number;
// "611R", the modulo-36 check character of all three and the amount in ten
// digits; barcode 2 again.
std::array<std::string, 4> DutyPaymentBarcodes(TDateTime endDate, double taxTot, bool hasTaxTot,
                                               const std::string& collectionCode, const std::string& dutyNo);

struct DutyTaxAmount {
  std::string Name;  // the tax's name in VYR19, Big5
  double Amount = 0;
};

// The tax lines of one copy, width bytes less 4 a line: the number of
// packages first, then each tax with its amount right-aligned (after one
// blank when they do not fit). The business tax comes last, on line
// minimum + 2 unless the other lines reach further.
std::vector<std::string> FillTaxLinesMemo(const std::string& qty, const std::vector<DutyTaxAmount>& taxes,
                                          int width, int minimum);

// Sets Printed on the notice; a failure leaves it unmarked without a word.
void MarkDutyPaymentPrinted(const DutyPaymentRequest& request);

}  // namespace vyr
