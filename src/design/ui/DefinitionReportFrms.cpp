#include "design/ui/DefinitionReportFrms.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/printing/ReportLayouts.h"
#include "design/DefinitionListingReport.h"
#include "design/LibraryTransfer.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

QGroupBox* ChoiceBox(QWidget* owner, const char* title,
                     std::initializer_list<std::pair<QRadioButton**, const char*>> choices) {
  auto* box = new QGroupBox(Caption(title), owner);
  auto* layout = new QHBoxLayout(box);
  auto* group = new QButtonGroup(box);
  for (const auto& [button, text] : choices) {
    *button = new QRadioButton(Caption(text), box);
    group->addButton(*button);
    layout->addWidget(*button);
  }
  return box;
}

}  // namespace

void PreviewDefinitionReport(DefinitionReport report, const ListingSelection& selection, QWidget* owner) {
  try {
    const DefinitionListing listing = BuildDefinitionListing(report, selection);
    Report printed = BuildDefinitionReport(listing);
    PrepareReportForm(printed, listing.FormName, listing.Caption, {});
    RowListSource rows = DefinitionListingRows(listing);
    QtTextMeasurer measurer;
    PreviewReport(PrepareReport(printed, &rows, measurer), owner);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
}

TPrtSelListForm::TPrtSelListForm(bool library, int reportKind, QWidget* owner)
    : QDialog(owner), library_(library), reportKind_(reportKind) {
  setObjectName(library ? "TPrtSelListLibForm" : "TPrtSelListForm");
  setWindowTitle(Caption(library ? "列印副表單詳表" : "列印表單詳表"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ChoiceBox(this, "選擇列印範圍",
                              {{&AllFormsRBtn, library ? "全部副表單" : "全部表單"},
                               {&SomeFormsRBtn, library ? "部份副表單" : "部份表單"}}));
  layout->addWidget(ChoiceBox(this, library ? "不同副表單換頁" : "不同表單換頁",
                              {{&NewPageYesRBtn, "是"}, {&NewPageNoRBtn, "否"}}));
  AllFormsRBtn->setObjectName("AllFormsRBtn");
  SomeFormsRBtn->setObjectName("SomeFormsRBtn");
  NewPageYesRBtn->setObjectName("NewPageYesRBtn");
  NewPageNoRBtn->setObjectName("NewPageNoRBtn");
  AllFormsRBtn->setChecked(true);
  NewPageNoRBtn->setChecked(true);
  SelDBGrid = new QListWidget(this);
  SelDBGrid->setObjectName("SelDBGrid");
  SelDBGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  SelDBGrid->setVisible(false);
  layout->addWidget(SelDBGrid, 1);
  const std::vector<ListedForm> forms =
      library ? ListSubForms(Global.WorkLibraryPath) : ListMasterForms(Global.WorkMainPath);
  for (const ListedForm& form : forms) {
    auto* item = new QListWidgetItem(QtFromBig5(FormListLine(form)), SelDBGrid);
    // A sub-form is printed by its name, a master-form form by its number.
    item->setData(Qt::UserRole,
                  QByteArray::fromStdString(library ? form.FormName : std::to_string(form.FormNo)));
  }
  auto* buttons = new QHBoxLayout;
  OKBtn = CaptionButton(this, "OKBtn", library ? "列 印(&P)" : "列 印(&O)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消(&X)", false);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(SomeFormsRBtn, &QRadioButton::toggled, SelDBGrid, &QWidget::setVisible);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

bool TPrtSelListForm::TakeSelection(ListingSelection& selection) const {
  selection = {};
  selection.AllForms = AllFormsRBtn->isChecked();
  selection.NewPagePerForm = NewPageYesRBtn->isChecked();
  if (selection.AllForms) return true;
  for (int i = 0; i < SelDBGrid->count(); ++i)
    if (SelDBGrid->item(i)->isSelected())
      selection.Keys.push_back(SelDBGrid->item(i)->data(Qt::UserRole).toByteArray().toStdString());
  if (!selection.Keys.empty()) return true;
  ShowMessageBox(library_ ? "要先選副表單名稱"_b5 : "要先選表單名稱"_b5, mtError, mbOK);
  return false;
}

void TPrtSelListForm::OKBtnClick() {
  ListingSelection selection;
  if (!TakeSelection(selection)) return;
  const DefinitionReport report = library_           ? DefinitionReport::SubFormDetails
                                  : reportKind_ == 2 ? DefinitionReport::FormsSimple
                                                     : DefinitionReport::Forms;
  // The dialog stays open for another printout.
  PreviewDefinitionReport(report, selection, this);
}

TPrtSelParamForm::TPrtSelParamForm(QWidget* owner) : QDialog(owner) {
  setObjectName("TPrtSelParamForm");
  setWindowTitle(Caption("列印參數、公式及公式說明"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(
      ChoiceBox(this, " 選擇列印表格 ",
                {{&ParamRBtn, "參數表"}, {&FormularRBtn, "大公式表"}, {&HelpRBtn, "公式說明表"}}));
  ParamRBtn->setObjectName("ParamRBtn");
  FormularRBtn->setObjectName("FormularRBtn");
  HelpRBtn->setObjectName("HelpRBtn");
  ParamRBtn->setChecked(true);
  auto* buttons = new QHBoxLayout;
  OKBtn = CaptionButton(this, "OKBtn", "列 印(&P)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消(&X)", false);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  connect(OKBtn, &QPushButton::clicked, this, [this] { PreviewDefinitionReport(Chosen(), {}, this); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

DefinitionReport TPrtSelParamForm::Chosen() const {
  if (FormularRBtn->isChecked()) return DefinitionReport::Formulas;
  if (HelpRBtn->isChecked()) return DefinitionReport::FormulaHelp;
  return DefinitionReport::Parameters;
}

}  // namespace vyr
