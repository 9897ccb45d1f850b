// Templates and output workbooks read whole: a small file whose sheets
// would fill the memory is refused with its limit, within a heap ceiling.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/office/ExcelExport.h"
#include "print/office/ExcelTemplateSheets.h"
#include "support/HeapPeak.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;

// A workbook of sheets sheets, each the same sheet XML, with the other parts
// given.
void WriteWorkbook(const std::string& path, int sheets, const std::string& sheetXml,
                   const std::vector<std::pair<std::string, std::string>>& parts = {}) {
  std::string list, relations;
  for (int i = 1; i <= sheets; ++i) {
    const std::string n = std::to_string(i);
    list += "<sheet name=\"S" + n + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
    relations +=
        "<Relationship Id=\"rId" + n + "\" Type=\"x/worksheet\" Target=\"worksheets/sheet" + n + ".xml\"/>";
  }
  const std::string workbook = "<workbook xmlns:r=\"r\"><sheets>" + list + "</sheets></workbook>";
  relations = "<Relationships>" + relations + "</Relationships>";
  int error = 0;
  zip_t* zip = zip_open(ToFsPath(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_NE(zip, nullptr);
  const auto add = [&](const std::string& name, const std::string& text) {
    zip_source_t* source = zip_source_buffer(zip, text.data(), text.size(), 0);
    ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_OVERWRITE), 0);
  };
  add("xl/workbook.xml", workbook);
  add("xl/_rels/workbook.xml.rels", relations);
  for (int i = 1; i <= sheets; ++i) add("xl/worksheets/sheet" + std::to_string(i) + ".xml", sheetXml);
  for (const auto& [name, text] : parts) add(name, text);
  ASSERT_EQ(zip_close(zip), 0);
}

// A sheet of rows rows of ten numbers each.
std::string NumberSheet(int rows) {
  std::string xml = "<worksheet><sheetData>";
  for (int row = 1; row <= rows; ++row) {
    xml += "<row r=\"" + std::to_string(row) + "\">";
    for (int column = 0; column < 10; ++column) xml += "<c><v>1</v></c>";
    xml += "</row>";
  }
  return xml + "</sheetData></worksheet>";
}

class ExcelWorkbookLimitsTest : public ProgramTest {};

