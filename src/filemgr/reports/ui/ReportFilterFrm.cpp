/*
 * A dialog edits a report's filter as a fixed number of rows, each with a field, two operators and
 * two values, and writes it into the caller's FilterQuery. FillFilterRows loads the fields and
 * decodes the query or takes a user report's saved filter, which ShowFilter puts into the
 * controls. On accepting, RowsShown reads them back, the values are checked, and only then are the
 * query rebuilt and the report's settings stored. The field boxes run parallel to fields_ with a
 * blank entry in front, so box index 3 means fields_[2].
 */
#include "filemgr/reports/ui/ReportFilterFrm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/registry/RegistryFilters.h"
#include "platform/db/Query.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// A caption's position is the operator number kept in OpA and OpB and compared with the kFilterOp
// constants, so the order must not change without them.
const char* const kOperatorCaptions[] = {"",     "大於等於", "小於等於", "大於",
                                         "小於", "等於",     "不等於",   "其中之一"};

QString RowName(const char* prefix, int row, const char* suffix) {
  return QString("%1%2%3").arg(prefix).arg(row + 1, 2, 10, QChar('0')).arg(suffix);
}

std::string FilterEditText(const QLineEdit* edit) { return Big5FromQt(edit->text()); }

}  // namespace

TFilterManagerFrm::TFilterManagerFrm(QWidget* owner) : QDialog(owner) {
  setObjectName("TFilterManagerFrm");
  setWindowTitle(Caption("篩選文件管理報表"));
  BuildControls();
  PrepareForm(this);
}

void TFilterManagerFrm::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  ReportNameLabel = new QLabel(this);
  ReportNameLabel->setObjectName("ReportNameLabel");
  layout->addWidget(ReportNameLabel);
  auto* grid = new QGridLayout;
  for (int r = 0; r < kReportFilterRowCount; ++r) {
    RowControls& row = rows_[r];
    // The first row has nothing before it to be joined to, so its Join stays null, and code that
    // uses Join has to test for that.
    if (r > 0) {
      row.Join = new QComboBox(this);
      row.Join->setObjectName(RowName("OP", r, "CBox"));
      row.Join->addItems({Caption("且"), Caption("或")});
      row.Join->setCurrentIndex(-1);
      grid->addWidget(row.Join, r, 0);
    }
    row.Field = new QComboBox(this);
    row.Field->setObjectName(RowName("Field", r, "CBox"));
    row.OpA = new QComboBox(this);
    row.OpA->setObjectName(RowName("OP", r, "ACBox"));
    row.OpB = new QComboBox(this);
    row.OpB->setObjectName(RowName("OP", r, "BCBox"));
    // The last caption, 其中之一, is offered for the first value alone.
    for (int i = 0; i < 8; ++i) {
      row.OpA->addItem(Caption(kOperatorCaptions[i]));
      if (i < 7) row.OpB->addItem(Caption(kOperatorCaptions[i]));
    }
    row.ValueA = new QLineEdit(this);
    row.ValueA->setObjectName(RowName("Value", r, "AEdit"));
    row.ValueB = new QLineEdit(this);
    row.ValueB->setObjectName(RowName("Value", r, "BEdit"));
    grid->addWidget(row.Field, r, 1);
    grid->addWidget(row.OpA, r, 2);
    grid->addWidget(row.ValueA, r, 3);
    grid->addWidget(row.OpB, r, 4);
    grid->addWidget(row.ValueB, r, 5);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // ShowFilter can fill the boxes without setting off FieldChosen.
    connect(row.Field, QOverload<int>::of(&QComboBox::activated), this, [this, r](int) { FieldChosen(r); });
    // The signal also comes when the edit merely loses focus. Text counts as modified only when
    // the user typed it, since setText clears the mark, so values filled in by code are not
    // converted again.
    connect(row.ValueA, &QLineEdit::editingFinished, this, [this, r] {
      if (rows_[r].ValueA->isModified()) ValueLeft(r, false);
      rows_[r].ValueA->setModified(false);
    });
    connect(row.ValueB, &QLineEdit::editingFinished, this, [this, r] {
      if (rows_[r].ValueB->isModified()) ValueLeft(r, true);
      rows_[r].ValueB->setModified(false);
    });
  }
  layout->addLayout(grid);
  OKDateCBox = new QCheckBox(Caption("包含已結案的檔案"), this);
  OKDateCBox->setObjectName("OKDateCBox");
  OKDateCBox->setChecked(true);
  SaveQueryCBox = new QCheckBox(Caption("此報表永遠用這種查詢"), this);
  SaveQueryCBox->setObjectName("SaveQueryCBox");
  auto* boxes = new QHBoxLayout;
  boxes->addWidget(OKDateCBox);
  boxes->addWidget(SaveQueryCBox);
  boxes->addStretch();
  layout->addLayout(boxes);
  auto* buttons = new QHBoxLayout;
  SaveBtn = CaptionButton(this, "SaveBtn", "儲存設定(&S)");
  PrintBtn = CaptionButton(this, "PrintBtn", "列 印 (&P)");
  ExitBtn = CaptionButton(this, "ExitBtn", "取 消 (&X)");
  buttons->addWidget(SaveBtn);
  buttons->addStretch();
  buttons->addWidget(PrintBtn);
  buttons->addWidget(ExitBtn);
  layout->addLayout(buttons);
  connect(PrintBtn, &QPushButton::clicked, this, [this] { AcceptFilter(false); });
  connect(SaveBtn, &QPushButton::clicked, this, [this] { AcceptFilter(true); });
  connect(ExitBtn, &QPushButton::clicked, this, [this] { ExitBtnClick(); });
}

void TFilterManagerFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // A caller may have filled the rows before showing the dialog; the mark keeps them from being
  // filled a second time.
  if (!property("filled").toBool()) {
    setProperty("filled", true);
    FillFilterRows();
  }
}

std::string TFilterManagerFrm::Table() const { return OnReportData ? "FileXRep" : FileMgrListTable(); }

void TFilterManagerFrm::FillFilterRows() {
  setProperty("filled", true);
  fields_ = ListReportFilterFields(FileMgrListTable(), ReportKind == kReportKindUser);
  for (RowControls& row : rows_) {
    row.Field->clear();
    row.Field->addItem(QString());
    for (const ReportFilterField& field : fields_) row.Field->addItem(QtFromBig5(field.Caption));
  }
  ReportNameLabel->setText(QtFromBig5(ReportCaption));
  SaveQueryCBox->setVisible(ReportKind == kReportKindUser);
  before_.reset();
  if (!FilterQuery) return;
  ReportFilter shown = DecodeReportFilterQuery(*FilterQuery, fields_);
  if (ReportKind == kReportKindUser) {
    const SavedReportFilter saved = ReadSavedReportFilter(ReadUserReport(ReportCaption).Settings, fields_);
    SaveQueryCBox->setChecked(saved.Present);
    NoSavedFilter = !saved.Present;
    if (saved.Present) {
      // Taken before the saved filter replaces the query's text, so that ExitBtnClick can put the
      // caller's query back.
      before_ = TakeQuerySnapshot(*FilterQuery);
      ApplyReportQueryText(BuildReportFilterQuery(saved.Filter, fields_, Table()), *FilterQuery);
      shown = saved.Filter;
    }
  }
  ShowFilter(shown);
}

void TFilterManagerFrm::ShowFilter(const ReportFilter& filter) {
  OKDateCBox->setChecked(filter.IncludeClosed);
  for (int r = 0; r < kReportFilterRowCount; ++r) {
    RowControls& row = rows_[r];
    const ReportFilterRow* shown = r < static_cast<int>(filter.Rows.size()) ? &filter.Rows[r] : nullptr;
    // A row beyond those in the filter, or one whose field is not in fields_, keeps index 0, the
    // blank entry, and shows no join.
    int fieldIndex = 0;
    for (std::size_t i = 0; shown && i < fields_.size(); ++i)
      if (SameName(fields_[i].Name, shown->Field)) fieldIndex = static_cast<int>(i) + 1;
    row.Field->setCurrentIndex(fieldIndex);
    row.OpA->setCurrentIndex(shown ? shown->OpA : 0);
    row.OpB->setCurrentIndex(shown ? shown->OpB : 0);
    row.ValueA->setText(shown ? QtFromBig5(shown->ValueA) : QString());
    row.ValueB->setText(shown ? QtFromBig5(shown->ValueB) : QString());
    if (row.Join) row.Join->setCurrentIndex(fieldIndex == 0 ? -1 : (shown->Or ? 1 : 0));
  }
}

ReportFilter TFilterManagerFrm::RowsShown() const {
  ReportFilter filter;
  filter.IncludeClosed = OKDateCBox->isChecked();
  // Blank rows are added too, so position r in the filter stays row r on screen and a failed check
  // can be traced to its edit. A box with nothing chosen gives -1, which becomes operator 0.
  for (int r = 0; r < kReportFilterRowCount; ++r) {
    const RowControls& row = rows_[r];
    ReportFilterRow shown;
    const int field = row.Field->currentIndex();
    if (field > 0 && field <= static_cast<int>(fields_.size())) shown.Field = fields_[field - 1].Name;
    shown.Or = row.Join && row.Join->currentIndex() == 1;
    shown.OpA = std::max(0, row.OpA->currentIndex());
    shown.OpB = std::max(0, row.OpB->currentIndex());
    shown.ValueA = FilterEditText(row.ValueA);
    shown.ValueB = FilterEditText(row.ValueB);
    filter.Rows.push_back(shown);
  }
  return filter;
}

