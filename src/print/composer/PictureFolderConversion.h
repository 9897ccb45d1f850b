// The picture library tool: every BMP picture of a folder (and its
// sub-folders) saved as a TIF picture of the same name, or every TIF back
// as BMP, the sources deleted on request.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vyr {

// A picture as rows of 0xRRGGBB pixels, top row first.
struct RgbPicture {
  int Width = 0, Height = 0;
  std::vector<std::uint32_t> Pixels;
  // Only black and white pixels.
  bool IsBilevel() const;
};

// Reading and writing BMP files (Big5 paths), given by the drawing layer;
// false when the file is no picture or cannot be written.
struct BmpPictureFiles {
  std::function<bool(const std::string& path, RgbPicture& picture)> Read;
  std::function<bool(const std::string& path, const RgbPicture& picture)> Write;
};

// TIF files through libtiff. A black-and-white picture is written as one
// bit a pixel with CCITT group 4 compression, any other in 24-bit colour
// with LZW; the file goes through a temporary name. False when the file
// cannot be read or written.
bool ReadTiffPicture(const std::string& path, RgbPicture& picture);
bool WriteTiffPicture(const std::string& path, const RgbPicture& picture);

struct PictureFolderOptions {
  bool ToTif = true;  // BMP to TIF; false: TIF to BMP
  bool IncludeSubfolders = true;
  bool DeleteSources = false;
};

// What the walk reports: each folder as it is entered, a line for each
// picture converted or failed; Stop is asked after each entry.
struct PictureFolderEvents {
  std::function<void(const std::string& folder)> FolderEntered;
  std::function<void(const std::string& line)> FileLine;
  std::function<bool()> Stop;
};

// Converts the pictures of the folder (and its sub-folders, in name order)
// and returns how many were converted. A picture that cannot be read or
// written is reported and the walk goes on; a source is deleted only after
// its target was written. An existing target is replaced.
int ConvertPictureFolder(const std::string& folder, const PictureFolderOptions& options,
                         const BmpPictureFiles& bmp, const PictureFolderEvents& events);

// The summary line after a walk that converted `converted` pictures.
std::string PictureConversionSummary(int converted);

}  // namespace vyr
