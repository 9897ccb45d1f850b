/*
 * Builds a Word document as XML text from composed pages and packs it with its styles and pictures
 * into a zip archive. A page becomes either lines of fixed-pitch text, where blanks carry the
 * columns, or a positioned frame for each text. WritePagesToWord first has WordDocumentXml convert
 * the pages, which also fills the list of picture parts; the picture files are read after that,
 * and the archive comes last. A stop by the user ends the conversion early, and what is there is
 * still packed. Places come in page pixels and go through points to twips or EMU.
 */
#include "print/office/WordExport.h"

#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/files/PictureFiles.h"
#include "common/files/XmlText.h"
#include "common/printing/FixedPitchLines.h"
#include "common/printing/PrintUnits.h"
#include "common/text/Big5Text.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Page pixels to points, through millimetres as the page is laid out.
double PointsOf(double pixels) { return PixelsToMM(pixels) / 25.4 * 72; }
// Word measures in twentieths of a point: 12.5 points give 250.
int TwipsOf(double points) { return static_cast<int>(std::lround(points * 20)); }

// A Big5 text as XML element text.
std::string XmlOf(const std::string& big5) { return EscapeXmlText(Big5ToUtf8(big5)); }

// The same font goes into all four script slots, so Latin and Chinese characters of a run do not
// fall to different fonts.
std::string FontRunProperties(const std::string& fontName) {
  const std::string name = XmlOf(fontName);
  return "<w:rFonts w:ascii=\"" + name + "\" w:hAnsi=\"" + name + "\" w:eastAsia=\"" + name + "\" w:cs=\"" +
         name + "\"/>";
}

// Types a text: the Chinese-character print options applied, blanks kept.
std::string RunXml(const std::string& text, bool underline, const WordExportOptions& options,
                   const std::string& properties = {}) {
  std::string shown = text;
  // With both options set, DropChinese decides, since its value is what the call is given.
  if (options.DropChinese || options.ChineseAsBlanks)
    shown = StripDoubleByteChars(shown, options.DropChinese);
  std::string xml = "<w:r>";
  // The underline follows the given properties because the schema fixes the order inside w:rPr,
  // with w:u after w:sz. A run without either gets no w:rPr and takes the document's defaults.
  if (underline || !properties.empty())
    xml += "<w:rPr>" + properties + (underline ? "<w:u w:val=\"single\"/>" : "") + "</w:rPr>";
  // Without xml:space="preserve" Word may drop blanks at the ends of a run, and the columns made
  // of blanks would shift.
  return xml + "<w:t xml:space=\"preserve\">" + XmlOf(shown) + "</w:t></w:r>";
}

// A run and not a paragraph, so it can be put into one that is already there.
const char* const kPageBreakRun = "<w:r><w:br w:type=\"page\"/></w:r>";

// The lines writer of one page: texts laid on lines of blanks at the
// column of their left edge, underlines as a mask under the line, each line
// a paragraph placed by its space before and exact height.
class LinesWriter {
 public:
  // A page's own exact line height goes before the one in the options; with neither above 0,
  // OpenLine derives the height. The XML is appended to the caller's string.
  LinesWriter(const ShownPage& page, const WordExportOptions& options, double exactLinePoints,
              std::string& xml)
      : page_(page),
        options_(options),
        exactLinePoints_(exactLinePoints > 0 ? exactLinePoints : options.ExactLinePoints),
        xml_(xml) {}

  // False when the user stopped the page.
  bool Write(const std::string& status) {
    // Expects the texts from top to bottom: a text higher than the open line does not start a new
    // one but is laid on that line.
    for (std::size_t i = 0; i < page_.Texts.size(); ++i) {
      // Asked before each text. On a stop the line still open is not written, so the XML ends with
      // a whole paragraph.
      if (options_.Status && options_.Status(status)) return false;
      const PageText& row = page_.Texts[i];
      const std::string text = TrimRight(row.Text);
      if (row.Type == "A") {
        if (open_) {
          // A text belongs to the open line until it lies more than two thirds of the line height
          // lower: with the line at 100 and a height of 16 the limit is 10, so a text at 110 joins
          // and one at 111 starts a new line.
          if (row.Top > lineTop_ + 2 * lineHeight_ / 3) {
            // WriteLine clears open_, so the second visit to this text takes the OpenLine branch.
            // An open line means an earlier text was seen, so i is at least 1 and stepping back
            // cannot wrap.
            WriteLine();
            --i;  // the row opens the next line
            continue;
          }
        } else {
          OpenLine(row);
        }
        const int column = ColumnOf(row.Left);
        line_ = OverlayTextAtColumn(line_, text, column);
        // The mask counts in bytes as the line does, so a double-byte character gets two "_" and
        // both strings stay in step.
        if (row.Font.Underline) mask_ = OverlayTextAtColumn(mask_, std::string(text.size(), '_'), column);
      } else if (open_ && (row.Type == "_" || (row.Type == "v" && text.rfind('_', 0) == 0))) {
        // Drawn underlines open no line themselves; they mark the line that is open, and before
        // the first one they are passed over.
        mask_ = OverlayTextAtColumn(mask_, text, ColumnOf(row.Left));
      }
    }
    if (open_) WriteLine();
    return true;
  }

