/*
 * Checks the helpers for paths, file existence, and the clearing, copying and deleting of files,
 * using real files in the test's own folder. Several results depend on global settings as well as
 * on the arguments: the customer FTP prefix hides files from the existence check, the work data
 * path decides whether clearing a folder also closes the shared tables, and the network folder
 * says where a lock file is deleted. The tests therefore change a setting between two calls and
 * compare the results.
 */
#include "common/files/FileHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;
using namespace literals;

class FileHelpersTest : public test::ProgramTest {};

// Surrounding blanks are trimmed and a delimiter is added only if absent. An empty path stays
// empty, so it does not turn into the root folder, but a path of blanks does become "/".
TEST_F(FileHelpersTest, AddPathBackslash) {
  EXPECT_EQ(AddPathBackslash("/work"), "/work/");
  EXPECT_EQ(AddPathBackslash(" /work/ "), "/work/");
  EXPECT_EQ(AddPathBackslash(""), "");
  EXPECT_EQ(AddPathBackslash("   "), "/");
}

TEST_F(FileHelpersTest, LocalFileExistsNeverLooksAtCustomerFtpPaths) {
  const std::string file = WriteFile("A.DBD");
  EXPECT_TRUE(LocalFileExists(file));
  EXPECT_FALSE(LocalFileExists(Folder() + "missing"));
  EXPECT_FALSE(LocalFileExists(Folder()));  // a folder is not a file

  // A file that exists on disk but lies under the customer FTP prefix (the
  // prefix is compared with the path's head upper-cased).
  fs::create_directories(FolderPath() / "ftp");
  const std::string ftpFile = WriteFile("ftp/x");
  EXPECT_TRUE(LocalFileExists(ftpFile));
  Global.CustomerFTP = Big5UpperCase(Folder() + "ftp/");
  EXPECT_FALSE(LocalFileExists(ftpFile));
  EXPECT_TRUE(LocalFileExists(file));
}

TEST_F(FileHelpersTest, CustomerFtpPrefixIsMatchedCaseInsensitively) {
  // A file that is on disk under a lower-case folder whose Chinese name has
  // a trail byte that is a lower-case letter (帶 is B1 61).
  const std::string head = Folder() + "ftp帶"_b5;
  fs::create_directories(ToFsPath(head));
  const std::string file = WriteFile("ftp帶/x"_b5);
  // An empty prefix must hide nothing, although every path begins with it. A prefix as long as the
  // path still matches; one character more no longer does. Upper-casing byte by byte would turn
  // the trail byte 61 into 41, another character, and the second prefix would miss the file.
  const struct {
    std::string Prefix;
    bool Exists;
  } cases[] = {
      {"", true},
      {Big5UpperCase(Folder()) + "FTP帶"_b5, false},
      {Big5UpperCase(Folder()) + "FTP", false},
      {Big5UpperCase(file), false},
      {Big5UpperCase(file) + "Y", true},
      {"FTP://", true},
  };
  for (const auto& c : cases) {
    Global.CustomerFTP = c.Prefix;
    EXPECT_EQ(LocalFileExists(file), c.Exists) << c.Prefix;
  }
}

TEST_F(FileHelpersTest, ClearWorkFolderDeletesTableFilesOnly) {
  // The last extension alone does not decide: A.DB.TXT goes while README.TXT stays. Nor is it
  // enough to begin with .DB, since A.DBD must survive. Work.db-wal shows that case is ignored.
  const char* deleted[] = {"ITEM.DB", "ITEM.PX",  "ENTRY.MB",    "ENTRYPARAM.BIN",
                           "X.~DBD",  "A.DB.TXT", "Work.db-wal", "DataName.SYS"};
  const char* kept[] = {"A.DBD", "B.DBT", "C.DBL", "README.TXT"};
  for (const char* name : deleted) WriteFile(name);
  for (const char* name : kept) WriteFile(name);
  // A folder is kept even if its name matches.
  fs::create_directories(FolderPath() / "sub.DB");
  ClearWorkFolder(Folder());
  for (const char* name : deleted) EXPECT_FALSE(fs::exists(FolderPath() / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(fs::exists(FolderPath() / name)) << name;
  EXPECT_TRUE(fs::exists(FolderPath() / "sub.DB"));
  ClearWorkFolder(Folder() + "missing/");  // nothing happens
}

TEST_F(FileHelpersTest, ClearingTheWorkDataFolderClosesTheSharedTables) {
  int closed = 0;
  // The callbacks refer to the local counter, so both slots must be emptied before the test
  // returns; the second ClearWorkFolder does that by running each callback once.
  SetSharedEditorDataset(0, [&] { ++closed; });
  SetSharedEditorDataset(2, [&] { ++closed; });
  // While the work data lies elsewhere, clearing this folder must leave the shared tables open.
  Global.WorkDataPath = Folder() + "other/";
  fs::create_directories(FolderPath() / "other");
  ClearWorkFolder(Folder());
  EXPECT_EQ(closed, 0);
  Global.WorkDataPath = Folder();
  ClearWorkFolder(Folder());
  EXPECT_EQ(closed, 2);
  CloseSharedTables();  // the slots are empty now
  EXPECT_EQ(closed, 2);
}

TEST_F(FileHelpersTest, DeleteAndCopyFilesOfFolder) {
  WriteFile("a.txt", "one");
  WriteFile("b.txt", "two");
  fs::create_directories(FolderPath() / "sub");
  WriteFile("sub/c.txt");
  fs::create_directories(FolderPath() / "copy");
  WriteFile("copy/a.txt", "old");
  // Only files directly in the folder are copied. The target lies inside the source here, and
  // neither it nor "sub" is copied along.
  CopyFilesOfFolder(Folder(), Folder() + "copy/");
  EXPECT_EQ(fs::file_size(FolderPath() / "copy" / "a.txt"), 3u);
  EXPECT_TRUE(fs::exists(FolderPath() / "copy" / "b.txt"));
  EXPECT_FALSE(fs::exists(FolderPath() / "copy" / "sub"));

  const std::string readOnly = WriteFile("r.txt");
  // Leaves the file without write permission, which must not keep DeleteFolderFiles from removing
  // it.
  fs::permissions(FolderPath() / "r.txt", fs::perms::owner_read);
  DeleteFolderFiles(Folder());
  EXPECT_FALSE(fs::exists(FolderPath() / "a.txt"));
  EXPECT_FALSE(LocalFileExists(readOnly));
  EXPECT_TRUE(fs::exists(FolderPath() / "sub" / "c.txt"));
  DeleteFolderFiles(Folder() + "missing/");
}

TEST_F(FileHelpersTest, DeleteNetDirFile) {
  WriteFile("PARADOX.LCK");
  DeleteNetDirFile("PARADOX.LCK");  // no network folder set: nothing
  EXPECT_TRUE(fs::exists(FolderPath() / "PARADOX.LCK"));
  // The name is now looked up in this folder, so the same call deletes the file.
  Global.NetFileDir = Folder();
  DeleteNetDirFile("PARADOX.LCK");
  EXPECT_FALSE(fs::exists(FolderPath() / "PARADOX.LCK"));
}

}  // namespace
}  // namespace vyr
