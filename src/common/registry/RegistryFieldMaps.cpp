/*
 * Translates between the registry's column names and the header's field numbers, in both
 * directions. Each function builds its table anew on every call from the role numbers and column
 * flags in Global, so changed settings take effect at once. The two tables are separate lists and
 * not mirror images: Stock, Port and Consignee are only in the second, and Country takes its
 * number from a different role in each. A new column therefore has to be considered in both.
 */
#include "common/registry/RegistryFieldMaps.h"

#include <vector>

#include "common/Global.h"
#include "platform/db/FieldDefs.h"

namespace vyr {

namespace {

// A row of either table. With Applies false the row is passed over as if it were not listed.
struct ColumnField {
  const char* Column;
  int Field;
  bool Applies;
};

// A note column without a field number gives -1, which can never equal the positive number
// EntryNoToFileMgrField looks for.
int NoteField(int i) {
  const int field = Global.FileMgrNoteField[static_cast<std::size_t>(i)];
  return field > 0 ? field : -1;
}

std::string NoteName(int i) { return "Note" + std::to_string(i + 1); }

}  // namespace

int FileMgrFieldToEntryNo(const std::string& columnName) {
  const RoleFieldNumbers& r = Global.Roles;
  const FileMgrColumnFlags& has = Global.FileMgrHas;
  // The type comes from Global here, while EntryNoToFileMgrField takes it from its caller.
  const bool notExport = Global.IEType != "E";
  const std::vector<ColumnField> map{
      {"AppDate", r.EY[23], true},
      {"AppNo", r.EY[39], true},
      {"CreateDate", r.EZ[76], true},
      {"IEDate", r.EY[96], true},
      {"AppType", r.EY[27], true},
      {"TotalQTY", r.EY[42], true},
      {"TotalQTYUnit", r.EZ[4], true},
      {"AppWay", r.EY[36], true},
      {"BrokerBox", r.EY[83], true},
      {"BrokerID", r.EY[84], true},
      {"Flights", r.EY[94], true},
      {"VCode", r.EY[95], true},
      {"OPName", r.EZ[93], true},
      {"Note", 10890, true},
      {"InvoiceNo", r.EZ[47], has.InvoiceNo},
      {"OrderNo", r.EZ[61], has.OrderNo},
      {"Note1", NoteField(0), has.Note[0]},
      {"Note2", NoteField(1), has.Note[1]},
      {"Note3", NoteField(2), has.Note[2]},
      {"Note4", NoteField(3), has.Note[3]},
      {"Note5", NoteField(4), has.Note[4]},
      {"Shipper", r.EZ[77], has.Shipper},
      {"Customer", r.EY[93], r.EY[93] > 0},
      {"CustomNo", r.EZ[92], has.CustomNo},
      {"Country", r.EY[85], has.Country},
      {"Origin", 16049, has.Origin},
      {"MAWBNo", r.EY[88], has.MAWBNo},
      {"HAWBNo", r.EY[89], has.HAWBNo},
      {"SONo", 11138, has.SONo},
      {"Registration", 16005, has.Registration},
      {"NetWeight", r.EY[47], has.NetWeight},
      {"GrossWeight", r.EZ[62] > 0 ? r.EZ[62] : 16068, has.GrossWeight},
      {"ContainerNo", r.EZ[66], has.ContainerNo},
      {"SendDate", 10868, has.SendDate},
      {"ManifestNo", 16009, has.ManifestNo && notExport},
      {"TaxAmount", r.EY[62], has.TaxAmount && notExport},
      {"ImportDate", r.EY[37], has.ImportDate && notExport},
  };
  for (const ColumnField& entry : map) {
    // The first applicable row of that name decides, and a role number of 0 or less is returned as
    // -1, the same answer as for an unknown column.
    if (entry.Applies && SameName(columnName, entry.Column)) return entry.Field > 0 ? entry.Field : -1;
  }
  return -1;
}

FileMgrFieldOfEntry EntryNoToFileMgrField(int entryNo, const std::string& ieType) {
  FileMgrFieldOfEntry result;
  // Roles that are not set may hold 0 in the table below, so such a number must not reach the
  // comparison.
  if (entryNo <= 0) return result;
  const RoleFieldNumbers& r = Global.Roles;
  const FileMgrColumnFlags& has = Global.FileMgrHas;
  const bool notExport = ieType != "E";
  const std::vector<ColumnField> map{
      {"AppDate", r.EY[23], true},
      {"AppType", r.EY[27], true},
      {"AppWay", r.EY[36], true},
      {"AppNo", r.EY[39], true},
      {"TotalQTY", r.EY[42], true},
      {"BrokerBox", r.EY[83], true},
      {"BrokerID", r.EY[84], true},
      {"Customer", r.EY[93], true},
      {"Flights", r.EY[94], true},
      {"VCode", r.EY[95], true},
      {"IEDate", r.EY[96], true},
      {"Stock", r.EZ[2], true},
      {"TotalQTYUnit", r.EZ[4], true},
      {"Note", 10890, true},
      {"Country", r.EZ[58], has.Country},
      {"Origin", 16049, has.Origin},
      {"Port", 16052, has.Port},
      {"InvoiceNo", r.EZ[47], has.InvoiceNo},
      {"Consignee", r.EZ[55], has.Consignee},
      {"OrderNo", r.EZ[61], has.OrderNo},
      {"CreateDate", r.EZ[76], true},
      {"Shipper", r.EZ[77], has.Shipper},
      {"CustomNo", r.EZ[92], has.CustomNo},
      {"MAWBNo", r.EY[88], has.MAWBNo},
      {"HAWBNo", r.EY[89], has.HAWBNo},
      {"SONo", 11138, has.SONo},
      {"Registration", 16005, has.Registration},
      {"OPName", r.EZ[93], true},
      {"NetWeight", r.EY[47], has.NetWeight},
      {"ContainerNo", r.EZ[66], has.ContainerNo},
      {"SendDate", 10868, has.SendDate},
      {"Note1", NoteField(0), has.Note[0]},
      {"Note2", NoteField(1), has.Note[1]},
      {"Note3", NoteField(2), has.Note[2]},
      {"Note4", NoteField(3), has.Note[3]},
      {"Note5", NoteField(4), has.Note[4]},
      {"ManifestNo", 16009, has.ManifestNo && notExport},
      {"TaxAmount", r.EY[62], has.TaxAmount && notExport},
      {"ImportDate", r.EY[37], has.ImportDate && notExport},
  };
  // When several columns share a number, the first in the table wins, so the order of the rows
  // matters.
  for (const ColumnField& entry : map) {
    if (entry.Applies && entry.Field == entryNo) {
      result.Column = entry.Column;
      break;
    }
  }
  // Overrides what the table found. The fixed number counts only while the role has none: with
  // EZ[62] at 0, 16068 gives GrossWeight; with EZ[62] at 500, 500 does and 16068 does not.
  if (has.GrossWeight && (entryNo == r.EZ[62] || (entryNo == 16068 && r.EZ[62] <= 0)))
    result.Column = "GrossWeight";
  // A note column can share its number with another column. If Note2 is set to the number of
  // InvoiceNo, Column is InvoiceNo and NoteColumn is Note2. With several such notes the last one
  // stays.
  for (int i = 0; i < 5; ++i) {
    const std::string note = NoteName(i);
    if (has.Note[static_cast<std::size_t>(i)] && NoteField(i) == entryNo && result.Column != note)
      result.NoteColumn = note;
  }
  return result;
}

}  // namespace vyr
