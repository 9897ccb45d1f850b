/*
 * Provides the windows behind two hooks: one edits the lines and values of a header entry, the
 * other picks a block name. InstallEntryInputWindows registers both, and its first handler picks
 * the window by the request's form name, falling back to the general TEntryInputFrm. Text arrives
 * as Big5, is converted for the Qt widgets and converted back when it is read out. The general
 * window reports its outcome through the dialog's result code, which decides whether the caller's
 * lines and values are replaced.
 */
#include "editors/entry/ui/EntryInputFrm.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>
#include <memory>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/datafile/EditRights.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "editors/entry/dialogs/lists/ui/ListWindows.h"
#include "editors/entry/dialogs/permits/ui/TWApplicationFrm.h"
#include "editors/entry/dialogs/ui/ExtraValueFrm.h"
#include "editors/entry/ui/ListInputFrms.h"
#include "editors/entry/ui/OriginCriteriaFrm.h"
#include "editors/entry/ui/SetDepositFrm.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace vyr::literals;

namespace {}  // namespace

TEntryInputFrm::TEntryInputFrm(const EntryWindowRequest& request, const std::vector<std::string>& lines,
                               const std::vector<std::string>& values, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QString::fromStdString(request.Form));
  setWindowTitle(QtFromBig5(LocalizeWording(request.Caption)));
  auto* layout = new QVBoxLayout(this);
  const bool insuranceDocs = request.Code == "CargoDOC";
  // An index past the end yields an empty string, so a request with a single caption simply gets
  // no label for caption(2).
  auto caption = [&request](std::size_t index) {
    return index < request.Captions.size() ? LocalizeWording(request.Captions[index]) : std::string();
  };
  if (!caption(0).empty()) layout->addWidget(new QLabel(QtFromBig5(caption(0)), this));
  // When the kind passes no lines, linesMemo_ stays null and Lines() returns an empty list.
  if (request.PassesLines) {
    if (!caption(2).empty()) layout->addWidget(new QLabel(QtFromBig5(caption(2)), this));
    linesMemo_ = new QPlainTextEdit(this);
    linesMemo_->setObjectName("LinesMemo");
    // Without wrapping, each row on screen is exactly one line of the entry.
    linesMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList text;
    for (const std::string& line : lines) text << QtFromBig5(line);
    linesMemo_->setPlainText(text.join('\n'));
    layout->addWidget(linesMemo_);
  }
  if (!values.empty()) {
    auto* fields = new QFormLayout;
    for (std::size_t i = 0; i < values.size(); ++i) {
      auto* edit = new QLineEdit(QtFromBig5(values[i]), this);
      auto* label = new QLabel(this);
      // Only the first field of the insurance documents is named CodeEdit. Other fields are
      // numbered from 1 by position, so the second one is ValueEdit2 with the label "2" there as
      // well.
      if (insuranceDocs && i == 0) {
        edit->setObjectName("CodeEdit");
        label->setObjectName("CodeLabel");
        label->setText(QString::fromUtf8("分隔代碼"));
      } else {
        edit->setObjectName(QStringLiteral("ValueEdit%1").arg(i + 1));
        label->setText(QString::number(i + 1));
      }
      fields->addRow(label, edit);
      // Kept in the order of the incoming values, since Values() returns the texts by position.
      valueEdits_.push_back(edit);
    }
    layout->addLayout(fields);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OkBtn", " 確 定(&O)");
  ok->setDefault(true);
  // The buttons close with done() and a window code instead of accept(), so exec() can tell OK,
  // save and return, retry and cancel apart.
  connect(ok, &QPushButton::clicked, this, [this] { done(kWindowOk); });
  buttons->addWidget(ok);
  QPushButton* back = CaptionButton(this, "ReturnBtn", "儲存並回原項次");
  // The button is always created and only hidden when the request does not want it, so it can
  // still be found by its object name.
  back->setVisible(request.ReturnShown);
  connect(back, &QPushButton::clicked, this, [this] { done(kWindowYes); });
  buttons->addWidget(back);
  if (insuranceDocs) {
    QPushButton* again = CaptionButton(this, "RetryBtn", "重新取得資料");
    connect(again, &QPushButton::clicked, this, [this] { done(kWindowRetry); });
    buttons->addWidget(again);
  }
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "離 開(&X)");
  connect(cancel, &QPushButton::clicked, this, [this] { done(kWindowCancel); });
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  resize(520, 360);
}

std::vector<std::string> TEntryInputFrm::Lines() const {
  std::vector<std::string> lines;
  if (!linesMemo_) return lines;
  const QString text = linesMemo_->toPlainText();
  // Splitting an empty text would give one empty line, so a cleared area is returned as no lines.
  // Blank lines elsewhere survive: "a", a break, "b" and a final break give three lines, the last
  // one empty.
  if (text.isEmpty()) return lines;
  for (const QString& line : text.split('\n')) lines.push_back(Big5FromQt(line));
  return lines;
}

std::vector<std::string> TEntryInputFrm::Values() const {
  std::vector<std::string> values;
  for (const QLineEdit* edit : valueEdits_) values.push_back(Big5FromQt(edit->text()));
  return values;
}

std::vector<std::pair<std::string, std::string>> ListedBlocks(const std::string& filter) {
  std::vector<std::pair<std::string, std::string>> listed;
  try {
    Table blocks("CB25", Global.WorkMainPath);
    blocks.Open();
    for (blocks.First(); !blocks.Eof(); blocks.Next()) {
      const std::string name = blocks.FieldByName("BlockName").AsString();
      const bool anywhere = !filter.empty() && filter[0] == '%';
      // The filter "AB" keeps names that begin with AB, as rfind from position 0 can match only at
      // the start. "%AB" keeps names with AB anywhere, and a lone "%" searches for an empty string
      // and so keeps every name. The comparison is case-sensitive.
      const bool shown = filter.empty() || (anywhere ? name.find(filter.substr(1)) != std::string::npos
                                                     : name.rfind(filter, 0) == 0);
      if (shown) listed.emplace_back(name, blocks.FieldByName("Note").AsString());
    }
  } catch (const std::exception&) {
    // A master form without blocks lists none.
  }
  // If reading fails partway, the blocks gathered before the exception are still returned.
  return listed;
}

