// vyr-fuzz-seeds: writes the first inputs of every fuzz harness, made with the
// program's own writers wherever it has one, one folder per harness:
//
//   vyr-fuzz-seeds <folder>      writes <folder>/<harness>/<seed files>
//
// Exit code 0 when every seed was written; 1 with the reason on standard
// error; 2 for a wrong call.
#include <fcntl.h>
#include <unistd.h>

// pxlib declares its functions without C linkage.
extern "C" {
#include <paradox.h>
}

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "ReaderSeeds.h"
#include "TableSeeds.h"
#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/TextFiles.h"
#include "formats/datafile/DataFileContentWriter.h"
#include "formats/datafile/WorkTables.h"
#include "formats/exchange/ExchangeImport.h"
#include "formats/exchange/VYRText.h"
#include "formats/exchange/VYRXml.h"
#include "formats/masterform/MasterFormSource.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/backup/BackupFileWriter.h"
#include "support/DbaseFixture.h"

namespace vyr::fuzz {
namespace {

namespace fs = std::filesystem;
using namespace literals;
using test::DbfBytes;
using test::DbfColumn;
using test::LittleEndianBytes;

// Writes each seed to a file named by harness and seed name under the root folder given on the
// command line. main sets up one scratch folder with the starter master form and the main
// database, then runs the seed functions in turn; they make bytes by hand, through pxlib or
// through the program's writers and pass them to Put. State carries over between them: BackupSeeds
// registers the data files that DataFileSeeds left in the scratch folder, so that order must stay.
// A failed Check, Bytes or Put throws, and main turns that into exit code 1.
class Seeds {
 public:
  explicit Seeds(fs::path root) : root_(std::move(root)) {}

  // Creates the harness folder when needed and replaces a file of the same name. A stream that
  // failed to open or to write stays failed, so the one test after the flush covers all three
  // steps.
  void Put(const std::string& harness, const std::string& name, const std::string& bytes) const {
    const fs::path folder = root_ / harness;
    fs::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + (folder / name).string());
  }

 private:
  fs::path root_;
};

// The path is in Big5; the message is turned into UTF-8 because main prints it as it stands.
std::string Bytes(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) throw std::runtime_error("cannot read " + Big5ToUtf8(path));
  return bytes;
}

void Check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

void IniSeeds(const Seeds& seeds) {
  IniFile file(ScratchFolder() + "SEED.INI");
  file.WriteValue("System", "DatabaseMode", "2");
  file.WriteValue("System", "WorkPath", "/home/user/VYR 資料/"_b5);
  file.WriteValue("User", "Name", "王小明"_b5);
  file.WriteValue("User", "LastFiles", "A1234.DBD||B5678.DBD");
  file.WriteValue("Printer", "LPT1", "/dev/usb/lp0");
  Check(file.Save().Ok, "the settings file cannot be written");
  seeds.Put("IniFileFuzz", "written.ini", Bytes(file.Path()));
  // What hand-edited files hold: comments, lines without "=", a repeated
  // section in another case, an unclosed header, LF line ends.
  seeds.Put("IniFileFuzz", "edited.ini",
            "; comment\r\n[Empty]\r\n\r\n[Keys]\r\nkey = value \r\nnoequals\r\n=novalue\r\n[keys]\r\n"
            "KEY=again\n[Broken\nx=1\n");
}

// Counts bytes, not characters: two letters and two Chinese characters in Big5 are 6 bytes and get
// 8 blanks to reach 14. A text longer than the width comes back uncut, and the comparison keeps
// the unsigned subtraction from wrapping.
std::string Pad(const std::string& text, std::size_t width) {
  return text + std::string(width > text.size() ? width - text.size() : 0, ' ');
}

