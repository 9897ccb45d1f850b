/*
 * Edits the ExpApp rows of one format: a grid lists them and the controls below show one row at a
 * time. rows_ is the copy in memory that the grid and current_ index, while fields_ is the
 * filtered table through which rows are located, written and deleted; Reload refreshes both and
 * clears the editing flags. Typing sets edited_ and InsertRow sets inserting_; while either holds,
 * moving, inserting or closing goes through PostRow first, and a refusal there stops the step. The
 * option boxes are kept apart in boxes_ and are no part of a row.
 */
#include "exchange/export/ui/ExportAppEditFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "common/MessageBox.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/search/SearchResults.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "exchange/export/ExportFormatText.h"
#include "exchange/export/ui/ExpXPrintFrm.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

// An empty or non-numeric box counts as 0, so number boxes need no check before posting.
int IntOf(const QLineEdit* edit) { return TextToIntDef(edit->text().trimmed().toStdString(), 0); }

std::vector<std::string> Captions(const std::vector<CodeEntry>& entries) {
  std::vector<std::string> captions;
  for (const CodeEntry& entry : entries) captions.push_back(CodeEntryCaption(entry));
  return captions;
}

// The code of a list entry, or a blank when nothing is selected (index -1) or the index is past
// the end.
char CodeAt(const std::vector<CodeEntry>& entries, int index) {
  return index >= 0 && index < static_cast<int>(entries.size())
             ? entries[static_cast<std::size_t>(index)].Code
             : ' ';
}

// A blank code is stored as an empty text, not as a space.
std::string Letter(char code) { return code == ' ' ? std::string() : std::string(1, code); }

}  // namespace

