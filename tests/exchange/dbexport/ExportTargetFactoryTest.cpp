// Targets by kind: file targets get their folder made, a folder that cannot
// be made and a kind without an engine are refused with a message.
#include "exchange/dbexport/ExportTargetFactory.h"

#include <gtest/gtest.h>

#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;

class ExportTargetFactoryTest : public ProgramTest {};

TEST_F(ExportTargetFactoryTest, FoldersAreMadeAndRefusalsSayWhy) {
  const std::vector<ExportFormatField> fields{{"NO", "A", 4, true, false, ""}};
  std::string error;
  ExportTargetRequest request{ExportTargetKind::Dbase, "", Folder() + "new/sub/OUT", fields, "F1", kTestNow};
  std::unique_ptr<ExportTarget> target = MakeExportTarget(request, error);
  ASSERT_NE(target, nullptr) << Big5ToUtf8(error);
  EXPECT_TRUE(FolderExists(Folder() + "new/sub/"));
  ASSERT_TRUE(target->Open(false));
  ASSERT_TRUE(target->Close());

  WriteFile("file", "x");
  request.Target = Folder() + "file/OUT";
  EXPECT_EQ(MakeExportTarget(request, error), nullptr);
  EXPECT_NE(error.find("此資料庫的資料夾不存在並且不可建立 !"_b5), std::string::npos);
  EXPECT_NE(error.find("F1"), std::string::npos);

  request.Kind = ExportTargetKind::MSSQL;
  request.Target = "T1";
  EXPECT_EQ(MakeExportTarget(request, error), nullptr);
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace vyr::test
