/*
 * Converts the BMP pictures of a folder to TIF, or its TIF pictures back to BMP, one file at a
 * time. ConvertPictureFolder sets up a PictureFolderWalk, whose Walk lists a folder, calls itself
 * for sub-folders and hands each matching file to ConvertFile. That reads the source into an
 * RgbPicture, writes the target beside it and only then removes the source if asked. TIF files go
 * through libtiff here, BMP files through the callbacks passed in. A picture that fails becomes a
 * reported line and the walk goes on, while a true answer from Stop ends it at every level.
 */
#include "print/composer/PictureFolderConversion.h"

#include <tiffio.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "common/datafile/DataFilePaths.h"
#include "common/files/PathParts.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// Larger pictures than a scanned A3 page at 1200 dots an inch are refused
// before their pixels are read.
constexpr std::uint64_t kMostTiffPixels = 14032ull * 19843ull;

struct TiffCloser {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

// libtiff's own messages would go to the terminal; a failure is reported
// by the result instead.
void SilenceTiffMessages() {
  // libtiff's handlers belong to the whole process, so a static initializer replaces them once, on
  // the first call, and later calls cost nothing.
  static const bool silenced = [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    return true;
  }();
  (void)silenced;
}

bool WriteTiffTo(const std::string& utf8Path, const RgbPicture& picture) {
  TiffHandle tiff(TIFFOpen(utf8Path.c_str(), "w"));
  if (!tiff) return false;
  TIFF* out = tiff.get();
  const bool bilevel = picture.IsBilevel();
  TIFFSetField(out, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(picture.Width));
  TIFFSetField(out, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(picture.Height));
  TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  // The whole picture is a single strip, and compressed rows can only be added in order, so the
  // loop below has to run from the top row down.
  TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(picture.Height));
  if (bilevel) {
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
  } else {
    TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
  }
  const std::size_t width = static_cast<std::size_t>(picture.Width);
  // One bit a pixel is rounded up to whole bytes: a bilevel width of 10 takes (10 + 7) / 8 = 2
  // bytes, the same width in colour 30.
  std::vector<unsigned char> row(bilevel ? (width + 7) / 8 : width * 3);
  for (int y = 0; y < picture.Height; ++y) {
    const std::uint32_t* pixels = picture.Pixels.data() + static_cast<std::size_t>(y) * width;
    // The buffer serves every row, and the bilevel branch only sets bits, so black left from the
    // row above would show through without this. Zero bits are white.
    std::fill(row.begin(), row.end(), 0);
    for (std::size_t x = 0; x < width; ++x) {
      if (bilevel) {
        // Min-is-white: a set bit is black.
        if ((pixels[x] & 0xFFFFFF) == 0) row[x / 8] |= static_cast<unsigned char>(0x80 >> (x % 8));
      } else {
        // The casts keep the low eight bits of each shift: 0x112233 is stored as 0x11, 0x22, 0x33,
        // the red, green, blue order of PHOTOMETRIC_RGB.
        row[x * 3] = static_cast<unsigned char>(pixels[x] >> 16);
        row[x * 3 + 1] = static_cast<unsigned char>(pixels[x] >> 8);
        row[x * 3 + 2] = static_cast<unsigned char>(pixels[x]);
      }
    }
    if (TIFFWriteScanline(out, row.data(), static_cast<std::uint32_t>(y), 0) < 0) return false;
  }
  // TIFFClose returns nothing, so the remaining data and the directory are flushed here, where a
  // failure can still reach the result.
  return TIFFFlush(out) == 1;
}

bool HasExtension(const std::string& name, const char* extension) {
  // Only the file's own extension is upper-cased, so the one to compare with must come in
  // capitals, with its dot.
  return Big5UpperCase(ExtractFileExt(name)) == extension;
}

// Keeps references to the options and callbacks, so it must not outlive them. One object serves
// the whole recursion, which lets converted_ count across all folders.
class PictureFolderWalk {
 public:
  PictureFolderWalk(const PictureFolderOptions& options, const BmpPictureFiles& bmp,
                    const PictureFolderEvents& events)
      : options_(options), bmp_(bmp), events_(events) {}

  int Converted() const { return converted_; }

