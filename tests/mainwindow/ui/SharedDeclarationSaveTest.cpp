// Two workstations on one MariaDB database and one data file, each a process
// of its own started through the program's path: a save never overwrites in
// silence what the other workstation saved since this one read the file, and
// the windows follow the user's choice (another name, the other's save).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QLabel>

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/HeaderFields.h"
#include "formats/datasave/DataFilePeek.h"
#include "mainwindow/ui/DeclarationRoadSteps.h"
#include "mainwindow/ui/ProgramWiring.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/DbTestSupport.h"
#include "support/WorkstationProcesses.h"

namespace vyr {
namespace {

using namespace literals;

constexpr int kTheirEntry = 16006;
constexpr int kOurEntry = 16010;

class SharedDeclarationSaveTest : public test::DeclarationRoadTest {
 protected:
  // This workstation with a new data file of its own on a database of the
  // test server, wired as the program is; skipped without a server.
  void StartTheFirstWorkstation(TVYRFrm& window) {
    if (!test::MariaDbTestParams(server_)) GTEST_SKIP() << "needs the MariaDB test server";
    own_ = std::make_unique<test::ServerDatabase>(server_, "onefile");
    PointAtServer(server_, own_->Params().DatabaseName);
    StartADeclaration(window, File());
    if (HasFatalFailure()) return;
    // The program's own wiring reads the file again when the user asks.
    InstallProgramHooks();
  }
  std::string File() const { return DataFolder() + "A1150001.DBD"; }
  // The other workstation opens the file, puts its value in the header
  // (and the item given into the items) and saves.
  void TheOtherWorkstationSaves(const std::string& item = "") {
    std::vector<std::pair<std::string, std::string>> environment = {
        {"VYR_SHARED_DATABASE", own_->Params().DatabaseName}, {"VYR_SHARED_FILE", File()}};
    if (!item.empty()) environment.emplace_back("VYR_SHARED_ITEM", item);
    const auto runs =
        test::RunWorkstations("SharedDeclarationSaveTest.DISABLED_OtherWorkstation", 1, environment);
    ASSERT_EQ(runs[0].ExitCode, 0) << runs[0].Output;
    ASSERT_EQ(HeaderOnDisk(File(), kTheirEntry), "WS2");
  }

  // The line-item editor opened from the main window (I): an item typed, its
  // save command answered at the conflict with answer, the grid seen before
  // the editor is left. Whether the slot still counts as changed after the
  // save comes back.
  bool SaveAnItemInTheLineItemEditor(TVYRFrm& window, int answer, const std::function<void(TMKGrid&)>& seen) {
    bool stillChanged = true;
    OnModal("EditBodyFrm", [this, answer, &seen, &stillChanged](QWidget& editor) {
      auto& form = static_cast<TEditBodyFrm&>(editor);
      auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
      ASSERT_NE(grid, nullptr);
      grid->setFocus();
      TypeItem(*grid, {{"F1", "1"}, {"F4", "OUR NUTS"}});
      if (HasFatalFailure()) return;
      ui->Answer(answer);
      form.findChild<QAction*>("SaveMenuItem")->trigger();
      stillChanged = Global.WorkFileSlots[0].Modified;
      seen(*grid);
      form.ExitSBtnClick();
    });
    QTest::keyClick(&window, Qt::Key_I);
    QTest::keyClick(&window, Qt::Key_Return);
    return stillChanged;
  }

  // The text of a header row of the data file on disk.
  static std::string HeaderOnDisk(const std::string& file, std::int32_t entry) {
    std::string found;
    datasave::WalkDataFileHeader(file, [&](std::int32_t entryNo, const std::string& text) {
      if (entryNo == entry) found = text;
      return true;
    });
    return found;
  }

