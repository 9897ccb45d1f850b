// File › 匯入副表單 and 匯出副表單: the entries open their dialogs, and sub-forms
// imported from the menu are written into the receiving library file.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>

#include "common/Global.h"
#include "design/LibraryTransfer.h"
#include "design/ui/LibraryTransferFrms.h"
#include "editors/StarterWork.h"
#include "formats/sublibrary/SubLibraryReader.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/render/QtText.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Each test starts from SRC.DBL, which has INV and PKL to give, and DST.DBL, which already holds
// ABC.
class SubFormTransferEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    // A fatal assertion inside the builder returns from the builder alone, so SetUp has to ask for
    // it before going on.
    if (HasFatalFailure()) return;
    Global.WorkLibraryPath = Folder() + "lib/";
    Global.WorkSourcePath = Folder() + "source/";
    Global.MasterFormFolder = Folder();
    Global.MasterFormName = "VYRIStarter.DBT";
    Global.MasterFormFile = Folder() + "VYRIStarter.DBT";
    Global.LoggedIn = true;
    Global.CanLIB = true;
    WriteLibrary("SRC.DBL", {"INV", "PKL"});
    WriteLibrary("DST.DBL", {"ABC"});
  }
  // Fills a CB20L table in make/ and packs that folder into the named file. Both libraries pass
  // through the same folder, so each call relies on PrepareLibraryFolder to clear the rows of the
  // one before.
  void WriteLibrary(const std::string& name, const std::vector<std::string>& forms) {
    const std::string folder = Folder() + "make/";
    PrepareLibraryFolder(folder);
    Table table("CB20L", folder);
    table.Open();
    // Numbers restart at 101 in each library, so INV in SRC.DBL and ABC in DST.DBL both carry 101
    // and the import meets a number already taken.
    int formNo = 101;
    for (const std::string& form : forms) {
      table.Append();
      table.FieldByName("FormName").SetAsString(form);
      table.FieldByName("FormNo").SetAsInteger(formNo++);
      table.Post();
    }
    Global.LibraryFileDate = Global.LibraryFormatDate;
    ASSERT_TRUE(SaveDBLFile(folder, Folder() + name));
  }
  // Reads the names back from the packed file through a folder of its own, so rows left in working
  // tables do not count.
  std::vector<std::string> FileSubForms(const std::string& name) {
    const std::string folder = Folder() + "check/";
    PrepareLibraryFolder(folder);
    EXPECT_TRUE(ReadDBLFile(Folder() + name, folder));
    std::vector<std::string> names;
    for (const ListedForm& form : ListSubForms(folder)) names.push_back(form.FormName);
    return names;
  }
};

TEST_F(SubFormTransferEntryTest, TheFileMenuEntriesOpenTheirDialogs) {
  TVYRFrm window;
  window.State().TableNameLabel = "VYRIStarter";
  window.DrawState();
  for (const char* entry : {"ImportSubForm", "ExportSubForm"}) {
    QString shown;
    // Queued before trigger(), which blocks in the modal dialog; the dialog's own event loop then
    // runs this and closes it.
    QTimer::singleShot(0, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        shown = dialog->objectName();
        dialog->close();
      }
    });
    ASSERT_TRUE(window.MenuEntry(entry)->isEnabled()) << entry;
    window.MenuEntry(entry)->trigger();
    EXPECT_EQ(shown, std::string(entry) == "ImportSubForm" ? "TImportLibraryFrm" : "TExportLibraryFrm");
  }
}

TEST_F(SubFormTransferEntryTest, SubFormsImportedFromTheMenuAreWrittenIntoTheReceivingFile) {
  TVYRFrm window;
  window.State().TableNameLabel = "VYRIStarter";
  window.DrawState();
  bool accepted = false;
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TImportLibraryFrm*>(QApplication::activeModalWidget());
    if (form == nullptr) return;
    form->SourceEdit->setText(QtFromBig5(Folder() + "SRC.DBL"));
    // The first OK takes the source library; the second, once the forms and the receiving file are
    // set, does the import.
    form->OKBtnClick();
    form->AllCBox->setChecked(true);
    form->ObjLibraryEdit->setText(QtFromBig5(Folder() + "DST.DBL"));
    form->OKBtnClick();
    accepted = form->result() == QDialog::Accepted;
    // A dialog still open here would keep trigger() from returning and hang the test.
    if (!accepted) form->close();
  });
  window.MenuEntry("ImportSubForm")->trigger();
  EXPECT_TRUE(accepted);
  EXPECT_EQ(FileSubForms("DST.DBL"), (std::vector<std::string>{"ABC", "INV", "PKL"}));
}

}  // namespace
}  // namespace vyr
