/*
 * Builds the bytes by appending to strings, so the order of the appends is the layout of the file.
 * WorkbookStream writes the global records, then one run of records for each sheet, and goes back
 * to fill in where each sheet begins. CompoundFile pads that stream to whole sectors and puts the
 * header, allocation tables and directory before it, numbering the sectors by that same order. The
 * two public builders share this path and differ in the side of 4096 bytes on which the stream
 * must fall.
 */
#include "support/BiffWorkbook.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace vyr::test {

namespace {

void Put16(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}
// Copies the number as it lies in memory, so unlike Put16 it gives the low byte first only on a
// little-endian machine.
void PutDouble(std::string& out, double value) {
  char bytes[8];
  std::memcpy(bytes, &value, 8);
  out.append(bytes, 8);
}
// The length field holds 16 bits and the body is never split here, so longer data has to come
// already cut into several records.
void PutRecord(std::string& out, unsigned type, const std::string& body) {
  Put16(out, type);
  Put16(out, static_cast<unsigned>(body.size()));
  out += body;
}
// An uncompressed (UTF-16) string with a 16-bit or an 8-bit length.
std::string UnicodeString(const std::u16string& text, bool shortLength) {
  std::string out;
  // The length counts UTF-16 units, not bytes, and the short form has room for 255. "Arial" in the
  // short form becomes 05, 01 and ten bytes of text.
  if (shortLength)
    out += static_cast<char>(text.size());
  else
    Put16(out, static_cast<unsigned>(text.size()));
  // The flag byte follows the length and says that each character takes two bytes.
  out += '\x01';
  for (char16_t c : text) Put16(out, c);
  return out;
}
// The kind is 0x0005 for the workbook's globals and 0x0010 for a sheet; the body is 16 bytes
// either way.
std::string Bof(unsigned kind) {
  std::string body;
  Put16(body, 0x0600);
  Put16(body, kind);
  Put16(body, 0x0DBB);
  Put16(body, 0x07CC);
  Put32(body, 0);
  Put32(body, 0x0006);
  return body;
}
std::string Xf(unsigned format, bool styleXf) {
  std::string body;
  Put16(body, 0);  // font
  Put16(body, format);
  Put16(body, styleXf ? 0xFFF5 : 0x0001);
  body.append(14, '\0');
  return body;
}

// Cell styles: 15 style formats, then 15 general and 16 dated.
constexpr unsigned kGeneralXf = 15;
// These are positions in the run of format records WorkbookStream writes, counted from 0, so both
// must change with the order there.
constexpr unsigned kDateXf = 16;

std::string SheetStream(const BiffSheet& sheet) {
  std::string out;
  PutRecord(out, 0x0809, Bof(0x0010));
  // The bounds are one past the last used row and column, whatever the order of the cells: a
  // single cell at row 4, column 2 gives 5 and 3. A sheet without cells gives 0 and 0.
  int rows = 0, columns = 0;
  for (const BiffCell& cell : sheet.Cells) {
    rows = std::max(rows, cell.Row + 1);
    columns = std::max(columns, cell.Column + 1);
  }
  std::string dimensions;
  Put32(dimensions, 0);
  Put32(dimensions, static_cast<std::uint32_t>(rows));
  Put16(dimensions, 0);
  Put16(dimensions, static_cast<unsigned>(columns));
  Put16(dimensions, 0);
  PutRecord(out, 0x0200, dimensions);
  out += sheet.Records;
  for (const BiffCell& cell : sheet.Cells) {
    std::string body;
    Put16(body, static_cast<unsigned>(cell.Row));
    Put16(body, static_cast<unsigned>(cell.Column));
    // A format set on the cell wins over its type. Since 0 means "choose by type", format 0 itself
    // cannot be asked for.
    Put16(body, cell.Xf ? cell.Xf : cell.Type == BiffCell::Date ? kDateXf : kGeneralXf);
    if (cell.Type == BiffCell::Text) {
      body += UnicodeString(cell.TextValue, false);
      PutRecord(out, 0x0204, body);  // LABEL
    } else {
      PutDouble(body, cell.NumberValue);
      PutRecord(out, 0x0203, body);  // NUMBER
    }
  }
  PutRecord(out, 0x000A, "");
  return out;
}

// A sheet's record in the globals must name the stream position of that sheet, which is known only
// once all globals are written. The records therefore go out with a zero there, and the second
// loop fills it in.
std::string WorkbookStream(const std::vector<BiffSheet>& sheets, const std::string& extra) {
  // The globals, with the sheets' stream positions patched in afterwards.
  std::string globals;
  PutRecord(globals, 0x0809, Bof(0x0005));
  std::string codepage;
  Put16(codepage, 1200);
  PutRecord(globals, 0x0042, codepage);
  std::string datemode;
  Put16(datemode, 0);
  PutRecord(globals, 0x0022, datemode);
  std::string font;
  Put16(font, 200);
  Put16(font, 0);
  Put16(font, 0x7FFF);
  Put16(font, 400);
  Put16(font, 0);
  font += '\0';
  font += '\0';
  font += '\0';
  font += '\0';
  font += UnicodeString(u"Arial", true);
  for (int i = 0; i < 5; ++i) PutRecord(globals, 0x0031, font);
  // The order sets the numbers: fifteen style formats take 0 to 14, the general one 15 and the
  // dated one, with number format 22, takes 16. Records in extra come after them, so their first
  // cell format is 17.
  for (unsigned i = 0; i < 15; ++i) PutRecord(globals, 0x00E0, Xf(0, true));
  PutRecord(globals, 0x00E0, Xf(0, false));
  PutRecord(globals, 0x00E0, Xf(22, false));
  globals += extra;
  std::vector<std::size_t> positionFields;
  for (const BiffSheet& sheet : sheets) {
    std::string body;
    Put32(body, 0);
    Put16(body, 0);
    body += UnicodeString(sheet.Name, true);
    // The position is the first field of the body, behind two bytes of type and two of length,
    // hence the 4.
    positionFields.push_back(globals.size() + 4);
    PutRecord(globals, 0x0085, body);
  }
  PutRecord(globals, 0x000A, "");
  std::string stream = globals;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    const std::uint32_t position = static_cast<std::uint32_t>(stream.size());
    // The globals are the beginning of the stream, so offsets noted in them still hold here. The
    // first sheet's position equals the size of the globals, the next one's adds the first sheet's
    // bytes.
    std::memcpy(&stream[positionFields[i]], &position, 4);
    stream += SheetStream(sheets[i]);
  }
  return stream;
}

}  // namespace

