// The sub-form import and export dialogs over library files written in the
// test: the clash question through the real dialog, a new receiving file
// holding exactly the chosen sub-forms, and the current library's dates.
#include "design/ui/LibraryTransferFrms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "common/Global.h"
#include "design/ui/OtherNameFrm.h"
#include "formats/sublibrary/SubLibraryReader.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/render/QtText.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using Rows = std::vector<std::string>;

// Each test gets fresh library files and work folders, calls a dialog's click handler directly and
// reads the outcome back as plain rows. SubForms reads a folder of tables, and FileSubForms
// unpacks a library file first. Questions raised inside a click are answered by AnswerClashes,
// which must be set up before that click, and asked_ keeps what they showed.
class LibraryTransferFrmsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkLibraryPath = Folder() + "lib/";
    Global.WorkSourcePath = Folder() + "source/";
    Global.MasterFormFolder = Folder();
    for (const std::string& folder : {Global.WorkLibraryPath, Global.WorkSourcePath})
      std::filesystem::create_directories(ToFsPath(folder));
    // Both files hold 101 INV, so moving it from SRC to DST clashes, while 102 PKL has no
    // counterpart. The descriptions SRC and OLD show later which file a row came from.
    WriteLibrary("SRC.DBL", {{101, "INV", "SRC"}, {102, "PKL", "SRC"}});
    WriteLibrary("DST.DBL", {{101, "INV", "OLD"}});
  }
  struct SubForm {
    int FormNo;
    std::string Name, Desc;
  };
  // Builds the tables in make/ and packs them into one file. SetUp calls this twice on the same
  // folder, so it relies on CreateDBLTables leaving empty tables; otherwise DST.DBL would also
  // carry the rows of SRC.DBL.
  void WriteLibrary(const std::string& name, const std::vector<SubForm>& forms) {
    const std::string folder = Folder() + "make/";
    std::filesystem::create_directories(ToFsPath(folder));
    CreateDBLTables(folder);
    Table table("CB20L", folder), items("CB23L", folder);
    table.Open();
    items.Open();
    for (const SubForm& form : forms) {
      table.Append();
      table.FieldByName("FormName").SetAsString(form.Name);
      table.FieldByName("FormNo").SetAsInteger(form.FormNo);
      table.FieldByName("FormDesc").SetAsString(form.Desc);
      table.Post();
      items.Append();
      // The item repeats name and number because SubForms counts items by both. One item per
      // sub-form gives the final 1 in rows such as "101 INV SRC 1".
      items.FieldByName("FormName").SetAsString(form.Name);
      items.FieldByName("FormNo").SetAsInteger(form.FormNo);
      items.FieldByName("SEQ").SetAsInteger(1);
      items.FieldByName("EntryNo").SetAsInteger(5);
      items.Post();
    }
    // Written in the format it was made in: no question about the date.
    Global.LibraryFileDate = Global.LibraryFormatDate;
    // A failure returns from this helper only, but GoogleTest then skips the test body, since
    // SetUp has recorded a fatal failure.
    ASSERT_TRUE(SaveDBLFile(folder, Folder() + name));
  }
  // Each sub-form of the folder as "number name description items".
  static Rows SubForms(const std::string& folder) {
    Query forms(folder);
    forms.SetSQL(
        "Select f.`FormNo`, f.`FormName`, f.`FormDesc`, (Select count(*) From `CB23L` i Where i.`FormName` = "
        "f.`FormName` and i.`FormNo` = f.`FormNo`) From `CB20L` f Order By f.`FormName`, f.`FormNo`");
    forms.Open();
    Rows rows;
    for (forms.First(); !forms.Eof(); forms.Next())
      rows.push_back(forms.Fields(0).AsString() + " " + forms.Fields(1).AsString() + " " +
                     forms.Fields(2).AsString() + " " + forms.Fields(3).AsString());
    return rows;
  }
  // EXPECT_TRUE is used because the ASSERT macros cannot stand in a function that returns a value.
  Rows FileSubForms(const std::string& name) {
    const std::string folder = Folder() + "check/";
    std::filesystem::create_directories(ToFsPath(folder));
    CreateDBLTables(folder);
    EXPECT_TRUE(ReadDBLFile(Folder() + name, folder));
    return SubForms(folder);
  }
  // Answers each clash question as the test says, noting what was asked.
  void AnswerClashes(QTimer& timer, std::function<void(TOtherNameFrm&)> answer) {
    // The question blocks its caller but runs its own event loop, and the timer fires there. The
    // timer keeps running, so one call serves several questions. The answer has to close the
    // question, or the next tick notes and answers it again. The connection ends with the timer,
    // which must not outlive the test.
    QObject::connect(&timer, &QTimer::timeout, [this, answer] {
      // With no modal window, or one of another class, the cast gives null and the tick is passed
      // over.
      auto* question = qobject_cast<TOtherNameFrm*>(QApplication::activeModalWidget());
      if (question == nullptr) return;
      asked_.push_back(question->findChild<QLabel*>("FormNoLabel")->text().toStdString() + " " +
                       question->findChild<QLabel*>("FormNameLabel")->text().toStdString() +
                       (question->OverwriteBtn->isVisibleTo(question) ? " overwrite" : ""));
      answer(*question);
    });
    // An interval of 0 fires whenever the event loop has dealt with its waiting events, so a
    // question is answered almost at once.
    timer.start(0);
  }
  // Matches the end of the line because the number stands before the name. It adds to the
  // selection and clears nothing.
  static void Select(QListWidget* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().endsWith(text)) list->item(i)->setSelected(true);
  }
  Rows asked_;
};

