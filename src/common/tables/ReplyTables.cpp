/*
 * Builds the definitions of the DX, DXN and DXM reply tables and hands them to the caller's
 * catalogue. Each definition starts in ReplyTable, which lays down the key columns and the
 * ByReading index; the other builders then append shared column groups and their own columns, and
 * return the definition by value. A column may stand only once in a table, so a builder has to
 * know which columns the chosen key has already brought. A head table and its line tables are
 * built with the same key, so that the rows of one reply can be matched on it.
 */
#include "common/tables/ReplyTables.h"

#include <string>
#include <utility>

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

using K = FieldKind;

enum class ReplyKey { Message, Declaration, MessageTime };

// The key columns of a reply table.
TableDef ReplyTable(const char* name, ReplyKey key) {
  TableDef def;
  def.Name = name;
  // There is no default case: an enumerator added to ReplyKey without a case here would yield a
  // table that has a name but neither key columns nor an index.
  switch (key) {
    case ReplyKey::Message:
      def.Field("MsgID", K::String, 20).Field("SNo", K::String, 10);
      def.Index("ByReading", "MsgID;SNo");
      break;
    case ReplyKey::Declaration:
      def.Field("DeclNo", K::String, 14).Field("SendDateTime", K::DateTime, 0);
      // SEQ closes the index so that two replies for one declaration with the same SendDateTime
      // can still be told apart.
      def.Field("SEQ", K::SmallInt, 0);
      def.Index("ByReading", "DeclNo;SendDateTime;SEQ");
      break;
    case ReplyKey::MessageTime:
      // Shares MsgID with the Message key but has no SNo; the sending time and SEQ take its place.
      def.Field("MsgID", K::String, 20).Field("SendDateTime", K::DateTime, 0);
      def.Field("SEQ", K::SmallInt, 0);
      def.Index("ByReading", "MsgID;SendDateTime;SEQ");
      break;
  }
  return def;
}

// The columns every head table carries.
void HeadColumns(TableDef& def) {
  def.Field("XMLType", K::String, 10)
      .Field("IssueDate", K::Date)
      .Field("IssueTime", K::Time)
      .Field("OPName", K::String, 10)
      .Field("XMLFileName", K::String, 100)
      .Field("LastRCVTime", K::DateTime);
}

// Both columns are 255 wide, so a longer text has to be split over the two.
void ContentColumns(TableDef& def) {
  def.Field("Content1", K::String, 255).Field("Content2", K::String, 255);
}

TableDef CertificateReplyTable() {
  TableDef def = ReplyTable("DX1021st", ReplyKey::Message);
  HeadColumns(def);
  def.Field("StateCode", K::String, 10)
      .Field("ProcessNo", K::String, 18)
      .Field("ValidateCode", K::String, 10)
      .Field("NameCode", K::String, 5)
      .Field("ContactOffice", K::String, 60)
      .Field("DocumentID", K::String, 35)
      .Field("AppCode", K::String, 10);
  ContentColumns(def);
  return def;
}

TableDef PermitReplyTable() {
  TableDef def = ReplyTable("DX2021st", ReplyKey::Message);
  HeadColumns(def);
  def.Field("IssuedDate", K::Date)
      .Field("AddDOC", K::String, 35)
      .Field("LPCODate", K::Date)
      .Field("AddCode", K::String, 10)
      .Field("ProcessNo", K::String, 18)
      .Field("NameCode", K::String, 5)
      .Field("FunCode", K::String, 5)
      .Field("ExitDate", K::Date)
      .Field("AddDeclID", K::String, 35)
      .Field("AppCode", K::String, 10)
      .Field("AgentID", K::String, 20)
      .Field("AppID", K::String, 20);
  ContentColumns(def);
  return def;
}

// The inspection (DX302…), quarantine (DX402…) and food (DX602…) replies:
// message-keyed rows that also carry the declaration's key.
void DeclarationColumns(TableDef& def) {
  // Fits only a table keyed by ReplyKey::Message. The Declaration key already defines these three
  // columns and the MessageTime key defines two of them, so adding them there would repeat a
  // column.
  def.Field("DeclNo", K::String, 14).Field("SendDateTime", K::DateTime).Field("SEQ", K::SmallInt);
}

