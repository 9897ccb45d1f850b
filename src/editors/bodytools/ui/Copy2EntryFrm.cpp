/*
 * Copies header entry texts from a secondary work file into the main one, by whole entries or by
 * joining the text shown. Choosing a class fills the form grid, a form fills the entry grid, and
 * an entry fills the two memos, each step calling the next. Edits to the main memo go into the
 * main Entry table whenever the entry changes, the memo loses the focus or a command runs; writing
 * the data file is a separate step. The save button's visibility marks table changes not yet in
 * that file, and loading_ silences the signals raised while grids and memos are filled.
 */
#include "editors/bodytools/ui/Copy2EntryFrm.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QVBoxLayout>

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/text/Wording.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/entry/dialogs/ui/FormDescFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// Auto-default is off so that Enter does not press one of these buttons, several of which change
// the main data.
QPushButton* CopyEntryButton(QWidget* parent, const char* caption, const char* name) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

// Buttons made with the same parent form one exclusive group, so checking one mode clears the
// others.
QRadioButton* CopyModeButton(QWidget* parent, const char* caption, const char* name) {
  auto* button = new QRadioButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  return button;
}

// An entry's stored text (lines ending CR LF) as the memo shows it, and back.
QString EntryTextToMemo(const std::string& text) {
  // The lines are split before conversion and joined with a bare line feed, the line break
  // QPlainTextEdit works with.
  QStringList lines;
  for (const std::string& line : TextToLines(text)) lines << QtFromBig5(line);
  return lines.join('\n');
}

// An empty memo returns at once, so it is stored as truly empty text and not as the result of
// rebuilding lines.
std::string MemoToEntryText(const QPlainTextEdit& memo) {
  const QString text = memo.toPlainText();
  if (text.isEmpty()) return {};
  return LinesToText(TextToLines(Big5FromQt(text)));
}

// Cells cannot be edited and clicks select whole rows; EntriesToCopy relies on the latter, since
// selectedRows() reports only rows selected in full.
QTableWidget* CopyEntryGrid(QWidget* parent, const char* name, const QStringList& headings) {
  auto* grid = new QTableWidget(0, static_cast<int>(headings.size()), parent);
  grid->setObjectName(name);
  grid->setHorizontalHeaderLabels(headings);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->verticalHeader()->hide();
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

}  // namespace

