/*
 * Lets the user edit one body field's definition row together with the formula switches that
 * belong to that field. The constructor reads the row and the switches, fills the controls and
 * keeps two baselines: initial_ for the switches and shownRow_ for the row as the controls show
 * it. OK writes both from the controls. The sync with the master form runs between two modal
 * rounds of exec, and afterwards only the columns the user changed are laid over the stored row.
 * Results reach the caller through the EditBodyParamDialog reference, which must outlive the
 * dialog.
 */
#include "editors/body/ui/EditBodyParamFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

#include "common/Global.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/search/SearchResults.h"
#include "editors/body/ui/EditBody2DBTFrm.h"
#include "editors/body/ui/StopFormularFrm.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// Longer formula labels show their text as a hint as well.
constexpr int kFormulaHintLength = 54;
constexpr int kFieldParameterHelpPage = 1051;

QCheckBox* ParamCheck(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(Caption(caption), parent);
  box->setObjectName(name);
  return box;
}

// Items stand in the order of codes, so an item's index is its position in that list. Reading and
// showing a value must use the same list as the one passed here.
QComboBox* CodeCombo(QWidget* parent, const char* name, const std::vector<FieldParameterCode>& codes) {
  auto* box = new QComboBox(parent);
  box->setObjectName(name);
  for (const FieldParameterCode& code : codes) box->addItem(Caption(code.Text));
  return box;
}

}  // namespace

// The order matters: row_, context_ and initial_ come first because the build and show steps read
// them, and shownRow_ can only be taken once the controls are filled.
TEditBodyParamFrm::TEditBodyParamFrm(EditBodyParamDialog& parameters, QWidget* parent)
    : QDialog(parent), parameters_(parameters) {
  setObjectName("EditBodyParamFrm");
  setWindowTitle(Caption("更改欄位參數"));
  const FieldDefNo fi12 = GetFieldDefNo("FI12");
  // Kept for the life of the dialog, because the decimal items, the code-to-item step and the way
  // back must all go by the same setting.
  fi12On_ = IsFormulaActive(fi12.DoIt, "FI12");
  // A field without a stored definition opens with the default row instead of failing.
  row_ = ReadFieldDefinition(parameters.BodyType, parameters.FieldNo).value_or(FieldDefinitionRow{});
  const MasterFieldFormula master = ReadMasterFieldFormula(parameters.BodyType, parameters.FieldNo);
  context_.BodyType = parameters.BodyType;
  context_.FieldNo = parameters.FieldNo;
  context_.NetWeightSwitch = IsFormulaActive(parameters.FI01Active, "FI01");
  // The editor's FI01 parameter as it stands: a code without its own item
  // selects the last one, "不分算淨重".
  context_.DefaultSplitCode = parameters.FI01Parameter;
  context_.Formula = master.Formula;
  context_.CartonByItemText = ReadCartonByItemText();
  context_.SplitText = parameters.NetWeightFormulaCode;
  context_.QtyToWeightText = parameters.QuantityToWeightSwitch;
  context_.VolumeText = parameters.VolumeFactor;
  context_.WidthUnit = parameters.WidthUnit;
  context_.NetWeightField = Global.Roles.BodyField("IV24");
  context_.WidthField = Global.Roles.BodyField("IV10");
  context_.CartonField = Global.Roles.BodyField("PK01");
  // Holds which switches this field offers and their starting values. It stays unchanged, so that
  // OK can hand over the old and the chosen state side by side.
  initial_ = InitialFieldParameterOptions(context_);
  BuildControls();
  // The items must be there before ShowDefinition selects one; an index set on an empty combo box
  // selects nothing.
  for (const std::string& text : DecimalItems(fi12On_, fi12.FieldNo))
    MFieldDecimalDBCBox->addItem(Caption(text.c_str()));
  ShowDefinition();
  // Read back from the controls and not copied from row_, so that what a control alters by itself,
  // such as a unit length clamped to its range, does not later pass for a change by the user.
  shownRow_ = EditedRow();
  ShowOptions();
  std::string formula = master.Formula;
  // A formula of blanks only counts as none. Removing single bytes cannot split a Chinese
  // character, since the second byte of a Big5 pair is never a space.
  std::erase(formula, ' ');
  const QString label = formula.empty()
                            ? Caption("沒有設定")
                            : QtFromBig5(formula) + " (" + Caption(FormulaModeText(master.Mode)) + ")";
  FormularLabel->setText(label);
  // The length counts the characters as the program stores them: a Chinese
  // character is two.
  if (static_cast<int>(Big5FromQt(label).size()) > kFormulaHintLength) FormularLabel->setToolTip(label);
  // Hiding OK also turns off Enter and Alt+O, because keyPressEvent tests whether the button is
  // hidden.
  if (parameters.ReadOnlyData) {
    OKBtn->hide();
    MainPanel->setEnabled(false);
    CancelBtn->setText(Caption("離 開 (&X)"));
  }
  PrepareForm(this);
}

