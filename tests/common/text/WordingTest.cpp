/*
 * Checks the wording put before the user: terms changed for mainland mode, refusals, file filter
 * entries, the sort clause of the file registry, and the question asked when the folder to save in
 * is gone. Mainland mode is switched on through Global.LocaleCountryCode before the call. The save
 * cases also set the reply of the message box, and where needed a dialog function, beforehand,
 * then read the recorded message and request. Inputs are mostly Big5, the recorded messages UTF-8.
 */
#include "common/text/Wording.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/text/MainlandText.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class WordingTest : public test::ProgramTest {
 protected:
  // Both hooks are installed outside the fixture object and would outlast the test. Some dialog
  // functions refer to locals of their test, so they must not be called by a later one.
  void TearDown() override {
    InstallSaveDialog(nullptr);
    InstallMainlandConversion(nullptr);
    test::ProgramTest::TearDown();
  }
  void Mainland() { Global.LocaleCountryCode = "86"; }
};

TEST_F(WordingTest, OutsideMainlandModeTheTextIsUnchanged) {
  const std::string text = "列印檔案到印表機 \xA1"_b5;
  EXPECT_EQ(LocalizeWording(text), text);
}

TEST_F(WordingTest, MainlandTermsInOrder) {
  Mainland();
  // Only the terms change here; the characters stay traditional. Blanks inside a term are kept, so
  // three blanks between its two characters remain three. The fifth case replaces four terms in
  // one sentence.
  const std::pair<const char*, const char*> cases[] = {
      {"列   印", "打   印"},
      {"列  印", "打  印"},
      {"資料夾", "文件夾"},
      {"存檔案", "保存案"},  // 存檔 is replaced before 檔案
      {"請設定預設的印表機路徑", "請配置默認的打印機文件夾"},
      {"資料庫伺服器的目錄", "數據庫服務器的文件夾"},
      {"登入後更新軟體", "登錄後升級軟件"},
      {"內 容", "屬 性"},
      {"ABC", "ABC"},
  };
  // The _b5 suffix works on literals only, so the table's texts are converted while the test runs.
  for (const auto& [taiwan, mainland] : cases)
    EXPECT_EQ(LocalizeWording(Utf8ToBig5(taiwan)), Utf8ToBig5(mainland)) << mainland;
}

TEST_F(WordingTest, AnUnavailableCommandSaysWhy) {
  EXPECT_EQ(CommandUnavailableText("列印表單"_b5, false), "「列印表單」尚未提供，目前不能使用。"_b5);
  // Without a name the sentence says "this function" and leaves out the brackets. The second
  // argument chooses between "not provided yet" and "no permission".
  EXPECT_EQ(CommandUnavailableText("", false), "這個功能尚未提供，目前不能使用。"_b5);
  EXPECT_EQ(CommandUnavailableText("資料庫維護"_b5, true), "沒有使用「資料庫維護」的權限 !"_b5);
}

TEST_F(WordingTest, FileFilterEntries) {
  // This name, once its blanks are trimmed, already says text file, so the entry does not put it
  // in front of the type again as the next one does.
  EXPECT_EQ(MakeFileFilterEntry(" 文字檔 "_b5, "*.TXT", "TXT"), "文字資料檔 [*.TXT]|*.TXT"_b5);
  EXPECT_EQ(MakeFileFilterEntry("報單"_b5, "*.TXT", "TXT"), "報單的文字資料檔 [*.TXT]|*.TXT"_b5);
  EXPECT_EQ(MakeFileFilterEntry("報單"_b5, "*.CSV", "CSV"), "報單的 CSV 資料檔 [*.CSV]|*.CSV"_b5);
  EXPECT_EQ(MakeFileFilterEntry("報單"_b5, "*.XLS", "XLS"), "報單的 MS Excel 資料檔 [*.XLS]|*.XLS"_b5);
  EXPECT_EQ(MakeFileFilterEntry("報單"_b5, "*.DAT", "DAT"), "報單的 DAT 資料檔 [*.DAT]|*.DAT"_b5);
  // An extension of * or an empty one names no type, so both give the plain wording for a data
  // file.
  EXPECT_EQ(MakeFileFilterEntry("報單"_b5, "*.*", "*"), "報單的資料檔 [*.*]|*.*"_b5);
  EXPECT_EQ(MakeFileFilterEntry("報單"_b5, "*.*", ""), "報單的資料檔 [*.*]|*.*"_b5);
}