TExportAppEditFrm::TExportAppEditFrm(std::string code, std::string name, std::string optionString,
                                     QWidget* parent)
    : QDialog(parent),
      code_(std::move(code)),
      name_(std::move(name)),
      boxes_(OptionBoxesOf(optionString)),
      fields_("ExpApp") {
  setObjectName("ExportAppEditFrm");
  setWindowTitle(QtFromBig5(code_ + " " + name_));
  // The main panel keeps its natural width, centred in the form.
  auto* outer = new QHBoxLayout(this);
  auto* panel = new QWidget(this);
  panel->setObjectName("MainPanel");
  outer->addStretch(1);
  outer->addWidget(panel);
  outer->addStretch(1);
  auto* layout = new QVBoxLayout(panel);
  DBGrid1 = new QTableWidget(0, 4, this);
  DBGrid1->setObjectName("DBGrid1");
  DBGrid1->setHorizontalHeaderLabels(
      {Caption("代碼"), Caption("記錄"), Caption("序號"), Caption("欄  位  名  稱")});
  DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(DBGrid1);
  // The grid has already moved when this signal arrives, but current_ still names the row left
  // behind. With a row in work, MoveTo posts it before going on; otherwise the new row is simply
  // shown.
  connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (Editing())
      MoveTo(row);
    else
      SelectRow(row);
  });

  auto* form = new QFormLayout();
  layout->addLayout(form);
  CodeEdit = AddEdit("CodeEdit");
  RecNameEdit = AddEdit("RecNameEdit");
  SEQEdit = AddEdit("SEQEdit");
  CNameEdit = AddEdit("CNameEdit");
  LengthEdit = AddEdit("LengthEdit");
  FixStringEdit = AddEdit("FixStringEdit");
  FieldNoEdit = AddEdit("FieldNoEdit");
  LineNoEdit = AddEdit("LineNoEdit");
  StartPosEdit = AddEdit("StartPosEdit");
  WidthEdit = AddEdit("WidthEdit");
  AttributeBox = AddList("AttributeBox", Captions(ExportAttributeEntries()));
  DecBox = AddList("DecBox", ExportDecCaptions());
  TypeBox = AddList("TypeBox", Captions(ExportTypeEntries()));
  PartBox = AddList("PartBox", Captions(ExportPartEntries()));
  LineNoLabel = new QLabel(this);
  StartPosLabel = new QLabel(this);
  WidthLabel = new QLabel(this);
  RecSPOSLabel = new QLabel(this);
  LineNoLabel->setObjectName("LineNoLabel");
  StartPosLabel->setObjectName("StartPosLabel");
  WidthLabel->setObjectName("WidthLabel");
  RecSPOSLabel->setObjectName("RecSPOSLabel");
  form->addRow(Caption("代碼"), CodeEdit);
  form->addRow(Caption("記錄"), RecNameEdit);
  form->addRow(Caption("序號"), SEQEdit);
  form->addRow(Caption("欄位名稱"), CNameEdit);
  form->addRow(Caption("傳送長度"), LengthEdit);
  form->addRow(Caption("屬性"), AttributeBox);
  form->addRow(Caption("固定字串"), FixStringEdit);
  form->addRow(Caption("小數"), DecBox);
  form->addRow(Caption("項次類別"), TypeBox);
  form->addRow(Caption("項次號碼"), FieldNoEdit);
  form->addRow(Caption("擷取方式"), PartBox);
  form->addRow(LineNoLabel, LineNoEdit);
  form->addRow(StartPosLabel, StartPosEdit);
  form->addRow(WidthLabel, WidthEdit);
  form->addRow(RecSPOSLabel);
  // A second handler beside the one from AddList: picking an attribute marks the row as edited and
  // also changes which boxes and captions apply.
  connect(AttributeBox, &QComboBox::activated, this, [this] { ShowCaptions(); });

  OptionPanel = new QWidget(this);
  OptionPanel->setObjectName("OptionPanel");
  OptionGrid = new QGridLayout(OptionPanel);
  layout->addWidget(OptionPanel);
  // Creates one option box and ties it to its entry in boxes_. The clicked signal comes from the
  // user and not from setChecked, so ShowOptionBoxes can set the boxes without calling back into
  // OptionBoxClicked.
  const auto addCheck = [&](QCheckBox*& box, const char* name, const char* caption, ExportOptionBox which) {
    box = new QCheckBox(Caption(caption), this);
    box->setObjectName(name);
    connect(box, &QCheckBox::clicked, this,
            [this, which](bool checked) { OptionBoxClicked(which, checked); });
  };
  addCheck(TABCheck, "TABCheck", "以TAB(09)字元分隔欄位", ExportOptionBox::Tab);
  addCheck(CSVCheck, "CSVCheck", "存成 CSV 檔案", ExportOptionBox::Csv);
  addCheck(SeparatorCheck, "SeparatorCheck", "以       字元分隔欄位", ExportOptionBox::Separator);
  SeparatorEdit = new QLineEdit(this);
  SeparatorEdit->setObjectName("SeparatorEdit");
  // The separator characters go straight into boxes_ as they are typed. edited_ is left alone,
  // since they belong to the format and not to the row.
  connect(SeparatorEdit, &QLineEdit::textEdited, this,
          [this](const QString& text) { boxes_.SeparatorChars = Big5FromQt(text); });
  addCheck(TrimCheck, "TrimCheck", "刪除字串的前後空白", ExportOptionBox::Trim);
  addCheck(UTF8Check, "UTF8Check", "存成 UTF-8 碼", ExportOptionBox::Utf8);

  auto* buttons = new QHBoxLayout();
  layout->addLayout(buttons);
  const auto addButton = [&](const char* name, const char* caption, auto handler) {
    auto* button = new QPushButton(Caption(caption), this);
    button->setObjectName(name);
    buttons->addWidget(button);
    connect(button, &QPushButton::clicked, this, handler);
    return button;
  };
  const auto addNavigator = [&](const char* name, const char* caption, const char* hint, auto handler) {
    addButton(name, caption, handler)->setToolTip(Caption(hint));
  };
  addNavigator("FirstBtn", "|<", "第一筆", [this] { FirstRow(); });
  addNavigator("PriorBtn", "<", "上一筆", [this] { PriorRow(); });
  addNavigator("NextBtn", ">", "下一筆", [this] { NextRow(); });
  addNavigator("LastBtn", ">|", "至尾筆", [this] { LastRow(); });
  addNavigator("InsertBtn", "增加", "增加", [this] { InsertRow(); });
  addNavigator("DeleteBtn", "刪除", "刪除", [this] { DeleteRow(); });
  addNavigator("PostBtn", "存檔", "存檔", [this] { PostRow(); });
  addNavigator("CancelBtn", "取消", "取消", [this] { CancelRow(); });
  ExportBtn = addButton("ExportBtn", "匯出格式", [this] { ExportFormatClick(); });
  addButton("ImportBtn", "匯入格式", [this] { ImportFormatClick(); });
  addButton("PrintBtn", "列  印", [this] { PrintFormatClick(); });
  // A refused row keeps the editor open, so that what was typed can be corrected.
  CloseBtn = addButton("CloseBtn", "離 開(X)", [this] {
    if (Editing() && !PostRow()) return;
    accept();
  });
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no screen known the width counts as 0, which gives the narrow layout.
  ApplyScreenLayout(screen != nullptr ? screen->geometry().width() : 0);
  PrepareForm(this);
}

