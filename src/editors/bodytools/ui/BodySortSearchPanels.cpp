/*
 * Offers a sort choice and a search choice as two panels that one dialog shows alone or side by
 * side. Each panel keeps a copy of the values it was given, and its Chosen() returns that copy
 * with the controls read into it, so the caller's struct stays untouched until a Run function
 * assigns it. The dialog's buttons set Answer before accepting; the Run functions run the dialog
 * modally, then write back the half that was asked for or, with both shown, the half that Answer
 * names.
 */
#include "editors/bodytools/ui/BodySortSearchPanels.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/text/Wording.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/bodytools/ParameterDialogChecks.h"
#include "editors/bodytools/ui/ParameterDialogWidgets.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The goods-name columns, whose items may be sorted under their headings.
bool IsGoodsNameField(const std::string& field) {
  // The roles are resolved through Global at each call, and an empty field name matches none of
  // them, even if a role yields an empty name.
  for (const char* role : {"PK02", "PK16", "IV03"})
    if (!field.empty() && field == Global.Roles.BodyField(role)) return true;
  return false;
}

}  // namespace

TBodySortPanel::TBodySortPanel(const BodySortDialog& values, QWidget* parent)
    : QWidget(parent), values_(values) {
  setObjectName("SortPanel");
  auto* layout = new QVBoxLayout(this);
  titleLabel_ = new QLabel(QtFromBig5("以 ["_b5 + values.DisplayName + "] 內容排序"_b5), this);
  titleLabel_->setObjectName("SortTitleLabel");
  layout->addWidget(titleLabel_);
  // Each pair of radios gets its own parent widget, because Qt makes radios exclusive among
  // siblings; placed directly on the panel, picking an order would clear the kind of sort.
  auto* kinds = new QWidget(this);
  auto* kindLayout = new QHBoxLayout(kinds);
  sw1Btn_ = ParamDlgRadio(kinds, "直接以欄位作排序", "SW1RBtn", true);
  sw2Btn_ = ParamDlgRadio(kinds, "以大品名分開排序", "SW2RBtn");
  kindLayout->addWidget(sw1Btn_);
  kindLayout->addWidget(sw2Btn_);
  layout->addWidget(kinds);
  auto* order = new QWidget(this);
  auto* orderLayout = new QHBoxLayout(order);
  ascendingBtn_ = ParamDlgRadio(order, "由小至大", "ASCERBtn", true);
  descendingBtn_ = ParamDlgRadio(order, "由大至小", "DESCRBtn");
  orderLayout->addWidget(ascendingBtn_);
  orderLayout->addWidget(descendingBtn_);
  layout->addWidget(order);
  pakgTypePanel_ = new QWidget(this);
  pakgTypePanel_->setObjectName("PakgTypePanel");
  auto* pakgLayout = new QHBoxLayout(pakgTypePanel_);
  slipBtn_ = ParamDlgRadio(pakgTypePanel_, "碼單", "PK16RBtn", values.PackingSlip);
  packingBtn_ = ParamDlgRadio(pakgTypePanel_, "裝箱單", "PK02RBtn", !values.PackingSlip);
  pakgLayout->addWidget(slipBtn_);
  pakgLayout->addWidget(packingBtn_);
  layout->addWidget(pakgTypePanel_);
  sortByF1Box_ = ParamDlgCheck(this, "排序後再以項次號碼排序", "SortByF1CBox");
  delSameBox_ = ParamDlgCheck(this, "刪除相同的大品名", "DelSameBCBox");
  layout->addWidget(sortByF1Box_);
  layout->addWidget(delSameBox_);
  // Both radios share one slot that reads their state, so it needn't know which was clicked.
  connect(sw1Btn_, &QRadioButton::clicked, this, &TBodySortPanel::SW1RBtnClick);
  connect(sw2Btn_, &QRadioButton::clicked, this, &TBodySortPanel::SW1RBtnClick);
  // No click is sent for the initial choice, so the first layout is set here; with sw1Btn_ checked
  // it hides the slip choice and both check boxes.
  SW1RBtnClick();
}

