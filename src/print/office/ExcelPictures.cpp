#include "print/office/ExcelPictures.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

// Drawing parts measure in EMU, 9525 to a pixel at 96 dpi.
constexpr double kEmuPerPixel = 9525.0;

std::string_view LocalNameOf(const char* name) {
  const std::string_view full(name);
  const std::size_t colon = full.rfind(':');
  return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

pugi::xml_node DrawingChild(const pugi::xml_node& node, std::string_view local) {
  return node.find_child([local](const pugi::xml_node& child) { return LocalNameOf(child.name()) == local; });
}

// Relationship ids are "r:id" and "r:embed", whatever the prefix.
std::string DrawingAttribute(const pugi::xml_node& node, std::string_view local) {
  return node
      .find_attribute(
          [local](const pugi::xml_attribute& attribute) { return LocalNameOf(attribute.name()) == local; })
      .value();
}

// An offset in pixels, held within what a sheet can be wide or high.
int EmuToPixels(double emu) {
  return static_cast<int>(std::lround(std::clamp(emu / kEmuPerPixel, -1e9, 1e9)));
}

// A picture's size from an extent ("ext" or "a:ext"); false when it has
// none or one beyond what the format allows.
bool ReadExtent(const pugi::xml_node& extent, ExcelPicture& picture) {
  constexpr double kLargestExtent = 27273042316900.0;
  const double cx = extent.attribute("cx").as_double(), cy = extent.attribute("cy").as_double();
  if (!(cx > 0 && cy > 0 && cx <= kLargestExtent && cy <= kLargestExtent)) return false;
  picture.Width = cx / kEmuPerPixel;
  picture.Height = cy / kEmuPerPixel;
  return true;
}

// The anchor of one picture element of a drawing; false when the element
// holds no picture.
bool ReadAnchor(const pugi::xml_node& anchor, ExcelPicture& picture, std::string& embed) {
  const std::string_view kind = LocalNameOf(anchor.name());
  const pugi::xml_node pic = DrawingChild(anchor, "pic");
  if (!pic) return false;
  embed = DrawingAttribute(DrawingChild(DrawingChild(pic, "blipFill"), "blip"), "embed");
  if (embed.empty()) return false;
  picture.Description =
      Utf8ToBig5(DrawingAttribute(DrawingChild(DrawingChild(pic, "nvPicPr"), "cNvPr"), "descr"));
  if (kind == "absoluteAnchor") {
    // A picture placed by page position sits on the first cell, offset.
    const pugi::xml_node position = DrawingChild(anchor, "pos");
    picture.OffsetX = EmuToPixels(position.attribute("x").as_double());
    picture.OffsetY = EmuToPixels(position.attribute("y").as_double());
    picture.Anchoring = ExcelPicture::Anchor::Fixed;
  } else {
    const pugi::xml_node from = DrawingChild(anchor, "from");
    // Cells beyond a sheet's last row or column leave the picture out on writing.
    picture.Column = std::clamp(DrawingChild(from, "col").text().as_int(), -1, 16384) + 1;
    picture.Row = std::clamp(DrawingChild(from, "row").text().as_int(), -1, 1048576) + 1;
    picture.OffsetX = EmuToPixels(DrawingChild(from, "colOff").text().as_double());
    picture.OffsetY = EmuToPixels(DrawingChild(from, "rowOff").text().as_double());
    const std::string editAs = anchor.attribute("editAs").value();
    picture.Anchoring = kind == "oneCellAnchor" || editAs == "oneCell" ? ExcelPicture::Anchor::Move
                        : editAs == "absolute"                         ? ExcelPicture::Anchor::Fixed
                                                                       : ExcelPicture::Anchor::MoveAndSize;
  }
  // The picture's own extent, then the anchor's; without either it keeps
  // the image's size.
  if (!ReadExtent(DrawingChild(DrawingChild(DrawingChild(pic, "spPr"), "xfrm"), "ext"), picture))
    ReadExtent(DrawingChild(anchor, "ext"), picture);
  return true;
}

}  // namespace

