/*
 * Asks for a text to write into one column, the condition a row must meet and the range of rows,
 * and returns them as a ColumnFillChoice. SetValues fills the column lists and selects the
 * remembered default column. The signal handlers keep buttons that depend on each other in step.
 * OKBtnClick confirms risky blank input and then translates the buttons into the choice. A newly
 * picked default column is saved at once, whether or not the window ends with OK.
 */
#include "editors/bodytools/ui/FillStringFrm.h"

#include <cstdio>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/system/UserSettings.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/ui/HelpKey.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

template <class Widget>
Widget* FillControl(Widget* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// A list item: the field number right-aligned in three characters, a blank
// and the field name.
std::string FillFieldItem(const BodyFieldEntry& field) {
  // Field 7 gives "  7" and then the name. OKBtnClick reads the number back from the first three
  // characters, so this width must stay in step with it; it holds for numbers up to 999.
  char number[16];
  std::snprintf(number, sizeof number, "%3d", field.FieldNo);
  return number + std::string(" ") + field.FieldName;
}

// Returns a reference because DefaultChosen assigns through it. The body types must pair with the
// same settings as in FillDefaultKey; an unlisted type shares the last one.
std::string& FillDefaultSetting(const std::string& bodyType) {
  if (bodyType == "I") return Global.DefaultItemFillField;
  if (bodyType == "P") return Global.DefaultPakgFillField;
  if (bodyType == "X") return Global.DefaultTradeFillField;
  if (bodyType == "T") return Global.DefaultBodyFillField;
  return Global.DefaultStatFillField;
}

// Takes off the one pair of quotes that DefaultChosen puts around a saved item. The size check
// leaves a lone quote character as it is.
std::string Unquoted(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

// Mirrors the cases of FillDefaultSetting: one gives the value in memory, this one the key it is
// saved under, so a new body type belongs in both.
const char* FillDefaultKey(const std::string& bodyType) {
  if (bodyType == "I") return "DefaultItemFillField";
  if (bodyType == "P") return "DefaultPakgFillField";
  if (bodyType == "X") return "DefaultTradeFillField";
  if (bodyType == "T") return "DefaultBodyFillField";
  return "DefaultStatFillField";
}

TFillStringFrm::TFillStringFrm(QWidget* parent) : QDialog(parent) {
  AddHelpKey(this, 1053);
  setObjectName("FillStringFrm");
  setWindowTitle(QString::fromUtf8("欄位填入資料"));
  auto* layout = new QVBoxLayout(this);
  titleLabel_ = FillControl(new QLabel(QString::fromUtf8("請輸入要填的數值或字串"), this), "TitleLabel");
  fillEdit_ = FillControl(new QLineEdit(this), "FillEdit");
  layout->addWidget(titleLabel_);
  layout->addWidget(fillEdit_);
  auto* defaults = new QHBoxLayout;
  defaultBox_ = FillControl(new QComboBox(this), "DefaultCBox");
  defaults->addWidget(new QLabel(QString::fromUtf8("填資料的預設欄位："), this));
  defaults->addWidget(defaultBox_);
  layout->addLayout(defaults);

  // Radio buttons exclude each other among the children of one parent. The condition buttons
  // therefore sit in this box and the range buttons in the next, which gives one choice from each.
  auto* conditions = new QGroupBox(QString::fromUtf8("填入條件"), this);
  auto* conditionLayout = new QVBoxLayout(conditions);
  auto* specifyRow = new QHBoxLayout;
  specifyBtn_ = FillControl(new QRadioButton(QString::fromUtf8("按欄位"), conditions), "SpecifyRBtn");
  fieldNameBox_ = FillControl(new QComboBox(conditions), "FieldNameCBox");
  specifyRow->addWidget(specifyBtn_);
  specifyRow->addWidget(fieldNameBox_);
  specifyRow->addWidget(new QLabel(QString::fromUtf8("上有資料才填入"), conditions));
  conditionLayout->addLayout(specifyRow);
  allBtn_ = FillControl(new QRadioButton(QString::fromUtf8("每一列皆填入"), conditions), "AllRBtn");
  hasDataBtn_ =
      FillControl(new QRadioButton(QString::fromUtf8("本欄位上有資料的才填入"), conditions), "HasDataRBtn");
  conditionLayout->addWidget(allBtn_);
  conditionLayout->addWidget(hasDataBtn_);
  auto* sameRow = new QHBoxLayout;
  sameStrBtn_ = FillControl(new QRadioButton(QString::fromUtf8("本欄位上有右側框字串者才填入"), conditions),
                            "SameStrRBtn");
  sameStrEdit_ = FillControl(new QLineEdit(conditions), "SameStrEdit");
  sameStrEdit_->setToolTip(QString::fromUtf8("如果是空白的欄位才要填入則此資料框要為空白"));
  sameRow->addWidget(sameStrBtn_);
  sameRow->addWidget(sameStrEdit_);
  conditionLayout->addLayout(sameRow);
  byItemNoCondBtn_ =
      FillControl(new QRadioButton(QString::fromUtf8("按項次號碼"), conditions), "ByItemNoCRBtn");
  // Usable only together with the item-number range; ItemRangeToggled switches it on and off.
  byItemNoCondBtn_->setEnabled(false);
  conditionLayout->addWidget(byItemNoCondBtn_);
  specifyBtn_->setChecked(true);
  layout->addWidget(conditions);

  auto* ranges = new QGroupBox(QString::fromUtf8("填入範圍"), this);
  auto* rangeLayout = new QVBoxLayout(ranges);
  globalBtn_ =
      FillControl(new QRadioButton(QString::fromUtf8("從第一行以下(含)的全部欄位"), ranges), "GlobalRBtn");
  cursorBtn_ = FillControl(new QRadioButton(QString::fromUtf8("游標所在位置以下(含)的所有欄位"), ranges),
                           "CursorRBtn");
  rangeLayout->addWidget(globalBtn_);
  rangeLayout->addWidget(cursorBtn_);
  auto* itemRow = new QHBoxLayout;
  byItemNoBtn_ = FillControl(new QRadioButton(QString::fromUtf8("按項次號碼填入 (如：1,3,5-10)"), ranges),
                             "ByItemNoRBtn");
  itemNoEdit_ = FillControl(new QLineEdit(ranges), "ItemNoEdit");
  itemRow->addWidget(byItemNoBtn_);
  itemRow->addWidget(itemNoEdit_);
  rangeLayout->addLayout(itemRow);
  blockBtn_ = FillControl(new QRadioButton(QString::fromUtf8("只填區段內的資料"), ranges), "BlockRBtn");
  hasItemNoBtn_ = FillControl(new QRadioButton(QString::fromUtf8("有項次號碼者"), ranges), "HasItemNoRBtn");
  hasItemNoBtn_->setToolTip(QString::fromUtf8("有項次號碼的資料列才填入"));
  rangeLayout->addWidget(blockBtn_);
  rangeLayout->addWidget(hasItemNoBtn_);
  // SetValues enables it when the caller offers a block.
  blockBtn_->setEnabled(false);
  globalBtn_->setChecked(true);
  layout->addWidget(ranges);

  auto* boxes = new QHBoxLayout;
  aBox_ = FillControl(new QCheckBox(QString::fromUtf8("前置碼"), this), "ACBox");
  bBox_ = FillControl(new QCheckBox(QString::fromUtf8("指定淨重"), this), "BCBox");
  // Both stay hidden until SetValues knows which of them the caller wants.
  aBox_->setVisible(false);
  bBox_->setVisible(false);
  boxes->addWidget(aBox_);
  boxes->addWidget(bBox_);
  layout->addLayout(boxes);

  auto* buttons = new QHBoxLayout;
  auto* ok = FillControl(new QPushButton(QString::fromUtf8("確 定 (&O)"), this), "OKBtn");
  auto* cancel = FillControl(new QPushButton(QString::fromUtf8("取 消 (&X)"), this), "CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &TFillStringFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // activated reports a pick by the user, not a setCurrentIndex from code, so showing the default
  // does not save it again.
  connect(defaultBox_, &QComboBox::activated, this, &TFillStringFrm::DefaultChosen);
  connect(byItemNoBtn_, &QRadioButton::toggled, this, &TFillStringFrm::ItemRangeToggled);
  // Typing item numbers selects the range they belong to. Emptying the field leaves the range as
  // it is.
  connect(itemNoEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (!text.isEmpty()) byItemNoBtn_->setChecked(true);
  });
  // Only ticking is acted on. The untick of the other box also raises toggled, and without this
  // test the two handlers would act on each other.
  connect(aBox_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) AffixTicked(bBox_);
  });
  connect(bBox_, &QCheckBox::toggled, this, [this](bool on) {
    if (on) AffixTicked(aBox_);
  });
  PrepareForm(this);
}