  DatabaseParams server_;
  std::unique_ptr<test::ServerDatabase> own_;
};

// The other workstation: opens the data file the parent made, changes one
// header row and saves.
TEST_F(SharedDeclarationSaveTest, DISABLED_OtherWorkstation) {
  DatabaseParams server;
  const char* database = std::getenv("VYR_SHARED_DATABASE");
  if (database == nullptr || !test::MariaDbTestParams(server)) GTEST_SKIP() << "started by the parent only";
  PointAtServer(server, database);
  const std::string file = std::getenv("VYR_SHARED_FILE");
  TVYRFrm window;
  ASSERT_TRUE(window.FormCreate());
  LogInWhenAsked(window, "TopVYR", "30274615");
  window.show();
  QApplication::processEvents();
  ASSERT_TRUE(Global.LoggedIn);
  ChooseInDialog(Global.ProgramPath + "MasterForms/VYRIStarter.DBT");
  QTest::keyClick(&window, Qt::Key_T);
  QTest::keyClick(&window, Qt::Key_Return);
  ChooseInDialog(file);
  QTest::keyClick(&window, Qt::Key_D);
  QTest::keyClick(&window, Qt::Key_Return);
  ASSERT_EQ(Global.OpenDataPath, file);
  WriteEntryFieldIn(Global.WorkDataPath, kTheirEntry, "WS2");
  if (const char* item = std::getenv("VYR_SHARED_ITEM")) {
    Table items("Item", Global.WorkDataPath);
    items.Open();
    items.Append();
    items.FieldByName("F1").SetAsString("1");
    items.FieldByName("F4").SetAsString(item);
    items.Post();
  }
  EXPECT_TRUE(SaveWorkFileToDBD());
  window.close();
}

TEST_F(SharedDeclarationSaveTest, ASaveNeverOverwritesTheOtherWorkstationsSaveButReloadsOnRequest) {
  TVYRFrm window;
  StartTheFirstWorkstation(window);
  if (IsSkipped() || HasFatalFailure()) return;
  const std::string file = File();
  WriteEntryFieldIn(Global.WorkDataPath, kOurEntry, "WS1");
  TheOtherWorkstationSaves();
  if (HasFatalFailure()) return;

  // Enter (Cancel) saves nothing: the other workstation's value stays.
  ui->Answer(mrCancel);
  EXPECT_FALSE(SaveWorkFileToDBD());
  ASSERT_FALSE(ui->Messages().empty());
  const std::string told = ui->Texts().back();
  EXPECT_NE(told.find("在您讀入之後，已由 "), std::string::npos) << told;
  EXPECT_NE(told.find(" 存檔"), std::string::npos) << told;
  EXPECT_EQ(HeaderOnDisk(file, kTheirEntry), "WS2");
  EXPECT_EQ(HeaderOnDisk(file, kOurEntry), "");

  // Reloading takes their save and drops ours; the next save goes through.
  ui->Answer(mrYes);
  EXPECT_FALSE(SaveWorkFileToDBD());
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, kTheirEntry), "WS2");
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, kOurEntry), "");
  WriteEntryFieldIn(Global.WorkDataPath, kOurEntry, "WS1");
  const std::size_t asked = ui->Messages().size();
  EXPECT_TRUE(SaveWorkFileToDBD());
  EXPECT_EQ(ui->Messages().size(), asked);
  EXPECT_EQ(HeaderOnDisk(file, kTheirEntry), "WS2");
  EXPECT_EQ(HeaderOnDisk(file, kOurEntry), "WS1");
  window.close();
}

// The main window's save, answered "another name": the new file holds this
// workstation's work, the other's file stays theirs, and the main window
// names the new file as the open one.
TEST_F(SharedDeclarationSaveTest, SavedUnderAnotherNameTheMainWindowNamesTheNewFile) {
  TVYRFrm window;
  StartTheFirstWorkstation(window);
  if (IsSkipped() || HasFatalFailure()) return;
  WriteEntryFieldIn(Global.WorkDataPath, kOurEntry, "WS1");
  TheOtherWorkstationSaves();
  if (HasFatalFailure()) return;
  const std::string renamed = DataFolder() + "A1150002.DBD";
  InstallSaveDialog([&renamed](const SaveDialogRequest&) { return renamed; });

  ui->Answer(mrNo);
  Trigger(window, "MenuSaveData");
  EXPECT_EQ(Global.OpenDataPath, renamed);
  EXPECT_EQ(window.findChild<QLabel*>("DataNameLabel")->text(), "A1150002");
  EXPECT_EQ(HeaderOnDisk(renamed, kOurEntry), "WS1");
  EXPECT_EQ(HeaderOnDisk(File(), kOurEntry), "");
  EXPECT_EQ(HeaderOnDisk(File(), kTheirEntry), "WS2");
  window.close();
}

