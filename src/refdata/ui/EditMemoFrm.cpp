/*
 * Shows one text in a large edit box and puts the typed text back where it came from. FormShow
 * picks the text from ReadOnlyText, EditedText or the MemoField of Source, in that order, and
 * WriteMemo is the way back for both the OK button and the print-form button. Callers fill in the
 * public fields before showing the dialog, because showEvent runs FormShow. The insert or
 * overwrite state is not the dialog's own but is shared through GridInsertMode().
 */
#include "refdata/ui/EditMemoFrm.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/TextFiles.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/SingletonForms.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/render/QtText.h"
#include "refdata/MemoText.h"
#include "refdata/RefDataHooks.h"
#include "refdata/ui/CharMapFrm.h"
#include "refdata/ui/FieldBoxes.h"

namespace vyr {

namespace {

constexpr int kWorkPlanHelpTopic = 1130;
constexpr int kMemoHelpTopic = 1032;

// The memo's text with CR LF line ends, as the field stores it.
std::string MemoText(const QPlainTextEdit* memo) {
  // toPlainText() parts lines with a single LF, so "A", LF, "B" grows from three characters to
  // four here.
  QString text = memo->toPlainText();
  text.replace('\n', QStringLiteral("\r\n"));
  return Big5FromQt(text);
}

}  // namespace

TEditMemoFrm::TEditMemoFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("EditMemoFrm");
  setWindowTitle(Caption("資料庫筆記欄位編輯"));
  auto* layout = new QVBoxLayout(this);
  TitleCaption1 = new QLabel(this);
  TitleCaption1->setObjectName("TitleCaption1");
  TitleCaption2 = new QLabel(this);
  TitleCaption2->setObjectName("TitleCaption2");
  TitleCaption2->hide();  // the shadow of the title; one label shows it here
  layout->addWidget(TitleCaption1);
  DataMemo = new QPlainTextEdit(this);
  DataMemo->setObjectName("DataMemo");
  // Without wrapping, each line on screen is one text block, which is the unit the caret label
  // counts.
  DataMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  DataMemo->installEventFilter(this);
  layout->addWidget(DataMemo, 1);
  auto* bottom = new QHBoxLayout;
  CaretLabel = new QLabel(this);
  CaretLabel->setObjectName("CaretLabel");
  bottom->addWidget(CaretLabel, 1);
  CharMapSBtn = new QToolButton(this);
  CharMapSBtn->setObjectName("CharMapSBtn");
  CharMapSBtn->setText(Caption("符號"));
  CharMapSBtn->setToolTip(Caption("選取特殊符號及辭彙"));
  BatchStrEditSBtn = new QToolButton(this);
  BatchStrEditSBtn->setObjectName("BatchStrEditSBtn");
  BatchStrEditSBtn->setText(Caption("表單"));
  BatchStrEditSBtn->setToolTip(Caption("編輯工作計劃表的[列印表單]"));
  BatchStrEditSBtn->hide();
  OKBBtn = new QPushButton(Caption("確 定 (&O)"), this);
  OKBBtn->setObjectName("OKBBtn");
  CancelBBtn = new QPushButton(Caption("取 消 (&X)"), this);
  CancelBBtn->setObjectName("CancelBBtn");
  // The list type is spelled out because tool buttons and push buttons mixed in bare braces give
  // the compiler no common type.
  for (QWidget* widget : std::initializer_list<QWidget*>{CharMapSBtn, BatchStrEditSBtn, OKBBtn, CancelBBtn})
    bottom->addWidget(widget);
  layout->addLayout(bottom);
  connect(OKBBtn, &QPushButton::clicked, this, &TEditMemoFrm::OKBBtnClick);
  connect(CancelBBtn, &QPushButton::clicked, this, &TEditMemoFrm::CancelBBtnClick);
  connect(CharMapSBtn, &QToolButton::clicked, this, &TEditMemoFrm::CharMapSBtnClick);
  connect(BatchStrEditSBtn, &QToolButton::clicked, this, &TEditMemoFrm::BatchStrEditSBtnClick);
  connect(DataMemo, &QPlainTextEdit::cursorPositionChanged, this, &TEditMemoFrm::UpdateCaretLabel);
  // Deleting forward changes the text without moving the caret, so the label listens to both
  // signals.
  connect(DataMemo, &QPlainTextEdit::textChanged, this, &TEditMemoFrm::UpdateCaretLabel);
  PrepareForm(this);
  resize(640, 480);
}

