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

}  // namespace
}  // namespace vyr