TEST_F(WordingTest, FileRegistryOrder) {
  struct Case {
    int mode;
    const char* column;
    std::uint32_t state;
    const char* clause;
  };
  // The reversed state turns only the chosen column: FileName gives OrderFName, then OrderFName
  // Desc, and AppDate Desc follows unchanged. StatusStr and PAKGNoStr sort by Status and PAKGNo. A
  // column that is not recognised gets the order by FileName, and none of its text enters the
  // clause.
  const Case cases[] = {
      {1, "CreateDate", 128, "Order By CreateDate Desc, FileName"},
      {1, "AppDate", kReversedSortState, "Order By AppDate, FileName"},
      {2, "FileName", 128, "Order By OrderFName, AppDate Desc"},
      {2, "FileName", kReversedSortState, "Order By OrderFName Desc, AppDate Desc"},
      {2, "Customer", 128, "Order By Customer, OrderFName"},
      {1, "StatusStr", 128, "Order By Status, Status, AppDate Desc, FileName"},
      {1, "PAKGNoStr", kReversedSortState, "Order By PAKGNo Desc, PAKGNo, AppDate Desc, FileName"},
      {1, "x; DROP TABLE FileMgr", 128, "Order By FileName, AppDate Desc"},
  };
  for (const Case& c : cases) {
    // The same column can give another clause in the other mode, so the mode is set anew for each
    // case.
    Global.DatabaseMode = c.mode;
    EXPECT_EQ(FileMgrOrderClause(c.column, c.state), c.clause) << c.column;
  }
}

TEST_F(WordingTest, SaveAsOnMissingFolderAsksThenOffersTheDialog) {
  std::vector<SaveDialogRequest> requests;
  InstallSaveDialog([&requests](const SaveDialogRequest& request) {
    requests.push_back(request);
    return "/new/place/A.DBD"_b5;
  });
  const std::string path = "/gone/報單.DBD"_b5;
  ui->Answer(mrYes);
  EXPECT_EQ(AskSaveAsOnMissingFolder("資料檔"_b5, "資料檔 [*.DBD]|*.DBD"_b5, path), "/new/place/A.DBD");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text,
            "要存的檔名 [/gone/報單.DBD]\r\n資料檔 [/gone/報單.DBD] 的資料夾已不存在 !\r\n\r\n"
            "要存到另外的地方，請按 [是]\r\n要取消存檔的動作，請按 [取消]。");
  EXPECT_EQ(ui->Messages()[0].DialogType, mtConfirmation);
  EXPECT_EQ(ui->Messages()[0].Buttons, mbYes | mbCancel);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].Title, "選取另存資料檔的資料夾"_b5);
  EXPECT_EQ(requests[0].Filter, "資料檔 [*.DBD]|*.DBD"_b5);
  // The path is split behind its last slash, and the dialog is still given the old folder although
  // it is gone.
  EXPECT_EQ(requests[0].InitialFolder, "/gone/");
  EXPECT_EQ(requests[0].FileName, "報單.DBD"_b5);
  EXPECT_TRUE(requests[0].PromptOverwrite);
  EXPECT_TRUE(requests[0].PathMustExist);
}

TEST_F(WordingTest, SaveAsOnMissingFolderCancelled) {
  ui->Answer(mrCancel);
  // Cancel gives an empty path, which the caller can tell from the unchanged one below. The name
  // .DBT has nothing before its extension, so the message says that the file name is missing
  // instead of showing the path.
  EXPECT_EQ(AskSaveAsOnMissingFolder("主表單檔"_b5, "", "/gone/.DBT"), "");
  EXPECT_EQ(ui->Messages()[0].Text,
            "要存的檔名 [/gone/.DBT]\r\n主表單檔 [沒有檔案名稱] !\r\n\r\n"
            "要存到另外的地方，請按 [是]\r\n要取消存檔的動作，請按 [取消]。");
  // Yes, then the dialog cancelled: the path comes back unchanged.
  ui->Answer(mrYes);
  EXPECT_EQ(AskSaveAsOnMissingFolder("資料檔"_b5, "", "/gone/A.DBD"), "/gone/A.DBD");
}

TEST_F(WordingTest, MainlandDialogTitleUsesMainlandTerms) {
  Mainland();
  std::string title;
  InstallSaveDialog([&title](const SaveDialogRequest& request) {
    title = request.Title;
    // An empty path stands for a dialog the user cancelled; only the title matters here.
    return std::string();
  });
  ui->Answer(mrYes);
  AskSaveAsOnMissingFolder("資料檔"_b5, "", "/gone/A.DBD");
  EXPECT_EQ(title, "選取另存資料檔的文件夾"_b5);
}

TEST_F(WordingTest, MainlandMessagesShowSimplifiedCharacters) {
  // Two steps lead to the result: LocalizeWording changes the terms and keeps traditional
  // characters, as Big5 text must, and the installed conversion then turns the message shown into
  // simplified ones.
  InstallMainlandTextConversion();
  Mainland();
  ShowMessageBox(LocalizeWording("請設定列印的檔案"_b5));
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"请配置打印的文件"}));
}

}  // namespace
}  // namespace vyr
