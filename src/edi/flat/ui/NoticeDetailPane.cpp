/*
 * Lays out captioned read-only edits on demand and refills them for each notice. ShowFields
 * empties the edits it already has, then asks EditFor for the edit of each given column. EditFor
 * creates an edit on first sight and keeps it in edits_, so the order in which columns first come
 * fixes the layout.
 */
#include "edi/flat/ui/NoticeDetailPane.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "common/text/Wording.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {
constexpr int kDetailFieldsPerLine = 3;
}  // namespace

NoticeDetailPane::NoticeDetailPane(QWidget* owner, const char* name) : QWidget(owner) {
  setObjectName(name);
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(0, 0, 0, 0);
}

QLineEdit* NoticeDetailPane::EditFor(const NoticeDetailField& field) {
  if (auto found = edits_.find(field.Column); found != edits_.end()) return found->second;
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QString::fromStdString(field.Column + "Edit"));
  edit->setReadOnly(true);
  if (field.Caption.empty() && nextCell_ > 0) {
    // A looked-up name shares the cell of the code before it.
    const int cell = nextCell_ - 1;
    auto* codeEdit = qobject_cast<QLineEdit*>(
        grid_->itemAtPosition(cell / kDetailFieldsPerLine, (cell % kDetailFieldsPerLine) * 3 + 1)->widget());
    codeEdit->setMaximumWidth(90);
    grid_->addWidget(edit, cell / kDetailFieldsPerLine, (cell % kDetailFieldsPerLine) * 3 + 2);
  } else if (wideColumns_.contains(field.Column)) {
    // A long text (a release condition, remarks) is read whole across the pane.
    const int line = (nextCell_ + kDetailFieldsPerLine - 1) / kDetailFieldsPerLine;
    grid_->addWidget(new QLabel(QtFromBig5(LocalizeWording(field.Caption)), this), line, 0);
    grid_->addWidget(edit, line, 1, 1, kDetailFieldsPerLine * 3 - 1);
    nextCell_ = (line + 1) * kDetailFieldsPerLine;
  } else {
    const int line = nextCell_ / kDetailFieldsPerLine;
    const int column = (nextCell_ % kDetailFieldsPerLine) * 3;
    grid_->addWidget(new QLabel(QtFromBig5(LocalizeWording(field.Caption)), this), line, column);
    grid_->addWidget(edit, line, column + 1);
    ++nextCell_;
  }
  edits_[field.Column] = edit;
  return edit;
}

void NoticeDetailPane::ShowFields(const std::vector<NoticeDetailField>& fields) {
  for (auto& [column, edit] : edits_) {
    edit->clear();
    edit->setToolTip({});
  }
  for (const NoticeDetailField& field : fields) {
    QLineEdit* edit = EditFor(field);
    edit->setText(QtFromBig5(field.Text));
    edit->setToolTip(edit->text());
    // setText leaves the caret at the end, which would scroll a long text to its tail.
    edit->setCursorPosition(0);
  }
}

}  // namespace vyr