// The slot is an index into Global.WorkFileSlots, where 0 is the main file; it must name an
// existing slot, as it is used without a check.
TCopy2EntryFrm::TCopy2EntryFrm(int slot, QWidget* parent) : QDialog(parent), slot_(slot) {
  setObjectName("Copy2EntryFrm");
  setWindowTitle(QString::fromUtf8("拷貝副檔的表頭資料至主檔"));
  auto* layout = new QVBoxLayout(this);
  const TDBDInfo& main = Global.WorkFileSlots[0];
  const TDBDInfo& second = Global.WorkFileSlots[static_cast<std::size_t>(slot)];
  masterNameLabel_ = new QLabel(QtFromBig5("主檔："_b5 + main.Name), this);
  masterNameLabel_->setObjectName("MasterNameLabel");
  secondNameLabel_ = new QLabel(QtFromBig5("副檔："_b5 + second.Name), this);
  secondNameLabel_->setObjectName("SecondNameLabel");
  auto* names = new QHBoxLayout;
  names->addWidget(masterNameLabel_);
  names->addWidget(secondNameLabel_);
  layout->addLayout(names);

  classPanel_ = new QWidget(this);
  classPanel_->setObjectName("ClassPanel");
  auto* classLayout = new QHBoxLayout(classPanel_);
  classLayout->addWidget(new QLabel(QString::fromUtf8("類 別"), classPanel_));
  classCBox_ = new QComboBox(classPanel_);
  classCBox_->setObjectName("ClassCBox");
  classLayout->addWidget(classCBox_);
  layout->addWidget(classPanel_);

  auto* lists = new QHBoxLayout;
  formGrid_ = CopyEntryGrid(this, "FormNoDBGrid", {QString::fromUtf8("表單"), QString::fromUtf8("名稱")});
  formGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
  entryGrid_ = CopyEntryGrid(this, "EntryCB23DBGrid",
                             {QString::fromUtf8("項次號碼"), QString::fromUtf8("項 次 名 稱")});
  // Several entries may be picked here, for the mode that handles the selected ones; the form grid
  // allows one row only.
  entryGrid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lists->addWidget(formGrid_);
  lists->addWidget(entryGrid_);
  layout->addLayout(lists);

  auto* memos = new QHBoxLayout;
  secondMemo_ = new QPlainTextEdit(this);
  secondMemo_->setObjectName("SecondMemo");
  secondMemo_->setReadOnly(true);
  masterMemo_ = new QPlainTextEdit(this);
  masterMemo_->setObjectName("MasterMemo");
  memos->addWidget(secondMemo_);
  memos->addWidget(masterMemo_);
  layout->addLayout(memos);

  auto* modes = new QGridLayout;
  oneByOne_ = CopyModeButton(this, "一次處理一個項次", "OneByOneRBtn");
  oneSheet_ = CopyModeButton(this, "處理此表單的所有項次", "OneSheetRBtn");
  allEntries_ = CopyModeButton(this, "處理全部的項次", "DoAllEntryRBtn");
  selected_ = CopyModeButton(this, "處理已點選的項次", "DoSelectedRBtn");
  oneByOne_->setChecked(true);
  modes->addWidget(oneByOne_, 0, 0);
  modes->addWidget(oneSheet_, 0, 1);
  modes->addWidget(allEntries_, 1, 0);
  modes->addWidget(selected_, 1, 1);
  layout->addLayout(modes);
  keepCBox_ = new QCheckBox(QString::fromUtf8("如果副檔資料為空白，不清空主檔的資料。"), this);
  keepCBox_->setObjectName("ClearItCBox");
  keepCBox_->setChecked(true);
  layout->addWidget(keepCBox_);

  auto* buttons = new QHBoxLayout;
  auto* overWrite = CopyEntryButton(this, "取代主檔(&C)", "OverWriteBtn");
  addFirstBtn_ = CopyEntryButton(this, "加在前面(&F)", "AddFirstBtn");
  addLastBtn_ = CopyEntryButton(this, "加在後面(&L)", "AddLastBtn");
  addCursorBtn_ = CopyEntryButton(this, "在游標處(&M)", "AddCursorBtn");
  saveBtn_ = CopyEntryButton(this, "儲存主檔資料(&S)", "SaveDBDFileBtn");
  auto* exit = CopyEntryButton(this, "離 開(&X)", "ExitBtn");
  for (QPushButton* button : {overWrite, addFirstBtn_, addLastBtn_, addCursorBtn_, saveBtn_, exit})
    buttons->addWidget(button);
  layout->addLayout(buttons);
  // Starts hidden because nothing has been changed yet; MainChanged shows it, and ExitBtnClick
  // reads its visibility to decide whether to ask.
  saveBtn_->hide();

  connect(overWrite, &QPushButton::clicked, this, &TCopy2EntryFrm::OverWriteBtnClick);
  connect(addFirstBtn_, &QPushButton::clicked, this, [this] { AddSecondText(0); });
  connect(addLastBtn_, &QPushButton::clicked, this, [this] { AddSecondText(1); });
  connect(addCursorBtn_, &QPushButton::clicked, this, [this] { AddSecondText(2); });
  connect(saveBtn_, &QPushButton::clicked, this, &TCopy2EntryFrm::SaveDBDFileBtnClick);
  connect(exit, &QPushButton::clicked, this, &TCopy2EntryFrm::ExitBtnClick);
  // Joining texts works on the one entry shown, so the three adding buttons are enabled only in
  // one-by-one mode. Overwriting stays available in each mode.
  connect(oneByOne_, &QRadioButton::toggled, this, [this](bool one) {
    for (QPushButton* button : {addFirstBtn_, addLastBtn_, addCursorBtn_}) button->setEnabled(one);
  });
  // Loading a text into the memo raises this signal too; loading_ keeps that from being taken for
  // typing and stored back.
  connect(masterMemo_, &QPlainTextEdit::textChanged, this, [this] {
    if (!loading_) memoChanged_ = true;
  });
  masterMemo_->installEventFilter(this);
  connect(formGrid_, &QTableWidget::currentCellChanged, this, [this] {
    if (!loading_) ShowEntries();
  });
  connect(entryGrid_, &QTableWidget::currentCellChanged, this, [this] {
    if (!loading_) LoadMemos();
  });
  connect(formGrid_, &QTableWidget::cellDoubleClicked, this, &TCopy2EntryFrm::FormNoDBGridDblClick);

  // A database error is reported and the window still opens. The secondary table is opened
  // read-only, as it serves only as the source.
  try {
    mainEntry_ = std::make_unique<Table>("Entry", MainSlotWorkDatabase());
    mainEntry_->Open();
    secondEntry_ = std::make_unique<Table>("Entry", second.WorkFolder);
    secondEntry_->SetOpenMode(OpenMode::ReadOnly);
    secondEntry_->Open();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtWarning, mbOK);
  }

  static const std::string all = "全部"_b5;
  std::vector<std::string> classes;
  ListFormClasses(classes, true, "Where (`MasterForm` = :On)", {{"On", Variant(true)}});
  for (const std::string& formClass : classes) classCBox_->addItem(QtFromBig5(formClass));
  // The class choice is shown only when there are more than two classes in the list.
  classPanel_->setVisible(classes.size() > 2);
  // A remembered class without any forms is dropped, so the window does not open on an empty form
  // list. The "all" wording is exempt from this test.
  if (!Global.EditFormClass.empty() && Global.EditFormClass != LocalizeWording(all) &&
      HeaderCopyForms(Global.EditFormClass).empty())
    Global.EditFormClass.clear();
  const int remembered = classCBox_->findText(QtFromBig5(Global.EditFormClass));
  // A class not found in the list falls back to the first one. The index is set before the signal
  // is connected, so restoring it does not run ClassChanged; ShowForms is called directly instead.
  classCBox_->setCurrentIndex(remembered < 0 ? 0 : remembered);
  connect(classCBox_, &QComboBox::currentIndexChanged, this, &TCopy2EntryFrm::ClassChanged);
  ShowForms();
  resize(760, 560);
  PrepareForm(this);
}

