#include "edi/singlewindow/sender/ReplyFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

// Each rule of the dated input folders, in the order they are tried.
TEST(ReplyFoldersTest, InputNamesFindTheirMonth) {
  const struct {
    const char* Name;
    const char* Folder;
  } cases[] = {
      // a: between "_" and "T", any year.
      {"NX101_20190105T093000.xml", "/in/2019/01/"},
      // b: a marker and eight digits of date, within 2020 to 2040.
      {"X101-20240105093015.xml", "/in/2024/01/"},
      {"X10-20240205093015.xml", "/in/2024/02/"},
      {"ABCD_20240305093015", "/in/2024/03/"},
      {"ABCDEF.20240405093015", "/in/2024/04/"},
      {"X101-20500105093015.xml", "/in/"},
      // c, d: the partners' names.
      {"HVABCDEFGHIJ240105xyz", "/in/2024/01/"},
      {"RESTIABCDEFGHIJ240605xyz", "/in/2024/06/"},
      // e, f: fixed positions.
      {"ABCDEFGHIJ20240705", "/in/2024/07/"},
      {"ABCDEFGHIJKLMNO240805", "/in/2024/08/"},
      // g: the old names.
      {"ABCDE.123456789012", "/in/OldFile/"},
      {"ABCDE.12345678901", "/in/"},
      {"plain.xml", "/in/"},
  };
  for (const auto& c : cases) EXPECT_EQ(DatedInputFolder("/in", c.Name), c.Folder) << c.Name;
}

TEST(ReplyFoldersTest, OutputNamesFindTheirMonth) {
  EXPECT_EQ(DatedOutputFolder("/out/", "NX101.12345678202401051234.xml"), "/out/2024/01/");
  EXPECT_EQ(DatedOutputFolder("/out/", "NX101.12345678002401051234.xml"), "/out/2024/01/");
  EXPECT_EQ(DatedOutputFolder("/out/", "NX101.12345678201001051234.xml"), "/out/");
  EXPECT_EQ(DatedOutputFolder("/out/", "ABCDEFGHIJ20230315.xml"), "/out/2023/03/");
  EXPECT_EQ(DatedOutputFolder("/out/", "short.xml"), "/out/");
}

class ReplyFilingTest : public ProgramTest {};

// Files are found in their dated folder, made there on request, and filed
// there from the folder itself, at most the limit and one more.
TEST_F(ReplyFilingTest, FilesAreFiledByDate) {
  Global.XMLEDIInputPath = Folder() + "in/";
  fs::create_directories(FolderPath() / "in");
  const std::string name = "X101-20240105093015.xml";
  EXPECT_EQ(GetXMLEDIInputFilePath(name, false), Global.XMLEDIInputPath + name);
  EXPECT_EQ(GetXMLEDIInputFilePath(name, true), Global.XMLEDIInputPath + "2024/01/" + name);
  EXPECT_TRUE(fs::is_directory(FolderPath() / "in/2024/01"));
  WriteFile("in/2024/01/" + name, "x");
  EXPECT_EQ(GetXMLEDIInputFilePath(name, false), Global.XMLEDIInputPath + "2024/01/" + name);
  for (const char* file :
       {"X101-20240205093015.xml", "X101-20240305093015.xml", "X101-20240405093015.xml", "plain.xml"})
    WriteFile(std::string("in/") + file, "x");
  EXPECT_EQ(FileXMLEDIInputByDate(1), 2);
  EXPECT_EQ(FileXMLEDIInputByDate(0), 1);
  EXPECT_TRUE(LocalFileExists(Global.XMLEDIInputPath + "2024/04/X101-20240405093015.xml"));
  EXPECT_TRUE(LocalFileExists(Global.XMLEDIInputPath + "plain.xml"));
  Global.XMLEDIOutputPath = Folder() + "missing/";
  EXPECT_EQ(FileXMLEDIOutputByDate(0), 0);
}

}  // namespace
}  // namespace vyr::test
