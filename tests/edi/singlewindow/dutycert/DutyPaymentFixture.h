// The duty-payment certificate's tests: the catalogued tables in a fresh main
// database with one single-window duty notice of three tax lines, the
// customs office of its number with a collection code and a treasury
// account, and the tax names.
#pragma once

#include <string>

#include "common/WorkTables.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {

// The notice and its tax lines share this number and kPaymentTime, and tests load the certificate
// by that pair. Its first two characters, AA, are the office code that SetUp puts into VYR01R.
inline const std::string kPaymentAppNo = "AA  BB12345678";
inline const TDateTime kPaymentTime = 45350.5;  // 2024-02-28 12:00

class DutyPaymentTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // The tables must exist before the first Open below.
    db->CreateCataloguedTables();
    using namespace literals;
    Table notice("EDIH5110");
    notice.Open();
    notice.Append();
    notice.FieldByName("AppNo").SetAsString(kPaymentAppNo);
    notice.FieldByName("SendDateTime").SetAsDateTime(kPaymentTime);
    notice.FieldByName("EDIType").SetAsString("5110");
    notice.FieldByName("DeclNo").SetAsString("CCXX");
    notice.FieldByName("DutyPayName").SetAsString("ACME TRADING CO LTD");
    notice.FieldByName("DutyBan").SetAsString("12345678");
    notice.FieldByName("BrokerBox").SetAsString("A123X");
    notice.FieldByName("DutyNo").SetAsString("ABC1234567");
    // The certificate prints the year less 1911, so this date appears as 113/03/05.
    notice.FieldByName("EndDate").SetAsDateTime(EncodeDate(2024, 3, 5));
    notice.FieldByName("ImportDate").SetAsDateTime(EncodeDate(2024, 2, 20));
    // Equals the sum of the three tax lines, 1000 + 34 + 200. The PDF test looks for it as $1,234
    // and at the end of a barcode, so change them together.
    notice.FieldByName("TaxTot").SetAsFloat(1234);
    notice.FieldByName("TaxBasis").SetAsFloat(56789);
    notice.FieldByName("Qty").SetAsString("12");
    // This and ContractDOC2 make two bill lines. ReferenceOID is left unset so that a test can add
    // the third with SetNotice.
    notice.FieldByName("MAWB").SetAsString("MAWB0001");
    notice.FieldByName("ContractDOC2").SetAsString("CDOC0002");
    notice.FieldByName("AccountID").SetAsString("ACC77");
    notice.FieldByName("ExamineCode").SetAsString("EMN");
    notice.Post();
    for (const auto& [code, amount] :
         {std::pair{"A10", 1000.0}, std::pair{"B21", 34.0}, std::pair{"B40", 200.0}}) {
      TaxLine(code, amount);
    }
    AppendCodeRow("VYR19", "A10", "進口稅"_b5);
    AppendCodeRow("VYR19", "B21", "推廣貿易服務費"_b5);
    AppendCodeRow("VYR19", "B40", "營業稅"_b5);
    Table offices("VYR01R");
    offices.Open();
    offices.Append();
    offices.FieldByName("Code").SetAsString("AA");
    // Stands before the notice number in the barcode K1ABC1234567.
    offices.FieldByName("RCode").SetAsString("K1");
    // The stamp's picture is looked for under this name; the PDF test saves it as STAMPAA.BMP.
    offices.FieldByName("Ink").SetAsString("STAMPAA");
    offices.Post();
    Table accounts("VYR01");
    accounts.Open();
    accounts.Append();
    accounts.FieldByName("Code").SetAsString("CC");
    accounts.FieldByName("AccountNo").SetAsString("TREAS001");
    accounts.FieldByName("AccountName").SetAsString("CUSTOMS CC");
    accounts.Post();
  }

  // Adds one line under the notice's key. TaxTot is not adjusted, so a test that adds a line has
  // to set it itself.
  static void TaxLine(const char* code, double amount) {
    Table lines("EDIB5110");
    lines.Open();
    lines.Append();
    lines.FieldByName("AppNo").SetAsString(kPaymentAppNo);
    lines.FieldByName("SendDateTime").SetAsDateTime(kPaymentTime);
    lines.FieldByName("TaxCode").SetAsString(code);
    lines.FieldByName("TaxAmt").SetAsFloat(amount);
    lines.Post();
  }

  // Sets one column of the notice.
  static void SetNotice(const char* column, const std::string& value) {
    Table notice("EDIH5110");
    notice.Open();
    // The fixture holds one notice, so the first row is the one to change. Call this before
    // loading the certificate data, which is read from the table at that time.
    notice.First();
    notice.Edit();
    notice.FieldByName(column).SetAsString(value);
    notice.Post();
  }
};

}  // namespace vyr::test