// Defined here, where Table is a complete type, because destroying the pointers to the two tables
// needs its full definition.
TCopy2EntryFrm::~TCopy2EntryFrm() = default;

// Refills the form grid for the current class and goes to the form that was being worked on, or to
// the first row if it is not listed. The row change is muted by loading_, so the entries are
// loaded once, by the call at the end.
void TCopy2EntryFrm::ShowForms() {
  loading_ = true;
  forms_ = HeaderCopyForms(Global.EditFormClass);
  formGrid_->setRowCount(static_cast<int>(forms_.size()));
  int current = 0;
  for (std::size_t row = 0; row < forms_.size(); ++row) {
    formGrid_->setItem(static_cast<int>(row), 0, new QTableWidgetItem(QString::number(forms_[row].FormNo)));
    formGrid_->setItem(static_cast<int>(row), 1, new QTableWidgetItem(QtFromBig5(forms_[row].Name)));
    if (forms_[row].FormNo == Global.WorkFormNo) current = static_cast<int>(row);
  }
  if (!forms_.empty()) formGrid_->setCurrentCell(current, 0);
  loading_ = false;
  ShowEntries();
}

// Stores a pending edit first, then lists the entries of the current form. An empty form list, or
// a row outside it, gives an empty entry list and, through LoadMemos, no current entry.
void TCopy2EntryFrm::ShowEntries() {
  SaveMasterMemo();
  loading_ = true;
  const int row = formGrid_->currentRow();
  entries_ = row < 0 || row >= static_cast<int>(forms_.size())
                 ? std::vector<HeaderCopyEntry>{}
                 : HeaderCopyFormEntries(forms_[static_cast<std::size_t>(row)].FormNo);
  entryGrid_->clearSelection();
  entryGrid_->setRowCount(static_cast<int>(entries_.size()));
  for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
    entryGrid_->setItem(static_cast<int>(entry), 0,
                        new QTableWidgetItem(QString::number(entries_[entry].EntryNo)));
    entryGrid_->setItem(static_cast<int>(entry), 1, new QTableWidgetItem(QtFromBig5(entries_[entry].Name)));
  }
  // NoUpdate makes the first row current without selecting it. Otherwise the selected-entries mode
  // would start with an entry the user never picked.
  if (!entries_.empty()) entryGrid_->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
  loading_ = false;
  LoadMemos();
}

void TCopy2EntryFrm::ClassChanged() {
  Global.EditFormClass = Big5FromQt(classCBox_->currentText());
  ShowForms();
}

