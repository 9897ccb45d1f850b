/*
 * Shows a table of field places in a grid, where the horizontal place can be edited row by row or
 * shifted for many rows at once. The type and number controls serve both as the grid's filter and
 * as the condition of the batch shift, so the two are meant to cover the same rows. Pending edits
 * are posted before the table is closed, shifted or left. Both ways of changing places set
 * Changed, which becomes the dialog's result and tells the caller whether anything moved.
 */
#include "design/ui/ChangeFieldPosFrm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/NumberTexts.h"
#include "common/text/RoundingModes.h"
#include "common/text/Wording.h"
#include "design/FieldPositionShift.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The constructor preselects index 1, so a choice put before "<Item>" would change the starting
// filter.
const char* const kShiftTypeChoices[] = {"<全部>", "<Item>", "<Pakg>", "<濃縮表>", "<eTrade>", "<Body>"};

// Rows are only moved here, never added or taken away.
[[noreturn]] void RefuseRowChange(DataSet&) { throw DbError(DbErrorKind::General, 0, "refused"); }

}  // namespace

TChangeFieldPosFrm::TChangeFieldPosFrm(const std::string& folder, const std::string& tableName,
                                       QWidget* owner)
    : QDialog(owner), folder_(folder), tableName_(tableName) {
  setObjectName("TChangeFieldPosFrm");
  setWindowTitle(Caption("批次更改欄位水平位置"));
  resize(640, 520);
  auto* layout = new QVBoxLayout(this);
  auto* controls = new QHBoxLayout;
  controls->addWidget(new QLabel(Caption("欄位別"), this));
  FieldTypeCBox = new QComboBox(this);
  FieldTypeCBox->setObjectName("FieldTypeCBox");
  for (const char* choice : kShiftTypeChoices) FieldTypeCBox->addItem(Caption(choice));
  FieldTypeCBox->setCurrentIndex(1);
  controls->addWidget(FieldTypeCBox);
  controls->addWidget(new QLabel(Caption("欄位號碼"), this));
  FieldNoEdit = new QLineEdit(this);
  FieldNoEdit->setObjectName("FieldNoEdit");
  controls->addWidget(FieldNoEdit);
  AdjustCBox = new QComboBox(this);
  AdjustCBox->setObjectName("AdjustCBox");
  AdjustCBox->addItem(Caption("左移"));
  AdjustCBox->addItem(Caption("右移"));
  controls->addWidget(AdjustCBox);
  WidthEdit = new QLineEdit(this);
  WidthEdit->setObjectName("WidthEdit");
  controls->addWidget(WidthEdit);
  controls->addWidget(new QLabel("mm", this));
  DoBtn = CaptionButton(this, "DoBtn", "執行(&O)", false);
  ExitBtn = CaptionButton(this, "ExitBtn", "離開(&X)", false);
  controls->addWidget(DoBtn);
  controls->addWidget(ExitBtn);
  layout->addLayout(controls);

  table_ = std::make_unique<Table>(tableName_, folder_);
  // Throwing in the Before events stops an insert or delete before it touches the table, whichever
  // control asked for it.
  table_->Events.BeforeInsert = RefuseRowChange;
  table_->Events.BeforeDelete = RefuseRowChange;
  // This sees only posts through table_. The batch shift is given the folder and table name
  // instead, so DoBtnClick sets Changed itself.
  table_->Events.AfterPost = [this](DataSet&) { Changed = true; };
  FieldDBGrid = new TMKGrid(this);
  FieldDBGrid->setObjectName("FieldDBGrid");
  FieldDBGrid->SetDataSet(table_.get());
  // Down on the last row adds nothing here: rows are only moved.
  FieldDBGrid->AppendAtEnd = false;
  FieldDBGrid->SetColumns({{"FormNo", LocalizeWording("表單號碼"_b5), 0, true, true},
                           {"Type", LocalizeWording("欄位別"_b5), 0, true, true},
                           {"FieldNo", LocalizeWording("欄位號碼"_b5), 0, true, true},
                           {"FieldName", LocalizeWording("欄 位 名 稱"_b5), 0, true, true},
                           {"HPos", LocalizeWording("水平位置"_b5), 0, true, false, Qt::AlignRight}});
  // The place is shown with two decimals, an empty place as empty.
  FieldDBGrid->GridModel()->ShownText = [this](int row, const std::string& field, std::string& text) {
    // Returning false leaves the other columns' text alone. A stored 12.5 shows as 12.50, and text
    // that is no number shows as zero.
    if (field != "HPos") return false;
    const std::string stored = table_->FieldTextAt(row, table_->FieldByName("HPos").Index());
    text = Trim(stored).empty() ? std::string() : TwoDecimalText(TextToFloatOrDefault(stored, 0));
    return true;
  };
  layout->addWidget(FieldDBGrid, 1);
  // Rows are moved through and edited, never added or deleted.
  DataSet* rows = table_.get();
  std::vector<NavigatorAction> moves = StandardNavigatorActions(*rows);
  // The two buttons would only run into RefuseRowChange, so they are taken out.
  std::erase_if(moves, [](const NavigatorAction& move) {
    return std::string(move.Name) == "Insert" || std::string(move.Name) == "Delete";
  });
  // The insert position needs at least four actions left after the removal above.
  moves.insert(moves.begin() + 4, NavigatorAction{"Edit", [rows] { rows->Edit(); }});
  FieldDBNavigator = NavigatorBar(this, "FieldDBNavigator", *rows, FieldDBGrid, moves);
  layout->addWidget(FieldDBNavigator);

  connect(FieldTypeCBox, &QComboBox::activated, this, [this] { ApplyFilter(); });
  // Leaving the edit also fires this. Unchanged text is skipped, because ApplyFilter closes and
  // reopens the table.
  connect(FieldNoEdit, &QLineEdit::editingFinished, this, [this] {
    if (FieldNoEdit->text() != enteredNo_) ApplyFilter();
    enteredNo_ = FieldNoEdit->text();
  });
  connect(DoBtn, &QPushButton::clicked, this, [this] { DoBtnClick(); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
  // This first call also opens the table; until here it was only set up.
  ApplyFilter();
  PrepareForm(this);
}

// The events are detached first, so nothing Close does can call back into a dialog being
// destroyed.
TChangeFieldPosFrm::~TChangeFieldPosFrm() {
  table_->DetachEvents();
  table_->Close();
}

// -1 stands for no number filter. " 12 " gives 12, while an empty edit or "12a" gives -1.
int TChangeFieldPosFrm::FilterFieldNo() const {
  bool number = false;
  const int value = FieldNoEdit->text().trimmed().toInt(&number);
  return number ? value : -1;
}

void TChangeFieldPosFrm::ApplyFilter() {
  const std::string letter = ShiftTypeLetter(Big5FromQt(FieldTypeCBox->currentText()));
  const int fieldNo = FilterFieldNo();
  // An edit still open is posted while the table is open, so it is not left behind by the Close.
  if (table_->State() == DataSetState::Edit) table_->Post();
  table_->Close();
  // The letter and number are captured by value, so the filter stays fixed until the next
  // ApplyFilter, whatever the controls show. A row has to meet both conditions; an empty letter or
  // -1 lets every row pass that one.
  table_->SetOnFilterRecord([letter, fieldNo](DataSet& row) {
    if (!letter.empty() && Trim(row.FieldByName("Type").AsString()) != letter) return false;
    return fieldNo == -1 || row.FieldByName("FieldNo").AsInteger() == fieldNo;
  });
  table_->SetFiltered(!letter.empty() || fieldNo != -1);
  table_->Open();
  FieldDBGrid->DataChanged();
}

void TChangeFieldPosFrm::DoBtnClick() {
  // The default -1 sends empty or unreadable text to the same warning as zero or a negative
  // number. Direction comes only from AdjustCBox: 2.5 with the first choice shifts by -2.5.
  const double amount = TextToFloatOrDefault(Big5FromQt(WidthEdit->text()), -1);
  if (amount <= 0) {
    ShowMessageBox("位移數值沒有設定 !"_b5, mtWarning, mbOK);
    return;
  }
  // The shift does not go through table_, so an open edit has to be stored before it runs.
  if (table_->State() == DataSetState::Edit) table_->Post();
  const bool left = AdjustCBox->currentIndex() == 0;
  const std::string letter = ShiftTypeLetter(Big5FromQt(FieldTypeCBox->currentText()));
  if (ShiftFieldPositions(folder_, tableName_, letter, FilterFieldNo(), left ? -amount : amount) > 0)
    Changed = true;
  // The rows were changed outside table_, so it is read again before the grid redraws.
  table_->Refresh();
  table_->First();
  FieldDBGrid->DataChanged();
}

void TChangeFieldPosFrm::ExitBtnClick() {
  // Posting comes before the result is chosen, since AfterPost may set Changed here.
  if (table_->State() == DataSetState::Edit) table_->Post();
  done(Changed ? QDialog::Accepted : QDialog::Rejected);
}

// Escape and the window's close button arrive here, so they also post the open edit and report
// Changed. ExitBtnClick ends with done, not reject, so it does not call itself again.
void TChangeFieldPosFrm::reject() { ExitBtnClick(); }

// True means that at least one row was posted or shifted, not that a particular button closed the
// dialog.
bool ChangeFieldPositions(QWidget* owner, const std::string& folder, const std::string& tableName) {
  TChangeFieldPosFrm form(folder, tableName, owner);
  return form.exec() == QDialog::Accepted;
}

}  // namespace vyr
