#include "editors/body/ui/EditBodyFrm.h"

#include <QApplication>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/EditRights.h"
#include "common/db/DatabaseErrors.h"
#include "common/declaration/TariffNotes.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/forms/EditorScreenModes.h"
#include "common/forms/ui/InputBoxes.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/ShownWording.h"
#include "common/forms/ui/SingletonForms.h"
#include "common/forms/ui/UnbuiltCommands.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/registry/Customers.h"
#include "common/search/SearchResults.h"
#include "common/search/ui/SearchFrm.h"
#include "common/system/SettingsFiles.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "edi/etrade/ui/XSenderFrm.h"
#include "edi/flat/ui/DoToEDIFrm.h"
#include "edi/singlewindow/sender/SenderEntry.h"
#include "editors/body/AutoSave.h"
#include "editors/body/BlockMark.h"
#include "editors/body/BlockRewrap.h"
#include "editors/body/BodyCommands.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/FieldExit.h"
#include "editors/body/ItemCopies.h"
#include "editors/body/RefLookup.h"
#include "editors/body/Renumber.h"
#include "editors/body/ReportedPlace.h"
#include "editors/body/RowCommands.h"
#include "editors/body/SpecialWindows.h"
#include "editors/body/TotalBlockMarks.h"
#include "editors/body/ui/DeclarationScreenWidgets.h"
#include "editors/body/ui/EditButtonForms.h"
#include "editors/body/ui/HourglassScope.h"
#include "editors/body/ui/ItemCopyFrms.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "editors/entry/ui/SetDepositFrm.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/FieldFormat.h"
#include "editors/formula/FormulaTables.h"
#include "editors/formula/sum/RequiredFields.h"
#include "editors/formula/sum/SumHeader.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "editors/formula/sum/SumTotals.h"
#include "editors/formula/sum/ui/SelectSubSumFrm.h"
#include "editors/formula/sum/ui/SumCartomModeFrm.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/interaction/SystemClipboard.h"
#include "platform/interaction/UiPort.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/ui/ShowMemoFrm.h"
#include "refdata/ui/CharMapFrm.h"
#include "session/MainWindowState.h"
#include "session/datafile/DataFileLoading.h"
#include "session/openfile/OpenFile.h"
#include "session/workfiles/DataFileCommands.h"
#include "session/workfiles/WorkFileHooks.h"
#include "shell/about/ui/ProductPictures.h"

namespace vyr {

using namespace literals;

namespace {

template <typename Widget>
Widget* EditorControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

QString EditorWording(const char* utf8) { return QtFromBig5(LocalizeWording(Utf8ToBig5(utf8))); }

// A colour of the user's scheme on one role of a control; a panel fills its
// background with it.
void SetEditorColour(QWidget* widget, QPalette::ColorRole role, std::int32_t colour) {
  QPalette palette = widget->palette();
  palette.setColor(role, PlatformColour(colour));
  widget->setPalette(palette);
  if (role == QPalette::Window) widget->setAutoFillBackground(true);
}

}  // namespace

bool TEditBodyFrm::EditedFileChanged() {
  const auto slot = static_cast<std::size_t>(Global.CurrentSlot);
  return slot < Global.WorkFileSlots.size() && Global.WorkFileSlots[slot].Modified;
}

TEditBodyFrm::TEditBodyFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("EditBodyFrm");
  setWindowTitle(EditorWording("編輯表身資料"));
  resize(800, 560);  // until the first show places the window
  setMinimumSize(200, 100);
  tables_.FixedColumn = Global.Settings.On("SetFixedColumn");
  tables_.HideByForm = Global.Settings.On("HideByForm");

  auto* body = new QHBoxLayout;
  // The form list starts 156 pixels wide; its splitter widens it up to 280.
  auto* splitter = EditorControl(new QSplitter(Qt::Horizontal, this), "VSplitter");
  bodyDBGridPanel_ = EditorControl(new QFrame(splitter), "BodyDBGridPanel");
  bodyDBGridPanel_->setMaximumWidth(280);
  auto* left = new QVBoxLayout(bodyDBGridPanel_);
  left->setContentsMargins(0, 0, 0, 0);
  classPanel_ = EditorControl(new QFrame(bodyDBGridPanel_), "ClassPanel");
  auto* classRow = new QHBoxLayout(classPanel_);
  classRow->setContentsMargins(2, 2, 2, 2);
  classCBox_ = EditorControl(new QComboBox(classPanel_), "ClassCBox");
  classRow->addWidget(classCBox_);
  left->addWidget(classPanel_);
  formNoDBGrid_ = EditorControl(new QTableWidget(0, 2, bodyDBGridPanel_), "FormNoDBGrid");
  formNoDBGrid_->setHorizontalHeaderLabels({EditorWording("表單名稱"), EditorWording("號碼")});
  formNoDBGrid_->setColumnWidth(0, 68);
  formNoDBGrid_->setColumnWidth(1, 46);
  formNoDBGrid_->verticalHeader()->hide();
  formNoDBGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  formNoDBGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  formNoDBGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  left->addWidget(formNoDBGrid_, 1);
  splitter->addWidget(bodyDBGridPanel_);
  dataMKGrid_ = EditorControl(new TMKGrid(splitter), "DataMKGrid");
  // Tab belongs to the grid's own column and row moves, not to the focus
  // chain of the form.
  dataMKGrid_->setTabKeyNavigation(true);
  dataMKGrid_->UpperCaseLetters = Global.Settings.On("UpperCaseOn");
  dataMKGrid_->OnEditButtonClick = [this](int column) { RunCellEditButton(*dataMKGrid_, tables_, column); };
  dataMKGrid_->OnEditMode = [this](bool& insert) { SetInsertMode(insert); };
  dataMKGrid_->GridModel()->ShownText = [this](int row, const std::string& fieldName, std::string& text) {
    return TotalRowText(row, fieldName, text);
  };
  cellColours_ = BodyCellColours::FromSettings();
  dataMKGrid_->GridModel()->CellBackground = [this](int row, int column, QColor& colour) {
    return CellColour(row, column, colour);
  };
  splitter->addWidget(dataMKGrid_);
  splitter->setCollapsible(0, false);
  splitter->setCollapsible(1, false);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({156, 644});
  body->addWidget(splitter, 1);

  auto* messagePanel = EditorControl(new QFrame(this), "MessagePanel");
  auto* bottom = new QHBoxLayout(messagePanel);
  bottom->setContentsMargins(2, 2, 2, 2);
  messageLabel_ = EditorControl(new QLabel(messagePanel), "MessageLabel");
  // The click that turns Enter round works only with JumpWithEnterKey, and
  // only then does the label offer it.
  if (Global.Settings.On("JumpWithEnterKey"))
    messageLabel_->setToolTip(EditorWording("按此處切換 [Enter] 鍵的水平或垂直跳躍"));
  messageLabel_->installEventFilter(this);
  bottom->addWidget(messageLabel_, 1);
  escCmdLabel_ = EditorControl(new QLabel(messagePanel), "ESCCmdLabel");
  escCmdLabel_->hide();
  bottom->addWidget(escCmdLabel_);
  progressBar_ = EditorControl(new QProgressBar(messagePanel), "ProgressBar");
  progressBar_->hide();
  bottom->addWidget(progressBar_);
  selectFontBtn_ = EditorControl(new QPushButton(EditorWording("字體"), messagePanel), "SelectFontBtn");
  selectFontBtn_->setToolTip(EditorWording("選擇編輯區的字體"));
  bottom->addWidget(selectFontBtn_);
  bottom->addWidget(BuildGridNavigator(messagePanel));
  // The editor's settings, also on the grid's context menu.
  auto* fontItem = EditorControl(new QAction(EditorWording("選擇編輯區的字體"), this), "SelectFontMenuItem");
  copyNotWrapItem_ = EditorControl(new QAction(EditorWording("貼上資料不折行"), this), "CopyNotWrapMenuItem");
  copyNotWrapItem_->setCheckable(true);
  copyNotWrapItem_->setChecked(Global.Settings.On("CopyNotWrap"));
  connect(fontItem, &QAction::triggered, this, [this] { SelectFontBtnClick(); });
  connect(copyNotWrapItem_, &QAction::triggered, this, [this] { CopyNotWrapMenuItemClick(); });
  connect(selectFontBtn_, &QPushButton::clicked, this, [this] { SelectFontBtnClick(); });
  if (!InstalledBodyToolHooks().ChooseFont) {
    MarkCommandUnbuilt(selectFontBtn_);
    MarkCommandUnbuilt(fontItem);
  }
  // With the file manager's button on the form the button panels are
  // narrower and their captions shorter; a button is 6 pixels narrower than
  // its panel.
  const bool fileManagerButton = Global.Settings.On("DataEditFileMgr");
  loadDataSBtn_ = EditorControl(new QPushButton(EditorWording("管理員"), messagePanel), "LoadDataSBtn");
  loadDataSBtn_->setFixedWidth(57 - 6);
  loadDataSBtn_->setVisible(fileManagerButton);
  bottom->addWidget(loadDataSBtn_);
  auto* previewSBtn = EditorControl(
      new QPushButton(EditorWording(fileManagerButton ? "列  印" : "列印表單"), messagePanel), "PreviewSBtn");
  previewSBtn->setFixedWidth((fileManagerButton ? 57 : 76) - 6);
  bottom->addWidget(previewSBtn);
  connect(previewSBtn, &QPushButton::clicked, this, [this] { PreviewSBtnClick(); });
  editEntrySBtn_ =
      EditorControl(new QPushButton(EditorWording(fileManagerButton ? "表頭尾" : "輸入表頭"), messagePanel),
                    "EditEntrySBtn");
  editEntrySBtn_->setFixedWidth((fileManagerButton ? 57 : 76) - 6);
  bottom->addWidget(editEntrySBtn_);
  exitSBtn_ = EditorControl(
      new QPushButton(EditorWording(fileManagerButton ? "主選單" : "回主選單"), messagePanel), "ExitSBtn");
  exitSBtn_->setFixedWidth((fileManagerButton ? 57 : 76) - 6);
  bottom->addWidget(exitSBtn_);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(BuildTariffHintPanels());
  layout->addWidget(BuildGridSpeedButtons());
  layout->addLayout(body, 1);
  layout->addWidget(messagePanel);