TableDef ItemReplyHead(const char* name) {
  TableDef def = ReplyTable(name, ReplyKey::Message);
  DeclarationColumns(def);
  HeadColumns(def);
  def.Field("FunCode", K::String, 5)
      .Field("NameCode", K::String, 5)
      .Field("BoxNo", K::String, 10)
      .Field("AddDOC", K::String, 35)
      .Field("AppCode", K::String, 10)
      .Field("AgentID", K::String, 20)
      .Field("AgentType", K::String, 10)
      .Field("NoticeNo", K::String, 35)
      .Field("ProcessNo", K::String, 18)
      .Field("ContactID", K::String, 10)
      .Field("DeclDate", K::Date)
      .Field("SplitID", K::String, 35)
      .Field("Arrival", K::String, 10);
  return def;
}

// The two flags choose the columns after ItemNo. With errors false and content true, a row holds
// the keys, ItemNo and the two content columns; with errors true and content false, ErrorCode
// stands in place of the content.
TableDef ItemReplyLines(const char* name, bool errors, bool content) {
  TableDef def = ReplyTable(name, ReplyKey::Message);
  DeclarationColumns(def);
  def.Field("ItemNo", K::Integer);
  if (errors) def.Field("ErrorCode", K::String, 10);
  if (content) ContentColumns(def);
  return def;
}

// Brings the head and content columns itself, so a caller adds only what its key leaves out:
// DeclNo for DX9021st, MsgID for DXN9021st.
void FeeNoticeColumns(TableDef& def) {
  HeadColumns(def);
  def.Field("ContactID", K::String, 10)
      .Field("NameCode", K::String, 5)
      .Field("PeriodCode", K::String, 10)
      .Field("SamplingDate", K::Date)
      .Field("AcceptDate", K::Date)
      .Field("AcceptTime", K::Time)
      .Field("FunCode", K::String, 5)
      .Field("ProcessNo", K::String, 18)
      .Field("BoxNo", K::String, 10)
      .Field("PaymentAmount", K::Float)
      .Field("ReferenceID", K::String, 35)
      .Field("AddDOC", K::String, 35)
      .Field("CurrentCode", K::String, 10)
      .Field("AgencyID", K::String, 10)
      .Field("AppCode", K::String, 10)
      .Field("AgentID", K::String, 20)
      .Field("AppID", K::String, 20);
  ContentColumns(def);
}

TableDef FeeNoticeTable() {
  TableDef def = ReplyTable("DX9021st", ReplyKey::Message);
  def.Field("DeclNo", K::String, 14);
  FeeNoticeColumns(def);
  return def;
}

TableDef DeclarationFeeNoticeTable() {
  TableDef def = ReplyTable("DXN9021st", ReplyKey::Declaration);
  def.Field("MsgID", K::String, 20);
  FeeNoticeColumns(def);
  return def;
}

// The agency notice: its head, its statuses, its goods items and their
// statuses.
TableDef AgencyNoticeHead(const char* name, ReplyKey key) {
  TableDef def = ReplyTable(name, key);
  // Adds whichever identifier the key lacks, so that a head row names both message and
  // declaration. The two conditional expressions must change together, since the width belongs to
  // the name: MsgID is 20 wide and DeclNo 14, the same widths ReplyTable gives them as keys.
  def.Field(key == ReplyKey::Declaration ? "MsgID" : "DeclNo", K::String,
            key == ReplyKey::Declaration ? 20 : 14);
  HeadColumns(def);
  def.Field("ContactID", K::String, 10)
      .Field("AcceptDate", K::Date)
      .Field("AcceptTime", K::Time)
      .Field("FunCode", K::String, 5)
      .Field("ProcessNo", K::String, 18)
      .Field("BoxNo", K::String, 10)
      .Field("AddDOC", K::String, 35)
      .Field("Remarks", K::String, 255)
      .Field("AgencyID", K::String, 10)
      .Field("AppCode", K::String, 10)
      .Field("AgentID", K::String, 20)
      .Field("AppID", K::String, 20);
  ContentColumns(def);
  return def;
}

