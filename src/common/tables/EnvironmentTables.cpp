/*
 * Builds the definitions of the tables VYRPSW, XFTPID and Company and hands them to the catalogue.
 * Each one is put together in a local TableDef by Field calls giving name, kind and width, and is
 * returned by value, so the builders share no state. A fourth argument of true marks a column that
 * must be filled. Loops over name lists add the long runs of columns of one kind.
 */
#include "common/tables/EnvironmentTables.h"

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

TableDef UserTable() {
  TableDef def;
  def.Name = "VYRPSW";
  // ID is the whole key, so a user has one row, and it is the only column here that must be
  // filled.
  def.Field("ID", FieldKind::String, 20, true)
      .Field("OPName", FieldKind::String, 20)
      // Wide enough for a salted password hash in its text form.
      .Field("Password", FieldKind::String, 128);
  // Each name becomes a Boolean column of its own, between Password and Note.
  for (const char* right : {"Supervisor", "CanUpdate", "CanUpdateEDI", "CanDelete", "CanAgent", "CanDBMgr",
                            "CanDBase", "CanTable", "CanLIB", "CanDTX", "CanPrint", "CanPrintDB", "CanEDI",
                            "CanExport", "CanImport", "CanHelp"})
    def.Field(right, FieldKind::Boolean);
  def.Field("Note", FieldKind::String, 60)
      .Field("Option", FieldKind::Memo)
      .Field("ATeam", FieldKind::String, 4)
      .Field("TeamStr", FieldKind::String, 26)
      .Field("SetDate", FieldKind::Date)
      .Field("LastDate", FieldKind::Date)
      .Field("Days", FieldKind::Integer)
      .Field("VANID", FieldKind::String, 20)
      .Field("DeclCode", FieldKind::String, 10)
      .Field("SNo", FieldKind::String, 10)
      .Field("DeclYear", FieldKind::String, 4)
      .PrimaryKey("ID");
  return def;
}

// One row per VAN or partner account; the key is the one the start-up
// upgrade gives older tables (a firm may hold several accounts of a VAN).
TableDef VanAccountTable() {
  TableDef def;
  def.Name = "XFTPID";
  // The three key columns count together: two rows may share VAN and XMode as long as CName
  // differs, while a second row equal in all three breaks the key.
  def.Field("VAN", FieldKind::String, 2, true)
      .Field("XMode", FieldKind::String, 10, true)
      .Field("CName", FieldKind::String, 60, true)
      .Field("LoginID", FieldKind::String, 20)
      .Field("Password", FieldKind::String, 40)
      .Field("SendID", FieldKind::String, 30)
      .Field("RecvID", FieldKind::String, 30)
      .Field("Host", FieldKind::String, 80)
      .Field("Port", FieldKind::Integer)
      .Field("Note", FieldKind::String, 50)
      .Field("RX", FieldKind::String, 1)
      .Field("TX", FieldKind::String, 1)
      .PrimaryKey("VAN;XMode;CName");
  return def;
}

// The own company's rows, in the structure the start-up upgrade rebuilds an
// old table to.
TableDef CompanyTable() {
  TableDef def;
  def.Name = "Company";
  // Only names and widths are listed, because the loop below makes every entry a String column; a
  // column of another kind is added outside this list, as AYear is.
  const struct {
    const char* Name;
    int Size;
  } texts[] = {{"Name", 80},
               {"NameE", 40},
               {"Address", 50},
               {"AddressE", 50},
               {"TelNo", 20},
               {"FaxNo", 20},
               {"ZipCode", 5},
               {"Leader", 8},
               {"LeaderE", 20},
               {"LeaderIDNo", 10},
               {"LeaderTelNo", 20},
               {"BrokerBox", 20},
               {"BrokerName", 8},
               {"BrokerID", 5},
               {"AEONo", 20},
               {"BusinessID", 10},
               {"TaxNo", 10},
               {"PostageID", 8},
               {"PostageName", 30},
               {"HealthInsuranceID", 10},
               {"LaborInsuranceID", 10},
               {"Note", 50},
               {"ShortName", 20},
               {"UserID", 10},
               {"Password", 10},
               {"SendBox", 10},
               {"ReceiveBox", 10},
               {"SenderID", 39},
               {"SenderCode", 4},
               {"ReceiverID", 39},
               {"ReceiverCode", 4},
               {"Code", 8},
               {"CName", 60},
               {"EMail", 50},
               {"EDIPath", 255}};
  for (const auto& text : texts) def.Field(text.Name, FieldKind::String, text.Size);
  def.Field("AYear", FieldKind::Integer);
  // Texts of five characters, not integers: a value such as 00042 keeps its leading zeros, which a
  // number would lose.
  for (const char* sequence : {"ASEQ", "ASEQEnd", "ISEQ", "ISEQEnd", "ESEQ", "ESEQEnd"})
    def.Field(sequence, FieldKind::String, 5);
  // Unlike the two tables above, this one has neither a key nor a required column, so the
  // definition does not limit it to one row.
  return def;
}

}  // namespace

void RegisterEnvironmentTables(Catalogue& catalogue) {
  catalogue.Add(UserTable());
  catalogue.Add(VanAccountTable());
  catalogue.Add(CompanyTable());
}

}  // namespace vyr