// The line-item editor's save, answered "reload": the editor shows the items
// of the other workstation's save, not the grid it had.
TEST_F(SharedDeclarationSaveTest, ReloadedFromTheLineItemEditorTheEditorShowsTheOtherSave) {
  TVYRFrm window;
  StartTheFirstWorkstation(window);
  if (IsSkipped() || HasFatalFailure()) return;
  TheOtherWorkstationSaves("THEIR BOLTS");
  if (HasFatalFailure()) return;

  // Yes: read the other workstation's save again.
  std::string shownAfter;
  const bool stillChanged = SaveAnItemInTheLineItemEditor(window, mrYes, [&shownAfter](TMKGrid& grid) {
    const int column = ColumnOf(grid, "F4");
    ASSERT_GE(column, 0);
    shownAfter = grid.model()->index(0, column).data().toString().trimmed().toStdString();
  });
  EXPECT_EQ(shownAfter, "THEIR BOLTS");
  EXPECT_FALSE(stillChanged);
  EXPECT_EQ(Column(4), (Texts{"THEIR BOLTS"}));
  window.close();
}

// The same save answered "another name": the work is saved there and the
// editor does not say the save failed.
TEST_F(SharedDeclarationSaveTest, SavedUnderAnotherNameFromTheLineItemEditorTheSaveDoesNotCountAsFailed) {
  TVYRFrm window;
  StartTheFirstWorkstation(window);
  if (IsSkipped() || HasFatalFailure()) return;
  TheOtherWorkstationSaves("THEIR BOLTS");
  if (HasFatalFailure()) return;
  const std::string renamed = DataFolder() + "A1150002.DBD";
  InstallSaveDialog([&renamed](const SaveDialogRequest&) { return renamed; });

  // No: save under another name.
  const bool stillChanged = SaveAnItemInTheLineItemEditor(window, mrNo, [](TMKGrid&) {});
  EXPECT_EQ(Global.OpenDataPath, renamed);
  EXPECT_FALSE(stillChanged);
  for (const std::string& text : ui->Texts()) EXPECT_EQ(text.find("儲存失敗"), std::string::npos) << text;
  EXPECT_EQ(window.findChild<QLabel*>("DataNameLabel")->text(), "A1150002");
  window.close();
}

// The header editor's save, answered "another name": the dialog proposes a
// free name beside the file rather than the name just refused, and the main
// window names the new file while the editor is still open.
TEST_F(SharedDeclarationSaveTest, SavedUnderAnotherNameFromTheHeaderEditorTheWindowFollowsAtOnce) {
  TVYRFrm window;
  StartTheFirstWorkstation(window);
  if (IsSkipped() || HasFatalFailure()) return;
  WriteEntryFieldIn(Global.WorkDataPath, kOurEntry, "WS1");
  TheOtherWorkstationSaves();
  if (HasFatalFailure()) return;
  std::string proposed;
  InstallSaveDialog([this, &proposed](const SaveDialogRequest& request) {
    proposed = request.FileName;
    return DataFolder() + request.FileName;
  });

  std::string labelWhileOpen;
  OnModal("EditEntryFrm", [this, &window, &labelWhileOpen](QWidget& editor) {
    auto& form = static_cast<TEditEntryFrm&>(editor);
    // The header was changed; No at the conflict: another name.
    Global.WorkFileSlots[0].Modified = true;
    ui->Answer(mrNo);
    form.SaveSBtnClick();
    labelWhileOpen = window.findChild<QLabel*>("DataNameLabel")->text().toStdString();
    form.ExitSBtnClick();
  });
  QTest::keyClick(&window, Qt::Key_U);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(proposed, "A1150001-01.DBD");
  EXPECT_EQ(labelWhileOpen, "A1150001-01");
  EXPECT_EQ(Global.OpenDataPath, DataFolder() + "A1150001-01.DBD");
  EXPECT_EQ(HeaderOnDisk(DataFolder() + "A1150001-01.DBD", kOurEntry), "WS1");
  window.close();
}

}  // namespace
}  // namespace vyr
