/*
 * Turns the XML of a workbook's styles, theme, sheet and comment parts into plain records, and
 * writes such records to a new sheet through libxlsxwriter. Styles are read into lists whose
 * positions matter, because cells, rows, columns and rules name a format by its number. So the
 * format lists must be read before the sheet layout and the conditional formats that look them up.
 * Colours become RGB numbers during reading, with -1 for no colour. On the way out
 * ExcelFormatCache gives equal records one shared library format, and the layout is written before
 * the cells.
 */
#include "print/office/ExcelFormats.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>

#include "platform/text/TextCodec.h"

namespace vyr {

// Excel's built-in palette of indexed colours, which templates made with
// the older versions use; a workbook may give its own palette.
const int kExcelPalette[64] = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x000000, 0xFFFFFF,
    0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000, 0x000080, 0x808000,
    0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080,
    0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99, 0x3366FF, 0x33CCCC,
    0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966, 0x003300, 0x333300,
    0x993300, 0x993366, 0x333399, 0x333333};

// The position of a name is its pattern number in libxlsxwriter, so "solid" at 1 is
// LXW_PATTERN_SOLID and "gray0625" at 18 is LXW_PATTERN_GRAY_0625. PatternOf relies on this, so
// the order must not change.
const char* const kExcelPatternNames[19] = {
    "none",           "solid",           "mediumGray",    "darkGray",  "lightGray",
    "darkHorizontal", "darkVertical",    "darkDown",      "darkUp",    "darkGrid",
    "darkTrellis",    "lightHorizontal", "lightVertical", "lightDown", "lightUp",
    "lightGrid",      "lightTrellis",    "gray125",       "gray0625"};

namespace {

// Compares the name after the namespace prefix, because a part may write the same element as "row"
// or "x:row". A null node has an empty name and matches none of the names asked for here.
bool IsLayoutNamed(const pugi::xml_node& node, const char* name) {
  const char* full = node.name();
  const char* colon = std::strchr(full, ':');
  return std::strcmp(colon ? colon + 1 : full, name) == 0;
}
// Gives the first match, or a null node when there is none. pugixml lets a null node be asked for
// children and attributes and answers with empty ones, so the callers chain these lookups without
// checking each step.
pugi::xml_node LayoutChild(const pugi::xml_node& node, const char* name) {
  for (pugi::xml_node child : node.children())
    if (IsLayoutNamed(child, name)) return child;
  return {};
}
// Keeps document order, which the callers depend on: fonts, fills, borders and formats are named
// by their place in the list.
std::vector<pugi::xml_node> LayoutChildren(const pugi::xml_node& node, const char* name) {
  std::vector<pugi::xml_node> list;
  for (pugi::xml_node child : node.children())
    if (IsLayoutNamed(child, name)) list.push_back(child);
  return list;
}
// A boolean element or attribute: present without val, or val "1"/"true".
bool LayoutOn(const pugi::xml_attribute& value) {
  // A missing attribute reads as an empty text and so counts as off. Where the file format's
  // default is on, as with "locked" or "showGridLines", the caller has to test for the attribute
  // first.
  const std::string text = value.value();
  return text == "1" || text == "true";
}
// <b/> is on, <b val="0"/> is off, and a missing element is off.
bool ElementOn(const pugi::xml_node& node) {
  return node && (!node.attribute("val") || LayoutOn(node.attribute("val")));
}
// A hexadecimal "FFRRGGBB" or "RRGGBB" as RGB; -1 for any other text.
int HexColour(const std::string& rgb) {
  // The length test also turns away the empty text of a missing attribute, which strtol would read
  // to its end as 0 and so as black.
  if (rgb.size() != 8 && rgb.size() != 6) return -1;
  char* end = nullptr;
  const long value = std::strtol(rgb.c_str(), &end, 16);
  return *end ? -1 : static_cast<int>(value & 0xFFFFFF);
}

// Lightens (tint above 0) or darkens an RGB colour as Excel does, on the
// lightness of its HSL form.
int TintedColour(int rgb, double tint) {
  // A tint of 0 returns the colour untouched, without a trip through HSL and its rounding.
  if (tint == 0) return rgb;
  const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
  const double high = std::max({r, g, b}), low = std::min({r, g, b});
  // The usual RGB to HSL step, with hue scaled to 0..1. For a grey, high equals low, so hue and
  // saturation stay 0 and no division by a zero range takes place. The 6 added when blue exceeds
  // green keeps a reddish hue from going negative.
  double hue = 0, saturation = 0, lightness = (high + low) / 2;
  if (high > low) {
    const double range = high - low;
    saturation = lightness > 0.5 ? range / (2 - high - low) : range / (high + low);
    hue = high == r   ? (g - b) / range + (g < b ? 6 : 0)
          : high == g ? (b - r) / range + 2
                      : (r - g) / range + 4;
    hue /= 6;
  }
  // A negative tint scales the lightness towards 0, a positive one moves it towards 1. White with
  // tint -0.25 gets 0.75, which is 191 per channel or 0xBFBFBF; black with tint 0.5 gets 0.5,
  // which rounds to 128 or 0x808080.
  lightness = tint < 0 ? lightness * (1 + tint) : lightness * (1 - tint) + tint;
  // One channel of the way back from HSL. The channels sit a third of the circle apart, so hue
  // plus or minus 1/3 can leave 0..1 and is wrapped first; the value then climbs from p to q,
  // stays at q, falls back to p and stays there.
  const auto channel = [](double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
  };
  // A grey needs no more than its lightness in the three channels. For red 0xFF0000 with tint 0.5
  // the lightness is 0.75, q is 1 and p is 0.5, so red stays 255, green and blue become 128, and
  // the result is 0xFF8080.
  double red = lightness, green = lightness, blue = lightness;
  if (saturation > 0) {
    const double q =
        lightness < 0.5 ? lightness * (1 + saturation) : lightness + saturation - lightness * saturation;
    const double p = 2 * lightness - q;
    red = channel(p, q, hue + 1.0 / 3);
    green = channel(p, q, hue);
    blue = channel(p, q, hue - 1.0 / 3);
  }
  // Clamped before rounding, so that a small floating point excess cannot spill into the
  // neighbouring channel when the three are packed.
  const auto byte = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  return (byte(red) << 16) | (byte(green) << 8) | byte(blue);
}

// The colours a workbook names by number: its palette of indexed colours
// and the colours of its theme.
struct WorkbookColours {
  // Starts as the built-in 64 colours; ReadWorkbookColours overwrites entries from the front but
  // never changes the length.
  std::vector<int> Indexed{std::begin(kExcelPalette), std::end(kExcelPalette)};
  // In the order cells count them, after the swap in ReadThemeColours. Empty when there is no
  // readable theme, and then a colour named by theme gives -1.
  std::vector<int> Theme;

