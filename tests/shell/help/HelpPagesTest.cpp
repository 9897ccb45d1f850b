/*
 * Checks how help pages are named, found, loaded, saved and reworded, using real files on disk.
 * The fixture points the program folder and the user's data home at places below the test's own
 * folder, so shipped pages, which Ship writes straight into the program folder, stay apart from
 * the pages SaveHelpPage writes for the user. Both locations must be set before a page function is
 * called, because the paths are built from them. The last test steps out of this arrangement and
 * reads the pages that lie beside the built executable.
 */
#include "shell/help/HelpPages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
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
    // The old value is copied into a string before setenv runs, since the pointer from getenv may
    // no longer be valid afterwards. If the variable was unset, keptHome_ stays empty, which tells
    // TearDown to remove it instead of setting it to an empty text.
    if (const char* home = std::getenv("XDG_DATA_HOME")) keptHome_ = home;
    setenv("XDG_DATA_HOME", (FolderPath() / "data").c_str(), 1);
    // The slash at the end is needed: page paths are made by plain joining, as in ProgramPath +
    // "Help/Help0007.RTF".
    Global.ProgramPath = Folder() + "program/";
    // An ofstream does not create folders, so without this step Ship would write nothing and
    // report no error.
    std::filesystem::create_directories(FolderPath() / "program" / "Help");
  }
  void TearDown() override {
    if (keptHome_)
      setenv("XDG_DATA_HOME", keptHome_->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    ProgramTest::TearDown();
  }
  // A page as the program ships it, in its own folder.
  static void Ship(int page, const std::string& text) {
    // The stream is a temporary, closed at the end of the statement, so the page is on disk when
    // Ship returns. Binary mode keeps the line ends as WriteRtf made them.
    std::ofstream(ToFsPath(Global.ProgramPath + "Help/Help" + ZeroPad4(page) + ".RTF"), std::ios::binary)
        << WriteRtf(Page(text));
  }
  // Gives "(missing)" for a file that cannot be read, so that a failed comparison tells a lost
  // page from an empty one. It takes a path, not a page number, and so goes around the lookup of
  // HelpPageFile.
  static std::string Text(const std::string& file) {
    std::string rtf;
    return ReadWholeFile(file, rtf) ? RichPlainText(ReadRtf(rtf)) : "(missing)";
  }
  std::optional<std::string> keptHome_;

  // Wraps the text in one paragraph with one run and leaves the font, colour and styles at their
  // defaults.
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
  // No page has been saved for the user here, so the name falls back to the program's folder. The
  // number is filled up with zeros to four digits: 0 gives Help0000.
  EXPECT_EQ(HelpPageFile(1302), Folder() + "program/Help/Help1302.RTF");
  EXPECT_EQ(HelpPageFile(0), Folder() + "program/Help/Help0000.RTF");
  EXPECT_EQ(UserHelpFolder(), Folder() + "data/vyr/Help/");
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
  // The topics are a flat list in tree order, so the parent is the nearest earlier entry with a
  // smaller Depth; siblings and their children are passed over. The walk relies on the topic lying
  // below the top level.
  while (topics[static_cast<std::size_t>(parent)].Depth >= topics[static_cast<std::size_t>(exchange)].Depth)
    --parent;
  EXPECT_EQ(std::string(topics[static_cast<std::size_t>(parent)].Caption), "輸入資料");
  // Index 0 is a real answer, the first topic, so a caller has to test for a negative result to
  // learn that no topic carries the page.
  EXPECT_EQ(FirstTopicOfPage(0), 0);
  EXPECT_EQ(FirstTopicOfPage(4242), -1);
}

TEST_F(HelpPagesTest, SavedPagesLoadBackAndMissingOnesAreEmpty) {
  RichDocument document;
  // Nothing was shipped or saved under this number, so loading reports false and the document
  // holds no paragraphs.
  EXPECT_FALSE(LoadHelpPage(1302, document));
  EXPECT_TRUE(document.Paragraphs.empty());
  ASSERT_TRUE(SaveHelpPage(1302, Page("資料備份"_b5)));
  ASSERT_TRUE(LoadHelpPage(1302, document));
  EXPECT_EQ(RichPlainText(document), "資料備份"_b5);
}