void DbaseSeeds(const Seeds& seeds) {
  // The widths add up to 51, so with the flag byte in front each row below must be 52 bytes long.
  // Another length would shift the fields that follow.
  const std::vector<DbfColumn> columns = {{"DECL_NO", 'C', 14}, {"AMOUNT", 'N', 10, 2}, {"RATE", 'F', 8, 3},
                                          {"DTM_DATE", 'D', 8}, {"PASSED", 'L', 1},     {"NOTE", 'M', 10}};
  // A row opens with its deletion flag, a blank for a live row and an asterisk for a deleted one.
  // The deleted row has asterisks for a number and a blank date; the third has an exponent and 29
  // February 2023, a day that does not exist. The last column is the number of the memo block, 1
  // or 2.
  const std::vector<std::string> rows = {
      " " + Pad("AA功許"_b5, 14) + Pad("-12.50", 10) + Pad("0.125", 8) + "20240229" + "T" + Pad("1", 10),
      "*" + Pad("", 14) + Pad("", 10) + "********" + "        " + "?" + Pad("", 10),
      " " + Pad("X", 14) + Pad("7", 10) + Pad("1e3", 8) + "20230229" + "n" + Pad("2", 10)};
  // dBASE III: 512-byte blocks of text ended by 0x1A.
  std::string memo3 = LittleEndianBytes(3, 4) + std::string(508, '\0');
  // With its two end marks the text is 610 bytes and runs from block 1 into block 2. The third row
  // points at block 2, which begins 512 bytes into the text, so its memo is the last 96 letters.
  memo3 += "放行通知"_b5 + std::string(600, 'n') + "\x1A\x1A";
  memo3.resize(3 * 512, '\0');
  seeds.Put("DbaseTableFuzz", "dbase3.dbf", JoinFiles({DbfBytes(0x83, columns, rows), memo3}));
  // dBASE IV: the block size in the header, a length before each memo.
  std::string memo4 = LittleEndianBytes(4, 4) + std::string(16, '\0') + LittleEndianBytes(64, 2);
  // The header fills block 0. The memo of 2 bytes takes 10 with its 8-byte head and so block 1;
  // the one of 100 takes 108, rounded up to 128, which is blocks 2 and 3. Hence the rows can point
  // at 1 and 2, and the next free block in the header is 4.
  memo4.resize(64, '\0');
  for (const std::string& text : {"短"_b5, std::string(100, 'm')}) {
    // The length 4 is given because the literal holds a zero byte, at which a plain C string would
    // end.
    std::string block = std::string("\xFF\xFF\x08\x00", 4) +
                        LittleEndianBytes(static_cast<std::uint32_t>(text.size() + 8), 4);
    block += text;
    block.resize((block.size() + 63) / 64 * 64, '\0');
    memo4 += block;
  }
  seeds.Put("DbaseTableFuzz", "dbase4.dbf", JoinFiles({DbfBytes(0x8B, columns, rows), memo4}));
  seeds.Put("DbaseTableFuzz", "plain.dbf",
            DbfBytes(0x03, {{"CODE", 'C', 4}, {"QTY", 'N', 6}, {"RAW", 'B', 3}},
                     {" ABCD     1xyz", "*EFGH    -2abc"}));
}

// A Paradox table written by pxlib, with its memo file when it has memos.
std::string ParadoxBytes(const std::string& name, const std::vector<pxfield_t>& columns, int keyFields,
                         const std::function<void(pxdoc_t*, const std::vector<char*>&, int)>& fill,
                         int rowCount) {
  const std::string folder = ScratchSubFolder("paradox");
  const std::string table = folder + name + ".DB";
  const std::string memo = folder + name + ".MB";
  pxdoc_t* doc = PX_new();
  // pxlib frees the field array and the names along with the document, so both come from its own
  // allocator. The caller's names are literals and must not be handed over themselves.
  auto* fields = static_cast<pxfield_t*>(doc->malloc(doc, sizeof(pxfield_t) * columns.size(), "fields"));
  bool hasMemo = false;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    fields[i] = columns[i];
    fields[i].px_fname = PX_strdup(doc, columns[i].px_fname);
    hasMemo = hasMemo || columns[i].px_ftype == pxfMemoBLOb;
  }
  Check(PX_create_file(doc, fields, static_cast<int>(columns.size()), ToFsPath(table).c_str(),
                       keyFields > 0 ? pxfFileTypIndexDB : pxfFileTypNonIndexDB) == 0,
        "pxlib cannot create a table");
  if (keyFields > 0) PX_set_value(doc, "numprimkeys", static_cast<float>(keyFields));
  if (hasMemo) Check(PX_set_blob_file(doc, ToFsPath(memo).c_str()) == 0, "pxlib cannot create a memo file");
  std::vector<char> record(static_cast<std::size_t>(PX_get_recordsize(doc)));
  for (int row = 0; row < rowCount; ++row) {
    // Paradox stores a blank field as zero bytes, and clearing here keeps one row's bytes out of
    // the next.
    std::fill(record.begin(), record.end(), '\0');
    // One pointer per column, at the sum of the lengths before it. For the KINDS table that gives
    // 0, 12, 16, 24, 25, 27, 31, 39, 43, 51 and 68. The pointers stay valid because the record is
    // not resized.
    std::vector<char*> at;
    int offset = 0;
    for (const pxfield_t& column : columns) {
      at.push_back(record.data() + offset);
      offset += column.px_flen;
    }
    fill(doc, at, row);
    Check(PX_put_record(doc, record.data()) >= 0, "pxlib cannot write a row");
  }
  // Released before the files are read back, so that nothing pxlib still holds is missing from the
  // bytes.
  PX_delete(doc);
  return hasMemo ? JoinFiles({Bytes(table), Bytes(memo)}) : Bytes(table);
}