void TExportAppEditFrm::ApplyScreenLayout(int screenWidth) {
  const bool narrow = screenWidth <= 800;
  QWidget* const narrowOrder[] = {TABCheck, CSVCheck, SeparatorCheck, SeparatorEdit, TrimCheck};
  QWidget* const wideOrder[] = {TABCheck, UTF8Check, CSVCheck, SeparatorCheck, SeparatorEdit, TrimCheck};
  // The boxes are taken out of the grid first, so the layout can be applied again for another
  // width without a box being placed twice. At 800 the UTF-8 box goes alone into the second row;
  // at 801 all the boxes share one row.
  for (QWidget* box : wideOrder) OptionGrid->removeWidget(box);
  int column = 0;
  if (narrow) {
    for (QWidget* box : narrowOrder) OptionGrid->addWidget(box, 0, column++);
    OptionGrid->addWidget(UTF8Check, 1, 0);
  } else {
    for (QWidget* box : wideOrder) OptionGrid->addWidget(box, 0, column++);
    resize(900, height());
  }
  OptionGrid->setContentsMargins(0, narrow ? 0 : 4, 0, 0);
}

void TExportAppEditFrm::reject() {
  if (Editing() && !PostRow()) return;
  QDialog::reject();
}

void TExportAppEditFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Each showing reads the format's rows afresh; a window manager's own
  // re-show (after minimising) keeps the row being typed.
  if (!event->spontaneous()) FormShow();
}

void TExportAppEditFrm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
    ShowHelpPage(1125);
    return;
  }
  if (event->key() == Qt::Key_X && event->modifiers() == Qt::AltModifier) {
    // Alt+X clicks the exit button instead of closing directly, so a row in work is posted here
    // too.
    CloseBtn->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

QLineEdit* TExportAppEditFrm::AddEdit(const char* name) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  // textEdited is sent for the user's typing but not for setText, so filling the controls in
  // ShowRow does not mark the row as edited.
  connect(edit, &QLineEdit::textEdited, this, [this] { edited_ = true; });
  return edit;
}

QComboBox* TExportAppEditFrm::AddList(const char* name, const std::vector<std::string>& captions) {
  auto* list = new QComboBox(this);
  list->setObjectName(name);
  for (const std::string& caption : captions) list->addItem(QtFromBig5(caption));
  connect(list, &QComboBox::activated, this, [this] { edited_ = true; });
  return list;
}

// Binds the table to code_ and shows the first row. The filter holds the code as a parameter
// value, so this must run again whenever code_ changes, as after an import.
void TExportAppEditFrm::FormShow() {
  FilterParams params{{"Code", Variant(code_)}};
  fields_.Close();
  fields_.SetFilter("Code = :Code", params);
  fields_.SetFiltered(true);
  fields_.Open();
  SeparatorEdit->setText(QtFromBig5(boxes_.SeparatorChars));
  ShowOptionBoxes();
  Reload(0);
}

// Reads the rows anew, refills the grid and shows the row at the wanted index. Anything typed but
// not posted is dropped.
void TExportAppEditFrm::Reload(int select) {
  fields_.Refresh();
  rows_ = ReadExportFieldRows(code_);
  const std::vector<int> positions = ExportStartPositions(rows_);
  // Changing the row count can move the current cell; with signals on, that would run the
  // selection handler on a half-filled grid.
  DBGrid1->blockSignals(true);
  DBGrid1->setRowCount(static_cast<int>(rows_.size()));
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    const ExportFieldRow& row = rows_[static_cast<std::size_t>(i)];
    const QString texts[] = {QtFromBig5(row.Code), QtFromBig5(row.RecName), QString::number(row.Seq),
                             QtFromBig5(row.CName)};
    for (int c = 0; c < 4; ++c) DBGrid1->setItem(i, c, new QTableWidgetItem(texts[c]));
  }
  DBGrid1->blockSignals(false);
  ExportBtn->setEnabled(!rows_.empty());
  // The flags must be cleared before setCurrentCell below. Its signal would otherwise find a row
  // in work and post the old contents of the controls.
  inserting_ = false;
  edited_ = false;
  current_ = -1;
  // The check for an empty list also protects the clamp, which needs an upper bound of at least 0.
  // After the last of five rows is deleted, index 4 is clamped to 3, the new last row; -1 becomes
  // 0.
  if (!rows_.empty()) {
    const int index = std::clamp(select, 0, static_cast<int>(rows_.size()) - 1);
    DBGrid1->setCurrentCell(index, 0);
    // Set and shown here as well as through the signal, because the grid sends none when the cell
    // was already current.
    current_ = index;
    ShowRow(rows_[static_cast<std::size_t>(index)], positions[static_cast<std::size_t>(index)]);
  } else {
    ShowRow(ExportFieldRow{}, 0);
  }
}

