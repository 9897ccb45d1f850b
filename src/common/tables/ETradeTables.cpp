#include "common/tables/ETradeTables.h"

#include "common/tables/RegistryTables.h"
#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

using K = FieldKind;

// One row per message number, written by the senders and updated by the
// reply readers. The data-file columns are as wide as the file registry's.
TableDef SendLogTable() {
  TableDef def;
  def.Name = "X000Base";
  def.Field("MsgID", K::String, 20, true)
      .Field("Times", K::SmallInt)
      .Field("SendStr", K::String, 10)
      .Field("AppNo", K::String, 14)
      .Field("IsXMLEDI", K::String, 1)
      .Field("XMode", K::String, kSendLogModeWidth)
      .Field("RXMode", K::String, 4)
      .Field("SendDate", K::Date)
      .Field("SendTime", K::Time)
      .Field("DBDFilePath", K::String, kRegistryFolderWidth)
      .Field("DBDFileName", K::String, kRegistryNameWidth)
      .Field("Description", K::String, 40)
      .Field("Customer", K::String, 10)
      .Field("VANID", K::String, 1)
      .Field("APUnit", K::String, 2)
      // "Y" approved, "YY" approved by the quarantine reply.
      .Field("Result", K::String, 2)
      .Field("Compare", K::String, 1)
      .Field("LastRCVTime", K::DateTime)
      .Field("ProcessNo", K::String, 18)
      .Field("XMLFileName", K::String, 64)
      .Field("AddFiles", K::Integer)
      .Field("Attach", K::Memo)
      .PrimaryKey("MsgID");
  return def;
}

// One row per reply read, never updated: the reply kind (XMode), the kind
// of the message it answers (OMode), the reply time and the reading's serial
// number.
TableDef ReplyHistoryTable() {
  TableDef def;
  def.Name = "X001Base";
  def.Field("MsgID", K::String, 20)
      .Field("XMode", K::String, kSendLogModeWidth)
      .Field("OMode", K::String, kSendLogModeWidth)
      .Field("AppNo", K::String, 14)
      .Field("RDate", K::Date)
      .Field("RTime", K::Time)
      .Field("SNo", K::String, 10)
      .Index("ByMsgID", "MsgID;SNo");
  return def;
}

TableDef PermitMemoTable() {
  TableDef def;
  def.Name = "X202Memo";
  def.Field("MsgID", K::String, 20, true)
      .Field("DOCType", K::String, 10)
      .Field("Authority", K::String, 10)
      .Field("ProcessingNo", K::String, 20)
      .PrimaryKey("MsgID");
  return def;
}

// The GTM accounts; FileMode is "DBD", "XML" or "INS" (insurance proposals).
TableDef GtmAccountTable() {
  TableDef def;
  def.Name = "GTMIDPSW";
  def.Field("CName", K::String, 60, true)
      .Field("LoginID", K::String, 20)
      // Left empty: the password lives in the owner-only settings store.
      .Field("Password", K::String, 40)
      .Field("SendPath", K::String, kRegistryFolderWidth)
      .Field("RecvPath", K::String, kRegistryFolderWidth)
      .Field("Note", K::String, 50)
      .Field("SendBANCode", K::String, 10)
      .Field("RecvBANCode", K::String, 10)
      .Field("RX", K::String, 1)
      .Field("TX", K::String, 1)
      .Field("FileMode", K::String, 3)
      .PrimaryKey("CName");
  return def;
}

// The single-window accounts of the VAN plug-in. The two password columns
// stay empty: the passwords live in the owner-only settings store.
TableDef SingleWindowAccountTable() {
  TableDef def;
  def.Name = "DXFTPID";
  def.Field("Code", K::String, 10, true)
      .Field("Name", K::String, 60)
      .Field("WhatMode", K::String, 3)
      .Field("Interactive", K::String, 1)
      .Field("VAN", K::String, 2)
      .Field("ServerIP1", K::String, 80)
      .Field("ServerIP2", K::String, 80)
      .Field("ServerIP3", K::String, 80)
      .Field("Port", K::String, 10)
      .Field("UserID", K::String, 30)
      .Field("UserPWD", K::String, 40)
      .Field("TVTXID", K::String, 30)
      .Field("TVRXID", K::String, 30)
      .Field("UVSendID", K::String, 30)
      .Field("UVSendQual", K::String, 10)
      .Field("UVCapID", K::String, 30)
      .Field("UVConverID", K::String, 30)
      .Field("PfxFileName", K::String, kRegistryFolderWidth)
      .Field("PfxPWD", K::String, 40)
      .Field("SendMode", K::String, 1)
      .Field("ReadMode", K::String, 1)
      .Field("Note", K::String, 60)
      .Field("BoxNo", K::String, 4)
      .Field("BrokerID", K::String, 5);
  for (const char* flag : {"XMLEDI", "eTrade", "VYRMF", "VYRXP", "ForSea", "ForAir"})
    def.Field(flag, K::String, 1);
  def.PrimaryKey("Code");
  return def;
}

// One row per line of a plug-in run's log; SEQ tells the lines of one second
// apart (1 to 500).
TableDef PlugInLogTable() {
  TableDef def;
  def.Name = "DXLog";
  def.Field("CDate", K::Date, 0, true)
      .Field("CTime", K::Time, 0, true)
      .Field("SEQ", K::SmallInt, 0, true)
      .Field("Type", K::String, 10)
      .Field("BoxNo", K::String, 4)
      .Field("Broker", K::String, 5)
      .Field("DeclNo", K::String, 20)
      .Field("XMLType", K::String, 10)
      .Field("Code", K::String, 10)
      .Field("Note", K::String, 255)
      .PrimaryKey("CDate;CTime;SEQ");
  return def;
}

// The agencies' query pages, one row per message kind. PSW is left empty:
// the log-in password lives in the owner-only settings store.
TableDef AgencySiteTable() {
  TableDef def;
  def.Name = "XIDPSW";
  def.Field("XID", K::String, kSendLogModeWidth, true)
      .Field("CName", K::String, 40)
      .Field("ID", K::String, 30)
      .Field("PSW", K::String, 30)
      .Field("URL", K::String, 255)
      .PrimaryKey("XID");
  return def;
}

}  // namespace

void RegisterETradeTables(Catalogue& catalogue) {
  catalogue.Add(PlugInLogTable());
  catalogue.Add(SingleWindowAccountTable());
  catalogue.Add(SendLogTable());
  catalogue.Add(ReplyHistoryTable());
  catalogue.Add(PermitMemoTable());
  catalogue.Add(GtmAccountTable());
  catalogue.Add(AgencySiteTable());
}

}  // namespace vyr
