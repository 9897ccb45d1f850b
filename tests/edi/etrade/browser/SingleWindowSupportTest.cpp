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

}  // namespace
}  // namespace vyr::test