  connect(classCBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (filling_) return;
    FormClassFilter() = index > 0 ? Big5FromQt(classCBox_->currentText()) : std::string();
    FillFormList();
  });
  // The grid's actions carry its keys; the menu shows them grouped.
  dataMKGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(dataMKGrid_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowGridPopupMenu(at); });
  dataMKGrid_->addAction(fontItem);
  dataMKGrid_->addAction(copyNotWrapItem_);
  AddCommandActions();
  ReadClipboardAndLists();
  connect(formNoDBGrid_, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (!filling_) FormListMoved(row);
  });
  connect(formNoDBGrid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this] { FormNoDBGridTitleClick(); });
  // Cell enter and row moves of the grid go to the core editor.
  connect(dataMKGrid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            CellMoved(dataMKGrid_, previous.isValid() ? previous.row() : -1,
                      previous.isValid() ? previous.column() : -1, current.isValid() ? current.column() : -1);
          });
  connect(exitSBtn_, &QPushButton::clicked, this, [this] { ExitSBtnClick(); });
  dataMKGrid_->OnKeyPreview = [this](const QKeyEvent& key) {
    return EscPrefixKey(key) || GridKeyPreview(dataMKGrid_, key);
  };
  AddTradeFacilitationActions();
  connect(editEntrySBtn_, &QPushButton::clicked, this, [this] { EditEntrySBtnClick(); });
  connect(loadDataSBtn_, &QPushButton::clicked, this, [this] { LoadDataSBtnClick(); });
  AddLeavingActions();
  AddCommandKeys();
  AddWeightTransferActions();
  AddColumnCommandActions();
  AddColumnToolActions();
  AddItemCommandActions();
  AddDeclarationScreenActions();
  AddHsConversionAction();
  // The menu's other commands that change the file hide with them while it
  // is read-only; their keys do nothing then.
  for (const char* name :
       {"DoSubSumTotal", "DoSubTotal", "DoSumTotal", "CopyQty2Stat", "CopyNW2Stat", "FillSEQ", "RenumberNo",
        "ResetAllFormSEQ", "ResetCurrentFormSEQ", "SaveMenuItem", "SelectPhrase"})
    if (auto* action = findChild<QAction*>(name)) action->setProperty("WriteCommand", true);
  // The editor has colours of its own: only its fonts and wording are prepared.
  PrepareForm(this, false, false, true);
  ApplyEditorColours(messagePanel);
  CloseTablesBeforeReloads();
}

void TEditBodyFrm::ApplyEditorColours(QWidget* messagePanel) {
  SetEditorColour(formNoDBGrid_, QPalette::Base, Global.BodyFormGridColor);
  SetEditorColour(formNoDBGrid_->horizontalHeader(), QPalette::Button, Global.BodyFormTitleColor);
  SetEditorColour(dataMKGrid_, QPalette::Base, Global.BodyDataGridColor);
  SetEditorColour(dataMKGrid_->horizontalHeader(), QPalette::Button, Global.BodyDataTitleColor);
  SetEditorColour(bodyDBGridPanel_, QPalette::Window, Global.BodyHasItemNoColor);
  SetEditorColour(classPanel_, QPalette::Window, Global.BodyFormTitleColor);
  SetEditorColour(classCBox_, QPalette::Base, Global.BodyFormGridColor);
  SetEditorColour(messagePanel, QPalette::Window, Global.BodyBaseColor);
  SetEditorColour(exitSBtn_, QPalette::Button, Global.BodyButtonColor);
  SetEditorColour(editEntrySBtn_, QPalette::Button, Global.BodyButtonColor);
  SetEditorColour(loadDataSBtn_, QPalette::Button, Global.BodyButtonColor);
  if (auto* preview = findChild<QPushButton*>("PreviewSBtn"))
    SetEditorColour(preview, QPalette::Button, Global.BodyButtonColor);
  if (auto* navigator = findChild<QWidget*>("DataNavigatorPanel"))
    SetEditorColour(navigator, QPalette::Window, Global.BodyBaseColor);
  ColourTariffStrip(topStrip_);
  SetEditorColour(ccCodeHintPanel_, QPalette::Window, Global.SysHintColor);
  SetEditorColour(ccCodeHintLBox_, QPalette::Base, Global.SysEditColor);
}

void TEditBodyFrm::ColourTariffStrip(const TariffStripControls& strip) {
  for (QWidget* panel : {static_cast<QWidget*>(strip.Panel), static_cast<QWidget*>(strip.Codes)})
    SetEditorColour(panel, QPalette::Window, Global.BodyHasItemNoColor);
  for (QLineEdit* edit : strip.Controls) SetEditorColour(edit, QPalette::Base, Global.SysEditColor);
  for (QWidget* control : {static_cast<QWidget*>(strip.Recovery), static_cast<QWidget*>(strip.Mode),
                           static_cast<QWidget*>(strip.Notes)})
    SetEditorColour(control, QPalette::Base, Global.SysEditColor);
}

void TEditBodyFrm::ApplyDeclarationColours() {
  DeclarationScreenWidgets& screens = *declaration_;
  for (TMKGrid* grid : {screens.ISEditMKGrid, screens.TSEditMKGrid, screens.ESEditMKGrid}) {
    SetEditorColour(grid, QPalette::Base, Global.BodyDataGridColor);
    SetEditorColour(grid->horizontalHeader(), QPalette::Button, Global.BodyDataTitleColor);
  }
  ColourTariffStrip(topsStrip_);
  for (const char* name : {"IEditDBNavigator", "DBNavigator1", "DBNavigator2", "DBNavigator3"})
    if (auto* bar = screens.SpecialMainPanel->findChild<QWidget*>(name))
      SetEditorColour(bar, QPalette::Window, Global.SysBackColor);
}

TEditBodyFrm::~TEditBodyFrm() {
  rereadWatch_.reset();
  BindDeclarationScreen(false);
  // The edits lose the focus only when the dialog hides, after this body:
  // their handlers must not reach the form by then.
  if (declaration_ != nullptr)
    for (TBodyFieldEdit* edit : declaration_->Edits) edit->OnEnter = edit->OnLeave = nullptr;
  for (QLineEdit* edit : netWeightEdits_) edit->disconnect(this);
  // Its handlers of program-wide signals go with it.
  delete declaration_;
  declaration_ = nullptr;
  dataMKGrid_->SetDataSet(nullptr);
  tables_.Close();
  // Rows copied here go on the system clipboard as their records, which the
  // next editor reads back as rows to paste.
  if (ClipboardKind == kClipboardRows && !OwnClipboard.empty())
    CurrentClipboard().SetText(JoinTextLines(OwnClipboard));
}

bool TEditBodyFrm::LoadLayoutTables() {
  try {
    tables_.Open();
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.LoadLayoutTables", error);
    return false;
  }
  // An editor loaded anew asks the sum's inspection-mode questions again.
  Global.GoodsTaxInspectionAsked = Global.SpecialTaxInspectionAsked = false;
  std::string caption;
  ReadOnlyData = ShowFileStateInCaption(caption, "編輯表身資料"_b5);
  setWindowTitle(ShownWording(caption));
  FillClassList();
  RestorePlace();
  if (Global.EditBodyFixForm || DeclarationScreen)
    SwitchEditScreen(false);
  else
    bodyDBGridPanel_->setVisible(BodyFormListShown() && !WideGridMode);
  return true;
}

void TEditBodyFrm::RestorePlace() {
  std::string field;
  try {
    field = tables_.RestoreEditorPosition();
  } catch (const DbError&) {
    // A place that cannot be restored leaves the editor where it opened.
  }
  const auto& columns = dataMKGrid_->Columns();
  dataMKGrid_->DataChanged();
  for (std::size_t i = 0; i < columns.size() && !field.empty(); ++i)
    if (columns[i].Visible && columns[i].FieldName == field) {
      dataMKGrid_->SetSelectedIndex(static_cast<int>(i));
      break;
    }
  RowEntered();
}

void TEditBodyFrm::FillClassList() {
  std::vector<std::string> classes;
  ListFormClasses(classes, true, "Where (`FormType` <> 'E') and (`MasterForm` = :On)",
                  {{"On", Variant(true)}});
  filling_ = true;
  classCBox_->clear();
  for (const std::string& name : classes) classCBox_->addItem(QtFromBig5(name));
  // A single class besides "all" needs no choice, and no class is kept.
  classPanel_->setVisible(classes.size() > 2);
  if (classes.size() <= 2) FormClassFilter().clear();
  const int restored = classCBox_->findText(QtFromBig5(tables_.RestoreClassFilter({})));
  classCBox_->setCurrentIndex(restored > 0 ? restored : 0);
  filling_ = false;
  FillFormList();
}

void TEditBodyFrm::FillFormList(bool showChosen) {
  const std::string formClass =
      classCBox_->count() > 0 ? Big5FromQt(classCBox_->currentText()) : std::string();
  const std::vector<FormListEntry> forms = tables_.FormList(formClass);
  filling_ = true;
  formNoDBGrid_->setRowCount(static_cast<int>(forms.size()));
  int chosen = forms.empty() ? -1 : 0;
  const int wanted = tables_.CurrentForm().FormNo != 0 ? tables_.CurrentForm().FormNo : tables_.SavedFormNo();
  // A form no longer listed gives way to the first listed form of the body
  // type shown last, so a class filter keeps the user on the same body.
  const auto sameType = std::find_if(forms.begin(), forms.end(), [this](const FormListEntry& form) {
    return form.BodyType == tables_.LastBodyType();
  });
  if (sameType != forms.end()) chosen = static_cast<int>(sameType - forms.begin());
  for (int row = 0; row < static_cast<int>(forms.size()); ++row) {
    const FormListEntry& form = forms[static_cast<std::size_t>(row)];
    formNoDBGrid_->setItem(row, 0, new QTableWidgetItem(QtFromBig5(form.FormName)));
    // The number stands right-aligned in five places.
    auto* number = new QTableWidgetItem(QString::number(form.FormNo).rightJustified(5));
    number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    number->setData(Qt::UserRole, form.FormNo);
    formNoDBGrid_->setItem(row, 1, number);
    if (form.FormNo == wanted) chosen = row;
  }
  filling_ = false;
  if (!showChosen) {
    SelectListedForm(wanted);
    return;
  }
  if (chosen >= 0) {
    formNoDBGrid_->setCurrentCell(chosen, 0);
    FormListMoved(chosen);
  }
}