// Shows just the options that suit the chosen kind of sort. The slip or packing choice needs
// headings and body type "P"; the two check boxes need headings and a goods-name column.
void TBodySortPanel::SW1RBtnClick() {
  const bool headings = sw2Btn_->isChecked();
  pakgTypePanel_->setVisible(headings && values_.BodyType == "P");
  const bool goodsName = headings && IsGoodsNameField(values_.FieldName);
  sortByF1Box_->setVisible(goodsName);
  delSameBox_->setVisible(goodsName);
  // Ticked anew whenever it applies, so a tick the user took off comes back on the next click of
  // sw2Btn_; sortByF1Box_ keeps its state instead.
  delSameBox_->setChecked(goodsName);
}

BodySortDialog TBodySortPanel::Chosen() const {
  BodySortDialog chosen = values_;
  chosen.Ascending = ascendingBtn_->isChecked();
  chosen.WithinHeadings = sw2Btn_->isChecked();
  chosen.PackingSlip = slipBtn_->isChecked();
  // isHidden() tells whether the box itself was hidden, while isVisible() would be false for both
  // boxes here, since the Run functions call Chosen() after the dialog has closed. The test
  // matters because sortByF1Box_, once ticked under headings, stays ticked when sw1Btn_ hides it.
  chosen.ThenByItemNumber = !sortByF1Box_->isHidden() && sortByF1Box_->isChecked();
  chosen.DropRepeatedHeadings = !delSameBox_->isHidden() && delSameBox_->isChecked();
  return chosen;
}

TBodySearchPanel::TBodySearchPanel(const BodySearchDialog& values, QWidget* parent)
    : QWidget(parent), values_(values) {
  setObjectName("SearchPanel");
  auto* layout = new QVBoxLayout(this);
  fieldList_ = new QListWidget(this);
  fieldList_->setObjectName("ItemNameCLBox");
  // Row 0 stands for all fields, so the caller's names start at row 1 and FieldChecks is indexed
  // by row: FieldNames[0] goes with FieldChecks[1].
  std::vector<std::string> names{LocalizeWording("全部的欄位"_b5)};
  names.insert(names.end(), values.FieldNames.begin(), values.FieldNames.end());
  for (std::size_t i = 0; i < names.size(); ++i) {
    auto* item = new QListWidgetItem(QtFromBig5(names[i]), fieldList_);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A shorter or empty FieldChecks leaves the remaining rows unticked.
    const bool checked = i < values.Answer.FieldChecks.size() && values.Answer.FieldChecks[i];
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  }
  searchEdit_ = ParamDlgEdit(this, "DataSearchEdit");
  searchEdit_->setText(QtFromBig5(values.Answer.Text));
  nextBox_ = ParamDlgCheck(this, "搜尋下一個", "NextCBox", values.Answer.Next);
  layout->addWidget(fieldList_);
  layout->addWidget(searchEdit_);
  layout->addWidget(nextBox_);
}

BodySearchDialog TBodySearchPanel::Chosen() const {
  BodySearchDialog chosen = values_;
  // Sized by rows, not by names: three field names give four checks, the first for the all-fields
  // row.
  chosen.Answer.FieldChecks.assign(static_cast<std::size_t>(fieldList_->count()), false);
  for (int row = 0; row < fieldList_->count(); ++row)
    chosen.Answer.FieldChecks[static_cast<std::size_t>(row)] =
        fieldList_->item(row)->checkState() == Qt::Checked;
  chosen.Answer.Text = Big5FromQt(searchEdit_->text());
  chosen.Answer.Next = nextBox_->isChecked();
  return chosen;
}

// Checks what is typed now, before Chosen() is called, so a refused search isn't written back to
// the caller.
std::string TBodySearchPanel::SearchRefusal() const {
  return CheckSearchText(Big5FromQt(searchEdit_->text()), nextBox_->isChecked());
}