// Creates and places the controls; apart from the name labels, which read row_ and context_, their
// values come later from ShowDefinition and ShowOptions.
void TEditBodyParamFrm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  auto* names = new QGridLayout;
  const auto shown = [this, names](int line, const char* caption, const char* name, const QString& text) {
    names->addWidget(new QLabel(Caption(caption), this), line, 0);
    auto* value = new QLabel(text, this);
    value->setObjectName(name);
    names->addWidget(value, line, 1);
    return value;
  };
  FieldNameDBText = shown(0, "欄位名稱", "FieldNameDBText", QtFromBig5(row_.FieldName));
  FieldNoDT = shown(1, "欄位號碼", "FieldNoDT", QtFromBig5(FieldNoText(context_.BodyType, context_.FieldNo)));
  FieldLengthDBText =
      shown(2, "寬度", "FieldLengthDBText", QString::number(row_.FieldLength) + Caption("(字)"));
  // Left empty here; the constructor sets the text once it has put the formula and its mode
  // together.
  FormularLabel = shown(3, "公式", "FormularLabel", {});
  FormularLabel->setWordWrap(true);
  layout->addLayout(names);

  MainPanel = new QWidget(this);
  MainPanel->setObjectName("MainPanel");
  auto* main = new QGridLayout(MainPanel);
  auto* unit = new QGroupBox(Caption(" 單位 "), MainPanel);
  auto* unitLayout = new QGridLayout(unit);
  MFieldUnitLengthDBEdit = new QSpinBox(unit);
  MFieldUnitLengthDBEdit->setObjectName("MFieldUnitLengthDBEdit");
  MFieldUnitLengthDBEdit->setRange(0, 32767);
  MFieldUnitPositionDBCBox = CodeCombo(unit, "MFieldUnitPositionDBCBox", UnitPositionCodes());
  MFieldDefautUnitDBEdit = new QLineEdit(unit);
  MFieldDefautUnitDBEdit->setObjectName("MFieldDefautUnitDBEdit");
  MFieldDefautUnitDBEdit->setMaxLength(8);
  ReplaceCBox = ParamCheck(unit, "ReplaceCBox", "強迫替換");
  ReplaceCBox->setToolTip(Caption("強迫替換DBD資料檔的本欄單位"));
  unitLayout->addWidget(new QLabel(Caption("長度："), unit), 0, 0);
  unitLayout->addWidget(MFieldUnitLengthDBEdit, 0, 1);
  unitLayout->addWidget(new QLabel(Caption("(字)"), unit), 0, 2);
  unitLayout->addWidget(new QLabel(Caption("位置："), unit), 1, 0);
  unitLayout->addWidget(MFieldUnitPositionDBCBox, 1, 1, 1, 2);
  unitLayout->addWidget(new QLabel(Caption("預設值："), unit), 2, 0);
  unitLayout->addWidget(MFieldDefautUnitDBEdit, 2, 1);
  unitLayout->addWidget(ReplaceCBox, 2, 2);
  // The unit group spans rows 0 to 2 of column 0, beside the three combo boxes in the same rows of
  // columns 1 and 2.
  main->addWidget(unit, 0, 0, 3, 1);
  MFieldSumModeDBCBox = CodeCombo(MainPanel, "MFieldSumModeDBCBox", SumModeCodes());
  MFieldDecimalDBCBox = new QComboBox(MainPanel);
  MFieldDecimalDBCBox->setObjectName("MFieldDecimalDBCBox");
  MFieldAttributeDBCBox = CodeCombo(MainPanel, "MFieldAttributeDBCBox", AttributeCodes());
  int line = 0;
  for (auto [caption, box] :
       {std::pair{"加總方式", MFieldSumModeDBCBox}, std::pair{"小數位數", MFieldDecimalDBCBox},
        std::pair{"欄位屬性", MFieldAttributeDBCBox}}) {
    main->addWidget(new QLabel(Caption(caption), MainPanel), line, 1);
    main->addWidget(box, line++, 2);
  }
  UseDOZDBCBox = ParamCheck(MainPanel, "UseDOZDBCBox", "使用 DOZ 算法");
  MFieldHideDBCBox = ParamCheck(MainPanel, "MFieldHideDBCBox", "隱藏本欄位");
  SubTotalDBCBox = ParamCheck(MainPanel, "SubTotalDBCBox", "預設為小計(#)");
  SumLineDBCBox = ParamCheck(MainPanel, "SumLineDBCBox", "碼單使用同行相加，否則為同箱相加");
  SuspendFormularDBCBox = ParamCheck(MainPanel, "SuspendFormularDBCBox", "暫停計算公式");
  AutoEditModeDBCBox = ParamCheck(MainPanel, "AutoEditModeDBCBox", "進入時自動為編輯模式");
  KeepBackUnitDBCBox = ParamCheck(MainPanel, "KeepBackUnitDBCBox", "修改資料時保留原單位");
  EnterCopyDBCBox = ParamCheck(MainPanel, "EnterCopyDBCBox", "進入時為空白則拷貝上一項資料");
  ExitCopyDBCBox = ParamCheck(MainPanel, "ExitCopyDBCBox", "離開時為空白則拷貝上一項資料");
  // Rows 0 to 2 are taken, so the nine check boxes go on rows 3 to 11, the selection combo on 12
  // and the three switches on 13 to 15.
  line = 3;
  for (QCheckBox* box : {UseDOZDBCBox, MFieldHideDBCBox, SubTotalDBCBox, SumLineDBCBox, SuspendFormularDBCBox,
                         AutoEditModeDBCBox, KeepBackUnitDBCBox, EnterCopyDBCBox, ExitCopyDBCBox})
    main->addWidget(box, line++, 0, 1, 3);
  SelectionLabel = new QLabel(Caption("淨重分算方式"), MainPanel);
  SelectionLabel->setObjectName("SelectionLabel");
  // One combo serves two uses, the net weight split or the width unit; ShowOptions fills it for
  // the one that applies.
  SelectionCBox = new QComboBox(MainPanel);
  SelectionCBox->setObjectName("SelectionCBox");
  main->addWidget(SelectionLabel, line, 0);
  main->addWidget(SelectionCBox, line++, 1, 1, 2);
  No02CBox = ParamCheck(MainPanel, "No02CBox", "箱號以整項資料計算");
  No05CBox = ParamCheck(MainPanel, "No05CBox", "使用數量換算淨重");
  No18CBox = ParamCheck(MainPanel, "No18CBox", "使用材積換算公式");
  for (QCheckBox* box : {No02CBox, No05CBox, No18CBox}) main->addWidget(box, line++, 0, 1, 3);
  layout->addWidget(MainPanel, 1);

  auto* buttons = new QHBoxLayout;
  StopFormularBtn = CaptionButton(this, "StopFormularBtn", "暫停公式 (&S)");
  SameBtn = CaptionButton(this, "SameBtn", "設成主表單的參數");
  OKBtn = CaptionButton(this, "OKBtn", "確 定 (&O)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)");
  OKBtn->setDefault(true);
  // Enter runs OK wherever the focus is; the other buttons take Space.
  for (QPushButton* button : {StopFormularBtn, SameBtn, CancelBtn}) button->setAutoDefault(false);
  for (QPushButton* button : {StopFormularBtn, SameBtn}) buttons->addWidget(button);
  buttons->addStretch();
  for (QPushButton* button : {OKBtn, CancelBtn}) buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, &TEditBodyParamFrm::OkBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(StopFormularBtn, &QPushButton::clicked, this, &TEditBodyParamFrm::StopFormularBtnClick);
  connect(SameBtn, &QPushButton::clicked, this, &TEditBodyParamFrm::SameBtnClick);
}