void TExportAppEditFrm::MoveTo(int index) {
  // Leaving a row being edited or inserted posts it, as the grid does; a row
  // that fails to post keeps the editor on it.
  if (Editing() && !PostRow()) {
    // Puts the grid back on the refused row. Without the blocker this step would start the
    // selection handler again and post the same row a second time.
    const QSignalBlocker quiet(DBGrid1);
    DBGrid1->setCurrentCell(current_, 0);
    return;
  }
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  // The grid sends no signal for a cell that is already current, so the row is shown directly; in
  // the other case setCurrentCell leads to SelectRow through the signal.
  if (DBGrid1->currentRow() == index)
    SelectRow(index);
  else
    DBGrid1->setCurrentCell(index, 0);
}

void TExportAppEditFrm::FirstRow() { MoveTo(0); }

void TExportAppEditFrm::PriorRow() { MoveTo(std::max(current_ - 1, 0)); }

void TExportAppEditFrm::NextRow() {
  // Posting comes first because it reloads the rows and may change current_, which the test below
  // depends on. In an empty format current_ is -1, so 0 >= 0 holds and the first row is inserted.
  if (Editing() && !PostRow()) return;
  if (current_ + 1 >= static_cast<int>(rows_.size())) {
    InsertRow();
    return;
  }
  MoveTo(current_ + 1);
}

void TExportAppEditFrm::LastRow() {
  if (Editing() && !PostRow()) return;  // first, so that the posted row counts
  MoveTo(static_cast<int>(rows_.size()) - 1);
}

// Shows a row without posting the one in work, whose typed values are lost; MoveTo is the way that
// posts first. The start positions are worked out over all the rows, since the calculation takes
// the whole list.
void TExportAppEditFrm::SelectRow(int index) {
  if (index < 0 || index >= static_cast<int>(rows_.size())) return;
  current_ = index;
  inserting_ = false;
  ShowRow(rows_[static_cast<std::size_t>(index)],
          ExportStartPositions(rows_)[static_cast<std::size_t>(index)]);
}

void TExportAppEditFrm::ShowRow(const ExportFieldRow& row, int startPosition) {
  CodeEdit->setText(QtFromBig5(row.Code));
  RecNameEdit->setText(QtFromBig5(row.RecName));
  SEQEdit->setText(QString::number(row.Seq));
  CNameEdit->setText(QtFromBig5(row.CName));
  LengthEdit->setText(QString::number(row.Length));
  FixStringEdit->setText(QtFromBig5(row.FixString));
  FieldNoEdit->setText(QString::number(row.FieldNo));
  LineNoEdit->setText(QString::number(row.LineNo));
  StartPosEdit->setText(QString::number(row.StartPos));
  WidthEdit->setText(QString::number(row.Width));
  AttributeBox->setCurrentIndex(CodeEntryIndex(ExportAttributeEntries(), row.Attribute));
  TypeBox->setCurrentIndex(CodeEntryIndex(ExportTypeEntries(), row.Type));
  PartBox->setCurrentIndex(CodeEntryIndex(ExportPartEntries(), row.Part));
  DecBox->setCurrentIndex(DecEntryIndex(row.Dec));
  // A position of 0 means there is none to show, as for a new row or an empty format.
  RecSPOSLabel->setVisible(startPosition > 0);
  RecSPOSLabel->setText(Caption("開始位置：") + QString::number(startPosition));
  ShowCaptions();
  // Must come after the controls are filled: from here on they match the row shown, and only the
  // user's changes count as edits.
  edited_ = false;
}

