// The pictures of a tiny .XLS workbook built byte by byte for the tests:
// the images in the workbook's drawing group and the picture shapes of a
// sheet's drawing, as records to add to BuildBiffWorkbook's globals and to
// a sheet's Records.
#pragma once

#include <string>
#include <vector>

namespace vyr::test {

// An image of the store: its kind (0xF01E PNG, 0xF01D JPEG, 0xF01F a
// bitmap without its file header, 0xF01A a metafile) and its bytes.
struct BiffImage {
  unsigned Kind = 0xF01E;
  std::string Bytes;
};

// A picture shape: the image it shows (from 1), the anchor's flags and
// corners (cells from 0, offsets in 1024ths of a column and 256ths of a
// row), its description, and whether it sits inside a group.
struct BiffPictureShape {
  unsigned Image = 1;
  unsigned Flags = 0;
  unsigned Column = 0, Dx = 0, Row = 0, Dy = 0;
  unsigned RightColumn = 0, RightDx = 0, BottomRow = 0, BottomDy = 0;
  std::u16string Description;
  bool InGroup = false;
  // Inside a group: the corners in the group's own units.
  int ChildLeft = 0, ChildTop = 0, ChildRight = 0, ChildBottom = 0;
};

// The drawing group's records, split into a first record and continuing
// ones of at most pieceSize bytes each.
std::string BiffDrawingGroupRecords(const std::vector<BiffImage>& images, std::size_t pieceSize = 8224);

// A sheet's drawing records: the drawing split after each shape, with the
// object record Excel writes between the pieces. The shapes in a group come
// in one group, placed on the cells by group's anchor with its units
// spanning group's Child corners; without group it has no place.
std::string BiffSheetDrawingRecords(const std::vector<BiffPictureShape>& shapes,
                                    const BiffPictureShape* group = nullptr);

// A bitmap of width by height pixels in 24 bits, as a store keeps it
// (without the file header).
std::string BiffDib(int width, int height);

}  // namespace vyr::test