TBodySortSearchFrm::TBodySortSearchFrm(const BodySortDialog* sort, const BodySearchDialog* search,
                                       QWidget* parent)
    : QDialog(parent) {
  const char* caption = sort != nullptr && search != nullptr ? "按欄位內容排序  /  搜尋本檔內表身資料"
                        : sort != nullptr                    ? "按欄位內容排序"
                                                             : "搜尋本檔內的表身資料";
  setObjectName(sort != nullptr && search != nullptr ? "BodySortAndSearchFrm"
                : sort != nullptr                    ? "BodySortFrm"
                                                     : "BodySearchFrm");
  setWindowTitle(QString::fromUtf8(caption));
  auto* layout = new QVBoxLayout(this);
  auto* panels = new QHBoxLayout;
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  // Either pointer may be null; the half it stands for is then left out and its panel pointer
  // stays null.
  if (sort != nullptr) {
    sortPanel_ = new TBodySortPanel(*sort, this);
    panels->addWidget(sortPanel_);
    auto* sortBtn = ParamDlgButton(this, "排 序(&O)", "SortBtn");
    sortBtn->setDefault(true);
    buttons->addWidget(sortBtn);
    connect(sortBtn, &QPushButton::clicked, this, &TBodySortSearchFrm::SortBtnClick);
  }
  if (search != nullptr) {
    searchPanel_ = new TBodySearchPanel(*search, this);
    panels->addWidget(searchPanel_);
    auto* searchBtn = ParamDlgButton(this, "搜 尋(&S)", "SearchBtn");
    // A dialog has one default button; with both halves shown the sort button holds that place.
    if (sort == nullptr) searchBtn->setDefault(true);
    buttons->addWidget(searchBtn);
    connect(searchBtn, &QPushButton::clicked, this, &TBodySortSearchFrm::SearchBtnClick);
  }
  auto* cancel = ParamDlgButton(this, "取 消(&X)", sort != nullptr ? "Cancel2Btn" : "CancelBtn");
  buttons->addWidget(cancel);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(panels);
  layout->addLayout(buttons);
  PrepareForm(this);
}

void TBodySortSearchFrm::SortBtnClick() {
  if (sortPanel_ == nullptr) return;
  Answer = kDialogOK;
  accept();
}

void TBodySortSearchFrm::SearchBtnClick() {
  if (searchPanel_ == nullptr) return;
  const std::string refusal = searchPanel_->SearchRefusal();
  if (!refusal.empty()) {
    ShowMessageBox(refusal, mtWarning, mbOK);
    searchPanel_->SearchEdit()->setFocus();
    return;
  }
  Answer = kDialogYes;
  accept();
}

void TBodySortSearchFrm::keyPressEvent(QKeyEvent* event) {
  if (!OpenParamHelpOnF1(event, this, 1064)) QDialog::keyPressEvent(event);
}

int RunBodySortForm(BodySortDialog& dialog) {
  TBodySortSearchFrm form(&dialog, nullptr, QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  dialog = form.SortPanel()->Chosen();
  return form.Answer;
}

int RunBodySearchForm(BodySearchDialog& dialog) {
  TBodySortSearchFrm form(nullptr, &dialog, QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  dialog = form.SearchPanel()->Chosen();
  return form.Answer;
}

int RunBodySortAndSearchForm(BodySortAndSearchDialog& dialog) {
  TBodySortSearchFrm form(&dialog.Sort, &dialog.Search, QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  // Only the half whose button was pressed is written back; changes made in the other panel are
  // dropped.
  if (form.Answer == kDialogOK) dialog.Sort = form.SortPanel()->Chosen();
  if (form.Answer == kDialogYes) dialog.Search = form.SearchPanel()->Chosen();
  return form.Answer;
}

}  // namespace vyr
