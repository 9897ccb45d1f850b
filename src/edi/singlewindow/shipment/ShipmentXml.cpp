/*
 * Fills the tables of a data file from a shipment XML: header elements go into numbered entries,
 * and the goods of one delivery note, picked by index, become body rows. The XML reader keeps a
 * current element, so each successful Enter is paired with a Leave and values are looked up by
 * name inside that element. One writer serves both steps: it turns text into Big5, shapes it by
 * ShipmentMode and notes values with characters Big5 lacks. The order of the writes matters,
 * because added lines and units build on what an earlier write left in the same place.
 */
#include "edi/singlewindow/shipment/ShipmentXml.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "edi/singlewindow/messages/DXWorkSet.h"
#include "edi/singlewindow/replies/ReplyXml.h"
#include "formats/exchange/BodyFieldAttributes.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// How a value goes into its entry or field.
enum class ShipmentMode { Replace, AddLine, Unit, Number, Tariff, Date };

// Stands for a line break while a value is on its way: Value joins with it, and EntryValue turns
// it into CR LF for text and date entries.
constexpr const char* kShipmentRowBreak = "||";

// The "||"-separated parts of a value, found on character boundaries.
std::vector<std::string> SplitShipmentRows(const std::string& value) {
  // There is always at least one part: "A||B" gives "A" and "B", "A||" gives "A" and an empty
  // part, and an empty value gives one empty part. A plain byte search could cut a character in
  // two, since the second byte of a Big5 character can be "|".
  std::vector<std::string> rows;
  std::size_t start = 0;
  for (std::size_t at = Big5Find(value, kShipmentRowBreak); at != std::string::npos;
       at = Big5Find(value, kShipmentRowBreak, start)) {
    rows.push_back(value.substr(start, at - start));
    start = at + 2;
  }
  rows.push_back(value.substr(start));
  return rows;
}

std::string JoinShipmentLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// Keeps references to the work set, the XML and the reading, so all three must outlive it. Between
// StartRow and FinishRow the body table rests on the goods row in edit state after each field.
class ShipmentWriter {
 public:
  ShipmentWriter(DXWorkSet& run, ReplyXml& xml, ShipmentReading& reading)
      : run_(run), xml_(xml), reading_(reading) {}