// Switches the dialog to field-list filling and clears the work plan flags. The lists are cut to
// one common length of at most 101 so that they stay paired: a count of 5 with 3 captions and 4
// names keeps 3 entries. A negative count is raised to 0 before the cast, which would otherwise
// turn it into a huge number.
void TEditMemoFrm::SetFieldList(int count, const std::vector<std::string>& captions,
                                const std::vector<std::string>& fieldNames) {
  FieldListMode = true;
  PlanForCustomer = PlanForFile = false;
  BatchStrEditSBtn->setToolTip(Caption("讀取欄位名稱"));
  const std::size_t n = std::min<std::size_t>(
      {static_cast<std::size_t>(std::max(count, 0)), 101, captions.size(), fieldNames.size()});
  listCaptions_.assign(captions.begin(), captions.begin() + static_cast<std::ptrdiff_t>(n));
  listFieldNames_.assign(fieldNames.begin(), fieldNames.begin() + static_cast<std::ptrdiff_t>(n));
}

void TEditMemoFrm::SetTitle(const std::string& text) {
  TitleCaption1->setText(QtFromBig5(text));
  TitleCaption2->setText(QtFromBig5(text));
}

void TEditMemoFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

// Also nullptr when Source is unset, closed or not modifiable; WriteMemo takes that as nothing to
// write, not as a failure.
DataSet* TEditMemoFrm::Target() const {
  if (readOnly_ || !Source || !Source->Active() || !Source->CanModify()) return nullptr;
  return Source;
}

// Loads the text and fits the controls to it. The first source that is set wins, so a ReadOnlyText
// hides both EditedText and the field.
void TEditMemoFrm::FormShow() {
  if (!ReadOnlyText.empty()) {
    DataMemo->setPlainText(QtFromBig5(ReadOnlyText));
    readOnly_ = true;
  } else if (EditedText != nullptr) {
    DataMemo->setPlainText(QtFromBig5(*EditedText));
    readOnly_ = false;
  } else if (Source && Source->Active()) {
    try {
      DataMemo->setPlainText(QtFromBig5(Source->FieldByName(MemoField).AsString()));
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
    }
    readOnly_ = !Source->CanModify();
  }
  DataMemo->setReadOnly(readOnly_);
  DataMemo->setOverwriteMode(!GridInsertMode());
  BatchStrEditSBtn->setVisible(WorkPlanMode || FieldListMode);
  // Loading the text has already updated the label through textChanged, but before the overwrite
  // mode was set, so it is drawn once more.
  UpdateCaretLabel();
  if (readOnly_) {
    CharMapSBtn->hide();
    OKBBtn->hide();
    CancelBBtn->setText(Caption("離 開 (&X)"));
  }
  // The wording for an undecided customer is not a customer's name, so the work plan request goes
  // out with an empty Customer instead.
  if (PlanCustomer == LocalizeWording(Utf8ToBig5("未定"))) PlanCustomer.clear();
}

void TEditMemoFrm::UpdateCaretLabel() {
  const QTextCursor cursor = DataMemo->textCursor();
  const std::string text = MemoText(DataMemo);
  // Qt counts blocks and positions from 0 and the label from 1, so a caret at the very start is
  // given as 1 and 1.
  CaretLabel->setText(QtFromBig5(MemoCaretLabel(cursor.blockNumber() + 1, cursor.positionInBlock() + 1,
                                                !DataMemo->overwriteMode(), text)));
}

// Returns true when there is nothing to write as well, so callers stop only on a real failure.
// EditedText is served before the cursor and needs no post.
bool TEditMemoFrm::WriteMemo(bool post) {
  if (EditedText != nullptr && !readOnly_) {
    *EditedText = MemoText(DataMemo);
    return true;
  }
  DataSet* target = Target();
  if (!target) return true;
  try {
    // A row already being edited or inserted keeps its state and its other pending changes.
    if (target->State() == DataSetState::Browse) target->Edit();
    target->FieldByName(MemoField).SetAsString(MemoText(DataMemo));
    if (post) target->Post();
    return true;
  } catch (const DbError& error) {
    // A text that was not written is never reported as saved: the editor
    // stays open with the text, and says why.
    ShowMessageBox(Utf8ToBig5("筆記欄位無法寫入 !") + "\r\n" + error.what(), mtError, mbOK);
    // Only the posting call gives the row's edit up; without post the row keeps its state for
    // whoever posts it.
    if (post && target->State() != DataSetState::Browse) target->Cancel();
    return false;
  }
}