// Opens the form description window on the current form, limited to the forms this window may
// list, and moves to the form chosen there.
void TCopy2EntryFrm::FormNoDBGridDblClick() {
  static const std::string all = "全部"_b5;
  const int row = formGrid_->currentRow();
  FormDescRequest request;
  if (row >= 0 && row < static_cast<int>(forms_.size()))
    request.FormNo = forms_[static_cast<std::size_t>(row)].FormNo;
  request.FormFilter = "([MasterForm] = True)";
  // The class narrows the filter only if one is set and it is not "all". It is passed as a
  // parameter, so quotes in a class name cannot upset the filter text.
  if (!Trim(Global.EditFormClass).empty() && Global.EditFormClass != LocalizeWording(all)) {
    request.FormFilter += " and ([Class] = :Class)";
    request.FormFilterParams["Class"] = Global.EditFormClass;
  }
  request.FormFiltered = true;
  request.FormFolder = Global.WorkMainPath;
  request.HelpNo = 2011;
  if (RunFormDescriptions(request, this) != kDialogOK) return;
  // Moving to another row raises the grid's signal, which loads the entries. If the chosen form is
  // not in the list, the current row stays.
  for (std::size_t form = 0; form < forms_.size(); ++form)
    if (forms_[form].FormNo == request.FormNo) formGrid_->setCurrentCell(static_cast<int>(form), 0);
}

// Returns 0 when no listed entry is current; SaveMasterMemo and EntriesToCopy both treat that as
// nothing to work on.
int TCopy2EntryFrm::CurrentEntryNo() const {
  const int row = entryGrid_->currentRow();
  return row < 0 || row >= static_cast<int>(entries_.size())
             ? 0
             : entries_[static_cast<std::size_t>(row)].EntryNo;
}

// Looks the entry up by number, since its row depends on the form shown; a number not listed
// leaves the current row alone.
void TCopy2EntryFrm::SelectEntry(int entryNo) {
  for (std::size_t row = 0; row < entries_.size(); ++row)
    if (entries_[row].EntryNo == entryNo) entryGrid_->setCurrentCell(static_cast<int>(row), 0);
}

// The order matters: the old text must be saved while shownEntryNo_ still names its entry,
// otherwise it would be stored under the newly chosen one.
void TCopy2EntryFrm::LoadMemos() {
  SaveMasterMemo();
  loading_ = true;
  shownEntryNo_ = CurrentEntryNo();
  masterMemo_->setPlainText(mainEntry_ ? EntryTextToMemo(EntryDataText(*mainEntry_, shownEntryNo_))
                                       : QString());
  secondMemo_->setPlainText(secondEntry_ ? EntryTextToMemo(EntryDataText(*secondEntry_, shownEntryNo_))
                                         : QString());
  // The flags are reset after both memos are set, so the text just loaded counts as unchanged.
  loading_ = false;
  memoChanged_ = false;
}

// Stores the memo under shownEntryNo_, not under the grid's current row, which may already have
// moved on. Nothing happens without an edit, a valid entry or the table. The flag is cleared
// before storing, so repeated calls for the same edit do no further work.
void TCopy2EntryFrm::SaveMasterMemo() {
  if (!memoChanged_ || shownEntryNo_ <= 0 || !mainEntry_) return;
  memoChanged_ = false;
  if (StoreMainEntryText(*mainEntry_, shownEntryNo_, MemoToEntryText(*masterMemo_))) MainChanged();
}

// Showing the button also serves as the mark that the data file is behind the table.
void TCopy2EntryFrm::MainChanged() { saveBtn_->show(); }

bool TCopy2EntryFrm::eventFilter(QObject* watched, QEvent* event) {
  // Typed text is stored as soon as the focus leaves the memo; the event still goes on to the memo
  // itself.
  if (watched == masterMemo_ && event->type() == QEvent::FocusOut) SaveMasterMemo();
  return QDialog::eventFilter(watched, event);
}

// Turns the checked mode into entry numbers. With entries 10, 20 and 30 listed and rows 0 and 2
// selected, the selected mode gives 10 and 30.
std::vector<int> TCopy2EntryFrm::EntriesToCopy() const {
  std::vector<int> entryNos;
  if (oneSheet_->isChecked()) {
    for (const HeaderCopyEntry& entry : entries_) entryNos.push_back(entry.EntryNo);
  } else if (allEntries_->isChecked()) {
    entryNos = AllMasterEntryNos();
  } else if (selected_->isChecked()) {
    // In the order the rows were selected.
    for (const QModelIndex& index : entryGrid_->selectionModel()->selectedRows()) {
      const int row = index.row();
      if (row >= 0 && row < static_cast<int>(entries_.size()))
        entryNos.push_back(entries_[static_cast<std::size_t>(row)].EntryNo);
    }
  }
  // One-by-one mode, or selected mode with no selection, falls back to the current entry. An empty
  // form in sheet mode stays empty, so nothing is copied.
  if (entryNos.empty() && (oneByOne_->isChecked() || selected_->isChecked()) && CurrentEntryNo() > 0)
    entryNos.push_back(CurrentEntryNo());
  return entryNos;
}

