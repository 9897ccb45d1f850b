/*
 * Lets the user edit the summary band of a report: the row count, the frame and a list of summed
 * fields. Sums is the working list, and the rows of SumLBox must match it one for one, as the
 * selected row serves as the index into Sums. Selecting a sum loads its item into SumFormatLabel,
 * whose Changed callback stores edits straight back. Adding goes through a panel laid over the
 * editor. Only OkBtnClick writes the result into SettingsText, so cancelling drops all changes.
 */
#include "filemgr/userreports/ui/SetPageSummaryFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "filemgr/userreports/ui/SetSameFontFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

// The entries of numericFields begin with the field name, followed by a blank and further text if
// there is any; DoAddBtnClick relies on this form.
TSetPageSummaryFrm::TSetPageSummaryFrm(const std::string& settings,
                                       const std::vector<std::string>& numericFields, QWidget* parent)
    : QDialog(parent), SettingsText(settings), items_(ReadSummaryItems(settings)) {
  setObjectName("SetPageSummaryFrm");
  setWindowTitle(Caption("設定加總區參數"));
  // The buttons work on this copy, while items_ keeps the settings as they were read.
  Sums = items_.Sums;
  // Kept as a replaceable function so that the choice can be made without the dialog. It returns
  // false on cancel and leaves choice alone.
  ChooseSameProperties = [this](const std::string& format, SumCopyChoice& choice) {
    TSetSameFontFrm dialog(format, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    choice = dialog.Choice();
    return true;
  };
  auto* layout = new QVBoxLayout(this);
  SummaryPrintCBox = new QCheckBox(Caption("列印加總區"), this);
  SummaryPrintCBox->setObjectName("SummaryPrintCBox");
  SummaryPrintCBox->setChecked(items_.Print);
  layout->addWidget(SummaryPrintCBox);

  auto* count = new QGridLayout;
  CountPrintCBox = new QCheckBox(Caption("印筆數"), this);
  CountPrintCBox->setObjectName("CountPrintCBox");
  CountPrintCBox->setChecked(items_.CountPrint);
  CountFormatLabel = new BandItemLabel("CountFormatLabel", this);
  CountFormatLabel->SetItem(items_.Count);
  CountTitleLabel = new BandItemLabel("CountTitleLabel", this);
  CountTitleLabel->SetItem(items_.CountTitle);
  count->addWidget(new QLabel(Caption("資料"), this), 0, 1);
  count->addWidget(new QLabel(Caption("抬頭"), this), 0, 2);
  count->addWidget(CountPrintCBox, 1, 0);
  count->addWidget(CountFormatLabel, 1, 1);
  count->addWidget(CountTitleLabel, 1, 2);
  layout->addLayout(count);

  auto* sums = new QHBoxLayout;
  SumLBox = new QListWidget(this);
  SumLBox->setObjectName("SumLBox");
  sums->addWidget(SumLBox, 1);
  auto* sumButtons = new QVBoxLayout;
  AddBtn = CaptionButton(this, "AddBtn", "增加", false);
  EditBtn = CaptionButton(this, "EditBtn", "編輯", false);
  DeleteBtn = CaptionButton(this, "DeleteBtn", "刪除", false);
  ToSameBtn = CaptionButton(this, "ToSameBtn", "加總的字型設成一樣", false);
  for (QPushButton* button : {AddBtn, EditBtn, DeleteBtn, ToSameBtn}) sumButtons->addWidget(button);
  sumButtons->addWidget(new QLabel(Caption("顯示格式"), this));
  SumFormatLabel = new BandItemLabel("SumFormatLabel", this);
  sumButtons->addWidget(SumFormatLabel);
  sumButtons->addStretch();
  sums->addLayout(sumButtons);
  layout->addLayout(sums, 1);
  layout->addWidget(MakeBandFrameControls(this, "SummaryFrame", items_.Frame, SummaryFrame));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OkBtn = CaptionButton(this, "OkBtn", "確 定 (&O)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消 (&X)", false);
  buttons->addWidget(OkBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);

  // The column list covers the editor while a sum is being added.
  SelectPanel = new QWidget(this);
  SelectPanel->setObjectName("SelectPanel");
  SelectPanel->setAutoFillBackground(true);
  SelectPanel->setGeometry(16, 8, 374, 178);
  auto* panel = new QVBoxLayout(SelectPanel);
  panel->addWidget(new QLabel(Caption("選擇加總的欄位"), SelectPanel));
  FNameLBox = new QListWidget(SelectPanel);
  FNameLBox->setObjectName("FNameLBox");
  for (const std::string& entry : numericFields) FNameLBox->addItem(QtFromBig5(entry));
  panel->addWidget(FNameLBox, 1);
  auto* panelButtons = new QHBoxLayout;
  QPushButton* doAdd = CaptionButton(SelectPanel, "DoAddBtn", "確  定", false);
  QPushButton* cancelAdd = CaptionButton(SelectPanel, "CancelAddBtn", "取  消", false);
  panelButtons->addStretch();
  panelButtons->addWidget(doAdd);
  panelButtons->addWidget(cancelAdd);
  panel->addLayout(panelButtons);
  // The panel stays hidden until AddBtnClick shows it.
  SelectPanel->hide();

  connect(SumLBox, &QListWidget::currentRowChanged, this, [this] { SumLBoxClick(); });
  connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(); });
  connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
  connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
  connect(ToSameBtn, &QPushButton::clicked, this, [this] { ToSameBtnClick(); });
  connect(doAdd, &QPushButton::clicked, this, [this] { DoAddBtnClick(); });
  connect(FNameLBox, &QListWidget::itemDoubleClicked, this, [this] { DoAddBtnClick(); });
  connect(cancelAdd, &QPushButton::clicked, this, [this] { CancelAddBtnClick(); });
  connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  // An edited item is stored under the selected row at once, so changing the selection or pressing
  // OK needs no extra saving step.
  SumFormatLabel->Changed = [this] {
    const int index = Selected();
    if (index >= 0) Sums[static_cast<std::size_t>(index)].Item = SumFormatLabel->Item;
  };
  PrepareForm(this);
  // Sums is already complete, so the row changes signalled while the list fills find valid
  // entries.
  for (const SumItem& sum : Sums) SumLBox->addItem(QtFromBig5(sum.FieldName));
  // Index -1 selects nothing and leaves the format label empty and disabled.
  SelectSum(Sums.empty() ? -1 : 0);
}

