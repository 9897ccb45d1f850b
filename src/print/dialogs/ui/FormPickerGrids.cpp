#include "print/dialogs/ui/FormPickerGrids.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

QTableWidget* FormGrid(const char* name, const QString& caption, QWidget* parent) {
  auto* grid = new QTableWidget(0, 2, parent);
  grid->setObjectName(QString::fromLatin1(name));
  grid->setHorizontalHeaderLabels({caption, QStringLiteral("表    單    說    明")});
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

void FillGrid(QTableWidget* grid, const std::vector<PrintableForm>& forms) {
  grid->setRowCount(static_cast<int>(forms.size()));
  for (int i = 0; i < static_cast<int>(forms.size()); ++i) {
    grid->setItem(i, 0, new QTableWidgetItem(QtFromBig5(forms[i].FormName)));
    grid->setItem(i, 1, new QTableWidgetItem(QtFromBig5(forms[i].FormDesc)));
  }
}

}  // namespace

FormPickerGrids::FormPickerGrids(const QString& masterCaption, const QString& subCaption, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FormDBGrid = FormGrid("FormDBGrid", masterCaption, this);
  SubFormDBGrid = FormGrid("SubFormDBGrid", subCaption, this);
  SubFormDBGrid->hide();
  layout->addWidget(FormDBGrid, 1);
  layout->addWidget(SubFormDBGrid, 1);
  connect(FormDBGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
    if (row != previous && !loading_) FormTableAfterScroll();
  });
  connect(SubFormDBGrid, &QTableWidget::currentCellChanged, this, [this] {
    if (!loading_ && SubFormDBGrid->hasFocus()) subIsSource_ = true;
  });
  connect(FormDBGrid, &QTableWidget::cellClicked, this, [this] {
    subIsSource_ = false;
    formSearch_.clear();
    subFormSearch_.clear();
  });
  connect(SubFormDBGrid, &QTableWidget::cellClicked, this, [this](int row) {
    subIsSource_ = true;
    if (row >= 0 && row < static_cast<int>(subForms_.size())) pickedSubForm_ = subForms_[row].FormName;
    formSearch_.clear();
    subFormSearch_.clear();
  });
  for (QTableWidget* grid : {FormDBGrid, SubFormDBGrid}) {
    grid->installEventFilter(this);
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this, grid] {
      SetSource(grid == SubFormDBGrid);
      if (Activated) Activated();
    });
  }
}

FormPickerGrids::~FormPickerGrids() = default;

void FormPickerGrids::LoadForms() {
  pickedSubForm_.clear();
  subIsSource_ = false;
  forms_ = ListPrintableForms(Global.WorkMainPath, "CB20");
  loading_ = true;
  FillGrid(FormDBGrid, forms_);
  loading_ = false;
  int row = 0;
  for (int i = 0; i < static_cast<int>(forms_.size()); ++i)
    if (forms_[i].FormNo == Global.WorkFormNo) row = i;
  if (forms_.empty()) return;
  FormDBGrid->setCurrentCell(row, 0);
  FormTableAfterScroll();
}

void FormPickerGrids::FormTableAfterScroll() {
  const PrintableForm* form = CurrentForm();
  const std::string library = form ? form->LibraryName : std::string();
  const std::string before = unpackedLibrary_;
  subForms_ = LibrarySubForms(library, Global.WorkLibraryPath, unpackedLibrary_);
  // Another library forgets the sub-form picked in the last one.
  if (unpackedLibrary_ != before) pickedSubForm_.clear();
  loading_ = true;
  FillGrid(SubFormDBGrid, subForms_);
  SubFormDBGrid->setVisible(!subForms_.empty());
  int subRow = subForms_.empty() ? -1 : 0;
  const std::string wanted = pickedSubForm_.empty() && form ? form->SubFormName : pickedSubForm_;
  for (int i = 0; i < static_cast<int>(subForms_.size()); ++i)
    if (!wanted.empty() && subForms_[i].FormName == wanted) subRow = i;
  if (subRow >= 0) SubFormDBGrid->setCurrentCell(subRow, 0);
  loading_ = false;
  if (subForms_.empty()) {
    SetSource(false);
  } else if (pickedSubForm_.empty() && form && !form->SubFormName.empty() && subRow >= 0 &&
             subForms_[static_cast<std::size_t>(subRow)].FormName == form->SubFormName) {
    SetSource(true);
  }
}

const PrintableForm* FormPickerGrids::CurrentForm() const {
  const int row = FormDBGrid->currentRow();
  return row >= 0 && row < static_cast<int>(forms_.size()) ? &forms_[static_cast<std::size_t>(row)] : nullptr;
}

std::string FormPickerGrids::FormReference() const {
  const PrintableForm* form = CurrentForm();
  if (!form) return {};
  const int sub = SubFormDBGrid->currentRow();
  if (subIsSource_ && !subForms_.empty() && sub >= 0 && sub < static_cast<int>(subForms_.size()))
    return form->FormName + "." + subForms_[static_cast<std::size_t>(sub)].FormName;
  return form->FormName;
}

void FormPickerGrids::SetSource(bool subForms) {
  subIsSource_ = subForms && !subForms_.empty();
  (subIsSource_ ? SubFormDBGrid : FormDBGrid)->setFocus();
}

void FormPickerGrids::CloseForms() {
  if (const PrintableForm* form = CurrentForm()) Global.WorkFormNo = form->FormNo;
  if (!unpackedLibrary_.empty()) {
    ClearWorkFolder(Global.WorkLibraryPath);
    unpackedLibrary_.clear();
  }
}

void FormPickerGrids::SearchByKey(bool subGrid, char key) {
  const TypedFormHit hit = subGrid ? SearchFormsByKey(key, subForms_, subFormSearch_, &forms_, formSearch_)
                                   : SearchFormsByKey(key, forms_, formSearch_, nullptr, subFormSearch_);
  const int formRow = subGrid ? hit.FallbackRow : hit.FormRow;
  const int subRow = subGrid ? hit.FormRow : -1;
  if (subRow >= 0) {
    SubFormDBGrid->setCurrentCell(subRow, 0);
  } else if (formRow >= 0) {
    FormDBGrid->setCurrentCell(formRow, 0);
    SetSource(false);
  }
}

bool FormPickerGrids::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || (watched != FormDBGrid && watched != SubFormDBGrid))
    return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() & Qt::AltModifier) {
    if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up) {
      SetSource(false);
      return true;
    }
    if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down) {
      if (SubFormDBGrid->isVisibleTo(this)) SetSource(true);
      return true;
    }
  }
  if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
    if (Activated) Activated();
    return true;
  }
  const QString text = key->text();
  if (!(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) && text.size() == 1 &&
      text[0].unicode() < 0x80 && text[0].isLetterOrNumber()) {
    SearchByKey(watched == SubFormDBGrid, static_cast<char>(text[0].unicode()));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vyr