// Fits the line, start and width captions to the chosen attribute. Hidden boxes keep their values,
// and RowOfControls still reads them.
void TExportAppEditFrm::ShowCaptions() {
  const RowCaptions captions =
      CaptionsForAttribute(CodeAt(ExportAttributeEntries(), AttributeBox->currentIndex()));
  LineNoLabel->setVisible(captions.LineShown);
  LineNoEdit->setVisible(captions.LineShown);
  StartPosLabel->setVisible(captions.StartShown);
  StartPosEdit->setVisible(captions.StartShown);
  LineNoLabel->setText(QtFromBig5(captions.LineCaption));
  StartPosLabel->setText(QtFromBig5(captions.StartCaption));
  WidthLabel->setText(QtFromBig5(captions.WidthCaption));
}

ExportFieldRow TExportAppEditFrm::RowOfControls() const {
  ExportFieldRow row;
  row.Code = Big5FromQt(CodeEdit->text());
  row.RecName = Big5FromQt(RecNameEdit->text());
  row.Seq = IntOf(SEQEdit);
  row.CName = Big5FromQt(CNameEdit->text());
  row.Length = IntOf(LengthEdit);
  row.FixString = Big5FromQt(FixStringEdit->text());
  row.FieldNo = IntOf(FieldNoEdit);
  row.LineNo = IntOf(LineNoEdit);
  row.StartPos = IntOf(StartPosEdit);
  row.Width = IntOf(WidthEdit);
  row.Attribute = CodeAt(ExportAttributeEntries(), AttributeBox->currentIndex());
  row.Type = CodeAt(ExportTypeEntries(), TypeBox->currentIndex());
  row.Part = CodeAt(ExportPartEntries(), PartBox->currentIndex());
  row.Dec = DecOfEntry(DecBox->currentIndex());
  return row;
}

// Prepares a new row in the controls only; the table gets its record when PostRow appends it.
// Until then current_ stays on the row the insert began from, which is where CancelRow returns to.
void TExportAppEditFrm::InsertRow() {
  if (Editing() && !PostRow()) return;
  std::string recName;
  if (current_ >= 0) {
    const ExportFieldRow& row = rows_[static_cast<std::size_t>(current_)];
    recName = row.RecName;
    // Places the table on the current row before the sequence number is proposed; the new row
    // takes over that row's label.
    fields_.Locate("RecName;SEQ;CName", {Variant(row.RecName), Variant(row.Seq), Variant(row.CName)});
  }
  const int seq = ProposeExportFieldSeq(fields_, code_, recName);
  // The proposal may have renumbered the label's rows.
  const int keep = current_;
  Reload(keep);
  ExportFieldRow fresh;
  fresh.Code = code_;
  fresh.RecName = recName;
  fresh.Seq = seq;
  ShowRow(fresh, 0);
  // No attribute selected is how PostRow recognises a new row that was left untouched.
  AttributeBox->setCurrentIndex(-1);
  // Set last, because Reload clears the flag.
  inserting_ = true;
}

