#include "shell/help/HelpPages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/help/HelpTopics.h"
#include "support/ProgramPath.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class HelpPagesTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.ProgramPath = Folder();
    std::filesystem::create_directories(FolderPath() / "Help");
  }
  static RichDocument Page(const std::string& text) {
    RichRun run;
    run.Text = text;
    RichParagraph paragraph;
    paragraph.Runs.push_back(run);
    RichDocument document;
    document.Paragraphs.push_back(paragraph);
    return document;
  }
};

TEST_F(HelpPagesTest, PagesAreNamedByTheirFourDigitNumber) {
  EXPECT_EQ(HelpPageFile(1302), Folder() + "Help/Help1302.RTF");
  EXPECT_EQ(HelpPageFile(0), Folder() + "Help/Help0000.RTF");
  EXPECT_EQ(HelpPageLabel(7), "(Help0007)");
  EXPECT_EQ(HelpPrintTitle(1213), "VYR Help1213");
}

TEST_F(HelpPagesTest, TheFirstTopicOfAPageInTreeOrder) {
  const auto& topics = HelpTopics();
  const int exchange = FirstTopicOfPage(1103);
  ASSERT_GE(exchange, 0);
  EXPECT_EQ(std::string(topics[static_cast<std::size_t>(exchange)].Caption), "匯率資料庫");
  // Its parent is the first node above it one level up: "輸入資料".
  int parent = exchange;
  while (topics[static_cast<std::size_t>(parent)].Depth >= topics[static_cast<std::size_t>(exchange)].Depth)
    --parent;
  EXPECT_EQ(std::string(topics[static_cast<std::size_t>(parent)].Caption), "輸入資料");
  EXPECT_EQ(FirstTopicOfPage(0), 0);
  EXPECT_EQ(FirstTopicOfPage(4242), -1);
}

TEST_F(HelpPagesTest, SavedPagesLoadBackAndMissingOnesAreEmpty) {
  RichDocument document;
  EXPECT_FALSE(LoadHelpPage(1302, document));
  EXPECT_TRUE(document.Paragraphs.empty());
  ASSERT_TRUE(SaveHelpPage(1302, Page("資料備份"_b5)));
  ASSERT_TRUE(LoadHelpPage(1302, document));
  EXPECT_EQ(RichPlainText(document), "資料備份"_b5);
}

TEST_F(HelpPagesTest, AChangedPageIsSavedOnlyWithTheRightToEditHelp) {
  Global.CanHelp = true;
  ui->Answer(mrYes);
  EXPECT_TRUE(ConfirmSaveHelpChanges());
  ui->Answer(mrNo);
  EXPECT_FALSE(ConfirmSaveHelpChanges());
  EXPECT_EQ(ui->Texts().back(), "這份資料已被更改，要存檔嗎 ?");
  Global.CanHelp = false;
  EXPECT_FALSE(ConfirmSaveHelpChanges());
  EXPECT_EQ(ui->Texts().back(), "你沒有更改說明檔的權限，\r\n已被更改的資料不被存檔。");
}

TEST_F(HelpPagesTest, EveryPageCanTakeTheMainlandWording) {
  Global.LocaleCountryCode = "886";
  EXPECT_FALSE(HelpConversionOffered());
  Global.LocaleCountryCode = "86";
  EXPECT_TRUE(HelpConversionOffered());
  ASSERT_TRUE(SaveHelpPage(1, Page("存檔的檔案"_b5)));
  ASSERT_TRUE(SaveHelpPage(2, Page("plain"_b5)));
  ui->Answer(mrCancel);
  EXPECT_FALSE(LocalizeAllHelpPages());
  ui->Answer(mrYes);
  EXPECT_TRUE(LocalizeAllHelpPages());
  RichDocument document;
  ASSERT_TRUE(LoadHelpPage(1, document));
  EXPECT_NE(RichPlainText(document), "存檔的檔案"_b5) << "mainland terms";
  ASSERT_TRUE(LoadHelpPage(2, document));
  EXPECT_EQ(RichPlainText(document), "plain");
}

TEST_F(HelpPagesTest, TheProgramsOwnPagesRead) {
  const std::filesystem::path shipped = std::filesystem::path(VYR_EXECUTABLE).parent_path() / "Help";
  int pages = 0;
  for (const auto& entry : std::filesystem::directory_iterator(shipped)) {
    std::string rtf;
    ASSERT_TRUE(ReadWholeFile(FromFsPath(entry.path()), rtf));
    const RichDocument document = ReadRtf(rtf);
    EXPECT_GE(document.Paragraphs.size(), 3u) << entry.path();
    const std::string text = Big5ToUtf8(RichPlainText(document));
    EXPECT_EQ(text.find("\\'"), std::string::npos) << entry.path();
    if (entry.path().filename() == "Help1213.RTF") {
      EXPECT_NE(text.find("通行密碼"), std::string::npos);
    }
    ++pages;
  }
  EXPECT_GE(pages, 3);
}

}  // namespace
}  // namespace vyr