  // A colour element as RGB; -1 for none, for the automatic colour and for
  // the theme's dark text colour on a font (which is the default text).
  int Of(const pugi::xml_node& node, bool font = false) const {
    // The missing element is tested here so that callers can pass the result of LayoutChild
    // straight in.
    if (!node || LayoutOn(node.attribute("auto"))) return -1;
    const double tint = node.attribute("tint").as_double();
    // The three ways to name a colour are tried in a fixed order: rgb, then indexed, then theme.
    // The tint is applied to rgb and theme colours, while a palette colour is returned as it
    // stands.
    if (node.attribute("rgb")) return TintedColour(HexColour(node.attribute("rgb").value()), tint);
    if (node.attribute("indexed")) {
      const auto index = node.attribute("indexed").as_uint();
      // The palette ends at 63, so the numbers 64 and 65, which Excel uses for the system's own
      // text and background colours, give -1 and leave the default in place.
      return index < Indexed.size() ? Indexed[index] : -1;
    }
    if (node.attribute("theme")) {
      const auto index = node.attribute("theme").as_uint();
      if (font && index == 1 && tint == 0) return -1;
      return index < Theme.size() ? TintedColour(Theme[index], tint) : -1;
    }
    return -1;
  }
};

// The theme colours in the order cells name them: the light and dark
// colours come swapped against their order in the theme part.
std::vector<int> ReadThemeColours(const std::string& themeXml) {
  pugi::xml_document document;
  // An empty list is a valid answer: the workbook may have no theme, and the one-argument
  // ReadExcelCellFormats passes none.
  if (themeXml.empty() || !document.load_buffer(themeXml.data(), themeXml.size())) return {};
  const pugi::xml_node scheme =
      LayoutChild(LayoutChild(LayoutChild(document, "theme"), "themeElements"), "clrScheme");
  std::vector<int> colours;
  // An entry is added for each child of the scheme, even when its colour can't be read and becomes
  // -1. Skipping one would shift the numbers of the colours after it.
  for (pugi::xml_node entry : scheme.children()) {
    const pugi::xml_node value = entry.first_child();
    // A system colour has a name such as "windowText" in val and its last known RGB in lastClr,
    // whereas other colours have the RGB in val itself.
    const char* rgb =
        IsLayoutNamed(value, "sysClr") ? value.attribute("lastClr").value() : value.attribute("val").value();
    colours.push_back(HexColour(rgb));
  }
  // The theme part lists dark 1, light 1, dark 2, light 2, but cells count light 1 as 0, dark 1 as
  // 1, light 2 as 2 and dark 2 as 3. The accent colours from 4 on agree in both.
  if (colours.size() >= 4) {
    std::swap(colours[0], colours[1]);
    std::swap(colours[2], colours[3]);
  }
  return colours;
}

// The text of a comment: its own <t>, or the <t> of every run.
std::string CommentRunsText(const pugi::xml_node& text) {
  // Runs are joined without a separator, since the part keeps blanks and line breaks inside the
  // <t> texts. Other children, such as phonetic hints, are passed over.
  std::string joined;
  for (pugi::xml_node part : text.children()) {
    if (IsLayoutNamed(part, "t")) joined += part.text().get();
    if (IsLayoutNamed(part, "r")) joined += LayoutChild(part, "t").text().get();
  }
  return joined;
}

// The palette of a styles part (its own or Excel's) and the theme's colours.
WorkbookColours ReadWorkbookColours(const pugi::xml_node& styles, const std::string& themeXml) {
  // Begins with the built-in palette and replaces as many entries as the part lists, so a short
  // palette leaves the rest as Excel has them. A null styles node is fine and gives the built-in
  // colours.
  WorkbookColours colours;
  colours.Theme = ReadThemeColours(themeXml);
  const auto palette =
      LayoutChildren(LayoutChild(LayoutChild(styles, "colors"), "indexedColors"), "rgbColor");
  for (std::size_t i = 0; i < palette.size() && i < colours.Indexed.size(); ++i)
    colours.Indexed[i] = HexColour(palette[i].attribute("rgb").value());
  return colours;
}

// A cell reference "B12" as row and column from 1; false when it is none.
bool ReadCellReference(const std::string& text, int& row, int& column) {
  // The letters are read as a number in base 26 with A as 1: "B12" gives column 2, and "AA3" gives
  // 1 * 26 + 1 = 27. Lower case letters are not taken and leave the column at 0.
  std::size_t i = 0;
  column = 0;
  while (i < text.size() && text[i] >= 'A' && text[i] <= 'Z') column = column * 26 + (text[i++] - 'A' + 1);
  // Without digits the row becomes 0, so a whole column reference such as "A" fails the test
  // below. Both outputs are written even when the result is false, so a caller must not use them
  // then.
  row = std::atoi(text.c_str() + i);
  return column > 0 && row > 0;
}

// One entry of the styles part's font list, kept until the cell formats that name it by number are
// read. A size of 0 and a colour of -1 mean that the font gives none.
struct FontRecord {
  std::string Name;
  double Size = 0;
  bool Bold = false, Italic = false, Underline = false, Strikeout = false;
  int Color = -1;
};
// One entry of the border list. Style and Color share the same index per side, and ReadBorder and
// ApplyBorder must agree on that order.
struct BorderRecord {
  std::string Style[4];  // left, right, top, bottom
  int Color[4] = {-1, -1, -1, -1};
};

// The four sides of a border element (left, right, top, bottom).
BorderRecord ReadBorder(const pugi::xml_node& border, const WorkbookColours& colours) {
  BorderRecord record;
  const char* const sides[] = {"left", "right", "top", "bottom"};
  for (int i = 0; i < 4; ++i) {
    // A side that is missing, or present without a style, gives an empty style and colour -1,
    // which later means no line on that side.
    const pugi::xml_node side = LayoutChild(border, sides[i]);
    record.Style[i] = side.attribute("style").value();
    record.Color[i] = colours.Of(LayoutChild(side, "color"));
  }
  return record;
}

// Spreads the indexed sides over the named fields of the format. Cell formats and rule formats
// both come through here, so the order of the sides is tied down in this one place for both.
void ApplyBorder(const BorderRecord& record, ExcelCellFormat& format) {
  format.BorderLeft = record.Style[0];
  format.BorderRight = record.Style[1];
  format.BorderTop = record.Style[2];
  format.BorderBottom = record.Style[3];
  format.BorderLeftColor = record.Color[0];
  format.BorderRightColor = record.Color[1];
  format.BorderTopColor = record.Color[2];
  format.BorderBottomColor = record.Color[3];
}

// The styles stay as text while reading and are turned into library numbers through this table
// when a format is made. The map is built on the first call and then shared.
const std::map<std::string, std::uint8_t>& BorderStyles() {
  static const std::map<std::string, std::uint8_t> styles = {
      {"thin", LXW_BORDER_THIN},
      {"medium", LXW_BORDER_MEDIUM},
      {"dashed", LXW_BORDER_DASHED},
      {"dotted", LXW_BORDER_DOTTED},
      {"thick", LXW_BORDER_THICK},
      {"double", LXW_BORDER_DOUBLE},
      {"hair", LXW_BORDER_HAIR},
      {"mediumDashed", LXW_BORDER_MEDIUM_DASHED},
      {"dashDot", LXW_BORDER_DASH_DOT},
      {"mediumDashDot", LXW_BORDER_MEDIUM_DASH_DOT},
      {"dashDotDot", LXW_BORDER_DASH_DOT_DOT},
      {"mediumDashDotDot", LXW_BORDER_MEDIUM_DASH_DOT_DOT},
      {"slantDashDot", LXW_BORDER_SLANT_DASH_DOT}};
  return styles;
}
// An empty or unknown name gives no line, so Get can call this for the four sides without testing
// them.
std::uint8_t BorderStyleOf(const std::string& name) {
  const auto found = BorderStyles().find(name);
  return found == BorderStyles().end() ? static_cast<std::uint8_t>(LXW_BORDER_NONE) : found->second;
}
// "general", Excel's default, has no entry and falls to LXW_ALIGN_NONE like an unknown name, which
// leaves the alignment to the type of the value.
std::uint8_t HorizontalOf(const std::string& name) {
  static const std::map<std::string, std::uint8_t> aligns = {{"left", LXW_ALIGN_LEFT},
                                                             {"center", LXW_ALIGN_CENTER},
                                                             {"right", LXW_ALIGN_RIGHT},
                                                             {"fill", LXW_ALIGN_FILL},
                                                             {"justify", LXW_ALIGN_JUSTIFY},
                                                             {"centerContinuous", LXW_ALIGN_CENTER_ACROSS},
                                                             {"distributed", LXW_ALIGN_DISTRIBUTED}};
  const auto found = aligns.find(name);
  return found == aligns.end() ? static_cast<std::uint8_t>(LXW_ALIGN_NONE) : found->second;
}
// Kept apart from the horizontal table because "center", "justify" and "distributed" occur in both
// with different library constants.
std::uint8_t VerticalOf(const std::string& name) {
  static const std::map<std::string, std::uint8_t> aligns = {{"top", LXW_ALIGN_VERTICAL_TOP},
                                                             {"bottom", LXW_ALIGN_VERTICAL_BOTTOM},
                                                             {"center", LXW_ALIGN_VERTICAL_CENTER},
                                                             {"justify", LXW_ALIGN_VERTICAL_JUSTIFY},
                                                             {"distributed", LXW_ALIGN_VERTICAL_DISTRIBUTED}};
  const auto found = aligns.find(name);
  return found == aligns.end() ? static_cast<std::uint8_t>(LXW_ALIGN_NONE) : found->second;
}
// Gives the position in kExcelPatternNames, for example 2 for "mediumGray"; an unknown name counts
// as no pattern.
std::uint8_t PatternOf(const std::string& name) {
  for (std::uint8_t i = 0; i < std::size(kExcelPatternNames); ++i)
    if (name == kExcelPatternNames[i]) return i;
  return LXW_PATTERN_NONE;
}

}  // namespace

