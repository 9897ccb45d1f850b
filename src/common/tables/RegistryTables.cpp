/*
 * Describes the two registry tables for the catalogue and, separately, finds out which of their
 * optional columns the main database really has. Registration only records the wanted layout;
 * detection asks the engine for the existing columns and leaves the answers as flags in Global for
 * other code to consult. The flags are a snapshot, so detection has to run once the main database
 * can be found, and again if its tables change.
 */
#include "common/tables/RegistryTables.h"

#include <utility>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

namespace vyr {

namespace {

using K = FieldKind;

// The folder and name widths come from the header's constants, which other tables copying these
// values share. The widths of the optional text columns are tied to DetectRegistryColumns:
// narrowing InvoiceNo below 20 here, for example, would make its flag stay off even in a newly
// created table.
TableDef FileMgrDefinition() {
  TableDef def;
  def.Name = "FileMgr";
  def.Field("FilePath", K::String, kRegistryFolderWidth, true)
      .Field("FileName", K::String, kRegistryNameWidth, true)
      .Field("OPName", K::String, 8, true)
      .Field("IEType", K::String, 1)
      .Field("Customer", K::String, 8)
      .Field("CreateDate", K::Date)
      .Field("AppType", K::String, 2)
      .Field("AppNo", K::String, kRegistryDeclNoWidth)
      .Field("AppDate", K::Date)
      .Field("OKDate", K::Date)
      .Field("IEDate", K::Date)
      .Field("AppWay", K::String, 3)
      .Field("BrokerBox", K::String, 4)
      .Field("BrokerID", K::String, 5)
      .Field("VCode", K::String, 12)
      .Field("Flights", K::String, 12)
      .Field("Times", K::Integer)
      .Field("Note", K::String, 40)
      .Field("Description", K::String, 40)
      .Field("Stock", K::String, 8)
      .Field("TotalQTY", K::Integer)
      .Field("TotalQTYUnit", K::String, 6)
      .Field("InvoiceNo", K::String, 20)
      .Field("Consignee", K::String, 40)
      .Field("Country", K::String, 5)
      .Field("Port", K::String, 5)
      .Field("OrderNo", K::String, 12)
      .Field("Shipper", K::String, 10)
      .Field("CustomNo", K::String, 15)
      .Field("SeaAir", K::String, 1)
      .Field("ToDoList", K::Memo)
      .Field("TaxAmount", K::Float)
      .Field("ImportDate", K::Date)
      .Field("NetWeight", K::Float)
      .Field("GrossWeight", K::Float)
      .Field("ContainerNo", K::Integer)
      .Field("F10Value", K::String, 120)
      .Field("MAWBNo", K::String, 16)
      .Field("HAWBNo", K::String, 16)
      .Field("SONo", K::String, 4)
      .Field("Registration", K::String, 6)
      .Field("ManifestNo", K::String, 4)
      .Field("Status", K::String, 2)
      .Field("SendDate", K::Date)
      .Field("EDIPrinted", K::String, 1)
      .Field("VYRMTimes", K::Integer)
      .Field("Origin", K::String, 2)
      .Field("FileSize", K::Integer)
      .Field("ItemNo", K::Integer)
      .Field("PAKGNo", K::Integer)
      .Field("Note1", K::String, 8)
      .Field("Note2", K::String, 8)
      .Field("Note3", K::String, 8)
      .Field("Note4", K::String, 8)
      .Field("Note5", K::String, 8)
      // A row is one operator's entry of a data file.
      .PrimaryKey("FilePath;FileName;OPName")
      .Index("CustomerKey", "Customer;FileName", true)
      .Index("AppDateKey", "AppDate", true, true)
      .Index("CreateDateKey", "CreateDate", true, true)
      .Index("FileNameKey", "FileName", true)
      .Index("OKDateKey", "OKDate;FileName", true, true)
      .Index("OPKey", "OPName;FileName", true)
      .Index("IETypeKey", "IEType;FileName", true)
      .Index("AppNoKey", "AppNo", true, true);
  return def;
}

// No primary key is declared, and the index on DeclNo serves the lookup, so one declaration can
// have several rows. DeclNo holds 14, which fits "AA  1512345678" but not the slashed form
// "AA/15/123/45678" with its 15 characters that FileMgr.AppNo has room for.
TableDef EDIBaseDefinition() {
  TableDef def;
  def.Name = "EDIBase";
  def.Field("DeclNo", K::String, 14)
      .Field("EDIType", K::String, 5)
      .Field("IsXMLEDI", K::String, 1)
      .Field("Customer", K::String, 8)
      .Field("OPName", K::String, 8)
      .Field("MsgFunc", K::String, 3)
      .Field("BrokerID", K::String, 4)
      .Field("SubBrokerID", K::String, 1)
      .Field("IEType", K::String, 1)
      .Field("DeclType", K::String, 2)
      .Field("SeaAir", K::String, 1)
      .Field("Status", K::String, 2)
      .Field("IsSend", K::String, 1)
      .Field("AppWay", K::String, 3)
      .Field("Registration", K::String, 6)
      .Field("SONo", K::String, 4)
      .Field("ManifestNo", K::String, 4)
      .Field("CustomNo", K::String, 15)
      .Field("OrderNo", K::String, 12)
      .Field("MAWBNo", K::String, 16)
      .Field("HAWBNo", K::String, 16)
      .Field("DeclDate", K::Date)
      .Field("DBDFilePath", K::String, kRegistryFolderWidth)
      .Field("DBDFileName", K::String, kRegistryNameWidth)
      .Field("RCVDateTime", K::DateTime)
      .Field("LastMsg", K::String, 10)
      .Field("RCVBytes", K::Integer)
      .Field("LastRCVTime", K::Time)
      .Index("ByDeclNo", "DeclNo");
  return def;
}

// A column counts when present and, for text, at least minWidth bytes wide
// (0: any width).
// The columns as the engine reports them (the widths the table really has,
// not those of the catalogue).
bool HasColumn(const std::vector<ColumnInfo>& columns, const char* name, int minWidth = 0) {
  for (const ColumnInfo& column : columns) {
    // Only the column of this name decides the result; the others are passed over.
    if (!SameName(column.Def.Name, name)) continue;
    const FieldDef& field = column.Def;
    // The width matters only for a String column that reports one: a size of 0 counts as wide
    // enough, and so does any other kind. With minWidth 20, a String of 12 is refused, while a
    // String of 30 or a Memo is accepted.
    return minWidth == 0 || field.Kind != FieldKind::String || field.Size == 0 || field.Size >= minWidth;
  }
  return false;
}

}  // namespace

void RegisterRegistryTables(Catalogue& catalogue) {
  catalogue.Add(FileMgrDefinition());
  catalogue.Add(EDIBaseDefinition());
}

// Failures are not reported to the caller: a DbError ends the detection quietly, and whatever has
// not been established by then counts as absent.
void DetectRegistryColumns() {
  // Cleared before anything can fail, since the early returns below would otherwise leave the
  // flags of an earlier run in force.
  Global.FileMgrHas = {};
  Global.EDIBaseHas = {};
  std::shared_ptr<Database> db;
  try {
    db = FindDatabase("");
  } catch (const DbError&) {
    return;
  }
  // A database that is not found may also show as a null pointer instead of an exception; both end
  // with all flags off.
  if (!db) return;
  // One handler covers both tables. An error while reading FileMgr also skips EDIBase, whereas an
  // error while reading EDIBase keeps the FileMgr flags already set.
  try {
    if (db->TableExists("FileMgr")) {
      const std::vector<ColumnInfo> t = db->Conn().Columns(db->Describe("FileMgr").Name);
      FileMgrColumnFlags& f = Global.FileMgrHas;
      // The widths asked for here and below equal those in FileMgrDefinition, so a text column
      // that exists but is narrower, as in an older table, is treated as missing.
      f.InvoiceNo = HasColumn(t, "InvoiceNo", 20);
      f.Consignee = HasColumn(t, "Consignee", 40);
      f.Country = HasColumn(t, "Country", 5);
      f.Port = HasColumn(t, "Port", 5);
      f.OrderNo = HasColumn(t, "OrderNo", 12);
      f.Shipper = HasColumn(t, "Shipper", 10);
      f.CustomNo = HasColumn(t, "CustomNo", 15);
      f.SeaAir = HasColumn(t, "SeaAir", 1);
      // Numbers and dates are checked for presence only, as a width has no meaning for them.
      f.TaxAmount = HasColumn(t, "TaxAmount");
      f.ImportDate = HasColumn(t, "ImportDate");
      f.NetWeight = HasColumn(t, "NetWeight");
      f.GrossWeight = HasColumn(t, "GrossWeight");
      f.ContainerNo = HasColumn(t, "ContainerNo");
      f.MAWBNo = HasColumn(t, "MAWBNo", 16);
      f.HAWBNo = HasColumn(t, "HAWBNo", 16);
      f.SONo = HasColumn(t, "SONo", 4);
      f.Registration = HasColumn(t, "Registration", 6);
      f.ManifestNo = HasColumn(t, "ManifestNo", 4);
      f.Status = HasColumn(t, "Status", 2);
      f.SendDate = HasColumn(t, "SendDate");
      f.Origin = HasColumn(t, "Origin", 2);
      f.FileSize = HasColumn(t, "FileSize");
      f.ItemNo = HasColumn(t, "ItemNo");
      f.PAKGNo = HasColumn(t, "PAKGNo");
      // The array counts from 0 and the columns from 1, so Note[0] stands for Note1. A width of 1
      // is enough here, although the definition gives these columns 8.
      for (std::size_t i = 0; i < f.Note.size(); ++i)
        f.Note[i] = HasColumn(t, ("Note" + std::to_string(i + 1)).c_str(), 1);
    }
    // Checked on its own, so a database without FileMgr still gets its EDIBase flags.
    if (db->TableExists("EDIBase")) {
      const std::vector<ColumnInfo> t = db->Conn().Columns(db->Describe("EDIBase").Name);
      EDIBaseColumnFlags& e = Global.EDIBaseHas;
      // No width is passed for this table, so presence alone counts: a CustomNo of 10 sets the
      // flag here but would not do so for FileMgr, which asks for 15.
      e.CustomNo = HasColumn(t, "CustomNo");
      e.OrderNo = HasColumn(t, "OrderNo");
      e.SONo = HasColumn(t, "SONo");
      e.Registration = HasColumn(t, "Registration");
      e.ManifestNo = HasColumn(t, "ManifestNo");
      e.MAWBNo = HasColumn(t, "MAWBNo");
      e.HAWBNo = HasColumn(t, "HAWBNo");
    }
  } catch (const DbError&) {
  }
}

}  // namespace vyr
