#include "editors/entry/dialogs/CheckResultViewer.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/files/TextFiles.h"
#include "editors/entry/dialogs/ui/ETradeViwerFrm.h"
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

// The path and an empty line go in front of the memo's lines and stay there:
// the second save writes two paths at the top.
TEST_F(CheckResultViewerTest, EachSavePutsThePathAboveTheMemosLines) {
  Global.LastETradeCheckLines = kFindings;
  std::string offered;
  const std::string path = Folder() + "1151213.TXT";
  InstallSaveDialog([&](const SaveDialogRequest& request) {
    offered = request.FileName;
    return SaveDialogAnswer(path);
  });
  TeTradeViwerFrm viewer(kCheckViewerFromHeader);
  auto* save = viewer.findChild<QPushButton*>("SaveBtn");
  auto* memo = viewer.findChild<QPlainTextEdit*>("ResultMemo");
  save->click();
  EXPECT_EQ(offered, "1151213.TXT");
  EXPECT_EQ(memo->document()->blockCount(), static_cast<int>(kFindings.size()) + 2);
  EXPECT_EQ(memo->document()->firstBlock().text().toStdString(), Big5ToUtf8(path));
  save->click();
  InstallSaveDialog(nullptr);
  std::vector<std::string> saved;
  ASSERT_TRUE(LoadTextLines(path, saved));
  std::vector<std::string> expected{path, "", path, ""};
  expected.insert(expected.end(), kFindings.begin(), kFindings.end());
  EXPECT_EQ(saved, expected);
  EXPECT_EQ(ui->Messages().back().Text, "已存至 ...\r\n" + Big5ToUtf8(path));
  // The check's own lines stay as the check left them.
  EXPECT_EQ(Global.LastETradeCheckLines, kFindings);
}

}  // namespace
}  // namespace vyr