// Paradox counts 1 January of year 1 as day 1, and the serial day number of that date is 1721426.
// 29 February 2024 comes out as 738945.
long ParadoxDay(int year, int month, int day) { return PX_GregorianToSdn(year, month, day) - 1721425; }

void ParadoxSeeds(const Seeds& seeds) {
  const auto column = [](const char* name, char type, int length, int decimals = 0) {
    pxfield_t field{};
    // The cast only satisfies pxlib's type: ParadoxBytes copies the name with PX_strdup, and the
    // literal is not written to.
    field.px_fname = const_cast<char*>(name);
    field.px_ftype = type;
    field.px_flen = length;
    field.px_fdc = decimals;
    return field;
  };
  const std::vector<pxfield_t> columns = {
      column("CCCode", pxfAlpha, 12),  column("StartDate", pxfDate, 4), column("Rate", pxfNumber, 8),
      column("Taxed", pxfLogical, 1),  column("Unit", pxfShort, 2),     column("Serial", pxfLong, 4),
      column("Price", pxfCurrency, 8), column("Posted", pxfTime, 4),    column("Stamp", pxfTimestamp, 8),
      column("Duty", pxfBCD, 17, 2),   column("Note", pxfMemoBLOb, 15),
  };
  // One memo per row, picked by row number, so the row count of 3 below must not outgrow this
  // list. They are 2, 68 and 5000 bytes long against a field of 15, so the last two cannot fit
  // into the record itself.
  const std::vector<std::string> memos = {"短"_b5, std::string(60, 'a') + "中文備註"_b5,
                                          std::string(5000, 'x')};
  seeds.Put("ParadoxTableFuzz", "kinds.db",
            ParadoxBytes(
                "KINDS", columns, 0,
                [&](pxdoc_t* doc, const std::vector<char*>& f, int row) {
                  // In Big5 the second byte of each of these characters is 0x5C, the ASCII
                  // backslash, which a reader going byte by byte could take for one.
                  std::string code = "功許蓋"_b5 + std::to_string(row);
                  PX_put_data_alpha(doc, f[0], 12, code.data());
                  PX_put_data_long(doc, f[1], 4, static_cast<int>(ParadoxDay(2024, 2, 29)) + row);
                  PX_put_data_double(doc, f[2], 8, -12.5 * row);
                  PX_put_data_byte(doc, f[3], 1, static_cast<char>(row % 2));
                  PX_put_data_short(doc, f[4], 2, static_cast<short>(-3 + row));
                  PX_put_data_long(doc, f[5], 4, 100000 * row);
                  PX_put_data_double(doc, f[6], 8, 0.25 * row);
                  // Milliseconds since midnight: 13:45:30 is 49,530 seconds, stored as 49,530,000.
                  PX_put_data_long(doc, f[7], 4, (13 * 3600 + 45 * 60 + 30) * 1000);
                  // Milliseconds again, but counted over the day numbers of ParadoxDay; the added
                  // 0.5 makes it noon.
                  PX_put_data_double(doc, f[8], 8, (ParadoxDay(2026, 12, 13) + 0.5) * 86400000.0);
                  std::string duty = "-123.45";
                  PX_put_data_bcd(doc, f[9], 2, duty.data());
                  std::string memo = memos[static_cast<std::size_t>(row)];
                  PX_put_data_blob(doc, f[10], 15, memo.data(), static_cast<int>(memo.size()));
                },
                3));
  seeds.Put(
      "ParadoxTableFuzz", "keyed.db",
      ParadoxBytes(
          "KEYED", {column("Code", pxfAlpha, 8), column("Seq", pxfShort, 2), column("Qty", pxfLong, 4)}, 2,
          [](pxdoc_t* doc, const std::vector<char*>& f, int row) {
            // The first two columns form the key, as keyFields is 2. Both come from the row
            // number, so no key occurs twice.
            std::string code = "C" + std::to_string(row);
            PX_put_data_alpha(doc, f[0], 8, code.data());
            PX_put_data_short(doc, f[1], 2, static_cast<short>(row));
            PX_put_data_long(doc, f[2], 4, row * 7);
          },
          40));
}