TEST_F(LibraryTransferFrmsTest, AnImportFromTheMenuListsFirstThenCopiesUnderTheNameTypedForAClash) {
  TImportLibraryFrm form;
  form.SourceEdit->setText(QtFromBig5(Folder() + "SRC"));
  // The first OK only fills the list; the second, further down, does the copying.
  form.OKBtnClick();
  ASSERT_EQ(form.FormNameLBox->count(), 2);
  EXPECT_EQ(form.FormNameLBox->item(0)->text(), "   101 INV");
  form.AllCBox->setChecked(true);
  form.ObjLibraryEdit->setText(QtFromBig5(Folder() + "DST.DBL"));
  // The dialog stands darker, without its own buttons, behind the question.
  Global.SysBackColor = 0xC8C8C8;
  const QColor background = form.palette().color(QPalette::Window);
  Rows behind;
  QTimer answering;
  // Colour and buttons are sampled inside the answer, since the dialog has its normal look back
  // once the question closes.
  AnswerClashes(answering, [&form, &behind](TOtherNameFrm& question) {
    behind.push_back(
        form.palette().color(QPalette::Window).name().toStdString() +
        (form.OKBtn->isVisibleTo(&form) || form.CancelBtn->isVisibleTo(&form) ? " buttons" : ""));
    question.NewFormNameEdit->setText("INV2");
    question.OKBtn->click();
  });
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Only 101 INV is in both files, so 102 PKL is copied without a question.
  EXPECT_EQ(asked_, Rows{"101 INV overwrite"});
  // Each colour channel goes from 0xC8, which is 200, to 0xAA, which is 170, and no " buttons"
  // follows because both are hidden.
  EXPECT_EQ(behind, Rows{"#aaaaaa"});
  EXPECT_EQ(form.palette().color(QPalette::Window), background);
  EXPECT_TRUE(form.OKBtn->isVisibleTo(&form));
  EXPECT_EQ(SubForms(Global.WorkLibraryPath), (Rows{"101 INV OLD 1", "101 INV2 SRC 1", "102 PKL SRC 1"}));
  EXPECT_EQ(Global.LibraryFilePath, Folder() + "DST.DBL");
  EXPECT_EQ(Global.LibraryFolder + Global.LibraryFileName, Folder() + "DST.DBL");
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "source" / "CB20L.db"))
      << "the source folder is emptied";
}

