// File › 匯入主表單 and 匯出主表單 over copies of the two starter master forms:
// the entries open their dialogs; a form of the export starter comes into the
// loaded import starter under a new seven-digit number when its own is taken,
// and exporting it makes a new file holding the loaded parameters and only
// the exported form.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/Global.h"
#include "design/MasterFormExchange.h"
#include "design/ui/MasterFormTransferFrms.h"
#include "design/ui/OtherNoFrm.h"
#include "editors/StarterWork.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Query.h"
#include "platform/text/render/QtText.h"
#include "support/ProgramPath.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Runs the master-form import and export dialogs on work tables built from the import starter,
// with the export starter as the source of new forms. One test opens each dialog through its menu
// entry and notes its name. The other builds the dialogs directly: it imports a form, then exports
// it to a new file and reads that file back. Whether the form keeps its number depends on the
// numbers already loaded, so the checks follow both outcomes.
class MasterFormTransferEntryTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WindowsPath = Folder();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    const auto starters = std::filesystem::path(VYR_EXECUTABLE).parent_path() / "MasterForms";
    std::filesystem::copy_file(starters / "VYRIStarter.DBT", FolderPath() / "VYRIStarter.DBT");
    std::filesystem::copy_file(starters / "VYREStarter.DBT", FolderPath() / "VYREStarter.DBT");
    Global.WorkSourcePath = Folder() + "source/";
    Global.MasterFormFolder = Folder();
    Global.MasterFormName = "VYRIStarter.DBT";
    Global.MasterFormFile = Folder() + "VYRIStarter.DBT";
    Global.LoggedIn = true;
    Global.CanTable = true;
  }
  // Answers every number question with the number typed into it.
  static void AnswerNumberQuestionsWith(QTimer& timer, const QString& number, int& asked) {
    // The number is captured by value because the handler outlives this call; asked is captured by
    // reference, so the caller's counter must outlive the timer.
    QObject::connect(&timer, &QTimer::timeout, [number, &asked] {
      auto* question = qobject_cast<TOtherNoFrm*>(QApplication::activeModalWidget());
      // Ticks that find no dialog, or another one, are ignored and not counted.
      if (question == nullptr) return;
      ++asked;
      question->NewFormNoEdit->setText(number);
      question->OKBtn->click();
    });
    // A repeating zero timer keeps firing in whichever event loop runs, so it also meets a
    // question that opens later, or a second one.
    timer.start(0);
  }
  static std::vector<int> FormNumbers(const std::string& folder) {
    std::vector<int> numbers;
    for (const ListedForm& form : ListMasterForms(folder)) numbers.push_back(form.FormNo);
    return numbers;
  }
};

TEST_F(MasterFormTransferEntryTest, TheFileMenuEntriesOpenTheirDialogs) {
  TVYRFrm window;
  window.State().TableNameLabel = "VYRIStarter";
  window.DrawState();
  for (const char* entry : {"ImportMasterForm", "ExportMasterForm"}) {
    // Fresh for each entry, so the name left by the first dialog cannot pass for the second's; it
    // stays empty if no dialog opens.
    QString shown;
    QTimer::singleShot(0, [&] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        shown = dialog->objectName();
        dialog->close();
      }
    });
    ASSERT_TRUE(window.MenuEntry(entry)->isEnabled()) << entry;
    window.MenuEntry(entry)->trigger();
    EXPECT_EQ(shown, std::string(entry) == "ImportMasterForm" ? "TImportTableFrm" : "TExportTableFrm");
  }
}

TEST_F(MasterFormTransferEntryTest, AFormComesInUnderANewNumberAndGoesOutIntoANewFile) {
  const std::vector<int> loaded = FormNumbers(Global.WorkMainPath);
  const std::string formatDate = Global.MasterFormFormatDate;
  int asked = 0;
  {
    TImportTableFrm import;
    // OK with an empty list lists the file named in the edit.
    import.FileEdit->setText(QtFromBig5(Folder() + "VYREStarter"));
    import.OKBtnClick();
    // Stops here on an empty list, where item(0) would be null.
    ASSERT_GT(import.FormNameLBox->count(), 0);
    const int first = import.FormNameLBox->item(0)->data(Qt::UserRole).toInt();
    import.FormNameLBox->item(0)->setSelected(true);
    // Lives only in this block, so its destructor stops the ticking before the export begins.
    QTimer answering;
    AnswerNumberQuestionsWith(answering, "1234567", asked);
    import.OKBtnClick();
    EXPECT_EQ(import.result(), QDialog::Accepted);
    // With loaded numbers 1 and 2, a first form numbered 2 is taken: one question is asked and
    // 1234567 is added, making three forms. A first form numbered 5 is free: no question, and 5
    // itself is added.
    const bool taken = std::find(loaded.begin(), loaded.end(), first) != loaded.end();
    EXPECT_EQ(asked, taken ? 1 : 0);
    const std::vector<int> now = FormNumbers(Global.WorkMainPath);
    EXPECT_EQ(now.size(), loaded.size() + 1);
    EXPECT_NE(std::find(now.begin(), now.end(), taken ? 1234567 : first), now.end());
  }
  // Bringing in a form from another file must leave the loaded master form's format date alone.
  EXPECT_EQ(Global.MasterFormFormatDate, formatDate);

  // Built only after the import, so that its list includes the form that has just come in.
  TExportTableFrm exportForm;
  // After a renumbering the form is found by 1234567; when no question was asked nothing bears
  // that number, and the first item is taken instead. Either way one form is selected, which the
  // count of 1 below depends on.
  for (int i = 0; i < exportForm.FormNameLBox->count(); ++i)
    if (exportForm.FormNameLBox->item(i)->data(Qt::UserRole).toInt() == 1234567 || (asked == 0 && i == 0))
      exportForm.FormNameLBox->item(i)->setSelected(true);
  exportForm.FileEdit->setText(QtFromBig5(Folder() + "NEW.DBT"));
  ui->Answer(mrYes);  // 要建立一個新主表單檔嗎 ? (at OK)
  exportForm.OKBtnClick();
  EXPECT_EQ(exportForm.result(), QDialog::Accepted);
  ASSERT_TRUE(std::filesystem::exists(FolderPath() / "NEW.DBT"));
  const std::string check = Folder() + "check/";
  std::filesystem::create_directories(FolderPath() / "check");
  CreateDBTTables(check);
  ASSERT_TRUE(ReadDBTFile(Folder() + "NEW.DBT", check, false, true));
  EXPECT_EQ(FormNumbers(check).size(), 1u);
  Query parameters(check);
  parameters.SetSQL("Select Count(*) From `CB2F0`");
  parameters.Open();
  // Count(*) yields a row even for an empty table, so a zero here means that no parameters were
  // written.
  EXPECT_GT(parameters.Fields(0).AsInteger(), 0);
}

}  // namespace
}  // namespace vyr