// With no theme, colours named by theme come back as -1, while rgb and palette colours still
// resolve.
std::vector<ExcelCellFormat> ReadExcelCellFormats(const std::string& stylesXml) {
  return ReadExcelCellFormats(stylesXml, {});
}

// Reads the lists that a cell format refers to first (number formats, fonts, fills, borders), then
// builds one record per xf with the references followed. The result is indexed by xf position, the
// number a cell has in its "s" attribute, so plain formats are kept as well. Styles that can't be
// parsed give an empty list, and then no cell gets a format.
std::vector<ExcelCellFormat> ReadExcelCellFormats(const std::string& stylesXml, const std::string& themeXml) {
  std::vector<ExcelCellFormat> formats;
  pugi::xml_document document;
  if (!document.load_buffer(stylesXml.data(), stylesXml.size())) return formats;
  const pugi::xml_node styles = LayoutChild(document, "styleSheet");
  const WorkbookColours colours = ReadWorkbookColours(styles, themeXml);
  std::map<int, std::string> numberFormats;
  for (pugi::xml_node format : LayoutChildren(LayoutChild(styles, "numFmts"), "numFmt"))
    numberFormats[format.attribute("numFmtId").as_int()] = format.attribute("formatCode").value();
  std::vector<FontRecord> fonts;
  for (pugi::xml_node font : LayoutChildren(LayoutChild(styles, "fonts"), "font")) {
    FontRecord record;
    record.Name = LayoutChild(font, "name").attribute("val").value();
    record.Size = LayoutChild(font, "sz").attribute("val").as_double();
    record.Bold = ElementOn(LayoutChild(font, "b"));
    record.Italic = ElementOn(LayoutChild(font, "i"));
    const pugi::xml_node underline = LayoutChild(font, "u");
    // <u/> without val means a single underline, so an empty value counts as underlined and "none"
    // alone switches it off. Kinds such as "double" are reduced to a plain yes.
    record.Underline = underline && std::string(underline.attribute("val").value()) != "none";
    record.Strikeout = ElementOn(LayoutChild(font, "strike"));
    // Passing true makes the theme's untinted dark text colour count as no colour, so ordinary
    // text is not given a fixed one.
    record.Color = colours.Of(LayoutChild(font, "color"), true);
    fonts.push_back(record);
  }
  // Pattern name, foreground and background, in the order in which the std::tie below takes them
  // apart.
  std::vector<std::tuple<std::string, int, int>> fills;
  for (pugi::xml_node fill : LayoutChildren(LayoutChild(styles, "fills"), "fill")) {
    const pugi::xml_node pattern = LayoutChild(fill, "patternFill");
    std::string type = pattern.attribute("patternType").value();
    if (type == "none") type.clear();
    fills.emplace_back(type, colours.Of(LayoutChild(pattern, "fgColor")),
                       colours.Of(LayoutChild(pattern, "bgColor")));
  }
  std::vector<BorderRecord> borders;
  for (pugi::xml_node border : LayoutChildren(LayoutChild(styles, "borders"), "border"))
    borders.push_back(ReadBorder(border, colours));
  for (pugi::xml_node xf : LayoutChildren(LayoutChild(styles, "cellXfs"), "xf")) {
    ExcelCellFormat format;
    const auto font = xf.attribute("fontId").as_uint();
    // The workbook's first font is its default: only a different one is the cell's own.
    if (font > 0 && font < fonts.size()) {
      const FontRecord& record = fonts[font];
      format.FontName = record.Name;
      format.FontSize = record.Size;
      format.Bold = record.Bold;
      format.Italic = record.Italic;
      format.Underline = record.Underline;
      format.Strikeout = record.Strikeout;
      format.FontColor = record.Color;
    }
    if (const auto fill = xf.attribute("fillId").as_uint(); fill < fills.size())
      std::tie(format.Pattern, format.FillColor, format.BackColor) = fills[fill];
    // Excel reserves the second entry of the fill list for gray125, so a format pointing there is
    // taken as having no pattern. The same pattern at another position was chosen for the cell and
    // stays.
    if (format.Pattern == "gray125" && xf.attribute("fillId").as_uint() == 1) format.Pattern.clear();
    if (const auto border = xf.attribute("borderId").as_uint(); border < borders.size()) {
      ApplyBorder(borders[border], format);
    }
    // A format code defined in the workbook wins over the number. Numbers below 164 are Excel's
    // built-in formats and need no code, so 14 without a definition is passed on as number 14.
    // From 164 on a number means nothing without its definition, and both fields are left alone.
    const int numberFormat = xf.attribute("numFmtId").as_int();
    if (const auto custom = numberFormats.find(numberFormat); custom != numberFormats.end())
      format.NumberFormat = custom->second;
    else if (numberFormat < 164)
      format.NumberFormatId = numberFormat;
    const pugi::xml_node alignment = LayoutChild(xf, "alignment");
    format.Horizontal = alignment.attribute("horizontal").value();
    format.Vertical = alignment.attribute("vertical").value();
    if (format.Vertical == "bottom") format.Vertical.clear();  // Excel's default
    format.Wrap = LayoutOn(alignment.attribute("wrapText"));
    format.ShrinkToFit = LayoutOn(alignment.attribute("shrinkToFit"));
    format.Rotation = alignment.attribute("textRotation").as_int();
    format.Indent = alignment.attribute("indent").as_int();
    const pugi::xml_node protection = LayoutChild(xf, "protection");
    // Cells are locked unless the format says otherwise, so a missing attribute must not count as
    // unlocked.
    format.Unlocked = protection.attribute("locked") && !LayoutOn(protection.attribute("locked"));
    format.Hidden = LayoutOn(protection.attribute("hidden"));
    formats.push_back(format);
  }
  return formats;
}

