// The line-item editor's blank-row dialog "插入及刪除空白行" and its
// copy-by-number dialog "以項次號碼拷貝".
#include "editors/body/ui/ItemCopyFrms.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/MessageBox.h"
#include "common/forms/ui/InputBoxes.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/text/NumberTexts.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// A count typed into an edit; -1 when it is not a number.
int TypedCount(const QLineEdit* edit) { return TextToIntDef(Big5FromQt(edit->text().trimmed()), -1); }

// The box is a child of the dialog, which deletes it. Its accepted and rejected signals end the
// dialog directly, so a dialog using it has no check of its own before closing.
QDialogButtonBox* OkCancelButtons(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("OKBtn");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("CancelBtn");
  UseProgramButtonCaptions(*buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

TSpaceRowFrm::TSpaceRowFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("SpaceRowFrm");
  setWindowTitle(Caption("插入及刪除空白行"));
  auto* grid = new QGridLayout;
  // These arrays run in parallel by index. Names and captions have four entries; panels, edits and
  // labels have three, because the fourth choice takes no count.
  const char* names[] = {"DoWithBRBtn", "DoWithoutBRBtn", "DelRowsRBtn", "DelAllRowsRBtn"};
  const char* captions[] = {"每項之前加入空白並當成大品名", "每項之後加入空白行", "刪除每項之前的空白行",
                            "刪除表身資料中所有之空白行"};
  const char* panels[] = {"Do1Panel", "Do2Panel", "Do3Panel"};
  const char* edits[] = {"Do1Edit", "Do2Edit", "Do3Edit"};
  const char* labels[] = {"加入行數", "加入行數", "刪除行數"};
  for (std::size_t i = 0; i < choices_.size(); ++i) {
    choices_[i] = new QRadioButton(Caption(captions[i]), this);
    choices_[i]->setObjectName(names[i]);
    // ShowCountPanel touches all three panels, so no button may be checked until the loop has
    // built them; the first choice is therefore checked after it.
    connect(choices_[i], &QRadioButton::toggled, this, &TSpaceRowFrm::ShowCountPanel);
    grid->addWidget(choices_[i], static_cast<int>(i), 0);
    // Index 3, deleting every blank row, ends here with just its radio button in the grid.
    if (i == panels_.size()) continue;
    // Each count stands on a panel of its own, shown only while its choice is taken.
    panels_[i] = new QWidget(this);
    panels_[i]->setObjectName(panels[i]);
    auto* row = new QHBoxLayout(panels_[i]);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(Caption(labels[i]), panels_[i]));
    counts_[i] = new QLineEdit(QStringLiteral("1"), panels_[i]);
    counts_[i]->setObjectName(edits[i]);
    // Three characters keep a typed count at 999 or below.
    counts_[i]->setMaxLength(3);
    row->addWidget(counts_[i]);
    grid->addWidget(panels_[i], static_cast<int>(i), 1);
  }
  choices_[0]->setChecked(true);
  ShowCountPanel();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(OkCancelButtons(this));
  PrepareForm(this);
}

void TSpaceRowFrm::ShowCountPanel() {
  // A change of choice toggles two buttons and so runs this twice. Each run works out every panel
  // from the buttons, so the order of the two signals does not matter.
  for (std::size_t i = 0; i < panels_.size(); ++i) panels_[i]->setVisible(choices_[i]->isChecked());
}

// Choice is the button's index plus 1, so the third button, deleting the blank rows before each
// item, gives 3.
BlankRowDialog TSpaceRowFrm::Result() const {
  BlankRowDialog result;
  for (std::size_t i = 0; i < choices_.size(); ++i)
    if (choices_[i]->isChecked()) result.Choice = static_cast<int>(i) + 1;
  // The counts on hidden panels are read as well. Text that is no number gives -1 and is passed on
  // as it is, so the caller has to look at the count that belongs to Choice.
  for (std::size_t i = 0; i < counts_.size(); ++i) result.Counts[i] = TypedCount(counts_[i]);
  return result;
}

TCopyDataByNoFrm::TCopyDataByNoFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("CopyDataByNoFrm");
  setWindowTitle(Caption("以項次號碼拷貝"));
  auto* grid = new QGridLayout;
  const char* titles[] = {"起始項次", "終止項次", "拷貝份數"};
  for (int column = 0; column < 3; ++column)
    grid->addWidget(new QLabel(Caption(titles[column]), this), 0, column);
  const char* const prefixes[] = {"F", "T", "N"};
  for (int line = 0; line < kLines; ++line) {
    for (int column = 0; column < 3; ++column) {
      auto* edit = new QLineEdit(this);
      // Column letter and line number from 1: the first edit is "F1Edit", the last one "N12Edit".
      edit->setObjectName(QStringLiteral("%1%2Edit").arg(QLatin1String(prefixes[column])).arg(line + 1));
      // Five characters keep an item number at 99999 or below.
      edit->setMaxLength(5);
      // Sends the edit's events through eventFilter, which fills in defaults when the focus
      // arrives.
      edit->installEventFilter(this);
      lines_[static_cast<std::size_t>(line)][static_cast<std::size_t>(column)] = edit;
      grid->addWidget(edit, line + 1, column);
    }
  }
  excludeSpaceLine_ = new QCheckBox(Caption("不拷貝空白行"), this);
  excludeSpaceLine_->setObjectName("ExcludeSpaceLineCBox");
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(Caption("確 定 (&O)"), this);
  ok->setObjectName("OKBtn");
  ok->setDefault(true);
  auto* cancel = new QPushButton(Caption("取 消 (&X)"), this);
  cancel->setObjectName("CancelBtn");
  auto* clear = new QPushButton(Caption("清 除 (C)"), this);
  clear->setObjectName("ClearBtn");
  // Keeps Clear from becoming the default button when it gets the focus, so Enter does not wipe
  // the lines.
  clear->setAutoDefault(false);
  for (QPushButton* button : {ok, cancel, clear}) buttons->addWidget(button);
  connect(ok, &QPushButton::clicked, this, &TCopyDataByNoFrm::OKBtnClick);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(clear, &QPushButton::clicked, this, &TCopyDataByNoFrm::ClearBtnClick);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(excludeSpaceLine_);
  layout->addLayout(buttons);
  PrepareForm(this);
}

