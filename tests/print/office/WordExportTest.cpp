/*
 * Checks the Word export both as XML text in memory and as a written file. Small builders make
 * pages whose texts are placed in pixels; WordDocumentXml turns them into XML that Parsed and
 * ParagraphsOf reduce to comparable paragraphs, while the file tests go through WritePagesToWord
 * and read the zip's parts back. Chinese texts go in as Big5 and are expected back as UTF-8. The
 * expected sizes rest on 96 dpi, where a pixel is 0.75 pt, 15 twips or 9525 EMU.
 */
#include "print/office/WordExport.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/office/OfficeParts.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Every font 10 px wide and 30 px high (a line is shared within 20 px).
const FontCellMeasure WordCellOf = [](const FontSpec&, int& width, int& height) { width = 10, height = 30; };

// The width counts bytes, not characters, so a Big5 character of two bytes takes two 10 px cells:
// "貨名"_b5 is 4 bytes and 40 px wide. The tests' lefts and expected blanks rely on this.
PageText TextRow(const std::string& type, int top, int left, const std::string& text,
                 bool underline = false) {
  PageText row;
  row.Type = type;
  row.Top = top;
  row.Left = left;
  row.Text = text;
  row.Width = 10 * static_cast<int>(text.size());
  row.Height = 30;
  row.Font.Name = "Arial";
  row.Font.Size = 12;
  row.Font.Underline = underline;
  return row;
}

ShownPage WordPageOf(std::vector<PageText> rows) {
  ShownPage page;
  page.Width = 400;
  page.Height = 600;
  page.Texts = std::move(rows);
  return page;
}

// Kind keeps its default here; tests that need another layout set it on the returned copy.
WordExportOptions LinesOptions() {
  WordExportOptions options;
  options.Measure = WordCellOf;
  return options;
}

// parse_ws_pcdata keeps text that is only blanks, which pugixml drops by default; without it the
// blanks between two underlined runs would vanish from the paragraphs. EXPECT is used because
// ASSERT cannot stand in a function that returns a value.
pugi::xml_document Parsed(const std::string& xml) {
  pugi::xml_document document;
  EXPECT_TRUE(document.load_string(xml.c_str(), pugi::parse_default | pugi::parse_ws_pcdata));
  return document;
}

// The paragraphs of a document: each as its runs' texts, underlined runs in
// [brackets], with its space before and line height in twips.
struct Paragraph {
  std::string Text;
  // -1 marks a spacing attribute that is absent, so it differs from a written 0.
  int Before = -1, Line = -1;
  bool operator==(const Paragraph&) const = default;
};
// Found by GoogleTest when a comparison fails, so the message shows texts and twips instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Paragraph& p) {
  return out << "{" << p.Text << ", " << p.Before << ", " << p.Line << "}";
}
std::vector<Paragraph> ParagraphsOf(const pugi::xml_document& document) {
  std::vector<Paragraph> paragraphs;
  // Takes the body's direct w:p children only; a paragraph nested deeper, in a table for instance,
  // would not be counted.
  for (auto p : document.child("w:document").child("w:body").children("w:p")) {
    Paragraph paragraph;
    const auto spacing = p.child("w:pPr").child("w:spacing");
    paragraph.Before = spacing.attribute("w:before").as_int(-1);
    paragraph.Line = spacing.attribute("w:line").as_int(-1);
    for (auto run : p.children("w:r")) {
      const std::string text = run.child("w:t").text().get();
      paragraph.Text += run.child("w:rPr").child("w:u") ? "[" + text + "]" : text;
    }
    paragraphs.push_back(paragraph);
  }
  return paragraphs;
}

// With 10 px cells, "Hello" ends at 8 + 50 = 58 and "World" starts at 108, so 50 px become five
// blanks. On the second line, 28 is two cells right of 8, and 貨名 ends at 68, two cells before
// "NET" at 88. The row "__" at 88 covers two cells and so underlines just "NE". In twips, 290 is
// 14.5 pt, 225 is 11.25 pt and the line height 450 is 22.5 pt, or 30 px.
TEST(WordExportTest, TextsShareALineWithinTwoThirdsOfItsHeight) {
  // 30 px = 22.5 pt from the top: 14.5 pt before the first line; 75 px, one
  // and a half lines below, starts the next line 11.25 pt under the first.
  ShownPage page = WordPageOf({TextRow("_", 10, 8, "____"),  // no line open yet: ignored
                               TextRow("A", 30, 8, "Hello"), TextRow("A", 45, 108, "World"),
                               TextRow("A", 75, 28, "貨名"_b5, true), TextRow("A", 75, 88, "NET"),
                               TextRow("_", 80, 88, "__")});
  // Starts as true so that the check below sees the export clear it.
  bool stopped = true;
  const auto paragraphs = ParagraphsOf(Parsed(WordDocumentXml({{page, false}}, LinesOptions(), stopped)));
  EXPECT_FALSE(stopped);
  EXPECT_EQ(paragraphs,
            (std::vector<Paragraph>{{"Hello     World", 290, 450}, {"  [貨名]  [NE]T", 225, 450}}));
}

