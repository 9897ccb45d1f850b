// Reading TIF pictures: a damaged one is refused, and a picture's pixels are
// held once while it is read.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "print/composer/PictureFolderConversion.h"
#include "support/DbaseFixture.h"
#include "support/HeapPeak.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class TiffPictureTest : public test::ProgramTest {};

// An 8 by 8 grey picture, uncompressed in two strips of four rows, whose
// second strip holds 10 of its 32 bytes.
std::string ShortStripTif() {
  using test::LittleEndianBytes;
  struct Tag {
    std::uint16_t Id, Type;
    std::uint32_t Count, Value;
  };
  // The IFD ends at 122; the strip offsets and sizes follow, then the strips.
  const Tag tags[] = {{256, 3, 1, 8},   {257, 3, 1, 8}, {258, 3, 1, 8}, {259, 3, 1, 1},  {262, 3, 1, 1},
                      {273, 4, 2, 122}, {277, 3, 1, 1}, {278, 3, 1, 4}, {279, 4, 2, 130}};
  std::string tif = "II*" + std::string(1, '\0') + LittleEndianBytes(8, 4) + LittleEndianBytes(9, 2);
  for (const Tag& tag : tags)
    tif += LittleEndianBytes(tag.Id, 2) + LittleEndianBytes(tag.Type, 2) + LittleEndianBytes(tag.Count, 4) +
           LittleEndianBytes(tag.Value, 4);
  tif += LittleEndianBytes(0, 4);
  tif += LittleEndianBytes(138, 4) + LittleEndianBytes(170, 4) + LittleEndianBytes(32, 4) +
         LittleEndianBytes(32, 4);
  return tif + std::string(32, '\x40') + std::string(10, '\x80');
}

TEST_F(TiffPictureTest, APictureWhoseStripIsShortIsRefusedNotReadHalfBlank) {
  const std::string path = WriteFile("short.TIF", ShortStripTif());
  RgbPicture picture;
  EXPECT_FALSE(ReadTiffPicture(path, picture));
}

TEST_F(TiffPictureTest, APicturesPixelsAreHeldOnceWhileItIsRead) {
  if (!test::HeapMeasured()) GTEST_SKIP() << "the heap is measured only with AddressSanitizer";
  RgbPicture scan{2000, 2000, std::vector<std::uint32_t>(2000u * 2000u, 0xFFFFFFu)};
  for (int x = 0; x < 2000; ++x) scan.Pixels[1000u * 2000u + static_cast<unsigned>(x)] = 0;
  const std::string path = Folder() + "scan.TIF";
  ASSERT_TRUE(WriteTiffPicture(path, scan));
  scan = {};
  RgbPicture read;
  const std::size_t raster = 2000u * 2000u * sizeof(std::uint32_t);
  const std::size_t peak = test::PeakHeapGrowth([&] { ASSERT_TRUE(ReadTiffPicture(path, read)); });
  EXPECT_LT(peak, raster * 3 / 2);
  EXPECT_EQ(read.Pixels[1000u * 2000u + 7], 0u);
  EXPECT_EQ(read.Pixels[7], 0xFFFFFFu);
}

}  // namespace
}  // namespace vyr