 private:
  // Columns count from 1, starting 8 pixels in: with characters 8 wide, a left edge of 8 gives 1
  // and one of 88 gives 11. Results below 1 become 0.
  int ColumnOf(int left) const {
    const int column = (left - 8) / std::max(1, charWidth_) + 1;
    return column < 1 ? 0 : column;
  }

  // The first text's font sets the character width and line height for the whole line, also for
  // later texts in other fonts. Without a Measure function 8 by 16 pixels are taken.
  void OpenLine(const PageText& row) {
    int width = 8, height = 16;
    if (options_.Measure) options_.Measure(row.Font, width, height);
    charWidth_ = std::max(1, width);
    lineHeight_ = std::max(1, height);
    // Three columns fewer than the page holds: 800 pixels at 8 a character give 97. A very narrow
    // page gives an empty line instead of a negative length.
    const int length = std::max(0, page_.Width / charWidth_ - 3);
    line_ = std::string(length, ' ');
    mask_ = std::string(length, ' ');
    lineTop_ = row.Top;
    // The line counts as body when its top and the point two thirds down both lie within the body,
    // the same share that separates lines in Write.
    const bool inBody = page_.BodyTop <= row.Top && row.Top + 2 * lineHeight_ / 3 <= page_.BodyBottom;
    // An exact height wins, then the page's fixed row height for body lines, then the measured
    // font height.
    heightPoints_ = exactLinePoints_ > 0
                        ? exactLinePoints_
                        : PointsOf(page_.FixHeight >= 1 && inBody ? page_.FixHeight : lineHeight_);
    open_ = true;
  }

  void WriteLine() {
    const double top = PointsOf(lineTop_);
    // The first line is measured from the page's top less 8 points, which is the 160-twip default
    // margin of the line kinds. Later lines are measured from the bottom of the line before.
    double gap = previousBottom_ < 0 ? top - 8 : top - previousBottom_ + carried_;
    if (gap < 0) {
      // A space cannot be negative, so an overlap is owed to the next line: if this line starts 3
      // points too high it gets no space, and a following gap of 5 becomes 2. Without it the lines
      // below would all sit lower than composed.
      carried_ = gap;
      gap = 0;
    } else {
      carried_ = 0;
    }
    if (page_.Landscape && gap > 0) gap -= 1;
    xml_ += "<w:p><w:pPr><w:spacing w:before=\"" + std::to_string(TwipsOf(gap)) +
            "\" w:after=\"0\" w:line=\"" + std::to_string(TwipsOf(heightPoints_)) +
            "\" w:lineRule=\"exact\"/></w:pPr>";
    const std::string line = TrimRight(line_), mask = TrimRight(mask_);
    // Every run of "_" in the mask underlines the line's characters above it.
    std::size_t at = 0;
    // Cuts the line where the underline changes: "AB CD" over a mask of three blanks and two "_"
    // gives a plain run "AB " and an underlined run "CD".
    while (at < line.size()) {
      const bool underline = at < mask.size() && mask[at] == '_';
      std::size_t end = at;
      while (end < line.size() && (end < mask.size() && mask[end] == '_') == underline) ++end;
      xml_ += RunXml(line.substr(at, end - at), underline, options_);
      at = end;
    }
    xml_ += "</w:p>";
    // This is the composed bottom, not the shifted one; carried_ holds the difference.
    previousBottom_ = top + heightPoints_;
    open_ = false;
  }

