// The duty-payment certificate and remittance request of one duty notice
// (MH5110 with its tax lines of MB5110): the printed texts, the seven tax
// columns, the page on plain A4 paper or on the customs' pre-printed form,
// and the mark that the certificate was printed.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/db/DataSet.h"
#include "platform/report/ReportDefinition.h"
#include "platform/system/DateTime.h"

namespace vyr {

struct DutyNoticeKey {
  std::string AppNo;
  TDateTime SendDateTime = 0;
};

struct CertificateTaxLine {
  std::string TaxCode, TaxText;
  double TaxAmt = 0;
};

// The seven tax columns: the names of columns 4 to 6 (empty unless a
// further tax took them, with the font size that fits the name) and the
// amounts of all seven ("$" and the whole amount).
struct DutyTaxColumns {
  std::array<std::string, 7> Names{};
  std::array<double, 7> NameSizes{};
  std::array<std::string, 7> Amounts{};
};

// A10/A19 go to column 1, B21/B22/B29 to 2, B51/B52/B59 to 3, B40/B49 to 7,
// any other code to the next free of 4, 5 and 6 (size 12 for a name of at
// most 12 bytes, else 9); a fourth further tax is not printed. A later line
// of a column replaces its amount.
DutyTaxColumns FillDutyTaxColumns(const std::vector<CertificateTaxLine>& lines);

// True when two reply times are the same to the second (a notice's key
// time read back from either engine).
bool SameDutyNoticeTime(TDateTime a, TDateTime b);
// Sets Printed on the current notice row; a refused post is cancelled
// without a word (the certificate was printed all the same).
void PostPrintedMark(DataSet& notice);
// The amounts of the duty certificates: "$" and the whole amount with
// thousands separators.
std::string DutyAmountText(double amount);
// The name of a tax code in VYR19 of the database ("" the main one); empty
// when the code is not there or the table cannot be read.
std::string DutyTaxName(const std::string& database, const std::string& taxCode);

// A customs office of VYR01 with its treasury account.
struct CustomsOfficeRow {
  std::string AccountNo, AccountName, Address, TelNo;
};
// The VYR01 row of the office code; false (and an empty row) when it is
// missing or the table cannot be read.
bool ReadCustomsOffice(const std::string& database, const std::string& code, CustomsOfficeRow& office);

struct DutyCertificateSheet {
  std::string AppNo, AppNoText, DutyNo, BrokerBox, IE, IEText, DutyBan, DutyIdentifyNo, DutyPayName;
  bool LatinPayName = false;  // no Big5 character: printed in a Latin face
  std::string EndDate, FlightNo, MAWB, HAWB, ImportDate, ExportDate, QtyText, QtyUnit, CCCCode;
  std::string FOBPriceText, TaxTotText, TaxBasisText, SendDate, ExamineText, CustomAccount;
  std::string IssueReason;
  // The customs office of the number (its first two characters) with its
  // account from VYR01; blank when the office is unknown.
  std::string OfficeCode, AccountName, Address, TelNo;
  DutyTaxColumns Taxes;
};

// Reads the notice of the database ("" the main one); false when there is
// no such notice (the caller prints an empty certificate then).
bool ReadDutyCertificateSheet(const std::string& database, const DutyNoticeKey& key,
                              DutyCertificateSheet& sheet);
// Marks the notice printed; a failure is ignored.
void MarkDutyNoticePrinted(const std::string& database, const DutyNoticeKey& key);

// The certificate on A4 (captions and notes printed), or the data only for
// the pre-printed form: 210 by 228.5 mm, its top and left margins given by
// the offsets of the settings (millimetres).
Report BuildDutyCertificateReport(const DutyCertificateSheet& sheet, bool preprinted,
                                  double horizontalOffset = 2, double verticalOffset = 18.5);

}  // namespace vyr