std::string BiffRecord(unsigned type, const std::string& body) {
  std::string out;
  PutRecord(out, type, body);
  return out;
}

std::string BiffWords(std::initializer_list<unsigned> words) {
  std::string out;
  for (const unsigned word : words) Put16(out, word);
  return out;
}

// The fixed part is 22 bytes: row, column and format, the cached number, six zero bytes and the
// length of the tokens. That length is 16 bits wide and counts bytes.
std::string BiffFormulaCell(unsigned row, unsigned column, const std::string& tokens, double cached) {
  std::string body;
  Put16(body, row);
  Put16(body, column);
  Put16(body, kGeneralXf);
  PutDouble(body, cached);
  Put16(body, 0);
  Put32(body, 0);
  Put16(body, static_cast<unsigned>(tokens.size()));
  body += tokens;
  return BiffRecord(0x0006, body);
}

namespace {

// The compound file around the stream. A small one goes into the mini
// stream: 64-byte sectors chained by the mini FAT (sector 2), inside the
// root entry's stream (sector 3 on); a regular one from sector 2 on.
std::string CompoundFile(std::string stream, bool small) {
  // Taken before the padding below, so that the directory can give a small stream its true length.
  const std::uint32_t streamSize = static_cast<std::uint32_t>(stream.size());
  // Rounds up to whole mini sectors: 1000 bytes need 16 of them, are padded to 1024 and then fill
  // two regular sectors.
  const std::size_t miniSectors = small ? (stream.size() + 63) / 64 : 0;
  if (small) stream.append(miniSectors * 64 - stream.size(), '\0');
  // Sectors are counted after the header: 0 is the FAT, 1 the directory, and in the small form 2
  // is the mini FAT.
  const std::size_t firstSector = small ? 3 : 2;
  // The single FAT sector has 128 entries and a regular file uses two for itself, so the stream
  // can take at most 126 sectors, or 64512 bytes.
  const std::size_t streamSectors = (stream.size() + 511) / 512;
  stream.append(streamSectors * 512 - stream.size(), '\0');
  const std::uint32_t endOfChain = 0xFFFFFFFE, freeSector = 0xFFFFFFFF, noStream = 0xFFFFFFFF;

  std::string header;
  header += std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  header.append(16, '\0');
  Put16(header, 0x003E);
  Put16(header, 0x0003);
  Put16(header, 0xFFFE);
  // Sector sizes are stored as powers of two: 9 for 512 bytes, and 6 on the next line for 64.
  Put16(header, 9);
  Put16(header, 6);
  header.append(6, '\0');
  Put32(header, 0);                       // directory sectors
  Put32(header, 1);                       // FAT sectors
  Put32(header, 1);                       // first directory sector
  Put32(header, 0);                       // transaction
  Put32(header, 4096);                    // mini stream cut-off
  Put32(header, small ? 2 : endOfChain);  // mini FAT
  Put32(header, small ? 1 : 0);
  Put32(header, endOfChain);  // DIFAT
  Put32(header, 0);
  Put32(header, 0);  // the FAT is sector 0
  // With the entry above, these fill the 109 places of the FAT sector list and bring the header to
  // exactly 512 bytes.
  for (int i = 1; i < 109; ++i) Put32(header, freeSector);

  std::string fat;
  Put32(fat, 0xFFFFFFFD);
  Put32(fat, endOfChain);
  if (small) Put32(fat, endOfChain);
  // Each entry names the sector that follows its own. A regular stream of 4096 bytes has eight
  // sectors, so entry 2 holds 3, entry 8 holds 9, and entry 9 ends the chain.
  for (std::size_t i = 0; i < streamSectors; ++i)
    Put32(fat, i + 1 == streamSectors ? endOfChain : static_cast<std::uint32_t>(firstSector + i + 1));
  while (fat.size() < 512) Put32(fat, freeSector);

  // Makes a directory entry of 128 bytes; four of them, two left empty, fill the one directory
  // sector.
  auto entry = [&](const std::u16string& name, int type, std::uint32_t child, std::uint32_t start,
                   std::uint32_t size) {
    std::string out;
    for (char16_t c : name) Put16(out, c);
    out.append(64 - out.size(), '\0');
    // The length is in bytes and includes the closing zero: "Workbook" gives 18. An unused entry
    // has 0.
    Put16(out, name.empty() ? 0 : static_cast<unsigned>((name.size() + 1) * 2));
    out += static_cast<char>(type);
    out += '\x01';
    Put32(out, noStream);
    Put32(out, noStream);
    Put32(out, child);
    out.append(16 + 4 + 16, '\0');
    Put32(out, start);
    Put32(out, size);
    Put32(out, 0);
    return out;
  };
  // In the small form the root entry owns the container of the mini stream, so it carries a start
  // sector and a size; otherwise it owns no data. Child 1 is the Workbook entry.
  std::string directory = small ? entry(u"Root Entry", 5, 1, static_cast<std::uint32_t>(firstSector),
                                        static_cast<std::uint32_t>(miniSectors * 64))
                                : entry(u"Root Entry", 5, 1, endOfChain, 0);
  // A small stream starts at mini sector 0 within the root's data, a regular one at a sector of
  // the file. The regular size includes the padding, so it stays at or above the cut-off.
  directory += entry(u"Workbook", 2, noStream, small ? 0 : static_cast<std::uint32_t>(firstSector),
                     small ? streamSize : static_cast<std::uint32_t>(streamSectors * 512));
  directory += entry(u"", 0, noStream, 0, 0);
  directory += entry(u"", 0, noStream, 0, 0);
  std::string miniFat;
  if (small) {
    for (std::size_t i = 0; i < miniSectors; ++i)
      Put32(miniFat, i + 1 == miniSectors ? endOfChain : static_cast<std::uint32_t>(i + 1));
    while (miniFat.size() < 512) Put32(miniFat, freeSector);
  }
  // This order must agree with the sector numbers written into the header, the FAT and the
  // directory.
  return header + fat + directory + miniFat + stream;
}

}  // namespace

std::string BuildBiffWorkbook(const std::vector<BiffSheet>& sheets, const std::string& globals) {
  std::string stream = WorkbookStream(sheets, globals);
  // Streams under 4096 bytes would live in the mini stream; zero bytes after
  // the last EOF make this one a regular stream.
  if (stream.size() < 4096) stream.append(4096 - stream.size(), '\0');
  return CompoundFile(std::move(stream), false);
}

std::string BuildSmallBiffWorkbook(const std::vector<BiffSheet>& sheets, const std::string& globals) {
  const std::string stream = WorkbookStream(sheets, globals);
  return stream.size() < 4096 ? CompoundFile(stream, true) : std::string();
}

}  // namespace vyr::test