TSelectBlockNameFrm::TSelectBlockNameFrm(const std::string& filter, QWidget* parent) : QDialog(parent) {
  setObjectName("SelectBlockNameFrm");
  setWindowTitle(QtFromBig5(LocalizeWording("選擇區塊名稱"_b5)));
  auto* layout = new QVBoxLayout(this);
  grid_ = new QTableWidget(this);
  grid_->setObjectName("BlockStringGrid");
  grid_->setColumnCount(3);
  grid_->setHorizontalHeaderLabels({QString(), QtFromBig5(LocalizeWording("  區 塊 名 稱  "_b5)),
                                    QtFromBig5(LocalizeWording(std::string(16, ' ') + "備    註"_b5))});
  // Column 0 is a narrow margin that gets no items; the names go in column 1, where OkBtnClick
  // reads them.
  grid_->setColumnWidth(0, 12);
  grid_->setColumnWidth(1, 126);
  grid_->setColumnWidth(2, 326);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::SingleSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->verticalHeader()->hide();
  const auto blocks = ListedBlocks(filter);
  grid_->setRowCount(static_cast<int>(blocks.size()));
  for (std::size_t row = 0; row < blocks.size(); ++row) {
    grid_->setItem(static_cast<int>(row), 1, new QTableWidgetItem(QtFromBig5(blocks[row].first)));
    grid_->setItem(static_cast<int>(row), 2, new QTableWidgetItem(QtFromBig5(blocks[row].second)));
  }
  // This also makes the first row current, so OK works without a click in the grid.
  if (!blocks.empty()) grid_->selectRow(0);
  layout->addWidget(grid_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  QPushButton* ok = CaptionButton(this, "OkBtn", " 確 定(&O)");
  connect(ok, &QPushButton::clicked, this, &TSelectBlockNameFrm::OkBtnClick);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] { OkBtnClick(); });
  QPushButton* cancel = CaptionButton(this, "CancelBtn", "離 開(&X)");
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // Cancel, Esc and closing the window all end in rejected, so this one connection keeps
  // BlockFilter empty for each of them.
  connect(this, &QDialog::rejected, this, [this] { BlockFilter.clear(); });
  resize(500, 360);
}

// With no current row, as in an empty list, nothing happens and the picker stays open.
void TSelectBlockNameFrm::OkBtnClick() {
  const int row = grid_->currentRow();
  const QTableWidgetItem* item = row >= 0 ? grid_->item(row, 1) : nullptr;
  if (!item) return;
  BlockFilter = Big5FromQt(item->text());
  accept();
}

void InstallEntryInputWindows() {
  InstallHook(
      &EntryWindowHooks::InputWindow, [](const EntryWindowRequest& request, std::vector<std::string>& lines,
                                         std::vector<std::string>& values) {
        if (request.Form == "TContainerFrm" || request.Form == "TAppInvoiceFrm") {
          std::unique_ptr<TListInputFrm> form;
          if (request.Form == "TContainerFrm")
            form = std::make_unique<TContainerFrm>(request, lines);
          else
            form = std::make_unique<TAppInvoiceFrm>(request, lines);
          const int result = form->exec();
          // The caller's lines are replaced only when the user saved; any other result leaves them
          // untouched.
          if (result == kWindowOk || result == kWindowYes) lines = form->Lines();
          // Esc or the window's close button rejects the dialog with result 0, which is translated
          // to kWindowCancel here.
          return result == 0 ? kWindowCancel : result;
        }
        // A result of -1 means the list windows did not take this request, and the checks below go
        // on; any other value is the final answer.
        if (const int listed = RunListWindow(request, lines, values); listed != -1) return listed;
        if (request.Form == "TTWApplicationFrm") return RunTWApplicationWindow(lines);
        if (request.Form == "TX101OriginalFrm")
          return EditOriginCriteriaInWindow(lines) ? kWindowOk : kWindowCancel;
        // The fee lines keep their own decimals mode of 0 here: the
        // value dialogs pass theirs.
        if (request.Form == "TExtraValueFrm") return RunExtraValueForm(lines, 0, request.ReturnShown);
        if (request.Form == "TSetDepositFrm")
          return ShowDepositDialog(nullptr, SlotHeldReadOnly(Global.CurrentSlot)) ? kWindowOk : kWindowCancel;
        TEntryInputFrm form(request, lines, values);
        const int result = form.exec();
        // Retry also hands back what was typed, so the caller has the current code and values when
        // it fetches the data again.
        if (result == kWindowOk || result == kWindowYes || result == kWindowRetry) {
          // Without this test, a kind that shows no text area would have its lines wiped, because
          // Lines() is empty then.
          if (request.PassesLines) lines = form.Lines();
          values = form.Values();
        }
        return result == 0 ? kWindowCancel : result;
      });
  // The name goes in as the filter and comes out as the pick. On cancel it is emptied, so a caller
  // that needs the old text must keep a copy.
  InstallHook(&EntryWindowHooks::PickBlockName, [](std::string& name) {
    TSelectBlockNameFrm form(name);
    const bool picked = form.exec() == QDialog::Accepted;
    name = picked ? form.BlockFilter : std::string();
    return picked;
  });
}

}  // namespace vyr