TableDef AgencyNoticeLines(const char* name, ReplyKey key, bool item, bool status) {
  TableDef def = ReplyTable(name, key);
  if (item) def.Field("ItemNo", K::Integer).Field("DOCItemNo", K::Integer);
  // A status row carries just the NameCode; a row without status carries the content texts
  // instead, never both.
  if (status)
    def.Field("NameCode", K::String, 5);
  else
    ContentColumns(def);
  return def;
}

// The head of a format-error notice; the declaration-keyed table names the
// message, the others the declaration.
TableDef FormatErrorHead(const char* name, ReplyKey key) {
  TableDef def = ReplyTable(name, key);
  // The MessageTime key takes the else branch too, because it already contains MsgID and lacks
  // DeclNo.
  if (key == ReplyKey::Declaration)
    def.Field("MsgID", K::String, 20);
  else
    def.Field("DeclNo", K::String, 14);
  HeadColumns(def);
  def.Field("ReferenceID", K::String, 40).Field("ContactID", K::String, 10).Field("MsgUUID", K::String, 40);
  // One column of the same width under two names: OrgXMLType in the table keyed by message and
  // time, TypeCode in the other two.
  def.Field(key == ReplyKey::MessageTime ? "OrgXMLType" : "TypeCode", K::String, 10);
  return def;
}

TableDef FormatErrorLines(const char* name, ReplyKey key) {
  TableDef def = ReplyTable(name, key);
  def.Field("ErrorCode", K::String, 10);
  ContentColumns(def);
  return def;
}

}  // namespace

void RegisterReplyTables(Catalogue& catalogue) {
  catalogue.Add(CertificateReplyTable());
  catalogue.Add(PermitReplyTable());
  for (const char* kind : {"302", "402", "602"}) {
    const std::string head = std::string("DX") + kind;
    // Quarantine keeps its content texts in another table than the other two kinds. DX3022nd and
    // DX6022nd have them beside ItemNo and their 3rd tables hold only the error code, while
    // DX4022nd has ItemNo alone and DX4023rd has both error code and content.
    const bool quarantine = head == "DX402";
    catalogue.Add(ItemReplyHead((head + "1st").c_str()));
    catalogue.Add(ItemReplyLines((head + "2nd").c_str(), false, !quarantine));
    catalogue.Add(ItemReplyLines((head + "3rd").c_str(), true, quarantine));
  }
  catalogue.Add(FeeNoticeTable());
  catalogue.Add(DeclarationFeeNoticeTable());
  // The pair deduces const char* for both names although the literals differ in length, which lets
  // the two entries share one list. For DX901 the loop adds DX9011st to DX9014th: head, statuses,
  // items and item statuses.
  for (const auto& [prefix, key] :
       {std::pair{"DX901", ReplyKey::Message}, std::pair{"DXN901", ReplyKey::Declaration}}) {
    const std::string head = prefix;
    catalogue.Add(AgencyNoticeHead((head + "1st").c_str(), key));
    catalogue.Add(AgencyNoticeLines((head + "2nd").c_str(), key, false, true));
    catalogue.Add(AgencyNoticeLines((head + "3rd").c_str(), key, true, false));
    catalogue.Add(AgencyNoticeLines((head + "4th").c_str(), key, true, true));
  }
  // The format-error notice exists once per ReplyKey. Head and lines of a pair must be given the
  // same key, or the lines could not be looked up by the columns of their head.
  catalogue.Add(FormatErrorHead("DX9031st", ReplyKey::Message));
  catalogue.Add(FormatErrorLines("DX9032nd", ReplyKey::Message));
  catalogue.Add(FormatErrorHead("DXM9031st", ReplyKey::MessageTime));
  catalogue.Add(FormatErrorLines("DXM9032nd", ReplyKey::MessageTime));
  catalogue.Add(FormatErrorHead("DXN9031st", ReplyKey::Declaration));
  catalogue.Add(FormatErrorLines("DXN9032nd", ReplyKey::Declaration));
}

}  // namespace vyr