bool ReadExcelPictures(spreadsheet::XlsxWorkbook& workbook, const std::string& sheetPart,
                       const std::string& sheetXml, ExcelMediaParts& media, std::size_t byteLimit,
                       std::size_t countLimit, std::vector<ExcelPicture>& pictures,
                       ExcelPictureLimit& passed) {
  pictures.clear();
  passed = ExcelPictureLimit::None;
  pugi::xml_document sheet;
  if (!sheet.load_buffer(sheetXml.data(), sheetXml.size())) return true;
  const std::string drawingId =
      DrawingAttribute(DrawingChild(DrawingChild(sheet, "worksheet"), "drawing"), "id");
  if (drawingId.empty()) return true;
  const std::string drawingPart = workbook.RelatedPart(sheetPart, drawingId);
  std::string xml;
  pugi::xml_document drawing;
  if (drawingPart.empty() || !workbook.ReadPart(drawingPart, xml) ||
      !drawing.load_buffer(xml.data(), xml.size()))
    return true;
  for (pugi::xml_node anchor : DrawingChild(drawing, "wsDr").children()) {
    ExcelPicture picture;
    std::string embed;
    if (!ReadAnchor(anchor, picture, embed)) continue;
    const std::string part = workbook.RelatedPart(drawingPart, embed);
    if (part.empty()) continue;
    // Many pictures may show one image: it is unpacked once.
    const auto [read, first] = media.Read.try_emplace(part);
    if (first) {
      std::string bytes;
      if (workbook.ReadPart(part, bytes)) read->second = PictureBytes(std::move(bytes));
    }
    if (read->second.empty()) continue;
    media.Placed += read->second.size();
    ++media.Pictures;
    if (media.Placed > byteLimit || media.Pictures > countLimit) {
      passed = media.Placed > byteLimit ? ExcelPictureLimit::Bytes : ExcelPictureLimit::Count;
      pictures.clear();
      return false;
    }
    picture.Image = read->second;
    pictures.push_back(std::move(picture));
  }
  return true;
}

std::string ExcelPictureLimitText(ExcelPictureLimit passed) {
  return passed == ExcelPictureLimit::Count
             ? "活頁簿放置圖片的地方 (每放一處都要另存一份圖片) 超過上限 "_b5 +
                   std::to_string(kMaxExcelWorkbookPictures) + " 處。"_b5
             : "活頁簿的圖片 (同一圖片每放一處各計一次) 超過上限 "_b5 +
                   std::to_string(kMaxExcelWorkbookPictureBytes / (1024 * 1024)) + " MB。"_b5;
}

bool WriteExcelPictures(lxw_worksheet* worksheet, const std::vector<ExcelPicture>& pictures) {
  bool placed = true;
  // The writer keeps a sheet's pictures in a list, each inserted one at its end.
  lxw_object_properties* last = nullptr;
  for (lxw_object_properties* image = STAILQ_FIRST(worksheet->image_props); image;
       image = STAILQ_NEXT(image, list_pointers))
    last = image;
  for (const ExcelPicture& picture : pictures) {
    const std::string description = Big5ToUtf8(picture.Description);
    lxw_image_options options{};
    options.x_offset = picture.OffsetX;
    options.y_offset = picture.OffsetY;
    options.x_scale = options.y_scale = 1;
    options.object_position =
        picture.Anchoring == ExcelPicture::Anchor::MoveAndSize ? LXW_OBJECT_MOVE_AND_SIZE
        : picture.Anchoring == ExcelPicture::Anchor::Fixed     ? LXW_OBJECT_DONT_MOVE_DONT_SIZE
                                                               : LXW_OBJECT_MOVE_DONT_SIZE;
    options.description = const_cast<char*>(description.c_str());
    if (picture.Row < 1 || picture.Column < 1 ||
        worksheet_insert_image_buffer_opt(worksheet, static_cast<lxw_row_t>(picture.Row - 1),
                                          static_cast<lxw_col_t>(picture.Column - 1),
                                          reinterpret_cast<const unsigned char*>(picture.Image.data()),
                                          picture.Image.size(), &options) != LXW_NO_ERROR) {
      placed = false;
      continue;
    }
    // The writer sizes a picture from its pixels and resolution, read as
    // it was inserted; the scale brings it to the size the sheet showed.
    lxw_object_properties* inserted =
        last ? STAILQ_NEXT(last, list_pointers) : STAILQ_FIRST(worksheet->image_props);
    last = inserted;
    if (inserted && picture.Width > 0 && picture.Height > 0 && inserted->width > 0 && inserted->height > 0 &&
        inserted->x_dpi > 0 && inserted->y_dpi > 0) {
      inserted->x_scale = picture.Width / (inserted->width * 96.0 / inserted->x_dpi);
      inserted->y_scale = picture.Height / (inserted->height * 96.0 / inserted->y_dpi);
    }
  }
  return placed;
}

void MoveExcelPictures(std::vector<ExcelPicture>& pictures, int row, int rows) {
  for (ExcelPicture& picture : pictures)
    if (picture.Row >= row) picture.Row += rows;
}

}  // namespace vyr
