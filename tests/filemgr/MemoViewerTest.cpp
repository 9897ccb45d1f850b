#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "common/Global.h"
#include "common/SaveDialog.h"
#include "common/search/SearchResults.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "print/dialogs/ui/ShowMemoFrm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class MemoViewerTest : public test::ProgramTest {};

int PrintedLines(const ReportDocument& document, const std::string& prefix) {
  int count = 0;
  for (const ReportPage& page : document.Pages)
    for (const PageItem& item : page.Items)
      if (item.Kind == PageItemKind::Text && item.Text.rfind(prefix, 0) == 0) ++count;
  return count;
}

TEST_F(MemoViewerTest, ALongMemoPrintsWholeWithItsHeadingOnce) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 300; ++i) lines.push_back("line " + std::to_string(i) + " 許可"_b5);
  TShowMemoFrm form;
  form.Title = "搜尋結果"_b5;
  form.SetLines(lines);
  EXPECT_EQ(form.Lines(), lines);
  const ReportDocument first = form.PrintDocument();
  EXPECT_GT(first.Pages.size(), 3u);
  EXPECT_EQ(PrintedLines(first, "line "), 300);
  EXPECT_EQ(PrintedLines(first, "搜尋結果"_b5), 1);
  // Printing again neither adds the heading to the viewer nor prints it twice.
  const ReportDocument second = form.PrintDocument();
  EXPECT_EQ(PrintedLines(second, "搜尋結果"_b5), 1);
  EXPECT_EQ(form.Lines().size(), 300u);

  TShowMemoFrm empty;
  const ReportDocument blank = empty.PrintDocument();
  EXPECT_EQ(blank.Pages.size(), 1u);
  EXPECT_EQ(PrintedLines(blank, "顯示筆記資料"_b5), 1);
}

TEST_F(MemoViewerTest, SavesItsLinesAsTheyAreShown) {
  const std::string file = Folder() + "memo.TXT";
  InstallSaveDialog([&](const SaveDialogRequest&) { return file; });
  TShowMemoFrm form;
  form.SetLines({"A", "許功能"_b5});
  form.SaveBitBtnClick();
  InstallSaveDialog(nullptr);
  std::string saved;
  ASSERT_TRUE(ReadWholeFile(file, saved));
  EXPECT_EQ(saved.substr(0, saved.find_last_not_of("\r\n") + 1), "A\r\n許功能"_b5);
}

TEST_F(MemoViewerTest, F1OpensItsHelpPageAndOneSizeAloneIsTaken) {
  std::vector<int> pages;
  InstallHelpPageHook([&](int page) { pages.push_back(page); });
  TShowMemoFrm form;
  form.FormWidth = 500;
  form.show();
  EXPECT_EQ(form.width(), 500);
  EXPECT_EQ(form.height(), 547);
  QTest::keyClick(&form, Qt::Key_F1);
  InstallHelpPageHook(nullptr);
  EXPECT_EQ(pages, std::vector<int>{1301});
}

}  // namespace
}  // namespace vyr