bool TExportAppEditFrm::PostRow() {
  const ExportFieldRow row = RowOfControls();
  // A row with neither name nor attribute is dropped and counts as done, so leaving an untouched
  // insert gives no error. The index test tells "nothing picked" from a picked entry whose code is
  // a blank.
  if (Trim(row.CName).empty() && row.Attribute == ' ' && AttributeBox->currentIndex() < 0) {
    CancelRow();
    return true;
  }
  try {
    if (inserting_) {
      fields_.Append();
    } else {
      if (current_ < 0) return true;
      // The record is looked up by the values it was read with, not by those in the controls,
      // since label, number and name may be just what the user changed.
      const ExportFieldRow& old = rows_[static_cast<std::size_t>(current_)];
      if (!fields_.Locate("RecName;SEQ;CName", {Variant(old.RecName), Variant(old.Seq), Variant(old.CName)}))
        return true;
      fields_.Edit();
    }
    fields_.FieldByName("Code").SetAsString(row.Code);
    fields_.FieldByName("RecName").SetAsString(row.RecName);
    fields_.FieldByName("SEQ").SetAsInteger(row.Seq);
    fields_.FieldByName("CName").SetAsString(row.CName);
    fields_.FieldByName("Length").SetAsInteger(row.Length);
    fields_.FieldByName("Attribute").SetAsString(Letter(row.Attribute));
    fields_.FieldByName("FixString").SetAsString(row.FixString);
    fields_.FieldByName("Type").SetAsString(Letter(row.Type));
    fields_.FieldByName("FieldNo").SetAsInteger(row.FieldNo);
    fields_.FieldByName("LineNo").SetAsInteger(row.LineNo);
    fields_.FieldByName("StartPos").SetAsInteger(row.StartPos);
    fields_.FieldByName("Width").SetAsInteger(row.Width);
    fields_.FieldByName("Part").SetAsString(Letter(row.Part));
    fields_.FieldByName("Dec").SetAsInteger(row.Dec);
    fields_.Post();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  // Only a warning: the row is already stored at this point.
  if (NeedsTypeWarning(row.Attribute, row.Type))
    ShowMessageBox(LocalizeWording(Utf8ToBig5("必須定義項次類別。")), mtWarning, mbOK);
  // The reload puts the editor on row 0; the posted row is then searched by number and label,
  // because its place in the list may have changed. The flags are clear by now, so MoveTo does not
  // post again.
  Reload(0);
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
    if (rows_[static_cast<std::size_t>(i)].Seq == row.Seq &&
        rows_[static_cast<std::size_t>(i)].RecName == row.RecName)
      MoveTo(i);
  return true;
}

void TExportAppEditFrm::CancelRow() {
  // An insert not yet posted has no record open in the table, so there is something to cancel only
  // after a post that failed midway.
  if (fields_.State() == DataSetState::Edit || fields_.State() == DataSetState::Insert) fields_.Cancel();
  Reload(current_);
}

void TExportAppEditFrm::DeleteRow() {
  if (current_ < 0) return;
  if (ShowMessageBox(LocalizeWording(Utf8ToBig5("確定要刪除這筆資料嗎 ?")), mtConfirmation, mbYes | mbNo) !=
      mrYes)
    return;
  // This refers into rows_, so it must not be used after Reload, which replaces the list.
  const ExportFieldRow& row = rows_[static_cast<std::size_t>(current_)];
  if (fields_.Locate("RecName;SEQ;CName", {Variant(row.RecName), Variant(row.Seq), Variant(row.CName)}))
    fields_.Delete();
  // The same index now shows the row that followed the deleted one, or the new last row if there
  // was none.
  Reload(current_);
}

// The click is applied to the whole set and all five boxes are then redrawn from it, so a box that
// SetOptionBox changes along with the clicked one shows its new state.
void TExportAppEditFrm::OptionBoxClicked(ExportOptionBox box, bool checked) {
  SetOptionBox(boxes_, box, checked);
  ShowOptionBoxes();
}

void TExportAppEditFrm::ShowOptionBoxes() {
  TABCheck->setChecked(boxes_.Tab);
  CSVCheck->setChecked(boxes_.Csv);
  SeparatorCheck->setChecked(boxes_.Separator);
  TrimCheck->setChecked(boxes_.Trim);
  UTF8Check->setChecked(boxes_.Utf8);
}

void TExportAppEditFrm::ExportFormatClick() {
  if (rows_.empty()) return;
  // The options are stored before the text is saved, because SaveFormatsAsText is handed only the
  // format's code.
  StoreEditorOptions(code_, boxes_.Tab, boxes_.Csv, boxes_.Trim, boxes_.Separator, boxes_.Utf8,
                     boxes_.SeparatorChars);
  SaveFormatsAsText({code_});
}

void TExportAppEditFrm::PrintFormatClick() {
  // A local object is enough: the preview is modal, so Preview returns only after it is closed.
  TExpXPrintFrm listing(ReadExportFormatHeading(code_), this);
  listing.Preview();
}

void TExportAppEditFrm::ImportFormatClick() {
  std::string code;
  LoadFormatsFromText(code);
  // The editor moves to the format just read when the catalogue holds it.
  const ExportFormatHeading imported = code.empty() ? ExportFormatHeading{} : ReadExportFormatHeading(code);
  if (!code.empty() && imported.Exists) {
    // Code, name and boxes must all be switched before FormShow, which builds the table filter
    // from code_ and fills the separator box from boxes_.
    code_ = code;
    name_ = imported.Name;
    boxes_ = OptionBoxesOf(imported.Options);
    setWindowTitle(QtFromBig5(code_ + " " + name_));
    FormShow();
    return;
  }
  // Reached when no code came back or the catalogue lacks it; the editor stays on its format and
  // reads the rows again from the first.
  Reload(0);
}

}  // namespace vyr
