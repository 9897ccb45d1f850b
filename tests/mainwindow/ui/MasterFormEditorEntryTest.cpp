// Button A over a copy of the starter import master form: it opens the
// master-form editor; F4 abandons the edits, and leaving after an edit saves
// the master form and reads it again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "design/ui/EditTableFrm.h"
#include "design/ui/GenTableFrm.h"
#include "editors/StarterWork.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "support/ProgramPath.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Steers nested modal dialogs from inside the test: zero-delay timers queued beforehand run once a
// dialog's event loop starts, so a click that blocks until its dialog closes can still be followed
// up. The fixture builds a work folder and loads a copy of the starter master form into Global,
// which has to be filled before a window is made. The tests change the first form's description in
// the editor, leave it one way or the other, and read the description back from the tables.
class MasterFormEditorEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    const auto starter =
        std::filesystem::path(VYR_EXECUTABLE).parent_path() / "MasterForms" / "VYRIStarter.DBT";
    // Leaving the editor after an edit writes to Global.MasterFormFile, so it points at this copy
    // and the starter beside the executable stays unchanged for other tests.
    std::filesystem::copy_file(starter, FolderPath() / "VYRIStarter.DBT");
    Global.MasterFormFolder = Folder();
    Global.MasterFormName = "VYRIStarter.DBT";
    Global.MasterFormFile = Folder() + "VYRIStarter.DBT";
    Global.LoggedIn = true;
    Global.CanTable = true;
  }
  // Presses A, opens the master-form editor from the designer hub, runs the
  // action on the editor once it shows and leaves the hub.
  bool PressAWith(TVYRFrm& window, const std::function<void(TEditTableFrm&)>& action) {
    bool shown = false;
    // Queued before the click on A, because that click returns only when the hub has closed. The
    // inner timer is likewise queued before ModifyMainTableBtn is clicked, so it fires in the
    // editor's own loop; the hub's ExitBtn gets its click after the editor is gone. If either cast
    // fails, shown stays false.
    QTimer::singleShot(0, [&] {
      auto* hub = qobject_cast<TGenTableFrm*>(QApplication::activeModalWidget());
      if (hub == nullptr) return;
      QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<TEditTableFrm*>(QApplication::activeModalWidget());
        if (editor == nullptr) return;
        shown = true;
        action(*editor);
      });
      hub->ModifyMainTableBtn->click();
      hub->ExitBtn->click();
    });
    auto* button = window.findChild<QToolButton*>("A_Btn");
    // ASSERT_ macros need a function returning void, so this one records the failure and guards
    // the click by hand.
    EXPECT_TRUE(button != nullptr && button->isEnabled());
    if (button) QTest::mouseClick(button, Qt::LeftButton);
    return shown;
  }
  static void ChangeFirstFormDescription(TEditTableFrm& editor, const std::string& text) {
    Table& forms = editor.PageTable(TEditTableFrm::FormPage);
    // The tests rely on First() landing on the form that FirstFormDescription reads: the lowest
    // FormNo other than kCombinedPrintFormNo.
    forms.First();
    forms.Edit();
    forms.FieldByName("FormDesc").SetAsString(text);
    ASSERT_TRUE(editor.StoreAll());
  }
  static std::string FirstFormDescription(const std::string& folder) {
    Query query(folder);
    query.SetSQL("Select `FormDesc` From `CB20` Where `FormNo` <> :iHidden Order by `FormNo`");
    query.ParamByName("iHidden").SetAsInteger(kCombinedPrintFormNo);
    query.Open();
    return query.FieldByName("FormDesc").AsString();
  }
};

TEST_F(MasterFormEditorEntryTest, AOpensTheEditorAndF4AbandonsTheEdits) {
  TVYRFrm window;
  window.State().TableNameLabel = "VYRIStarter";
  window.DrawState();
  const std::string before = FirstFormDescription(Global.WorkMainPath);
  ui->Answer(mrYes);  // 確定要放棄修改的內容，直接離開嗎 ?
  // Without this check an editor that never opened would pass the test, since the description
  // would be unchanged then too.
  ASSERT_TRUE(PressAWith(window, [](TEditTableFrm& editor) {
    ChangeFirstFormDescription(editor, "CHANGED");
    EXPECT_TRUE(editor.EditorChanged);
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    // sendEvent delivers the key to the editor at once, whichever of its widgets has the focus.
    QApplication::sendEvent(&editor, &f4);
  }));
  EXPECT_EQ(FirstFormDescription(Global.WorkMainPath), before);
}

TEST_F(MasterFormEditorEntryTest, LeavingAfterAnEditSavesTheMasterFormFile) {
  // Leaving the hub after an edit builds the data file's work tables again
  // through the definitions as they now stand.
  test::ScopedHooks hooks;
  hooks.Install(&DataFileHooks::MakeWorkTables,
                [](const std::string& folder, bool headerOnly, bool noBodies) {
                  return datafile::BuildWorkTables(folder, Global.WorkMainPath, headerOnly, noBodies);
                });
  TVYRFrm window;
  window.State().TableNameLabel = "VYRIStarter";
  window.DrawState();
  ASSERT_TRUE(PressAWith(window, [](TEditTableFrm& editor) {
    ChangeFirstFormDescription(editor, "SAVED");
    editor.findChild<QPushButton*>("ExitBtn")->click();
  }));
  EXPECT_EQ(FirstFormDescription(Global.WorkMainPath), "SAVED");
  // Reading the file into a folder of its own shows that the edit reached the file, not just the
  // work tables compared above.
  const std::string check = Folder() + "check/";
  std::filesystem::create_directories(FolderPath() / "check");
  CreateDBTTables(check);
  ASSERT_TRUE(ReadDBTFile(Global.MasterFormFile, check, false, true));
  EXPECT_EQ(FirstFormDescription(check), "SAVED");
}

}  // namespace
}  // namespace vyr
