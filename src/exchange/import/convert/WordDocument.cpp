#include "exchange/import/convert/WordDocument.h"

#include <zip.h>

#include <algorithm>
#include <pugixml.hpp>

#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/system/ExternalPrograms.h"
#include "exchange/import/dtx/SourceLoading.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// What a Word document a declaration comes with may hold: its text part
// unpacked, the elements and attributes in it (each takes a node of the
// parsed tree, many times the bytes of a short tag), and the paragraphs
// and table rows read from it.
constexpr zip_uint64_t kLargestDocumentPart = 32u * 1024u * 1024u;
constexpr std::size_t kMostDocumentMarks = 2'000'000;
constexpr std::size_t kMostDocumentLines = 200'000;
constexpr double kTwipsPerCm = 1440.0 / 2.54;
constexpr double kEmuPerCm = 360000.0;
// Tables in tables and text boxes in text boxes are walked by recursion; a
// document nested deeper than any form is laid out would exhaust the stack,
// so it is refused.
constexpr int kDeepestDocxNesting = 64;

// The part's bytes; false with the reason (Big5) when the file is no zip,
// has no such part, or the part unpacks past kLargestDocumentPart.
bool ReadZipEntry(const std::string& file, const char* name, std::string& bytes, std::string& reason) {
  int error = 0;
  zip_t* zip = zip_open(Big5ToUtf8(file).c_str(), ZIP_RDONLY, &error);
  if (zip == nullptr) {
    zip_error_t failure;
    zip_error_init_with_code(&failure, error);
    reason = Utf8ToBig5(zip_error_strerror(&failure));
    zip_error_fini(&failure);
    return false;
  }
  zip_stat_t stat;
  zip_stat_init(&stat);
  bool ok = zip_stat(zip, name, ZIP_FL_NOCASE, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE);
  if (!ok) reason = "沒有 "_b5 + name;
  if (ok && stat.size > kLargestDocumentPart) {
    reason = std::string(name) + " 解壓縮後有 "_b5 + std::to_string(stat.size) + " bytes，超過上限 "_b5 +
             std::to_string(kLargestDocumentPart / (1024 * 1024)) + " MB"_b5;
    ok = false;
  }
  if (ok) {
    zip_file_t* entry = zip_fopen(zip, name, ZIP_FL_NOCASE);
    bytes.assign(static_cast<std::size_t>(stat.size), '\0');
    ok = entry != nullptr && zip_fread(entry, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size);
    if (!ok) reason = Utf8ToBig5(zip_strerror(zip));
    if (entry != nullptr) zip_fclose(entry);
  }
  zip_discard(zip);
  return ok;
}

std::string_view DocxLocalName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

pugi::xml_node DocxChild(const pugi::xml_node& parent, std::string_view local) {
  for (pugi::xml_node child : parent.children())
    if (DocxLocalName(child) == local) return child;
  return {};
}

double DocxAttribute(const pugi::xml_node& node, std::string_view local, double fallback) {
  for (pugi::xml_attribute attribute : node.attributes()) {
    std::string_view name = attribute.name();
    const std::size_t colon = name.find(':');
    if (colon != std::string_view::npos) name = name.substr(colon + 1);
    if (name == local) return attribute.as_double(fallback);
  }
  return fallback;
}

std::string AttributeText(const pugi::xml_node& node, std::string_view local) {
  for (pugi::xml_attribute attribute : node.attributes()) {
    std::string_view name = attribute.name();
    const std::size_t colon = name.find(':');
    if (colon != std::string_view::npos) name = name.substr(colon + 1);
    if (name == local) return attribute.value();
  }
  return {};
}

class DocxWalker {
 public:
  explicit DocxWalker(WordDocumentText& document) : document_(document) {}

  // Whether a table or text box lay deeper than kDeepestDocxNesting; what
  // lay below that depth was not read.
  bool TooDeep() const { return tooDeep_; }
  // Whether the paragraphs and rows passed kMostDocumentLines; the walk
  // stopped there.
  bool TooLong() const {
    return document_.Paragraphs.size() > kMostDocumentLines || document_.Rows.size() > kMostDocumentLines;
  }

  void Body(const pugi::xml_node& body) {
    for (pugi::xml_node node : body.children()) {
      if (TooLong()) return;
      if (DocxLocalName(node) == "p") {
        WordParagraph paragraph = Paragraph(node, nullptr);
        document_.TabbedLines.push_back(paragraph.Text);
        document_.Rows.push_back({paragraph.Text});
        document_.Paragraphs.push_back(std::move(paragraph));
      } else if (DocxLocalName(node) == "tbl") {
        Table(node);
      }
    }
  }

 private:
  // Counts one level of nesting for its scope; false (and the walk marked
  // too deep) past the deepest level allowed.
  class NestingLevel {
   public:
    explicit NestingLevel(DocxWalker& walker) : walker_(walker) {
      if (++walker_.depth_ > kDeepestDocxNesting) walker_.tooDeep_ = true;
    }
    ~NestingLevel() { --walker_.depth_; }
    NestingLevel(const NestingLevel&) = delete;
    NestingLevel& operator=(const NestingLevel&) = delete;
    bool Allowed() const { return !walker_.tooDeep_; }

