/*
 * Turns a chosen definition report into a print preview, and puts up the two dialogs that make the
 * choice. The list dialog keeps its forms in forms_, whose index is also the grid row, so sorting
 * forms_ and refilling the grid must go together. Its print button gathers a ListingSelection from
 * the radio buttons and the keys of the selected rows and hands it to PreviewDefinitionReport. The
 * table dialog passes a default selection along with the report of its checked button.
 */
#include "design/ui/DefinitionReportFrms.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/printing/ReportLayouts.h"
#include "common/text/Wording.h"
#include "design/DefinitionListingReport.h"
#include "design/LibraryTransfer.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/entry/dialogs/ui/FormDescFrm.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "shell/help/ui/HelpFrm.h"

namespace vyr {

using namespace literals;

namespace {

// Makes one titled row of radio buttons and stores each new button through the pointer in its
// pair, which is how the dialogs' public button members get set. The box has a button group of its
// own, so the range and the page choice of one dialog do not uncheck each other. Qt parentage owns
// everything made here.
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

// Builds in stages: the listing, the report layout from it, the form settings on that layout, then
// the pages laid out from the rows. Listing, rows and measurer are locals that must live until
// PrepareReport has used them. A DbError from any stage ends in a message box; other exceptions
// pass to the caller.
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
  // The defaults are checked before the toggled signals are connected, so the grid and its title
  // have to be hidden by hand below to match the full range.
  AllFormsRBtn->setChecked(true);
  NewPageNoRBtn->setChecked(true);
  SelTitleLabel = new QLabel(Caption(library ? "選擇副表單" : "選擇表單"), this);
  SelTitleLabel->setObjectName("SelTitleLabel");
  SelTitleLabel->setVisible(false);
  layout->addWidget(SelTitleLabel);
  SelDBGrid = new QTableWidget(this);
  SelDBGrid->setObjectName("SelDBGrid");
  // The column count has to stand before FillGrid runs, which puts an item in both columns of
  // every row.
  SelDBGrid->setColumnCount(2);
  SelDBGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
  SelDBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  SelDBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  SelDBGrid->verticalHeader()->setVisible(false);
  SelDBGrid->horizontalHeader()->setStretchLastSection(true);
  SelDBGrid->setVisible(false);
  // The focused grid gets its key presses before the dialog does, so F1 there has to be caught by
  // a filter.
  SelDBGrid->installEventFilter(this);
  layout->addWidget(SelDBGrid, 1);
  forms_ = library ? ListSubForms(Global.WorkLibraryPath) : ListMasterForms(Global.WorkMainPath);
  // The sub-forms as the library's key orders them: by number.
  if (library)
    std::stable_sort(forms_.begin(), forms_.end(),
                     [](const ListedForm& a, const ListedForm& b) { return a.FormNo < b.FormNo; });
  FillGrid(0);
  // A click on either column title toggles the order; the clicked section is ignored.
  connect(SelDBGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { ToggleOrder(); });
  connect(SelDBGrid, &QTableWidget::cellDoubleClicked, this, [this] { PickForm(); });
  auto* buttons = new QHBoxLayout;
  OKBtn = CaptionButton(this, "OKBtn", library ? "列 印(&P)" : "列 印(&O)");
  CancelBtn = CaptionButton(this, "CancelBtn", "取 消(&X)", false);
  buttons->addStretch();
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  // The checked state itself drives the visibility, so going back to the full range hides the grid
  // again. Rows selected before stay selected but are not read then.
  connect(SomeFormsRBtn, &QRadioButton::toggled, SelDBGrid, &QWidget::setVisible);
  connect(SomeFormsRBtn, &QRadioButton::toggled, SelTitleLabel, &QWidget::setVisible);
  connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Starts from an empty selection, so nothing of an earlier call remains, even when false is
// returned. For the full range Keys stays empty and AllForms alone tells the listing. Otherwise
// the keys come in grid order from top to bottom.
bool TPrtSelListForm::TakeSelection(ListingSelection& selection) const {
  selection = {};
  selection.AllForms = AllFormsRBtn->isChecked();
  selection.NewPagePerForm = NewPageYesRBtn->isChecked();
  if (selection.AllForms) return true;
  // Testing column 0 is enough because the grid selects whole rows, and that cell also carries the
  // key. FillGrid gives every row an item there, so item() is not null.
  for (int row = 0; row < SelDBGrid->rowCount(); ++row)
    if (SelDBGrid->item(row, 0)->isSelected())
      selection.Keys.push_back(SelDBGrid->item(row, 0)->data(Qt::UserRole).toByteArray().toStdString());
  if (!selection.Keys.empty()) return true;
  ShowMessageBox(library_ ? "要先選副表單名稱"_b5 : "要先選表單名稱"_b5, mtError, mbOK);
  return false;
}

void TPrtSelListForm::OKBtnClick() {
  ListingSelection selection;
  if (!TakeSelection(selection)) return;
  // The library flag wins over the report kind. Without it, kind 2 gives the simple report and any
  // other value the detailed one.
  const DefinitionReport report = library_           ? DefinitionReport::SubFormDetails
                                  : reportKind_ == 2 ? DefinitionReport::FormsSimple
                                                     : DefinitionReport::Forms;
  // The dialog stays open for another printout.
  PreviewDefinitionReport(report, selection, this);
}

// Rebuilds titles and rows from forms_ in its present order; with byName_ the two columns trade
// places. The key is attached to whichever item comes first, so TakeSelection need not know the
// order.
void TPrtSelListForm::FillGrid(int currentRow) {
  const std::string number = LocalizeWording("表單號碼"_b5), name = LocalizeWording("表單名稱"_b5);
  SelDBGrid->setHorizontalHeaderLabels(
      {QtFromBig5(byName_ ? name : number), QtFromBig5(byName_ ? number : name)});
  SelDBGrid->setRowCount(static_cast<int>(forms_.size()));
  for (int row = 0; row < static_cast<int>(forms_.size()); ++row) {
    const ListedForm& form = forms_[static_cast<std::size_t>(row)];
    const QString numberText = QString::number(form.FormNo), nameText = QtFromBig5(form.FormName);
    auto* first = new QTableWidgetItem(byName_ ? nameText : numberText);
    // A sub-form is printed by its name, a master-form form by its number.
    first->setData(Qt::UserRole,
                   QByteArray::fromStdString(library_ ? form.FormName : std::to_string(form.FormNo)));
    SelDBGrid->setItem(row, 0, first);
    SelDBGrid->setItem(row, 1, new QTableWidgetItem(byName_ ? numberText : nameText));
  }
  // The guard is needed because an empty list would give std::clamp an upper bound of -1 below its
  // lower bound of 0, which is undefined. NoUpdate moves the current cell without selecting it, so
  // a current row alone does not count as chosen for printing.
  if (!forms_.empty())
    SelDBGrid->setCurrentCell(std::clamp(currentRow, 0, SelDBGrid->rowCount() - 1), 0,
                              QItemSelectionModel::NoUpdate);
}

void TPrtSelListForm::ToggleOrder() {
  if (library_) return;
  // The form number must be read before the sort, while the grid row still matches the index in
  // forms_. With no current row, 0 is used.
  const int current = SelDBGrid->currentRow();
  const int formNo = current >= 0 ? forms_[static_cast<std::size_t>(current)].FormNo : 0;
  byName_ = !byName_;
  // Names are compared in upper case, so "abc" and "ABC" tie. The stable sort then leaves them in
  // the number order they had before.
  if (byName_)
    std::stable_sort(forms_.begin(), forms_.end(), [](const ListedForm& a, const ListedForm& b) {
      return Big5UpperCase(a.FormName) < Big5UpperCase(b.FormName);
    });
  else
    std::stable_sort(forms_.begin(), forms_.end(),
                     [](const ListedForm& a, const ListedForm& b) { return a.FormNo < b.FormNo; });
  // The selection belongs to row positions, so keeping it over the new order would mark other
  // forms than the user chose.
  SelDBGrid->clearSelection();
  int row = 0;
  // Finds the new row of the remembered number; row 0 serves when none matches.
  for (std::size_t at = 0; at < forms_.size(); ++at)
    if (forms_[at].FormNo == formNo) row = static_cast<int>(at);
  FillGrid(row);
}

// Seeds the picker with the current form, then reads the picked one back from the same request.
// Any result but OK leaves selection and current row alone. A picked form that is not in forms_
// clears the selection but leaves the current row.
void TPrtSelListForm::PickForm() {
  const int current = SelDBGrid->currentRow();
  FormDescRequest request;
  if (current >= 0) {
    request.FormNo = forms_[static_cast<std::size_t>(current)].FormNo;
    request.FormName = forms_[static_cast<std::size_t>(current)].FormName;
  }
  if (library_) {
    request.HelpNo = 1140;
    request.FormFolder = Global.WorkLibraryPath;
    request.FormTable = "CB20L.DB";
  } else {
    request.HelpNo = 1141;
    // The picker is asked for the order that the grid shows at the moment.
    request.SortByNumber = !byName_;
    request.FormFolder = Global.WorkMainPath;
  }
  if (RunFormDescriptions(request, this) != kDialogOK) return;
  SelDBGrid->clearSelection();
  // Matches on the same value that FillGrid stores as the key: the name for sub-forms, the number
  // for master forms.
  for (std::size_t at = 0; at < forms_.size(); ++at)
    if (library_ ? forms_[at].FormName == request.FormName : forms_[at].FormNo == request.FormNo) {
      SelDBGrid->setCurrentCell(static_cast<int>(at), 0, QItemSelectionModel::NoUpdate);
      return;
    }
}

bool TPrtSelListForm::eventFilter(QObject* watched, QEvent* event) {
  // F1 in the grid picks a form.
  if (watched == SelDBGrid && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
    PickForm();
    // Returning true consumes the key; otherwise F1 could go on to the dialog's keyPressEvent and
    // open the help as well.
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void TPrtSelListForm::keyPressEvent(QKeyEvent* event) {
  // Elsewhere F1 opens the help viewer where it was last.
  if (event->key() == Qt::Key_F1) {
    ShowHelpWindow(this, -1);
    return;
  }
  // The base class keeps the usual dialog keys working, such as Esc to cancel.
  QDialog::keyPressEvent(event);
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
  // Chosen is asked at each click, so the user can print one table, check another button and print
  // again.
  connect(OKBtn, &QPushButton::clicked, this, [this] { PreviewDefinitionReport(Chosen(), {}, this); });
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

// Parameters is the fallback, which matches the button checked at the start.
DefinitionReport TPrtSelParamForm::Chosen() const {
  if (FormularRBtn->isChecked()) return DefinitionReport::Formulas;
  if (HelpRBtn->isChecked()) return DefinitionReport::FormulaHelp;
  return DefinitionReport::Parameters;
}

}  // namespace vyr
