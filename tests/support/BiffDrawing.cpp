/*
 * Builds the drawing parts of a binary Excel workbook as byte strings for tests. Small writers
 * append little-endian numbers, Art and Container wrap them in nested drawing records, and
 * BiffRecord wraps the result in workbook records. BiffDrawingGroupRecords makes the picture store
 * shared by the workbook, and BiffSheetDrawingRecords makes one sheet's shapes, which refer to the
 * stored pictures by number. Lengths are taken from bodies already built, so the inner parts are
 * made before the outer ones.
 */
#include "support/BiffDrawing.h"

#include <algorithm>
#include <cstdint>

#include "support/BiffWorkbook.h"

namespace vyr::test {

namespace {

// Low byte first: 0x1234 is written as 34 12, and bits above the sixteenth are dropped.
void PutWord(std::string& out, unsigned value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void PutLong(std::string& out, std::uint32_t value) {
  PutWord(out, value & 0xFFFF);
  PutWord(out, value >> 16);
}

// The eight-byte head packs the version into the low 4 bits of the first word and the instance
// into the 12 above, so version 2 with instance 6 gives 0x62. The length counts the body without
// the head.
std::string Art(unsigned version, unsigned instance, unsigned type, const std::string& body) {
  std::string out;
  PutWord(out, version | instance << 4);
  PutWord(out, type);
  PutLong(out, static_cast<std::uint32_t>(body.size()));
  return out + body;
}

std::string Container(unsigned type, const std::string& body, unsigned instance = 0) {
  return Art(0x0F, instance, type, body);
}

// A store entry with the picture record inside it.
std::string StoreEntry(const BiffImage& image) {
  const unsigned instance = image.Kind == 0xF01D ? 0x46A : image.Kind == 0xF01F ? 0x7A8 : 0x6E0;
  const std::string blip = Art(0, instance, image.Kind, std::string(16, '\x11') + '\xFF' + image.Bytes);
  std::string entry;
  entry += '\x06';
  entry += '\x06';
  entry += std::string(16, '\x11');
  PutWord(entry, 0xFF);
  // The size takes in the picture record's own head: 100 image bytes make 8 + 17 + 100 = 125. The
  // fields of the entry itself come to 36 bytes, and the picture record follows them directly.
  PutLong(entry, static_cast<std::uint32_t>(blip.size()));
  PutLong(entry, 1);
  PutLong(entry, 0);
  entry += std::string(4, '\0');
  return Art(2, 6, 0xF007, entry + blip);
}

// Nine words in a fixed order, 18 bytes: the flags, then column, offset, row and offset for the
// top left corner and again for the bottom right.
std::string CellAnchor(const BiffPictureShape& shape) {
  std::string anchor;
  for (unsigned value : {shape.Flags, shape.Column, shape.Dx, shape.Row, shape.Dy, shape.RightColumn,
                         shape.RightDx, shape.BottomRow, shape.BottomDy})
    PutWord(anchor, value);
  return Art(0, 0, 0xF010, anchor);
}

std::string ChildAnchor(const BiffPictureShape& shape) {
  std::string corners;
  // The corners may be negative; the cast keeps their bit pattern, so -1 is written as FF FF FF
  // FF.
  for (int value : {shape.ChildLeft, shape.ChildTop, shape.ChildRight, shape.ChildBottom})
    PutLong(corners, static_cast<std::uint32_t>(value));
  return Art(0, 0, 0xF00F, corners);
}

// Properties are entries of six bytes, a word and a long. The description does not fit in one, so
// its entry holds the length in bytes and the text follows the whole table. "ab" takes 6 bytes
// with its closing zero. The count in the record's instance must equal the number of entries, 1 or
// 2.
std::string PictureShape(const BiffPictureShape& shape, unsigned id) {
  std::string fsp;
  PutLong(fsp, id);
  PutLong(fsp, shape.InGroup ? 0xA02 : 0xA00);
  std::string description;
  for (char16_t c : shape.Description) PutWord(description, c);
  if (!description.empty()) PutWord(description, 0);
  std::string table;
  PutWord(table, 0x4104);
  PutLong(table, shape.Image);
  unsigned count = 1;
  if (!description.empty()) {
    PutWord(table, 0x8381);
    PutLong(table, static_cast<std::uint32_t>(description.size()));
    ++count;
  }
  // A shape in a group is placed within it, not on the cells.
  const std::string placed = shape.InGroup ? ChildAnchor(shape) : CellAnchor(shape);
  return Container(0xF004, Art(2, 75, 0xF00A, fsp) + Art(3, count, 0xF00B, table + description) + placed +
                               Art(0, 0, 0xF011, ""));
}

// Makes the sheet's root shape when patriarch is set, with zero bounds and no anchor. With `place`
// it makes a real group: the Child fields become the coordinate space of its members, and the cell
// fields place it on the sheet.
std::string GroupShape(unsigned id, bool patriarch, const BiffPictureShape* place = nullptr) {
  std::string fsp;
  PutLong(fsp, id);
  PutLong(fsp, patriarch ? 0x005 : 0x201);
  std::string units(16, '\0');
  if (place) {
    units.clear();
    for (int value : {place->ChildLeft, place->ChildTop, place->ChildRight, place->ChildBottom})
      PutLong(units, static_cast<std::uint32_t>(value));
  }
  return Container(0xF004,
                   Art(1, 0, 0xF009, units) + Art(2, 0, 0xF00A, fsp) + (place ? CellAnchor(*place) : ""));
}

std::string ObjectRecord(unsigned id) {
  std::string body;
  PutWord(body, 0x15);  // common object data
  // The length of what follows: 2 + 2 + 14 bytes.
  PutWord(body, 18);
  PutWord(body, 8);  // a picture
  PutWord(body, id);
  body += std::string(14, '\0');
  PutLong(body, 0);  // the end
  return BiffRecord(0x005D, body);
}

}  // namespace

std::string BiffDrawingGroupRecords(const std::vector<BiffImage>& images, std::size_t pieceSize) {
  std::string store;
  for (const BiffImage& image : images) store += StoreEntry(image);
  const std::string group =
      Container(0xF000, Art(0, 0, 0xF006, std::string(16, '\0')) +
                            Container(0xF001, store, static_cast<unsigned>(images.size())));
  std::string records;
  // Cuts the group without regard to record borders: 20 bytes with a pieceSize of 8 become 8, 8
  // and 4. The first piece has its own record type and the rest are continuations. pieceSize must
  // be above zero for the loop to advance.
  for (std::size_t at = 0; at < group.size(); at += pieceSize)
    records += BiffRecord(at == 0 ? 0x00EB : 0x003C, group.substr(at, pieceSize));
  return records;
}

// Ids run from 1024 for the root through the shapes in list order. Shapes in a group are collected
// into one last piece whatever their position, and the group takes its id after them: two grouped
// shapes get 1025 and 1026, the group 1027.
std::string BiffSheetDrawingRecords(const std::vector<BiffPictureShape>& shapes,
                                    const BiffPictureShape* group) {
  std::vector<std::string> pieces{GroupShape(1024, true)};
  std::string grouped;
  unsigned id = 1025;
  for (const BiffPictureShape& shape : shapes) {
    if (shape.InGroup)
      grouped += PictureShape(shape, id++);
    else
      pieces.push_back(PictureShape(shape, id++));
  }
  if (!grouped.empty()) pieces.push_back(Container(0xF003, GroupShape(id++, false, group) + grouped));
  std::size_t size = 0;
  for (const std::string& piece : pieces) size += piece.size();
  // The containers' heads go with the first piece and count every piece.
  std::string fdg;
  PutLong(fdg, static_cast<std::uint32_t>(pieces.size()));
  PutLong(fdg, id);
  // The real body is spread over several workbook records, so a dummy of the right size is wrapped
  // and only its head kept.
  const std::string groupHead = Art(0x0F, 0, 0xF003, std::string(size, '\0')).substr(0, 8);
  const std::string drawingHead =
      Art(0x0F, 0, 0xF002, std::string(16 + 8 + size, '\0')).substr(0, 8) + Art(0, 0, 0xF008, fdg);
  std::string records;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    records += BiffRecord(0x00EC, (i == 0 ? drawingHead + groupHead : std::string()) + pieces[i]);
    // The root shape in piece 0 has no object; the others are numbered from 1 by their place.
    if (i > 0) records += ObjectRecord(static_cast<unsigned>(i));
  }
  return records;
}

std::string BiffDib(int width, int height) {
  std::string dib;
  PutLong(dib, 40);
  PutLong(dib, static_cast<std::uint32_t>(width));
  PutLong(dib, static_cast<std::uint32_t>(height));
  PutWord(dib, 1);
  PutWord(dib, 24);
  PutLong(dib, 0);
  // Rows are padded to a multiple of four bytes: a width of 3 needs 9 bytes and takes 12.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  PutLong(dib, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height)));
  PutLong(dib, 3780);
  PutLong(dib, 3780);
  PutLong(dib, 0);
  PutLong(dib, 0);
  dib += std::string(stride * static_cast<std::size_t>(height), '\x40');
  return dib;
}

}  // namespace vyr::test