void TEditBodyFrm::FormNoDBGridTitleClick() {
  // The list turns between name first in name order and number first in
  // number order; the form shown stays the current row.
  tables_.FormListNumberFirst = !tables_.FormListNumberFirst;
  QHeaderView* titles = formNoDBGrid_->horizontalHeader();
  titles->moveSection(titles->visualIndex(1), tables_.FormListNumberFirst ? 0 : 1);
  FillFormList();
  SelectListedForm(tables_.CurrentForm().FormNo);
  if (formNoDBGrid_->currentRow() >= 0) formNoDBGrid_->selectRow(formNoDBGrid_->currentRow());
}

void TEditBodyFrm::FormListMoved(int row) {
  const QTableWidgetItem* number = row >= 0 ? formNoDBGrid_->item(row, 1) : nullptr;
  if (number == nullptr) return;
  const int formNo = number->data(Qt::UserRole).toInt();
  if (formNo == tables_.CurrentForm().FormNo) return;
  if (tables_.Body() != nullptr && !AdvanceAutoSaveOnFormMove()) {
    SelectListedForm(tables_.CurrentForm().FormNo);
    return;
  }
  ShowForm(formNo);
}

bool TEditBodyFrm::AdvanceAutoSaveOnFormMove() {
  AutoSaveSteps steps = SaveSteps();
  // The move sums only when the file needs it and FI43 leaves the sum to
  // the saves (a parameter of 100 and above sums on leaving only).
  steps.ConfirmSum = [this] {
    const int fi43 = tables_.Switches().Parameter("FI43");
    return tables_.SumNeeded && fi43 < 100 && ConfirmSumTotal(true, fi43);
  };
  const AutoSaveResult result =
      AdvanceAutoSave(Global.Settings.On("DBDAdvanceAutoSave"), Global.CurrentSlot, true, steps);
  if (!FollowReloadedWorkFolder()) return false;
  ShowStatusLine();
  // A failed save keeps the edits in the work folder: the editor stays on
  // the form they were made in.
  return result != AutoSaveResult::Failed;
}

void TEditBodyFrm::SelectListedForm(int formNo) {
  filling_ = true;
  for (int row = 0; row < formNoDBGrid_->rowCount(); ++row)
    if (const QTableWidgetItem* item = formNoDBGrid_->item(row, 1);
        item != nullptr && item->data(Qt::UserRole).toInt() == formNo)
      formNoDBGrid_->setCurrentCell(row, 0);
  filling_ = false;
}

bool TEditBodyFrm::ShowForm(int formNo) {
  PostData();
  const std::string shownType = tables_.Editor() != nullptr ? tables_.Editor()->CurBodyType() : std::string();
  bool shown = false;
  try {
    BindDeclarationScreen(false);
    dataMKGrid_->SetDataSet(nullptr);
    shown = tables_.ShowForm(formNo);
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.ShowForm", error);
  }
  if (!shown || tables_.Body() == nullptr) return false;
  // Copied rows are records of the body they came from: another body's
  // fields would cut them into nonsense, so they are dropped.
  if (!shownType.empty() && tables_.Editor()->CurBodyType() != shownType && ClipboardKind == kClipboardRows) {
    ClipboardKind = 0;
    OwnClipboard.clear();
  }
  // The form's columns before its rows: given the rows alone the grid
  // would lay out a column for every field of the table first.
  ShowColumns();
  dataMKGrid_->SetDataSet(tables_.Body());
  BindDeclarationScreen(true);
  FitColumnsToGrid();
  if (BodyEditor* editor = tables_.Editor()) {
    editor->Progress = [this](int done, int total) { SetProgress(done, total); };
    editor->ColumnTitle = [this](const std::string& field) {
      for (const TMKGridColumn& column : dataMKGrid_->Columns())
        if (column.FieldName == field) return column.Title;
      return std::string();
    };
  }
  lastRow_ = -1;
  entered_ = EnteredCell{};
  ShowTariffHintStrip();
  RowEntered();
  ApplyReadOnlyState();
  return true;
}

void TEditBodyFrm::ReadClipboardAndLists() {
  const std::string text = CurrentClipboard().Text();
  const bool hasText = !text.empty();
  ClipboardKind = ClipboardKindOf(text, hasText, Global.LastClipboardKind);
  OwnClipboard = hasText ? SplitTextLines(text) : std::vector<std::string>{};
  ClipboardTextLength = -1;
  ClipboardText = ClipboardKind == kClipboardValue || ClipboardKind == kClipboardOther ? text : std::string();
  if (hasText) {
    ClipboardTextLength = 0;
    for (const std::string& line : OwnClipboard) ClipboardTextLength += static_cast<int>(line.size()) + 2;
  }
  ReferenceLists = ReadEditorReferenceLists(Global.DatabasePath, Global.IEType);
  if (ReferenceLists.BusinessError) ShowMessageBox("Business 資料庫內容錯誤 !"_b5, mtWarning, mbOK);
  FontName = Global.Settings.Text("CustomerEditorFont");
  if (const int size = Global.Settings.Number("CustomerEditorSize"); size > 0) FontSize = size;
  ApplyEditorFont();
}

void TEditBodyFrm::RunRowCommand(const std::function<void(BodyEditor&)>& command) {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr) return;
  PostData();
  // The cell being edited has been left and its row stored; its editor
  // closes before the command moves rows (a sum moves new items above the
  // total block), so that it cannot store its text into the row that then
  // stands where its own was, when a message box takes the focus from it.
  TMKGrid* grid = ScreenGrid();
  const bool editing = grid->CloseInplaceEditor();
  if (grid != dataMKGrid_) dataMKGrid_->CloseInplaceEditor();
  try {
    command(*editor);
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.RunRowCommand", error);
  }
  dataMKGrid_->DataChanged();
  if (editing && grid->InplaceEditor() == nullptr && grid->currentIndex().isValid())
    grid->edit(grid->currentIndex());
  RefreshSpecialEdits();
  ShowStatusLine();
}

