#include "edi/etrade/browser/SingleWindowSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

class SingleWindowSupportTest : public MainDatabaseTest {
 protected:
  void AddReply(const char* table, const char* msgId, const char* sno, const std::string& file) {
    Table rows(table);
    rows.Open();
    rows.Append();
    rows.FieldByName("MsgID").SetAsString(msgId);
    rows.FieldByName("SNo").SetAsString(sno);
    rows.FieldByName("XMLFileName").SetAsString(file);
    rows.Post();
  }
};

// The format-error notice's reply file is attached though its row keeps
// only the name (found in its dated input folder); a file named twice, a
// file gone and another message's file are not; missing tables are skipped.
TEST_F(SingleWindowSupportTest, ReplyFilesFoundInTheInputFolder) {
  Global.XMLEDIInputPath = Folder() + "in/";
  std::filesystem::create_directories(FolderPath() / "in/2024/01");
  for (const char* table : {"DX9031st", "DX3021st"}) db->CreateTable(*TableCatalogue().Find(table));
  const std::string notice = "NX903_20240105T093000.xml", inspection = "NX302_20240106T093000.xml";
  WriteFile("in/2024/01/" + notice, "x");
  WriteFile("in/" + inspection, "x");
  AddReply("DX9031st", "M", "1", notice);
  AddReply("DX9031st", "M", "2", notice);
  AddReply("DX3021st", "M", "1", inspection);
  AddReply("DX3021st", "M", "2", "gone.xml");
  AddReply("DX3021st", "other", "1", "NX302_other.xml");
  WriteFile("in/NX302_other.xml", "x");

  const std::vector<std::string> expected = {Global.XMLEDIInputPath + "2024/01/" + notice,
                                             Global.XMLEDIInputPath + inspection};
  std::vector<std::string> found = SingleWindowReplyFiles("M");
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, expected);
}

// A support request attaches the data file only while it exists, then the
// declared XML file from the XML output folder for a single-window message
// (from the data folder otherwise) and the reply files; a declared name
// that reaches out of its folder attaches nothing.
TEST_F(SingleWindowSupportTest, SupportFilesOfTheMessage) {
  Global.XMLEDIInputPath = Folder() + "in/";
  Global.XMLEDIOutputPath = Folder() + "out/";
  Global.WindowsPath = Folder();
  WriteFile("VYR.INI", "[System]\r\neTradeDataPath=" + Folder() + "data/\r\n");
  for (const char* folder : {"in", "out", "data"}) std::filesystem::create_directories(FolderPath() / folder);
  db->CreateTable(*TableCatalogue().Find("DX3021st"));
  WriteFile("in/NX302.xml", "x");
  AddReply("DX3021st", "M", "1", "NX302.xml");
  WriteFile("out/N301.xml", "x");
  WriteFile("data/X301.xml", "x");
  WriteFile("data/DECL.DBD", "x");
  WriteFile("secret.xml", "x");

  SendLogRow message;
  message.MsgID = "M";
  message.DBDFilePath = Folder() + "data";
  message.DBDFileName = "DECL";
  message.IsXMLEDI = "Y";
  message.XMLFileName = "N301.xml";
  EXPECT_EQ(SingleWindowSupportFiles(message),
            (std::vector<std::string>{Folder() + "data/DECL.DBD", Folder() + "out/N301.xml",
                                      Folder() + "in/NX302.xml"}));
  std::filesystem::remove(FolderPath() / "data" / "DECL.DBD");
  message.IsXMLEDI = "X";
  message.XMLFileName = "X301.xml";
  EXPECT_EQ(SingleWindowSupportFiles(message),
            (std::vector<std::string>{Folder() + "data/X301.xml", Folder() + "in/NX302.xml"}));
  message.XMLFileName = "../secret.xml";
  EXPECT_EQ(SingleWindowSupportFiles(message), (std::vector<std::string>{Folder() + "in/NX302.xml"}));
  EXPECT_EQ(DeclaredXmlFile("N301.xml"), Folder() + "out/N301.xml");
  EXPECT_EQ(DeclaredXmlFile("X301.xml"), Folder() + "data/X301.xml");
}

}  // namespace
}  // namespace vyr::test
