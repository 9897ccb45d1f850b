/*
 * Describes three pairs of tables, each a notice table and a table of its detail rows: containers
 * for a release, tax lines for a duty notice. Small functions build one TableDef each, and the
 * register function adds them to the catalogue, notice before details. A detail row is tied to its
 * notice only by equal values in shared columns, so AppNo, SendDateTime and RCVRefNo have the same
 * kind and width in all six tables and must be changed together.
 */
#include "common/tables/CustomsReplyTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

using K = FieldKind;

TableDef ReleaseNoticeTable() {
  TableDef def;
  def.Name = "EDIH5204";
  def.Field("AppNo", K::String, 14).Field("SendDateTime", K::DateTime).Field("RCVRefNo", K::String, 14);
  // Each of the three quantities has a unit column of its own, so they can't be added or compared
  // without looking at the units. Printed is a one-character string here but a Boolean in both
  // duty notice tables.
  def.Field("EDIType", K::String, 5)
      .Field("ReleaseDate", K::DateTime)
      .Field("BrokerID", K::String, 4)
      .Field("Releaser", K::String, 7)
      .Field("IEMan", K::String, 14)
      .Field("IEManCode", K::String, 3)
      .Field("IEManName", K::String, 35)
      .Field("Carrier", K::String, 7)
      .Field("LocPos", K::String, 8)
      .Field("ObjPos", K::String, 8)
      .Field("IEType", K::String, 1)
      .Field("AppType", K::String, 2)
      .Field("ReleaseType", K::String, 1)
      .Field("AppWay", K::String, 2)
      .Field("ReleaseStatus", K::String, 1)
      .Field("ReleaseMStatus", K::String, 1)
      .Field("STN", K::String, 3)
      .Field("CPN", K::String, 3)
      .Field("EMN", K::String, 3)
      .Field("URD", K::String, 3)
      .Field("ReleaseText", K::String, 35)
      .Field("QTY_D", K::Float)
      .Field("Unit_D", K::String, 3)
      .Field("QTY_R", K::Float)
      .Field("Unit_R", K::String, 3)
      .Field("QTY_N", K::Float)
      .Field("Unit_N", K::String, 3)
      .Field("Remarks", K::Memo)
      .Field("ExportNo", K::String, 14)
      .Field("AWBNo", K::String, 16)
      .Field("AWBRefNo", K::String, 16)
      .Field("VCode", K::String, 7)
      .Field("Flight", K::String, 12)
      .Field("CCCode", K::String, 11)
      .Field("EPDocNo", K::String, 14)
      .Field("TaxAppNo", K::String, 14)
      .Field("GrossWeight", K::Float)
      .Field("Printed", K::String, 1);
  // The same declaration may have several notices, provided that the time or the reference number
  // differs.
  def.PrimaryKey("AppNo;SendDateTime;RCVRefNo");
  return def;
}

TableDef ReleaseContainerTable() {
  TableDef def;
  def.Name = "EDIB5204";
  def.Field("AppNo", K::String, 14).Field("SendDateTime", K::DateTime).Field("RCVRefNo", K::String, 14);
  def.Field("Container", K::String, 12).Field("Status", K::String, 3).Field("Condition", K::String, 4);
  // The notice's three key columns plus Container: a release with two containers has one row in
  // EDIH5204 and two here, and the same container can't stand twice under one notice.
  def.PrimaryKey("AppNo;SendDateTime;RCVRefNo;Container");
  return def;
}

TableDef DutyNoticeTable() {
  TableDef def;
  def.Name = "MH5110";
  def.Field("AppNo", K::String, 14).Field("SendDateTime", K::DateTime);
  def.Field("RCVRefNo", K::String, 14)
      .Field("DutyNo", K::String, 14)
      .Field("BrokerBox", K::String, 6)
      .Field("IE", K::String, 1)
      .Field("DutyBan", K::String, 14)
      .Field("DutyIdentifyNo", K::String, 3)
      .Field("DutyPayName", K::String, 70)
      .Field("EndDate", K::Date)
      .Field("FlightNo", K::String, 7)
      .Field("TaxTot", K::Float)
      .Field("MAWB", K::String, 16)
      .Field("HAWB", K::String, 16)
      .Field("IssueReason", K::String, 3)
      .Field("ImportDate", K::Date)
      .Field("ExportDate", K::Date)
      .Field("Qty", K::Integer)
      .Field("QtyUnit", K::String, 3)
      .Field("CCCCode", K::String, 11)
      .Field("FOBPrice", K::Float)
      .Field("TaxBasis", K::Float)
      .Field("ExamineCode", K::String, 3)
      .Field("CustomAccount", K::String, 14)
      .Field("Printed", K::Boolean);
  // RCVRefNo is stored but is not in the key, so two notices with the same AppNo and SendDateTime
  // can't both be kept, even if their reference numbers differ.
  def.PrimaryKey("AppNo;SendDateTime");
  return def;
}

