#include "common/tables/FirmTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

using K = FieldKind;

// VANID is left out on purpose: a database keeps rows per VAN account only
// when its administrator added a VANID column of 10 characters, and the
// catalogue's widths override what a table reports.
TableDef DomesticFirms() {
  TableDef def{"TWCO", {}, {}};
  def.Field("Code", K::String, 10, true)
      .Field("Customer", K::String, 10)
      .Field("CName", K::String, 70)
      .Field("CAddress", K::Memo)
      .Field("EName", K::String, 70)
      .Field("EAddress", K::Memo)
      .Field("BrokerID", K::String, 5)
      .Field("AEONo", K::String, 20)
      .Field("PaymentID", K::String, 8)
      .Field("BusinessCode", K::String, 12)
      .Field("BanOf", K::String, 3)
      .Field("Payment", K::String, 1)
      // The start-up rebuilds a firm table whose case number is not 12 wide.
      .Field("DOCID", K::String, 12)
      .Field("Term", K::String, 3)
      .Field("BankBox", K::String, 14)
      .Field("BankName", K::String, 60)
      .Field("BankID", K::String, 20)
      .Field("BossName", K::String, 30)
      .Field("BossID", K::String, 10)
      .Field("TalkerMan", K::String, 8)
      .Field("TelNo", K::String, 20)
      .Field("FaxNo", K::String, 20)
      .Field("TaxNo", K::String, 10)
      .Field("AppointNo", K::String, 16)
      .Field("StartDate", K::Date)
      .Field("EndDate", K::Date)
      .Field("CondenseNo", K::String, 10)
      .Field("EMail", K::String, 60)
      .Field("Note", K::Memo)
      .Field("IDNo", K::String, 8)
      .Field("AppointBox", K::String, 80)
      .Field("X401DOCNo", K::String, 10)
      .Field("ZipCode", K::String, 5)
      .Field("ZAddress", K::Memo)
      // The broker's own container-tracking number of the firm.
      .Field("Trace", K::String, 20)
      // The power of attorney being prepared for printing, beside the one in
      // force above, and the register number with its sea/air marks.
      .Field("PAppointNo", K::String, 16)
      .Field("PAppointBox", K::String, 80)
      .Field("PStartDate", K::Date)
      .Field("PEndDate", K::Date)
      .Field("CodeNo", K::String, 8)
      .Field("ForSea", K::String, 1)
      .Field("ForAir", K::String, 1);
  // Expiry dates of the single-window appointment letters.
  for (const char* date : {"NX101EDate", "NX201EDate", "NX301EDate", "NX3DNEDate", "NX3AXEDate", "NX401EDate",
                           "NX501EDate", "NX601EDate", "NX603EDate"})
    def.Field(date, K::Date);
  def.PrimaryKey("Code");
  return def;
}

TableDef ForeignFirms() {
  TableDef def{"UNCO", {}, {}};
  def.Field("Code", K::String, 8, true)
      .Field("EName", K::String, 70)
      .Field("EAddress", K::Memo)
      .Field("BusinessID", K::String, 8)
      .Field("BanOf", K::String, 3)
      .Field("CountryCode", K::String, 2)
      .Field("BrokerID", K::String, 5)
      .Field("AEONo", K::String, 20)
      .Field("ShipName", K::String, 70)
      .Field("ShipAddress", K::Memo)
      .Field("TalkerMan", K::String, 20)
      .Field("TelNo", K::String, 20)
      .Field("FaxNo", K::String, 20)
      .Field("EMail", K::String, 60)
      .Field("Note", K::Memo)
      .PrimaryKey("Code");
  return def;
}

}  // namespace

void RegisterFirmTables(Catalogue& catalogue) {
  catalogue.Add(DomesticFirms());
  catalogue.Add(ForeignFirms());
}

TableDef DomesticFirmTableDef(const std::string& name) {
  TableDef def = DomesticFirms();
  if (!name.empty()) def.Name = name;
  return def;
}

TableDef ForeignFirmTableDef(const std::string& name) {
  TableDef def = ForeignFirms();
  if (!name.empty()) def.Name = name;
  return def;
}

}  // namespace vyr