void TEditBodyFrm::AddCommandActions() {
  const auto add = [this](const char* name, const char* caption, std::function<void(BodyEditor&)> command) {
    auto* action = EditorControl(new QAction(EditorWording(caption), this), name);
    connect(action, &QAction::triggered, this, [this, command] { RunRowCommand(command); });
    dataMKGrid_->addAction(action);
  };
  const auto lookup = [](BodyEditor& editor) -> FieldLookup {
    return [&editor](const std::string& field, bool overwrite) {
      const auto& hook = InstalledBodyToolHooks().LookupRefDB;
      return hook && hook(editor, field, overwrite);
    };
  };
  // On a declaration-style screen the lookup button of the focused edit.
  add("PartLookUp_Alt_D", "整欄由資料庫更新，只更空白欄位", [this, lookup](BodyEditor& e) {
    if (DeclarationScreen)
      IDataBaseSBtnClick();
    else
      LookupFieldOnAllRows(e, lookup(e), false);
  });
  add("AllLookUp_Alt_Shift_D", "整欄由資料庫更新，不分是否空白",
      [lookup](BodyEditor& e) { LookupFieldOnAllRows(e, lookup(e), true); });
  add("PartLookUp_Ctrl_D", "單項由資料庫更新，只更空白欄位",
      [lookup](BodyEditor& e) { LookupFieldOnRow(e, lookup(e), false); });
  add("AllLookUp_Ctrl_Shift_D", "單項由資料庫更新，不分是否空白",
      [lookup](BodyEditor& e) { LookupFieldOnRow(e, lookup(e), true); });
  add("WriteBackupMenuItem", "表身資料回寫至資料庫(單項)", [](BodyEditor& e) {
    if (const auto& hook = InstalledBodyToolHooks().WriteBackToRefDB; hook && !e.ReadOnlyData) hook(e, false);
  });
  add("BatchWriteBackupMenuItem", "表身資料回寫至資料庫(整欄)", [](BodyEditor& e) {
    if (const auto& hook = InstalledBodyToolHooks().WriteBackToRefDB; hook && !e.ReadOnlyData) hook(e, true);
  });
  const auto unlessReadOnly = [](void (*command)(BodyEditor&)) {
    return [command](BodyEditor& e) {
      if (!e.ReadOnlyData) command(e);
    };
  };
  add("InsertRowMenuItem", "插入一行", unlessReadOnly([](BodyEditor& e) { InsertRows(e, 1); }));
  add("DeleteRowMenuItem", "刪除一行", unlessReadOnly([](BodyEditor& e) { DeleteRows(e, 1); }));
  add("InsertFieldMenuItem", "插入一個欄位(Ctrl-@)",
      unlessReadOnly([](BodyEditor& e) { InsertFieldCells(e, 1, CellShift::ToTableEnd, {}); }));
  add("InsertItemFieldMenuItem", "在本項內插入一個欄位",
      unlessReadOnly([](BodyEditor& e) { InsertFieldCells(e, 1, CellShift::WithinItem, {}); }));
  add("DeleteFieldMenuItem", "刪除一個欄位(Ctrl-^)",
      unlessReadOnly([](BodyEditor& e) { DeleteFieldCells(e, 1, CellShift::ToTableEnd, {}); }));
  add("DeleteItemFieldMenuItem", "在本項內刪除一個欄位",
      unlessReadOnly([](BodyEditor& e) { DeleteFieldCells(e, 1, CellShift::WithinItem, {}); }));
  add("SaveMenuItem", "存檔", [this](BodyEditor&) { SaveClick(true); });
  add("DoLogicalCheck", "通關資料邏輯檢查", [this](BodyEditor& e) { DoLogicalCheckClick(e.CurBodyType()); });
  // With an EDI sender at hand the check also sends; F5_DoToEDI sends
  // straight away.
  if (Global.CanEDI && Global.EDIProgramFound)
    findChild<QAction*>("DoLogicalCheck")
        ->setText(
            EditorWording(Global.Settings.On("F5_DoToEDI") ? "傳送 EDI 通關訊息" : "通關邏輯檢查及傳送"));
  add("pMenuDoIPTransfer", "資料互傳", [](BodyEditor& e) {
    if (const auto& hook = InstalledBodyToolHooks().TransferInvoicePacking) hook(e);
  });
  add("pMenuAdvanceIPTransfer", "進階資料互傳", [this](BodyEditor&) { tables_.AdvancedTransfer(); });
  {
    // The transfer, then the same-description sum of what it brought.
    auto* transferAndSum =
        EditorControl(new QAction(EditorWording("資料互傳及同品名相加"), this), "AltTAndAltO");
    connect(transferAndSum, &QAction::triggered, this, [this] {
      const auto& transfer = InstalledBodyToolHooks().TransferInvoicePacking;
      BodyEditor* editor = tables_.Editor();
      if (ReadOnlyData || editor == nullptr || !transfer) return;
      PostData();
      bool transferred = false;
      RunRowCommand([&transfer, &transferred](BodyEditor& e) { transferred = transfer(e); });
      if (transferred) AltOSBtnClick();
    });
    if (!InstalledBodyToolHooks().TransferInvoicePacking) MarkCommandUnbuilt(transferAndSum);
    dataMKGrid_->addAction(transferAndSum);
  }
  {
    auto* deposit =
        EditorControl(new QAction(EditorWording("顯示進口押款金額"), this), "ShowDepositMenuItem");
    deposit->setVisible(Global.IEType == "I");
    connect(deposit, &QAction::triggered, this, [this] { ShowDepositMenuItemClick(); });
    dataMKGrid_->addAction(deposit);
  }
  add("InputCarNoMenuItem", "車輛車身號碼", [](BodyEditor& e) { InputVehicleNumbers(e); });
  add("InputCarDataSBtn", "車輛報單資料", [](BodyEditor& e) { EditCarData(e); });
  add("MakeDeclQuantity", "產生報關數量", [](BodyEditor& e) { MakeDeclQuantities(e); });
  // The transfers and the vehicle windows come with the line-item tools:
  // until their windows are installed the commands say so on their hint.
  const BodyToolHooks& tools = InstalledBodyToolHooks();
  const std::pair<const char*, bool> tooledCommands[] = {
      {"pMenuDoIPTransfer", static_cast<bool>(tools.TransferInvoicePacking)},
      {"pMenuAdvanceIPTransfer", static_cast<bool>(tools.AdvancedTransfer)},
      {"InputCarNoMenuItem", static_cast<bool>(tools.VehicleNumbers)},
      {"InputCarDataSBtn", static_cast<bool>(InstalledSpecialWindowHooks().CarDataWindowOf)},
  };
  for (const auto& [name, installed] : tooledCommands)
    if (!installed) MarkCommandUnbuilt(findChild<QAction*>(name));
  {
    auto* sender = EditorControl(new QAction(EditorWording("貿易便捷化 XML 訊息"), this), "eTradeSender");
    sender->setShortcut(QKeySequence(Qt::Key_F8));
    sender->setShortcutContext(Qt::WindowShortcut);
    sender->setVisible(Global.XNoMap2Found);
    sender->setEnabled(Global.XNoMap2Found);
    connect(sender, &QAction::triggered, this, &TEditBodyFrm::eTradeSenderClick);
    addAction(sender);
  }
  const auto columns = [](const TMKGrid* grid) {
    std::vector<BlockGridColumn> shown;
    for (const TMKGridColumn& column : grid->Columns()) shown.push_back({column.FieldName, column.Visible});
    return shown;
  };
  const auto rows = [](BodyEditor& e) { return e.DataTable().RecordCount(); };
  const auto row = [](BodyEditor& e) { return e.DataTable().RecNo(); };
  add("SMSetLineMark", "設定行型區段", [row](BodyEditor& e) { SetBlockMark(e, row(e), {}, {}); });
  add("SelBlockMark", "設定方型區段", [this, row, columns](BodyEditor& e) {
    // The block widens over the columns of the grid on screen.
    const TMKGrid* grid = ScreenGrid();
    if (!e.CurFieldName.empty())
      SetBlockMark(e, row(e), e.CurFieldName,
                   grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget())
                       ? columns(grid)
                       : std::vector<BlockGridColumn>{});
  });
  add("SMEnlargeLineMark", "放大區段", [row, rows](BodyEditor& e) { GrowBlock(e, row(e), rows(e)); });
  add("SMReduceLineMark", "縮小區段", [row](BodyEditor& e) { ShrinkBlock(e, row(e)); });
  add("SMMoveLineMarkUp", "區段向上移", [](BodyEditor& e) { MoveBlockUp(e); });
  add("SMMoveLineMarkDown", "區段向下移", [rows](BodyEditor& e) { MoveBlockDown(e, rows(e)); });
  add("SMCancelMark", "消除區段設定", [](BodyEditor& e) { ClearBlockMark(e); });
  add("AlignData", "對齊明細資料", [](BodyEditor& e) { AlignCurrentRow(e); });
  add("SelectPhrase", "選取特殊符號及辭彙", [this](BodyEditor&) { SelectPhraseClick(); });
  add("SpaceB1MenuItem", "插入及刪除空白行", [](BodyEditor& e) {
    BlankRowDialog dialog;
    if (e.ReadOnlyData || ShowBlankRowDialog(dialog) != kDialogOK || dialog.Choice < 1 || dialog.Choice > 4) {
      if (!e.DataTable().IsEmpty()) e.DataTable().First();
      return;
    }
    const int count = dialog.Choice <= 3 ? dialog.Counts[static_cast<std::size_t>(dialog.Choice - 1)] : 0;
    ApplyBlankRowChoice(e, static_cast<BlankRowChoice>(dialog.Choice), count);
  });
  add("CopyByNoMenuItem", "以項次號碼拷貝", [](BodyEditor& e) {
    ItemCopyDialog dialog;
    if (e.ReadOnlyData || ShowItemCopyDialog(dialog) != kDialogOK) return;
    // Many copies of long items take a while.
    const HourglassScope busy;
    CopyItemLines(e, dialog.Lines, dialog.SkipBlankRows);
  });
  {
    auto* copy = EditorControl(new QAction(EditorWording("視窗選擇式拷貝"), this), "CopyBySelection");
    connect(copy, &QAction::triggered, this, [this] { CopyBySelectionClick(); });
    dataMKGrid_->addAction(copy);
  }
  // The keys of the row, block and tool commands, in the grid and in its
  // cell editor ("; " between a command's keys).
  const std::pair<const char*, const char*> commandKeys[] = {
      {"SMSetLineMark", "Alt+L"},
      {"SelBlockMark", "Alt+B"},
      {"SMEnlargeLineMark", "Shift+Down"},
      {"SMReduceLineMark", "Shift+Up"},
      {"SMMoveLineMarkUp", "Alt+Up"},
      {"SMMoveLineMarkDown", "Alt+Down"},
      {"SMCancelMark", "Alt+U"},
      {"AlignData", "Ctrl+L"},
      {"DoLogicalCheck", "F5"},
      {"SelectPhrase", "Alt+M"},
      {"InsertRowMenuItem", "Ctrl+N"},
      {"DeleteRowMenuItem", "Ctrl+Y"},
      {"InsertFieldMenuItem", "Ctrl+2; Ctrl+@"},
      {"DeleteFieldMenuItem", "Ctrl+6; Ctrl+^"},
  };
  for (const auto& [name, keys] : commandKeys) {
    auto* action = findChild<QAction*>(name);
    action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(keys)));
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  }
  add("BlockWrapMemuItem", "方型區段資料重排", [this](BodyEditor& e) {
    if (!e.ReadOnlyData && ScreenGrid()->InWordWrap(e.CurFieldName)) RewrapMarkedBlock(e, e.CurFieldName);
  });
  add("RenumberNo", "重編項次號碼", unlessReadOnly([](BodyEditor& e) { RenumberItems(e, true); }));
  // A total net weight still in its edit of a declaration-style screen is
  // stored first, whichever key or button asks for the sum.
  add("DoSumTotal", "加總", [this](BodyEditor& e) {
    LeaveFocusedNetWeightEdit();
    RunSumTotal(e);
  });
  add("DoSubSumTotal", "簡易加總", [this](BodyEditor& e) {
    if (!e.ReadOnlyData && AskSimpleSumOptions(e.CurBodyType()))
      RunSumTotal(e, SumPassMode::SimpleFromSettings());
  });
  add("DoSubTotal", "區塊加總", [](BodyEditor& e) { SumTotals(e).SubTotalBlock(); });
  // The body shown is checked as it stands, its current row stored first.
  add("CheckMustFieldMenuItem", "檢查必要欄位", [this](BodyEditor& e) {
    std::vector<std::string> problems;
    {
      const HourglassScope busy;
      CheckRequiredFields(e, problems, tables_.Switches().Parameter("FM46"), tables_.CurrentForm().FormNo);
    }
    ShowRequiredFieldProblems(problems);
  });
}