   private:
    DocxWalker& walker_;
  };

  void Table(const pugi::xml_node& table) {
    const NestingLevel level(*this);
    if (!level.Allowed()) return;
    for (pugi::xml_node row : table.children()) {
      if (TooLong()) return;
      if (DocxLocalName(row) != "tr") continue;
      std::vector<std::string> cells;
      for (pugi::xml_node cell : row.children()) {
        if (DocxLocalName(cell) != "tc") continue;
        std::string text;
        for (pugi::xml_node p : cell.children()) {
          if (TooLong()) return;
          if (DocxLocalName(p) == "tbl") {
            Table(p);
            continue;
          }
          if (DocxLocalName(p) != "p") continue;
          WordParagraph paragraph = Paragraph(p, nullptr);
          text += (text.empty() ? "" : " ") + paragraph.Text;
          document_.Paragraphs.push_back(std::move(paragraph));
        }
        cells.push_back(text);
      }
      std::string line;
      for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
      document_.TabbedLines.push_back(line);
      document_.Rows.push_back(cells);
    }
  }

  // The paragraph's text; text boxes anchored in it become paragraphs of
  // their own, placed where the anchor says.
  WordParagraph Paragraph(const pugi::xml_node& p, const WordParagraph* box) {
    WordParagraph paragraph;
    std::string utf8;
    if (pugi::xml_node properties = DocxChild(p, "pPr")) {
      if (DocxChild(properties, "pageBreakBefore")) ++page_;
      if (pugi::xml_node frame = DocxChild(properties, "framePr")) {
        paragraph.Positioned = true;
        paragraph.LeftCm = DocxAttribute(frame, "x", 0) / kTwipsPerCm;
        paragraph.TopCm = DocxAttribute(frame, "y", 0) / kTwipsPerCm;
        // Paragraphs in a row with the same frame settings are one frame.
        const std::string settings = FrameSettings(frame);
        if (settings != lastFrame_) ++box_;
        lastFrame_ = settings;
        paragraph.Box = box_;
      }
      if (pugi::xml_node tabs = DocxChild(properties, "tabs"))
        for (pugi::xml_node tab : tabs.children())
          if (DocxLocalName(tab) == "tab" && AttributeText(tab, "val") != "clear") {
            paragraph.TabStopsCm.push_back(DocxAttribute(tab, "pos", 0) / kTwipsPerCm);
            paragraph.TabStopsRight.push_back(AttributeText(tab, "val") == "right");
          }
    }
    if (!paragraph.Positioned) lastFrame_.clear();
    if (box != nullptr) {
      paragraph.Positioned = true;
      paragraph.TopCm = box->TopCm;
      paragraph.LeftCm = box->LeftCm;
      paragraph.Box = box->Box;
      paragraph.Shape = true;
    }
    paragraph.Page = page_;
    for (pugi::xml_node run : p.children()) {
      if (DocxLocalName(run) == "hyperlink" || DocxLocalName(run) == "ins") {
        for (pugi::xml_node inner : run.children()) Run(inner, utf8);
        continue;
      }
      Run(run, utf8);
    }
    paragraph.Text = Utf8LineToBig5(utf8);
    return paragraph;
  }

  void Run(const pugi::xml_node& run, std::string& utf8) {
    if (DocxLocalName(run) != "r") return;
    for (pugi::xml_node part : run.children()) {
      const std::string_view name = DocxLocalName(part);
      if (name == "t") {
        utf8 += part.text().get();
      } else if (name == "tab") {
        utf8 += '\t';
      } else if (name == "br") {
        if (AttributeText(part, "type") == "page")
          ++page_;
        else
          utf8 += '\x0B';
      } else if (name == "drawing") {
        TextBoxes(part);
      }
    }
  }

  void TextBoxes(const pugi::xml_node& drawing) {
    const NestingLevel level(*this);
    if (!level.Allowed()) return;
    for (pugi::xml_node anchor : drawing.children()) {
      if (DocxLocalName(anchor) != "anchor") continue;
      WordParagraph place;
      place.Box = ++box_;
      if (pugi::xml_node h = DocxChild(anchor, "positionH"))
        if (pugi::xml_node offset = DocxChild(h, "posOffset"))
          place.LeftCm = offset.text().as_double() / kEmuPerCm;
      if (pugi::xml_node v = DocxChild(anchor, "positionV"))
        if (pugi::xml_node offset = DocxChild(v, "posOffset"))
          place.TopCm = offset.text().as_double() / kEmuPerCm;
      for (const pugi::xml_node& found : BoxParagraphs(anchor)) {
        if (TooLong()) return;
        WordParagraph paragraph = Paragraph(found, &place);
        document_.Paragraphs.push_back(std::move(paragraph));
      }
    }
  }