  // The element's text in Big5, the lines of a value spread over several
  // lines joined by "||"; a value with characters outside Big5 is noted.
  std::string Value(const std::string& path, const std::string& name) {
    // The whole value is trimmed at both ends, but its single lines only on the right, so the
    // indentation of a second or later line survives.
    const std::string utf8 = Trim(xml_.Utf8Value(name));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
      const std::size_t end = utf8.find('\n', start);
      lines.push_back(
          TrimRight(utf8.substr(start, end == std::string::npos ? std::string::npos : end - start)));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? kShipmentRowBreak : "") + lines[i];
    const std::string big5 = Utf8ToBig5(joined);
    const std::string note = path + name + ": " + big5;
    // The test runs on the UTF-8 text, since the Big5 text no longer shows what was lost. The
    // search keeps a note from being listed twice: the header reads the shipper's ID for two
    // entries and would otherwise report it both times.
    if (!CodePointsOutsideBig5(joined).empty() &&
        std::find(reading_.ReplacedValues.begin(), reading_.ReplacedValues.end(), note) ==
            reading_.ReplacedValues.end())
      reading_.ReplacedValues.push_back(note);
    return big5;
  }

  void Entry(const std::string& path, const std::string& name, int entry, ShipmentMode mode) {
    EntryValue(entry, Value(path, name), mode);
  }

  void EntryValue(int entry, std::string value, ShipmentMode mode) {
    // An empty value never clears an entry; what the data file already holds there stays.
    if (value.empty() || !run_.EntryTable) return;
    Table& table = *run_.EntryTable;
    // The lines already present go on top and the new value below: "A" in the entry and "B" added
    // give "A", CR LF, "B". Going on as Replace also lets a "||" inside the new value become a
    // line break.
    if (mode == ShipmentMode::AddLine) {
      std::vector<std::string> present;
      ReadEntryLines(table, entry, present, true);
      if (!present.empty()) value = JoinShipmentLines(present) + "\r\n" + value;
      mode = ShipmentMode::Replace;
    }
    if (mode == ShipmentMode::Date) {
      TDateTime date = 0;
      // Only the first eight characters are parsed, so "20240315" becomes "2024/03/15" and a time
      // behind them is dropped. A text that does not parse is written unchanged.
      if (ParseDateText(value.substr(0, 8), date)) value = FormatDateTimeGeneral("yyyy/mm/dd", date);
    } else if (mode == ShipmentMode::Unit) {
      std::string prefix, unit;
      double number = 0;
      SplitNumberText(ReadEntryField(table, entry), prefix, number, unit);
      // The unit is put behind the number already in the entry: 120 and "KG" give "120KG". An old
      // unit is replaced, and without a number above 0 the unit stands alone.
      if (number > 0) value = FloatToPlainText(number) + value;
    }
    // The other modes skip this step; a Number entry is written just as the element gave it.
    if (mode == ShipmentMode::Replace || mode == ShipmentMode::Date)
      value = JoinShipmentLines(SplitShipmentRows(value));
    WriteEntryField(table, entry, value);
  }

  // Item field of the row being written (firstRow, in edit).
  void Field(const std::string& path, const std::string& name, int field, ShipmentMode mode) {
    FieldValue(field, Value(path, name), mode);
  }

  void FieldValue(int field, const std::string& value, ShipmentMode mode) {
    if (!run_.BodyTable) return;
    const int index = attributes_.IndexOfFieldNo(field);
    const std::string column = "F" + std::to_string(field);
    Table& body = *run_.BodyTable;
    // A field number without attributes, or a column the table does not have, is passed over
    // silently, so the attributes must be loaded before the first field.
    if (index < 0 || !body.FindField(column)) return;
    try {
      WriteField(body, index, column, value, mode);
    } catch (const DbError&) {
      // A value the table refuses is left out; the row goes on.
      if (body.State() != DataSetState::Browse) body.Cancel();
    }
    // Runs after a refused value too, so the next field again finds the goods row in edit.
    ReturnToFirstRow(body);
  }

  // Begins a goods row at the end of the table and needs an open body table. The row number is
  // right-aligned to four places in F1: 7 becomes three blanks and "7", while 10000 keeps its five
  // digits.
  void StartRow(int number) {
    Table& body = *run_.BodyTable;
    if (body.State() != DataSetState::Browse) body.Post();
    body.Append();
    std::string mark = std::to_string(number);
    if (mark.size() < 4) mark.insert(0, 4 - mark.size(), ' ');
    body.FieldByName("F1").SetAsString(mark);
    body.Post();
    // The row was appended last and is already posted, so the record count is its record number.
    firstRow_ = body.RecordCount();
    ReturnToFirstRow(body);
  }

  // The last field leaves the row in edit; this posts it.
  void FinishRow() {
    Table& body = *run_.BodyTable;
    if (body.State() != DataSetState::Browse) body.Post();
  }

  exchange::BodyFieldAttributes& Attributes() { return attributes_; }

 private:
  void ReturnToFirstRow(Table& body) {
    if (firstRow_ <= 0) return;
    // An edit pending on another row is posted before the move. If the goods row itself is in
    // edit, nothing happens and its edit simply goes on.
    if (body.State() != DataSetState::Browse && body.RecNo() != firstRow_) body.Post();
    if (body.RecNo() != firstRow_) body.SetRecNo(firstRow_);
    if (body.State() == DataSetState::Browse) body.Edit();
  }

  void WriteField(Table& body, int index, const std::string& column, std::string value, ShipmentMode mode) {
    const std::string present = Trim(body.FieldByName(column).AsString());
    std::string prefix, unit;
    double number = 0;
    if (mode == ShipmentMode::Unit) {
      SplitNumberText(present, prefix, number, unit);
      // An empty unit keeps the field as it is; otherwise "10PCS" with the unit "BOX" becomes
      // "10BOX", and with no number above 0 the unit is written alone.
      value = value.empty() ? present : (number > 0 ? FloatToPlainText(number) + value : value);
    } else if (mode == ShipmentMode::Number) {
      if (value.empty()) {
        value = present;
      } else {
        // The number keeps the unit the field holds.
        SplitNumberText(present, prefix, number, unit);
        // A unit found in the field wins over a prefix, and either one goes behind the new number:
        // a field holding "5KG" and the value "8" give "8KG".
        if (!unit.empty() || !prefix.empty()) {
          value += unit.empty() ? prefix : unit;
        } else if (attributes_.At(index).DefaultUnit == "%") {
          // Reached only when the field holds neither unit nor prefix. For a percent field the
          // value is taken as a fraction, so "0.05" becomes "5%".
          SplitNumberText(value, prefix, number, unit);
          value = FloatToPlainText(number * 100) + "%";
        }
      }
    } else if (mode == ShipmentMode::Tariff) {
      value = FormatCCCCode(value);
    }
    if (value.empty()) return;
    int row = firstRow_;
    // If the column of the goods row is still empty, the added line goes there and no row is
    // appended. Otherwise, with goods row 3 at the end of the table, the line goes into row 4 and
    // the next StartRow takes row 5.
    if (mode == ShipmentMode::AddLine && !present.empty()) {
      // A further line goes into a row of its own below the goods line.
      if (body.State() != DataSetState::Browse) body.Post();
      body.Append();
      body.Post();
      row = body.RecordCount();
    }
    // Unlike entries, a body value arrives here with its "||" marks still in it.
    exchange::SpreadBodyValue(body, row, column, index, value, attributes_);
  }

  DXWorkSet& run_;
  ReplyXml& xml_;
  ShipmentReading& reading_;
  exchange::BodyFieldAttributes attributes_;
  // Record number of the current goods row; 0 until the first StartRow, which makes
  // ReturnToFirstRow do nothing.
  int firstRow_ = 0;
};