// Reads a comma-separated list of cells and ranges: "Sheet1!$A$1:$C$5,B7" gives rows 1 to 5 of
// columns 1 to 3, then the single cell in row 7, column 2. A piece that is no cell reference is
// left out and the rest still count, so the list may come back empty. The corners are not put in
// order.
std::vector<ExcelMerge> ReadExcelAreas(const std::string& text) {
  std::vector<ExcelMerge> areas;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string range = text.substr(start, comma - start);
    // Moved on before the piece is looked at, because the continue statements below would
    // otherwise read the same piece for ever.
    start = comma + 1;
    if (const std::size_t bang = range.rfind('!'); bang != std::string::npos) range = range.substr(bang + 1);
    range.erase(std::remove(range.begin(), range.end(), '$'), range.end());
    // Without a colon this is npos, and substr(0, npos) then takes the whole piece as the first
    // corner.
    const std::size_t colon = range.find(':');
    ExcelMerge area;
    if (!ReadCellReference(range.substr(0, colon), area.FirstRow, area.FirstColumn)) continue;
    if (colon == std::string::npos) {
      area.LastRow = area.FirstRow;
      area.LastColumn = area.FirstColumn;
    } else if (!ReadCellReference(range.substr(colon + 1), area.LastRow, area.LastColumn)) {
      continue;
    }
    areas.push_back(area);
  }
  return areas;
}

namespace {

// The view of the sheet's first window.
void ReadSheetView(const pugi::xml_node& root, ExcelSheetView& view) {
  // The numbers of a view that is not given stay as the caller set them, since a sheet without a
  // view returns here.
  const pugi::xml_node shown = LayoutChild(LayoutChild(root, "sheetViews"), "sheetView");
  if (!shown) return;
  // 0 stands for no zoom given; WriteExcelSheetLayout sets a zoom from 10 to 400 and leaves out
  // the rest.
  view.Zoom = shown.attribute("zoomScale").as_int(0);
  // Gridlines and zeros are shown by default, so they are hidden just when the attribute is there
  // and off.
  view.HideGridlines = shown.attribute("showGridLines") && !LayoutOn(shown.attribute("showGridLines"));
  view.HideZeros = shown.attribute("showZeros") && !LayoutOn(shown.attribute("showZeros"));
  view.RightToLeft = LayoutOn(shown.attribute("rightToLeft"));
  const pugi::xml_node pane = LayoutChild(shown, "pane");
  const std::string state = pane.attribute("state").value();
  // In a frozen pane the splits count rows and columns. In a plain split pane they are distances
  // on the screen, which would make nonsense as counts, so that state is not read.
  if (state == "frozen" || state == "frozenSplit") {
    view.FrozenRows = pane.attribute("ySplit").as_int(0);
    view.FrozenColumns = pane.attribute("xSplit").as_int(0);
  }
}

}  // namespace

// Adds the sheet's layout to a record that may already hold cell values: formats are set on
// existing cells, and merges are appended. The format list must come from the styles of the same
// workbook, since the sheet names formats by position in it. XML that can't be parsed leaves the
// sheet as it was.
void ReadExcelSheetLayout(const std::string& sheetXml, const std::vector<ExcelCellFormat>& formats,
                          ExcelSheet& sheet) {
  pugi::xml_document document;
  if (!document.load_buffer(sheetXml.data(), sheetXml.size())) return;
  const pugi::xml_node root = LayoutChild(document, "worksheet");
  ReadSheetView(root, sheet.View);
  // Reads the rgb form of the tab colour; without that attribute the result is -1, and the writer
  // then sets no tab colour.
  sheet.TabColor = HexColour(LayoutChild(LayoutChild(root, "sheetPr"), "tabColor").attribute("rgb").value());
  if (const auto filter = ReadExcelAreas(LayoutChild(root, "autoFilter").attribute("ref").value());
      !filter.empty())
    sheet.AutoFilter = filter.front();
  // Gives null when there is nothing to apply: format 0 is the workbook's default, a number past
  // the list has no format, and a format equal to an empty record changes nothing. Otherwise the
  // pointer leads into the caller's list, which must not change while it is in use.
  const auto formatOf = [&](const pugi::xml_attribute& style) -> const ExcelCellFormat* {
    const auto index = style.as_uint();
    return index == 0 || index >= formats.size() || formats[index] == ExcelCellFormat{} ? nullptr
                                                                                        : &formats[index];
  };
  // Column formats are held back in this list because they are cut at LastColumn, which the cell
  // loop below still raises. A run over columns 1 to 16384 on a sheet used up to column 5 ends as
  // five entries.
  struct ColumnRun {
    int First, Last;
    const ExcelCellFormat* Format;
  };
  std::vector<ColumnRun> columnFormats;
  for (pugi::xml_node column : LayoutChildren(LayoutChild(root, "cols"), "col")) {
    // 16384 is the number of columns in a sheet. The cap keeps the loops below within it whatever
    // the part says.
    const int last = std::min(column.attribute("max").as_int(), 16384);
    if (const ExcelCellFormat* format = formatOf(column.attribute("style")))
      columnFormats.push_back({column.attribute("min").as_int(), last, format});
    if (LayoutOn(column.attribute("hidden")))
      for (int c = std::max(column.attribute("min").as_int(), 1); c <= last; ++c)
        sheet.HiddenColumns.insert(c);
    // This continue must stay after the format and the hidden flag, because a column can have
    // either of them without a width of its own.
    if (!column.attribute("width") || !LayoutOn(column.attribute("customWidth"))) continue;
    // The part keeps the width with the cell padding the writer adds again.
    const double width = std::max(0.0, column.attribute("width").as_double() - 0.7109375);
    for (int c = column.attribute("min").as_int(); c >= 1 && c <= last; ++c) sheet.ColumnWidths[c] = width;
  }
  for (pugi::xml_node row : LayoutChildren(LayoutChild(root, "sheetData"), "row")) {
    const int r = row.attribute("r").as_int();
    // Rows without customHeight hold a height that Excel worked out from their content; it is not
    // taken over, so the row can fit itself again.
    if (r > 0 && LayoutOn(row.attribute("customHeight")))
      sheet.RowHeights[r] = row.attribute("ht").as_double();
    if (r > 0 && LayoutOn(row.attribute("hidden"))) sheet.HiddenRows.insert(r);
    // A row's style number has effect just with customFormat set, so it is ignored without it.
    if (const ExcelCellFormat* format = formatOf(row.attribute("s"));
        r > 0 && format && LayoutOn(row.attribute("customFormat")))
      sheet.RowFormats[r] = *format;
    for (pugi::xml_node cell : LayoutChildren(row, "c")) {
      int cellRow = 0, column = 0;
      const auto style = cell.attribute("s").as_uint();
      if (style == 0 || style >= formats.size() || formats[style] == ExcelCellFormat{} ||
          !ReadCellReference(cell.attribute("r").value(), cellRow, column))
        continue;
      // Creates the cell if it isn't there yet, so that an empty cell with a border or fill is
      // kept too. LastRow and LastColumn grow with it to keep such cells inside the used range.
      sheet.Rows[cellRow][column].Format = formats[style];
      sheet.LastRow = std::max(sheet.LastRow, cellRow);
      sheet.LastColumn = std::max(sheet.LastColumn, column);
    }
  }
  for (pugi::xml_node merge : LayoutChildren(LayoutChild(root, "mergeCells"), "mergeCell")) {
    const std::string reference = merge.attribute("ref").value();
    const auto colon = reference.find(':');
    ExcelMerge range;
    // A merge needs two corners, so a reference without a colon is dropped here, whereas
    // ReadExcelAreas would take it as a single cell.
    if (colon == std::string::npos ||
        !ReadCellReference(reference.substr(0, colon), range.FirstRow, range.FirstColumn) ||
        !ReadCellReference(reference.substr(colon + 1), range.LastRow, range.LastColumn))
      continue;
    sheet.Merges.push_back(range);
  }
  // A whole column's format matters within the used range: a style given
  // to every column of the sheet gives no more than those.
  for (const ColumnRun& run : columnFormats)
    for (int c = std::max(run.First, 1); c <= std::min(run.Last, sheet.LastColumn); ++c)
      sheet.ColumnFormats[c] = *run.Format;
}