void TFillStringFrm::SetValues(const FillStringDialog& values) {
  // DefaultChosen does nothing while this is set, so refilling the lists cannot overwrite the
  // saved default.
  loading_ = true;
  Result = values;
  defaultBox_->clear();
  fieldNameBox_->clear();
  // Starts as the raw name, such as "F12", and becomes the readable one if the loop finds field
  // 12. An unknown column is thus still named in the title.
  std::string currentName = values.FieldName;
  // Both lists get the same items in the same order, which lets one index serve for both further
  // down.
  for (const BodyFieldEntry& field : values.Fields) {
    const QString item = QtFromBig5(FillFieldItem(field));
    defaultBox_->addItem(item);
    fieldNameBox_->addItem(item);
    if ("F" + std::to_string(field.FieldNo) == values.FieldName) currentName = field.FieldName;
    if ("F" + std::to_string(field.FieldNo) == values.Choice.ConditionField)
      fieldNameBox_->setCurrentIndex(fieldNameBox_->count() - 1);
  }
  titleLabel_->setText(QtFromBig5(LocalizeWording("要填至 ["_b5 + currentName + "] 的數值或字串"_b5)));
  // A remembered column that is still listed takes precedence over the condition column selected
  // in the loop. findText wants the whole item, number and name, so after a renaming the earlier
  // selection stays.
  const QString remembered = QtFromBig5(Unquoted(FillDefaultSetting(values.BodyType)));
  if (const int index = remembered.isEmpty() ? -1 : fieldNameBox_->findText(remembered); index >= 0) {
    fieldNameBox_->setCurrentIndex(index);
    defaultBox_->setCurrentIndex(index);
  }
  blockBtn_->setEnabled(values.BlockOffered);
  // An offered block becomes the preset range in place of "all rows".
  if (values.BlockOffered) blockBtn_->setChecked(true);
  aBox_->setVisible(values.ShowCartonBoxes);
  // This box has two uses: the suffix when the carton boxes are shown, otherwise the fixed net
  // weight. The caption follows below, and OKBtnClick tells the two apart by the same flags.
  bBox_->setVisible(values.ShowCartonBoxes || values.ShowNetWeightBox);
  if (values.ShowCartonBoxes) bBox_->setText(QString::fromUtf8("後置碼"));
  loading_ = false;
}

