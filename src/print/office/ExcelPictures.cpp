#include "print/office/ExcelPictures.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>
#include <utility>

#include "formats/spreadsheet/XmlPullReader.h"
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

// A number of a drawing's text, as a spreadsheet program reads it: blanks
// around it pass, anything after it is dropped, and none is 0.
double DrawingNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// A cell number of a drawing, held within what a sheet has.
int DrawingCell(const std::string& text, int last) {
  const double number = DrawingNumber(text);
  return static_cast<int>(
             std::clamp(std::isfinite(number) ? std::trunc(number) : 0.0, -1.0, static_cast<double>(last))) +
         1;
}

// A picture's size from an extent's cx and cy; false when it has none or
// one beyond what the format allows.
bool ReadExtent(const std::string& width, const std::string& height, ExcelPicture& picture) {
  constexpr double kLargestExtent = 27273042316900.0;
  const double cx = DrawingNumber(width), cy = DrawingNumber(height);
  if (!(cx > 0 && cy > 0 && cx <= kLargestExtent && cy <= kLargestExtent)) return false;
  picture.Width = cx / kEmuPerPixel;
  picture.Height = cy / kEmuPerPixel;
  return true;
}

// The elements of a drawing that place a picture, by what they are under
// the anchor (a child of the drawing's root): the anchor's picture, its
// image reference, description and own extent; the page position of an
// absolute anchor; the cell and offsets of a cell anchor; the anchor's extent.
enum DrawingRole : unsigned {
  kOther = 0,
  kPic = 1u << 0,
  kBlipFill = 1u << 1,
  kBlip = 1u << 2,
  kNvPicPr = 1u << 3,
  kCNvPr = 1u << 4,
  kSpPr = 1u << 5,
  kXfrm = 1u << 6,
  kPicExt = 1u << 7,
  kPos = 1u << 8,
  kFrom = 1u << 9,
  kCol = 1u << 10,
  kRow = 1u << 11,
  kColOff = 1u << 12,
  kRowOff = 1u << 13,
  kAnchorExt = 1u << 14,
};
constexpr unsigned kAnchor = 1u << 15;

DrawingRole RoleUnder(unsigned parent, std::string_view name) {
  const struct {
    unsigned Parent;
    std::string_view Name;
    DrawingRole Role;
  } kRoles[] = {{kAnchor, "pic", kPic},       {kAnchor, "pos", kPos},        {kAnchor, "from", kFrom},
                {kAnchor, "ext", kAnchorExt}, {kPic, "blipFill", kBlipFill}, {kPic, "nvPicPr", kNvPicPr},
                {kPic, "spPr", kSpPr},        {kBlipFill, "blip", kBlip},    {kNvPicPr, "cNvPr", kCNvPr},
                {kSpPr, "xfrm", kXfrm},       {kXfrm, "ext", kPicExt},       {kFrom, "col", kCol},
                {kFrom, "row", kRow},         {kFrom, "colOff", kColOff},    {kFrom, "rowOff", kRowOff}};
  for (const auto& role : kRoles)
    if (role.Parent == parent && role.Name == name) return role.Role;
  return kOther;
}

