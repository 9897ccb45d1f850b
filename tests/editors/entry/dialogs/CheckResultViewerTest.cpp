#include "editors/entry/dialogs/CheckResultViewer.h"

#include <gtest/gtest.h>

#include "common/files/TextFiles.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

const std::vector<std::string> kFindings{"檢查開始"_b5, "[錯誤] 稅則錯誤 (報單;第3項;CCCode)"_b5, "  說明"_b5,
                                         "[警告] 報單號碼 (報單;E10010;AB)"_b5, "檢查結束"_b5};

class CheckResultViewerTest : public test::ProgramTest {};

TEST_F(CheckResultViewerTest, AFindingLeadsToItsItemOrHeaderEntry) {
  // A line below a finding belongs to it.
  DXSenderOutcome item = CheckResultJump(kFindings, 2, kCheckViewerFromItems);
  EXPECT_EQ(item.ModalResult, mrYes);
  EXPECT_EQ(item.JumpItemNo, 3);
  EXPECT_EQ(item.JumpEntryNo, 0);
  EXPECT_EQ(item.JumpFieldRef, "CCCode");
  EXPECT_EQ(item.JumpMode, "報單"_b5);
  DXSenderOutcome header = CheckResultJump(kFindings, 3, kCheckViewerFromHeader);
  EXPECT_EQ(header.ModalResult, mrYes);
  EXPECT_EQ(header.JumpEntryNo, 10010);
  EXPECT_EQ(header.JumpItemNo, 0);
  // Above every finding, or from a viewer that may not jump: nowhere.
  EXPECT_EQ(CheckResultJump(kFindings, 0, kCheckViewerFromMainWindow).ModalResult, 0);
  EXPECT_EQ(CheckResultJump(kFindings, 3, kCheckViewerNoJump).ModalResult, 0);
}

TEST_F(CheckResultViewerTest, EverySaveWritesThePathOnceAboveTheLines) {
  EXPECT_EQ(CheckResultFileName(test::kTestNow), "1151213.TXT");
  const std::string path = Folder() + "1151213.TXT";
  for (int save = 0; save < 2; ++save) {
    ASSERT_TRUE(SaveCheckResultLines(path, kFindings));
    std::vector<std::string> saved;
    ASSERT_TRUE(LoadTextLines(path, saved));
    EXPECT_EQ(saved, CheckResultFileLines(path, kFindings));
    ASSERT_EQ(saved.size(), kFindings.size() + 2);
    EXPECT_EQ(saved[0], path);
    EXPECT_EQ(saved[1], "");
  }
  EXPECT_EQ(ui->Messages().back().Text, "已存至 ...\r\n" + Big5ToUtf8(path));
}

}  // namespace
}  // namespace vyr
