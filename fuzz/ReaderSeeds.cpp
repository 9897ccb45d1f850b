/*
 * Builds the starting inputs of the fuzz harnesses and hands each one to a callback with the
 * harness's name, a file name and the bytes. WriteReaderSeeds runs one helper per family of
 * readers; a helper either spells its input out as text or lets the program's own writer,
 * converter or extractor make a file, which FileBytes then reads back. The helpers share the
 * scratch folder and reuse fixed names in it, such as seed.zip, so two of them must not run at
 * once. A step that reports failure throws, so that a seed is not left out unnoticed.
 */
#include "ReaderSeeds.h"

#include <zip.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "common/files/PdfText.h"
#include "common/text/CodeTexts.h"
#include "edi/singlewindow/sender/SingleWindowAccounts.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/office/ExcelExport.h"
#include "print/office/WordExport.h"
#include "refdata/Phrases.h"

namespace vyr::fuzz {

namespace fs = std::filesystem;
using namespace literals;

// Takes the path as Big5 text, as the program's file functions do, and turns it into UTF-8 only
// for the message. A file that cannot be read throws instead of giving an empty text, which would
// pass for a valid empty seed.
std::string FileBytes(const std::string& path) {
  std::string bytes;
  if (!ReadWholeFile(path, bytes)) throw std::runtime_error("cannot read " + Big5ToUtf8(path));
  return bytes;
}

// Packs name and content pairs into an archive, stored or deflated, and returns the archive's
// bytes. The archive is made as seed.zip in the scratch folder and overwritten by the next call,
// so callers work with the returned bytes and not with the file.
std::string ZipOf(const std::vector<std::pair<std::string, std::string>>& files, bool deflate) {
  const std::string path = ScratchFolder() + "seed.zip";
  int error = 0;
  // ZIP_TRUNCATE drops what an earlier call left in seed.zip; with ZIP_CREATE alone the old
  // entries would stay and turn up in the new archive.
  zip_t* zip = zip_open(Big5ToUtf8(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (zip == nullptr) throw std::runtime_error("cannot make a zip archive");
  for (const auto& [name, bytes] : files) {
    // The last argument 0 tells libzip not to free the buffer, and libzip does not copy it either.
    // The contents are read only in zip_close, so the loop binds references into files and not
    // copies that would end with each turn.
    zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
    const zip_int64_t index = zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE);
    if (index < 0) throw std::runtime_error("cannot add " + name);
    // The method is set for each entry by the index zip_file_add returned, because libzip
    // otherwise picks a compression of its own and a stored seed would come out deflated.
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                             0);
  }
  // Closing is what writes the archive to disk, so its result is checked and the file is read back
  // only afterwards.
  if (zip_close(zip) != 0) throw std::runtime_error("cannot write the zip archive");
  return FileBytes(path);
}

namespace {

// The files of a zip archive, by name.
std::vector<std::pair<std::string, std::string>> ZipEntries(const std::string& path) {
  // The pairs keep the order of the archive and have the shape ZipOf takes, so an archive can be
  // unpacked here and packed again with another compression. An entry that cannot be looked up or
  // opened is passed over.
  std::vector<std::pair<std::string, std::string>> files;
  int error = 0;
  zip_t* zip = zip_open(Big5ToUtf8(path).c_str(), ZIP_RDONLY, &error);
  if (zip == nullptr) throw std::runtime_error("cannot open " + Big5ToUtf8(path));
  for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
    zip_stat_t stat;
    zip_file_t* entry = zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) == 0
                            ? zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0)
                            : nullptr;
    if (entry == nullptr) continue;
    // The size in stat is the uncompressed one, and zip_fread unpacks as it reads, so the buffer
    // holds the plain content whichever way the entry was packed.
    std::string bytes(static_cast<std::size_t>(stat.size), '\0');
    zip_fread(entry, bytes.data(), stat.size);
    zip_fclose(entry);
    files.emplace_back(stat.name, std::move(bytes));
  }
  // The archive was only read, so it is let go with zip_discard, which writes nothing back.
  zip_discard(zip);
  return files;
}

}  // namespace