  const ShownPage& page_;
  const WordExportOptions& options_;
  double exactLinePoints_;
  std::string& xml_;
  bool open_ = false;
  // Both strings are kept in byte columns of the open line: its text, and "_" where it is
  // underlined.
  std::string line_, mask_;
  int lineTop_ = 0, charWidth_ = 8, lineHeight_ = 16;
  // previousBottom_ is below 0 until the page's first line is written; carried_ is 0 or the
  // negative overlap still owed.
  double heightPoints_ = 12, previousBottom_ = -1, carried_ = 0;
};

// Each text of the page as a frame at its place, in its own font.
bool WriteTextFrames(const ShownPage& page, const WordExportOptions& options, const std::string& status,
                     std::string& xml) {
  for (const PageText& row : page.Texts) {
    if (options.Status && options.Status(status)) return false;
    if (row.Type != "A" && row.Type != "_" && row.Type != "v") continue;
    const std::string text = TrimRight(row.Text);
    // A text of blanks alone would give an empty frame, so it gets none.
    if (Trim(text).empty()) continue;
    const int characters = Big5CharCount(text);
    // Longer texts are spaced a little wider: up to 50 characters 0.1 points, up to 80 characters
    // 0.3, beyond that 0.4.
    const double spacing = characters <= 50 ? 0.1 : characters <= 80 ? 0.3 : 0.4;
    char color[8];
    // The colour keeps red in its lowest byte while Word wants RRGGBB, so red and blue change
    // places: 0x0000FF becomes FF0000. Six digits and the closing zero fit the buffer.
    std::snprintf(
        color, sizeof color, "%06X",
        ((row.Font.Color & 0xFF) << 16) | (row.Font.Color & 0xFF00) | ((row.Font.Color >> 16) & 0xFF));
    // The elements stand in the order the schema asks for. w:sz counts half points, so a size of
    // 10.5 gives 21.
    const std::string properties = FontRunProperties(row.Font.Name) + (row.Font.Bold ? "<w:b/>" : "") +
                                   (row.Font.Italic ? "<w:i/>" : "") + "<w:color w:val=\"" + color +
                                   "\"/><w:spacing w:val=\"" + std::to_string(TwipsOf(spacing)) +
                                   "\"/><w:sz w:val=\"" +
                                   std::to_string(static_cast<int>(std::lround(row.Font.Size * 2))) + "\"/>";
    // The frame is wider than the text by a point for each character and 8 more, which leaves room
    // for the added letter spacing: 72 points with 10 characters give 90. The offsets count from
    // the page's edge, so the margins do not move a frame.
    xml += "<w:p><w:pPr><w:framePr w:w=\"" + std::to_string(TwipsOf(PointsOf(row.Width) + characters + 8)) +
           "\" w:h=\"" + std::to_string(TwipsOf(PointsOf(row.Height) + 4)) + "\" w:hRule=\"exact\" w:x=\"" +
           std::to_string(TwipsOf(PointsOf(row.Left))) + "\" w:y=\"" +
           std::to_string(TwipsOf(PointsOf(row.Top))) +
           "\" w:hAnchor=\"page\" w:vAnchor=\"page\" w:wrap=\"around\"/><w:spacing w:after=\"0\"/></w:pPr>" +
           RunXml(text, row.Font.Underline, options, properties) + "</w:p>";
  }
  return true;
}

// The document has a single section, so the first page's size and orientation hold for all pages.
std::string SectionXml(const ShownPage& first, const WordExportOptions& options) {
  const int width = TwipsOf(PointsOf(first.Width)), height = TwipsOf(PointsOf(first.Height));
  const std::string kindMargin = options.Kind == kWordTextFrames ? "720" : "160";
  // In the order top, right, bottom, left. A side without a margin in the options takes the kind's
  // default: 720 twips are 36 points, 160 are 8.
  std::array<std::string, 4> margins;
  for (std::size_t side = 0; side < margins.size(); ++side)
    margins[side] =
        options.MarginPoints[side] > 0 ? std::to_string(TwipsOf(options.MarginPoints[side])) : kindMargin;
  return "<w:sectPr><w:pgSz w:w=\"" + std::to_string(width) + "\" w:h=\"" + std::to_string(height) + "\"" +
         (first.Landscape ? " w:orient=\"landscape\"" : "") + "/><w:pgMar w:top=\"" + margins[0] +
         "\" w:right=\"" + margins[1] + "\" w:bottom=\"" + margins[2] + "\" w:left=\"" + margins[3] +
         "\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/></w:sectPr>";
}

