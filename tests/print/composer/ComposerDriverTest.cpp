/*
 * Runs whole composition jobs and checks what they leave behind: page rows, messages, the progress
 * window and the numbered work folders. A job is composed at once by ComposePages, or, with
 * ComposeOnShow set beforehand, put off until ComposeDeferred. The two ways treat an unreadable
 * data file differently, so both are run on the same batch.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "print/composer/ComposerFixture.h"

namespace vyr {
namespace {

class ComposerDriverTest : public test::ComposerTest {};

TEST_F(ComposerDriverTest, AMissingFormStopsTheJobAtOnceOrWhenShown) {
  AddForm(1, "FORM1");
  AddForm(3, "FORM3");
  auto composer = NewComposer({"FORM1", "FORM2", "FORM3"});
  EXPECT_FALSE(composer->ComposePages());
  // Progress must have been reported at least once, otherwise the closed window checked next would
  // prove nothing.
  EXPECT_GT(ui->ProgressCalls, 0);
  EXPECT_FALSE(ui->ProgressOpen) << "the progress window closes with the composition";
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"表單 [FORM2] 不存在 !"});
  // The form before the missing one keeps its page: page 1, a description row with HPos 1 and VPos
  // 0. The form after it is not reached.
  EXPECT_EQ(PageRows(*composer, 0, 0), std::vector<std::string>{"1:desc:1-0"});
  EXPECT_TRUE(PageRows(*composer, 0, 2).empty());

  auto deferred = NewComposer({"FORM1", "FORM2", "FORM3"});
  deferred->ComposeOnShow = true;
  // True here says nothing about the forms: no page rows exist yet, and the missing form is found
  // by ComposeDeferred.
  EXPECT_TRUE(deferred->ComposePages());
  EXPECT_TRUE(PageRows(*deferred).empty());
  EXPECT_FALSE(deferred->ComposeDeferred());
  EXPECT_EQ(PageRows(*deferred, 0, 0).size(), 1u);
  EXPECT_TRUE(PageRows(*deferred, 0, 2).empty());
  // Shown again: nothing is composed a second time.
  EXPECT_FALSE(deferred->ComposeDeferred());
  // One message from each composer; a second composition would have added a third.
  EXPECT_EQ(ui->Texts().size(), 2u);
}

TEST_F(ComposerDriverTest, DataFilesAreComposedInNumberedFoldersThatAreRemovedAfter) {
  AddForm(1, "FORM1");
  AddForm(2, "FORM2");
  const std::string one = NewWorkingSet("one"), two = NewWorkingSet("two");
  PutEntry(one, test::kDeclNoEntry, "AA  1234567890");
  PutEntry(two, test::kDeclNoEntry, "BB  0987654321");
  ASSERT_TRUE(WriteDataFile(one, Folder() + "one.DBD"));
  ASSERT_TRUE(WriteDataFile(two, Folder() + "two.DBD"));
  // The folder path ends in a delimiter, while the numbered folders DataX1 to DataX3 stand beside
  // DataX, not inside it.
  const std::string batch = SubFolder("DataX");

  auto composer = NewComposer({"FORM1", "FORM2"});
  composer->DataFileList = {Folder() + "one.DBD", Folder() + "lost.DBD", Folder() + "two.DBD"};
  composer->SetDataFolder(batch);
  // A file that cannot be read is left out and named; the others are
  // composed, and the last one's result is the job's.
  EXPECT_TRUE(composer->ComposePages());
  EXPECT_EQ(ui->Texts(),
            std::vector<std::string>{"資料檔 [" + Big5ToUtf8(Folder()) + "lost.DBD] 讀取失敗，沒有列印 !"});
  EXPECT_EQ(PageRows(*composer, 0, 0), std::vector<std::string>{"1:desc:1-0"});
  EXPECT_TRUE(PageRows(*composer, 1, 0).empty());
  // Page rows keep the file's place in the list: two.DBD stays index 2 although index 1 gave no
  // pages.
  EXPECT_EQ(PageRows(*composer, 2, 0), std::vector<std::string>{"1:desc:1-0"});
  EXPECT_TRUE(PageRows(*composer, 0, 1).empty());
  for (const char* numbered : {"DataX1", "DataX2", "DataX3"})
    EXPECT_FALSE(std::filesystem::exists(FolderPath() / numbered)) << numbered;
  // After the batch the composer is back on the folder it was given, not on a numbered one that
  // has been removed.
  EXPECT_EQ(composer->WorkFolder(), batch);
  auto lastLost = NewComposer({"FORM1"});
  lastLost->DataFileList = {Folder() + "one.DBD", Folder() + "lost.DBD"};
  lastLost->SetDataFolder(batch);
  // The first file composes, but the unreadable one is last, so the job fails. In the batch above
  // the same file stood in the middle and the job succeeded.
  EXPECT_FALSE(lastLost->ComposePages());
  lastLost.reset();

  // Shown in the preview, the batch stops at the file that cannot be read
  // and keeps its folder.
  ui = std::make_shared<test::ScriptedUiPort>();
  InstallUiPort(ui);
  auto shown = NewComposer({"FORM1"});
  shown->DataFileList = {Folder() + "one.DBD", Folder() + "lost.DBD", Folder() + "two.DBD"};
  shown->SetDataFolder(batch);
  shown->ComposeOnShow = true;
  ASSERT_TRUE(shown->ComposePages());
  EXPECT_FALSE(shown->ComposeDeferred());
  EXPECT_FALSE(ui->ProgressOpen);
  EXPECT_EQ(PageRows(*shown, 0, 0), std::vector<std::string>{"1:desc:1-0"});
  // two.DBD is readable but comes after the stop, so it has no pages.
  EXPECT_TRUE(PageRows(*shown, 2, 0).empty());
  // The first file's folder is gone; DataX2, the one for lost.DBD, is the folder that stays.
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "DataX1"));
  EXPECT_TRUE(std::filesystem::exists(FolderPath() / "DataX2"));
}

}  // namespace
}  // namespace vyr