// Writes a PDF of one Letter page by hand, with each text at its own height, counted in points
// from the bottom edge: 720 lies 72 points, one inch, below the top of the 792-point page. The
// texts go unescaped into PDF strings, so they must not hold unpaired parentheses or backslashes.
std::string OnePagePdf(const std::vector<std::pair<int, std::string>>& lines) {
  std::string content;
  for (const auto& [y, text] : lines)
    content += "BT /F1 12 Tf 72 " + std::to_string(y) + " Td (" + text + ") Tj ET\n";
  // The place in this list is the object number less one, and the references in the texts rely on
  // it: "4 0 R" is the content stream and "5 0 R" the font. Putting an object in between means
  // renumbering them. Helvetica is one of the standard PDF fonts and needs no embedded font file.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R "
      ">> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // The offset is taken before the object is added, since the cross-reference table must point
    // at the first byte of "1 0 obj". The header line is 9 bytes long, so the first offset is 9.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // The table counts one entry more than there are objects, for the free entry 0 that every PDF
  // has: five objects give "0 6", and the trailer's Size is the same 6.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    const std::string number = std::to_string(offset);
    // Each entry must be exactly 20 bytes, as readers find entries by multiplication. The offset
    // is padded to ten digits, so 9 becomes 0000000009, and the blank before the line feed makes
    // up the two-byte line end.
    pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
         std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

namespace {

// Both arguments are put in as raw XML: text must already be escaped, and properties are the inner
// elements of w:pPr, which has to stand before the run. Without properties the element is left out
// altogether.
std::string Paragraph(const std::string& text, const std::string& properties = {}) {
  return "<w:p>" + (properties.empty() ? "" : "<w:pPr>" + properties + "</w:pPr>") +
         "<w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

}  // namespace

// One body with the ways a text can be placed in Word: a frame, a right tab, an anchored text box,
// a page break and a table inside a table cell. Offsets of the box are in EMU, 360000 to the
// centimetre, so 1800000 is 5 cm; frame and tab positions are in twips, about 567 to the
// centimetre, so 3402 is 6 cm.
std::string DocumentPart() {
  const std::string box =
      "<w:p><w:r><w:drawing><wp:anchor><wp:positionH><wp:posOffset>1800000</wp:posOffset></wp:positionH>"
      "<wp:positionV><wp:posOffset>1800000</wp:posOffset></wp:positionV><wps:wsp><wps:txbx><w:txbxContent>" +
      Paragraph("BOX TEXT") + "</w:txbxContent></wps:txbx></wps:wsp></wp:anchor></w:drawing></w:r></w:p>";
  const std::string inner = "<w:tbl><w:tr><w:tc>" + Paragraph("INNER") + "</w:tc></w:tr></w:tbl>";
  // The non-ASCII cell text is written as UTF-8 bytes because the part declares UTF-8; the Big5
  // literals used for other seeds would make the XML invalid. The rows differ in their number of
  // cells, two and then one.
  const std::string table = "<w:tbl><w:tr><w:tc>" + Paragraph("A100") + "</w:tc><w:tc>" + inner +
                            "</w:tc></w:tr><w:tr><w:tc>" + Paragraph("\xE4\xB8\xAD\xE6\x96\x87") +
                            "</w:tc></w:tr></w:tbl>";
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document "
         "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
         "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
         "xmlns:wps=\"http://schemas.microsoft.com/office/word/2010/wordprocessingShape\"><w:body>" +
         Paragraph("INVOICE 77", "<w:framePr w:w=\"2000\" w:x=\"567\" w:y=\"567\"/>") +
         Paragraph("x", "<w:tabs><w:tab w:val=\"right\" w:pos=\"3402\"/></w:tabs>") + box +
         "<w:p><w:r><w:br w:type=\"page\"/><w:t>NEXT</w:t><w:tab/></w:r></w:p>" + table +
         "</w:body></w:document>";
}

namespace {

// The same document part goes in twice, bare and packed as word/document.xml, so changed bytes can
// reach the XML directly as well as through the zip layer.
void WordSeeds(const SeedPut& put) {
  put("WordDocumentFuzz", "document.xml", DocumentPart());
  put("WordDocumentFuzz", "frames.docx", ZipOf({{"word/document.xml", DocumentPart()}}, true));
  // The program's own Word export of an empty page list.
  const std::string exported = ScratchFolder() + "EXPORT.DOCX";
  bool stopped = false;
  if (!WritePagesToWord(exported, {}, WordExportOptions{}, stopped))
    throw std::runtime_error("the Word export fails");
  put("WordDocumentFuzz", "export.docx", FileBytes(exported));
}

void RtfSeeds(const SeedPut& put) {
  // The help files are read from the source tree the build was made from, so that tree must still
  // be there when the seeds are made; a missing file throws in FileBytes.
  for (const char* name : {"Help0000.RTF", "Help1170.RTF"})
    put("RtfTextFuzz", name, FileBytes(FromFsPath(fs::path(VYR_SOURCE_DIR) / "share" / "Help" / name)));
  put("RtfTextFuzz", "small.rtf",
      "{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f0 Arial;}}{\\*\\generator x;}\\uc1 A\\tab B\\par "
      "\\'a4\\'a4\\u25991?{\\pict 0123}\\line end}");
}

void PdfLayoutSeeds(const SeedPut& put) {
  const std::string pdf =
      WriteScratchFile("seed.pdf", OnePagePdf({{720, "INVOICE NO: INV-9"}, {700, "QTY 10"}}));
  const std::string extracted = ScratchFolder() + "seed-pieces.txt";
  double width = 0, height = 0;
  if (!ExtractPdfTextWithPositions(pdf, "", extracted, "Dot", 3, width, height, true))
    throw std::runtime_error("the PDF text extractor fails on its seed");
  put("PdfLayoutFuzz", "extracted.txt", FileBytes(extracted));
  put("PdfLayoutFuzz", "new.htm",
      "<div class=\"p\" style=\"top:40;left:12\">A&amp;B &#67;</div>\r\n"
      "<div class=\"p\" style=\"top:52;left:72\">QTY 10</div>\r\n");
  put("PdfLayoutFuzz", "old.htm",
      "<div id=\"a\" style=\"top:40;left:12\">\r\nFIRST\r\n<div id=\"b\" "
      "style=\"top:64;left:12\">\r\nSECOND\r\n");
  // PdfLayoutFuzz gives the same lines to ReadPdf2TxtBlock and to the readers of text pieces, so
  // this seed carries both: the rule block up to ::END::, then positioned lines. Those lie at 100
  // and 112, one ::LINEHEIGHT:: of 12 apart.
  put("PdfLayoutFuzz", "ruled.txt",
      "::PDF2TXT::\r\n::LINEHEIGHT::12\r\n::CHARWIDTH::6\r\n::STARTITEMMARK::QTY<<1>>\r\n"
      "r,1,3,8,R\r\nr1,4,3,12,R1\r\nl,10,3,,L\r\n::END::\r\n00000100 00000072 QTY\r\n"
      "00000112 00000072 10 PCS\r\n");
}

void SpreadsheetSeeds(const SeedPut& put) {
  ExcelSheet sheet;
  sheet.Name = "Sheet1";
  // The cells differ in kind: plain text, a number, a Big5 text, and digits with leading zeros
  // that must stay text. They leave gaps in rows and columns on purpose of no more than the 3 by 3
  // area.
  sheet.Rows[1][1] = ExcelCell{"A100", false, 0, false, "", {}, {}, {}};
  sheet.Rows[1][2] = ExcelCell{"", true, 12.5, false, "", {}, {}, {}};
  sheet.Rows[2][1] = ExcelCell{"中文"_b5, false, 0, false, "", {}, {}, {}};
  sheet.Rows[3][3] = ExcelCell{"0012", false, 0, true, "__", {}, {}, {}};
  // The extent is set by hand and must cover the cells filled above, the furthest being row 3,
  // column 3.
  sheet.LastRow = 3;
  sheet.LastColumn = 3;
  // The copy is taken after the cells are filled, so both sheets hold the same ones; the page
  // setup and the picture below belong to the second sheet alone. In the header text, &L and &C
  // are Excel's codes that open the left and centre sections.
  ExcelSheet second = sheet;
  second.Name = "Second";
  second.PageSetup.Present = true;
  second.PageSetup.Landscape = true;
  second.PageSetup.HeaderText = "&LLeft&CCentre";
  // A picture, so that a drawing part and its media reach the reader.
  static const unsigned char kOnePixelPng[] = {
      0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
      0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
      0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
      0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
  // The length is passed along because the picture holds zero bytes, at the first of which a
  // string made from the pointer alone would end.
  second.Pictures.push_back({2, 2, 3, 4, 20, 10,
                             std::string(reinterpret_cast<const char*>(kOnePixelPng), sizeof kOnePixelPng),
                             "logo", ExcelPicture::Anchor::Move});
  const std::string path = ScratchFolder() + "seed.xlsx";
  if (!WriteExcelSheets(path, {sheet, second})) throw std::runtime_error("the Excel writer fails");
  put("SpreadsheetFuzz", "sheets.xlsx", FileBytes(path));
  // The same parts stored rather than deflated, so that changed bytes reach
  // the sheet's XML.
  put("SpreadsheetFuzz", "stored.xlsx", ZipOf(ZipEntries(path), false));
  // The sheet reader reads the CSV text the workbook converts to, and the
  // rule lines of its conversion table.
  const std::string csv = ScratchFolder() + "seed.csv";
  std::string message;
  // Converts the workbook written above, so it has to come after WriteExcelSheets.
  if (!ConvertSheetToCSV(path, "", csv, true, message))
    throw std::runtime_error("the sheet conversion fails");
  put("SheetCsvFuzz", "sheet.csv", FileBytes(csv));
  // Quoting at its edges: the second field runs over a line break, and doubled quotes stand for
  // one, so the third field reads a "q". The next row has a blank field and ends in an empty one.
  put("SheetCsvFuzz", "quoted.csv", "1,\"two\r\nlines\",\"a \"\"q\"\"\"\r\nNO:, ,A1,\r\n");
  put("SheetCsvFuzz", "rules.dtx", "10,(1.\"-\"W3.(2.1.4).3I),A,,20,5RE,[!2] 7,[A][B],J4\r\n11,R2,U\r\n");
  // An XML import conversion table with its keyword comment, a spec spanning
  // lines, entities, a quoted exclude, copies and an empty element.
  put("XmlImportTreeFuzz", "order.dtx",
      "<?xml version=\"1.0\"?>\r\n<!--\r\n::Type::V\r\n::DateFormat::yyyy-mm-dd\r\n"
      "::FixEntry::E9::A||B\r\n::FixBody::I3::EA\r\n::BeginBody::Item\r\n-->\r\n<Order>\r\n"
      "<Head no=\"E1,L,,NO.\"/>\r\n<Date>E2,D,,,,eee/mm/dd^|yyyy</Date>\r\n<Note>E3,L,,\"a,b\",[E4;I2.C],%s x"
      "</Note>\r\n<Note>E3,\r\nL</Note>\r\n<Item><Name>I2,L,,&amp;</Name><Code>I1,P,3,4</Code></Item>\r\n"
      "</Order>\r\n");
}

// An XML conversion table with define blocks, a condition, a composed value
// and an attachment, and a data file that goes through each of them.
void XmlDataImportSeeds(const SeedPut& put) {
  const std::string table =
      "<!--\r\n::Type::V\r\n::ReadData::E1::E2::/::3\r\n::BeginDefine::Kind\r\nA, E5,L\r\n::EndDefine::\r\n"
      "::IF::Order::Type::SALE\r\n::BeginLoop::Line::I1\r\n::3B18::Att::Kind::Name::Body::ZIP\r\n"
      "::BeginBody::Item\r\n-->\r\n<Doc><Ref>E1,L</Ref><Addr>E3,F,,,,{S}!<S>{S},L</S></Addr>"
      "<Kind>Kind,Define</Kind><Val>Kind,Data</Val><Order><Type></Type><No>E4,N</No></Order>"
      "<Item><No>I1,L</No><Line><Desc>I2,WA2,10</Desc></Line></Item>"
      "<Att><Kind></Kind><Name></Name><Body></Body></Att></Doc>\r\n";
  // The data is matched to the table by hand: the order's Type is SALE, as the ::IF:: line asks,
  // Kind is the A that the define block lists, and the one Item has two Line elements for the
  // ::BeginLoop::. The second Desc holds markup inside CDATA. A change to one text usually needs
  // one to the other.
  const std::string data =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Doc><Ref>AB/CDEF</Ref><Addr><S>x</S></Addr>"
      "<Kind>A</Kind><Val>v</Val><Order><Type>SALE</Type><No>12 PCS</No></Order>"
      "<Item><No>1</No><Line><Desc>one two "
      "three</Desc></Line><Line><Desc><![CDATA[<b>]]></Desc></Line></Item>"
      "<Att><Kind>ZIP</Kind><Name>a.zip</Name><Body>UEsFBgAAAAAAAAAAAAAAAAAAAAAAAA==</Body></Att></Doc>\n";
  put("XmlDataImportFuzz", "walk.xml", JoinFiles({table, data}));
}

// Two shapes of template: one with an XML declaration, its keywords in a leading comment and loop
// marks in comments around the repeated element, and one without a declaration whose ::Data:: line
// names a value that an element then uses.
void XmlTemplateSeeds(const SeedPut& put) {
  put("XmlTemplateFuzz", "tree.dtx",
      "<?xml version=\"1.0\"?>\r\n<!--\r\n::BeginItem::Item\r\n::DateFormat::yyyy/mm/dd\r\n"
      "::Database::CTY::Code::Name\r\n::FileName::NameKey::TXT\r\n-->\r\n<Root>\r\n<Head>E10001,A,O</"
      "Head>\r\n"
      "<Group><Leaf Unit=\"I6,U\" Fixed=\"abc\">I6,N,,,,,,,,%.2f</Leaf></Group>\r\n"
      "<!-- ::BeginLoop::Item -->\r\n<Item><No>I1,N</No><Name>I2,A,M</Name></Item>\r\n"
      "<!-- ::EndLoop:: -->\r\n</Root>\r\n");
  put("XmlTemplateFuzz", "declared.dtx",
      "<!-- ::Data::Box::E10002 -->\r\n<Message>\r\n<Box>Box</Box>\r\n<When>E10003,D</When>\r\n"
      "<Plain>text &amp; more</Plain>\r\n</Message>\r\n");
}

// Conversion tables with a source each, of the record, line, page-layout,
// line-code and spreadsheet readers.
void ConversionSourceSeeds(const SeedPut& put) {
  // Each entry is named after the ::TYPE:: of its table. The spacing of a source matters, since
  // tables name positions in it: in the X pair, INV-9 begins at character 13 of the first line,
  // the 13 of "10,1,13,10".
  const struct {
    const char* Name;
    const char* Table;
    const char* Source;
  } pairs[] = {
      {"k.txt",
       "::TYPE::K\r\n::ENTRY::\r\n<5>,NAME,-1,Z\r\n<6>,NO,-1\r\n::END::\r\n"
       "::BODY::\r\n<2>,[-M-],0,A\r\n<2>,DESC1,10,W\r\n<3>,QTY,0,N\r\n::END::\r\n",
       "NAME=ACME\r\nNO=77\r\n[-M-]=A1\r\nDESC1=BOLT\r\nQTY=5\r\n"},
      {"t.txt",
       "::TYPE::T\r\n::ENTRY::\r\n[FN],3,5\r\n<20>,3,2\r\n<30>,10,7,2,N\r\n::END::\r\n"
       "::BODY::ITEM\r\n::DATAID::T1\r\n<2>,3,4,,A\r\n<3>,8,4,,N\r\n::END::\r\n",
       "T0INV01   0012.50\r\nT1A100   12\r\nT1B200    3\r\n"},
      {"nl.txt", "::TYPE::NL\r\n::ENTRY::\r\n::DATAID::ALL\r\n<20>,15,6\r\n<30>,5,5,2,N\r\n::END::\r\n",
       "HEAD 12.50 INVOICE123\r\nNEXT LINE\r\n"},
      {"x.txt",
       "::TYPE::X\r\n::ENTRY::\r\n10,1,13,10,,a\r\n::END::\r\n"
       "::ITEM::\r\n::STARTITEMMARK::QTY<<1>>\r\n::ENDITEMMARK::TOTAL\r\n2,1,12,N\r\n3,14,30,I\r\n::END::"
       "\r\n",
       "INVOICE NO: INV-9\r\nQTY DESCRIPTION\r\n10           BOLT\r\nTOTAL\r\n"},
      {"c.txt", "::TYPE::C\r\n::SHEET::1\r\n::ENTRY::\r\n10,1,1\r\n::END::\r\n",
       "\"A100\",\"12.5\"\r\n\"B\",\"3\"\r\n"},
      {"textlist.txt", "::TYPE::TEXTLIST\r\n::LINECODE::1,2\r\n::ENTRY::\r\n<10>,H1,3,5\r\n::END::\r\n",
       "H1 ACME\r\nI1 BOLT 12\r\n"},
      {"pdf.txt", "::TYPE::PDF\r\n::LINEHEIGHT::12\r\n::ENTRY::\r\n10,1,24,8,,a\r\n::END::\r\n",
       "<div class=\"p\" style=\"top:40;left:12\">INVOICE NO: INV-9</div>\r\n"}};
  // The table goes first and the source second, the order in which PrepareImportInput takes the
  // files of an input.
  for (const auto& pair : pairs) put("ConversionSourceFuzz", pair.Name, JoinFiles({pair.Table, pair.Source}));
}

// The check digit is computed by the program's own function, so the codes in the seeds agree with
// its rule. The fixed columns below count on eleven characters in all.
std::string TariffCode(const std::string& tenDigits) { return tenDigits + CCCCodeCheckDigit(tenDigits); }

// A line with each text placed from its 1-based column.
std::string Columns(const std::vector<std::pair<std::size_t, std::string>>& parts) {
  std::string line;
  for (const auto& [column, text] : parts) {
    // The line only ever grows, and grows before the text is placed, because replace throws when
    // it starts past the end. Text "1150301" at column 13 needs 13 - 1 + 7 = 19 characters, so
    // after an 11-character code, column 12 stays blank. Columns start at 1; a 0 would wrap
    // around.
    if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
    line.replace(column - 1, text.size(), text);
  }
  return line;
}

void TariffSeeds(const SeedPut& put) {
  const std::string code = TariffCode("0101210000");
  // A heading, a rule line and a chapter line come before the one tariff line, whose last text at
  // column 195 makes it 197 characters long.
  put("TariffFileFuzz", "text.txt",
      "TARIFF\r\n===========\r\n" + "<第01章>"_b5 + "\r\n" +
          Columns({{1, code},
                   {13, "1150301"},
                   {21, "9999999"},
                   {39, "5%"},
                   {58, "0"},
                   {68, "KGM"},
                   {102, "  2.5%"},
                   {111, "1150401"},
                   {119, "1150310"},
                   {141, "* A* B"},
                   {154, "B01"},
                   {158, "MP1"},
                   {195, "441"}}) +
          "\r\n");
  // The fields of these lines touch without blanks: the code fills columns 1 to 11, the next two
  // texts take eight each from 12 and 20, and the rest starts at 28. Both lines carry the same
  // code.
  put("TariffFileFuzz", "media.txt",
      Columns({{1, code},
               {12, "20261031"},
               {20, "20260701"},
               {28, "00000000000000050000000100000000005000KGM"}}) +
          "\r\n" +
          Columns({{1, code}, {12, "99999999"}, {20, "20261101"}, {28, "0000000000000009000000KGM"}}) +
          "\r\n");
}

void AccountSeeds(const SeedPut& put) {
  // One of the values holds a comma, a blank and quotes, so that the exported line carries
  // punctuation inside a value. The line is made by the program's own export, once with passwords
  // and once without.
  AccountValues account{{"Code", "ACC1"},
                        {"Name", "帳號一"_b5},
                        {"WhatMode", "1"},
                        {"VAN", "2"},
                        {"ServerIP1", "10.0.0.1"},
                        {"Port", "21"},
                        {"UserID", "user"},
                        {"UserPWD", "secret"},
                        {"PfxPWD", "pfx, \"quoted\""},
                        {"PfxFileName", "a.pfx"},
                        {"BoxNo", "123"},
                        {"XMLEDI", "Y"},
                        {"eTrade", "Y"}};
  put("AccountFileFuzz", "account.txt", AccountExportLine(account, true) + "\r\n");
  put("AccountFileFuzz", "nopasswords.txt", AccountExportLine(account, false) + "\r\n");
}

void UpdateListSeeds(const SeedPut& put) {
  // JoinFiles with an empty first text yields just the separator line and the second text, so
  // adding it to the list makes an input of two files.
  put("UpdateListFuzz", "list.txt",
      "* packages of the code tables\r\nIssue;;4\r\n"
      "Package;;;;Currency.Zip;;2026/12/01;;rates;;;;" +
          std::string(64, 'e') + "\r\nProgram;;EDIDTX;;X101.DTX;;*;;table;;;;" + std::string(64, '0') +
          "\r\n" + JoinFiles({"", std::string(128, 'f')}));
}

// Each reply names the message it answers in tw_FunctionalReferenceID under PreviousDocument, with
// a value of its own. Four of them have the message kind in the root element's name; items.xml has
// a plain Reply root and shows its kind only in the namespace.
void SingleWindowReplySeeds(const SeedPut& put) {
  put("SingleWindowRepliesFuzz", "nx202.xml",
      "<NX202Msg><IssueDateTime>20240131</IssueDateTime><AdditionalDocument><ID>PERMIT-1</ID>"
      "<LPCOExpirationDateTime>2024-12-31T00:00:00</LPCOExpirationDateTime></AdditionalDocument><Status>"
      "<NameCode>Y</NameCode></Status><Declaration><PreviousDocument><tw_FunctionalReferenceID>MSGP"
      "</tw_FunctionalReferenceID></PreviousDocument></Declaration></NX202Msg>");
  put("SingleWindowRepliesFuzz", "items.xml",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Reply "
      "xmlns=\"urn:TW:NX302_DN\"><FunctionCode>9</FunctionCode>"
      "<IssueDateTime>2024-01-31T10:00:00</IssueDateTime><AdditionalInformation><tw_NoticeNumber>N-1"
      "</tw_NoticeNumber><tw_ProcessNumber>Q-7</tw_ProcessNumber></AdditionalInformation><Status><NameCode>1"
      "</NameCode></Status><Declaration><ID>EE  1234567890</ID><GoodsShipment><GovernmentAgencyGoodsItem>"
      "<SequenceNumeric>2</SequenceNumeric><Error><ValidationCode>A</ValidationCode></Error>"
      "</GovernmentAgencyGoodsItem></GoodsShipment><PreviousDocument><tw_FunctionalReferenceID>M1"
      "</tw_FunctionalReferenceID></PreviousDocument></Declaration></Reply>");
  put("SingleWindowRepliesFuzz", "nx902.xml",
      "<NX902Msg><IssueDateTime>2024-01-31T00:20:00</IssueDateTime><ContactOffice><ID>AB</ID></ContactOffice>"
      "<Declaration><ID>AA  1234567890</ID><Agent><ID>12</ID><tw_SubBoxID>3</tw_SubBoxID></Agent>"
      "<PreviousDocument><tw_FunctionalReferenceID>MSG2</tw_FunctionalReferenceID></PreviousDocument>"
      "<ResponsibleGovernmentAgency><ID>VP</ID></ResponsibleGovernmentAgency></Declaration></NX902Msg>");
  put("SingleWindowRepliesFuzz", "nx901.xml",
      "<NX901Msg><IssueDateTime>2024-01-31T10:00:00</IssueDateTime><AdditionalInformation><Content>A\nB"
      "</Content></AdditionalInformation><ContactOffice><ID>AB</ID></ContactOffice><Status><NameCode>01"
      "</NameCode></Status><Declaration><AcceptanceDateTime>2024-01-30T09:08:07</AcceptanceDateTime>"
      "<ID>AA  1234567890</ID><GoodsShipment><GovernmentAgencyGoodsItem><SequenceNumeric>1</SequenceNumeric>"
      "<Status><NameCode>S1</NameCode></Status></GovernmentAgencyGoodsItem></GoodsShipment><PreviousDocument>"
      "<tw_FunctionalReferenceID>MSG9</tw_FunctionalReferenceID></PreviousDocument></Declaration></"
      "NX901Msg>");
  put("SingleWindowRepliesFuzz", "nx903.xml",
      "<NX903Msg><MsgID>M2</MsgID><OrgMsgType>NX101</OrgMsgType><IssueDateTime>2024-12-31T17:30:00"
      "</IssueDateTime><Error><ValidationCode>E1</ValidationCode><Description>a &lt; b</Description></Error>"
      "<Declaration><PreviousDocument><tw_FunctionalReferenceID>MSG3</tw_FunctionalReferenceID>"
      "</PreviousDocument></Declaration></NX903Msg>");
}

void TextReaderSeeds(const SeedPut& put) {
  put("PdfTextFuzz", "seed.pdf", OnePagePdf({{720, "INVOICE NO: INV-9"}, {700, "QTY 10"}}));
  const std::string reply =
      "<?xml version=\"1.0\"?><ns:Reply id=\"1\"><Head><MsgID>M1</MsgID></Head>"
      "<Item><No>1</No><Code><Text>A &amp; B</Text></Code></Item></ns:Reply>";
  put("XmlTextFuzz", "reply.xml", reply);
  // The same reply as UTF-16, low byte first: the mark FF FE, then each character followed by a
  // zero byte, so "<" becomes 3C 00. This works only while reply is pure ASCII. Its XML
  // declaration names no encoding, so it does not contradict the mark.
  std::string utf16 = "\xFF\xFE";
  for (const char c : reply) utf16 += std::string{c, '\0'};
  put("XmlTextFuzz", "reply16.xml", utf16);
  // The phrase file the picker writes when there is none: its defaults.
  std::string phrases;
  // The default lines come without line ends, which are added here to make a file of them.
  for (const std::string& line : DefaultPhraseLines()) phrases += line + "\r\n";
  put("PhraseFileFuzz", "default.txt", phrases);
  // Both listings hold one file and one folder of the same names. The Unix one shows a time in one
  // date and a year in the other, and opens with a total line that is no entry; the Windows one
  // has <DIR> where a size would stand.
  put("FtpListingFuzz", "unix.txt",
      "total 8\r\n-rw-r--r--   1 ftp ftp     1024 Dec 13 12:00 A1150001.XML\r\n"
      "drwxr-xr-x   2 ftp ftp     4096 Jan  2  2025 Backup\r\n");
  put("FtpListingFuzz", "windows.txt",
      "12-13-26  12:00PM                 1024 A1150001.XML\r\n"
      "01-02-25  09:30AM       <DIR>          Backup\r\n");
}

void ZipSeeds(const SeedPut& put) {
  // The file in sub comes before the entry of the folder itself, so a reader meets a path whose
  // folder has not been named yet.
  put("UnzipFuzz", "stored.zip",
      ZipOf({{"a.txt", "first file\r\n"}, {"sub/b.txt", "second"}, {"sub/", ""}}, false));
  put("UnzipFuzz", "deflated.zip",
      ZipOf({{"Currency.DB", std::string(2000, 'x')}, {"CurrPool.DB", "pool"}}, true));
}

}  // namespace

// Each helper makes the scratch files it reads, so the order of the calls does not matter. An
// exception from one of them is not caught here and ends the run before the later seeds are put.
// StartInput, which sets up the program's services and the scratch folder, is not called here.
void WriteReaderSeeds(const SeedPut& put) {
  WordSeeds(put);
  RtfSeeds(put);
  PdfLayoutSeeds(put);
  SpreadsheetSeeds(put);
  XmlTemplateSeeds(put);
  XmlDataImportSeeds(put);
  ConversionSourceSeeds(put);
  TariffSeeds(put);
  AccountSeeds(put);
  UpdateListSeeds(put);
  SingleWindowReplySeeds(put);
  ZipSeeds(put);
  TextReaderSeeds(put);
}

}  // namespace vyr::fuzz