// The document's font by its size and the page's orientation: a small
// widening keeps the fixed-pitch columns under the composed page's.
int HorizontalScale(int size, bool landscape) {
  // Per cent of the normal character width; size 10 is narrowed to 98, and sizes other than 10 and
  // 11 stay at 100.
  if (size == 11) return landscape ? 107 : 106;
  return size == 10 ? 98 : 100;
}

// Sets the document's defaults, which the runs of the line kinds rely on as they carry no font or
// size of their own. Sizes are doubled because Word counts half points.
std::string StylesXml(const WordExportOptions& options, bool landscape) {
  const std::string font = options.FontName.empty() ? "細明體"_b5 : options.FontName;
  const int size = options.FontSize >= 1 ? options.FontSize : 11;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:docDefaults>"
         "<w:rPrDefault><w:rPr>" +
         FontRunProperties(font) + "<w:spacing w:val=\"0\"/><w:w w:val=\"" +
         std::to_string(HorizontalScale(size, landscape)) + "\"/><w:sz w:val=\"" + std::to_string(size * 2) +
         "\"/><w:szCs w:val=\"" + std::to_string(size * 2) +
         "\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"0\"/><w:jc w:val=\"left\"/>"
         "</w:pPr></w:pPrDefault></w:docDefaults></w:styles>";
}

// English Metric Units of page pixels (12700 a point).
long long EmuOf(int pixels) { return std::llround(PointsOf(pixels) * 12700); }

// The pictures of one document: each file once, as its part.
class WordPictures {
 public:
  WordPictures(const WordExportOptions& options, std::vector<WordPicturePart>& parts)
      : options_(options), parts_(parts) {}

  // The floating picture runs of a page, behind the text at their places;
  // the page's background picture goes in first, at its own place.
  std::string PageRuns(const ShownPage& page) {
    std::string runs;
    if (page.HasBackground) {
      // The background is copied into an ordinary picture so that it takes the same way through
      // RelationOf and AnchorXml.
      PagePicture background;
      background.FileName = page.Background.FileName;
      background.Left = page.Background.Left;
      background.Top = page.Background.Top;
      background.Width = page.Background.Width;
      background.Height = page.Background.Height;
      if (!Trim(background.FileName).empty() && background.Width > 0 && background.Height > 0) {
        const std::string relation = RelationOf(background.FileName);
        // Being first gives it the lower stacking number, so the page's other pictures lie above
        // it.
        if (!relation.empty()) runs += AnchorXml(background, relation);
      }
    }
    for (const PagePicture& picture : page.Pictures) {
      if (!picture.Visible || picture.Width <= 0 || picture.Height <= 0) continue;
      // A picture whose file cannot be found is left out, and the page goes on without it.
      const std::string relation = RelationOf(picture.FileName);
      if (!relation.empty()) runs += AnchorXml(picture, relation);
    }
    return runs;
  }

 private:
  // The located file is the key, so two names leading to the same file share one part. Empty when
  // no file is found.
  std::string RelationOf(const std::string& name) {
    const std::string file = LocateImageFile(name, false);
    if (file.empty()) return {};
    if (const auto known = known_.find(file); known != known_.end()) return known->second;
    // Counted before the part is added, so the first picture is 1; the part name, the relation and
    // the work copy share the number.
    const std::size_t n = parts_.size() + 1;
    WordPicturePart part;
    part.File = file;
    // The 150-dpi document takes each picture redrawn at 150 dots an inch.
    if (options_.Kind == 5 && options_.Resample && !options_.PageFolder.empty()) {
      const std::string copy =
          AddPathBackslash(options_.PageFolder) + "PrevTempBitmap" + std::to_string(n) + ".BMP";
      options_.Resample(file, copy, 150);
      // The copy's presence tells whether the redrawing worked; without it the original file goes
      // in. WorkCopy tells WritePagesToWord to delete the copy after reading it.
      if (LocalFileExists(copy)) {
        part.File = copy;
        part.WorkCopy = true;
      }
    }
    // Taken after the redrawing, since the copy is a .BMP whatever the original was. Lower case
    // lets the content types be matched by plain comparison.
    std::string extension = Big5LowerCase(ExtractFileExt(part.File));
    if (extension.empty()) extension = ".bmp";
    part.PartName = "media/image" + std::to_string(n) + extension;
    part.RelationId = "rIdPicture" + std::to_string(n);
    parts_.push_back(part);
    known_[file] = part.RelationId;
    return part.RelationId;
  }