// The program folder is read only: a saved page goes to the user's folder and
// is read from there before the program's own.
TEST_F(HelpPagesTest, ASavedPageLivesInTheUsersFolderAndHidesTheProgramsOwn) {
  Ship(1213, "shipped");
  RichDocument document;
  ASSERT_TRUE(LoadHelpPage(1213, document));
  EXPECT_EQ(RichPlainText(document), "shipped");
  ASSERT_TRUE(SaveHelpPage(1213, Page("edited")));
  // The same function that names the program's file for an unsaved page names the user's file once
  // one has been saved.
  EXPECT_EQ(HelpPageFile(1213), UserHelpFolder() + "Help1213.RTF");
  ASSERT_TRUE(LoadHelpPage(1213, document));
  EXPECT_EQ(RichPlainText(document), "edited");
  // Reads the shipped file by its path, because LoadHelpPage would now return the user's copy.
  EXPECT_EQ(Text(Global.ProgramPath + "Help/Help1213.RTF"), "shipped");
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(HelpPagesTest, AChangedPageIsSavedOnlyWithTheRightToEditHelp) {
  Global.CanHelp = true;
  // The reply has to be set before the call, since the question is asked and answered inside it.
  ui->Answer(mrYes);
  EXPECT_TRUE(ConfirmSaveHelpChanges());
  ui->Answer(mrNo);
  EXPECT_FALSE(ConfirmSaveHelpChanges());
  EXPECT_EQ(ui->Texts().back(), "這份資料已被更改，要存檔嗎 ?");
  Global.CanHelp = false;
  // A refusal for lack of the right and an answer of No both return false; just the text shown to
  // the user tells them apart.
  EXPECT_FALSE(ConfirmSaveHelpChanges());
  EXPECT_EQ(ui->Texts().back(), "你沒有更改說明檔的權限，\r\n已被更改的資料不被存檔。");
}

TEST_F(HelpPagesTest, EveryPageCanTakeTheMainlandWording) {
  Global.LocaleCountryCode = "886";
  EXPECT_FALSE(HelpConversionOffered());
  Global.LocaleCountryCode = "86";
  EXPECT_TRUE(HelpConversionOffered());
  // The three pages cover the possible places: page 1 is only shipped, page 2 is shipped and also
  // saved by the user, page 3 is only saved by the user.
  Ship(1, "存檔的檔案"_b5);
  Ship(2, "shipped"_b5);
  ASSERT_TRUE(SaveHelpPage(2, Page("plain"_b5)));
  ASSERT_TRUE(SaveHelpPage(3, Page("存檔"_b5)));
  ui->Answer(mrCancel);
  EXPECT_FALSE(LocalizeAllHelpPages());
  ui->Answer(mrYes);
  EXPECT_TRUE(LocalizeAllHelpPages());
  RichDocument document;
  ASSERT_TRUE(LoadHelpPage(1, document));
  EXPECT_NE(RichPlainText(document), "存檔的檔案"_b5) << "mainland terms";
  EXPECT_EQ(HelpPageFile(1), UserHelpFolder() + "Help0001.RTF");
  EXPECT_EQ(Text(Global.ProgramPath + "Help/Help0001.RTF"), "存檔的檔案"_b5)
      << "the program's own page stays";
  ASSERT_TRUE(LoadHelpPage(2, document));
  // "plain" holds nothing to reword, so it comes back unchanged, and the exact match proves which
  // of the two copies was used.
  EXPECT_EQ(RichPlainText(document), "plain") << "the user's page, not the shipped one";
  ASSERT_TRUE(LoadHelpPage(3, document));
  EXPECT_NE(RichPlainText(document), "存檔"_b5) << "a page only the user has";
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
    // A \' left in the plain text would mean that the reader took an escaped byte for ordinary
    // characters.
    EXPECT_EQ(text.find("\\'"), std::string::npos) << entry.path();
    if (entry.path().filename() == "Help1213.RTF") {
      EXPECT_NE(text.find("通行密碼"), std::string::npos);
    }
    ++pages;
  }
  // Guards against a folder with too few pages: with no entries the loop would check nothing and
  // the test would pass.
  EXPECT_GE(pages, 3);
}

}  // namespace
}  // namespace vyr