TEST(WordExportTest, BreaksFollowThePagesThatAskForThem) {
  const ShownPage page = WordPageOf({TextRow("A", 30, 8, "p")});
  // A break is counted for each page whose flag is true, the last page included: three true flags
  // give 3 breaks, not 2.
  struct Case {
    int kind;
    std::vector<bool> breaks;
    int expected;
  } cases[] = {
      {2, {true, true, false}, 2}, {2, {true, true, true}, 3}, {3, {true, false}, 1}, {2, {false}, 0}};
  for (const Case& c : cases) {
    std::vector<WordExportPage> pages;
    for (bool brk : c.breaks) pages.push_back({page, brk});
    WordExportOptions options = LinesOptions();
    options.Kind = c.kind;
    bool stopped = false;
    const auto document = Parsed(WordDocumentXml(pages, options, stopped));
    EXPECT_EQ(document.select_nodes("//w:br[@w:type='page']").size(), static_cast<std::size_t>(c.expected))
        << "kind " << c.kind << ", " << c.breaks.size() << " pages";
  }
}

TEST(WordExportTest, TextFramesStandWhereTheTextsStand) {
  ShownPage page = WordPageOf({TextRow("A", 40, 80, std::string(60, 'x')),
                               TextRow("A", 100, 20, "短"_b5, true), TextRow("A", 120, 20, "   ")});
  // Measure is left unset: in this layout the expected frame width comes from the row's own Width,
  // not from a measured cell.
  WordExportOptions options;
  options.Kind = kWordTextFrames;
  bool stopped = false;
  const auto document = Parsed(WordDocumentXml({{page, false}}, options, stopped));
  const auto frames = document.select_nodes("//w:framePr");
  // Three rows but two frames: the row of blanks gets none.
  ASSERT_EQ(frames.size(), 2u);
  const auto first = frames[0].node();
  EXPECT_EQ(first.attribute("w:x").as_int(), 1200);  // 80 px = 60 pt
  EXPECT_EQ(first.attribute("w:y").as_int(), 600);
  // The 60 characters are 600 px wide, which is 450 pt; with one point for each character and 8
  // more that is 518 pt, or 10360 twips.
  EXPECT_EQ(first.attribute("w:w").as_int(), (450 + 60 + 8) * 20);  // width + characters + 8 pt
  EXPECT_EQ(document.select_nodes("//w:rPr/w:spacing")[0].node().attribute("w:val").as_int(), 6);  // 0.3 pt
  EXPECT_EQ(document.select_nodes("//w:rPr/w:spacing")[1].node().attribute("w:val").as_int(), 2);  // 0.1 pt
  EXPECT_TRUE(document.select_node("//w:p[2]/w:r/w:rPr/w:u"));
  EXPECT_EQ(std::string(document.select_node("//w:p[2]/w:r/w:t").node().text().get()), "短");
}

// An ending in .doc or .docx is kept as given; any other name gets .DOCX added after it, so
// "X.TXT" keeps its own ending inside the new name.
TEST(WordExportTest, DocumentNamesEndInDocx) {
  const std::pair<std::string, std::string> cases[] = {
      {"X.doc", "X.doc"}, {"X.TXT", "X.TXT.DOCX"}, {"a/b.docx", "a/b.docx"}, {"plain", "plain.DOCX"}};
  for (const auto& [given, expected] : cases) EXPECT_EQ(WordDocumentFileName(given), expected);
}

class WordFileTest : public test::ProgramTest {};

TEST_F(WordFileTest, TheWrittenDocumentOpensWithItsPagesAndFont) {
  ShownPage page = WordPageOf({TextRow("A", 30, 8, "報單 AB12"_b5)});
  page.Landscape = true;
  WordExportOptions options = LinesOptions();
  options.DropChinese = false;
  int statuses = 0;
  // Returning true asks the export to stop. The third call is the first to do so, and the export
  // still returns true and leaves a file that opens, with stopped set.
  options.Status = [&](const std::string&) { return ++statuses > 2; };  // stops on the third page
  const std::string name = Folder() + "out.doc";
  bool stopped = false;
  ASSERT_TRUE(WritePagesToWord(name, {{page, true}, {page, true}, {page, false}}, options, stopped));
  EXPECT_TRUE(stopped);
  // The export takes its name in Big5, while the zip helpers want a UTF-8 path.
  const std::string path = Big5ToUtf8(name);
  pugi::xml_document document, styles;
  ASSERT_TRUE(test::ParsePart(path, "word/document.xml", document));
  ASSERT_TRUE(test::ParsePart(path, "word/styles.xml", styles));
  EXPECT_EQ(ParagraphsOf(document).size(), 3u);  // two pages, and the third's empty paragraph
  EXPECT_EQ(std::string(document.select_node("//w:t").node().text().get()), "報單 AB12");
  EXPECT_STREQ(document.select_node("//w:pgSz").node().attribute("w:orient").value(), "landscape");
  EXPECT_STREQ(styles.select_node("//w:rPrDefault//w:rFonts").node().attribute("w:eastAsia").value(),
               "細明體");
  EXPECT_STREQ(styles.select_node("//w:rPrDefault//w:w").node().attribute("w:val").value(), "107");
  EXPECT_FALSE(test::ZipPartText(path, "[Content_Types].xml").empty());
}