// Puts row_ into the controls; EditedRow is the way back, so a column added to one needs adding to
// the other.
void TEditBodyParamFrm::ShowDefinition() {
  MFieldUnitLengthDBEdit->setValue(row_.UnitLength);
  MFieldUnitPositionDBCBox->setCurrentIndex(LetterCodeItem(UnitPositionCodes(), row_.UnitPosition));
  MFieldDefautUnitDBEdit->setText(QtFromBig5(row_.DefaultUnit));
  MFieldSumModeDBCBox->setCurrentIndex(LetterCodeItem(SumModeCodes(), row_.SumMode));
  // The index fits the list only if fi12On_ is the value the items were built with.
  MFieldDecimalDBCBox->setCurrentIndex(DecimalItemOfCode(row_.Decimal, fi12On_));
  MFieldAttributeDBCBox->setCurrentIndex(LetterCodeItem(AttributeCodes(), row_.Attribute));
  UseDOZDBCBox->setChecked(row_.UseDOZ);
  MFieldHideDBCBox->setChecked(row_.Hide);
  SubTotalDBCBox->setChecked(row_.SubTotal);
  SumLineDBCBox->setChecked(row_.SumLine);
  SuspendFormularDBCBox->setChecked(row_.SuspendFormular);
  AutoEditModeDBCBox->setChecked(row_.AutoEditMode);
  KeepBackUnitDBCBox->setChecked(row_.KeepBackUnit);
  EnterCopyDBCBox->setChecked(row_.EnterCopy);
  ExitCopyDBCBox->setChecked(row_.ExitCopy);
  // Hiding a box does not clear it: EditedRow still reads the value set above, so a flag that the
  // user cannot see is written back unchanged.
  SubTotalDBCBox->setVisible(context_.BodyType == "P");
  SumLineDBCBox->setVisible(context_.BodyType == "P" && parameters_.UsesSizeOperations);
}

