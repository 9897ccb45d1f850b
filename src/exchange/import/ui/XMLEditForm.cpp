/*
 * Edits either a single line or a block of lines in one dialog, depending on the panel given to
 * the constructor. Only the control of that panel is created, and the accessors test its pointer,
 * so the pair for the other panel does nothing or returns an empty result. A caller sets the text,
 * runs the dialog and reads the text back after OK.
 */
#include "exchange/import/ui/XMLEditForm.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "exchange/import/ui/ImportControls.h"
#include "platform/text/render/QtText.h"

namespace vyr {

TXMLEditForm::TXMLEditForm(Panel panel, QWidget* parent) : QDialog(parent) {
  setObjectName("XMLEditForm");
  auto* layout = new QVBoxLayout(this);
  if (panel == Panel::Edit) {
    auto* editPanel = NamedImportControl(new QWidget(this), "EditPanel");
    auto* editLayout = new QVBoxLayout(editPanel);
    editLayout->addWidget(
        new QLabel(QString::fromUtf8("修改欄位 (欄位號碼,型別,長度,排除字串,複製欄位,格式)"), editPanel));
    editDTX_ = NamedImportControl(new QLineEdit(editPanel), "EditDTX");
    editLayout->addWidget(editDTX_);
    layout->addWidget(editPanel);
    resize(640, height());
  } else {
    headerMemo_ = NamedImportControl(new QPlainTextEdit(this), "HeaderMemo");
    headerMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    headerMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    headerMemo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* memoPanel = NamedImportControl(new QWidget(this), "MemoPanel");
    auto* memoLayout = new QVBoxLayout(memoPanel);
    memoLayout->addWidget(headerMemo_);
    layout->addWidget(memoPanel, 1);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = NamedImportControl(new QPushButton(QString::fromUtf8("確  定 (O)"), this), "OKBitBtn");
  auto* cancel = NamedImportControl(new QPushButton(QString::fromUtf8("取  消 (X)"), this), "CancelBitBtn");
  // OK is the default button for the single line only; in the memo, Enter belongs to the text and
  // starts a new line.
  ok->setDefault(panel == Panel::Edit);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The captions carry plain letters without an ampersand, so Qt derives no Alt keys from them and
  // the shortcuts are made by hand.
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_O), this), &QShortcut::activated, this,
          &QDialog::accept);
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_X), this), &QShortcut::activated, this,
          &QDialog::reject);
  PrepareForm(this);
}

// Has no effect on a form built for the memo, which has no line field.
void TXMLEditForm::SetLine(const std::string& text) {
  if (editDTX_ != nullptr) editDTX_->setText(QtFromBig5(text));
}

std::string TXMLEditForm::Line() const { return editDTX_ != nullptr ? Big5FromQt(editDTX_->text()) : ""; }

void TXMLEditForm::SetLines(const std::vector<std::string>& lines) {
  if (headerMemo_ == nullptr) return;
  // The lines are joined with single breaks and none after the last, so Lines gives back the same
  // list unless its last line is empty.
  QStringList texts;
  for (const std::string& line : lines) texts << QtFromBig5(line);
  headerMemo_->setPlainText(texts.join(QLatin1Char('\n')));
}

std::vector<std::string> TXMLEditForm::Lines() const {
  std::vector<std::string> lines;
  if (headerMemo_ == nullptr) return lines;
  // At most one empty line is dropped from the end: "a", break, "b", break gives two lines, while
  // a second break at the end leaves one blank line in the result. An empty memo splits into one
  // empty text and so gives no lines.
  for (const QString& line : headerMemo_->toPlainText().split(QLatin1Char('\n')))
    lines.push_back(Big5FromQt(line));
  // The memo's last line break does not make a line of its own.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace vyr