void TEditBodyFrm::ShowColumns() {
  std::vector<TMKGridColumn> columns;
  // Typing past the end of a word-wrapped cell flows on into the next rows,
  // never into a row that carries a row mark.
  dataMKGrid_->WordWrap.clear();
  dataMKGrid_->WrapChecker = tables_.Editor() != nullptr ? tables_.Editor()->RowMarkField() : std::string();
  for (const LayoutColumn& layout : tables_.Columns()) {
    if (layout.WordWrap) dataMKGrid_->WordWrap.push_back(layout.Field);
    TMKGridColumn column;
    column.FieldName = layout.Field;
    column.Title = layout.Title;
    column.Width = layout.Width;
    column.Visible = !layout.Hidden;
    column.ReadOnly = ReadOnlyData;
    column.TitleAlignment = layout.Centred ? Qt::AlignHCenter : Qt::AlignLeft;
    if (layout.Required) column.TitleColor = PlatformColour(Global.BodyIsMColor);
    // A picture column's choice is a file, not a line of a list.
    if (layout.PickList != std::vector<std::string>{"ImageFileName"}) column.PickList = layout.PickList;
    column.EditButton = layout.Ellipsis && column.PickList.empty();
    columns.push_back(std::move(column));
  }
  dataMKGrid_->SetColumns(std::move(columns));
}

void TEditBodyFrm::FitColumnsToGrid() {
  // Before the window is shown the grid has no width of its own yet: the
  // item column stays fixed until the first show measures it.
  if (!isVisible()) {
    dataMKGrid_->SetFixedCol(tables_.FixedColumn ? 1 : 0);
    return;
  }
  const int total = ColumnsWidth();
  const int gridWidth = dataMKGrid_->width();
  // A grid exactly 40 pixels wider than its columns gives the slack to the
  // first column.
  if (gridWidth == total + 40 && !dataMKGrid_->Columns().empty())
    dataMKGrid_->setColumnWidth(0, dataMKGrid_->Columns().front().Width + 4);
  // The item column stays at the left only when the columns do not fit.
  dataMKGrid_->SetFixedCol(tables_.FixedColumn && total > gridWidth ? 1 : 0);
}

int TEditBodyFrm::ColumnsWidth() const {
  int total = 0;
  for (const LayoutColumn& layout : tables_.Columns()) total += layout.Width;
  return total;
}

bool TEditBodyFrm::TotalRowText(int row, const std::string& fieldName, std::string& text) {
  DataSet* body = tables_.Body();
  BodyEditor* editor = tables_.Editor();
  if (!DeclarationScreen || body == nullptr || editor == nullptr || !tables_.ShowsTotalRowDisplay(fieldName))
    return false;
  Field* field = body->FindField(fieldName);
  Field* mark = body->FindField(editor->RowMarkField());
  if (field == nullptr || mark == nullptr) return false;
  text = TotalRowDisplayText(body->FieldTextAt(row, field->Index()), body->FieldTextAt(row, mark->Index()),
                             field->Size(), true);
  return true;
}

bool TEditBodyFrm::CellColour(int row, int column, QColor& colour) {
  BodyEditor* editor = tables_.Editor();
  const auto& columns = dataMKGrid_->Columns();
  if (editor == nullptr || tables_.Body() == nullptr || column < 0 ||
      column >= static_cast<int>(columns.size()))
    return false;
  const QModelIndex current = dataMKGrid_->currentIndex();
  const bool plain =
      column >= dataMKGrid_->FixedCol() && !(current.row() == row && current.column() == column);
  colour = PlatformColour(static_cast<std::int32_t>(BodyRowCellColour(
      *editor, cellColours_, row + 1, columns[static_cast<std::size_t>(column)].FieldName, plain)));
  return true;
}

void TEditBodyFrm::ToggleJumperAtCursor(int position) {
  // The column of the grid on screen; a declaration-style screen's grid has
  // columns of its own, so the layout's column is found by its field.
  TMKGrid* grid = ScreenGrid();
  const auto& shown = grid->Columns();
  const int at = std::max(grid->SelectedIndex(), 0);
  if (ReadOnlyData || at >= static_cast<int>(shown.size())) return;
  const std::string field = shown[static_cast<std::size_t>(at)].FieldName;
  const std::vector<LayoutColumn>& layout = tables_.Columns();
  const auto found = std::find_if(layout.begin(), layout.end(),
                                  [&field](const LayoutColumn& column) { return column.Field == field; });
  if (found == layout.end() || !tables_.ToggleJumper(static_cast<int>(found - layout.begin()), position))
    return;
  MarkWorkFileChanged();
  ShowColumns();
  // The screen's grid shows the ruler in its title too.
  if (grid != dataMKGrid_) PrepareSpecialScreen();
  grid->SetSelectedIndex(at);
  ShowStatusLine();
}

void TEditBodyFrm::HideFieldColumn(const std::string& field, int mode) {
  // The declaration-style screens show their own fixed columns.
  if (DeclarationScreen) return;
  PostData();
  const std::string refusal = tables_.HideFieldColumn(field, mode);
  if (!refusal.empty()) {
    ShowMessageBox(refusal, mtInformation, mbOK);
    return;
  }
  const int from = dataMKGrid_->SelectedIndex();
  ShowColumns();
  const int fixed = tables_.FixedColumn ? 1 : 0;
  dataMKGrid_->DataChanged();
  // Showing every column from the menu goes to the first column; with the
  // item column fixed the cursor stays on its column.
  if (mode != 99)
    dataMKGrid_->SetSelectedIndex(NextVisibleColumn(tables_.Columns(), from, fixed));
  else
    dataMKGrid_->SetSelectedIndex(tables_.FixedColumn ? std::max(from, fixed) : 0);
  ShowStatusLine();
}

void TEditBodyFrm::CellMoved(TMKGrid* grid, int previousRow, int previousColumn, int column) {
  BodyEditor* editor = tables_.Editor();
  CellProcessor* cells = tables_.Cells();
  const auto& columns = grid->Columns();
  const auto fieldAt = [&columns](int index) {
    return index >= 0 && index < static_cast<int>(columns.size())
               ? columns[static_cast<std::size_t>(index)].FieldName
               : std::string();
  };
  const bool processing = editor != nullptr && cells != nullptr && !ReadOnlyData;
  if (previousRow < 0 && editor != nullptr && AppendedAfterEnteredRow(editor->DataTable())) {
    previousRow = entered_.Row;
    previousColumn = entered_.Column;
  }
  // A routine that moved the cursor itself and took the new row as entered
  // left the old row without its exit, as a move with the scroll exit off
  // does; its values are no longer what the row is compared with.
  bool routineMoved = false;
  if (editor != nullptr) {
    const DataSet& body = editor->DataTable();
    const int inserting = body.InsertRow();
    const int here = inserting >= 0 ? inserting : body.RecNo() - 1;
    routineMoved = previousRow != here && lastRow_ == (inserting >= 0 ? -2 - inserting : body.RecNo());
  }
  if (processing && !inCellExit_ && !routineMoved && previousRow >= 0 && !fieldAt(previousColumn).empty()) {
    inCellExit_ = true;
    try {
      ExitCellLeft(grid, previousRow, fieldAt(previousColumn));
    } catch (const DbError& error) {
      ShowDBEngineError("TEditBodyFrm.DataMKGridColExit", error);
    }
    inCellExit_ = false;
    FollowTariffNotice();
  }
  // The mark belongs to the cell left; the new cell starts untouched.
  grid->EditorModified = false;
  RowEntered();
  if (processing && !fieldAt(column).empty()) cells->ColumnEnter(fieldAt(column));
  // The grid opened the cell's editor before the exit and the entry ran: it
  // takes the values they wrote, so that the cell shows them at once.
  if (processing) grid->DataChanged();
  RememberEnteredCell(grid);
}

void TEditBodyFrm::RememberEnteredCell(const TMKGrid* grid) {
  const DataSet* body = tables_.Body();
  const QModelIndex current = grid->currentIndex();
  if (body == nullptr || !body->Active() || !current.isValid()) {
    entered_ = EnteredCell{};
    return;
  }
  entered_ = {current.row(), current.column(), body->RecordCount(), body->InsertRow() >= 0};
}

bool TEditBodyFrm::AppendedAfterEnteredRow(const DataSet& body) const {
  // Appending reads the grid's rows anew, which forgets the cell it came
  // from: the row entered last, stored now, with the new row right after it.
  if (entered_.Row < 0 || !body.Active() || body.InsertRow() != body.RecordCount()) return false;
  return entered_.NewRow ? body.RecordCount() == entered_.Records + 1 && entered_.Row == entered_.Records
                         : body.RecordCount() == entered_.Records && entered_.Row == entered_.Records - 1;
}

void TEditBodyFrm::ExitCellLeft(TMKGrid* grid, int previousRow, const std::string& field) {
  CellProcessor& cells = *tables_.Cells();
  DataSet& body = tables_.Editor()->DataTable();
  const int inserting = body.InsertRow();
  // Typed into, the cell counts as changed even when it holds its old text
  // again (a tariff code typed anew is looked up anew).
  const bool typed = grid->EditorModified;
  grid->EditorModified = false;
  // Still on the row: the exit works on the row as it is being typed, new
  // or stored.
  if (inserting >= 0 ? previousRow == inserting : previousRow + 1 == body.RecNo()) {
    cells.ColumnExit(field, typed);
    return;
  }
  // The grid has stored the row it left (a new row nothing was typed into
  // it dropped, so no stored row is left behind in its place), and may have
  // started a new one after it, untouched yet.
  if (previousRow >= body.RecordCount() || (inserting >= 0 && body.Modified())) return;
  const bool appended = inserting >= 0;
  const int here = body.RecNo();
  if (appended) body.Cancel();
  struct BackToRow {
    DataSet& Body;
    bool Appended;
    int Here;
    ~BackToRow() {
      try {
        if (Body.State() != DataSetState::Browse) Body.Cancel();
        if (Appended)
          Body.Append();
        else if (Here > 0 && Here <= Body.RecordCount())
          Body.SetRecNo(Here);
      } catch (const DbError&) {
        // The grid follows the cursor wherever it stays.
      }
    }
  } back{body, appended, here};
  body.SetRecNo(previousRow + 1);
  // The exit formats and computes only a row being edited.
  body.Edit();
  cells.ColumnExit(field, typed);
  if (body.State() != DataSetState::Browse && body.Modified()) body.Post();
}

