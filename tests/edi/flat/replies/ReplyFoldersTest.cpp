/*
 * Builds a small tree of reply folders on disk and checks which in-house folders are found, which
 * of their files are handed to the reader and in what order, and how the results are summed and
 * the scan stopped.
 */
#include "edi/flat/replies/ReplyFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class InHouseFoldersTest : public test::ProgramTest {};

TEST_F(InHouseFoldersTest, ReadsTheReplyFilesOfEveryInHouseFolderInMaskOrder) {
  // The stored folder names "InHouse"; on disk it is "inhouse".
  std::filesystem::create_directories(FolderPath() / "edi1" / "inhouse" / "SUB.EDI");
  std::filesystem::create_directories(FolderPath() / "edi2" / "InHouse");
  for (const char* name : {"edi1/inhouse/b.edi", "edi1/inhouse/A.BM1", "edi1/inhouse/c.txt",
                           "edi1/inhouse/D.BMX", "edi1/inhouse/E.BM12", "edi2/InHouse/F.EDI"})
    WriteFile(name);
  // The empty and the missing path give no folder. The first path lacks its closing slash and the
  // last differs in case from edi2, yet both results come back as spelled on disk.
  Global.EDIPaths = {Folder() + "edi1", "", Folder() + "missing/", Folder() + "EDI2/"};
  const std::string one = Folder() + "edi1/inhouse/";
  const std::string two = Folder() + "edi2/InHouse/";
  EXPECT_EQ(ReplyInHouseFolders(), (std::vector<std::string>{one, two}));

  std::vector<std::string> read;
  ReplyReadReport report;
  const int total = ReadReplyFolders(
      [&](const std::string& file, ReplyReadReport&) {
        read.push_back(file);
        return 2;
      },
      report);
  // The .BM files come before b.edi because the masks set the order. E.BM12, c.txt and the
  // directory SUB.EDI are left out.
  EXPECT_EQ(read, (std::vector<std::string>{one + "A.BM1", one + "D.BMX", one + "b.edi", two + "F.EDI"}));
  // Four files at 2 from each call make 8.
  EXPECT_EQ(total, 8);

  // The form that runs the scan may stop it after any file.
  read.clear();
  ReadReplyFolders(
      [&](const std::string& file, ReplyReadReport&) {
        read.push_back(file);
        return 0;
      },
      report, [](const std::string&) { return false; });
  EXPECT_EQ(read.size(), 1u);
}

}  // namespace
}  // namespace vyr