// Runs before the edit sees the event and hands it on through the base class, so the edit still
// gets its focus. With 12 typed as first item, entering the empty second edit puts 12 there, and
// entering the empty third puts 1. The filled text is selected so that typing replaces it.
bool TCopyDataByNoFrm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    // The edit does not know its own place, so the lines are searched for it. The cast pointer is
    // used only after watched has matched one of these edits.
    for (const auto& line : lines_) {
      // An empty "to" takes the line's "from"; an empty count takes 1 once
      // the line has a first item.
      auto* edit = static_cast<QLineEdit*>(watched);
      if (watched == line[1] && edit->text().trimmed().isEmpty() && !line[0]->text().trimmed().isEmpty()) {
        edit->setText(line[0]->text().trimmed());
        edit->selectAll();
      } else if (watched == line[2] && edit->text().trimmed().isEmpty() && TypedCount(line[0]) > 0) {
        edit->setText("1");
        edit->selectAll();
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Enter goes through OKBtnClick and not straight to accept, so the numbers are checked here as
// well.
void TCopyDataByNoFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OKBtnClick();
    return;
  }
  if (event->key() == Qt::Key_F1) {
    ShowHelpPage(1233);
    return;
  }
  QDialog::keyPressEvent(event);
}

// The check box for blank rows keeps its state.
void TCopyDataByNoFrm::ClearBtnClick() {
  for (const auto& line : lines_)
    for (QLineEdit* edit : line) edit->clear();
}

// Only the first and last numbers are checked, and the first bad one stops the search. An empty
// edit passes, 0 or letters do not. A bad count of copies or a range such as 8 to 5 is let
// through, and Result settles both.
void TCopyDataByNoFrm::OKBtnClick() {
  for (const auto& line : lines_)
    for (QLineEdit* edit : {line[0], line[1]})
      if (!edit->text().trimmed().isEmpty() && TypedCount(edit) <= 0) {
        ShowMessageBox("項次號碼錯誤 !"_b5, mtWarning, mbOK);
        edit->setFocus();
        return;
      }
  accept();
}

void TCopyDataByNoFrm::Load(const ItemCopyDialog& dialog) {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    // The index is tested first, so a caller may hand in fewer lines than the dialog has; the rest
    // are emptied. Lines beyond the last edit row are not shown.
    const bool given = i < dialog.Lines.size() && dialog.Lines[i].First > 0;
    const ItemCopyLine line = given ? dialog.Lines[i] : ItemCopyLine{};
    lines_[i][0]->setText(given ? QString::number(line.First) : QString());
    lines_[i][1]->setText(given ? QString::number(line.Last) : QString());
    lines_[i][2]->setText(given ? QString::number(line.Copies) : QString());
  }
  excludeSpaceLine_->setChecked(dialog.SkipBlankRows);
}

// Gives one entry for each line of edits, empty ones included, so positions stay the same when
// Load shows them again. Typing 7 alone gives 7 to 7, one copy; 8 to 5, or 9 with no first item,
// gives 0 to 0.
ItemCopyDialog TCopyDataByNoFrm::Result() const {
  ItemCopyDialog result;
  for (const auto& line : lines_) {
    ItemCopyLine copy;
    copy.First = std::max(TypedCount(line[0]), 0);
    copy.Last = std::max(TypedCount(line[1]), 0);
    // This must come before the next test, which would otherwise turn a line with a first item
    // alone into 0 to 0.
    if (copy.First > 0 && copy.Last < 1) copy.Last = copy.First;
    if (copy.First == 0 || copy.Last == 0 || copy.Last < copy.First) copy.First = copy.Last = 0;
    // An empty, zero or unreadable count becomes 1, on unused lines too. Load goes by First and
    // shows such a line empty.
    copy.Copies = TypedCount(line[2]) > 0 ? TypedCount(line[2]) : 1;
    result.Lines.push_back(copy);
  }
  result.SkipBlankRows = excludeSpaceLine_->isChecked();
  return result;
}

// After Cancel the caller's values are untouched, unlike in RunCopyDataByNoForm.
int RunSpaceRowForm(BlankRowDialog& dialog) {
  TSpaceRowFrm form(QApplication::activeWindow());
  if (form.exec() != QDialog::Accepted) return kDialogCancel;
  dialog = form.Result();
  return kDialogOK;
}

int RunCopyDataByNoForm(ItemCopyDialog& dialog) {
  TCopyDataByNoFrm form(QApplication::activeWindow());
  form.Load(dialog);
  // The end of exec only hides the form, so its edits can still be read below, whichever way it
  // was closed. What the caller gets are the settled numbers of Result, not the raw text.
  const bool ok = form.exec() == QDialog::Accepted;
  // The lines typed stay with the caller for the next time, also after
  // Cancel.
  dialog = form.Result();
  return ok ? kDialogOK : kDialogCancel;
}

void InstallItemCopyForms() {
  InstallHook(&BodyToolHooks::BlankRows, RunSpaceRowForm);
  InstallHook(&BodyToolHooks::ItemCopies, RunCopyDataByNoForm);
}

}  // namespace vyr