// The tax lines keep their order and have no key of their own: a notice's
// lines are replaced as a whole when it is read again.
TableDef DutyTaxLineTable() {
  TableDef def;
  def.Name = "MB5110";
  def.Field("AppNo", K::String, 14)
      .Field("SendDateTime", K::DateTime)
      .Field("RCVRefNo", K::String, 14)
      .Field("TaxCode", K::String, 3)
      .Field("TaxAmt", K::Float);
  // Covers the notice's key columns but can't be a primary key: a notice with three taxes has
  // three rows here with the same two values.
  def.Index("ByNotice", "AppNo;SendDateTime");
  return def;
}

// The single-window duty notices, which the customs' own programs deliver
// into the database; this program only reads them and sets Printed. IE and
// IssueReason serve the duty list's type filter and its grid.
TableDef SingleWindowDutyNoticeTable() {
  TableDef def;
  def.Name = "EDIH5110";
  // Much like MH5110 but not column for column: Qty is text here and an integer there, and MAWB
  // takes 35 characters instead of 16. Code that handles both must allow for this.
  def.Field("AppNo", K::String, 14)
      .Field("SendDateTime", K::DateTime)
      .Field("EDIType", K::String, 4)
      .Field("RCVRefNo", K::String, 14)
      .Field("DeclNo", K::String, 14)
      .Field("AgencyID", K::String, 8)
      .Field("DutyPayName", K::String, 70)
      .Field("DutyBan", K::String, 14)
      .Field("BrokerBox", K::String, 6)
      .Field("DutyNo", K::String, 14)
      .Field("IE", K::String, 1)
      .Field("IssueReason", K::String, 3)
      .Field("EndDate", K::Date)
      .Field("ImportDate", K::Date)
      .Field("TaxTot", K::Float)
      .Field("TaxBasis", K::Float)
      .Field("Qty", K::String, 16)
      .Field("MAWB", K::String, 35)
      .Field("ReferenceOID", K::String, 35)
      .Field("ContractDOC2", K::String, 35)
      .Field("AccountID", K::String, 14)
      .Field("AccountRID", K::String, 20)
      .Field("ExamineCode", K::String, 3)
      .Field("Printed", K::Boolean);
  // Wider than the key of MH5110: notices of one declaration and time can stand side by side if
  // EDIType or RCVRefNo differs.
  def.PrimaryKey("AppNo;SendDateTime;EDIType;RCVRefNo");
  return def;
}

TableDef SingleWindowDutyTaxLineTable() {
  TableDef def;
  def.Name = "EDIB5110";
  def.Field("AppNo", K::String, 14)
      .Field("SendDateTime", K::DateTime)
      .Field("RCVRefNo", K::String, 14)
      .Field("TaxCode", K::String, 3)
      .Field("TaxAmt", K::Float);
  // RCVRefNo is needed here, unlike in MB5110, since two single-window notices may share AppNo and
  // SendDateTime. The lines have no EDIType column, so the link to the notice ends at these three.
  def.Index("ByNotice", "AppNo;SendDateTime;RCVRefNo");
  return def;
}

}  // namespace

void RegisterCustomsReplyTables(Catalogue& catalogue) {
  catalogue.Add(ReleaseNoticeTable());
  catalogue.Add(ReleaseContainerTable());
  catalogue.Add(DutyNoticeTable());
  catalogue.Add(DutyTaxLineTable());
  catalogue.Add(SingleWindowDutyNoticeTable());
  catalogue.Add(SingleWindowDutyTaxLineTable());
}

}  // namespace vyr
