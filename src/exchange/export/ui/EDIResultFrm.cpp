/*
 * Shows the reply fields of the open declaration and writes the three editable ones back on OK.
 * The constructor builds the controls and ends with FormShow, so the dialog is filled before it is
 * first shown. FormShow loads the header values, copies them into the "old" labels, and only then
 * lets the latest customs reply overwrite the release date, status and status time. Nothing is
 * written until OKBtnClick; Cancel leaves the header as it was.
 */
#include "exchange/export/ui/EDIResultFrm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/Global.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/text/Big5Text.h"
#include "common/text/Wording.h"
#include "exchange/export/CustomsReplyProposal.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

QString ReplyCaption(const char* utf8) { return QString::fromUtf8(utf8); }

QLineEdit* ReplyEdit(QWidget* parent, const char* name, bool readOnly) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setReadOnly(readOnly);
  return edit;
}

// Position of the value among the codes, or -1 when none matches exactly. The result is used as a
// combo box index, so the codes must be listed in the order in which the constructor added the
// items: "AI" gives 2, the third entry of KindCBox.
int ItemOf(const std::string& value, std::initializer_list<const char*> codes) {
  int index = 0;
  for (const char* code : codes) {
    if (value == code) return index;
    ++index;
  }
  return -1;
}

// Text of blanks only counts as no value too, so an "old" label is never left looking empty.
QString ValueOrNone(const QString& text) {
  return text.trimmed().isEmpty() ? QtFromBig5(LocalizeWording("(無值)"_b5)) : text;
}

}  // namespace

TEDIResultFrm::TEDIResultFrm(std::string declarationNo, QWidget* parent)
    : QDialog(parent), declarationNo_(std::move(declarationNo)) {
  setObjectName("EDIResultFrm");
  setWindowTitle(ReplyCaption("轉入通關回應訊息"));
  auto* grid = new QGridLayout(this);
  DeclNoEdit = ReplyEdit(this, "DeclNoEdit", true);
  FormerDeclNoEdit = ReplyEdit(this, "FormerDeclNoEdit", true);
  KindCBox = new QComboBox(this);
  KindCBox->setObjectName("KindCBox");
  KindCBox->addItems({ReplyCaption("SI - 海運進口"), ReplyCaption("SE - 海運出口"),
                      ReplyCaption("AI - 空運進口"), ReplyCaption("AE - 空運出口")});
  KindCBox->setEnabled(false);
  ReleaseDateEdit = ReplyEdit(this, "ReleaseDateEdit", false);
  StatusCBox = new QComboBox(this);
  StatusCBox->setObjectName("StatusCBox");
  StatusCBox->setEditable(true);
  StatusCBox->addItems(
      {ReplyCaption("001 - 報單已傳送"), ReplyCaption("002 - 錯單"), ReplyCaption("003 - 放行")});
  StatusTimeEdit = ReplyEdit(this, "StatusTimeEdit", false);
  RemarkEdit = ReplyEdit(this, "RemarkEdit", true);
  OldReleaseDateLabel = new QLabel(this);
  OldStatusLabel = new QLabel(this);
  OldStatusTimeLabel = new QLabel(this);
  OldReleaseDateLabel->setObjectName("OldReleaseDateLabel");
  OldStatusLabel->setObjectName("OldStatusLabel");
  OldStatusTimeLabel->setObjectName("OldStatusTimeLabel");
  int line = 0;
  // Puts one caption and widget on the next grid row; a field with an "old" label gets it in
  // columns 2 and 3. The row counter is shared by reference, so after the last call it is the free
  // row for the buttons.
  const auto addLine = [&](const char* caption, QWidget* widget, QLabel* old) {
    grid->addWidget(new QLabel(ReplyCaption(caption), this), line, 0);
    grid->addWidget(widget, line, 1);
    if (old != nullptr) {
      grid->addWidget(new QLabel(ReplyCaption("+-- (原來的值)"), this), line, 2);
      grid->addWidget(old, line, 3);
    }
    ++line;
  };
  addLine("報單號碼：", DeclNoEdit, nullptr);
  addLine("原報單號碼：", FormerDeclNoEdit, nullptr);
  addLine("海空運進出口別：", KindCBox, nullptr);
  addLine("放行日期：", ReleaseDateEdit, OldReleaseDateLabel);
  addLine("貨況代碼：", StatusCBox, OldStatusLabel);
  addLine("貨況發生時間：", StatusTimeEdit, OldStatusTimeLabel);
  addLine("報單註記：", RemarkEdit, nullptr);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(ReplyCaption("確定"), this);
  auto* cancel = new QPushButton(ReplyCaption("取消"), this);
  ok->setObjectName("OKBtn");
  cancel->setObjectName("CancelBtn");
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  grid->addLayout(buttons, line, 0, 1, 4);
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  PrepareForm(this);
  FormShow();
}

void TEDIResultFrm::SelectStatusItem(const std::string& status) {
  // An unlisted status gives -1, which clears the box, and its text is then typed into the
  // editable part: "002" selects the second item, while "9" stays visible as "9".
  StatusCBox->setCurrentIndex(ItemOf(status, {"001", "002", "003"}));
  if (StatusCBox->currentIndex() < 0) StatusCBox->setEditText(QtFromBig5(status));
}

void TEDIResultFrm::FormShow() {
  DeclNoEdit->setText(QtFromBig5(declarationNo_));
  CustomsReplyFields fields = ReadCustomsReplyFields(Global.WorkDataPath);
  ReleaseDateEdit->setText(QtFromBig5(fields.ReleaseDate));
  StatusTimeEdit->setText(QtFromBig5(fields.StatusTime));
  FormerDeclNoEdit->setText(QtFromBig5(fields.FormerDeclarationNo));
  RemarkEdit->setText(QtFromBig5(fields.Remark));
  KindCBox->setCurrentIndex(ItemOf(Trim(fields.Kind), {"SI", "SE", "AI", "AE"}));
  SelectStatusItem(Trim(fields.Status));
  // The "old" labels are taken from the controls here, while these still hold the header's values;
  // after the reply has been filled in below, the originals would be lost.
  OldReleaseDateLabel->setText(ValueOrNone(ReleaseDateEdit->text()));
  OldStatusTimeLabel->setText(ValueOrNone(StatusTimeEdit->text()));
  OldStatusLabel->setText(ValueOrNone(StatusCBox->currentText()));
  // Without a reply the header's values stay in the boxes as they are. With one, the same fields
  // are reused to carry its values into the controls.
  if (!ReadLatestCustomsReply(declarationNo_, fields.Status, fields.StatusTime, fields.ReleaseDate)) return;
  SelectStatusItem(fields.Status);
  ReleaseDateEdit->setText(QtFromBig5(fields.ReleaseDate));
  StatusTimeEdit->setText(QtFromBig5(fields.StatusTime));
}

void TEDIResultFrm::OKBtnClick() {
  // The status is passed as the whole text of the box, so a picked item goes over with its
  // caption, as in "003 - 放行".
  WriteCustomsReplyFields(Global.WorkDataPath, Big5FromQt(ReleaseDateEdit->text()),
                          Big5FromQt(StatusCBox->currentText()), Big5FromQt(StatusTimeEdit->text()));
  accept();
}

}  // namespace vyr
