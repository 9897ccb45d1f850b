// Pictures as the program reads them for forms and outputs: a TIF picture
// through the picture library's reader (a picture it reads is written back
// and must read again the same), the resolution a BMP header declares, and
// the same bytes as a picture placed on a worksheet (`WriteExcelPictures`),
// whose kind and size the workbook writer reads from them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <tiffio.h>

#include "FuzzSupport.h"
#include "common/files/PictureFiles.h"
#include "print/composer/PictureFolderConversion.h"
#include "print/office/ExcelPictures.h"

namespace {

// Pictures up to this size are written back and read again.
constexpr std::size_t kMostRoundTripPixels = 1u << 20;
// Larger pictures are passed over by the TIF reader: the reader holds their
// pixels at once (up to a gigabyte), which this instrumented build takes
// half a minute to clear.
constexpr std::uint64_t kMostReadPixels = 1u << 24;

bool TifSizeReadable(const std::string& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (tiff == nullptr) return true;
  std::uint32_t width = 0, height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  TIFFClose(tiff);
  return static_cast<std::uint64_t>(width) * height <= kMostReadPixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyr;
  fuzz::StartInput();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string tif = fuzz::WriteScratchFile("Picture.TIF", bytes);
  RgbPicture picture;
  if (TifSizeReadable(tif) && ReadTiffPicture(tif, picture) &&
      picture.Pixels.size() <= kMostRoundTripPixels) {
    const std::string back = fuzz::ScratchFolder() + "Back.TIF";
    RgbPicture again;
    if (!WriteTiffPicture(back, picture) || !ReadTiffPicture(back, again) || again.Width != picture.Width ||
        again.Height != picture.Height || again.Pixels != picture.Pixels)
      std::abort();
  }
  DeclaredBitmapDPI(fuzz::WriteScratchFile("Picture.BMP", bytes));
  // The writer reads a picture's kind and size as it is placed; the
  // workbook is let go unwritten.
  lxw_workbook* workbook = workbook_new((fuzz::ScratchFolder() + "Picture.xlsx").c_str());
  if (lxw_worksheet* worksheet = workbook ? workbook_add_worksheet(workbook, nullptr) : nullptr)
    WriteExcelPictures(worksheet,
                       {{2, 2, 0, 0, 20, 10, std::string(bytes), "logo", ExcelPicture::Anchor::Move}});
  lxw_workbook_free(workbook);
  return 0;
}