// Resolves the colours once, for the many runs that Of may be asked about. WorkbookColours is
// local to this source file, so its two lists are stored as separate members. Styles that can't be
// parsed still give the built-in palette and the theme.
ExcelRunFonts::ExcelRunFonts(const std::string& stylesXml, const std::string& themeXml) {
  pugi::xml_document document;
  const bool read = document.load_buffer(stylesXml.data(), stylesXml.size());
  const WorkbookColours colours =
      ReadWorkbookColours(read ? LayoutChild(document, "styleSheet") : pugi::xml_node(), themeXml);
  indexed_ = colours.Indexed;
  theme_ = colours.Theme;
}

// Gives the format of one run of rich text. It begins as a copy of the cell's format; the run's
// XML replaces the font name and size if it names them. Bold, italic, underline, strikeout and
// colour are taken from the run alone, so a run without <b> is not bold even in a bold cell. Empty
// or unreadable properties return the cell's format unchanged.
ExcelCellFormat ExcelRunFonts::Of(const std::string& properties, const ExcelCellFormat& cell) const {
  ExcelCellFormat font = cell;
  pugi::xml_document document;
  if (properties.empty() || !document.load_buffer(properties.data(), properties.size())) return font;
  const pugi::xml_node run = document.first_child();
  if (const pugi::xml_node name = LayoutChild(run, "rFont")) font.FontName = name.attribute("val").value();
  if (const pugi::xml_node size = LayoutChild(run, "sz")) font.FontSize = size.attribute("val").as_double();
  font.Bold = ElementOn(LayoutChild(run, "b"));
  font.Italic = ElementOn(LayoutChild(run, "i"));
  const pugi::xml_node underline = LayoutChild(run, "u");
  font.Underline = underline && std::string(underline.attribute("val").value()) != "none";
  font.Strikeout = ElementOn(LayoutChild(run, "strike"));
  // Puts the two stored lists back into a WorkbookColours so that Of there applies the same rules
  // as for cell fonts.
  WorkbookColours colours;
  colours.Indexed = indexed_;
  colours.Theme = theme_;
  font.FontColor = colours.Of(LayoutChild(run, "color"), true);
  return font;
}

std::vector<ExcelComment> ReadExcelComments(const std::string& commentsXml) {
  std::vector<ExcelComment> comments;
  pugi::xml_document document;
  if (commentsXml.empty() || !document.load_buffer(commentsXml.data(), commentsXml.size())) return comments;
  const pugi::xml_node root = LayoutChild(document, "comments");
  // Comments name their author by position in this list, so authors with an empty text are kept as
  // well.
  std::vector<std::string> authors;
  for (pugi::xml_node author : LayoutChild(root, "authors").children())
    if (IsLayoutNamed(author, "author")) authors.push_back(author.text().get());
  for (pugi::xml_node note : LayoutChild(root, "commentList").children()) {
    if (!IsLayoutNamed(note, "comment")) continue;
    // The reference is a single cell such as "B3", for which the area's first corner is the cell.
    // A comment without a usable reference has no place on the sheet and is dropped.
    const std::vector<ExcelMerge> cell = ReadExcelAreas(note.attribute("ref").value());
    if (cell.empty()) continue;
    ExcelComment comment;
    comment.Row = cell[0].FirstRow;
    comment.Column = cell[0].FirstColumn;
    // A comment without an authorId reads as 0 and gets the first author. A number past the list
    // leaves the author empty.
    const auto author = note.attribute("authorId").as_uint();
    if (author < authors.size()) comment.Author = Utf8ToBig5(authors[author]);
    comment.Text = Utf8ToBig5(CommentRunsText(LayoutChild(note, "text")));
    comments.push_back(std::move(comment));
  }
  return comments;
}

std::vector<ExcelValidation> ReadExcelValidations(const std::string& sheetXml) {
  std::vector<ExcelValidation> validations;
  pugi::xml_document document;
  if (!document.load_buffer(sheetXml.data(), sheetXml.size())) return validations;
  for (pugi::xml_node rule : LayoutChild(LayoutChild(document, "worksheet"), "dataValidations").children()) {
    if (!IsLayoutNamed(rule, "dataValidation")) continue;
    ExcelValidation validation;
    std::string ranges = rule.attribute("sqref").value();
    // The part separates ranges with blanks, while ReadExcelAreas splits at commas: "A1:A5 C1"
    // becomes "A1:A5,C1" and gives two areas.
    std::replace(ranges.begin(), ranges.end(), ' ', ',');
    validation.Ranges = ReadExcelAreas(ranges);
    if (validation.Ranges.empty()) continue;
    validation.Type = rule.attribute("type").value();
    // "none" means that values of any kind are allowed. It is stored as an empty type, the same as
    // a rule without the attribute.
    if (validation.Type == "none") validation.Type.clear();
    validation.Operator = rule.attribute("operator").value();
    validation.ErrorStyle = rule.attribute("errorStyle").value();
    validation.AllowBlank = LayoutOn(rule.attribute("allowBlank"));
    validation.ShowInput = LayoutOn(rule.attribute("showInputMessage"));
    validation.ShowError = LayoutOn(rule.attribute("showErrorMessage"));
    // Despite its name the attribute hides the arrow of a list when it is set, hence the field's
    // opposite name.
    validation.HideDropDown = LayoutOn(rule.attribute("showDropDown"));
    // The texts shown to the user are converted to Big5 here, while the two formulas below stay in
    // the encoding of the part.
    validation.PromptTitle = Utf8ToBig5(rule.attribute("promptTitle").value());
    validation.Prompt = Utf8ToBig5(rule.attribute("prompt").value());
    validation.ErrorTitle = Utf8ToBig5(rule.attribute("errorTitle").value());
    validation.Error = Utf8ToBig5(rule.attribute("error").value());
    validation.Formula1 = LayoutChild(rule, "formula1").text().get();
    validation.Formula2 = LayoutChild(rule, "formula2").text().get();
    validations.push_back(std::move(validation));
  }
  return validations;
}

