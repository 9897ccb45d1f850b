/*
 * Searches data files for one or two texts, lists the hits in a memo and hands the hit the user
 * double-clicks back to the caller. ExecBtnClick copies the controls into the search options and
 * runs a DataFileSearch over the caller's listing or the whole FileMgr table, with callbacks that
 * show progress and ask whether to stop. The memo's text is the only store of the results:
 * ResultLines reads it back for printing and for PickLine. ShowDataFileSearch wraps the dialog for
 * the hook that InstallDataFileSearchForm sets.
 */
#include "filemgr/ui/SearchDataFileFrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "filemgr/DataFileSearch.h"
#include "filemgr/FileMgrHooks.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/ui/ShowMemoFrm.h"

namespace vyr {

using namespace literals;

namespace {

QCheckBox* Box(QWidget* parent, const char* name, const char* caption, bool checked = false) {
  auto* box = new QCheckBox(Caption(caption), parent);
  box->setObjectName(name);
  box->setChecked(checked);
  return box;
}

// Passes a double click in the result memo to the form.
class MemoClicks : public QObject {
 public:
  // The memo is the QObject parent, so the filter is deleted along with it.
  MemoClicks(QPlainTextEdit* memo, TSearchDataFileFrm* form) : QObject(memo), memo_(memo), form_(form) {}

 protected:
  // Returning true consumes the double click, so the memo does not go on to select the word under
  // it.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // Each block is one line of ResultLines, so the block number serves as the index.
      // cursorForPosition expects viewport coordinates, which the event has because the filter
      // sits on the viewport.
      form_->PickLine(memo_->cursorForPosition(mouse->position().toPoint()).blockNumber());
      return true;
    }
    return QObject::eventFilter(object, event);
  }

 private:
  QPlainTextEdit* memo_;
  TSearchDataFileFrm* form_;
};

}  // namespace