void TEditBodyFrm::RowEntered() {
  BodyEditor* editor = tables_.Editor();
  DataSet* body = tables_.Body();
  if (editor == nullptr || body == nullptr || !body->Active()) return;
  // Each new row counts as a row of its own, though none has a number yet.
  const int row = body->InsertRow() >= 0 ? -2 - body->InsertRow() : body->RecNo();
  if (row != lastRow_) {
    lastRow_ = row;
    if (editor->EnterOnScroll) {
      editor->AfterScrollFromScroll = true;
      editor->RememberRowEntryValues();
    }
    TariffHintsOnRowMove();
  }
  // A declaration-style screen names the field of its own grid or edit.
  const int column = dataMKGrid_->SelectedIndex();
  const auto& columns = dataMKGrid_->Columns();
  if (!DeclarationScreen && column >= 0 && column < static_cast<int>(columns.size()))
    editor->CurFieldName = columns[static_cast<std::size_t>(column)].FieldName;
  RefreshSpecialEdits();
  ShowStatusLine();
}

void TEditBodyFrm::SetInsertMode(bool insert) {
  dataMKGrid_->SetEditMode(insert);
  if (declaration_ != nullptr)
    for (TMKGrid* grid : {declaration_->ISEditMKGrid, declaration_->TSEditMKGrid, declaration_->ESEditMKGrid})
      grid->SetEditMode(insert);
  ShowStatusLine();
}

void TEditBodyFrm::ShowStatusLine() {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr || !editor->DataTable().Active()) {
    messageLabel_->clear();
    return;
  }
  const bool changed = EditedFileChanged();
  // The field counts are those of the grid screen's layout.
  const std::string fieldCounts = DeclarationScreen ? std::string() : tables_.FieldCountText();
  messageLabel_->setText(
      QtFromBig5(editor->StatusLineText(dataMKGrid_->EditMode(), fieldCounts, changed) +
                 EnterDirectionText(Global.Settings.On("JumpWithEnterKey"), EnterMovesAcross)));
}

void TEditBodyFrm::ApplyReadOnlyState() {
  dataMKGrid_->setEditTriggers(ReadOnlyData ? QAbstractItemView::NoEditTriggers
                                            : QAbstractItemView::AllEditTriggers);
  if (BodyEditor* editor = tables_.Editor()) editor->ReadOnlyData = ReadOnlyData;
  for (QAction* action : findChildren<QAction*>())
    if (action->property("WriteCommand").toBool()) action->setVisible(!ReadOnlyData);
  // On a file that may not change the next-item command adds no item.
  if (auto* next = findChild<QAction*>("JumpToNextItem"))
    next->setText(EditorWording(ReadOnlyData ? "移動至下一項資料" : "移動至下(或新增)一項資料"));
  // The declaration screens keep the grid screen's column orders.
  if (auto* reset = findChild<QAction*>("ResetAllFormSEQ"); reset != nullptr && DeclarationScreen)
    reset->setVisible(false);
  QPalette palette = dataMKGrid_->horizontalHeader()->palette();
  palette.setColor(QPalette::Button,
                   PlatformColour(ReadOnlyData ? Global.BodyReadOnlyColor : Global.BodyDataTitleColor));
  dataMKGrid_->horizontalHeader()->setPalette(palette);
  if (DeclarationScreen) {
    PrepareSpecialScreen();
    RefreshSpeedButtons();
  }
  RefreshNavigatorButtons();
  if (auto* charMap = findChild<QPushButton*>("CharMapSBtn")) charMap->setEnabled(!ReadOnlyData);
  ShowBodyTypeCommands();
}

void TEditBodyFrm::SetProgress(int done, int total) {
  // A walk reports every few rows; drawing the bar and letting the window
  // repaint each time cost the sum of a large file as much again as its
  // work. The bar moves as it appears, at its ends, and otherwise at most
  // every kProgressRedrawMs.
  constexpr int kProgressRedrawMs = 50;
  const bool appearing = total > 0 && (progressBar_->isHidden() || progressBar_->maximum() != total);
  if (total > 0 && !appearing && done > 0 && done < total && progressDrawn_.isValid() &&
      progressDrawn_.elapsed() < kProgressRedrawMs)
    return;
  progressDrawn_.start();
  progressBar_->setVisible(total > 0);
  messageLabel_->setVisible(total <= 0);
  if (total <= 0) return;
  escCmdLabel_->hide();
  progressBar_->setRange(0, total);
  progressBar_->setValue(done);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TEditBodyFrm::BeginProgress(int count, int step) {
  progressStep_ = std::max(step, 1);
  SetProgress(0, std::max(count / progressStep_, 1));
}

void TEditBodyFrm::EndProgress() { SetProgress(0, 0); }

void TEditBodyFrm::ShowEscCommandKey(char key) {
  escCmdLabel_->setVisible(EscCommandPending);
  escCmdLabel_->setText(QtFromBig5(EscCommandText(EscCount, key)));
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TEditBodyFrm::MessageLabelClick() {
  if (!Global.Settings.On("JumpWithEnterKey")) return;
  EnterMovesAcross = !EnterMovesAcross;
  ShowStatusLine();
}

bool TEditBodyFrm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == messageLabel_ && event->type() == QEvent::MouseButtonRelease) MessageLabelClick();
  return QDialog::eventFilter(watched, event);
}

void TEditBodyFrm::SelectFontBtnClick() {
  FontDialog dialog;
  dialog.Name = FontName.empty() ? Big5FromQt(dataMKGrid_->font().family()) : FontName;
  dialog.Size = FontSize;
  if (ShowFontDialog(dialog) != kDialogOK || dialog.Name.empty()) return;
  FontName = dialog.Name;
  FontSize = dialog.Size > 0 ? dialog.Size : FontSize;
  ApplyEditorFont();
}

void TEditBodyFrm::ApplyEditorFont() {
  if (FontName.empty()) return;
  // Larger type would not fit the declaration-style screens' fixed panels.
  constexpr int kLargestEditorFont = 12;
  const QFont font(QtFromBig5(FontName), std::min(FontSize, kLargestEditorFont));
  dataMKGrid_->setFont(font);
  if (declaration_ != nullptr)
    for (TMKGrid* grid : {declaration_->ISEditMKGrid, declaration_->TSEditMKGrid, declaration_->ESEditMKGrid})
      grid->setFont(font);
  for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->setFont(font);
}

void TEditBodyFrm::CopyNotWrapMenuItemClick() {
  const bool on = !Global.Settings.On("CopyNotWrap");
  Global.Settings.Switches["CopyNotWrap"] = on;
  copyNotWrapItem_->setChecked(on);
  WriteSystemINIBool("System", "CopyNotWrap", on);
}

void TEditBodyFrm::PostData() {
  DataSet* body = tables_.Body();
  if (body == nullptr || !body->Active()) return;
  // The cell typed into last is left before its row is stored.
  if (CellProcessor* cells = tables_.Cells(); cells != nullptr && !ReadOnlyData && !inCellExit_) {
    inCellExit_ = true;
    try {
      cells->ExitBeforePost();
    } catch (const DbError& error) {
      ShowDBEngineError("TEditBodyFrm.DataTableBeforePost", error);
    }
    inCellExit_ = false;
  }
  try {
    if (body->State() == DataSetState::Edit || body->State() == DataSetState::Insert) body->Post();
  } catch (const DbError&) {
    body->Cancel();
  }
}

bool TEditBodyFrm::AskToKeepEdits() {
  // A file held read-only is never saved, so leaving it asks nothing.
  SaveAnswer = AskSaveChanges(EditedFileChanged() && !SlotHeldReadOnly(Global.CurrentSlot));
  if (SaveAnswer == mrCancel) return false;
  if (SaveAnswer == mrNo) AbandonEdits();
  return true;
}

void TEditBodyFrm::AbandonEdits() { AbortAndExitClick(false); }

void TEditBodyFrm::RunSumTotal(BodyEditor& editor) { RunSumTotal(editor, SumPassMode::Full()); }

void TEditBodyFrm::RunSumTotal(BodyEditor& editor, const SumPassMode& mode) {
  SumTotals sums(editor);
  sums.TaxFreeRows = ReferenceLists.TaxFreeRows;
  BodyFormula formula(editor);
  if (CellProcessor* cells = tables_.Cells()) cells->LookupTables().AttachTo(formula);
  sums.SumNeeded = &tables_.SumNeeded;
  RunSumCommand(sums, formula, mode);
}

AutoSaveSteps TEditBodyFrm::SaveSteps() {
  AutoSaveSteps steps;
  steps.PostRow = [this] { PostData(); };
  steps.RememberPosition = [this] { tables_.SaveEditorPosition(); };
  steps.TidyBodies = [this] { RunRowCommand([](BodyEditor& e) { NormalizeTotalBlock(e); }); };
  steps.TidyAllBodies = [this] { RunRowCommand([](BodyEditor& e) { NormalizeTotalBlocksOfSlots(e); }); };
  steps.ConfirmSum = [this] { return ConfirmSumTotal(true, tables_.Switches().Parameter("FI43")); };
  steps.RunSum = [this] { RunRowCommand([this](BodyEditor& e) { RunSumTotal(e); }); };
  steps.ShowBusy = [](bool on) {
    if (on)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  };
  return steps;
}

void TEditBodyFrm::ShowDepositMenuItemClick() {
  PostData();
  // The dialog writes the header itself: the file is changed.
  if (ShowDepositDialog(this, ReadOnlyData)) MarkWorkFileChanged();
  ShowStatusLine();
}

void TEditBodyFrm::SaveClick(bool fromControl) {
  const AutoSaveResult result =
      vyr::SaveClick(Global.CurrentSlot, ReadOnlyData, tables_.SumNeeded, SaveSteps(), fromControl);
  if (result == AutoSaveResult::Declined) {
    AbandonAndLeave();
    return;
  }
  if (!FollowReloadedWorkFolder()) return;
  ShowStatusLine();
}

void TEditBodyFrm::DoLogicalCheckClick(const std::string& bodyType) {
  if (!SaveForTool("EditBody.DoLogicalCheckClick")) return;
  if (const auto& check = InstalledBodyToolHooks().OpenLogicalCheck) check(bodyType);
}