// Updates the value in memory, which the next window reads, and the saved setting. The quotes
// enclose the leading blanks of an item such as "  7 NAME"; Unquoted removes them again.
void TFillStringFrm::DefaultChosen(int index) {
  if (loading_ || index < 0) return;
  const std::string item = Big5FromQt(defaultBox_->itemText(index));
  FillDefaultSetting(Result.BodyType) = "\"" + item + "\"";
  SaveUserSettings(usNamedKey, FillDefaultKey(Result.BodyType), "\"" + item + "\"");
}

// Choosing the item-number range also chooses its condition. When the range is left, the condition
// falls back to "by column" only if it was still the item-number one, since a disabled button must
// not remain the choice.
void TFillStringFrm::ItemRangeToggled(bool on) {
  byItemNoCondBtn_->setEnabled(on);
  if (on) {
    byItemNoCondBtn_->setChecked(true);
  } else if (byItemNoCondBtn_->isChecked()) {
    specifyBtn_->setChecked(true);
  }
}

// An affix or fixed weight goes with rows that have data in this column, so that condition is
// preset; the user can still pick another.
void TFillStringFrm::AffixTicked(QCheckBox* other) {
  other->setChecked(false);
  hasDataBtn_->setChecked(true);
}

void TFillStringFrm::OKBtnClick() {
  const std::string text = Big5FromQt(fillEdit_->text());
  // A box counts only if the caller had it shown.
  const bool affix = (Result.ShowCartonBoxes && aBox_->isChecked()) ||
                     ((Result.ShowCartonBoxes || Result.ShowNetWeightBox) && bBox_->isChecked());
  // A blank text empties the column, so it needs a Yes; any other answer returns to the window.
  // With an affix box ticked, a blank text is accepted without asking.
  if (Trim(text).empty() && !affix &&
      ShowMessageBox("是否要將欄位清空 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  // Comparing with a blank text matches empty cells, possibly in rows without an item number,
  // hence the offer to limit the fill to numbered rows.
  if (sameStrBtn_->isChecked() && Trim(Big5FromQt(sameStrEdit_->text())).empty() &&
      !hasItemNoBtn_->isChecked()) {
    const int answer = ShowMessageBox(
        "是否需要勾選 [有項次號碼者] ?\r\n按[是]鈕會自動勾選，並繼續執行。\r\n\r\n如果沒有勾選 [有項次號碼者] 則\r\n每個空白欄位可能皆會填上字串。"_b5,
        mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrCancel || (answer != mrYes && answer != mrNo)) return;
    // This is one of the range buttons, so checking it replaces the range picked before: the
    // choice becomes all rows, limited to numbered ones.
    if (answer == mrYes) hasItemNoBtn_->setChecked(true);
  }
  ColumnFillChoice choice;
  choice.Text = text;
  // These presets are the choice for "this column has data"; the tests below change only what
  // differs from it.
  choice.ConditionKind = ColumnFillChoice::WhereFieldHasData;
  choice.ConditionField = Result.FieldName;
  // Takes the number from the head of the item: "  7 NAME" gives "  7", then 7, then "F7". A head
  // that is no number gives "F0".
  if (specifyBtn_->isChecked() && fieldNameBox_->currentIndex() >= 0)
    choice.ConditionField =
        "F" + std::to_string(TextToIntDef(Trim(Big5FromQt(fieldNameBox_->currentText()).substr(0, 3)), 0));
  if (allBtn_->isChecked()) choice.ConditionKind = ColumnFillChoice::EveryRow;
  if (sameStrBtn_->isChecked()) choice.ConditionKind = ColumnFillChoice::WhereFieldEquals;
  if (byItemNoCondBtn_->isChecked()) choice.ConditionField = "F1";
  choice.CompareText = Big5FromQt(sameStrEdit_->text());
  choice.ItemList = Big5FromQt(itemNoEdit_->text());
  // Stays in force for the item-number and numbered-rows buttons too, which limit the rows through
  // ConditionKind and OnlyNumberedRows.
  choice.RowRange = ColumnFillChoice::AllRows;
  if (cursorBtn_->isChecked()) choice.RowRange = ColumnFillChoice::FromCursor;
  if (blockBtn_->isChecked()) choice.RowRange = ColumnFillChoice::Block;
  // Must come after the other settings of ConditionKind: a list such as "1,3,5-10" overrides
  // whatever condition button is checked.
  if (byItemNoBtn_->isChecked()) choice.ConditionKind = ColumnFillChoice::ByItemNumbers;
  choice.OnlyNumberedRows = hasItemNoBtn_->isChecked();
  choice.CartonPrefix = Result.ShowCartonBoxes && aBox_->isChecked();
  choice.CartonSuffix = Result.ShowCartonBoxes && bBox_->isChecked();
  choice.FixedNetWeight = Result.ShowNetWeightBox && bBox_->isChecked();
  Result.Choice = choice;
  accept();
}

int RunFillStringForm(FillStringDialog& dialog) {
  TFillStringFrm form(QApplication::activeWindow());
  form.SetValues(dialog);
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  // Only the choice goes back; the column list and display flags of the caller are left alone.
  dialog.Choice = form.Result.Choice;
  return kDialogOK;
}

}  // namespace vyr