// One step of a header table. A name or an entry may appear in several steps, and they are carried
// out in the order listed.
struct ShipmentEntry {
  const char* Name;
  int Entry;
  ShipmentMode Mode;
};

void WriteShipmentParty(ShipmentWriter& out, ReplyXml& xml, const char* party,
                        std::initializer_list<ShipmentEntry> rows) {
  // A missing party leaves its entries alone. Leave is called only after a successful Enter, or
  // the reader would step out of the parent element.
  if (!xml.Enter(party)) return;
  // The party name in the path only labels the notes on replaced characters; the lookup itself
  // uses the bare element name.
  for (const ShipmentEntry& row : rows) out.Entry(std::string(party) + "/", row.Name, row.Entry, row.Mode);
  xml.Leave();
}

void WriteShipmentHeader(ShipmentWriter& out, ReplyXml& xml) {
  using M = ShipmentMode;
  out.Entry("", "ShipmentID", 99002, M::Replace);
  WriteShipmentParty(out, xml, "Shipper",
                     {{"ID", 13090, M::Replace},
                      {"ID", 13100, M::Replace},
                      {"Name", 13096, M::Replace},
                      {"Address", 13098, M::Replace},
                      {"Address2", 13098, M::AddLine},
                      {"Address3", 13098, M::AddLine},
                      {"Tel", 13104, M::Replace},
                      {"Email", 13107, M::Replace}});
  WriteShipmentParty(out, xml, "Consignee",
                     {{"Name", 11150, M::Replace},
                      {"Address", 11152, M::Replace},
                      {"Address2", 11152, M::AddLine},
                      {"Address3", 11152, M::AddLine},
                      {"Tel", 11153, M::Replace},
                      {"Email", 11155, M::Replace}});
  // Each notify party puts all its values into a single entry, one below the other: the name
  // replaces the old text and the rest are added. An empty value adds no blank line.
  for (const auto& [party, entry] : {std::pair<const char*, int>{"Notify", 11104}, {"Notify2", 11106}}) {
    WriteShipmentParty(out, xml, party,
                       {{"Name", entry, M::Replace},
                        {"Address", entry, M::AddLine},
                        {"Address2", entry, M::AddLine},
                        {"Address3", entry, M::AddLine},
                        {"Tel", entry, M::AddLine},
                        {"Email", entry, M::AddLine}});
  }
  // GW has to come before GWUnit and Goods before GoodsCN, since the second of each pair builds on
  // the entry the first has written.
  const ShipmentEntry rows[] = {{"GW", 16068, M::Replace},           {"GWUnit", 16068, M::Unit},
                                {"QTY", 10500, M::Number},           {"CTN", 16064, M::Replace},
                                {"PKGUnit", 16066, M::Replace},      {"DutiableValue", 16134, M::Number},
                                {"ShippingMark", 11126, M::Replace}, {"PaymentMode", 11132, M::Replace},
                                {"PORName", 11114, M::Replace},      {"POL_Name", 11118, M::Replace},
                                {"POD_Name", 11120, M::Replace},     {"DEST_Name", 11122, M::Replace},
                                {"ServiceMode", 11134, M::Replace},  {"ETD", 11154, M::Date},
                                {"MasterNO", 16006, M::Replace},     {"Goods", 11128, M::Replace},
                                {"GoodsCN", 11128, M::AddLine},      {"DeliveryTerm", 10016, M::Replace},
                                {"HouseNO", 16008, M::Replace},      {"Vessel", 16058, M::Replace},
                                {"Voyage", 16056, M::Replace}};
  for (const ShipmentEntry& row : rows) out.Entry("", row.Name, row.Entry, row.Mode);
}

