#include "shell/upgrade/RebuildDefinitions.h"

#include <algorithm>

namespace vyr {

namespace {

using K = FieldKind;

TableDef CompanyDefinition() {
  TableDef def;
  def.Name = "Company";
  const struct {
    const char* Name;
    int Size;
  } texts[] = {{"Name", 40},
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
               {"BrokerBox", 4},
               {"BrokerName", 8},
               {"BrokerID", 5},
               {"AEONo", 20},
               {"BusinessID", 8},
               {"TaxNo", 10},
               {"PostageID", 8},
               {"PostageName", 30},
               {"HealthInsuranceID", 10},
               {"LaborInsuranceID", 10},
               {"Note", 50},
               {"ShortName", 12},
               {"UserID", 10},
               {"Password", 10},
               {"SendBox", 10},
               {"ReceiveBox", 10},
               {"SenderID", 39},
               {"SenderCode", 4},
               {"ReceiverID", 39},
               {"ReceiverCode", 4},
               {"Code", 8},
               {"CName", 40},
               {"EMail", 50},
               {"EDIPath", 60}};
  for (const auto& text : texts) def.Field(text.Name, K::String, text.Size);
  def.Field("AYear", K::Integer);
  for (const char* sequence : {"ASEQ", "ASEQEnd", "ISEQ", "ISEQEnd", "ESEQ", "ESEQEnd"})
    def.Field(sequence, K::String, 5);
  return def;
}

TableDef FileMgrDefinition(int customerCodeWidth) {
  TableDef def;
  def.Name = "FileMgr";
  def.Field("FilePath", K::String, 64, true)
      .Field("FileName", K::String, 30, true)
      .Field("OPName", K::String, 8, true)
      .Field("IEType", K::String, 1)
      .Field("Customer", K::String, customerCodeWidth)
      .Field("CreateDate", K::Date)
      .Field("AppType", K::String, 2)
      .Field("AppNo", K::String, 14)
      .Field("AppDate", K::Date)
      .Field("OKDate", K::Date)
      .Field("IEDate", K::Date)
      .Field("AppWay", K::String, 2)
      .Field("BrokerBox", K::String, 4)
      .Field("BrokerID", K::String, 5)
      .Field("VCode", K::String, 12)
      .Field("Flights", K::String, 12)
      .Field("Times", K::Integer)
      .Field("Note", K::String, 40)
      .Field("ToDoList", K::Memo)
      .Field("Description", K::String, 40)
      .Field("Stock", K::String, 8)
      .Field("TotalQTY", K::Integer)
      .Field("TotalQTYUnit", K::String, 6)
      .Field("InvoiceNo", K::String, 20)
      .Field("Consignee", K::String, 40)
      .Field("Country", K::String, 5)
      .Field("Port", K::String, 5)
      .Field("Shipper", K::String, 10)
      .Field("CustomNo", K::String, 15)
      .Field("OrderNo", K::String, 12)
      .Field("SeaAir", K::String, 1)
      .Field("TaxAmount", K::Float)
      .Field("ImportDate", K::Date)
      .Field("EDIPrinted", K::String, 1)
      .Field("VYRMTimes", K::Integer)
      .Field("NetWeight", K::Float)
      .Field("GrossWeight", K::Float)
      .Field("ContainerNo", K::Integer)
      .Field("MAWBNo", K::String, 16)
      .Field("HAWBNo", K::String, 16)
      .Field("SONo", K::String, 4)
      .Field("Registration", K::String, 6)
      .Field("ManifestNo", K::String, 4)
      .Field("Status", K::String, 2)
      .Field("SendDate", K::Date)
      .Field("Origin", K::String, 2)
      .Field("FileSize", K::Integer)
      .Field("ItemNo", K::Integer)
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

TableDef FirmDefinition() {
  TableDef def;
  def.Name = "TWCO";
  def.Field("Code", K::String, 10, true)
      .Field("CName", K::String, 70)
      .Field("CAddress", K::Memo)
      .Field("EName", K::String, 70)
      .Field("EAddress", K::Memo)
      .Field("BanOf", K::String, 3)
      .Field("BusinessCode", K::String, 12)
      .Field("BrokerID", K::String, 5)
      .Field("AEONo", K::String, 20)
      .Field("Payment", K::String, 1)
      .Field("PaymentID", K::String, 8)
      .Field("DOCID", K::String, 12)
      .Field("Term", K::String, 3)
      .Field("BankBox", K::String, 14)
      .Field("BossName", K::String, 30)
      .Field("BossID", K::String, 10)
      .Field("TalkerMan", K::String, 8)
      .Field("TelNo", K::String, 20)
      .Field("FaxNo", K::String, 20)
      .Field("TaxNo", K::String, 10)
      .Field("AppointNo", K::String, 16)
      .Field("CondenseNo", K::String, 10)
      .Field("EMail", K::String, 60)
      .Field("Customer", K::String, 10)
      .Field("StartDate", K::Date)
      .Field("EndDate", K::Date)
      .Field("AppointBox", K::String, 80)
      .Field("ZipCode", K::String, 5)
      .Field("ZAddress", K::Memo)
      .Field("X401DOCNo", K::String, 10)
      .Field("Note", K::Memo)
      .Field("PAppointNo", K::String, 16)
      .Field("PStartDate", K::Date)
      .Field("PEndDate", K::Date)
      .Field("PAppointBox", K::String, 80)
      .Field("CodeNo", K::String, 8)
      .Field("ForSea", K::String, 1)
      .Field("ForAir", K::String, 1)
      .Field("IDNo", K::String, 8)
      .Field("BankName", K::String, 60)
      .Field("BankID", K::String, 20);
  for (const char* date : {"NX101", "NX201", "NX301", "NX3DN", "NX3AX", "NX401", "NX501", "NX601", "NX603"})
    def.Field(date, K::Date);
  def.PrimaryKey("Code");
  return def;
}

}  // namespace

TableDef RebuildDefinition(int kind, int customerCodeWidth) {
  TableDef def;
  switch (kind) {
    case 0: return CompanyDefinition();
    case 1: return FileMgrDefinition(customerCodeWidth);
    case 2: return FirmDefinition();
    case 3:
      def.Name = "Transfer";
      def.Field("OPName", K::String, 8, true)
          .Field("CName", K::String, 8, true)
          .Field("FilePath", K::String, 64)
          .Field("ExtName", K::String, 12)
          .Field("DataPath", K::String, 64)
          .PrimaryKey("OPName;CName");
      return def;
    case 4:
      def.Name = "Customer";
      def.Field("Code", K::String, customerCodeWidth, true)
          .Field("CName", K::String, 40)
          .Field("User", K::Memo)
          .Field("ToDoList", K::Memo)
          .PrimaryKey("Code");
      return def;
    case 5:
      def.Name = "Qty2NetW";
      def.Field("QtyUnit", K::String, 8, true).Field("Weight", K::Float).Field("Note", K::String, 20);
      return def.PrimaryKey("QtyUnit");
    case 6:
      def.Name = "SayUnits";
      def.Field("Unit", K::String, 8, true).Field("FullUnit", K::String, 30).Field("Note", K::String, 30);
      return def.PrimaryKey("Unit");
    case 7:
      def.Name = "Complex";
      def.Field("Unit", K::String, 6, true).Field("CUnit", K::String, 6).Field("Note", K::String, 30);
      return def.PrimaryKey("Unit");
    case 8:
      def.Name = "ExpMsg";
      def.Field("Code", K::String, 6, true)
          .Field("CName", K::String, 40)
          .Field("FilePath", K::String, 64)
          .Field("FileSpec", K::String, 30)
          .Field("DTXName", K::String, 64);
      return def.PrimaryKey("Code");
    case 9:
      def.Name = "ExpApp";
      def.Field("Code", K::String, 6, true)
          .Field("RecName", K::String, 2, true)
          .Field("SEQ", K::SmallInt, 0, true)
          .Field("CName", K::String, 30, true)
          .Field("Length", K::SmallInt)
          .Field("Attribute", K::String, 1)
          .Field("FixString", K::String, 40)
          .Field("Type", K::String, 1)
          .Field("FieldNo", K::Integer)
          .Field("LineNo", K::SmallInt)
          .Field("StartPos", K::SmallInt)
          .Field("Width", K::SmallInt)
          .Field("Part", K::String, 1)
          .Field("Dec", K::SmallInt);
      return def.PrimaryKey("Code;RecName;SEQ;CName");
    default: return def;
  }
}

TableDef MergeWithStored(TableDef target, const TableDef& stored) {
  for (FieldDef& field : target.Fields) {
    const FieldDef* old = stored.FindField(field.Name);
    if (!old) continue;
    field.Name = old->Name;
    if (field.Kind == FieldKind::String && old->Kind == FieldKind::String)
      field.Size = std::max(field.Size, old->Size);
  }
  for (const FieldDef& old : stored.Fields) {
    if (target.FindField(old.Name)) continue;
    FieldDef kept = old;
    kept.Required = false;
    target.Fields.push_back(kept);
  }
  for (const IndexDef& index : stored.Indexes) {
    if (index.Primary || target.FindIndex(index.Name)) continue;
    bool complete = true;
    for (const std::string& name : SplitFieldList(index.Fields))
      complete = complete && target.FindField(name);
    if (complete) target.Indexes.push_back(index);
  }
  return target;
}

}  // namespace vyr