// Gives the selected index, or -1 when there is none or the row lies outside Sums. The range check
// matters while list and vector are being changed one after the other.
int TSetPageSummaryFrm::Selected() const {
  const int row = SumLBox->currentRow();
  return row >= 0 && row < static_cast<int>(Sums.size()) ? row : -1;
}

void TSetPageSummaryFrm::SelectSum(int index) {
  SumLBox->setCurrentRow(index);
  // Called directly because setCurrentRow sends no signal when the row number stays the same, yet
  // the sum behind that number may be another one.
  SumLBoxClick();
}

void TSetPageSummaryFrm::SumLBoxClick() {
  const int index = Selected();
  SumFormatLabel->setEnabled(index >= 0);
  if (index < 0) {
    // Without a selection the old item is cleared as well as its text, so nothing of the previous
    // sum remains in the label.
    SumFormatLabel->Item = BandItem{};
    SumFormatLabel->clear();
    return;
  }
  SumFormatLabel->SetItem(Sums[static_cast<std::size_t>(index)].Item);
}

void TSetPageSummaryFrm::AddBtnClick() {
  SelectPanel->show();
  SelectPanel->raise();
  // OK and Cancel are hidden while a field is being chosen, so the editor cannot be closed with
  // them from behind the panel; CancelAddBtnClick brings them back.
  OkBtn->hide();
  CancelBtn->hide();
  FNameLBox->setFocus();
}

void TSetPageSummaryFrm::CancelAddBtnClick() {
  SelectPanel->hide();
  OkBtn->show();
  CancelBtn->show();
}

void TSetPageSummaryFrm::DoAddBtnClick() {
  QListWidgetItem* chosen = FNameLBox->currentItem();
  // Without a chosen field the panel simply stays open.
  if (chosen == nullptr) return;
  // The keys number sums with two digits: a hundredth would overwrite the first.
  if (Sums.size() >= static_cast<std::size_t>(kMaxReportSums)) {
    ShowMessageBox("加總欄位最多 99 個 !"_b5, mtWarning, mbOK);
    return;
  }
  std::string name = Big5FromQt(chosen->text());
  // Keeps what stands before the first blank: "QTY Amount" becomes "QTY". Without a blank, find
  // returns npos and substr keeps the whole entry.
  name = name.substr(0, name.find(' '));
  // The new sum gets the next number, counted from 1: with two sums present it is made as number
  // 3. The vector and the list are extended together to keep their rows matched.
  Sums.push_back(NewSumItem(name, static_cast<int>(Sums.size()) + 1));
  SumLBox->addItem(QtFromBig5(name));
  // Also serves after a successful add, to close the panel and show the buttons again.
  CancelAddBtnClick();
  SelectSum(static_cast<int>(Sums.size()) - 1);
}

void TSetPageSummaryFrm::EditBtnClick() {
  if (Selected() >= 0) SumFormatLabel->Edit();
}

void TSetPageSummaryFrm::DeleteBtnClick() {
  const int index = Selected();
  if (index < 0) return;
  // The sum leaves Sums before its row leaves the list, so any row change signalled by takeItem is
  // checked against the shortened vector. DeleteSum also says which index to select next.
  const int next = DeleteSum(Sums, static_cast<std::size_t>(index));
  // takeItem hands the item over to the caller, which has to delete it.
  delete SumLBox->takeItem(index);
  SelectSum(next);
}

void TSetPageSummaryFrm::ToSameBtnClick() {
  const int index = Selected();
  if (index < 0) return;
  SumCopyChoice choice;
  // An unset function counts as a cancelled choice. The selected sum's text is passed along as the
  // format to start from.
  if (!ChooseSameProperties || !ChooseSameProperties(Sums[static_cast<std::size_t>(index)].Item.Text, choice))
    return;
  // The selected sum is the source of the copy, so the label showing it needs no reload.
  CopySumProperties(Sums, static_cast<std::size_t>(index), choice);
}

void TSetPageSummaryFrm::OkBtnClick() {
  // Starts from the items as read, so a value without a control in this dialog keeps its stored
  // setting.
  SummaryItems items = items_;
  items.Print = SummaryPrintCBox->isChecked();
  items.Sums = Sums;
  items.CountPrint = CountPrintCBox->isChecked();
  items.Count = CountFormatLabel->Item;
  items.CountTitle = CountTitleLabel->Item;
  items.Frame = SummaryFrame.Read();
  std::string text = SettingsText;
  // The writer works on a copy: when it fails, SettingsText is unchanged and the dialog stays open
  // with the user's input.
  if (!WriteSummaryItems(text, items)) return;
  SettingsText = text;
  accept();
}

// Returns true only after OK, with settings replaced; otherwise the caller's text is left alone.
bool EditPageSummary(QWidget* parent, std::string& settings, const std::vector<std::string>& numericFields) {
  TSetPageSummaryFrm editor(settings, numericFields, parent);
  if (editor.exec() != QDialog::Accepted) return false;
  settings = editor.SettingsText;
  return true;
}

}  // namespace vyr