// One anchor of a drawing as it is read, element by element: of each kind
// of element the first under its parent counts, as a spreadsheet program
// takes it.
class AnchorReading {
 public:
  void Start(const spreadsheet::XmlPullReader& xml, std::string_view kind) {
    *this = {};
    kind_ = std::string(kind);
    editAs_ = xml.Attribute("editAs");
    roles_.push_back(kAnchor);
  }
  void Enter(const spreadsheet::XmlPullReader& xml) {
    const unsigned parent = roles_.back();
    DrawingRole role = parent == kOther ? kOther : RoleUnder(parent, xml.LocalName());
    if (role != kOther && (seen_ & role) != 0) role = kOther;
    seen_ |= role;
    roles_.push_back(role);
    switch (role) {
      case kBlip: embed_ = xml.Attribute("embed"); break;
      case kCNvPr: description_ = xml.Attribute("descr"); break;
      case kPos:
        positionX_ = xml.Attribute("x");
        positionY_ = xml.Attribute("y");
        break;
      case kPicExt:
        picWidth_ = xml.Attribute("cx");
        picHeight_ = xml.Attribute("cy");
        break;
      case kAnchorExt:
        anchorWidth_ = xml.Attribute("cx");
        anchorHeight_ = xml.Attribute("cy");
        break;
      default: break;
    }
  }
  void Leave() { roles_.pop_back(); }
  // The text of a cell or offset element: the first that is not blank.
  void Text(const spreadsheet::XmlPullReader& xml) {
    const unsigned role = roles_.back();
    if (role != kCol && role != kRow && role != kColOff && role != kRowOff) return;
    std::string& into = cellTexts_[role == kCol ? 0 : role == kRow ? 1 : role == kColOff ? 2 : 3];
    if (!into.empty()) return;
    const std::string text = xml.Text();
    if (text.find_first_not_of(" \t\r\n") != std::string::npos) into = text;
  }
  // The picture the anchor places, with the relationship id of its image;
  // false when it places none.
  bool Picture(ExcelPicture& picture, std::string& embed) const {
    if (embed_.empty()) return false;
    embed = embed_;
    picture.Description = Utf8ToBig5(description_);
    if (kind_ == "absoluteAnchor") {
      // A picture placed by page position sits on the first cell, offset.
      picture.OffsetX = EmuToPixels(DrawingNumber(positionX_));
      picture.OffsetY = EmuToPixels(DrawingNumber(positionY_));
      picture.Anchoring = ExcelPicture::Anchor::Fixed;
    } else {
      // Cells beyond a sheet's last row or column leave the picture out on writing.
      picture.Column = DrawingCell(cellTexts_[0], 16384);
      picture.Row = DrawingCell(cellTexts_[1], 1048576);
      picture.OffsetX = EmuToPixels(DrawingNumber(cellTexts_[2]));
      picture.OffsetY = EmuToPixels(DrawingNumber(cellTexts_[3]));
      picture.Anchoring = kind_ == "oneCellAnchor" || editAs_ == "oneCell" ? ExcelPicture::Anchor::Move
                          : editAs_ == "absolute"                          ? ExcelPicture::Anchor::Fixed
                                                  : ExcelPicture::Anchor::MoveAndSize;
    }
    // The picture's own extent, then the anchor's; without either it keeps
    // the image's size.
    if (!ReadExtent(picWidth_, picHeight_, picture)) ReadExtent(anchorWidth_, anchorHeight_, picture);
    return true;
  }

 private:
  std::string kind_, editAs_;
  // The roles of the open elements from the anchor on: a picture is read
  // only a few levels deep, everything deeper is kOther.
  std::vector<unsigned> roles_;
  unsigned seen_ = 0;
  std::string embed_, description_, positionX_, positionY_;
  std::string picWidth_, picHeight_, anchorWidth_, anchorHeight_;
  std::string cellTexts_[4];
};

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
  if (drawingPart.empty()) return true;
  const std::map<std::string, std::string> related = workbook.RelatedParts(drawingPart);
  // The places are counted as the drawing is unpacked: a drawing of
  // millions of places is refused once it passes the limit, never read whole.
  const std::size_t placedBefore = media.Placed, picturesBefore = media.Pictures;
  bool rootSeen = false, inDrawing = false;
  AnchorReading anchor;
  using Token = spreadsheet::XmlPullReader::Token;
  const auto visit = [&](const spreadsheet::XmlPullReader& xml, Token token,
                         const std::vector<std::string>& path) {
    if (path.size() == 1 && token == Token::StartElement) {
      inDrawing = !rootSeen && path[0] == "wsDr";
      rootSeen = rootSeen || inDrawing;
    }
    if (!inDrawing || path.size() < 2) return true;
    if (token == Token::Text) {
      anchor.Text(xml);
      return true;
    }
    if (token == Token::StartElement) {
      if (path.size() == 2)
        anchor.Start(xml, path[1]);
      else
        anchor.Enter(xml);
      return true;
    }
    anchor.Leave();
    if (path.size() > 2) return true;
    ExcelPicture picture;
    std::string embed;
    if (!anchor.Picture(picture, embed)) return true;
    const auto target = related.find(embed);
    if (target == related.end()) return true;
    // Many pictures may show one image: it is unpacked once.
    const auto [read, first] = media.Read.try_emplace(target->second);
    if (first) {
      std::string bytes;
      if (workbook.ReadPart(target->second, bytes)) read->second = PictureBytes(std::move(bytes));
    }
    if (read->second.empty()) return true;
    media.Placed += read->second.size();
    ++media.Pictures;
    if (media.Placed > byteLimit || media.Pictures > countLimit) {
      passed = media.Placed > byteLimit ? ExcelPictureLimit::Bytes : ExcelPictureLimit::Count;
      return false;
    }
    picture.Image = read->second;
    pictures.push_back(std::move(picture));
    return true;
  };
  const auto walk = workbook.WalkPart(drawingPart, visit);
  if (walk == spreadsheet::XlsxWorkbook::PartWalk::Stopped) {
    pictures.clear();
    return false;
  }
  // A drawing that is no well-formed markup places nothing.
  if (walk != spreadsheet::XlsxWorkbook::PartWalk::Complete) {
    pictures.clear();
    media.Placed = placedBefore;
    media.Pictures = picturesBefore;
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