TEST_F(LibraryTransferFrmsTest, TheNameQuestionRefusesABlankNameAndOffersOverwriteOnlyWhenAsked) {
  using A = SubFormClashAnswer;
  const struct {
    const char* Name;
    std::function<void(TOtherNameFrm&)> Press;
    A::Kind Kind;
    std::string NewName;
  } cases[] = {
      {"new name",
       [](TOtherNameFrm& q) {
         // The blanks around the name are dropped: " INV9 " comes back as "INV9".
         q.NewFormNameEdit->setText(" INV9 ");
         q.OKBtn->click();
       },
       A::Rename, "INV9"},
      {"overwrite", [](TOtherNameFrm& q) { q.OverwriteBtn->click(); }, A::Overwrite, ""},
      {"cancel", [](TOtherNameFrm& q) { q.CancelBtn->click(); }, A::Skip, ""},
      {"blank, then cancel",
       [](TOtherNameFrm& q) {
         // OK on a blank name leaves the question open, so the Cancel click after it still reaches
         // the same dialog and ends it as Skip.
         q.NewFormNameEdit->setText("  ");
         q.OKBtn->click();
         q.CancelBtn->click();
       },
       A::Skip, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Made anew for each case, so the previous case's answer is disconnected before the next
    // question opens.
    QTimer answering;
    AnswerClashes(answering, c.Press);
    const A answer = AskOtherSubFormName(nullptr, 101, "INV", true);
    EXPECT_EQ(answer.Action, c.Kind);
    EXPECT_EQ(answer.NewName, c.NewName);
  }
  // One message for four cases: only the blank name is warned about.
  EXPECT_EQ(ui->Texts(), Rows{"需要先輸入新的副表單名稱."});
}

TEST_F(LibraryTransferFrmsTest, AnExportToANewFileHoldsExactlyTheChosenSubForms) {
  TExportLibraryFrm form;
  form.SourceEdit->setText(QtFromBig5(Folder() + "SRC.DBL"));
  form.OKBtnClick();
  ASSERT_EQ(form.FormNameLBox->count(), 2);
  EXPECT_EQ(Global.LibraryFilePath, Folder() + "SRC.DBL") << "the source is the current library";
  Select(form.FormNameLBox, "PKL");
  // Typed without an ending; the file made is NEW.DBL.
  form.ObjLibraryEdit->setText(QtFromBig5(Folder() + "NEW"));
  // Set before the click, because the question comes up while OKBtnClick is still running.
  ui->Answer(mrYes);  // 要建立一個新副表單檔嗎 ?
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(FileSubForms("NEW.DBL"), Rows{"102 PKL SRC 1"});
}

TEST_F(LibraryTransferFrmsTest, AnExportFromTheEditorNeverOverwritesAndGivesTheEditedLibraryItsDatesBack) {
  ASSERT_TRUE(ReadLibraryIntoFolder(Folder() + "SRC.DBL", Global.WorkLibraryPath));
  // The two dates differ from each other and are set after the library is read, so a date that the
  // export replaces or swaps shows in the checks below.
  Global.LibraryFormatDate = "1050101";
  Global.LibraryFileDate = "1040101";
  // Opened with 1, the dialog takes the work library as its source: there is no source to type and
  // no first OK, so the single click below already exports.
  TExportLibraryFrm form(1);
  EXPECT_FALSE(form.SourceEdit->isVisibleTo(&form));
  ASSERT_EQ(form.FormNameLBox->count(), 2) << "listed as the dialog opens";
  Select(form.FormNameLBox, "INV");
  form.ObjLibraryEdit->setText(QtFromBig5(Folder() + "DST.DBL"));
  QTimer answering;
  AnswerClashes(answering, [](TOtherNameFrm& question) {
    question.NewFormNameEdit->setText("INV5");
    question.OKBtn->click();
  });
  form.OKBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(Global.LibraryFormatDate, "1050101");
  EXPECT_EQ(Global.LibraryFileDate, "1040101");
  // Without " overwrite" at the end: the export from the editor hides that button.
  EXPECT_EQ(asked_, Rows{"101 INV"});
  // The receiving file keeps its own 101 INV with the description OLD, and the exported one stands
  // beside it as INV5.
  EXPECT_EQ(FileSubForms("DST.DBL"), (Rows{"101 INV OLD 1", "101 INV5 SRC 1"}));
}

}  // namespace
}  // namespace vyr