// Shows only the switches that apply to this field. The combo's items are appended, so a second
// call would double them.
void TEditBodyParamFrm::ShowOptions() {
  const bool selection = initial_.SplitShown || initial_.WidthShown;
  SelectionLabel->setVisible(selection);
  SelectionCBox->setVisible(selection);
  // The width unit is tested first and replaces the label's text; the split keeps the caption
  // given when the label was built.
  if (initial_.WidthShown) {
    SelectionLabel->setText(Caption("  幅寬的單位"));
    for (const char* text : {"按公式 #2 原設定", "使用 cm   為單位", "使用 inch 為單位"})
      SelectionCBox->addItem(Caption(text));
    SelectionCBox->setCurrentIndex(initial_.WidthItem);
  } else if (initial_.SplitShown) {
    for (const std::string& text : NetWeightSplitItems()) SelectionCBox->addItem(Caption(text.c_str()));
    SelectionCBox->setCurrentIndex(initial_.SplitItem);
  }
  // The hidden switches are set as well, because OkBtnClick reads all three boxes whether they are
  // shown or not.
  No02CBox->setVisible(initial_.CartonByItemShown);
  No02CBox->setChecked(initial_.CartonByItem);
  No05CBox->setVisible(initial_.QtyToWeightShown);
  No05CBox->setChecked(initial_.QtyToWeight);
  No18CBox->setVisible(initial_.VolumeShown);
  No18CBox->setChecked(initial_.Volume);
}