TSearchDataFileFrm::TSearchDataFileFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TSearchDataFileFrm");
  setWindowTitle(Caption("搜尋資料檔"));
  resize(760, 560);
  auto* layout = new QVBoxLayout(this);
  // This only words the button; the restriction itself comes from passing Global.IEType to
  // SearchRegistryRows.
  const std::string types = Global.IEType == "I" ? "進口及轉運"_b5 : "出口"_b5;
  AllRBtn =
      new QRadioButton(QtFromBig5(LocalizeWording("搜尋檔案管理員內所有"_b5 + types + "的資料檔"_b5)), this);
  AllRBtn->setObjectName("AllRBtn");
  AllRBtn->setChecked(true);
  PartRBtn = new QRadioButton(Caption("只搜尋目前檔案管理員內顯示的資料檔"), this);
  PartRBtn->setObjectName("PartRBtn");
  layout->addWidget(AllRBtn);
  layout->addWidget(PartRBtn);

  auto* scope = new QHBoxLayout;
  EntryCBox = Box(this, "EntryCBox", "表頭尾", true);
  InvoiceCBox = Box(this, "InvoiceCBox", "報單表身");
  PackingCBox = Box(this, "PackingCBox", "裝箱單表身");
  StatisCBox = Box(this, "StatisCBox", "濃縮表表身");
  eTradeCBox = Box(this, "eTradeCBox", "eTrade");
  BodyCBox = Box(this, "BodyCBox", "Body");
  F4OnlyCBox = Box(this, "F4OnlyCBox", "表身只搜尋 [F4]");
  for (QCheckBox* box : {EntryCBox, InvoiceCBox, PackingCBox, StatisCBox, eTradeCBox, BodyCBox, F4OnlyCBox})
    scope->addWidget(box);
  layout->addLayout(scope);

  auto* texts = new QHBoxLayout;
  CaseSensitiveCBox = Box(this, "CaseSensitiveCBox", "分辨大小寫");
  CareSpaceCBox = Box(this, "CareSpaceCBox", "分辨字間空白");
  Search1Edit = new QLineEdit(this);
  Search1Edit->setObjectName("Search1Edit");
  Search2Edit = new QLineEdit(this);
  Search2Edit->setObjectName("Search2Edit");
  ConditionCBox = new QComboBox(this);
  ConditionCBox->setObjectName("ConditionCBox");
  // The item's position becomes options.Condition: 0 for the blank entry, 1 for 或, 2 for 且. The
  // order must therefore stay as the search expects it.
  ConditionCBox->addItems({QString(), Caption("或"), Caption("且")});
  texts->addWidget(Search1Edit);
  texts->addWidget(ConditionCBox);
  texts->addWidget(Search2Edit);
  texts->addWidget(CaseSensitiveCBox);
  texts->addWidget(CareSpaceCBox);
  layout->addLayout(texts);

  CanAgentLabel = new QLabel(Caption("(因權限不足無法搜尋他人資料檔)"), this);
  CanAgentLabel->setObjectName("CanAgentLabel");
  // The note appears for a user who has neither right; it informs and does not itself narrow the
  // search.
  CanAgentLabel->setVisible(!Global.CanAgent && !Global.Supervisor);
  layout->addWidget(CanAgentLabel);

  ResultMemo = new QPlainTextEdit(this);
  ResultMemo->setObjectName("ResultMemo");
  ResultMemo->setReadOnly(true);
  ResultMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Mouse events of a scrolling text widget arrive at its viewport, so a filter on the memo itself
  // would miss the double clicks.
  ResultMemo->viewport()->installEventFilter(new MemoClicks(ResultMemo, this));
  layout->addWidget(ResultMemo, 1);

  auto* bottom = new QHBoxLayout;
  ShowPanel = new QLabel(this);
  ShowPanel->setObjectName("ShowPanel");
  PaintHintPanel(ShowPanel);
  ShowPanel->hide();
  StopBBtn = CaptionButton(this, "StopBBtn", "中   止", false);
  StopBBtn->hide();
  ExecBtn = CaptionButton(this, "ExecBtn", "搜尋 (&O)", false);
  ClearBBtn = CaptionButton(this, "ClearBBtn", "清除搜尋結果", false);
  PrintBtn = CaptionButton(this, "PrintBtn", "列印搜尋結果", false);
  ExitBtn = CaptionButton(this, "ExitBtn", "離開 (&X)", false);
  bottom->addWidget(ShowPanel, 1);
  for (QPushButton* button : {StopBBtn, ExecBtn, ClearBBtn, PrintBtn, ExitBtn}) bottom->addWidget(button);
  layout->addLayout(bottom);
  connect(ExecBtn, &QPushButton::clicked, this, [this] { ExecBtnClick(); });
  // Only the flag is set here; the search sees it when it next calls StopRequested.
  connect(StopBBtn, &QPushButton::clicked, this, [this] {
    StopBBtn->hide();
    stopRequested_ = true;
  });
  connect(ClearBBtn, &QPushButton::clicked, this, [this] { ResultMemo->clear(); });
  connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(PrintBtn, &QPushButton::clicked, this, [this] {
    TShowMemoFrm memo(this);
    memo.Title = "搜尋資料檔"_b5;
    memo.SetLines(ResultLines());
    memo.PrintBitBtnClick();
  });
}

// Gives the memo's lines in Big5, with blank ones kept so that an index still matches its block
// number.
std::vector<std::string> TSearchDataFileFrm::ResultLines() const {
  std::vector<std::string> lines;
  for (QTextBlock block = ResultMemo->document()->begin(); block.isValid(); block = block.next())
    lines.push_back(Big5FromQt(block.text()));
  // An empty document still holds one empty block, so a cleared memo would otherwise count as one
  // line.
  if (lines.size() == 1 && lines[0].empty()) lines.clear();
  return lines;
}

