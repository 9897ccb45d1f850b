/*
 * Makes starting inputs for harnesses that read dBASE and Paradox tables, entry parameters, XML
 * and pictures, and hands each one to the caller's put function. Table seeds are described as
 * columns and rows of LegacyValue, which DbaseBytes and ParadoxBytes turn into file bytes. Where a
 * writer can only write to disk, the seed goes through a scratch folder and is read back, so the
 * scratch folders must be usable first. Dates are counted from kToday, not from the real clock. A
 * writer that refuses its data raises std::runtime_error, which ends the run at that seed.
 */
#include "TableSeeds.h"

#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "formats/datasave/DataFileOptions.h"
#include "platform/db/Catalogue.h"
#include "platform/legacy/DbaseWriter.h"
#include "platform/legacy/ParadoxWriter.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "print/composer/PictureFolderConversion.h"
#include "support/DbaseFixture.h"

namespace vyr::fuzz {
namespace {

using namespace literals;

// 2026-12-13, the day the harnesses' clock stands at.
constexpr double kToday = 46369;

std::string FileBytes(const std::string& path) {
  std::string bytes;
  // ReadWholeFile reports failure by its result, which is turned into an exception here so that a
  // missing file cannot become an empty seed. Paths are held in Big5 and are converted for the
  // message.
  if (!ReadWholeFile(path, bytes)) throw std::runtime_error("cannot read " + Big5ToUtf8(path));
  return bytes;
}

// Text and Number clear the first member and fill one of the other two, while Null leaves every
// member at its default. Text("") is therefore an empty text and not the same value as Null().
LegacyValue Text(const std::string& text) { return {false, text, 0}; }
LegacyValue Number(double number) { return {false, {}, number}; }
LegacyValue Null() { return {}; }

// A dBASE table written by the program's dBASE writer; each row holds one
// value per column.
std::string DbaseBytes(const std::vector<DbaseColumn>& columns,
                       const std::vector<std::vector<LegacyValue>>& rows) {
  DbaseTableData table;
  table.Columns = columns;
  for (const std::vector<LegacyValue>& values : rows) {
    std::string row = table.BlankRow();
    // Values are matched to columns by position. A row shorter than the column list leaves its
    // last cells as BlankRow made them, and values beyond the last column are dropped without an
    // error.
    for (std::size_t i = 0; i < values.size() && i < columns.size(); ++i) {
      std::string cell, error;
      if (!table.EncodeCell(static_cast<int>(i), values[i], cell, error))
        throw std::runtime_error("the dBASE writer refuses a seed value: " + error);
      table.SetCell(row, static_cast<int>(i), cell);
    }
    table.Rows.push_back(row);
  }
  // Passing the fixed day rather than the current one keeps the writer's date argument the same on
  // every run.
  return DbaseTableBytes(table, kToday);
}

// A Paradox table written by the program's Paradox writer.
std::string ParadoxBytes(const std::vector<ParadoxColumn>& columns, int keyFields,
                         const std::vector<std::vector<LegacyValue>>& rows) {
  // The Paradox writer takes a path, not a buffer. Every call uses this same SEED.DB, so the bytes
  // must be read back before the next call; a caller can keep several tables because each result
  // is a copy in memory.
  const std::string path = ScratchSubFolder("table seeds") + "SEED.DB";
  std::string error;
  if (!WriteParadoxTableFile(path, columns, keyFields, rows, error))
    throw std::runtime_error("the Paradox writer fails: " + Big5ToUtf8(error));
  return FileBytes(path);
}

// The Paradox columns of a catalogued table, as a package brings it.
std::vector<ParadoxColumn> CataloguedColumns(const std::string& table) {
  const TableDef* def = TableCatalogue().Find(table);
  if (def == nullptr) throw std::runtime_error("no table " + table + " in the catalogue");
  std::vector<ParadoxColumn> columns;
  for (const FieldDef& field : def->Fields) {
    // Each column starts as an Alpha of length 1. The branches below change the type of numbers
    // and dates and leave that length alone; only the final branch, for text and whatever kind is
    // left, sets a real length.
    ParadoxColumn column{field.Name, ParadoxFieldType::Alpha, 1};
    if (IsIntegerKind(field.Kind)) {
      column.Type = ParadoxFieldType::Long;
    } else if (IsFloatKind(field.Kind)) {
      column.Type = ParadoxFieldType::Number;
    } else if (field.Kind == FieldKind::Date) {
      column.Type = ParadoxFieldType::Date;
    } else if (field.Kind == FieldKind::Time) {
      column.Type = ParadoxFieldType::Time;
    } else if (field.Kind == FieldKind::DateTime) {
      column.Type = ParadoxFieldType::Timestamp;
    } else {
      // A Paradox Alpha field holds 1 to 255 bytes, so a size outside that range becomes 255: a
      // size of 20 stays 20, while 0 or 400 gives 255.
      column.Length = field.Size > 0 && field.Size <= 255 ? field.Size : 255;
    }
    columns.push_back(column);
  }
  return columns;
}

// Rows of a value for each column: a code, a name, a number and the day.
std::vector<std::vector<LegacyValue>> SampleRows(const std::vector<ParadoxColumn>& columns, int count) {
  std::vector<std::vector<LegacyValue>> rows;
  for (int row = 0; row < count; ++row) {
    std::vector<LegacyValue> values;
    for (const ParadoxColumn& column : columns) {
      switch (column.Type) {
        case ParadoxFieldType::Alpha:
          // The cut counts bytes, not characters. Row 1 is two Big5 characters and a digit, 5
          // bytes, so a column of length 2 keeps just the first character. Rows 1 and 2 then hold
          // the same text, and in a column of length 1 or 3 a character is cut in half.
          values.push_back(Text(
              (row == 0 ? std::string("A1") : "中文"_b5 + std::to_string(row)).substr(0, column.Length)));
          break;
        // Rows step back ten days each: 13 December, 3 December, 23 November. The time stamp below
        // adds a quarter of a day to the same day, which is 06:00.
        case ParadoxFieldType::Date: values.push_back(Number(kToday - 10 * row)); break;
        case ParadoxFieldType::Time: values.push_back(Number(0.5)); break;
        case ParadoxFieldType::Timestamp: values.push_back(Number(kToday + 0.25)); break;
        // Long and Number columns both come here and get 12.5, 25, 37.5 and so on, so a Long
        // column is also handed values with a fraction.
        default: values.push_back(Number(12.5 * (row + 1)));
      }
    }
    rows.push_back(values);
  }
  return rows;
}

// The first byte picks the table, as the harness reads it.
void CodeTableUpdateSeeds(const SeedPut& put) {
  const std::vector<ParadoxColumn> currency = CataloguedColumns("Currency");
  const std::vector<ParadoxColumn> pool = CataloguedColumns("CurrPool");
  // Each row gives the six CurrPool values in catalogue order, so a change to that table's fields
  // must be followed here. The first two columns are the key, and the USD rows differ in the
  // second: 1 December with 10 December after it, then 11 December with a null.
  const std::vector<std::vector<LegacyValue>> rates = {
      {Text("USD"), Number(kToday - 12), Number(kToday - 3), Number(30.5), Number(30.4), Number(30.6)},
      {Text("USD"), Number(kToday - 2), Null(), Number(31), Number(30.9), Number(31.1)},
      {Text("JPY"), Number(kToday - 2), Null(), Number(0.21), Number(0.2), Number(0.22)}};
  put("CodeTableUpdateFuzz", "currency.db",
      std::string(1, '\x80') +
          JoinFiles({ParadoxBytes(currency, 1, SampleRows(currency, 2)), ParadoxBytes(pool, 2, rates)}));
  const char* const tables[] = {"CCCode", "CCEName", "Unit", "Holiday", "TWCO"};
  for (std::size_t i = 0; i < std::size(tables); ++i) {
    const std::vector<ParadoxColumn> columns = CataloguedColumns(tables[i]);
    // The leading byte is the position in the list plus one, so CCCode gets 1 and TWCO gets 5, and
    // the port table below follows with 6. Reordering the list would pair a table with another
    // table's byte.
    put("CodeTableUpdateFuzz", std::string(tables[i]) + ".db",
        std::string(1, static_cast<char>(i + 1)) + ParadoxBytes(columns, 1, SampleRows(columns, 3)));
  }
  const std::vector<ParadoxColumn> port = {{"Code", ParadoxFieldType::Alpha, 5},
                                           {"Name", ParadoxFieldType::Alpha, 40},
                                           {"Country", ParadoxFieldType::Alpha, 2}};
  put("CodeTableUpdateFuzz", "port.db",
      std::string(1, '\x06') + ParadoxBytes(port, 1,
                                            {{Text("TWKEL"), Text("KEELUNG"), Text("TW")},
                                             {Text("TWKHH"), Text("高雄"_b5), Text("TW")}}));
}

// The response table of the EDI sender programs: releases of the sea and
// the air edition and another kind, for the declaration the harnesses ask
// about and another.
void ResponseTableSeeds(const SeedPut& put) {
  const std::vector<DbaseColumn> columns = {{"DECL_NO", 'C', 14},  {"DOC_TYPE", 'C', 6},
                                            {"CTM_STS", 'C', 3},   {"DTM_DATE", 'C', 6},
                                            {"DATE_PREP", 'D', 8}, {"TIME_PREP", 'C', 6}};
  // DTM_DATE repeats the day of DATE_PREP as yymmdd text: kToday - 3 is 10 December 2026, written
  // 261210. When kToday moves, these texts must be changed by hand. The rows are not in date
  // order, and the fourth has no date at all.
  const std::string table = DbaseBytes(
      columns,
      {{Text("AA  BB12345678"), Text("5116S"), Text("C1"), Text("261210"), Number(kToday - 3),
        Text("093000")},
       {Text("AA  BB12345678"), Text("5204S"), Text("C2"), Text("261212"), Number(kToday - 1),
        Text("101500")},
       {Text("AA  BB12345678"), Text("5116"), Text("C3"), Text("261211"), Number(kToday - 2), Text("080000")},
       {Text("AA  BB12345678"), Text("5105S"), Text(""), Text(""), Null(), Text("")},
       {Text("CC  DD87654321"), Text("5204S"), Text("C1"), Text("261213"), Number(kToday), Text("120000")}});
  put("CustomsResponseFuzz", "rspndocs.dbf", table);
  put("ClearanceInfoFuzz", "rspndocs.dbf", table);
}

// A container list as another system keeps it, in both table formats.
void ContainerListSeeds(const SeedPut& put) {
  // The same rows feed both writers, so the two column lists below must keep the same order and
  // count. The declaration number appears with its inner spaces, without them, missing with REGNO
  // and SONO filled instead, and as a different number.
  const std::vector<std::vector<LegacyValue>> rows = {
      {Text("AA  BB12345678"), Text(""), Text(""), Text("ABCU1234565"), Text("22G1"), Text(""), Number(12),
       Text("PKG")},
      {Text("AABB12345678"), Text(""), Text(""), Text("TGHU0000003"), Text("45G1"), Text("2"), Null(),
       Text("")},
      {Text(""), Text("R1"), Text("S1"), Text("CLRU0000002"), Text(""), Text(""), Number(3), Text("CTN")},
      {Text("ZZ  BB12345678"), Text(""), Text(""), Text("ZZZU0000001"), Text(""), Text(""), Null(),
       Text("")}};
  put("ContainerImportFuzz", "containers.dbf",
      DbaseBytes({{"DECLNO", 'C', 14},
                  {"REGNO", 'C', 6},
                  {"SONO", 'C', 6},
                  {"CTNNO", 'C', 14},
                  {"STYLE", 'C', 4},
                  {"LOADBY", 'C', 1},
                  {"QTY", 'N', 5},
                  {"UNIT", 'C', 8}},
                 rows));
  put("ContainerImportFuzz", "containers.db",
      ParadoxBytes({{"DECLNO", ParadoxFieldType::Alpha, 14},
                    {"REGNO", ParadoxFieldType::Alpha, 6},
                    {"SONO", ParadoxFieldType::Alpha, 6},
                    {"CTNNO", ParadoxFieldType::Alpha, 14},
                    {"STYLE", ParadoxFieldType::Alpha, 4},
                    {"LOADBY", ParadoxFieldType::Alpha, 1},
                    {"QTY", ParadoxFieldType::Number, 0},
                    {"UNIT", ParadoxFieldType::Alpha, 8}},
                   0, rows));
}

// Tables of every kind of field the two writers make.
void TableTransferSeeds(const SeedPut& put) {
  // CODE holds A100 twice, so a transfer keyed on it meets a repeated key. The nulls fall in a
  // date, a number and a logical column, and the last row's date is 400 days back, in the previous
  // year.
  put("TableFileTransferFuzz", "kinds.dbf",
      DbaseBytes(
          {{"CODE", 'C', 8}, {"NAME", 'C', 40}, {"QTY", 'N', 10, 2}, {"DAY", 'D', 8}, {"PASSED", 'L', 1}},
          {{Text("A100"), Text("電腦主機板"_b5), Number(1234.5), Number(kToday), Number(1)},
           {Text("A100"), Text("duplicate key"), Number(-1), Null(), Number(0)},
           {Text("B200"), Text(""), Null(), Number(kToday - 400), Null()}}));
  const std::vector<ParadoxColumn> columns = {
      {"Code", ParadoxFieldType::Alpha, 8},     {"Name", ParadoxFieldType::Alpha, 60},
      {"Qty", ParadoxFieldType::Long, 0},       {"Rate", ParadoxFieldType::Number, 0},
      {"Day", ParadoxFieldType::Date, 0},       {"At", ParadoxFieldType::Time, 0},
      {"Stamp", ParadoxFieldType::Timestamp, 0}};
  // One key field is declared, and the sample codes differ in every row because the longest, 5
  // bytes, fits the 8 of Code.
  put("TableFileTransferFuzz", "keyed.db", ParadoxBytes(columns, 1, SampleRows(columns, 3)));
}

// One options object serves both seeds, so the defaults must be written before the assignments
// begin. Members not assigned here keep their defaults in the second seed too.
void EntryParamSeeds(const SeedPut& put) {
  DataFileOptions options;
  put("EntryParamFuzz", "defaults.bin", EntryParamText(options));
  options.UnderLineKeepPos = true;
  options.DataFileReadOnly = true;
  options.LockedByEDI = true;
  options.SuspendFormular = "Y";
  options.SuspendBody = "1,3";
  options.DataLoginUser = "王小明"_b5;
  options.DataTables = "MasterForms/VYRIStarter.DBT";
  options.DataIEType = "I";
  options.PK16Jumper = "12";
  options.ItemJumper = "3= 4";
  put("EntryParamFuzz", "set.bin", EntryParamText(options));
}

// The seeds differ in encoding and in markup: UTF-8 with an entity, a comment and a CDATA section,
// Big5 text under a matching declaration, a document with no declaration, and UTF-16. The bytes
// must agree with the encoding each declaration names.
void XmlPreviewSeeds(const SeedPut& put) {
  const std::string utf8 =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Invoice no=\"INV-9\">\r\n  <Item><Desc>螺絲 &amp; "
      "螺帽</Desc>"
      "<Qty>10</Qty></Item>\r\n  <!-- note --><![CDATA[<raw>]]>\r\n</Invoice>\r\n";
  put("XmlPreviewFuzz", "utf8.xml", utf8);
  put("XmlPreviewFuzz", "big5.xml",
      "<?xml version=\"1.0\" encoding=\"Big5\"?>\r\n<Root><Name>" + "台北市"_b5 +
          "</Name><Empty/></Root>\r\n");
  put("XmlPreviewFuzz", "plain.xml", "<Root a='1'><b>text</b></Root>");
  std::string utf16 = "\xFF\xFE";
  // After the FF FE byte order mark each character is followed by a zero byte, so < becomes 3C 00.
  // This is valid UTF-16 only for ASCII text. The braces matter too: with parentheses the
  // character would be taken as a repeat count.
  for (const char c : std::string("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n<Root><A>1</A></Root>"))
    utf16 += std::string{c, '\0'};
  put("XmlPreviewFuzz", "utf16.xml", utf16);
}

// Pixel counts must equal width times height: 12 for 4 by 3 and 128 for 16 by 8. The colour values
// climb from 0 to 0xB16210, still within 24 bits. The bilevel picture alternates three white and
// three black pixels and runs on across row ends, so its rows differ.
void PictureSeeds(const SeedPut& put) {
  const std::string folder = ScratchSubFolder("picture seeds");
  RgbPicture colour{4, 3, {}};
  for (int i = 0; i < 12; ++i) colour.Pixels.push_back(0x102030u * static_cast<std::uint32_t>(i));
  RgbPicture bilevel{16, 8, {}};
  for (int i = 0; i < 128; ++i) bilevel.Pixels.push_back((i / 3) % 2 == 0 ? 0xFFFFFFu : 0);
  for (const auto& [name, picture] : {std::pair{"colour.tif", colour}, std::pair{"bilevel.tif", bilevel}}) {
    if (!WriteTiffPicture(folder + name, picture)) throw std::runtime_error("the TIF writer fails");
    put("PictureFuzz", name, FileBytes(folder + name));
  }
  // A 2 by 2 picture of 24 bits at 300 dots an inch (11811 a metre).
  const std::string pixels =
      std::string("\x00\x00\xFF\xFF\xFF\xFF\x00\x00", 8) + std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00", 8);
  // The header is 14 plus 40 bytes, which gives the pixel offset of 54. A row of two pixels takes
  // 6 bytes and is padded to 8, as BMP rows end on a multiple of four, so the pixels are 16 bytes
  // and the file 70.
  put("PictureFuzz", "dpi300.bmp",
      "BM" + test::LittleEndianBytes(54 + static_cast<std::uint32_t>(pixels.size()), 4) +
          test::LittleEndianBytes(0, 4) + test::LittleEndianBytes(54, 4) + test::LittleEndianBytes(40, 4) +
          test::LittleEndianBytes(2, 4) + test::LittleEndianBytes(2, 4) + test::LittleEndianBytes(1, 2) +
          test::LittleEndianBytes(24, 2) + test::LittleEndianBytes(0, 4) +
          test::LittleEndianBytes(static_cast<std::uint32_t>(pixels.size()), 4) +
          test::LittleEndianBytes(11811, 4) + test::LittleEndianBytes(11811, 4) +
          test::LittleEndianBytes(0, 4) + test::LittleEndianBytes(0, 4) + pixels);
  static const unsigned char kOnePixelPng[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
      0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
      0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
      0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  // The length comes from sizeof, as the data holds zero bytes that would end a plain C string
  // early. The array is not a string literal, so no terminator is counted.
  put("PictureFuzz", "pixel.png",
      std::string(reinterpret_cast<const char*>(kOnePixelPng), sizeof kOnePixelPng));
  // The explicit count keeps the zero bytes inside the literal and leaves out its terminator. It
  // must change with the literal: too small a count cuts the picture short, too large a one reads
  // past the end. The JPEG below depends on its 35 in the same way.
  put("PictureFuzz", "pixel.gif",
      std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00!\xF9\x04\x01\x00\x00\x00\x00,"
                  "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                  43));
  // A JPEG's markers up to its frame header: 1 by 1, 72 dots an inch.
  put("PictureFuzz", "header.jpg",
      std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x01\x00\x48\x00\x48\x00\x00"
                  "\xFF\xC0\x00\x0B\x08\x00\x01\x00\x01\x01\x01\x11\x00\xFF\xD9",
                  35));
}

}  // namespace

// The groups do not use each other's results, so their order only sets the order of the put calls.
// An exception in one skips the groups after it, while seeds already put stay with the caller.
void WriteTableSeeds(const SeedPut& put) {
  CodeTableUpdateSeeds(put);
  ResponseTableSeeds(put);
  ContainerListSeeds(put);
  TableTransferSeeds(put);
  EntryParamSeeds(put);
  XmlPreviewSeeds(put);
  PictureSeeds(put);
}

}  // namespace vyr::fuzz