// The row is not posted here: it stays in edit state, and posting is left to the code that opened
// the dialog.
void TEditMemoFrm::OKBBtnClick() {
  if (!WriteMemo(false)) return;
  accept();
}

// Works as a switch: a click while the picker is open closes it. Otherwise the picker is shown,
// and its texts arrive through the TextPicked signal.
void TEditMemoFrm::CharMapSBtnClick() {
  if (FindOpenForm<TCharMapFrm>()) {
    CloseFormOfClass<TCharMapFrm>();
    return;
  }
  TCharMapFrm* picker = nullptr;
  ShowSingletonForm(picker, this);
  connect(picker, &TCharMapFrm::TextPicked, this, &TEditMemoFrm::WMCharMapText);
}

void TEditMemoFrm::WMCharMapText(const QString& text) {
  // insertPlainText() would change a read-only box too, so the test stands here, ahead of the
  // clipboard change.
  if (DataMemo->isReadOnly()) return;
  // The picked text stays on the clipboard for further pastes.
  QGuiApplication::clipboard()->setText(text);
  DataMemo->setFocus();
  // The clipboard is shared with other programs and may not have taken the text; reading it back
  // decides between a paste and a direct insert.
  if (QGuiApplication::clipboard()->text() == text)
    DataMemo->paste();
  else
    DataMemo->insertPlainText(text);
}

void TEditMemoFrm::BatchStrEditSBtnClick() {
  if (FieldListMode) {
    std::vector<std::string> fields;
    if (FieldDataSet)
      for (int i = 0; i < FieldDataSet->FieldCount(); ++i)
        fields.push_back(FieldDataSet->Fields(i).FieldName());
    // Replaces the whole text of the box; nothing reaches the row until OK.
    DataMemo->setPlainText(
        QtFromBig5(JoinTextLines(FieldCaptionLines(listCaptions_, listFieldNames_, fields))));
    DataMemo->setFocus();
    DataMemo->moveCursor(QTextCursor::Start);
    return;
  }
  // The row is posted first because it is read afresh below, and a failed write keeps the user
  // here with the text.
  if (!WriteMemo(true)) return;
  WorkPlanFormsRequest request;
  request.ForCustomer = PlanForCustomer;
  request.ForFile = PlanForFile;
  request.FilePath = PlanFilePath;
  request.FileName = PlanFileName;
  request.OPName = PlanOPName;
  request.Customer = PlanCustomer;
  request.FileList = PlanFileList;
  request.FieldDataSet = FieldDataSet;
  // The hook may be empty; then the row is only read again.
  if (const auto& edit = InstalledRefDataHooks().EditWorkPlanForms) edit(request);
  // The list editor rewrites the work plans: show the row's text again.
  if (Source && Source->Active()) {
    try {
      Source->Refresh();
      DataMemo->setPlainText(QtFromBig5(Source->FieldByName(MemoField).AsString()));
    } catch (const DbError&) {
      // The row went away: the text stays as typed.
    }
  }
}

bool TEditMemoFrm::eventFilter(QObject* object, QEvent* event) {
  if (object == DataMemo && !DataMemo->isReadOnly() && UpperCaseTypedLetter(DataMemo, event)) return true;
  // Only the bare key switches the mode, so Shift+Insert and Ctrl+Insert keep their clipboard
  // meaning.
  if (object == DataMemo && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
    // Insert switches between inserting and overwriting, for the grids too.
    GridInsertMode() = !GridInsertMode();
    DataMemo->setOverwriteMode(!GridInsertMode());
    UpdateCaretLabel();
    return true;
  }
  return QDialog::eventFilter(object, event);
}

void TEditMemoFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(WorkPlanMode ? kWorkPlanHelpTopic : kMemoHelpTopic);
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace vyr
