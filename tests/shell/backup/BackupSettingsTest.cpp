// The backup folders of VYR.INI with the shared VYRNet.INI as a second pass,
// and the data-file folder pairs.
#include <gtest/gtest.h>

#include "common/Global.h"
#include "shell/backup/BackupSettings.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

// Writes small INI texts into the test folder, loads them through the backup settings functions
// and checks the merged result. Backup folders merge key by key, the shared file read after the
// own one, while folder pairs are replaced as a whole list. A section that names a folder or pair
// but has no DoIt line counts as switched on, which several expectations rest on.
class BackupSettingsTest : public ProgramTest {
 protected:
  std::string Ini(const std::string& name, const std::string& text) { return WriteFile(name, text); }
};

TEST_F(BackupSettingsTest, SharedFileOverridesOnlyTheKeysItHolds) {
  const std::string own = Ini("VYR.INI",
                              "[DBaseBackupPath]\r\nPath1=/b/one/ ; comment\r\nPath2=/b/two/\r\n"
                              "[DBTBackupPath]\r\nPath1=/t/one/\r\nDoIt=No\r\n");
  const std::string net = Ini("VYRNet.INI", "[DBaseBackupPath]\r\nPath2=/net/two/\r\nDoIt=no\r\n");
  BackupSettings s = LoadBackupSettings(own, net);
  // The text after the semicolon and the blank before it are not part of the folder.
  EXPECT_EQ(s.DBasePath1, "/b/one/");
  EXPECT_EQ(s.DBasePath2, "/net/two/");
  EXPECT_FALSE(s.DBaseDoIt);  // the shared file's DoIt wins
  EXPECT_EQ(s.DBTPath1, "/t/one/");
  // An explicit No holds even though Path1 names a folder.
  EXPECT_FALSE(s.DBTDoIt);
  // Neither file gives this folder, so the built-in default remains.
  EXPECT_EQ(s.SrcDatabasePath, "C:\\MySQL\\");

  // Without DoIt, the first pass turns it on when a folder is given.
  s = LoadBackupSettings(own, Folder() + "missing.ini");
  EXPECT_TRUE(s.DBaseDoIt);
}

TEST_F(BackupSettingsTest, SavedSettingsReadBack) {
  const std::string own = Ini("VYR.INI", "");
  BackupSettings s;
  // The leading blank and the missing end slash are deliberate: the folder must come back trimmed
  // and closed with a slash.
  s.SrcDatabasePath = " /srv/db";
  s.DBaseDoIt = true;
  s.DBasePath1 = "/b/one/";
  s.BackupJSON = "/json";
  s.DBTPath2 = "/t/two/";
  SaveBackupSettings(own, s);
  const BackupSettings back = LoadBackupSettings(own, {});
  EXPECT_EQ(back.SrcDatabasePath, "/srv/db/");
  EXPECT_EQ(back.BackupJSON, "/json/");
  EXPECT_TRUE(back.DBaseDoIt);
  EXPECT_FALSE(back.DBTDoIt);  // written "No" as the box stood
  EXPECT_EQ(back.DBTPath2, "/t/two/");
}

TEST_F(BackupSettingsTest, SharedPairsReplaceTheOwnPairs) {
  // The last line has no PathN key, so it must add no pair. Each good line becomes two list lines,
  // source first, then the indented target.
  const std::string own = Ini("VYR.INI",
                              "[DBDBackupPath]\r\nIncludeDir=No\r\nPath1=/d/a/ (N) ==> /e/a/\r\n"
                              "Path2=/d/b/ ==> /e/b/\r\nbroken ==> /x/\r\n");
  DataFolderPairs pairs = LoadDataFolderPairs(own, {});
  EXPECT_FALSE(pairs.IncludeDir);
  EXPECT_TRUE(pairs.DoIt);  // pairs listed, no DoIt line
  EXPECT_EQ(pairs.Lines, (std::vector<std::string>{"/d/a/ (N)", "  ==> /e/a/", "/d/b/", "  ==> /e/b/"}));

  const std::string net = Ini("VYRNet.INI", "[DBDBackupPath]\r\nDoIt=NO\r\nPath1=/n/c/ (Y) ==> /e/c/\r\n");
  pairs = LoadDataFolderPairs(own, net);
  EXPECT_FALSE(pairs.DoIt);
  // The shared file has no Path2, yet the own /d/b/ pair is gone too: the lists are not merged.
  EXPECT_EQ(pairs.Lines, (std::vector<std::string>{"/n/c/ (Y)", "  ==> /e/c/"}));
}

TEST_F(BackupSettingsTest, PairSuffixDecidesSubfoldersElseTheSwitch) {
  // Seven lines give three pairs, since the last source has no target line after it. The suffix is
  // cut from the source folder.
  const std::vector<std::string> lines{"/d/a/ (N)", "  ==> /e/a/", "/d/b/ (Y)", "  ==> /e/b/",
                                       "/d/c/",     "  ==> /e/c/", "/d/orphan/"};
  const auto pairs = ParseDataFolderPairs(lines, true);
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].Source, "/d/a/");
  EXPECT_FALSE(pairs[0].Subfolders);
  EXPECT_TRUE(pairs[1].Subfolders);
  EXPECT_TRUE(pairs[2].Subfolders);
  EXPECT_EQ(pairs[2].Target, "/e/c/");
  // The third pair has no suffix, so it follows the switch: true above, false here.
  EXPECT_FALSE(ParseDataFolderPairs(lines, false)[2].Subfolders);
}

TEST_F(BackupSettingsTest, DialogPairTextsRoundTrip) {
  const std::string own =
      Ini("VYR.INI", "[DBDBackupPath]\r\nDoIt=Yes\r\nPath1=/old/ ==> /x/\r\n[Other]\r\nA=1\r\n");
  ASSERT_TRUE(WriteDataFolderPairTexts(own, false, {"/d/a/ (N) ==> /e/a/", "/d/b/ ==> /e/b/"}));
  EXPECT_EQ(ReadDataFolderPairTexts(own),
            (std::vector<std::string>{"/d/a/ (N) ==> /e/a/", "/d/b/ ==> /e/b/"}));
  const DataFolderPairs pairs = LoadDataFolderPairs(own, {});
  EXPECT_FALSE(pairs.IncludeDir);
  EXPECT_TRUE(pairs.DoIt);  // DoIt went with the erased section; pairs turn it on

  // An empty list clears the old pairs, and with none left nothing turns DoIt on.
  ASSERT_TRUE(WriteDataFolderPairTexts(own, true, {}));
  EXPECT_TRUE(ReadDataFolderPairTexts(own).empty());
  EXPECT_FALSE(LoadDataFolderPairs(own, {}).DoIt);

  // With read-only settings the write reports failure and leaves the file as it was.
  Global.SettingsReadOnly = true;
  EXPECT_FALSE(WriteDataFolderPairTexts(own, true, {"/d/ ==> /e/"}));
  EXPECT_TRUE(ReadDataFolderPairTexts(own).empty());
}

}  // namespace
}  // namespace vyr::test