void TEditBodyFrm::CopyBySelectionClick() {
  if (ReadOnlyData || tables_.Editor() == nullptr) return;
  SaveClick(false);
  // The window undoes a copy by reading the data file again: it opens only
  // over a file that holds every edit.
  if (Closing || EditedFileChanged() || tables_.Editor() == nullptr) return;
  if (CopyBySelection(*tables_.Editor())) {
    dataMKGrid_->DataChanged();
    ShowStatusLine();
  }
}

void TEditBodyFrm::eTradeSenderClick() {
  PostData();
  const bool saved = SaveWithoutAsking(Global.CurrentSlot, ReadOnlyData, "EditBody.eTradeSenderClick");
  if (!FollowReloadedWorkFolder()) return;
  ShowStatusLine();
  if (!saved) return;
  DXSenderOutcome outcome;
  if (Global.UseNX101Origin) {
    outcome = OpenDXSenderFromEditor(true);
  } else {
    TXSenderFrm form(this, 2, true);
    if (form.exec() == QDialog::Accepted) {
      outcome.ModalResult = form.ReturnedFile.empty() ? 6 : 1;
      outcome.FileToOpen = form.ReturnedFile;
      outcome.JumpEntryNo = form.EntryTarget;
      outcome.JumpItemNo = form.ItemTarget;
      outcome.JumpFieldRef = form.GotoTarget;
      outcome.JumpMode = form.GotoMessage;
    }
  }
  FollowSenderOutcome(outcome);
}

void TEditBodyFrm::FollowSenderOutcome(const DXSenderOutcome& outcome) {
  if (outcome.ModalResult != 1 && outcome.ModalResult != 6) return;
  if (outcome.ModalResult == 1 && !outcome.FileToOpen.empty()) {
    if (!ChangeDBDDataFile(outcome.FileToOpen)) return;
  } else if (DataSet* body = tables_.Body(); body != nullptr) {
    // The tool may have written into the body behind the editor's cursor.
    try {
      body->Refresh();
    } catch (const DbError& error) {
      ShowDBEngineError("TEditBodyFrm.FollowSenderOutcome", error);
    }
    dataMKGrid_->DataChanged();
    RefreshSpecialEdits();
  }
  if (outcome.JumpItemNo > 0 && tables_.Body() != nullptr) {
    Global.EditorSwitchToEntry = Global.EditorSwitchToBody = -1;
    GoToReportedItem(outcome.JumpItemNo, outcome.JumpFieldRef, outcome.JumpMode);
  }
  if (outcome.JumpEntryNo > 0) {
    Global.EditorSwitchToEntry = outcome.JumpEntryNo;
    Global.EditorSwitchToBody = outcome.JumpItemNo;
    Global.ReportedFieldRef = outcome.JumpFieldRef;
    Global.ReportedMessageKind = outcome.JumpMode;
    ExitSBtnClick();
  }
}

void TEditBodyFrm::GoToReportedItem(int itemNo, const std::string& fieldRef, const std::string& messageKind) {
  if (tables_.Body() == nullptr) return;
  // A declaration-style screen takes the customs check's place on its own
  // edit bound to the field, else on its grid, and then goes to the item's
  // row; a field it does not show leaves it as it is, on the declaration
  // form and row. The screen shows the fields of its own body only: a field
  // of another body is not looked for among its edits.
  if (DeclarationScreen && messageKind == "XEDI") {
    if (fieldRef.size() > 1 && fieldRef.substr(0, 1) == tables_.CurrentForm().BodyType &&
        FocusDeclarationField("F" + fieldRef.substr(1))) {
      DataSet& body = *tables_.Body();
      const int row = ReportedItemRow(body, ReportedItemField(messageKind), itemNo);
      if (row > 0) body.SetRecNo(row);
      dataMKGrid_->DataChanged();
      RowEntered();
    }
    return;
  }
  // The reported field ("I12": body type and field number) on the form
  // shown when it has its column, else on the form that holds it or the
  // message kind's default form.
  const auto fieldColumn = [this, &fieldRef]() -> int {
    if (fieldRef.size() < 2 || fieldRef.substr(0, 1) != tables_.CurrentForm().BodyType) return -1;
    const auto& columns = dataMKGrid_->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].FieldName == "F" + fieldRef.substr(1)) return static_cast<int>(i);
    return -1;
  };
  int column = fieldColumn();
  if (column < 0 && itemNo > 0 && fieldRef.size() > 1) {
    const int formNo = ReportedFieldForm(Global.WorkMainPath, fieldRef, messageKind, false);
    if (formNo > 0 && formNo != tables_.CurrentForm().FormNo) MoveFormListTo(formNo);
    column = fieldColumn();
  }
  DataSet* body = tables_.Body();
  if (body == nullptr) return;
  if (const int row = ReportedItemRow(*body, ReportedItemField(messageKind), itemNo); row > 0)
    body->SetRecNo(row);
  // The grid follows the row before a column is chosen on it.
  dataMKGrid_->DataChanged();
  if (column >= 0) dataMKGrid_->SetSelectedIndex(column);
  dataMKGrid_->setFocus();
  RowEntered();
}

void TEditBodyFrm::MoveFormListTo(int formNo) {
  const auto listed = [this, formNo] {
    for (int row = 0; row < formNoDBGrid_->rowCount(); ++row)
      if (const QTableWidgetItem* item = formNoDBGrid_->item(row, 1);
          item != nullptr && item->data(Qt::UserRole).toInt() == formNo)
        return row;
    return -1;
  };
  int row = listed();
  // A form the class filter hides: all classes are listed again.
  if (row < 0 && classPanel_->isVisible() && classCBox_->currentIndex() != 0) {
    classCBox_->setCurrentIndex(0);
    row = listed();
  }
  if (row < 0) return;
  // Only that row stays selected; a row already current shows its form
  // again (a combined form built anew).
  formNoDBGrid_->clearSelection();
  if (formNoDBGrid_->currentRow() == row)
    FormListMoved(row);
  else
    formNoDBGrid_->setCurrentCell(row, 0);
  formNoDBGrid_->selectRow(row);
}

void TEditBodyFrm::TakeReportedItem() {
  const ReportedItemPlace place = TakePendingItemJump();
  if (place.ItemNo > 0) GoToReportedItem(place.ItemNo, place.FieldRef, place.MessageKind);
}

void TEditBodyFrm::ExitSBtnClick() {
  PostData();
  if (!AskToKeepEdits()) return;
  if (SaveAnswer != mrNo) {
    tables_.SaveEditorPosition();
    if (!SaveAllChangedSlots(Global.CurrentSlot, tables_.SumNeeded, SaveSteps())) {
      ShowStatusLine();
      return;
    }
  }
  ReturnToMainMenu = true;
  Closing = true;
  close();
}

void TEditBodyFrm::SelectPhraseClick() {
  if (FindOpenForm<TCharMapFrm>()) {
    CloseFormOfClass<TCharMapFrm>();
    return;
  }
  TCharMapFrm* picker = nullptr;
  ShowSingletonForm(picker, this);
  connect(picker, &TCharMapFrm::TextPicked, this, [this](const QString& text) { InsertPickedText(text); });
}

void TEditBodyFrm::InsertPickedText(const QString& text) {
  if (ReadOnlyData || text.isEmpty() || tables_.Body() == nullptr) return;
  tables_.TableChanged();
  // Straight into the control that had the focus in the editor, as if
  // typed: the user's clipboard is left alone. A screen's edit takes it at
  // its caret; a grid (the data grid or a screen's grid) in its current cell.
  QWidget* focused = focusWidget();
  if (auto* edit = dynamic_cast<TBodyFieldEdit*>(focused)) {
    if (edit->Bound() && !edit->isReadOnly()) edit->insert(text);
    ShowStatusLine();
    return;
  }
  TMKGrid* grid = nullptr;
  for (QWidget* widget = focused; widget != nullptr && widget != this && grid == nullptr;
       widget = widget->parentWidget())
    grid = qobject_cast<TMKGrid*>(widget);
  if (grid == nullptr && focused == nullptr) grid = ScreenGrid();
  if (grid != nullptr && grid->GetDataSet() != nullptr) {
    TMKGridEditor* cell = grid->InplaceEditor();
    if (cell == nullptr) {
      grid->edit(grid->currentIndex());
      cell = grid->InplaceEditor();
    }
    if (cell != nullptr) grid->TypeText(text, cell);
  }
  ShowStatusLine();
}

void TEditBodyFrm::EditEntrySBtnClick() {
  // The price titles follow a currency the header editor changes.
  const std::string currency = HeaderText(tables_.Entry(), "EY00");
  if (!SaveBeforeLeaving()) return;
  ReturnToMainMenu = !OpenedFromEntryEditor;
  if (OpenedFromEntryEditor) {
    Closing = true;
    close();
    return;
  }
  CloseEditorTables();
  // Items shown wide go with the header editor's declaration-style screen.
  const bool declarationMode = Global.EditBodyFixForm;
  const bool switchedOn = WideGridMode && !declarationMode;
  if (switchedOn) Global.EditBodyFixForm = true;
  const auto& entryEditor = InstalledBodyToolHooks().OpenEntryEditor;
  const int exitCode = entryEditor ? entryEditor() : 0;
  if (switchedOn) Global.EditBodyFixForm = false;
  // The header may now name other countries or dates: the answers given for
  // all tariffs are asked again.
  tables_.ResetPreferenceAnswers();
  // The header editor may have changed the form or the file's state.
  if (!LoadLayoutTables() || exitCode == 1) {
    Closing = true;
    close();
    return;
  }
  if (tables_.ReplaceCurrencyInTitles(currency, HeaderText(tables_.Entry(), "EY00")) > 0) {
    const int column = dataMKGrid_->SelectedIndex();
    ShowColumns();
    dataMKGrid_->SetSelectedIndex(column);
  }
  if (Global.EditBodyFixForm != declarationMode) {
    DeclarationScreen = Global.EditBodyFixForm;
    dataMKGrid_->DataChanged();
  }
  TakeReportedItem();
}