// The starter master forms, each written by the master-form writer from its source.
void MasterFormSeeds(const Seeds& seeds) {
  for (const std::string ieType : {"I", "E"}) {
    const std::string target = ScratchFolder() + "VYR" + ieType + "Starter.DBT";
    std::string error;
    Check(
        MakeMasterFormFile(StarterMasterFormSource(ieType), target, ScratchSubFolder("make" + ieType), error),
        Big5ToUtf8(error));
    const std::string bytes = Bytes(target);
    seeds.Put("MasterFormFuzz", "starter" + ieType + ".dbt", bytes);
    // ContainerFileFuzz takes the first byte as its control byte. Zero passes false to
    // BufReadReset, leaves error logging off and starts the sequence with a string read. It is
    // built by count because a literal of one zero byte would give an empty string.
    seeds.Put("ContainerFileFuzz", "starter" + ieType + ".bin", std::string(1, '\x00') + bytes);
    seeds.Put("MasterFormSourceFuzz", "starter" + ieType + ".txt", Bytes(StarterMasterFormSource(ieType)));
  }
}

// A sub-form library of the starter master form's forms: each form's rows
// and placed items copied column by column into the library tables.
void SubLibrarySeeds(const Seeds& seeds) {
  const std::string library = ScratchSubFolder("library");
  CreateDBLTables(library);
  const std::pair<const char*, const char*> tables[] = {
      {"CB20", "CB20L"}, {"CB23", "CB23L"}, {"CB24", "CB24L"}};
  for (const auto& [from, to] : tables) {
    Table source(from, Global.WorkMainPath);
    Table target(to, library);
    source.Open();
    target.Open();
    for (source.First(); !source.Eof(); source.Next()) {
      target.Append();
      // Driven by the library table's columns: one that the form table lacks stays unset, and one
      // that only the form table has is dropped.
      for (int i = 0; i < target.FieldCount(); ++i) {
        Field& field = target.Fields(i);
        if (const Field* value = source.FindField(field.FieldName())) field.SetValue(value->Value());
      }
      // Set after the copy so that it replaces a form name taken from the source; the rows of all
      // three table pairs land under one form.
      target.FieldByName("FormName").SetAsString("SUB");
      target.Post();
    }
  }
  const std::string file = ScratchFolder() + "SEED.DBL";
  Check(SaveDBLFile(library, file), "the sub-form library cannot be written");
  seeds.Put("SubLibraryFuzz", "starter.dbl", Bytes(file));
}

// Appends a body row with a text in each of the table's value columns.
void AppendBodyRow(const std::string& folder, const std::string& tableName,
                   const std::vector<std::string>& texts) {
  Table body(tableName, folder);
  body.Open();
  body.Append();
  std::size_t next = 0;
  for (int i = 0; i < body.FieldCount() && next < texts.size(); ++i) {
    Field& field = body.Fields(i);
    const std::string& name = field.FieldName();
    // Value columns are those named F and something more, except FA and F999. An empty text still
    // uses up its column, so the row of an empty text and MODEL X-1 has the model in the second
    // one. Texts beyond the last column are dropped silently.
    if (name.size() < 2 || name[0] != 'F' || name == "FA" || name == "F999") continue;
    field.SetAsString(texts[next++]);
  }
  body.Post();
}