  // The paragraphs of the anchor's text box, in document order. A box
  // inside one of them is left to its own anchor, which the paragraph's run
  // reaches; the walk goes without recursion, as the nesting is the file's.
  static std::vector<pugi::xml_node> BoxParagraphs(const pugi::xml_node& anchor) {
    std::vector<pugi::xml_node> paragraphs;
    pugi::xml_node node = anchor.first_child();
    while (node) {
      const std::string_view name = DocxLocalName(node);
      bool descend = name != "anchor";
      if (name == "p" && DocxLocalName(node.parent()) == "txbxContent") {
        paragraphs.push_back(node);
        descend = false;
      }
      if (descend && node.first_child()) {
        node = node.first_child();
        continue;
      }
      while (node != anchor && !node.next_sibling()) node = node.parent();
      if (node == anchor) break;
      node = node.next_sibling();
    }
    return paragraphs;
  }

  static std::string FrameSettings(const pugi::xml_node& frame) {
    std::string settings;
    for (pugi::xml_attribute attribute : frame.attributes())
      settings += std::string(attribute.name()) + "=" + attribute.value() + ";";
    return settings;
  }

  WordDocumentText& document_;
  int page_ = 1;
  int box_ = 0;
  int depth_ = 0;
  bool tooDeep_ = false;
  std::string lastFrame_;
};

}  // namespace

bool ReadDocx(const std::string& file, WordDocumentText& document, std::string& message) {
  document = WordDocumentText{};
  std::string xml;
  std::string reason;
  if (!ReadZipEntry(file, "word/document.xml", xml, reason)) {
    message = "無法讀取 Word 文件 ["_b5 + file + "] : "_b5 + reason + " !";
    return false;
  }
  // Tags and attributes are counted before the tree is built: a short part
  // of empty elements would otherwise take many times its size.
  const std::size_t marks = static_cast<std::size_t>(std::count(xml.begin(), xml.end(), '<')) +
                            static_cast<std::size_t>(std::count(xml.begin(), xml.end(), '='));
  if (marks > kMostDocumentMarks) {
    message = "Word 文件 ["_b5 + file + "] 的內容有 "_b5 + std::to_string(marks) + " 個標記，超過上限 "_b5 +
              std::to_string(kMostDocumentMarks) + "，無法讀取 !"_b5;
    return false;
  }
  pugi::xml_document parsed;
  // Parsed in place: the part's bytes are not copied once more.
  if (!parsed.load_buffer_inplace(xml.data(), xml.size())) {
    message = "Word 文件 ["_b5 + file + "] 的內容無法解讀 !"_b5;
    return false;
  }
  pugi::xml_node body = DocxChild(DocxChild(parsed, "document"), "body");
  DocxWalker walker(document);
  walker.Body(body);
  if (walker.TooLong()) {
    document = WordDocumentText{};
    message = "Word 文件 ["_b5 + file + "] 的段落和表格列超過 "_b5 + std::to_string(kMostDocumentLines) +
              " 行，無法讀取 !"_b5;
    return false;
  }
  if (walker.TooDeep()) {
    document = WordDocumentText{};
    message = "Word 文件 ["_b5 + file + "] 的表格或文字方塊層層套疊超過 "_b5 +
              std::to_string(kDeepestDocxNesting) + " 層，無法讀取 !"_b5;
    return false;
  }
  // The default tab stop sits in the settings part; a document without one
  // (or with one that does not read) keeps Word's default.
  std::string settingsXml;
  pugi::xml_document settings;
  if (ReadZipEntry(file, "word/settings.xml", settingsXml, reason) &&
      settings.load_buffer_inplace(settingsXml.data(), settingsXml.size())) {
    const double stop =
        DocxAttribute(DocxChild(DocxChild(settings, "settings"), "defaultTabStop"), "val", 0) / kTwipsPerCm;
    if (stop > 0) document.DefaultTabStopCm = stop;
  }
  return true;
}

bool WordFileAsDocx(const std::string& file, const std::string& outFolder, std::string& docx,
                    std::string& message) {
  const std::string ext = Big5UpperCase(ExtractFileExt(file));
  if (ext == ".DOCX") {
    docx = file;
    return true;
  }
  if (ext != ".DOC" && ext != ".RTF") {
    message = "必須是 Word 的 *.DOC、*.DOCX 或 *.RTF 檔才可以 !"_b5;
    return false;
  }
  const ProcessResult result =
      RunProgram("soffice", {"--headless", "--convert-to", "docx", "--outdir", outFolder, file}, true, false);
  docx = AddPathBackslash(outFolder) + RemoveFileExt(NameOfPath(file)) + ".docx";
  if (!result.Started) {
    message = "找不到 LibreOffice (soffice)，無法轉換 ["_b5 + file + "] !"_b5;
    return false;
  }
  if (!RanSuccessfully(result) || !LocalFileExists(docx)) {
    message = "LibreOffice (soffice) 轉換 ["_b5 + file + "] 失敗 !"_b5;
    return false;
  }
  return true;
}

}  // namespace vyr
