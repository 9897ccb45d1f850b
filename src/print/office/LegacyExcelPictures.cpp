#include "print/office/LegacyExcelPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// Drawing records: a header of version and instance, type and length, then
// the body; containers (version 15) hold further records.
struct ArtRecord {
  unsigned Version = 0, Instance = 0, Type = 0;
  std::size_t Body = 0, Length = 0;
};

unsigned ArtWord(const std::string& bytes, std::size_t at) {
  if (at + 2 > bytes.size()) return 0;
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

std::uint32_t ArtLong(const std::string& bytes, std::size_t at) {
  return ArtWord(bytes, at) | static_cast<std::uint32_t>(ArtWord(bytes, at + 2)) << 16;
}

void PutArtLong(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The record at at, before end; a container cut short by the file keeps
// what there is of it, another record must be whole.
bool NextArtRecord(const std::string& bytes, std::size_t& at, std::size_t end, ArtRecord& record) {
  if (at + 8 > end) return false;
  const unsigned head = ArtWord(bytes, at);
  record.Version = head & 0x0F;
  record.Instance = head >> 4;
  record.Type = ArtWord(bytes, at + 2);
  record.Body = at + 8;
  std::size_t length = ArtLong(bytes, at + 4);
  if (length > end - record.Body) {
    if (record.Version != 0x0F) return false;
    length = end - record.Body;
  }
  record.Length = length;
  at = record.Body + length;
  return true;
}

// A device-independent bitmap as a .BMP file: its file header names where
// the pixels start, after the bitmap's header and colour table.
std::string BmpFileOfDib(const std::string& dib) {
  const std::uint32_t headerSize = ArtLong(dib, 0);
  if (headerSize < 12 || headerSize > dib.size()) return {};
  std::size_t colours = 0;
  if (headerSize >= 40) {
    const unsigned bits = ArtWord(dib, 14);
    const std::uint32_t compression = ArtLong(dib, 16), used = ArtLong(dib, 32);
    if (bits <= 8) colours = 4 * (used && used <= 256 ? used : 1u << bits);
    if (compression == 3 && headerSize == 40) colours += 12;  // the colour masks
  } else if (const unsigned bits = ArtWord(dib, 10); bits <= 8) {
    colours = 3 * (1u << bits);
  }
  const std::size_t pixels = 14 + headerSize + colours;
  if (pixels > 14 + dib.size()) return {};
  std::string file = "BM";
  PutArtLong(file, static_cast<std::uint32_t>(14 + dib.size()));
  PutArtLong(file, 0);
  PutArtLong(file, static_cast<std::uint32_t>(pixels));
  return file + dib;
}

// The image file of a stored picture: JPEG and PNG as they are, a bitmap
// as a .BMP file; none for metafiles and other kinds a sheet cannot show.
PictureBytes BlipImage(const std::string& bytes, const ArtRecord& blip) {
  // One identifier, or two for the odd instances, and a tag byte.
  const std::size_t header = 16 * (1 + (blip.Instance & 1)) + 1;
  if (blip.Length <= header) return {};
  std::string data = bytes.substr(blip.Body + header, blip.Length - header);
  switch (blip.Type) {
    case 0xF01D:  // JPEG
    case 0xF02A:  // JPEG, CMYK
    case 0xF01E:  // PNG
      return PictureBytes(std::move(data));
    case 0xF01F:  // bitmap
      if (std::string file = BmpFileOfDib(data); !file.empty()) return PictureBytes(std::move(file));
      return {};
    default: return {};
  }
}

// A store entry: 36 bytes of its own and a name, then the picture itself.
PictureBytes StoreEntryImage(const std::string& bytes, const ArtRecord& entry) {
  if (entry.Length < 36) return {};
  std::size_t at = entry.Body + 36 + static_cast<unsigned char>(bytes[entry.Body + 33]);
  ArtRecord blip;
  if (!NextArtRecord(bytes, at, entry.Body + entry.Length, blip)) return {};
  return BlipImage(bytes, blip);
}

// The offset of a fraction of a cell (parts of whole) into a cell of size pixels.
double PartOf(unsigned part, unsigned whole, int size) {
  return std::min(part, whole) * static_cast<double>(size) / whole;
}

// A sheet's anchor: the cells of the top left and bottom right corners,
// each with its offset in 1024ths of a column and 256ths of a row.
void PlaceByAnchor(const std::string& bytes, std::size_t at, const BiffSheetGrid& grid,
                   ExcelPicture& picture) {
  const unsigned flags = ArtWord(bytes, at);
  const int left = static_cast<int>(ArtWord(bytes, at + 2)), top = static_cast<int>(ArtWord(bytes, at + 6));
  const int right = static_cast<int>(ArtWord(bytes, at + 10)),
            bottom = static_cast<int>(ArtWord(bytes, at + 14));
  const double x = PartOf(ArtWord(bytes, at + 4), 1024, grid.Column(left));
  const double y = PartOf(ArtWord(bytes, at + 8), 256, grid.Row(top));
  double width = PartOf(ArtWord(bytes, at + 12), 1024, grid.Column(right)) - x;
  double height = PartOf(ArtWord(bytes, at + 16), 256, grid.Row(bottom)) - y;
  for (int column = left; column < right; ++column) width += grid.Column(column);
  for (int row = top; row < bottom; ++row) height += grid.Row(row);
  picture.Column = left + 1;
  picture.Row = top + 1;
  picture.OffsetX = static_cast<int>(std::lround(x));
  picture.OffsetY = static_cast<int>(std::lround(y));
  // An anchor turned inside out leaves the picture its own size.
  picture.Width = width > 0 && height > 0 ? width : 0;
  picture.Height = width > 0 && height > 0 ? height : 0;
  // Kept whole when cells move (and so also when they are sized), or only
  // when they are sized.
  picture.Anchoring = flags & 0x01   ? ExcelPicture::Anchor::Fixed
                      : flags & 0x02 ? ExcelPicture::Anchor::Move
                                     : ExcelPicture::Anchor::MoveAndSize;
}

// How a group's own units lie on the sheet: the pixels from the sheet's
// top left corner of the group's first unit, the pixels a unit takes, and
// how the group moves with the cells.
struct ArtGroupPlace {
  double Left = 0, Top = 0, UnitX = 1, UnitY = 1;
  double FirstX = 0, FirstY = 0;
  ExcelPicture::Anchor Anchoring = ExcelPicture::Anchor::MoveAndSize;
};

// The pixels from the sheet's top left corner to a picture's corner.
void SheetPixels(const BiffSheetGrid& grid, const ExcelPicture& picture, double& x, double& y) {
  x = picture.OffsetX, y = picture.OffsetY;
  for (int column = 0; column < picture.Column - 1; ++column) x += grid.Column(column);
  for (int row = 0; row < picture.Row - 1; ++row) y += grid.Row(row);
}

// A child anchor: the corners in the units of the group, placed on the
// cells through the group's place.
bool PlaceInGroup(const std::string& bytes, std::size_t at, const BiffSheetGrid& grid,
                  const ArtGroupPlace& group, ExcelPicture& picture) {
  const auto unit = [&](std::size_t n) {
    return static_cast<double>(static_cast<std::int32_t>(ArtLong(bytes, at + 4 * n)));
  };
  double x = group.Left + (unit(0) - group.FirstX) * group.UnitX;
  double y = group.Top + (unit(1) - group.FirstY) * group.UnitY;
  const double width = (unit(2) - unit(0)) * group.UnitX, height = (unit(3) - unit(1)) * group.UnitY;
  if (x < 0 || y < 0) return false;
  int column = 0, row = 0;
  for (; column < 255 && x >= grid.Column(column); ++column) x -= grid.Column(column);
  for (; row < 65535 && y >= grid.Row(row); ++row) y -= grid.Row(row);
  picture.Column = column + 1;
  picture.Row = row + 1;
  picture.OffsetX = static_cast<int>(std::lround(x));
  picture.OffsetY = static_cast<int>(std::lround(y));
  picture.Width = width > 0 && height > 0 ? width : 0;
  picture.Height = width > 0 && height > 0 ? height : 0;
  picture.Anchoring = group.Anchoring;
  return true;
}

// The description among a shape's properties: a table of six bytes each,
// the texts of the long ones after it in their order.
void ReadShapeProperties(const std::string& bytes, const ArtRecord& options, std::size_t& image,
                         std::string& description) {
  const std::size_t end = options.Body + options.Length;
  std::size_t text = options.Body + 6 * static_cast<std::size_t>(options.Instance);
  for (unsigned i = 0; i < options.Instance && options.Body + 6 * i + 6 <= end; ++i) {
    const std::size_t at = options.Body + 6 * i;
    const unsigned id = ArtWord(bytes, at) & 0x3FFF;
    const bool complex = ArtWord(bytes, at) & 0x8000;
    const std::uint32_t value = ArtLong(bytes, at + 2);
    if (id == 0x0104 && !complex) image = value;  // the picture's place in the store, from 1
    if (!complex) continue;
    if (value > end - std::min(text, end)) break;
    if (id == 0x0381) {  // the description, UTF-16 with a closing zero
      std::u16string wide;
      for (std::size_t c = 0; c + 1 < value; c += 2) {
        const char16_t unit = static_cast<char16_t>(ArtWord(bytes, text + c));
        if (unit == 0) break;
        wide += unit;
      }
      description = Utf16ToBig5(wide);
    }
    text += value;
  }
}

// One shape of the sheet's top group, or of a group within (placed by
// group); false when it is no picture of the store with an anchor (a
// group, a comment, a chart, a drawn line).
bool ReadPictureShape(const std::string& bytes, const ArtRecord& shape,
                      const std::vector<PictureBytes>& images, const BiffSheetGrid& grid,
                      ExcelPicture& picture, const ArtGroupPlace* group = nullptr) {
  std::size_t image = 0;
  bool anchored = false;
  std::size_t at = shape.Body;
  for (ArtRecord record; NextArtRecord(bytes, at, shape.Body + shape.Length, record);) {
    switch (record.Type) {
      case 0xF00A:  // the shape: a group or the drawing's own shape is none
        if (record.Length >= 8 && (ArtLong(bytes, record.Body + 4) & 0x05)) return false;
        break;
      case 0xF00B: ReadShapeProperties(bytes, record, image, picture.Description); break;
      case 0xF010:
        if (record.Length < 18) return false;
        PlaceByAnchor(bytes, record.Body, grid, picture);
        anchored = true;
        break;
      case 0xF00F:
        if (!group || record.Length < 16) return false;
        anchored = PlaceInGroup(bytes, record.Body, grid, *group, picture);
        break;
      default: break;
    }
  }
  if (!anchored || image < 1 || image > images.size() || images[image - 1].empty()) return false;
  picture.Image = images[image - 1];
  return true;
}

// The pictures of a group within the top group (or within another group,
// placed by parent): its first shape is the group's own, which gives the
// span of its units and its place on the cells, or within the parent.
void ReadGroupPictures(const std::string& bytes, const ArtRecord& container,
                       const std::vector<PictureBytes>& images, const BiffSheetGrid& grid,
                       const ArtGroupPlace* parent, int depth, std::vector<ExcelPicture>& pictures) {
  if (depth > 8) return;
  std::size_t at = container.Body;
  ArtRecord own;
  if (!NextArtRecord(bytes, at, container.Body + container.Length, own) || own.Type != 0xF004) return;
  double units[4] = {0, 0, 0, 0};
  bool spanned = false, placed = false;
  ExcelPicture area;
  std::size_t inner = own.Body;
  for (ArtRecord record; NextArtRecord(bytes, inner, own.Body + own.Length, record);) {
    if (record.Type == 0xF009 && record.Length >= 16) {
      for (std::size_t n = 0; n < 4; ++n)
        units[n] = static_cast<double>(static_cast<std::int32_t>(ArtLong(bytes, record.Body + 4 * n)));
      spanned = units[2] > units[0] && units[3] > units[1];
    } else if (record.Type == 0xF010 && record.Length >= 18) {
      PlaceByAnchor(bytes, record.Body, grid, area);
      placed = true;
    } else if (record.Type == 0xF00F && record.Length >= 16 && parent) {
      placed = PlaceInGroup(bytes, record.Body, grid, *parent, area);
    }
  }
  // A group without a place on the sheet keeps its pictures.
  if (!spanned || !placed || area.Width <= 0 || area.Height <= 0) return;
  ArtGroupPlace place;
  SheetPixels(grid, area, place.Left, place.Top);
  place.UnitX = area.Width / (units[2] - units[0]);
  place.UnitY = area.Height / (units[3] - units[1]);
  place.FirstX = units[0];
  place.FirstY = units[1];
  place.Anchoring = area.Anchoring;
  for (ArtRecord record; NextArtRecord(bytes, at, container.Body + container.Length, record);) {
    ExcelPicture picture;
    if (record.Type == 0xF004 && ReadPictureShape(bytes, record, images, grid, picture, &place))
      pictures.push_back(std::move(picture));
    else if (record.Type == 0xF003)
      ReadGroupPictures(bytes, record, images, grid, &place, depth + 1, pictures);
  }
}

}  // namespace

int BiffSheetGrid::Column(int column) const {
  const auto found = ColumnPixels.find(column);
  return found == ColumnPixels.end() ? DefaultColumnPixels : found->second;
}

int BiffSheetGrid::Row(int row) const {
  const auto found = RowPixels.find(row);
  return found == RowPixels.end() ? DefaultRowPixels : found->second;
}

std::vector<PictureBytes> ReadBiffImageStore(const std::string& drawingGroup) {
  std::vector<PictureBytes> images;
  std::size_t at = 0;
  ArtRecord group;
  if (!NextArtRecord(drawingGroup, at, drawingGroup.size(), group) || group.Type != 0xF000) return images;
  std::size_t child = group.Body;
  for (ArtRecord store; NextArtRecord(drawingGroup, child, group.Body + group.Length, store);) {
    if (store.Type != 0xF001) continue;
    std::size_t entry = store.Body;
    for (ArtRecord record; NextArtRecord(drawingGroup, entry, store.Body + store.Length, record);)
      images.push_back(record.Type == 0xF007 ? StoreEntryImage(drawingGroup, record) : PictureBytes());
  }
  return images;
}

void ReadBiffSheetPictures(const std::string& drawing, const std::vector<PictureBytes>& images,
                           const BiffSheetGrid& grid, std::vector<ExcelPicture>& pictures) {
  std::size_t at = 0;
  ArtRecord container;
  if (!NextArtRecord(drawing, at, drawing.size(), container) || container.Type != 0xF002) return;
  std::size_t child = container.Body;
  for (ArtRecord top; NextArtRecord(drawing, child, container.Body + container.Length, top);) {
    if (top.Type != 0xF003) continue;
    // Shapes straight in the top group, and those of the groups within.
    std::size_t shape = top.Body;
    for (ArtRecord record; NextArtRecord(drawing, shape, top.Body + top.Length, record);) {
      ExcelPicture picture;
      if (record.Type == 0xF004 && ReadPictureShape(drawing, record, images, grid, picture))
        pictures.push_back(std::move(picture));
      else if (record.Type == 0xF003)
        ReadGroupPictures(drawing, record, images, grid, nullptr, 0, pictures);
    }
  }
}

}  // namespace vyr