void TCopy2EntryFrm::OverWriteBtnClick() {
  if (!mainEntry_ || !secondEntry_) return;
  // Must come before the copying: an edit still pending would otherwise be saved by LoadMemos
  // afterwards, over the text just copied.
  SaveMasterMemo();
  const std::vector<int> entryNos = EntriesToCopy();
  // Remembers where to return. In selected mode that is the first entry copied, so with 30 and 40
  // copied it is 30; in other modes it is the entry current now.
  const int returnTo = selected_->isChecked() && !entryNos.empty() ? entryNos.front() : CurrentEntryNo();
  bool changed = false;
  // The copy stands left of the "or" on purpose: with changed first, the loop would stop copying
  // after the first entry that changed.
  for (const int entryNo : entryNos)
    changed = CopySecondaryEntry(*mainEntry_, *secondEntry_, entryNo, keepCBox_->isChecked()) || changed;
  if (changed) MainChanged();
  // The selection is cleared once used, so the next overwrite does not repeat it.
  if (selected_->isChecked()) entryGrid_->clearSelection();
  SelectEntry(returnTo);
  // Loaded explicitly because returning to a row that is already current raises no signal, and the
  // memo would go on showing the old text.
  LoadMemos();
}

// Joins the secondary text to the main text: where is 0 for in front, 2 for at the cursor, and any
// other value for behind.
void TCopy2EntryFrm::AddSecondText(int where) {
  if (!oneByOne_->isChecked()) return;
  const QString second = secondMemo_->toPlainText();
  if (where == 2) {
    // The secondary text goes through the clipboard, as a copy and paste
    // by hand would take it.
    QGuiApplication::clipboard()->setText(second);
    // Pasting replaces text selected in the memo, and whatever the clipboard held before is gone.
    masterMemo_->paste();
  } else {
    QString master = masterMemo_->toPlainText();
    // An empty main text takes the secondary text as it is, avoiding a stray blank line. Otherwise
    // one line break separates them: "B" put in front of "A" gives "B", a line break, then "A".
    if (master.isEmpty())
      master = second;
    else
      master = where == 0 ? second + '\n' + master : master + '\n' + second;
    masterMemo_->setPlainText(master);
  }
  // Set here so that the result is stored at once, without waiting for the memo to lose the focus.
  memoChanged_ = true;
  SaveMasterMemo();
}

// Puts the pending edit into the table, closes the table while the data file is saved and opens it
// again whatever the outcome, so work can go on after a failure. The button is hidden only on
// success and otherwise keeps marking unsaved changes.
void TCopy2EntryFrm::SaveDBDFileBtnClick() {
  SaveMasterMemo();
  if (mainEntry_) mainEntry_->Close();
  const bool saved = SaveMainDataFile();
  if (mainEntry_) mainEntry_->Open();
  if (saved) saveBtn_->hide();
}

// Asks only if the save button is showing. Cancel returns to the window, No leaves without writing
// the data file, and Yes saves first.
void TCopy2EntryFrm::ExitBtnClick() {
  SaveMasterMemo();
  if (saveBtn_->isVisible()) {
    const int answer =
        ShowMessageBox("主檔資料已被更改，"_b5 + "\r\n" + "但尚未儲存至 DBD 檔 !"_b5 + "\r\n\r\n" +
                           "要幫您存檔，請按 [是]，"_b5 + "\r\n" + "不存檔並離開此視窗請按 [否]。"_b5,
                       mtConfirmation, mbYes | mbNo | mbCancel);
    if (answer == mrCancel) return;
    if (answer == mrYes) {
      SaveDBDFileBtnClick();
      // A button still visible after saving means that the save failed, so the window stays open.
      if (saveBtn_->isVisible()) return;
    }
  }
  // Set before closing, so that a further reject() goes straight to the base class and does not
  // ask again.
  closing_ = true;
  QDialog::reject();
}

// Qt calls this for Esc and for the window's close box; sending them through ExitBtnClick gives
// them the same question as the exit button.
void TCopy2EntryFrm::reject() {
  if (closing_) return QDialog::reject();
  ExitBtnClick();
}

}  // namespace vyr