TEST_F(WordFileTest, PicturesFloatBehindTheTextAtTheirPlaces) {
  const std::string images = Folder() + "Image/";
  std::filesystem::create_directories(FolderPath() / "Image");
  Global.UserImagePath = images;
  WriteFile("Image/LOGO.TIF", "tif bytes");  // named LOGO: found as its TIF twin
  WriteFile("stamp.bmp", "bmp bytes");
  ShownPage page = WordPageOf({TextRow("A", 30, 8, "AB")});
  const auto picture = [](const std::string& name, int left, int top) {
    PagePicture placed;
    placed.FileName = name;
    placed.Left = left, placed.Top = top, placed.Width = 96, placed.Height = 48;
    return placed;
  };
  // The list covers a name without ending looked up in UserImagePath, a full path, a name with no
  // file behind it, and a repeat of the first. The order matters: the anchors are read below in
  // this order, with LOGO first and the stamp second.
  page.Pictures = {picture("LOGO", 96, 192), picture(Folder() + "stamp.bmp", 0, 0), picture("NONE", 0, 0),
                   picture("LOGO", 0, 96)};
  // Only kind 5 sends pictures through Resample; the other two kinds put the source bytes into the
  // zip as they are.
  struct Case {
    int kind;
    std::string stampBytes;
  } cases[] = {{2, "bmp bytes"}, {kWordTextFrames, "bmp bytes"}, {5, "at 150: bmp bytes"}};
  for (const Case& c : cases) {
    WordExportOptions options = LinesOptions();
    options.Kind = c.kind;
    options.PageFolder = Folder();
    std::vector<std::string> workCopies;
    // Stands in for real scaling: the copy's bytes name the dpi and repeat the source, so the zip
    // part shows both that the picture was resampled and from which file.
    options.Resample = [&](const std::string& source, const std::string& target, int dpi) {
      std::ifstream in(ToFsPath(source));
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // WriteFile takes a name within the test folder, so the folder is cut from the target. This
      // needs targets that begin with Folder(), which is what PageFolder is set to.
      WriteFile(target.substr(Folder().size()), "at " + std::to_string(dpi) + ": " + bytes);
      workCopies.push_back(target);
    };
    const std::string name = Folder() + "pictures.docx";
    bool stopped = false;
    ASSERT_TRUE(WritePagesToWord(name, {{page, false}}, options, stopped));
    const std::string path = Big5ToUtf8(name);
    pugi::xml_document document, relations;
    ASSERT_TRUE(test::ParsePart(path, "word/document.xml", document));
    ASSERT_TRUE(test::ParsePart(path, "word/_rels/document.xml.rels", relations));
    // The missing picture is left out; LOGO twice is one file.
    const auto anchors = document.select_nodes("//wp:anchor");
    ASSERT_EQ(anchors.size(), 3u) << c.kind;
    const pugi::xml_node first = anchors.first().node();
    EXPECT_STREQ(first.attribute("behindDoc").value(), "1");
    // 96 px at 96 dpi is an inch: 72 points, 914400 EMU.
    EXPECT_STREQ(first.select_node("wp:positionH/wp:posOffset").node().text().get(), "914400");
    // 192 px is two inches, 2 × 914400 EMU.
    EXPECT_STREQ(first.select_node("wp:positionV/wp:posOffset").node().text().get(), "1828800");
    EXPECT_STREQ(first.child("wp:extent").attribute("cx").value(), "914400");
    std::map<std::string, std::string> targets;
    for (auto relation : relations.child("Relationships").children("Relationship"))
      targets[relation.attribute("Id").value()] = relation.attribute("Target").value();
    // A picture's bytes are reached in two steps: the blip's r:embed holds a relationship Id, and
    // that relationship's Target is the part's path relative to word/.
    const std::string logo = targets[first.select_node(".//a:blip").node().attribute("r:embed").value()];
    const std::string stamp =
        targets[anchors[1].node().select_node(".//a:blip").node().attribute("r:embed").value()];
    EXPECT_EQ(test::ZipPartText(path, "word/" + logo), c.kind == 5 ? "at 150: tif bytes" : "tif bytes");
    EXPECT_EQ(test::ZipPartText(path, "word/" + stamp), c.stampBytes);
    // The 150-dpi copies are bitmaps.
    EXPECT_NE(test::ZipPartText(path, "[Content_Types].xml").find(c.kind == 5 ? "image/bmp" : "image/tiff"),
              std::string::npos);
    // The pictures ride in a paragraph of the page, adding none of their own.
    EXPECT_EQ(ParagraphsOf(document).size(), c.kind == kWordTextFrames ? 2u : 1u);
    // The export must delete its resampled copies once the document is written; the list is empty
    // for the kinds that do not resample.
    for (const std::string& copy : workCopies) EXPECT_FALSE(LocalFileExists(copy)) << copy;
  }
}

}  // namespace
}  // namespace vyr
