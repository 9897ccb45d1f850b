/*
 * Runs the hub dialog from which the master-form file, its blocks and the sub-form library are
 * chosen, edited and printed. The constructor sorts the buttons into a master-form and a library
 * group, and ApplyRights enables each group by the user's rights. showEvent opens the hub session
 * and done closes it, with session_.Reload carrying the news of an edit from one to the other. The
 * choosing buttons go straight on to the matching editor once a file has been opened.
 */
#include "design/ui/GenTableFrm.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/forms/ui/WordingCaption.h"
#include "design/ui/DefinitionReportFrms.h"
#include "design/ui/EditBlockFrm.h"
#include "design/ui/EditLibraryFrm.h"
#include "design/ui/EditTableFrm.h"
#include "platform/text/render/QtText.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

namespace {

constexpr int kGenTableHelpPage = 1140;

QToolButton* OpenFileButton(QWidget* parent, const char* name, const char* hint) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText("...");
  button->setToolTip(Caption(hint));
  return button;
}

}  // namespace

TGenTableFrm::TGenTableFrm(MainWindowState& state, QWidget* owner) : QDialog(owner), state_(state) {
  setObjectName("TGenTableFrm");
  setWindowTitle(Caption("報關表單檔維護程式"));
  setFixedSize(622, 430);
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(Caption("表單檔維護程式"), this);
  title->setAlignment(Qt::AlignCenter);
  layout->addWidget(title);

  auto* names = new QGridLayout;
  names->addWidget(new QLabel(Caption("主表單檔名稱："), this), 0, 0);
  MainTableNameLabel = new QLabel(this);
  MainTableNameLabel->setObjectName("MainTableNameLabel");
  names->addWidget(MainTableNameLabel, 0, 1);
  names->addWidget(new QLabel(Caption("副表單檔名稱："), this), 1, 0);
  LIBTableNameLabel = new QLabel(this);
  LIBTableNameLabel->setObjectName("LIBTableNameLabel");
  names->addWidget(LIBTableNameLabel, 1, 1);
  names->setColumnStretch(1, 1);
  layout->addLayout(names);

  auto* editors = new QGridLayout;
  ModifyMainTableBtn = CaptionButton(this, "ModifyMainTableBtn", "修改主表單檔", false);
  SelectTableSBtn = OpenFileButton(this, "SelectTableSBtn", "開啟主表單檔");
  ModifyBlockBtn = CaptionButton(this, "ModifyBlockBtn", "修改區塊資料", false);
  SelectBlockSBtn = OpenFileButton(this, "SelectBlockSBtn", "開啟主表單檔");
  ModifyLibraryBtn = CaptionButton(this, "ModifyLibraryBtn", "修改副表單檔", false);
  SelectLIBSBtn = OpenFileButton(this, "SelectLIBSBtn", "開啟副表單檔");
  editors->addWidget(ModifyMainTableBtn, 0, 0);
  editors->addWidget(SelectTableSBtn, 0, 1);
  editors->addWidget(ModifyBlockBtn, 1, 0);
  editors->addWidget(SelectBlockSBtn, 1, 1);
  editors->addWidget(ModifyLibraryBtn, 2, 0);
  editors->addWidget(SelectLIBSBtn, 2, 1);
  layout->addLayout(editors);
  // These assignments must come before AddReportButtons, which appends the print buttons to the
  // same lists. Done later, they would drop those buttons from the rights check.
  tableButtons_ = {ModifyMainTableBtn, ModifyBlockBtn};
  libraryButtons_ = {ModifyLibraryBtn};

  auto* reports = new QGridLayout;
  AddReportButtons(reports);
  layout->addLayout(reports);

  ExitBtn = CaptionButton(this, "ExitBtn", "離        開", false);
  layout->addWidget(ExitBtn, 0, Qt::AlignCenter);

  connect(ModifyMainTableBtn, &QPushButton::clicked, this, [this] { ModifyMainTableBtnClick(); });
  // Both master-form choosers share one handler, and the flag tells which editor opens after the
  // choice.
  connect(SelectTableSBtn, &QToolButton::clicked, this, [this] { SelectTableSBtnClick(false); });
  connect(ModifyBlockBtn, &QPushButton::clicked, this, [this] { ModifyBlockBtnClick(); });
  connect(SelectBlockSBtn, &QToolButton::clicked, this, [this] { SelectTableSBtnClick(true); });
  connect(ModifyLibraryBtn, &QPushButton::clicked, this, [this] { ModifyLibraryBtnClick(); });
  connect(SelectLIBSBtn, &QToolButton::clicked, this, [this] { SelectLIBSBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

void TGenTableFrm::showEvent(QShowEvent* event) {
  // The session opened here is the one done hands to CloseDesignerHub. The names and rights are
  // read from Global only afterwards, so they show what stands once the hub is open.
  session_ = OpenDesignerHub();
  MainTableNameLabel->setText(QtFromBig5(Global.MasterFormFolder + Global.MasterFormName));
  ShowLibraryName();
  ApplyRights();
  QDialog::showEvent(event);
}

// The print buttons are in the two lists and follow the same rights as the editors. The "..."
// buttons are QToolButtons and not QPushButtons, so they are set one by one.
void TGenTableFrm::ApplyRights() {
  for (QPushButton* button : tableButtons_) button->setEnabled(Global.CanTable);
  SelectTableSBtn->setEnabled(Global.CanTable);
  SelectBlockSBtn->setEnabled(Global.CanTable);
  for (QPushButton* button : libraryButtons_) button->setEnabled(Global.CanLIB);
  SelectLIBSBtn->setEnabled(Global.CanLIB);
}

void TGenTableFrm::ShowLibraryName() { LIBTableNameLabel->setText(QtFromBig5(HubLibraryLabel())); }

void TGenTableFrm::OpenMasterFormEditor() {
  // The wait cursor covers only the building of the editor. It must be restored before exec, or it
  // would stay over the editor while the user works in it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TEditTableFrm editor(this);
  QApplication::restoreOverrideCursor();
  editor.exec();
  // Lets waiting events, such as repaints after the editor has closed, be handled before going on.
  QCoreApplication::processEvents();
  // An edit counts whichever button opened the editor: the data file must
  // be seen through the definitions as they now stand.
  session_.Reload = session_.Reload || editor.EditorChanged;
  // Read again because the editor may have changed the field definitions this global is taken
  // from.
  Global.UseNX101Origin = GetFieldDefNo("FI69").DoIt;
}

// The printouts of the definitions: the library's two need a loaded library
// and the library right, the others the master-form right.
void TGenTableFrm::AddReportButtons(QGridLayout* grid) {
  using R = DefinitionReport;
  enum class Opens { Report, FormChoice, SimpleFormChoice, SubFormChoice, SwitchChoice };
  // The click handlers keep references to these rows long after this method has returned, so the
  // table must be static. The Report value is used only by rows that open a Report; the choice
  // rows open a dialog instead.
  static const struct {
    const char* Name;
    const char* Text;
    Opens What;
    R Report;
    bool Library;
  } kReports[] = {
      {"PrtMainBtn", "列印表單總表", Opens::Report, R::MasterForms, false},
      {"PrtFormBtn", "列印表單詳表", Opens::FormChoice, R::Forms, false},
      {"PrtFormSimpleBtn", "簡表", Opens::SimpleFormChoice, R::FormsSimple, false},
      {"PrtEntryBtn", "列印項次詳表", Opens::Report, R::Entries, false},
      {"PrtEntrySimpleBtn", "簡表", Opens::Report, R::EntriesSimple, false},
      {"PrtBodyBtn", "列印表身詳表", Opens::Report, R::BodyFields, false},
      {"PrtBodySimpleBtn", "簡表", Opens::Report, R::BodyFieldsSimple, false},
      {"PrtEntryRefBtn", "列印項次參考表", Opens::Report, R::EntryReference, false},
      {"PrtItemRefBtn", "欄位", Opens::Report, R::FieldReference, false},
      {"PrtParamFrm", "列印參數及公式", Opens::SwitchChoice, R::Parameters, false},
      {"PrtLIBBtn", "列印副表單總表", Opens::Report, R::SubForms, true},
      {"PrtLIBListBtn", "列印副表單詳表", Opens::SubFormChoice, R::SubFormDetails, true},
      {"PrtBLKBtn", "列印區塊資料", Opens::Report, R::Blocks, false},
  };
  // Three buttons go in a row: number 4 lands in row 1, column 1, and the thirteenth, number 12,
  // starts row 4.
  int at = 0;
  for (const auto& report : kReports) {
    QPushButton* button = CaptionButton(this, report.Name, report.Text, false);
    (report.Library ? libraryButtons_ : tableButtons_).push_back(button);
    grid->addWidget(button, at / 3, at % 3);
    ++at;
    // report is captured by reference to its static row and not to a loop copy. Only library rows
    // call EnsureLibraryLoaded, so the other printouts work without a library.
    connect(button, &QPushButton::clicked, this, [this, &report] {
      // A library asked for here shows by its name, also when it could not be read.
      const bool loaded = !report.Library || EnsureLibraryLoaded();
      ShowLibraryName();
      if (!loaded) return;
      switch (report.What) {
        case Opens::Report: PreviewDefinitionReport(report.Report, {}, this); return;
        case Opens::FormChoice:
        case Opens::SimpleFormChoice:
        case Opens::SubFormChoice: {
          // One dialog serves three choices: its first argument is true only for the sub-form
          // list, and its second is 2 only for the simple list.
          TPrtSelListForm choice(report.Library, report.What == Opens::SimpleFormChoice ? 2 : 1, this);
          choice.exec();
          return;
        }
        case Opens::SwitchChoice: {
          TPrtSelParamForm choice(this);
          choice.exec();
          return;
        }
      }
    });
  }
}

void TGenTableFrm::OpenLibraryEditor() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  TEditLibraryFrm editor(this);
  QApplication::restoreOverrideCursor();
  editor.exec();
}

void TGenTableFrm::ModifyMainTableBtnClick() { OpenMasterFormEditor(); }

void TGenTableFrm::SelectTableSBtnClick(bool blockEditor) {
  // Giving up the choice leaves the name label as it was and opens no editor.
  if (!ChooseHubMasterForm()) return;
  MainTableNameLabel->setText(QtFromBig5(Global.MasterFormFolder + Global.MasterFormName));
  if (blockEditor)
    ModifyBlockBtnClick();
  else
    OpenMasterFormEditor();
}

void TGenTableFrm::ModifyBlockBtnClick() {
  TEditBlockFrm editor(this);
  editor.exec();
}

void TGenTableFrm::ModifyLibraryBtnClick() {
  // With no library chosen yet, the button acts as the chooser. That opens the editor itself on
  // success, so returning here keeps it from opening twice.
  if (Global.LibraryFolder.empty() || Global.LibraryFileName.empty()) {
    SelectLIBSBtnClick();
    return;
  }
  OpenLibraryEditor();
}

void TGenTableFrm::SelectLIBSBtnClick() {
  const HubLibraryChoice choice = ChooseHubLibrary();
  // The label is refreshed whatever the outcome, while the editor opens only for a library that
  // was really opened.
  ShowLibraryName();
  if (choice == HubLibraryChoice::Opened) OpenLibraryEditor();
}

void TGenTableFrm::done(int result) {
  // Every way out ends here: the exit button, the keys, and closing the window, which QDialog
  // turns into a reject. closed_ makes sure the hub is closed only once, and Rebuilt is set before
  // the base class ends exec, so the caller can read it.
  if (!closed_) {
    closed_ = true;
    Rebuilt = CloseDesignerHub(session_, state_);
  }
  QDialog::done(result);
}

void TGenTableFrm::keyPressEvent(QKeyEvent* event) {
  // The bit test lets Alt+X count with further modifiers held. A plain X goes on to QDialog.
  const bool altX = event->key() == Qt::Key_X && (event->modifiers() & Qt::AltModifier);
  switch (event->key()) {
    // Enter leaves the dialog just like Escape. Passed to QDialog, it could press a default button
    // instead.
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: done(QDialog::Rejected); return;
    case Qt::Key_F1: {
      ShowHelpWindow(this, kGenTableHelpPage);
      return;
    }
    default: break;
  }
  if (altX) {
    done(QDialog::Rejected);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
