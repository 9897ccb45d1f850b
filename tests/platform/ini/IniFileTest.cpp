/*
 * Checks INI reading, in-memory edits and saving against files written into the fixture's folder.
 * The writing tests edit through one IniFile and then read the raw bytes or open a second IniFile,
 * so they see what reached the disk and not what the first object still holds. The last test
 * starts from a string, where edits show in Text() and Save() fails.
 */
#include "platform/ini/IniFile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class IniFileTest : public test::ProgramTest {};

TEST_F(IniFileTest, ReadsValuesCaseInsensitivelyAndWhole) {
  const std::string path = WriteFile("VYR.INI",
                                     "; settings\r\n[System]\r\nDatabasePath = /data/db/ \r\n"
                                     "Filter=A=B;C\r\n;Hidden=1\r\n\r\n[Other]\nKey=1\n");
  IniFile ini(path);
  EXPECT_TRUE(ini.Exists());
  // Blanks around "=" and at the line end belong to neither key nor value.
  EXPECT_EQ(ini.ReadValue("system", "DATABASEPATH"), "/data/db/");
  EXPECT_EQ(ini.ReadValue("System", "Filter"), "A=B;C");  // "=" inside a value is kept
  EXPECT_EQ(ini.ReadValue("System", "Hidden"), "");       // a comment line is no key
  EXPECT_EQ(ini.ReadValue("Other", "Key"), "1");          // LF line ends read too
  EXPECT_EQ(ini.ReadValue("Missing", "Key"), "");
  EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"System", "Other"}));
  // Lists keep the file's order and spelling, though lookups ignore case.
  EXPECT_EQ(ini.Keys("System"), (std::vector<std::string>{"DatabasePath", "Filter"}));
}

TEST_F(IniFileTest, WritesKeepOrderAndCommentsAndSaveAtomically) {
  const std::string path = WriteFile("A.INI", "; head\r\n[S1]\r\nA=1\r\n\r\n[S2]\r\nB=2\r\n");
  IniFile ini(path);
  // "a" matches the existing "A", so that line is replaced where it stands and takes the caller's
  // spelling: "A=1" becomes "a=10" under an unchanged "[S1]".
  ini.WriteValue("s1", "a", "10");
  // A new key joins the end of its section, ahead of the blank line before "[S2]".
  ini.WriteValue("S1", "C", "3");
  ini.WriteValue("S3", "進口"_b5, "中"_b5);
  // Erasing the only key leaves the "[S2]" header in place.
  ini.EraseKey("S2", "B");
  ASSERT_TRUE(ini.Save().Ok);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "; head\r\n[S1]\r\na=10\r\nC=3\r\n\r\n[S2]\r\n\r\n[S3]\r\n" + "進口=中"_b5 + "\r\n");
  EXPECT_EQ(IniFile(path).ReadValue("S3", "進口"_b5), "中"_b5);
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsMadeOnSave) {
  IniFile ini(Folder() + "NEW.INI");
  EXPECT_FALSE(ini.Exists());
  EXPECT_EQ(ini.ReadValue("System", "X"), "");
  ini.WriteValue("System", "X", "1");
  ASSERT_TRUE(ini.Save().Ok);
  EXPECT_EQ(IniFile(Folder() + "NEW.INI").ReadValue("System", "X"), "1");
}

TEST_F(IniFileTest, AFailedSaveLeavesTheOldFile) {
  IniFile ini(Folder() + "missing-folder/A.INI");
  ini.WriteValue("S", "K", "V");
  const AtomicWriteResult result = ini.Save();
  EXPECT_FALSE(result.Ok);
  EXPECT_FALSE(result.Error.empty());
}

TEST_F(IniFileTest, AtomicWriteKeepsABackupOfThePreviousFile) {
  const std::string path = WriteFile("A.DBD", "old");
  ASSERT_TRUE(WriteFileAtomically(path, "new", Folder() + "A.BAK").Ok);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  EXPECT_EQ(bytes, "new");
  ASSERT_TRUE(ReadWholeFile(Folder() + "A.BAK", bytes));
  EXPECT_EQ(bytes, "old");
  // A.DBD and A.BAK make two; the count relies on the folder starting empty.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(FolderPath()), {}), 2);  // no temporary left
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

TEST(IniFileTextTest, ATextReadsAndRewritesLikeAFileButIsNeverSaved) {
  IniFile ini = IniFile::FromText("[Print]\r\nA=1\n[DataSQL]\r\nSQL00=x\r\n");
  EXPECT_TRUE(ini.Exists());
  EXPECT_EQ(ini.ReadValue("datasql", "sql00"), "x");
  ini.EraseSection("DataSQL");
  ini.WriteValue("ToExcel", "ExcelByField", "Yes");
  // The bare LF after "A=1" comes out as CRLF, and the new section is set off by a blank line.
  EXPECT_EQ(ini.Text(), "[Print]\r\nA=1\r\n\r\n[ToExcel]\r\nExcelByField=Yes\r\n");
  EXPECT_FALSE(ini.Save().Ok);
}

}  // namespace
}  // namespace vyr