  // False once the user stopped the walk.
  bool Walk(const std::string& folder) {
    if (events_.FolderEntered) events_.FolderEntered(folder);
    // An empty folder stays empty, as a "/" put before the names would point them at the root.
    const std::string withDelimiter = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    // The listing is complete before the first conversion, because targets are created in the same
    // folder and could otherwise turn up while it is being read.
    std::vector<std::filesystem::directory_entry> entries;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(withDelimiter), error))
      entries.push_back(entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
    for (const auto& entry : entries) {
      const std::string name = FromFsPath(entry.path().filename());
      std::error_code kind;
      if (entry.is_directory(kind)) {
        // With sub-folders left out a directory still ends in this branch, so one named like a
        // picture is not taken for a file.
        if (options_.IncludeSubfolders && !Walk(withDelimiter + name)) return false;
      } else if (HasExtension(name, options_.ToTif ? ".BMP" : ".TIF")) {
        ConvertFile(withDelimiter, name);
      }
      if (events_.Stop && events_.Stop()) return false;
    }
    return true;
  }

 private:
  void ConvertFile(const std::string& folder, const std::string& name) {
    const std::string source = folder + name;
    const std::string targetName = RemoveFileExt(name) + (options_.ToTif ? ".TIF" : ".BMP");
    RgbPicture picture;
    // A callback that was not given counts as a failed read; calling an empty std::function would
    // throw.
    const bool read =
        options_.ToTif ? bmp_.Read && bmp_.Read(source, picture) : ReadTiffPicture(source, picture);
    if (!read) {
      Line("檔案 "_b5 + source +
           (options_.ToTif ? " 不是個正確的 BMP 檔 !"_b5 : " 不是個正確的 TIF 檔 !"_b5));
      return;
    }
    const std::string target = folder + targetName;
    const bool written =
        options_.ToTif ? WriteTiffPicture(target, picture) : bmp_.Write && bmp_.Write(target, picture);
    if (!written) {
      // A TIF that reads but cannot become a bitmap is told as not a
      // proper TIF file.
      Line("檔案 "_b5 + source + (options_.ToTif ? " 轉換失敗 !"_b5 : " 不是個正確的 TIF 檔 !"_b5));
      return;
    }
    // A source that cannot be removed is left in place without a message, and the picture still
    // counts as converted because its target exists.
    if (options_.DeleteSources) {
      std::error_code error;
      std::filesystem::remove(ToFsPath(source), error);
    }
    Line(source + " ==> " + targetName);
    ++converted_;
  }
  void Line(const std::string& text) {
    if (events_.FileLine) events_.FileLine(text);
  }

  const PictureFolderOptions& options_;
  const BmpPictureFiles& bmp_;
  const PictureFolderEvents& events_;
  int converted_ = 0;
};

}  // namespace

// The top byte of a pixel is ignored. One grey pixel is enough for false, and a picture without
// pixels gives true.
bool RgbPicture::IsBilevel() const {
  return std::all_of(Pixels.begin(), Pixels.end(), [](std::uint32_t pixel) {
    const std::uint32_t rgb = pixel & 0xFFFFFF;
    return rgb == 0 || rgb == 0xFFFFFF;
  });
}

bool ReadTiffPicture(const std::string& path, RgbPicture& picture) {
  SilenceTiffMessages();
  TiffHandle tiff(TIFFOpen(ToFsPath(path).c_str(), "r"));
  if (!tiff) return false;
  // TIFFGetField leaves its argument alone when the tag is absent, so the zeros turn a missing
  // size into a refusal below.
  std::uint32_t width = 0, height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  // The product is formed in 64 bits: 65536 by 65536 would wrap to 0 in 32 and pass the limit. The
  // limit also keeps each side within an int for the casts below.
  if (width == 0 || height == 0 || static_cast<std::uint64_t>(width) * height > kMostTiffPixels) return false;
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
  // A damaged picture is refused at its first bad strip, so that it is
  // neither converted half blank as if it had worked nor read on to the end.
  if (!TIFFReadRGBAImageOriented(tiff.get(), width, height, raster.data(), ORIENTATION_TOPLEFT, 1))
    return false;
  picture.Width = static_cast<int>(width);
  picture.Height = static_cast<int>(height);
  // The pixels are turned into 0xRRGGBB where they were read: the largest
  // picture takes a gigabyte, which a second copy would double.
  for (std::uint32_t& pixel : raster)
    pixel = (TIFFGetR(pixel) << 16) | (TIFFGetG(pixel) << 8) | TIFFGetB(pixel);
  picture.Pixels = std::move(raster);
  return true;
}

// WriteTiffTo addresses rows by pointer without checking, so a picture whose pixel count differs
// from width times height must be refused here.
bool WriteTiffPicture(const std::string& path, const RgbPicture& picture) {
  if (picture.Width <= 0 || picture.Height <= 0 ||
      picture.Pixels.size() !=
          static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height))
    return false;
  SilenceTiffMessages();
  // WriteTiffTo has closed its handle by the time it returns, so the temporary file is no longer
  // open when the helper carries on.
  return WriteFileThroughTemporary(
      path, [&](const std::string& temporary) { return WriteTiffTo(temporary, picture); });
}

int ConvertPictureFolder(const std::string& folder, const PictureFolderOptions& options,
                         const BmpPictureFiles& bmp, const PictureFolderEvents& events) {
  PictureFolderWalk walk(options, bmp, events);
  // Whether the walk was stopped is not passed on; the count then covers the pictures converted up
  // to that point.
  walk.Walk(folder);
  return walk.Converted();
}

std::string PictureConversionSummary(int converted) {
  if (converted == 0) return "轉換完成，沒有找到需要處理的檔案。"_b5;
  return "轉換完成，共處理了 "_b5 + std::to_string(converted) + " 個檔案。"_b5;
}

}  // namespace vyr