// The index counts from 1. One outside the notes present writes no number and no rows, yet the
// count is still reported.
void WriteShipmentDeliveryNote(ShipmentWriter& out, ReplyXml& xml, const std::string& folder, int index,
                               ShipmentReading& reading) {
  if (!xml.Enter("DNInfos")) return;
  out.Attributes().Load("I", folder);
  int seen = 0;
  // Counted in a pass of its own, so the total is right whichever note is picked.
  xml.ForEach("DNInfo", [&] { ++seen; });
  reading.DeliveryNoteCount = seen;
  int at = 0;
  xml.ForEach("DNInfo", [&] {
    if (++at != index) return;
    reading.DeliveryNoteNo = out.Value("DNInfo/", "DNNO");
    out.EntryValue(11142, reading.DeliveryNoteNo, ShipmentMode::Replace);
    // This leaves only the visit of this note: its number is already written, and the Leave for
    // DNInfos still runs.
    if (!xml.Enter("Commoditys")) return;
    using M = ShipmentMode;
    int line = 0;
    xml.ForEach("Commodity", [&] {
      // Row numbers start at 1 for the chosen note, and the row must exist before its fields are
      // written.
      out.StartRow(++line);
      const std::string path = "Commodity/";
      out.Field(path, "IpartNo", 35, M::Replace);
      out.Field(path, "OpartNo", 3, M::Replace);
      out.Field(path, "UnitPrice1", 6, M::Number);
      out.Field(path, "Value1", 7, M::Number);
      out.Field(path, "StatMode", 10, M::Replace);
      out.Field(path, "HTSCode", 9, M::Tariff);
      out.Field(path, "ProductName", 4, M::Replace);
      out.Field(path, "ProductNameCN", 4, M::AddLine);
      out.Field(path, "QTY", 5, M::Number);
      // The unit is joined to the quantity written just before, so these two lines must keep their
      // order.
      out.Field(path, "QTYUnit", 5, M::Unit);
      // Each goods row also carries the number of its delivery note.
      out.FieldValue(900, reading.DeliveryNoteNo, M::Replace);
      out.FinishRow();
    });
    xml.Leave();
  });
  xml.Leave();
}

}  // namespace

// Returns false when the tables do not open, with Error left empty, or when the XML cannot be
// read. True means the XML was read, not that each value found a place.
bool WriteShipmentXMLFile(const std::string& folder, const std::string& xmlPath, int index,
                          ShipmentReading& reading) {
  // Clears what an earlier call left in the reading, also for the early return below.
  reading = ShipmentReading{};
  DXWorkSet run(folder);
  if (!OpenDXDataTables(run, DXBodyKind::Item, false)) return false;
  ReplyXml xml;
  std::string error;
  const bool read = xml.Open(xmlPath, error);
  if (!read) {
    // The offset is put behind the message in brackets, as in "text (120)"; an empty message stays
    // empty rather than showing a bare number.
    reading.Error = error.empty() ? std::string() : error + " (" + std::to_string(xml.ErrorOffset()) + ")";
  } else {
    ShipmentWriter out(run, xml, reading);
    // Refused body fields are caught one by one in FieldValue. A DbError from an entry or from
    // starting a row ends the writing at that point, and the tables are still closed below.
    try {
      WriteShipmentHeader(out, xml);
      WriteShipmentDeliveryNote(out, xml, folder, index, reading);
    } catch (const DbError&) {
      // Values the tables refuse are left out, as a failed field is.
    }
  }
  CloseDXDataTables(run);
  return read;
}

// Does the full write into the data file, header included, and then hands on the note's results.
// They are copied on failure too, so the caller gets the error text.
bool ReadShipmentDeliveryNote(const std::string& folder, const std::string& xmlPath, int index,
                              exchange::DeliveryNoteReading& reading) {
  ShipmentReading shipment;
  const bool read = WriteShipmentXMLFile(folder, xmlPath, index, shipment);
  reading.Number = shipment.DeliveryNoteNo;
  reading.Count = shipment.DeliveryNoteCount;
  reading.ReplacedValues = shipment.ReplacedValues;
  reading.Error = shipment.Error;
  return read;
}

}  // namespace vyr