TEST_F(ExcelWorkbookLimitsTest, WorkbooksPastTheirLimitsAreRefusedWithinAHeapCeiling) {
  constexpr std::size_t kMegabyte = 1024 * 1024;
  // Few cells but a million empty column entries, each an element and two
  // attributes of the sheet's tree.
  std::string columns = "<worksheet><cols>";
  for (int i = 0; i < 700'000; ++i) columns += "<col min=\"1\" max=\"1\"/>";
  columns += "</cols><sheetData><row><c><v>1</v></c></row></sheetData></worksheet>";
  const struct {
    const char* Name;
    int Sheets;
    std::string Sheet;
    std::string Said;
  } cases[] = {
      // One sheet past the cells of a workbook, and eight sheets each under
      // them that together go past.
      {"one.xlsx", 1, NumberSheet(20'001), "活頁簿的儲存格數超過上限 200000。"_b5},
      {"eight.xlsx", 8, NumberSheet(2'600), "活頁簿的儲存格數超過上限 200000。"_b5},
      {"columns.xlsx", 1, columns, "活頁簿的標記 (元素及屬性) 超過上限 2000000。"_b5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = Folder() + c.Name;
    WriteWorkbook(path, c.Sheets, c.Sheet);
    ASSERT_LT(std::filesystem::file_size(ToFsPath(path)), 2 * kMegabyte);
    std::vector<ExcelSheet> sheets;
    std::string why;
    bool read = true;
    const std::size_t peak = PeakHeapGrowth([&] { read = ReadExcelSheets(path, sheets, &why); });
    EXPECT_FALSE(read);
    EXPECT_EQ(why, c.Said) << Big5ToUtf8(why);
    EXPECT_TRUE(sheets.empty());
    if (HeapMeasured()) {
      EXPECT_LT(peak, 128 * kMegabyte);
    }
  }
  // A template refused for its size says so and is not taken for an old
  // .XLS workbook.
  std::vector<ExcelSheet> sheets;
  std::string found, why;
  bool legacy = true;
  EXPECT_FALSE(ReadExcelTemplate(Folder() + "columns.xlsx", sheets, found, legacy, &why));
  EXPECT_EQ(why, cases[2].Said);
  EXPECT_FALSE(legacy);
  // Sheets of a real template's make are read.
  WriteWorkbook(Folder() + "fine.xlsx", 2, NumberSheet(100));
  why.clear();
  ASSERT_TRUE(ReadExcelSheets(Folder() + "fine.xlsx", sheets, &why)) << Big5ToUtf8(why);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[1].LastRow, 100);
  EXPECT_EQ(sheets[1].LastColumn, 10);
}

// A workbook of sheets sheets whose drawings hold pictures pictures each,
// every one showing the one image given.
void WritePictureWorkbook(const std::string& path, int sheets, int pictures, const std::string& image) {
  std::string anchors;
  for (int i = 0; i < pictures; ++i)
    anchors += "<xdr:oneCellAnchor><xdr:from><xdr:col>" + std::to_string(i % 16000) +
               "</xdr:col><xdr:row>0</xdr:row></xdr:from><xdr:ext cx=\"95250\" cy=\"95250\"/>"
               "<xdr:pic><xdr:blipFill><a:blip r:embed=\"rIdP\"/></xdr:blipFill></xdr:pic>"
               "</xdr:oneCellAnchor>";
  std::vector<std::pair<std::string, std::string>> parts = {
      {"xl/drawings/drawing1.xml", "<xdr:wsDr>" + anchors + "</xdr:wsDr>"},
      {"xl/drawings/_rels/drawing1.xml.rels",
       "<Relationships><Relationship Id=\"rIdP\" Type=\"x/image\" Target=\"../media/image1.png\"/>"
       "</Relationships>"},
      {"xl/media/image1.png", image}};
  for (int i = 1; i <= sheets; ++i)
    parts.push_back({"xl/worksheets/_rels/sheet" + std::to_string(i) + ".xml.rels",
                     "<Relationships><Relationship Id=\"rIdD\" Type=\"x/drawing\" "
                     "Target=\"../drawings/drawing1.xml\"/></Relationships>"});
  WriteWorkbook(path, sheets, "<worksheet><sheetData/><drawing r:id=\"rIdD\"/></worksheet>", parts);
}

// Every picture showing the one image of the workbook (a megabyte, packed to
// a few kilobytes): the image is unpacked once and shared, and the pictures
// of the workbook together, each counted, are bounded.
TEST_F(ExcelWorkbookLimitsTest, PicturesShowingOneImageShareItAndTheirBytesAreBounded) {
  constexpr std::size_t kMegabyte = 1024 * 1024;
  const std::string image(kMegabyte, '\0');
  const auto write = [&](const std::string& path, int sheets, int pictures) {
    WritePictureWorkbook(path, sheets, pictures, image);
    ASSERT_LT(std::filesystem::file_size(ToFsPath(path)), 64 * 1024);
  };
  const std::string refusal = "活頁簿的圖片 (同一圖片每放一處各計一次) 超過上限 64 MB。"_b5;
  const struct {
    int Sheets, Pictures;
    bool Read;
  } cases[] = {{1, 60, true}, {2, 30, true}, {1, 65, false}, {2, 33, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Sheets) + " sheets of " + std::to_string(c.Pictures));
    const std::string path = Folder() + "pictures.xlsx";
    write(path, c.Sheets, c.Pictures);
    std::vector<ExcelSheet> sheets;
    std::string why;
    bool read = false;
    const std::size_t peak = PeakHeapGrowth([&] { read = ReadExcelSheets(path, sheets, &why); });
    ASSERT_EQ(read, c.Read) << Big5ToUtf8(why);
    if (!c.Read) {
      EXPECT_EQ(why, refusal) << Big5ToUtf8(why);
      EXPECT_TRUE(sheets.empty());
    } else {
      // Every picture of every sheet holds the one image: its bytes once.
      std::set<const std::string*> held;
      ASSERT_EQ(sheets.size(), static_cast<std::size_t>(c.Sheets));
      for (const ExcelSheet& sheet : sheets) {
        ASSERT_EQ(sheet.Pictures.size(), static_cast<std::size_t>(c.Pictures));
        for (const ExcelPicture& picture : sheet.Pictures) {
          EXPECT_EQ(picture.Image.size(), image.size());
          held.insert(&picture.Image.Bytes());
        }
      }
      EXPECT_EQ(held.size(), 1u);
    }
    if (HeapMeasured()) {
      EXPECT_LT(peak, 8 * kMegabyte);
    }
  }
}

// A tiny image placed many times passes no byte limit: the places are
// bounded by their count, and the refusal names it. The drawing is read as
// it is unpacked: the places of a large one are read across the pieces,
// and one of a great many places is refused without being held whole.
TEST_F(ExcelWorkbookLimitsTest, ManyPlacementsOfATinyImageAreBoundedByTheirCount) {
  constexpr std::size_t kMegabyte = 1024 * 1024;
  const std::string image = "\x89PNG\r\n\x1a\n";
  const struct {
    int Sheets, Pictures;
    bool Read;
  } cases[] = {{1, 10'000, true}, {2, 5'001, false}, {3, 4'000, false}, {1, 80'000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.Sheets) + " sheets of " + std::to_string(c.Pictures));
    const std::string path = Folder() + "placements.xlsx";
    WritePictureWorkbook(path, c.Sheets, c.Pictures, image);
    std::vector<ExcelSheet> sheets;
    std::string why;
    bool read = false;
    const std::size_t peak = PeakHeapGrowth([&] { read = ReadExcelSheets(path, sheets, &why); });
    ASSERT_EQ(read, c.Read) << Big5ToUtf8(why);
    if (c.Read) {
      ASSERT_EQ(sheets.size(), 1u);
      ASSERT_EQ(sheets[0].Pictures.size(), 10'000u);
      for (int i = 0; i < 10'000; ++i) {
        const ExcelPicture& picture = sheets[0].Pictures[static_cast<std::size_t>(i)];
        ASSERT_EQ(picture.Column, i % 16000 + 1) << i;
        ASSERT_EQ(picture.Width, 10.0) << i;
      }
    } else {
      EXPECT_EQ(why, "活頁簿放置圖片的地方 (每放一處都要另存一份圖片) 超過上限 10000 處。"_b5)
          << Big5ToUtf8(why);
      // The 80,000 places take 15 MB of markup.
      if (HeapMeasured()) {
        EXPECT_LT(peak, 8 * kMegabyte);
      }
    }
  }
}

}  // namespace
}  // namespace vyr::test