  // The number serves as shape id and as stacking height, and it runs on over the pages so that no
  // two pictures of the document share an id.
  std::string AnchorXml(const PagePicture& picture, const std::string& relation) {
    const std::string id = std::to_string(++shapes_);
    const std::string cx = std::to_string(EmuOf(picture.Width)), cy = std::to_string(EmuOf(picture.Height));
    return "<w:r><w:drawing><wp:anchor distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" simplePos=\"0\" "
           "relativeHeight=\"" +
           id +
           "\" behindDoc=\"1\" locked=\"0\" layoutInCell=\"1\" allowOverlap=\"1\"><wp:simplePos x=\"0\" "
           "y=\"0\"/><wp:positionH relativeFrom=\"page\"><wp:posOffset>" +
           std::to_string(EmuOf(picture.Left)) +
           "</wp:posOffset></wp:positionH><wp:positionV relativeFrom=\"page\"><wp:posOffset>" +
           std::to_string(EmuOf(picture.Top)) + "</wp:posOffset></wp:positionV><wp:extent cx=\"" + cx +
           "\" cy=\"" + cy +
           "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/><wp:wrapNone/><wp:docPr id=\"" + id +
           "\" name=\"Picture " + id +
           "\"/><wp:cNvGraphicFramePr/><a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/"
           "picture\"><pic:pic><pic:nvPicPr><pic:cNvPr "
           "id=\"" +
           id + "\" name=\"Picture " + id +
           "\"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed=\"" + relation +
           "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x=\"0\" "
           "y=\"0\"/><a:ext cx=\"" +
           cx + "\" cy=\"" + cy +
           "\"/></a:xfrm><a:prstGeom "
           "prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic></a:graphicData>"
           "</a:graphic></wp:anchor></w:drawing></w:r>";
  }

  const WordExportOptions& options_;
  std::vector<WordPicturePart>& parts_;
  // Located file to the relation id of its part.
  std::map<std::string, std::string> known_;
  int shapes_ = 0;
};

// Puts runs into the page's first paragraph after its properties, so that
// they add no line of their own.
void InsertIntoFirstParagraph(std::string& page, const std::string& runs) {
  if (runs.empty()) return;
  // The closing bracket in the search keeps "<w:pPr>" from matching; the 5 added below is the
  // length of "<w:p>".
  const std::size_t paragraph = page.find("<w:p>");
  if (paragraph == std::string::npos) {
    page += "<w:p>" + runs + "</w:p>";
    return;
  }
  std::size_t at = paragraph + 5;
  // The properties have to stay first in their paragraph, so the runs go behind them; 7 and 8 are
  // the lengths of the opening and closing tags.
  if (page.compare(at, 7, "<w:pPr>") == 0) at = page.find("</w:pPr>", at) + 8;
  page.insert(at, runs);
}

}  // namespace

// Letter case does not matter: "a.doc" stays as it is, while "a.txt" becomes "a.txt.DOCX".
std::string WordDocumentFileName(const std::string& fileName) {
  const std::string upper = Big5UpperCase(fileName);
  const auto endsWith = [&](const std::string& end) {
    return upper.size() >= end.size() && upper.compare(upper.size() - end.size(), end.size(), end) == 0;
  };
  return endsWith(".DOC") || endsWith(".DOCX") ? fileName : fileName + ".DOCX";
}

// With pictures null the text is built without any picture. When the user stops, the page in work
// is kept as far as it came and no further page is begun.
std::string WordDocumentXml(const std::vector<WordExportPage>& pages, const WordExportOptions& options,
                            bool& stopped, std::vector<WordPicturePart>* pictures) {
  stopped = false;
  std::string body;
  std::vector<WordPicturePart> unused;
  // One object for all pages, so a picture repeated on each page is stored once.
  WordPictures placed(options, pictures ? *pictures : unused);
  for (std::size_t n = 0; n < pages.size() && !stopped; ++n) {
    const WordExportPage& part = pages[n];
    const int number = part.PageNo > 0 ? part.PageNo : static_cast<int>(n) + 1;
    const std::string status = " 轉換第 "_b5 + std::to_string(number) + " 頁 WORD 檔資料中 "_b5;
    std::string page;
    if (options.Kind == kWordTextFrames)
      stopped = !WriteTextFrames(part.Page, options, status, page);
    else
      stopped = !LinesWriter(part.Page, options, part.ExactLinePoints, page).Write(status);
    // From here on the page ends with "</w:p>", which the insertions below count on when they step
    // back over that tag. Text frames always get this extra paragraph, the line kinds when they
    // wrote nothing.
    if (options.Kind == kWordTextFrames || page.empty()) page += "<w:p></w:p>";
    // Pictures stand in a plain paragraph: a text frame's would carry them along.
    if (pictures && !stopped) {
      const std::string runs = placed.PageRuns(part.Page);
      if (options.Kind == kWordTextFrames)
        page.insert(page.size() - std::string("</w:p>").size(), runs);
      else
        InsertIntoFirstParagraph(page, runs);
    }
    // The break goes into the page's last paragraph, so no empty line opens the next page.
    if (part.BreakAfter && !stopped) page.insert(page.size() - std::string("</w:p>").size(), kPageBreakRun);
    body += page;
  }
  // Without pages the section falls back on a default page.
  const ShownPage first = pages.empty() ? ShownPage{} : pages.front().Page;
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
         "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
         "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>" +
         body + SectionXml(first, options) + "</w:body></w:document>";
}