// The last argument of the writer is the file name without folder and extension, turned back into
// Big5: A1234 for A1234.DBD.
void WriteDataFile(const std::string& folder, const std::string& path) {
  const int handle = ::open(ToFsPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Check(handle >= 0, "cannot create " + Big5ToUtf8(path));
  Check(datafile::WriteDBDContent(folder, datafile::kWriteBuffered, handle, false, -1,
                                  FromFsPath(ToFsPath(path).stem())),
        "the data file cannot be written");
}

// The three text files of a customer's invoices, one after the other.
void BrevanSeeds(const Seeds& seeds) {
  // Fields are found by position, so each resize pads with blanks up to the offset of the next
  // field: PK0001 starts at offset 99. A text already longer than that would be cut. Shared values
  // tie the files together: INV0001 links invoice and detail, PK0001 invoice and packing, PO-1 and
  // PART-A detail and packing. JoinFiles has to keep the order in which BrevanTextFuzz names its
  // three files.
  std::string invoice = "INV0001   20261201AAA     C001SE";
  invoice.resize(99, ' ');
  invoice += "PK0001";
  std::string detail = "INV0001";
  detail.resize(18, ' ');
  detail += "PO-1";
  detail.resize(58, ' ');
  detail += "PART-A";
  detail.resize(78, ' ');
  detail += "RED WIDGET";
  detail.resize(128, ' ');
  detail += "10     12.5";
  std::string packing = "PK0001      PO-1";
  packing.resize(107, ' ');
  packing += "PART-A";
  packing.resize(127, ' ');
  packing += "AAAA BBBB CCCC";
  packing.resize(191, ' ');
  packing += "10";
  seeds.Put("BrevanTextFuzz", "invoice.txt",
            JoinFiles({invoice + "\r\n", detail + "\r\n", packing + "\r\n"}));
}

// Data files of the starter master form, and the exchange files made of them.
void DataFileSeeds(const Seeds& seeds) {
  const std::string data = ScratchSubFolder("data files");
  const std::string work = Global.WorkDataPath;
  Check(datafile::MakeWorkTables(work, false, false), "the working set cannot be built");
  // Has to come before the entries below: both data files are written from the same working set,
  // and this one is to hold none of them.
  WriteDataFile(work, data + "EMPTY.DBD");
  Check(WriteEntryFieldIn(work, 10001, "台北市"_b5), "an entry cannot be written");
  WriteEntryFieldIn(work, 10016, "EXW & FOB <CIF>");
  // The line break and the ]]> are hard cases for the exchange files made below, since a CDATA
  // section ends at that mark.
  WriteEntryFieldIn(work, 10900, "line one\r\nline two ]]>");
  WriteEntryFieldIn(work, 16004, "AA  BB12345678");
  AppendBodyRow(work, "Item", {"    1", "電腦主機板"_b5, "  1,234.50", "PCE", "12"});
  AppendBodyRow(work, "Item", {"", "MODEL X-1"});
  AppendBodyRow(work, "Item", {"    2", "螢幕"_b5, "     99.00"});
  AppendBodyRow(work, "Packing", {"     1-2", "        13"});
  AppendBodyRow(work, "Body", {"   1", "a]]>b & c"});
  WriteDataFile(work, data + "A1234.DBD");
  for (const char* name : {"EMPTY", "A1234"}) {
    const std::string bytes = Bytes(data + name + ".DBD");
    seeds.Put("DataFileFuzz", std::string(name) + ".dbd", bytes);
    // Control byte 1 gives the same sequence of reads as the master form seeds, but passes true to
    // BufReadReset.
    seeds.Put("ContainerFileFuzz", std::string(name) + ".bin", std::string(1, '\x01') + bytes);
    seeds.Put("HouseWaybillScanFuzz", std::string(name) + ".dbd", bytes);
  }

  std::vector<std::string> text;
  Check(exchange::WriteVYRTextFile(text, data, "A1234", false), "the VYRText lines cannot be made");
  Check(exchange::WriteVYRTextFile(text, data, "EMPTY", false), "the VYRText lines cannot be made");
  std::string error;
  Check(SaveTextLines(text, ScratchFolder() + "SEED.TXT", error), Big5ToUtf8(error));
  seeds.Put("VYRTextFuzz", "two.txt", Bytes(ScratchFolder() + "SEED.TXT"));

  std::vector<std::string> xml;
  exchange::BeginVYRXMLFile(xml);
  Check(exchange::WriteVYRXMLData(xml, data, "A1234", true, true, false), "the VYRXML lines cannot be made");
  Check(exchange::WriteVYRXMLData(xml, data, "EMPTY", true, false, false), "the VYRXML lines cannot be made");
  // The root element has to be closed here, after the last data file has added its lines.
  xml.push_back("</VYRDBDFiles>");
  // The lines are saved in Big5 first; the seed is the file converted to UTF-8.
  Check(SaveTextLines(xml, ScratchFolder() + "SEED.XML.big5", error), Big5ToUtf8(error));
  Check(ConvertFileToUTF8(ScratchFolder() + "SEED.XML.big5", ScratchFolder() + "SEED.XML"),
        "the VYRXML file cannot be converted");
  seeds.Put("VYRXmlFuzz", "two.xml", Bytes(ScratchFolder() + "SEED.XML"));
}

// Backup files of every table the program defines, written by the backup
// export of the local database after the data files above were registered.
void BackupSeeds(const Seeds& seeds) {
  // The same scratch folder that DataFileSeeds filled; the two files registered here must already
  // lie in it.
  const std::string data = ScratchSubFolder("data files");
  for (const char* name : {"EMPTY", "A1234"})
    exchange::RegisterImportedDataFile(data, name, data + name + ".DBD");
  // A folder of its own, since whatever lies in it becomes a seed.
  const std::string folder = ScratchSubFolder("backup seeds");
  ExportParadoxTables(*FindDatabase(""), folder, {});
  for (const auto& entry : fs::directory_iterator(ToFsPath(folder)))
    seeds.Put("BackupFileFuzz", entry.path().filename().string(), Bytes(FromFsPath(entry.path())));
}

// Replies of two kinds: a certificate reply and a format-error notice with
// its error details.
void ReplySeeds(const Seeds& seeds) {
  // Permit applications as the permit dialog keeps them in a header entry.
  seeds.Put(
      "PermitApplicationFuzz", "application.txt",
      "<Declaration>\n<tw_Application>\n<tw_FunctionalReferenceID>M1</tw_FunctionalReferenceID>\n"
      "<AdditionalDocument>\n<ID>D1</ID>\n<TypeCode>B8</TypeCode>\n</AdditionalDocument>\n<Agent>\n"
      "<Communication>\n<ID>a&amp;b</ID>\n<TypeID>MA</TypeID>\n</Communication>\n</Agent>\n"
      "<NameCode>A</NameCode>\n<tw_LabelDetail>\n<tw_Year>2024</tw_Year>\n</tw_LabelDetail>\n<tw_Wine>\n"
      "<AdditionalDocument>\n<ID>W1</ID>\n</AdditionalDocument>\n</tw_Wine>\n</tw_Application>\n"
      "</Declaration>\n");
  // A customer's shipment with two delivery notes.
  seeds.Put("ShipmentXmlFuzz", "shipment.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Shipment><ShipmentID>S1</ShipmentID>\n"
            "<Shipper><Name>ACME</Name><Address>1 ROAD</Address><Address2>TAIPEI</Address2></Shipper>\n"
            "<GW>1234.5</GW><GWUnit>KGS</GWUnit><ETD>20240305</ETD>\n<ShippingMark>A\nB</ShippingMark>\n"
            "<DNInfos><DNInfo><DNNO>DN1</DNNO><Commoditys><Commodity><ProductName>W</ProductName>"
            "<ProductNameCN>X</ProductNameCN><QTY>100</QTY><QTYUnit>PCS</QTYUnit><HTSCode>8479.89</HTSCode>"
            "</Commodity></Commoditys></DNInfo><DNInfo><DNNO>DN2</DNNO></DNInfo></DNInfos></Shipment>\n");
  seeds.Put("ReplyParsersFuzz", "x102.xml",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<X102Msg>\n<MsgID>M1</MsgID>\n"
            "<ProcessingNo>P1</ProcessingNo>\n<CertificateNo>C1</CertificateNo>\n<ValidationCode>V1</"
            "ValidationCode>\n"
            "</X102Msg>\n");
  // The description is escaped twice: decoding once leaves the entity of a less-than sign as text,
  // and decoding again gives the sign itself.
  seeds.Put("ReplyParsersFuzz", "x903.xml",
            "<X903Msg>\n<MsgID>M2</MsgID>\n<OrgMsgType>X201</OrgMsgType>\n"
            "<MsgCreateTime>2024-12-31T17:30:00</MsgCreateTime>\n<ErrorDetail>\n<ErrorType>T</ErrorType>\n"
            "<Description>a &amp;lt; b</Description>\n</ErrorDetail>\n</X903Msg>\n");
  // A sea booking reply, refused with a place code, its shipper in Chinese.
  seeds.Put(
      "BookingRepliesFuzz", "reply.xml",
      "<?xml version=\"1.0\" encoding=\"Big5\"?>\n<SOAsk>\n<Header>\n<SONo>SO-1</SONo>\n"
      "<MessageDate>20261213</MessageDate>\n<MessageTime>0930</MessageTime>\n"
      "<OrgReferenceID>REQ1</OrgReferenceID>\n</Header>\n<Result>\n<ResultStatusCode>S02</ResultStatusCode>\n"
      "<ResultCode>L06</ResultCode>\n</Result>\n<Vessel>\n<ShipName>EVER SHINE</ShipName>\n</Vessel>\n"
      "<Shipper>\n<RoleName>" +
          Utf8ToBig5("大同貿易") + "</RoleName>\n</Shipper>\n</SOAsk>\n");
  // The insurers' own policy files.
  seeds.Put("InsurerRepliesFuzz", "calbrey.xml",
            "<PolicyResponse>\n<MessageID>M1</MessageID>\n<MessageTime>2024-07-08T10:11:12</MessageTime>\n"
            "<PolicyNo>CB-1</PolicyNo>\n<PremiumAmount currencyID=\"USD\">1234.5</PremiumAmount>\n"
            "<IssueDate>2024-07-09</IssueDate>\n</PolicyResponse>\n");
  seeds.Put(
      "InsurerRepliesFuzz", "mirtan.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Reply><B2B_NO>M2</B2B_NO><POLICY_NO>KV-9</POLICY_NO>"
      "<B2B_STATUS>S</B2B_STATUS><APPLLTE_NO>A77</APPLLTE_NO><PREMIUMAMOUNT>500</PREMIUMAMOUNT></Reply>");
  // LocationFromCode is not closed, so this is not well-formed XML, and CertType is empty. A
  // reader that insists on matching tags gets no values from it.
  seeds.Put(
      "InsurerRepliesFuzz", "halvar.xml",
      "<Response>\n<ResDate>202407080000</ResDate>\n<PolicyNo>HP-1</PolicyNo>\n<ProResult>C</ProResult>\n"
      "<CertType></CertType>\n<Code>A1</Code>\n<Desc>D</Desc>\n<InsFee>1500</InsFee>\n"
      "<LocationFromCode>TWKHH\n<LocationFinalCode>USCHI</LocationFinalCode>\n</Response>\n");
  // The customs EDI programs' fixed-position replies: a release notice with
  // a condition marker and its containers, and a duty notice.
  seeds.Put("CustomsRepliesFuzz", "release.EDI",
            "UNB\r\nUNH  REF00000000001                5204\r\n"
            "BGM  932" +
                std::string(35, ' ') +
                "2041512011230  201   ABTAA  BB12345678\r\n"
                "GIS  C2 120\r\nGIS  1  925\r\nGIS  4  925\r\nEQD  CN XRAY0000002\r\nEQD  CN ABCU1111111\r\n"
                "UNT\r\n");
  // CustomsRepliesFuzz gives its input to the release reader and then to the duty reader, so this
  // seed and the one above each also meet the reader they are not meant for. The runs of blanks
  // matter, as the fields go by position.
  seeds.Put("CustomsRepliesFuzz", "duty.EDI",
            "UNH  D1                            5110\r\nRFF  ABTAA  BB12345678\r\nPAC  12A\r\n"
            "TAX  3  101\r\nMOA  161100\r\nTAX  4\r\nMOA  161100\r\nUNT\r\n");
}

// The iso-codes lists as the package writes them: escapes, a surrogate pair,
// accented names and members that are not text.
void IsoCodeSeeds(const Seeds& seeds) {
  // The letter a in the first name is written as \x61 because a plain a would be taken as one more
  // digit of the hexadecimal escape before it. The numeric code is a number here and a text in the
  // currency list.
  seeds.Put(
      "IsoCodeListFuzz", "countries.json",
      "{\n  \"3166-1\": [\n    {\n      \"alpha_2\": \"CW\",\n      \"flag\": "
      "\"\\ud83c\\udde8\",\n      \"name\": \"Cura\xc3\xa7\x61o\",\n      \"numeric\": 531\n    },\n"
      "    {\"alpha_2\": \"TW\", \"name\": \"Taiwan\\u00e9\", \"extra\": [1, {\"a\": null}]}\n  ]\n}\n");
  seeds.Put("IsoCodeListFuzz", "currencies.json",
            "{\"4217\": [{\"alpha_3\": \"TWD\", \"name\": \"New Taiwan Dollar\", \"numeric\": \"901\"}]}");
}

// Portal answer pages: a status result table with its pager among page
// furniture, and a manifest answer block with its container table.
void PortalPageSeeds(const Seeds& seeds) {
  // The result table is the fourth on the page, after one with a single cell and two empty ones.
  // The 2 in the pager agrees with its two data rows.
  seeds.Put("PortalPageFuzz", "status.html",
            "<html><body><table><tr><td>m</td></tr></table><table></table><table></table>"
            "<table><tr><th>No</th><th>Date</th><th>Status</th></tr>"
            "<tr><td>1</td><td>115/12/10 09:00</td><td>C2 \xe9\x80\x9a\xe9\x97\x9c</td></tr>"
            "<tr><td>2</td><td>115/12/12</td><td>RL</td></tr></table>"
            "<div class=\"k-pager-info k-label\">\xe5\x85\xb1 2 \xe7\xad\x86</div></body></html>");
  seeds.Put(
      "PortalPageFuzz", "manifest.html",
      "<div id='queryResult1'><span id='mawb'>EGLV1234XXXX</span><b id='importDate'>115/12/08</b>"
      "<i id='mawbStorWareCd'>2AB01</i></div><table id='container_grid'><tr><th>#</th></tr>"
      "<tr><td>1</td><td>ABCU1234567</td></tr><tr><td>2</td><td>DEFU7654321</td></tr></table>"
      "<div id='container_grid_pager'><div class='ui-paging-info'>\xe5\x85\xb1 2 \xe6\xa2\x9d</div></div>");
}

}  // namespace
}  // namespace vyr::fuzz

