#include "formats/spreadsheet/XlsContainer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formats/spreadsheet/SheetCsvText.h"
#include "formats/spreadsheet/SheetToCsv.h"
#include "print/office/LegacyExcelSheets.h"
#include "support/BiffWorkbook.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// The test workbook: header, FAT in sector 0 (file offset 512), directory in
// sector 1 (offset 1024), the Workbook stream after it.
constexpr std::size_t kFatAt = 512, kDirectoryAt = 1024, kEntrySize = 128;

class XlsContainerTest : public test::ProgramTest {};

// A damaged directory reached the BIFF library, which read a name of the
// length the entry gave past its 64 bytes; such a workbook is refused
// before the library sees it, by the CSV conversion and the Excel forms alike.
TEST_F(XlsContainerTest, ADamagedDirectoryIsRefusedBeforeTheWorkbookIsRead) {
  const std::string sound = test::BuildBiffWorkbook({{u"S", {{0, 0, test::BiffCell::Text, u"v", 0}}}});
  ASSERT_TRUE(XlsDirectoryIsSound(sound));
  const struct {
    const char* Name;
    std::function<void(std::string&)> Damage;
  } cases[] = {
      {"a name longer than its 64 bytes",
       [](std::string& b) {
         b[kDirectoryAt + kEntrySize + 64] = 0x00, b[kDirectoryAt + kEntrySize + 65] = 0x31;
       }},
      {"a directory sector that follows itself",
       [](std::string& b) { b[kFatAt + 4] = 1, b[kFatAt + 5] = 0; }},
      {"a directory outside the file", [](std::string& b) { b[0x30] = 0x7F; }},
      {"a cut-off file", [](std::string& b) { b.resize(kDirectoryAt); }},
      {"more FAT sectors than the file holds", [](std::string& b) { b[0x2C] = 0x7F; }},
  };
  for (const auto& c : cases) {
    std::string bytes = sound;
    c.Damage(bytes);
    EXPECT_FALSE(XlsDirectoryIsSound(bytes)) << c.Name;
    const std::string path = WriteFile("damaged.xls", bytes);
    std::string message;
    EXPECT_FALSE(ConvertSheetToCSV(path, "", Folder() + "out.csv", true, message)) << c.Name;
    EXPECT_EQ(message, spreadsheet::OpenWorkbookFailedMessage()) << c.Name;
    std::vector<ExcelSheet> sheets;
    EXPECT_FALSE(ReadLegacyExcelSheets(path, sheets)) << c.Name;
  }
}

// A LABEL whose text claims more characters than its record holds made the
// BIFF library copy past its record buffer; the library reads in a child
// process, so the workbook is refused and the program goes on. (Without the
// address sanitizer the over-read may pass unnoticed and give a text.)
TEST_F(XlsContainerTest, AWorkbookTheLibraryFaultsOnIsRefused) {
  std::string bytes = test::BuildBiffWorkbook({{u"S", {{0, 0, test::BiffCell::Text, u"LONGTEXT", 0}}}});
  const std::size_t text = bytes.find(std::string("L\0O\0N\0G\0", 8));
  ASSERT_NE(text, std::string::npos);
  bytes[text - 3] = '\xF0', bytes[text - 2] = '\xFF';  // the character count before the flags
  const std::string path = WriteFile("label.xls", bytes);
  std::string message;
  std::vector<ExcelSheet> sheets;
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_FALSE(ConvertSheetToCSV(path, "", Folder() + "out.csv", true, message));
  EXPECT_EQ(message, spreadsheet::OpenWorkbookFailedMessage());
  EXPECT_FALSE(ReadLegacyExcelSheets(path, sheets));
#else
  ConvertSheetToCSV(path, "", Folder() + "out.csv", true, message);
  ReadLegacyExcelSheets(path, sheets);
#endif
  // A sound workbook still reads after the refusals.
  const std::string sound =
      WriteFile("sound.xls", test::BuildBiffWorkbook({{u"S", {{1, 1, test::BiffCell::Number, {}, 2.5}}}}));
  ASSERT_TRUE(ReadLegacyExcelSheets(sound, sheets));
  ASSERT_EQ(sheets.size(), 1u);
  ASSERT_NE(sheets[0].Find(2, 2), nullptr);
  EXPECT_EQ(sheets[0].Find(2, 2)->Number, 2.5);
}

// Excel keeps a workbook under 4096 bytes in the mini stream; such a
// template gives its look as a larger one does, and a mini chain that runs
// in a loop gives none.
TEST_F(XlsContainerTest, ASmallWorkbookGivesItsLookFromTheMiniStream) {
  const auto word = [](unsigned value) {
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
  };
  // A bold 12-point font (number 6) in cell format 17.
  std::string font = word(240) + word(0) + word(0x7FFF) + word(700) + word(0) + std::string(4, '\0');
  font += std::string{5, '\0'} + "Arial";
  const std::string xf = word(6) + word(0) + word(0x0001) + std::string(14, '\0');
  const std::string globals = test::BiffRecord(0x0031, font) + test::BiffRecord(0x00E0, xf);
  std::string records =
      test::BiffRecord(0x007D, word(1) + word(1) + word(20 * 256) + word(15) + word(0) + word(0));
  records += test::BiffRecord(0x00E5, word(1) + word(0) + word(0) + word(0) + word(2));
  const std::vector<test::BiffSheet> sheets{
      {u"INV",
       {{0, 0, test::BiffCell::Text, u"Invoice", 0, 17}, {1, 1, test::BiffCell::Number, {}, 2.5}},
       records}};
  const std::string small = test::BuildSmallBiffWorkbook(sheets, globals);
  ASSERT_FALSE(small.empty());
  EXPECT_EQ(XlsWorkbookStream(small).substr(0, 2), std::string("\x09\x08", 2));  // BOF

  std::vector<ExcelSheet> read;
  ASSERT_TRUE(ReadLegacyExcelSheets(WriteFile("small.xls", small), read));
  ASSERT_EQ(read.size(), 1u);
  const ExcelSheet& sheet = read[0];
  ASSERT_NE(sheet.Find(1, 1), nullptr);
  EXPECT_EQ(sheet.Find(1, 1)->Text, "Invoice");
  EXPECT_TRUE(sheet.Find(1, 1)->Format.Bold);
  EXPECT_EQ(sheet.Find(1, 1)->Format.FontSize, 12);
  ASSERT_NE(sheet.Find(2, 2), nullptr);
  EXPECT_EQ(sheet.Find(2, 2)->Number, 2.5);
  EXPECT_EQ(sheet.Merges, (std::vector<ExcelMerge>{{1, 1, 1, 3}}));
  ASSERT_EQ(sheet.ColumnWidths.count(2), 1u);
  EXPECT_NEAR(sheet.ColumnWidths.at(2), 20, 0.01);

  // The mini FAT (sector 2, at 1536) sends the first mini sector back to itself.
  std::string looped = small;
  looped.replace(1536, 4, std::string(4, '\0'));
  EXPECT_TRUE(XlsDirectoryIsSound(looped));
  EXPECT_EQ(XlsWorkbookStream(looped), "");
}

}  // namespace
}  // namespace vyr