bool WritePagesToWord(const std::string& fileName, const std::vector<WordExportPage>& pages,
                      const WordExportOptions& options, bool& stopped) {
  const bool landscape = !pages.empty() && pages.front().Page.Landscape;
  std::vector<WordPicturePart> pictures;
  // Has to run before the picture list is used, as it fills it.
  const std::string document = WordDocumentXml(pages, options, stopped, &pictures);
  std::string pictureTypes, pictureRelations;
  std::vector<std::pair<std::string, std::string>> media;  // part, bytes
  bool readable = true;
  for (const WordPicturePart& picture : pictures) {
    const std::string extension = picture.PartName.substr(picture.PartName.rfind('.') + 1);
    // "jpg" and "tif" have longer names as content types; other extensions are used as they stand.
    const std::string type = extension == "tif" || extension == "tiff"   ? "tiff"
                             : extension == "jpg" || extension == "jpeg" ? "jpeg"
                                                                         : extension;
    // An extension may be declared once in the package. The closing quote in the search keeps
    // "tif" from being found in "tiff".
    if (pictureTypes.find("Extension=\"" + extension + "\"") == std::string::npos)
      pictureTypes += "<Default Extension=\"" + extension + "\" ContentType=\"image/" + type + "\"/>";
    pictureRelations +=
        "<Relationship Id=\"" + picture.RelationId +
        "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
        "Target=\"" +
        picture.PartName + "\"/>";
    std::ifstream in(ToFsPath(picture.File), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing or empty file fails the export, but the loop runs on so that the work copies of
    // the remaining pictures are dealt with too.
    readable = readable && static_cast<bool>(in) && !bytes.empty();
    media.push_back({"word/" + picture.PartName, std::move(bytes)});
    if (picture.WorkCopy) ForceDeleteFile(picture.File);
  }
  // Leaves before the target file is touched.
  if (!readable) return false;
  // The picture relations use ids of their own kind and so do not meet the "rId1" of the styles.
  // Their targets are relative to the word folder, while the archive names carry "word/" in front.
  std::vector<std::pair<std::string, std::string>> parts = {
      {"[Content_Types].xml",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" "
       "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
           pictureTypes +
           "<Override PartName=\"/word/document.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/"
           ">"
           "<Override PartName=\"/word/styles.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/></"
           "Types>"},
      {"_rels/.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
       "Target=\"word/document.xml\"/></Relationships>"},
      {"word/_rels/document.xml.rels",
       "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" "
       "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
       "Target=\"styles.xml\"/>" +
           pictureRelations + "</Relationships>"},
      {"word/styles.xml", StylesXml(options, landscape)},
      {"word/document.xml", document},
  };
  parts.insert(parts.end(), media.begin(), media.end());
  return WriteFileThroughTemporary(fileName, [&](const std::string& temporary) {
    int error = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    for (const auto& [name, text] : parts) {
      // The archive does not copy the bytes but reads them at zip_close, so parts has to stay
      // unchanged until then.
      zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
      if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
        // A source belongs to the archive once it is added, so it is freed here only when adding
        // failed. zip_discard drops the archive without writing it.
        if (source) zip_source_free(source);
        zip_discard(archive);
        return false;
      }
    }
    // The writing itself happens in zip_close, so its result decides whether the file was made.
    return zip_close(archive) == 0;
  });
}

}  // namespace vyr