// Starts from initial_ and overlays what the controls say, then writes the header entries and the
// definition row and hands the rest back to the caller before closing.
void TEditBodyParamFrm::OkBtnClick() {
  FieldParameterOptions chosen = initial_;
  // The combo's index has a meaning only for the list it was filled with; a choice that was not
  // offered keeps its initial value.
  if (initial_.SplitShown) chosen.SplitItem = SelectionCBox->currentIndex();
  if (initial_.WidthShown) chosen.WidthItem = SelectionCBox->currentIndex();
  chosen.CartonByItem = No02CBox->isChecked();
  chosen.QtyToWeight = No05CBox->isChecked();
  chosen.Volume = No18CBox->isChecked();
  row_ = EditedRow();
  WriteFieldParameterEntries(FieldParameterHeaderWrites(context_, initial_, chosen));
  // The caller's width unit is touched only when the unit was on offer here.
  if (initial_.WidthShown) parameters_.WidthUnit = WidthUnitOfItem(chosen.WidthItem);
  WriteFieldDefinition(context_.BodyType, context_.FieldNo, row_);
  parameters_.ReplaceUnits = ReplaceCBox->isChecked();
  accept();
}

// Starts from row_ so that columns without a control, such as the name and the length, carry over.
// Changes no member, so it can serve for comparing as well as for saving.
FieldDefinitionRow TEditBodyParamFrm::EditedRow() const {
  FieldDefinitionRow row = row_;
  row.UnitLength = MFieldUnitLengthDBEdit->value();
  row.UnitPosition = LetterCodeOfItem(UnitPositionCodes(), MFieldUnitPositionDBCBox->currentIndex());
  row.DefaultUnit = Big5FromQt(MFieldDefautUnitDBEdit->text());
  row.SumMode = LetterCodeOfItem(SumModeCodes(), MFieldSumModeDBCBox->currentIndex());
  row.Decimal = DecimalCodeOfItem(MFieldDecimalDBCBox->currentIndex(), fi12On_);
  row.Attribute = LetterCodeOfItem(AttributeCodes(), MFieldAttributeDBCBox->currentIndex());
  row.UseDOZ = UseDOZDBCBox->isChecked();
  row.Hide = MFieldHideDBCBox->isChecked();
  row.SubTotal = SubTotalDBCBox->isChecked();
  row.SumLine = SumLineDBCBox->isChecked();
  row.SuspendFormular = SuspendFormularDBCBox->isChecked();
  row.AutoEditMode = AutoEditModeDBCBox->isChecked();
  row.KeepBackUnit = KeepBackUnitDBCBox->isChecked();
  row.EnterCopy = EnterCopyDBCBox->isChecked();
  row.ExitCopy = ExitCopyDBCBox->isChecked();
  return row;
}

// Merges the user's edits into a row that the sync may have rewritten, by comparing the controls
// with shownRow_. It must run after RunUnitSync, which replaces the list of changed fields that
// this method adds to.
void TEditBodyParamFrm::PostEditsAfterSync() {
  // Set before the early return, so the caller learns of the tick even when no column changed.
  parameters_.ReplaceUnits = ReplaceCBox->isChecked();
  const FieldDefinitionRow edited = EditedRow();
  // Nothing changed here: nothing to post.
  if (parameters_.ReadOnlyData || edited == shownRow_) return;
  // The sync may have taken the master form's unit length and decimals into
  // this field's row under the dialog; only the columns the user changed
  // here go over the row as it now stands.
  FieldDefinitionRow row = ReadFieldDefinition(context_.BodyType, context_.FieldNo).value_or(row_);
  // Generic over the member pointer, so that one closure copies numbers, texts and flags alike.
  const auto take = [&](auto FieldDefinitionRow::*column) {
    // Say the dialog showed a unit length of 6 and the sync stored 8: left at 6, the row keeps 8;
    // changed to 4, the row gets 4.
    if (edited.*column != shownRow_.*column) row.*column = edited.*column;
  };
  take(&FieldDefinitionRow::UnitLength);
  take(&FieldDefinitionRow::UnitPosition);
  take(&FieldDefinitionRow::DefaultUnit);
  take(&FieldDefinitionRow::SumMode);
  take(&FieldDefinitionRow::Decimal);
  take(&FieldDefinitionRow::Attribute);
  // Each flag that EditedRow reads must be listed here, or a change to it would be lost after a
  // sync.
  for (bool FieldDefinitionRow::*flag :
       {&FieldDefinitionRow::UseDOZ, &FieldDefinitionRow::Hide, &FieldDefinitionRow::SubTotal,
        &FieldDefinitionRow::SumLine, &FieldDefinitionRow::SuspendFormular, &FieldDefinitionRow::AutoEditMode,
        &FieldDefinitionRow::KeepBackUnit, &FieldDefinitionRow::EnterCopy, &FieldDefinitionRow::ExitCopy})
    take(flag);
  // If the write fails, row_ stays as it was and the field is not reported as changed by this
  // step.
  if (!WriteFieldDefinition(context_.BodyType, context_.FieldNo, row)) return;
  row_ = row;
  // Field 12 is reported as "F12". The sync may have listed it already, so it is added only when
  // absent.
  const std::string field = "F" + std::to_string(context_.FieldNo);
  if (std::ranges::find(parameters_.ChangedFields, field) == parameters_.ChangedFields.end())
    parameters_.ChangedFields.push_back(field);
}