// A row without a field counts as kind 'A', so ValueLeft does not treat its value as a date.
char TFilterManagerFrm::KindOfRow(int row) const {
  const int field = rows_[row].Field->currentIndex();
  return field > 0 && field <= static_cast<int>(fields_.size()) ? fields_[field - 1].Kind : 'A';
}

// Clearing the field clears the join; choosing one sets 且 unless a join is already chosen.
void TFilterManagerFrm::FieldChosen(int r) {
  QComboBox* join = rows_[r].Join;
  if (!join) return;
  if (rows_[r].Field->currentIndex() <= 0)
    join->setCurrentIndex(-1);
  else if (join->currentIndex() < 0)
    join->setCurrentIndex(0);
}

void TFilterManagerFrm::ValueLeft(int r, bool second) {
  RowControls& row = rows_[r];
  QLineEdit* edit = second ? row.ValueB : row.ValueA;
  std::string value = Trim(FilterEditText(edit));
  if (value.empty()) return;
  const char kind = KindOfRow(r);
  // The result is not used here and the text stays as typed; AcceptFilter checks the values again.
  if (kind != 'D') {
    ReportFilterValueReads(kind, value, !second && row.OpA->currentIndex() == kFilterOpOneOf, true);
    return;
  }
  // Four characters are a year and month: the month's first day in the
  // first value (the whole month with 等於), its last day in the second.
  if (value.size() == 4) {
    TDateTime first = 0;
    // A month of April gives 1 and 30 April. With 等於 the row becomes 大於等於 1 April and 小於等於 30
    // April, replacing what the second operator and value held. Four characters that do not parse
    // go on to the ordinary reading below.
    if (ParseDateText(value + "01", first, false)) {
      const DateParts parts = DecodeDate(first);
      const TDateTime last = EncodeDate(parts.Year, parts.Month, DaysInMonth(parts.Year, parts.Month));
      if (second) {
        value = DateToDisplayText(last);
      } else {
        value = DateToDisplayText(first);
        if (row.OpA->currentIndex() == kFilterOpEqual) {
          row.OpA->setCurrentIndex(kFilterOpAtLeast);
          row.OpB->setCurrentIndex(kFilterOpAtMost);
          row.ValueB->setText(QtFromBig5(DateToDisplayText(last)));
        }
      }
      edit->setText(QtFromBig5(value));
      return;
    }
  }
  // Text with TODAY in any letter case stays as typed and is not rewritten as a date.
  if (Big5UpperCase(value).find("TODAY") != std::string::npos) return;
  TDateTime date = 0;
  if (ParseDateText(value, date, true)) edit->setText(QtFromBig5(DateToDisplayText(date)));
}

// Returns false and stays open when there is no query or a value fails the check; the cursor then
// goes to that value, and neither query nor settings have been touched. Saving also leaves the
// dialog open, though the query already carries the filter.
bool TFilterManagerFrm::AcceptFilter(bool save) {
  if (!FilterQuery) return false;
  const ReportFilter filter = RowsShown();
  const auto [failed, second] = CheckReportFilterValues(filter, fields_);
  if (failed >= 0) {
    (second ? rows_[failed].ValueB : rows_[failed].ValueA)->setFocus();
    return false;
  }
  ApplyReportQueryText(BuildReportFilterQuery(filter, fields_, Table()), *FilterQuery);
  // Settings are written only for a report that was found. The save button stores the filter
  // whatever the box says; the print button stores it when the box is ticked and otherwise writes
  // the settings without one.
  if (ReportKind == kReportKindUser) {
    const UserReportDefinition report = ReadUserReport(ReportCaption);
    if (report.Found && (save || SaveQueryCBox->isChecked()))
      StoreUserReportSettings(ReportCaption,
                              WriteSavedReportFilter(report.Settings, &filter, fields_, Table()));
    else if (report.Found && !save)
      StoreUserReportSettings(ReportCaption,
                              WriteSavedReportFilter(report.Settings, nullptr, fields_, Table()));
  }
  if (!save) accept();
  return true;
}

void TFilterManagerFrm::ExitBtnClick() {
  // Undoes the saved filter that FillFilterRows put into the query. When there was none, no
  // snapshot exists and the query is left as it is.
  if (before_ && FilterQuery) RestoreQuerySnapshot(*FilterQuery, *before_);
  reject();
}

}  // namespace vyr
