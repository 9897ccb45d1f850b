/*
 * Lets the user pick one HS2007 code from the candidates for an HS2002 code while reading the
 * descriptions of both. SetValues fills codes_ and the grid row for row, and each move in the grid
 * makes ShowCandidate describe the current code. The buttons end the window with their own result
 * codes, which RunHS2002To2007MapForm passes on together with the chosen code.
 */
#include "editors/bodytools/ui/HS2002To2007MapFrm.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/forms/ui/PrepareForm.h"
#include "common/text/CodeTexts.h"
#include "editors/bodytools/HsCodeMap.h"
#include "editors/bodytools/ui/ToolGridNavigator.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

QPlainTextEdit* HsMemo(QWidget* parent, const char* name) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setReadOnly(true);
  return memo;
}

// Converts each Big5 line and joins them with line breaks; no lines give an empty text.
QString HsMemoText(const std::vector<std::string>& lines) {
  QStringList text;
  for (const std::string& line : lines) text << QtFromBig5(line);
  return text.join(QLatin1Char('\n'));
}

}  // namespace

THS2002To2007MapFrm::THS2002To2007MapFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("HS2002To2007MapFrm");
  setWindowTitle(QString::fromUtf8("以 HS2002 稅則選擇 HS2007 稅則"));
  auto* layout = new QVBoxLayout(this);
  hs2002Label_ = new QLabel(this);
  hs2002Label_->setObjectName("HS2002Label");
  hs2002Memo_ = HsMemo(this, "HS2002Memo");
  layout->addWidget(hs2002Label_);
  layout->addWidget(hs2002Memo_);
  grid_ = new QTableWidget(0, 1, this);
  grid_->setObjectName("HS2007DBGrid");
  grid_->setHorizontalHeaderLabels({QString::fromUtf8("稅 則 號 別")});
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  hs2007Memo_ = HsMemo(this, "HS2007Memo");
  layout->addWidget(grid_);
  layout->addWidget(ToolGridNavigator(this, "HS2007DBNavigator", grid_, {"First", "Prior", "Next", "Last"}));
  layout->addWidget(hs2007Memo_);
  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    buttons->addWidget(b);
    return b;
  };
  auto* ok = button("選 取(&O)", "OkBtn");
  auto* yesToAll = button("此稅則在本資料庫內皆按此次選擇(YesTo&All)", "YesToAllBtn");
  auto* cancel = button("取 消(&X)", "CacelBtn");
  layout->addLayout(buttons);
  // Ends with kDialogOK instead of accept(), since the caller must tell a single choice from "yes
  // to all". Without a current candidate the click does nothing and the window stays.
  connect(ok, &QPushButton::clicked, this, [this] {
    if (!ChosenCode().empty()) done(kDialogOK);
  });
  connect(yesToAll, &QPushButton::clicked, this, [this] {
    if (!ChosenCode().empty()) done(kDialogOKRemember);
  });
  connect(cancel, &QPushButton::clicked, this, [this] { done(kDialogCancel); });
  // Connected after the grid is set up; moves by mouse, keyboard or code all arrive here.
  connect(grid_, &QTableWidget::currentCellChanged, this, &THS2002To2007MapFrm::ShowCandidate);
  resize(560, 480);
  PrepareForm(this);
}

void THS2002To2007MapFrm::SetValues(const HsMapDialog& values) {
  hs2002Label_->setText(QtFromBig5(FormatCCCCode(values.Code2002)));
  hs2002Memo_->setPlainText(HsMemoText(HsCodeDescriptionLines(values.Code2002)));
  // Filled before the grid, because setting the current cell below already calls ShowCandidate,
  // which reads codes_.
  codes_ = HsCandidateCodes(values.Candidates);
  grid_->setRowCount(static_cast<int>(codes_.size()));
  // The grid shows the formatted code, while codes_ keeps the plain one at the same index. The
  // rows must not be sorted or removed separately.
  for (int row = 0; row < static_cast<int>(codes_.size()); ++row)
    grid_->setItem(row, 0,
                   new QTableWidgetItem(QtFromBig5(FormatCCCCode(codes_[static_cast<std::size_t>(row)]))));
  if (!codes_.empty()) grid_->setCurrentCell(0, 0);
  // Needed for an empty list, where no cell is selected and the description must be cleared, and
  // when the current cell does not change and so sends no signal.
  ShowCandidate();
}

// Maps the current row to codes_. The row is -1 when nothing is current, and the range test turns
// that into an empty code.
std::string THS2002To2007MapFrm::ChosenCode() const {
  const int row = grid_->currentRow();
  return row < 0 || row >= static_cast<int>(codes_.size()) ? std::string()
                                                           : codes_[static_cast<std::size_t>(row)];
}

void THS2002To2007MapFrm::ShowCandidate() {
  const std::string code = ChosenCode();
  hs2007Memo_->setPlainText(code.empty() ? QString() : HsMemoText(HsCodeDescriptionLines(code)));
}

int RunHS2002To2007MapForm(HsMapDialog& dialog) {
  THS2002To2007MapFrm form(QApplication::activeWindow());
  form.SetValues(dialog);
  const int result = form.exec();
  // Anything but the two OK results, including closing by Escape, counts as cancel and leaves
  // dialog.Chosen as it was. The form still exists after exec, so its current row can be read.
  if (result != kDialogOK && result != kDialogOKRemember) return kDialogCancel;
  dialog.Chosen = form.ChosenCode();
  return result;
}

}  // namespace vyr
