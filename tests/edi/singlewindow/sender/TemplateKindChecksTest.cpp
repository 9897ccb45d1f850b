#include "edi/singlewindow/sender/TemplateKindChecks.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "edi/etrade/FieldMap.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// A quarantine data file of the sender's work folder with its X401 field
// map: header keys in the entries of their own numbers, item keys in body
// columns (F1 the row mark, F3 the inner quantity, F4 its unit).
class TemplateKindChecksTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("XNoMap2"));
    Global.WorkDataPath = Folder() + "work/";
    Global.WorkLibraryPath = Folder() + "lib/";
    for (const std::string& folder : {Global.WorkDataPath, Global.WorkLibraryPath})
      std::filesystem::create_directories(ToFsPath(folder));
    FindDatabase(Global.WorkDataPath)->CreateTable(datafile::EntryDefinition());
    TableDef body;
    body.Name = "eTrade";
    for (int i = 1; i <= 5; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 60);
    FindDatabase(Global.WorkDataPath)->CreateTable(body);
    Global.IEType = "E";
    const std::pair<int, std::string> refs[] = {
        {5, "E10005"}, {30, "E10030"}, {255, "X1"}, {290, "X3"}, {295, "X4"}};
    for (const auto& [key, ref] : refs) {
      FieldMapRow row;
      row.Mode = "X401";
      row.VYRNo = key;
      row.CName = key == 290 ? "內裝數量"_b5 : "欄位"_b5;
      row.FNo = ref;
      row.DType = "A";
      std::string error;
      ASSERT_TRUE(SaveFieldMapRow(row, 0, error)) << error;
    }
  }
  void Items(int count, const std::string& quantity) {
    Table table("eTrade", Global.WorkDataPath);
    table.Open();
    for (int i = 1; i <= count; ++i) {
      table.Append();
      table.FieldByName("F1").SetAsString(std::to_string(i));
      table.FieldByName("F3").SetAsString(quantity);
      table.Post();
    }
  }
  std::string Listing(bool& passed) {
    std::vector<std::string> lines;
    passed = CheckX401Data(Global.WorkDataPath, lines);
    std::string text;
    for (const std::string& line : lines) text += Big5ToUtf8(line) + "\n";
    return text;
  }
};

// The sender lists a template kind's findings as its own checks list theirs:
// errors first, the same finding on several items once with their range,
// and the counts of the summary line set from them.
TEST_F(TemplateKindChecksTest, QuarantineFindingsAreListedMergedOverItems) {
  ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, 10005, "40"));
  Items(3, "10");
  bool passed = true;
  const std::string text = Listing(passed);
  EXPECT_FALSE(passed);
  // The keys this field map does not place (160, 175, 177 and 330 of each
  // item) are required as well; the item finding comes once for the three.
  EXPECT_EQ(Global.LastDXCheckErrors, 8) << text;
  EXPECT_NE(text.find("[申請業務別] 為 40 或 60 時，此欄不可空白。"), std::string::npos) << text;
  EXPECT_NE(text.find("項次：1-3"), std::string::npos) << text;
  EXPECT_EQ(text.find("必須填入內裝數量單位 !"), text.rfind("必須填入內裝數量單位 !")) << text;
  EXPECT_EQ(text.rfind("    [錯誤]", 0), 0u) << text;
  // The findings table of the work folder is gone after the listing.
  EXPECT_FALSE(FindDatabase(Global.WorkDataPath)->TableExists("DXError"));
}

}  // namespace
}  // namespace vyr::test
