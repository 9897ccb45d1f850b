#include "edi/etrade/browser/ReplyXmlFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

class ReplyXmlFilesTest : public ProgramTest {};

// A reply's XML file: the full path kept with it, the folder named with it,
// else the XML input folder's dated copy; the path tried last when none is
// there, nothing for no name.
TEST_F(ReplyXmlFilesTest, KeptPathThenFolderThenInputFolder) {
  Global.XMLEDIInputPath = Folder() + "in/";
  for (const char* folder : {"in/2024/01", "kept"})
    std::filesystem::create_directories(FolderPath() / folder);
  const std::string dated = "NX102_20240105T093000.xml";
  WriteFile("in/2024/01/" + dated, "x");
  WriteFile("kept/" + dated, "x");
  WriteFile("kept/other.xml", "x");

  EXPECT_EQ(ReplyXmlFilePath("", "", false), "");
  EXPECT_EQ(ReplyXmlFilePath("", Folder() + "kept/other.xml", true), Folder() + "kept/other.xml");
  EXPECT_EQ(ReplyXmlFilePath(Folder() + "kept", dated, false), Folder() + "kept/" + dated);
  EXPECT_EQ(ReplyXmlFilePath(Folder() + "moved/", dated, false), Global.XMLEDIInputPath + "2024/01/" + dated);
  EXPECT_EQ(ReplyXmlFilePath("", dated, false), Global.XMLEDIInputPath + "2024/01/" + dated);
  EXPECT_EQ(ReplyXmlFilePath(Folder() + "moved/", "gone.xml", false), Folder() + "moved/gone.xml");
}

}  // namespace
}  // namespace vyr::test