// Reads the formats of conditional rules, which rules name by position through dxfId, so an entry
// with nothing in it still gets its place. Such a format lists just what it changes on the cell,
// and what it lacks stays at the record's defaults.
std::vector<ExcelCellFormat> ReadExcelRuleFormats(const std::string& stylesXml, const std::string& themeXml) {
  std::vector<ExcelCellFormat> formats;
  pugi::xml_document document;
  if (!document.load_buffer(stylesXml.data(), stylesXml.size())) return formats;
  const pugi::xml_node styles = LayoutChild(document, "styleSheet");
  const WorkbookColours colours = ReadWorkbookColours(styles, themeXml);
  for (pugi::xml_node dxf : LayoutChildren(LayoutChild(styles, "dxfs"), "dxf")) {
    ExcelCellFormat format;
    if (const pugi::xml_node font = LayoutChild(dxf, "font")) {
      format.Bold = ElementOn(LayoutChild(font, "b"));
      format.Italic = ElementOn(LayoutChild(font, "i"));
      const pugi::xml_node underline = LayoutChild(font, "u");
      format.Underline = underline && std::string(underline.attribute("val").value()) != "none";
      format.Strikeout = ElementOn(LayoutChild(font, "strike"));
      // Read without the font flag: a rule that asks for the theme's dark text colour may be
      // overriding another colour in the cell, so here it must stay a real colour.
      format.FontColor = colours.Of(LayoutChild(font, "color"));
    }
    // A rule's fill may give a bgColor and no patternType; then Pattern stays empty and the
    // background colour is still kept.
    if (const pugi::xml_node pattern = LayoutChild(LayoutChild(dxf, "fill"), "patternFill")) {
      format.Pattern = pattern.attribute("patternType").value();
      if (format.Pattern == "none") format.Pattern.clear();
      format.FillColor = colours.Of(LayoutChild(pattern, "fgColor"));
      format.BackColor = colours.Of(LayoutChild(pattern, "bgColor"));
    }
    if (const pugi::xml_node border = LayoutChild(dxf, "border"))
      ApplyBorder(ReadBorder(border, colours), format);
    if (const pugi::xml_node number = LayoutChild(dxf, "numFmt")) {
      // Goes by number just when the number is a built-in one, below 164, and no code is given; a
      // code, if there is one, takes precedence.
      if (number.attribute("numFmtId").as_int() < 164 && !number.attribute("formatCode"))
        format.NumberFormatId = number.attribute("numFmtId").as_int();
      else
        format.NumberFormat = number.attribute("formatCode").value();
    }
    formats.push_back(format);
  }
  return formats;
}

namespace {

// The rule kinds the writer takes, and the comparisons of "cellIs" rules.
const std::map<std::string, std::pair<std::uint8_t, std::uint8_t>>& RuleKinds() {
  // The first number is the library's rule type, the second its criterion. For "cellIs" the
  // criterion depends on the operator and is filled in from CellComparisons when the rule is
  // written. Kinds that aren't listed, such as colour scales and data bars, are skipped on reading
  // and on writing.
  static const std::map<std::string, std::pair<std::uint8_t, std::uint8_t>> kinds = {
      {"cellIs", {LXW_CONDITIONAL_TYPE_CELL, LXW_CONDITIONAL_CRITERIA_NONE}},
      {"expression", {LXW_CONDITIONAL_TYPE_FORMULA, LXW_CONDITIONAL_CRITERIA_NONE}},
      {"containsText", {LXW_CONDITIONAL_TYPE_TEXT, LXW_CONDITIONAL_CRITERIA_TEXT_CONTAINING}},
      {"notContainsText", {LXW_CONDITIONAL_TYPE_TEXT, LXW_CONDITIONAL_CRITERIA_TEXT_NOT_CONTAINING}},
      {"beginsWith", {LXW_CONDITIONAL_TYPE_TEXT, LXW_CONDITIONAL_CRITERIA_TEXT_BEGINS_WITH}},
      {"endsWith", {LXW_CONDITIONAL_TYPE_TEXT, LXW_CONDITIONAL_CRITERIA_TEXT_ENDS_WITH}},
      {"containsBlanks", {LXW_CONDITIONAL_TYPE_BLANKS, LXW_CONDITIONAL_CRITERIA_NONE}},
      {"notContainsBlanks", {LXW_CONDITIONAL_TYPE_NO_BLANKS, LXW_CONDITIONAL_CRITERIA_NONE}},
      {"containsErrors", {LXW_CONDITIONAL_TYPE_ERRORS, LXW_CONDITIONAL_CRITERIA_NONE}},
      {"notContainsErrors", {LXW_CONDITIONAL_TYPE_NO_ERRORS, LXW_CONDITIONAL_CRITERIA_NONE}},
      {"duplicateValues", {LXW_CONDITIONAL_TYPE_DUPLICATE, LXW_CONDITIONAL_CRITERIA_NONE}},
      {"uniqueValues", {LXW_CONDITIONAL_TYPE_UNIQUE, LXW_CONDITIONAL_CRITERIA_NONE}}};
  return kinds;
}
const std::map<std::string, std::uint8_t>& CellComparisons() {
  static const std::map<std::string, std::uint8_t> comparisons = {
      {"equal", LXW_CONDITIONAL_CRITERIA_EQUAL_TO},
      {"notEqual", LXW_CONDITIONAL_CRITERIA_NOT_EQUAL_TO},
      {"greaterThan", LXW_CONDITIONAL_CRITERIA_GREATER_THAN},
      {"lessThan", LXW_CONDITIONAL_CRITERIA_LESS_THAN},
      {"greaterThanOrEqual", LXW_CONDITIONAL_CRITERIA_GREATER_THAN_OR_EQUAL_TO},
      {"lessThanOrEqual", LXW_CONDITIONAL_CRITERIA_LESS_THAN_OR_EQUAL_TO},
      {"between", LXW_CONDITIONAL_CRITERIA_BETWEEN},
      {"notBetween", LXW_CONDITIONAL_CRITERIA_NOT_BETWEEN}};
  return comparisons;
}

}  // namespace

// Gives one record per rule, each with a copy of the ranges of its block. The second argument is
// the list from ReadExcelRuleFormats for the same workbook. Rules of an unlisted kind, with an
// unknown comparison or without a needed formula are left out, and the others go on.
std::vector<ExcelConditionalFormat> ReadExcelConditionalFormats(
    const std::string& sheetXml, const std::vector<ExcelCellFormat>& ruleFormats) {
  std::vector<ExcelConditionalFormat> rules;
  pugi::xml_document document;
  if (!document.load_buffer(sheetXml.data(), sheetXml.size())) return rules;
  for (pugi::xml_node block : LayoutChildren(LayoutChild(document, "worksheet"), "conditionalFormatting")) {
    std::string ranges = block.attribute("sqref").value();
    std::replace(ranges.begin(), ranges.end(), ' ', ',');
    const std::vector<ExcelMerge> read = ReadExcelAreas(ranges);
    if (read.empty()) continue;
    std::vector<pugi::xml_node> ordered = LayoutChildren(block, "cfRule");
    // Rules are written in the order they apply.
    std::stable_sort(ordered.begin(), ordered.end(), [](const pugi::xml_node& a, const pugi::xml_node& b) {
      // A lower number applies first. The sort is stable, so rules with equal or missing
      // priorities keep the order of the part.
      return a.attribute("priority").as_int() < b.attribute("priority").as_int();
    });
    for (const pugi::xml_node& rule : ordered) {
      ExcelConditionalFormat format;
      format.Ranges = read;
      format.Type = rule.attribute("type").value();
      if (!RuleKinds().count(format.Type)) continue;
      format.Operator = rule.attribute("operator").value();
      if (format.Type == "cellIs" && !CellComparisons().count(format.Operator)) continue;
      format.Text = rule.attribute("text").value();
      const std::vector<pugi::xml_node> formulas = LayoutChildren(rule, "formula");
      // Text rules have their words in the text attribute, so the formula the part also holds for
      // them is not read. A comparison or expression is useless without its first formula and is
      // dropped; the second one serves "between" and "notBetween".
      if (format.Type == "cellIs" || format.Type == "expression") {
        if (!formulas.empty()) format.Formula1 = formulas[0].text().get();
        if (formulas.size() > 1) format.Formula2 = formulas[1].text().get();
        if (format.Formula1.empty()) continue;
      }
      format.StopIfTrue = LayoutOn(rule.attribute("stopIfTrue"));
      // The attribute itself is tested because a missing one would read as 0 and give the rule the
      // first format of the list.
      if (const pugi::xml_attribute dxf = rule.attribute("dxfId"); dxf && dxf.as_uint() < ruleFormats.size())
        format.Format = ruleFormats[dxf.as_uint()];
      rules.push_back(std::move(format));
    }
  }
  return rules;
}