int main(int argc, char** argv) {
  using namespace vyr::fuzz;
  if (argc != 2) {
    std::cerr << "usage: vyr-fuzz-seeds <folder>\n";
    return 2;
  }
  try {
    // The seed functions rely on this setup: the master form for the working set and the sub-form
    // library, the database for registering data files and exporting tables.
    StartInput([] {
      LoadStarterMasterForm();
      MakeMainDatabase();
    });
    const Seeds seeds{std::filesystem::path(argv[1])};
    IniSeeds(seeds);
    DbaseSeeds(seeds);
    ParadoxSeeds(seeds);
    MasterFormSeeds(seeds);
    SubLibrarySeeds(seeds);
    DataFileSeeds(seeds);
    BackupSeeds(seeds);
    ReplySeeds(seeds);
    IsoCodeSeeds(seeds);
    PortalPageSeeds(seeds);
    BrevanSeeds(seeds);
    // Wraps Put so that the seed functions of the other sources need not know the Seeds class. The
    // captured reference holds until the end of this block, where seeds goes away.
    const SeedPut put = [&seeds](const std::string& harness, const std::string& name,
                                 const std::string& bytes) { seeds.Put(harness, name, bytes); };
    WriteReaderSeeds(put);
    WriteTableSeeds(put);
    WriteFormatFileSeeds(put);
  } catch (const std::exception& error) {
    // Seeds written before the failure stay in the folder.
    std::cerr << "vyr-fuzz-seeds: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