void TSearchDataFileFrm::ExecBtnClick() {
  // Trimming serves this test alone: a text of blanks is refused, but " AB" goes to the search
  // with its leading blank.
  if (Trim(Big5FromQt(Search1Edit->text())).empty()) {
    ShowMessageBox("第一個搜尋字串必須輸入 !"_b5, mtWarning, mbOK);
    return;
  }
  DataFileSearchOptions options;
  options.Text1 = Big5FromQt(Search1Edit->text());
  options.Text2 = Big5FromQt(Search2Edit->text());
  // A combo without a choice has index -1, which is taken as 0, the blank entry.
  options.Condition = std::max(0, ConditionCBox->currentIndex());
  options.CaseSensitive = CaseSensitiveCBox->isChecked();
  options.CareSpace = CareSpaceCBox->isChecked();
  options.Entry = EntryCBox->isChecked();
  options.Item = InvoiceCBox->isChecked();
  options.Packing = PackingCBox->isChecked();
  options.Statis = StatisCBox->isChecked();
  options.ETrade = eTradeCBox->isChecked();
  options.Body = BodyCBox->isChecked();
  options.F4Only = F4OnlyCBox->isChecked();
  DataFileSearch search(options);
  UseMasterFormNames(search, Global.WorkMainPath);
  stopRequested_ = false;
  // Handling events here lets the stop button's click arrive and the panel and new hits be painted
  // while the search holds the thread.
  search.StopRequested = [this] {
    QApplication::processEvents();
    return stopRequested_;
  };
  // Because events are handled during the search, a click on Clear or Print would act on a
  // half-filled memo; these buttons stay hidden until the end.
  for (QPushButton* button : {ExecBtn, ExitBtn, ClearBBtn, PrintBtn}) button->hide();
  // The panel names the file being read; each hit shows as it is found.
  search.FileStarted = [this](const std::string& path) {
    ShowPanel->setText(QtFromBig5(LocalizeWording("搜尋 ["_b5) + path + LocalizeWording("] 中"_b5)));
  };
  search.HitReported = [this](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) ResultMemo->appendPlainText(QtFromBig5(line));
  };
  ShowPanel->show();
  StopBBtn->show();
  // The old hits go only now, after the check of the first text, so a refused search leaves them
  // in place.
  ResultMemo->clear();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    // The listing is searched only when it was chosen, supplied and is open; in the other cases
    // the whole table is read.
    if (PartRBtn->isChecked() && FileListDataSet && FileListDataSet->Active()) {
      // The search moves the listing's cursor, so the current row is marked first and sought again
      // afterwards. An empty listing has no row to mark, and a bookmark no longer valid is not
      // followed.
      const std::string here = FileListDataSet->IsEmpty() ? std::string() : FileListDataSet->GetBookmark();
      search.SearchRegistryRows(*FileListDataSet, Global.IEType);
      if (!here.empty() && FileListDataSet->BookmarkValid(here)) FileListDataSet->GotoBookmark(here);
    } else {
      // A table opened just for this search, so the cursor of the caller's listing stays where it
      // is.
      Table registry("FileMgr");
      registry.SetOpenMode(OpenMode::ReadOnly);
      registry.Open();
      search.SearchRegistryRows(registry, Global.IEType);
    }
  } catch (const DbError& error) {
    // Hits reported before the error stay in the memo, and the lines below still bring back the
    // cursor and the buttons.
    ShowMessageBox(error.what(), mtWarning, mbOK);
  }
  QApplication::restoreOverrideCursor();
  StopBBtn->hide();
  ShowPanel->hide();
  for (QPushButton* button : {ExecBtn, ExitBtn, ClearBBtn, PrintBtn}) button->show();
}

// Resolves a memo line to its hit, given all the lines and the index. A line that yields no pick
// leaves the dialog open; otherwise the Picked fields are already set when accept ends exec.
void TSearchDataFileFrm::PickLine(int index) {
  const DataFileSearchPick pick = PickSearchHit(ResultLines(), index);
  PickedFile = pick.File;
  PickedKind = pick.Kind;
  PickedNumber = pick.Number;
  PickedFieldNo = pick.FieldNo;
  if (pick.Picked) accept();
}

// Enter starts the search from here and is not passed on, since QDialog would use it to press a
// default button. Other keys, Escape among them, keep QDialog's handling.
void TSearchDataFileFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    ExecBtnClick();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1228);
    return;
  }
  QDialog::keyPressEvent(event);
}

DataFileSearchHit ShowDataFileSearch(DataSet& rows) {
  // The active modal window becomes the owner, so the search opens above the window it was called
  // from; with none the dialog has no parent.
  TSearchDataFileFrm form(QApplication::activeModalWidget());
  form.FileListDataSet = &rows;
  DataFileSearchHit hit;
  // Leaving without a pick returns the hit as constructed, with nothing filled in.
  if (form.exec() != QDialog::Accepted || form.PickedFile.empty()) return hit;
  hit.File = form.PickedFile;
  hit.Kind = form.PickedKind;
  hit.Row = form.PickedNumber;
  hit.Field = form.PickedFieldNo;
  return hit;
}

// Ties the dialog to the file manager through the hook, so callers of SearchDataFiles need not
// know this form; it has to run before the hook leads here.
void InstallDataFileSearchForm() { InstallHook(&FileMgrHooks::SearchDataFiles, ShowDataFileSearch); }

}  // namespace vyr