void WriteExcelConditionalFormats(lxw_worksheet* worksheet, const ExcelSheet& sheet,
                                  ExcelFormatCache& formats) {
  for (const ExcelConditionalFormat& rule : sheet.ConditionalFormats) {
    // Looked up again here since the record holds the kind as text; a kind without an entry or a
    // rule without ranges can't be written.
    const auto kind = RuleKinds().find(rule.Type);
    if (kind == RuleKinds().end() || rule.Ranges.empty()) continue;
    lxw_conditional_format format{};
    format.type = kind->second.first;
    format.criteria = kind->second.second;
    // These strings must live until the library call at the end of this round, because the
    // structure holds bare pointers to them. They are copies, since the structure wants writable
    // text and the sheet is const.
    std::string value = rule.Type == "cellIs" || rule.Type == "expression" ? rule.Formula1 : rule.Text;
    std::string second = rule.Formula2;
    // The part stores an expression without the equals sign, so "A1>5" is handed to the library as
    // "=A1>5".
    if (rule.Type == "expression") value = "=" + value;
    if (rule.Type == "cellIs") {
      const auto comparison = CellComparisons().find(rule.Operator);
      if (comparison == CellComparisons().end()) continue;
      format.criteria = comparison->second;
      // These two operators need both limits, which the library takes in separate fields; the
      // other comparisons use the single value.
      if (rule.Operator == "between" || rule.Operator == "notBetween") {
        format.min_value_string = value.data();
        format.max_value_string = second.data();
      } else {
        format.value_string = value.data();
      }
    } else if (format.type == LXW_CONDITIONAL_TYPE_FORMULA || format.type == LXW_CONDITIONAL_TYPE_TEXT) {
      format.value_string = value.data();
    }
    format.stop_if_true = rule.StopIfTrue;
    // The rule without a format of its own still needs one to be written.
    lxw_format* look = formats.Get(rule.Format);
    format.format = look;
    std::string ranges;
    for (const ExcelMerge& range : rule.Ranges) {
      // The library counts rows and columns from 0 and the records from 1, hence the -1 on each
      // corner. Rows 1 to 5 of columns 1 to 3 become "A1:C5", and several ranges are joined with
      // blanks.
      char text[LXW_MAX_CELL_RANGE_LENGTH] = {};
      lxw_rowcol_to_range(
          text, static_cast<lxw_row_t>(range.FirstRow - 1), static_cast<lxw_col_t>(range.FirstColumn - 1),
          static_cast<lxw_row_t>(range.LastRow - 1), static_cast<lxw_col_t>(range.LastColumn - 1));
      ranges += (ranges.empty() ? "" : " ") + std::string(text);
    }
    // The call below takes a single range, so the full list goes in here when there is more than
    // one, and the first range serves as the call's own.
    if (rule.Ranges.size() > 1) format.multi_range = ranges.data();
    const ExcelMerge& first = rule.Ranges.front();
    worksheet_conditional_format_range(
        worksheet, static_cast<lxw_row_t>(first.FirstRow - 1), static_cast<lxw_col_t>(first.FirstColumn - 1),
        static_cast<lxw_row_t>(first.LastRow - 1), static_cast<lxw_col_t>(first.LastColumn - 1), &format);
  }
}

// The map leads from relationship id to target, as the sheet itself holds just the id of an
// outside address. A link may have such a target, a location inside the workbook, or both; one
// with neither leads nowhere and is dropped.
std::vector<ExcelHyperlink> ReadExcelHyperlinks(const std::string& sheetXml,
                                                const std::map<std::string, std::string>& external) {
  std::vector<ExcelHyperlink> links;
  pugi::xml_document document;
  if (!document.load_buffer(sheetXml.data(), sheetXml.size())) return links;
  const pugi::xml_node root = LayoutChild(document, "worksheet");
  for (pugi::xml_node link : LayoutChildren(LayoutChild(root, "hyperlinks"), "hyperlink")) {
    const std::vector<ExcelMerge> cells = ReadExcelAreas(link.attribute("ref").value());
    if (cells.empty()) continue;
    ExcelHyperlink read;
    // A link over a range is kept for its first cell.
    read.Row = cells.front().FirstRow;
    read.Column = cells.front().FirstColumn;
    for (const pugi::xml_attribute& attribute : link.attributes()) {
      // The relationship id comes under the prefix the part gives it.
      const std::string name = attribute.name();
      // Matches "r:id" as well as the same attribute under another prefix. An id that the map
      // lacks leaves the target empty.
      if (name.size() > 3 && name.compare(name.size() - 3, 3, ":id") == 0)
        if (const auto target = external.find(attribute.value()); target != external.end())
          read.Target = target->second;
    }
    read.Location = link.attribute("location").value();
    read.Tip = link.attribute("tooltip").value();
    if (!read.Target.empty() || !read.Location.empty()) links.push_back(std::move(read));
  }
  return links;
}