// Keys handled here return without reaching QDialog, whose own Enter handling would press the
// default button.
void TEditBodyParamFrm::keyPressEvent(QKeyEvent* event) {
  // An exact comparison, so Ctrl+Alt+O does not count as Alt+O.
  const bool alt = event->modifiers() == Qt::AltModifier;
  // Enter on the number pad arrives with the keypad modifier and must count as plain.
  const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
  if ((plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) ||
      (alt && event->key() == Qt::Key_O)) {
    // With OK hidden the key is swallowed and the dialog stays open.
    if (!OKBtn->isHidden()) OkBtnClick();
    return;
  }
  if ((plain && event->key() == Qt::Key_Escape) || (alt && event->key() == Qt::Key_X)) {
    reject();
    return;
  }
  if (plain && event->key() == Qt::Key_F1) {
    ShowHelpPage(kFieldParameterHelpPage);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Marks the current work file as modified only when the list was accepted. CurrentSlot must be a
// valid slot, since the cast would turn a negative one into a huge index.
void TEditBodyParamFrm::StopFormularBtnClick() {
  TStopFormularFrm form(nullptr);
  // The suspension lists are saved with the data file: closing it asks.
  if (form.exec() == QDialog::Accepted)
    Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)].Modified = true;
}

}  // namespace vyr

namespace vyr {

// Repeats the modal run for as long as rounds end because a sync was asked for; any other ending
// returns its result to the caller.
int TEditBodyParamFrm::exec() {
  for (;;) {
    // Tells SameBtnClick that a modal run is under way, so it may end that run and leave the sync
    // to this loop.
    running_ = true;
    const int result = QDialog::exec();
    running_ = false;
    // Reading the flag also clears it, so the next round can end normally. The result of a round
    // ended by hide is dropped.
    if (!std::exchange(syncAsked_, false)) return result;
    // Hidden for the sync dialog; shown again after it, unless the sync
    // changed the definitions under this dialog: then it closes with its
    // own edits posted, and the editor shows the changed fields anew.
    if (RunUnitSync()) {
      PostEditsAfterSync();
      // No call to done ends this path, so the result is set by hand to make result() agree with
      // the value returned.
      setResult(TEditBody2DBTFrm::kSyncDone);
      return TEditBody2DBTFrm::kSyncDone;
    }
  }
}

// Runs the sync dialog and takes over its list of changed fields only when it finished; after a
// cancel the caller's list is untouched.
bool TEditBodyParamFrm::RunUnitSync() {
  // Takes this dialog's parent as its own, because this dialog is hidden while the sync runs under
  // exec.
  TEditBody2DBTFrm sync(context_.BodyType, parentWidget());
  const bool synced = sync.exec() == TEditBody2DBTFrm::kSyncDone;
  if (synced) parameters_.ChangedFields = sync.ChangedFields;
  return synced;
}

void TEditBodyParamFrm::SameBtnClick() {
  // Hiding the dialog ends its modal run; exec runs the sync dialog then
  // and shows this one again.
  if (running_) {
    syncAsked_ = true;
    hide();
    return;
  }
  // Reached when the dialog is shown without exec. An abandoned sync leaves it open with its
  // edits; a finished one merges them and closes.
  if (RunUnitSync()) {
    PostEditsAfterSync();
    done(TEditBody2DBTFrm::kSyncDone);
  }
}

}  // namespace vyr