bool TEditBodyFrm::SaveBeforeLeaving() {
  PostData();
  if (!AskToKeepEdits()) return false;
  if (SaveAnswer == mrNo) {
    ReturnToMainMenu = true;
    Closing = true;
    close();
    return false;
  }
  if (!CloseBodyEdit(Global.CurrentSlot, ReadOnlyData, tables_.SumNeeded, SaveSteps())) {
    if (FollowReloadedWorkFolder()) ShowStatusLine();
    return false;
  }
  return true;
}

void TEditBodyFrm::LoadDataSBtnClick() {
  if (!SaveBeforeLeaving()) return;
  // The file manager may open another file into the work folder or delete
  // the open one: the editor lets go of its tables first.
  CloseEditorTables();
  FileManagerResult found;
  if (Global.FileManager) {
    Global.EditorSwitchToEntry = Global.EditorSwitchToBody = -1;
    Global.ReportedFieldRef.clear();
    Global.ReportedMessageKind.clear();
    if (const auto& show = InstalledWorkFileHooks().ShowFileManager) found = show(Global.DatabaseMode, 3);
  } else {
    MainWindowState state;
    // A new file named in the dialog is written at once, so that it exists.
    if (ChooseDataFile(state) && !LocalFileExists(Global.OpenDataPath) &&
        SaveWorkFileToDBD("EditBody.LoadDataSBtnClick")) {
      Global.WorkFileSaved = true;
      RecordItemDescriptionByFI50(Global.WorkDataPath);
    }
  }
  if (!Global.OpenDataPath.empty()) RebuildBrokenWorkFolder();
  // No data file left (the open one deleted, none opened instead): nothing
  // to edit.
  if (Global.OpenDataPath.empty() || !LoadLayoutTables()) {
    ReturnToMainMenu = true;
    Closing = true;
    close();
    return;
  }
  ShowStatusLine();
  if (found.Ok && found.Kind == 1) {
    EditEntrySBtnClick();
    return;
  }
  if (found.Ok && found.Kind >= 2) {
    JumpBodyKind = found.Kind;
    JumpRecNo = found.Row;
    JumpFieldNo = found.Field;
    JumpToPlace();
  }
  if (!Global.FileManager) return;
  // A window the file manager opened may point at an item here, or at a
  // header entry, which the main window opens once the items are left.
  if (Global.EditorSwitchToEntry > 0) {
    ExitSBtnClick();
    return;
  }
  TakeReportedItem();
}

void TEditBodyFrm::showEvent(QShowEvent* event) {
  if (firstShow_) PlaceWindow();
  QDialog::showEvent(event);
  if (!firstShow_) return;
  firstShow_ = false;
  // The window has its size now: the columns are measured against the grid.
  if (layout() != nullptr) layout()->activate();
  if (tables_.Body() != nullptr) FitColumnsToGrid();
  CheckModifyRight();
  // Typing goes to the items at once, not to the form list.
  dataMKGrid_->setFocus();
  JumpToPlace();
  // An item the header editor or a tool asked the line items to show.
  TakeReportedItem();
  ShowFromFirstColumn();
  // Started for the file manager: it opens once, over the editor.
  if (Big5UpperCase(Global.CommandLine.Mgr) == "YES") {
    Global.CommandLine.Mgr.clear();
    QTimer::singleShot(0, this, &TEditBodyFrm::LoadDataSBtnClick);
  }
}

void TEditBodyFrm::JumpToPlace() {
  std::string bodyType;
  int formNo = 0;
  if (!JumpTarget(JumpBodyKind, bodyType, formNo)) return;
  // The body's default form, else a form that shows the field; a place no
  // form holds leaves the editor where it is.
  formNo = tables_.FormHoldingField(formNo, bodyType, JumpFieldNo);
  if (formNo <= 0) return;
  MoveFormListTo(formNo);
  DataSet* body = tables_.Body();
  if (body == nullptr || tables_.CurrentForm().FormNo != formNo) return;
  if (JumpRecNo >= 1 && JumpRecNo <= body->RecordCount()) body->SetRecNo(JumpRecNo);
  // The declaration screens show the row; the grid screen also the field.
  if (DeclarationScreen) {
    RefreshSpecialGrid();
    RefreshSpecialEdits();
    RowEntered();
    return;
  }
  const auto& columns = dataMKGrid_->Columns();
  int column = tables_.FixedColumn ? 1 : 0;
  for (std::size_t i = static_cast<std::size_t>(column); i < columns.size(); ++i)
    if (columns[i].FieldName == "F" + std::to_string(JumpFieldNo)) column = static_cast<int>(i);
  dataMKGrid_->DataChanged();
  dataMKGrid_->SetSelectedIndex(column);
  dataMKGrid_->setFocus();
  RowEntered();
}

void TEditBodyFrm::closeEvent(QCloseEvent* event) {
  PostData();
  if (!Closing) {
    if (!AskToKeepEdits()) {
      event->ignore();
      return;
    }
    tables_.SaveEditorPosition();
    if (SaveAnswer != mrNo && !SaveAllChangedSlots(Global.CurrentSlot, tables_.SumNeeded, SaveSteps())) {
      event->ignore();
      return;
    }
  }
  CloseEditorTables();
  QDialog::closeEvent(event);
}

void TEditBodyFrm::CloseEditorTables() {
  CloseFormOfClass<TCharMapFrm>();
  if (!tables_.IsOpen()) return;
  tables_.SaveEditorPosition();
  BindDeclarationScreen(false);
  dataMKGrid_->SetDataSet(nullptr);
  tables_.Close();
}

bool ShowEditBodyForm(TEditBodyFrm& form) {
  form.WideGridMode = Global.Settings.On("QWXBodyBigEditMode");
  // Items shown wide use the grid screen while this editor is open.
  const bool declarationMode = Global.EditBodyFixForm;
  const bool wide = form.WideGridMode;
  if (wide) Global.EditBodyFixForm = false;
  bool opened = false;
  {
    const BusyCursor busy;
    opened = form.LoadLayoutTables();
  }
  if (opened) form.exec();
  if (wide) Global.EditBodyFixForm = declarationMode;
  return opened;
}

void RunEditBodyForm(int jumpKind, int jumpRow, int jumpField) {
  TEditBodyFrm form(QApplication::activeWindow());
  form.JumpBodyKind = jumpKind;
  form.JumpRecNo = jumpRow;
  form.JumpFieldNo = jumpField;
  ShowEditBodyForm(form);
}

void InstallBodyEDICommands() {
  InstallHook(&BodyToolHooks::OpenLogicalCheck, [](const std::string&) { OpenEditorsEDICommand(); });
}

void InstallEditBodyForms() {
  InstallBodyLookupHooks();
  InstallEditButtonForms();
  InstallItemCopyForms();
  InstallSelectSubSumForm();
  InstallSumCartomModeForm();
  InstallHook(&BodyToolHooks::OpenEntryEditor, [] {
    TEditEntryFrm entry(QApplication::activeWindow());
    entry.CalledFromBodyEditor = true;
    if (!entry.LoadEditorData()) return 0;
    entry.exec();
    return entry.ExitCode();
  });
  InstallBodyEDICommands();
  InstallEditBodyTradeTools();
  InstallHook(&BodyToolHooks::DeclarationParameters, RunDeclarationParameters);
  InstallHook(&BodyLookupHooks::PickReference, [](ReferencePickRequest& request) {
    if (request.Mode != ReferencePickRequest::Kind::Search) {
      SearchEditRequest edit;
      edit.Editor = request.Mode == ReferencePickRequest::Kind::Tariff ? SearchRowEditor::Tariff
                                                                       : RowEditorOfTable(request.Table);
      edit.Database = request.Database;
      edit.Table = request.Table;
      edit.KeyFieldName = request.KeyField;
      edit.KeyText = request.Key;
      edit.CustomerCode = request.Customer;
      if (Big5Find(Big5UpperCase(request.Table), "GOODS") != std::string::npos)
        edit.CustomerFieldName = "Customer";
      edit.Add = true;
      edit.Date = request.Date;
      if (!RunSearchRowEditor(edit)) return false;
      request.Key = edit.KeyText;
      request.StartDate = edit.StartDate;
      return true;
    }
    // A tariff code not found is searched by its Chinese description when
    // the site asks for it, from the start of the description.
    const bool byName = Big5Find(Big5UpperCase(request.Table), "CCCODE") != std::string::npos &&
                        Global.Settings.On("CCCodeDefaultCName");
    const std::string searchField = byName ? std::string("CName") : request.KeyField;
    TSearchFrm search(QApplication::activeWindow());
    search.Session.DBName = request.Database;
    search.Session.CustomerCode = request.Customer;
    search.SetTableName(byName ? std::string("CCCNAME") : Big5UpperCase(request.Table));
    search.SetKeyField(searchField);
    search.Session.KeyValue = request.Key;
    search.PrepareSearch("", searchField, 0);
    search.OpenSearchQuery();
    if (byName)
      if (auto* prefix = search.findChild<QRadioButton*>("PerfixRBtn")) prefix->setChecked(true);
    if (!request.Key.empty())
      if (auto* first = search.findChild<QLineEdit*>("Str1Edit")) first->setText(QtFromBig5(request.Key));
    if (search.exec() != QDialog::Accepted) return false;
    const SearchSession& found = search.Session;
    request.Key = Big5SameText(found.SecondColumnName, request.KeyField) ? found.SecondValue : found.KeyValue;
    return true;
  });
  InstallHook(&WorkFileHooks::OpenBodyEditor,
              [](int kind, int row, int field) { RunEditBodyForm(kind, row, field); });
  InstallHook(&DataFileLoadingHooks::RearmItemEditorReminders, [] { RearmItemEditorReminders(); });
  InstallHook(&BodyToolHooks::ShowMemo, [](const MemoViewer& memo) {
    TShowMemoFrm viewer(QApplication::activeWindow());
    viewer.Title = memo.Title;
    viewer.FormWidth = memo.Width;
    viewer.FormHeight = memo.Height;
    viewer.SetLines(memo.Lines);
    viewer.exec();
  });
}

}  // namespace vyr