// Makes the library format for a record the first time and returns the same one for equal records
// afterwards, which keeps the number of formats in the workbook down. An empty record gives null,
// the library's sign for the default format. The workbook owns the formats, so the pointers are
// good as long as the workbook is open.
lxw_format* ExcelFormatCache::Get(const ExcelCellFormat& format) {
  if (format == ExcelCellFormat{}) return nullptr;
  // A reference into the cache: a new key starts as null, and the assignment below stores the
  // format in the cache.
  auto& made = formats_[format];
  if (made) return made;
  made = workbook_add_format(workbook_);
  if (!format.FontName.empty()) format_set_font_name(made, format.FontName.c_str());
  if (format.FontSize > 0) format_set_font_size(made, format.FontSize);
  if (format.Bold) format_set_bold(made);
  if (format.Italic) format_set_italic(made);
  if (format.Underline) format_set_underline(made, LXW_UNDERLINE_SINGLE);
  if (format.Strikeout) format_set_font_strikeout(made);
  if (format.FontColor >= 0) format_set_font_color(made, static_cast<lxw_color_t>(format.FontColor));
  if (!format.Pattern.empty()) format_set_pattern(made, PatternOf(format.Pattern));
  // Black is 0 and a valid colour, so the tests compare with 0 instead of testing for a non-zero
  // value.
  if (format.FillColor >= 0) format_set_fg_color(made, static_cast<lxw_color_t>(format.FillColor));
  if (format.BackColor >= 0) format_set_bg_color(made, static_cast<lxw_color_t>(format.BackColor));
  format_set_left(made, BorderStyleOf(format.BorderLeft));
  format_set_right(made, BorderStyleOf(format.BorderRight));
  format_set_top(made, BorderStyleOf(format.BorderTop));
  format_set_bottom(made, BorderStyleOf(format.BorderBottom));
  if (format.BorderLeftColor >= 0)
    format_set_left_color(made, static_cast<lxw_color_t>(format.BorderLeftColor));
  if (format.BorderRightColor >= 0)
    format_set_right_color(made, static_cast<lxw_color_t>(format.BorderRightColor));
  if (format.BorderTopColor >= 0) format_set_top_color(made, static_cast<lxw_color_t>(format.BorderTopColor));
  if (format.BorderBottomColor >= 0)
    format_set_bottom_color(made, static_cast<lxw_color_t>(format.BorderBottomColor));
  // The library has one call for both directions and tells them apart by the constant, so the
  // second call does not undo the first.
  if (!format.Horizontal.empty()) format_set_align(made, HorizontalOf(format.Horizontal));
  if (!format.Vertical.empty()) format_set_align(made, VerticalOf(format.Vertical));
  if (format.Wrap) format_set_text_wrap(made);
  if (format.ShrinkToFit) format_set_shrink(made);
  // The file counts downward angles from 91 up, the library as negative numbers: a stored 135
  // becomes 90 - 135 = -45, while 45 stays 45.
  if (format.Rotation != 0)
    format_set_rotation(made,
                        static_cast<int16_t>(format.Rotation > 90 ? 90 - format.Rotation : format.Rotation));
  if (format.Indent > 0) format_set_indent(made, static_cast<uint8_t>(format.Indent));
  // A format code wins over a built-in number, in line with the reading side.
  if (!format.NumberFormat.empty())
    format_set_num_format(made, format.NumberFormat.c_str());
  else if (format.NumberFormatId > 0)
    format_set_num_format_index(made, static_cast<uint8_t>(format.NumberFormatId));
  if (format.Unlocked) format_set_unlocked(made);
  if (format.Hidden) format_set_hidden(made);
  return made;
}

// Works on a copy, so the underlined variant gets its own place in the cache and cells with the
// plain format are not affected.
lxw_format* ExcelFormatCache::Underlined(const ExcelCellFormat& format) {
  ExcelCellFormat underlined = format;
  underlined.Underline = true;
  return Get(underlined);
}

// Writes columns, rows, view settings and merges. It has to run before the cells are written, as a
// merge fills its range with blank cells that would otherwise wipe out their values.
void WriteExcelSheetLayout(lxw_worksheet* worksheet, const ExcelSheet& sheet, ExcelFormatCache& formats) {
  // The library sets width or height, format and hidden flag in one call, and a later call for the
  // same column or row replaces the earlier one. So the numbers from the three sources are
  // gathered first, and each is written once with all it has.
  std::set<int> columns, rows;
  for (const auto& [column, width] : sheet.ColumnWidths) columns.insert(column);
  for (const auto& [column, format] : sheet.ColumnFormats) columns.insert(column);
  for (const auto& [row, height] : sheet.RowHeights) rows.insert(row);
  for (const auto& [row, format] : sheet.RowFormats) rows.insert(row);
  columns.insert(sheet.HiddenColumns.begin(), sheet.HiddenColumns.end());
  rows.insert(sheet.HiddenRows.begin(), sheet.HiddenRows.end());
  for (int column : columns) {
    const auto width = sheet.ColumnWidths.find(column);
    const auto format = sheet.ColumnFormats.find(column);
    // The first member is the hidden flag; outline level and collapsed state stay 0.
    lxw_row_col_options hidden{1, 0, 0};
    worksheet_set_column_opt(worksheet, static_cast<lxw_col_t>(column - 1),
                             static_cast<lxw_col_t>(column - 1),
                             width != sheet.ColumnWidths.end() ? width->second : LXW_DEF_COL_WIDTH,
                             format != sheet.ColumnFormats.end() ? formats.Get(format->second) : nullptr,
                             sheet.HiddenColumns.count(column) ? &hidden : nullptr);
  }
  for (int row : rows) {
    const auto height = sheet.RowHeights.find(row);
    const auto format = sheet.RowFormats.find(row);
    lxw_row_col_options hidden{1, 0, 0};
    worksheet_set_row_opt(worksheet, static_cast<lxw_row_t>(row - 1),
                          height != sheet.RowHeights.end() ? height->second : LXW_DEF_ROW_HEIGHT,
                          format != sheet.RowFormats.end() ? formats.Get(format->second) : nullptr,
                          sheet.HiddenRows.count(row) ? &hidden : nullptr);
  }
  if (sheet.TabColor >= 0) worksheet_set_tab_color(worksheet, static_cast<lxw_color_t>(sheet.TabColor));
  // Rows and columns count from 1, so a filter still at 0 means that the sheet has none.
  if (const ExcelMerge& filter = sheet.AutoFilter; filter.FirstRow > 0 && filter.FirstColumn > 0)
    worksheet_autofilter(worksheet, static_cast<lxw_row_t>(filter.FirstRow - 1),
                         static_cast<lxw_col_t>(filter.FirstColumn - 1),
                         static_cast<lxw_row_t>(filter.LastRow - 1),
                         static_cast<lxw_col_t>(filter.LastColumn - 1));
  const ExcelSheetView& view = sheet.View;
  if (view.Zoom >= 10 && view.Zoom <= 400) worksheet_set_zoom(worksheet, static_cast<uint16_t>(view.Zoom));
  if (view.HideZeros) worksheet_hide_zero(worksheet);
  if (view.RightToLeft) worksheet_right_to_left(worksheet);
  // The counts go in without the usual -1: freezing 2 rows makes the row with index 2 the first
  // one that scrolls.
  if (view.FrozenRows > 0 || view.FrozenColumns > 0)
    worksheet_freeze_panes(worksheet, static_cast<lxw_row_t>(view.FrozenRows),
                           static_cast<lxw_col_t>(view.FrozenColumns));
  // Gridlines on screen (the view) and on paper (the page setup) are one
  // setting of the writer.
  const bool print = sheet.PageSetup.Present && sheet.PageSetup.Gridlines;
  // The library shows gridlines on screen and not in print by default, so the call is needed just
  // when one of the two differs. It sets both at once: hiding them on screen while printing them
  // passes the print flag alone.
  if (view.HideGridlines || print)
    worksheet_gridlines(worksheet, static_cast<uint8_t>((view.HideGridlines ? 0 : LXW_SHOW_SCREEN_GRIDLINES) |
                                                        (print ? LXW_SHOW_PRINT_GRIDLINES : 0)));
  for (const ExcelMerge& range : sheet.Merges) {
    // The library refuses to merge a single cell, and a range with its corners in the wrong order
    // is passed over too.
    if (range.LastRow < range.FirstRow || range.LastColumn < range.FirstColumn ||
        (range.LastRow == range.FirstRow && range.LastColumn == range.FirstColumn))
      continue;
    // The range takes its first cell's format; the cells written afterwards
    // put their values and formats over it.
    const ExcelCell* first = sheet.Find(range.FirstRow, range.FirstColumn);
    worksheet_merge_range(
        worksheet, static_cast<lxw_row_t>(range.FirstRow - 1), static_cast<lxw_col_t>(range.FirstColumn - 1),
        static_cast<lxw_row_t>(range.LastRow - 1), static_cast<lxw_col_t>(range.LastColumn - 1), "",
        first ? formats.Get(first->Format) : nullptr);
  }
}

}  // namespace vyr
