/*
 * Edits the permit applications of a declaration, which are kept as XML lines in one header entry.
 * The constructor reads them into applications_, and current_ is the index of the one shown in the
 * boxes and grids, or -1. ShowApplication fills the widgets from it; PostApplication checks them
 * and has TakeApplication write them back. Moving, inserting, transferring, printing and
 * confirming all post first, and stop when the post is refused. While filling_ is set, changes
 * made by the program are neither counted as edits nor taken as moves. OkBtnClick turns the list
 * back into lines, stores them and renumbers the items.
 */
#include "editors/entry/dialogs/permits/ui/TWApplicationFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/forms/ui/GridRowNavigator.h"
#include "common/forms/ui/NavigatorBar.h"
#include "common/forms/ui/PrepareForm.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/messages/SingleWindowCodes.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "editors/entry/EntryWindows.h"
#include "editors/entry/dialogs/permits/PermitHeaderTransfer.h"
#include "editors/entry/dialogs/permits/PermitItemNumbering.h"
#include "editors/entry/dialogs/permits/PermitKindLayouts.h"
#include "editors/entry/dialogs/permits/PermitPrintCopy.h"
#include "platform/db/DbError.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "print/dialogs/ui/PrintForm.h"

namespace vyr {

using namespace literals;

namespace {

// The header entry that keeps the applications' XML.
constexpr int kPermitApplicationEntry = 21036;

// Field is the key of the application's value, of the edits_ and labels_ maps and of the kind
// layouts. Label cannot serve as a key, since two fields share the same one. Page has to equal a
// caption of kPermitPages, otherwise the field gets no box and the lookups by name fail.
struct PermitFieldRow {
  const char* Field;
  const char* Label;
  const char* Page;
};

// The application's fields in the order of their pages.
const PermitFieldRow kPermitFields[] = {
    {"MsgID", "訊息編號", "基本資料"},
    {"PermitID", "輸出入許可文件號碼", "基本資料"},
    {"PurposeCode", "用途別代碼", "基本資料"},
    {"DeclType", "申請業務別", "基本資料"},
    {"ElectronicReceipt", "申請電子收據", "基本資料"},
    {"ProvedPaper", "申請核發紙本證明", "基本資料"},
    {"ReturnSample", "申請退樣", "基本資料"},
    {"StatementDesc", "申請人特別要求", "基本資料"},
    {"ReturnCAddr", "退樣中文地址", "基本資料"},
    {"DeductionSample", "申請減量取樣原因", "基本資料"},
    {"BankAccount", "扣款帳號", "基本資料"},
    {"ContactOffice", "受理單位", "基本資料"},
    {"Payment", "繳款方式代碼", "基本資料"},
    {"AgencyID", "機關別代碼", "基本資料"},
    {"AppointDate", "預約日期", "基本資料"},
    {"AppointPeriod", "預約時段", "基本資料"},
    {"ApprovalID", "檢驗登記號碼", "基本資料"},
    {"OrgStatement", "原持證件號碼", "基本資料"},
    {"AgentID", "代理人統一編號", "代理人資料"},
    {"AgentTypeCode", "身分識別代碼", "代理人資料"},
    {"AgentName", "代理人中文名稱", "代理人資料"},
    {"AgentAddress", "代理人中文地址", "代理人資料"},
    {"AgentTelNo", "申辦代理人電話", "代理人資料"},
    {"AgentContacter", "聯絡人姓名", "代理人資料"},
    {"AgentEMail", "申辦代理人電子郵件", "代理人資料"},
    {"AuthorizedCode", "委任方式代碼", "代理人資料"},
    {"AuthorizedID", "核准文號或委任書編號", "代理人資料"},
    {"DeclID", "報驗義務人統一編號", "報驗義務人"},
    {"DeclTypeCode", "身分識別代碼", "報驗義務人"},
    {"DeclCName", "報驗義務人中文名稱", "報驗義務人"},
    {"DeclEName", "報驗義務人英文名稱", "報驗義務人"},
    {"DeclCAddress", "報驗義務人中文地址", "報驗義務人"},
    {"DeclEAddress", "報驗義務人英文地址", "報驗義務人"},
    {"DeclTelNo", "報驗義務人電話", "報驗義務人"},
    {"DeclEMail", "電子郵件", "報驗義務人"},
    {"LocalCName", "國內負責廠商中文名稱", "報驗義務人"},
    {"LocalAddress", "國內負責廠商中文地址", "報驗義務人"},
    {"LocalTelNo", "國內負責廠商電話", "報驗義務人"},
    {"PreviousCode", "以往進口查驗情形", "酒類"},
    {"PreviousID", "原輸出入許可文件號碼", "酒類"},
};

// The tabs are made in this order. ApplyKindLayout uses the tab's index to find its caption here,
// and a refused appointment date opens tab 0, so the basic page has to stay first.
const char* const kPermitPages[] = {"基本資料", "代理人資料",   "報驗義務人",
                                    "檢附文件", "商品檢驗標識", "酒類"};
// The order is that of the columns of documentGrid_ and of the widths in PermitDocColumnWidths.
// The loops over documents count seven columns, so a change here has to be made in all of those
// places.
const char* const kDocumentFields[] = {"ID",    "Content",  "Format",  "FileName",
                                       "eType", "TypeCode", "AgencyID"};

// A cell that was never filled has no item, as in a row just inserted, and is read as empty.
QString CellText(QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text().trimmed() : QString();
}

// The grid owns the new item and deletes the one it replaces.
void SetCell(QTableWidget* grid, int row, int column, const std::string& big5) {
  grid->setItem(row, column, new QTableWidgetItem(QtFromBig5(big5)));
}

// The appointment date typed as yyyy/mm/dd; 0 when empty or no date.
TDateTime PermitDateFromText(const std::string& text) {
  // The month is checked before DaysInMonth is asked about it. 2023/02/29 fails the day check and
  // gives 0, which the callers read as "no date".
  int year = 0, month = 0, day = 0;
  if (std::sscanf(text.c_str(), "%d/%d/%d", &year, &month, &day) != 3) return 0;
  if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return 0;
  return EncodeDate(year, month, day);
}

std::string PermitDateText(const Variant& value) {
  // A null value and the date 0 both show as an empty box, matching what PermitDateFromText gives
  // for an empty text.
  if (value.IsNull() || value.AsDateTime() == 0) return {};
  const DateParts parts = DecodeDate(value.AsDateTime());
  char text[40];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", parts.Year, parts.Month, parts.Day);
  return text;
}

}  // namespace

// Builds and connects the widgets first and reads the applications last, because showing them
// needs each box, grid and label in place. A failed read does not stop the construction; it is
// remembered for RunTWApplicationWindow.
TTWApplicationFrm::TTWApplicationFrm(const std::vector<std::string>& entryLines, QWidget* parent)
    : QDialog(parent), EntryLines(entryLines) {
  setObjectName("TWApplicationFrm");
  setWindowTitle(Caption("單一窗口簽審資料"));
  auto* layout = new QVBoxLayout(this);
  applicationGrid_ = BuildGrid("DX5105DBGrid", {"訊息編號", "申請業務別", "報驗義務人中文名稱", "預約日期"});
  applicationGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  applicationGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(applicationGrid_, 1);
  auto* navigator = new QHBoxLayout;
  // The applications' navigator: the moves go through the grid; post takes
  // the boxes into the application, cancel shows it again as it was.
  auto* applicationNavigator = new QWidget(this);
  applicationNavigator->setObjectName("DX5105DBNavigator");
  auto* moves = new QHBoxLayout(applicationNavigator);
  moves->setContentsMargins(0, 0, 0, 0);
  // The row is clamped, so Prior on the first row and Next on the last select the row that is
  // already current, and nothing is posted. Any other move reaches the grid's currentCellChanged,
  // which posts the old application before showing the new one.
  const auto moveTo = [this](int row) {
    if (applicationGrid_->rowCount() == 0) return;
    applicationGrid_->setCurrentCell(std::clamp(row, 0, applicationGrid_->rowCount() - 1), 0);
  };
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"First", [moveTo] { moveTo(0); }},
      {"Prior", [this, moveTo] { moveTo(current_ - 1); }},
      {"Next", [this, moveTo] { moveTo(current_ + 1); }},
      {"Last", [this, moveTo] { moveTo(applicationGrid_->rowCount() - 1); }},
      {"Insert", [this] { InsertApplication(); }},
      {"Delete", [this] { DeleteApplication(); }},
      {"Post",
       [this] {
         // The list repeats some of the posted values, so it is filled again once the post has
         // succeeded.
         if (PostApplication()) ShowApplicationList();
       }},
      {"Cancel", [this] { ShowApplication(current_); }},
  };
  for (const auto& [name, run] : actions) {
    auto* button = new QToolButton(applicationNavigator);
    button->setObjectName(QStringLiteral("Nav") + QString::fromLatin1(name));
    // A click leaves the keyboard focus in the box being edited.
    button->setFocusPolicy(Qt::NoFocus);
    LabelNavigatorButton(button, name);
    connect(button, &QToolButton::clicked, this, run);
    moves->addWidget(button);
  }
  GiveShortNavigatorHints(applicationNavigator);
  QPushButton* msgId = CaptionButton(this, "GetMsgIDSBtn", "取得訊息編號", false);
  kindBox_ = new QComboBox(this);
  kindBox_->setObjectName("eTradeTypeDBCBox");
  kindBox_->setEditable(true);
  for (const std::string& kind : PermitKinds()) kindBox_->addItem(QtFromBig5(kind));
  auto* kindLabel = new QLabel(Caption("簽審訊息種類"), this);
  for (QWidget* widget : std::initializer_list<QWidget*>{applicationNavigator, msgId, kindLabel, kindBox_})
    navigator->addWidget(widget);
  navigator->addStretch();
  layout->addLayout(navigator);

  pages_ = new QTabWidget(this);
  pages_->setObjectName("PageControl");
  for (const char* page : kPermitPages) {
    QWidget* sheet = BuildFieldPage(page);
    pages_->addTab(sheet, Caption(page));
  }
  layout->addWidget(pages_, 2);

  auto* buttons = new QHBoxLayout;
  QPushButton* ok = CaptionButton(this, "OkBtn", "確 定(&O)", false);
  QPushButton* exit = CaptionButton(this, "ExitBtn", "取 消(&X)", false);
  QPushButton* importBtn = CaptionButton(this, "ImportBtn", "匯入(&I)", false);
  importBtn->setToolTip(Caption("從表頭尾匯入相關資料"));
  QPushButton* exportBtn = CaptionButton(this, "ExportBtn", "匯出(&E)", false);
  exportBtn->setToolTip(Caption("匯出相關資料至表頭尾"));
  QPushButton* agentBtn = CaptionButton(this, "ImportAgentBtn", "匯入代理人資料", false);
  agentBtn->setToolTip(Caption("從表頭尾匯入代理人資料"));
  QPushButton* print = CaptionButton(this, "PrintBtn", "列 印(&P)", false);
  for (QPushButton* button : {importBtn, exportBtn, agentBtn, print}) buttons->addWidget(button);
  connect(importBtn, &QPushButton::clicked, this, [this] { Transfer(PermitTransfer::Import); });
  connect(exportBtn, &QPushButton::clicked, this, [this] { Transfer(PermitTransfer::Export); });
  connect(agentBtn, &QPushButton::clicked, this, [this] { Transfer(PermitTransfer::Agent); });
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(exit);
  layout->addLayout(buttons);

  connect(msgId, &QPushButton::clicked, this, &TTWApplicationFrm::GetMsgIDSBtnClick);
  connect(ok, &QPushButton::clicked, this, &TTWApplicationFrm::OkBtnClick);
  connect(print, &QPushButton::clicked, this, &TTWApplicationFrm::PrintBtnClick);
  ConnectGridPickers();
  connect(exit, &QPushButton::clicked, this, &TTWApplicationFrm::ExitBtnClick);
  // textActivated comes from a choice of the user and not from setCurrentText, so showing an
  // application neither marks the data as changed nor replaces its agency.
  connect(kindBox_, &QComboBox::textActivated, this, [this] {
    Changed();
    eTradeTypeDBCBoxClick(true);
  });
  connect(applicationGrid_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
    // Moves between columns of the same row are ignored, as are selections made by the program and
    // a grid left without a current row.
    if (filling_ || row == previous || row < 0) return;
    if (!PostApplication()) {
      // A refused application stays current.
      filling_ = true;
      applicationGrid_->setCurrentCell(current_, 0);
      filling_ = false;
      return;
    }
    ShowApplication(row);
  });
  // A changed agency that names a kind of the kind box switches to it. The
  // box's text is remembered whenever it changes without the user in it.
  connect(edits_.at("AgencyID"), &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!edits_.at("AgencyID")->hasFocus()) agencyOnEnter_ = text;
  });
  connect(edits_.at("AgencyID"), &QLineEdit::editingFinished, this, [this] {
    const QString agency = edits_.at("AgencyID")->text();
    // editingFinished also comes when the box is merely left, so an unchanged agency ends here.
    if (agency == agencyOnEnter_) return;
    agencyOnEnter_ = agency;
    const std::string kind = DocCodeToETradeKind(Big5FromQt(edits_.at("AgencyID")->text()),
                                                 Big5FromQt(edits_.at("DeclType")->text()));
    // A kind that the box does not offer, or that is already chosen, changes nothing.
    if (kindBox_->findText(QtFromBig5(kind)) < 0 || kindBox_->currentText() == QtFromBig5(kind)) return;
    kindBox_->setCurrentText(QtFromBig5(kind));
    Changed();
    // Passes false so that the agency just typed stays; true would replace it with the default
    // agency of the new kind.
    eTradeTypeDBCBoxClick(false);
  });
  // The earlier plug-in knows no former certificate number.
  const bool orgStatement = PlugInVersionAtLeast("01.22.01");
  edits_.at("OrgStatement")->setVisible(orgStatement);
  labels_.at("OrgStatement")->setVisible(orgStatement);

  // The design widths are taken before ApplyKindLayout runs for the first time. It always computes
  // from these, so switching between kinds does not widen the columns again and again.
  for (int column = 0; column < documentGrid_->columnCount(); ++column)
    docColumnWidths_.push_back(documentGrid_->columnWidth(column));
  PrepareForm(this);
  std::string error;
  std::vector<int> unreadLines;
  if (!PermitApplicationsFromLines(Global.WorkDataPath, EntryLines, applications_, unreadLines, error)) {
    // RunTWApplicationWindow checks this and never opens the dialog, so the entry keeps its lines.
    readFailed_ = true;
    ShowMessageBox("簽審資料無法讀取 !"_b5 + "\r\n" + error, mtError, mbOK);
  } else if (!unreadLines.empty()) {
    // Writing back what could be read would drop the rest from the entry.
    viewOnly_ = true;
    ok->setEnabled(false);
    ShowMessageBox(PermitLinesUnreadMessage(EntryLines, unreadLines), mtWarning, mbOK);
  }
  ShowApplicationList();
  // Without applications the index is -1, which leaves the boxes empty and read-only.
  ShowApplication(applications_.empty() ? -1 : 0);
  resize(760, 620);
}

QTableWidget* TTWApplicationFrm::BuildGrid(const char* name, const std::vector<const char*>& titles) {
  auto* grid = new QTableWidget(0, static_cast<int>(titles.size()), this);
  grid->setObjectName(name);
  QStringList headers;
  for (const char* title : titles) headers << Caption(title);
  grid->setHorizontalHeaderLabels(headers);
  grid->horizontalHeader()->setStretchLastSection(true);
  // itemChanged also comes for cells set by SetCell, hence the test of filling_; without it,
  // showing an application would mark the data as changed.
  connect(grid, &QTableWidget::itemChanged, this, [this] {
    if (!filling_) Changed();
  });
  return grid;
}

// Builds one tab: the boxes of the fields that name this page, then the page's grid with its
// navigator if it has one. It also fills edits_ and labels_, and creates the three detail grids,
// so it has to run for all the pages before anything is shown.
QWidget* TTWApplicationFrm::BuildFieldPage(const std::string& page) {
  auto* sheet = new QWidget(this);
  auto* layout = new QVBoxLayout(sheet);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  for (const PermitFieldRow& row : kPermitFields) {
    if (page != row.Page) continue;
    auto* label = new QLabel(Caption(row.Label), sheet);
    label->setObjectName(QString(row.Field) + "Label");
    auto* edit = new QLineEdit(sheet);
    edit->setObjectName(QString(row.Field) + "DBEdit");
    if (std::string(row.Field) == "AgentTypeCode")
      edit->setToolTip(Caption("53/58/174/ZZZ，當填列 ZZZ 時，表示機關之自訂代碼。"));
    if (std::string(row.Field) == "AppointDate") edit->setPlaceholderText("yyyy/mm/dd");
    // textEdited comes from typing and not from setText, so filling the boxes needs no test of
    // filling_.
    connect(edit, &QLineEdit::textEdited, this, [this] { Changed(); });
    form->addRow(label, WithPickerButton(edit, row.Field));
    edits_[row.Field] = edit;
    labels_[row.Field] = label;
    // The item numbers are a list in the application and no field of the table, so their box is
    // made by hand below MsgID. It is not in edits_, and the kind layouts do not reach it.
    if (std::string(row.Field) == "MsgID") {
      itemNoEdit_ = new QLineEdit(sheet);
      itemNoEdit_->setObjectName("ItemNoEdit");
      connect(itemNoEdit_, &QLineEdit::textEdited, this, [this] { Changed(); });
      auto* itemLabel = new QLabel(Caption("報驗項次"), sheet);
      itemLabel->setObjectName("ItemNoLabel");
      form->addRow(itemLabel, itemNoEdit_);
    }
  }
  // Each list has its navigator: the delete asks first, and cancel puts a
  // row back as it was or drops a new one.
  auto addNavigator = [this, sheet, layout](QTableWidget* grid, const char* name, const char* table) {
    auto* bar = new GridRowNavigator(
        sheet, name, grid,
        [this, grid] {
          // The new row has no cell items yet. Left empty, a document or consent row is dropped
          // when the application is taken.
          grid->insertRow(grid->rowCount());
          grid->setCurrentCell(grid->rowCount() - 1, 0);
          Changed();
        },
        [this, grid] {
          if (grid->currentRow() < 0) return;
          if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
          grid->removeRow(grid->currentRow());
          Changed();
        });
    GiveShortNavigatorHints(bar);
    // The work table's key refuses a row that repeats another's.
    bar->SetBeforePost([this, grid, table = std::string(table)](int row) {
      if (!RowRepeatsKey(grid, row)) return RowPost::Store;
      ShowMessageBox(PermitKeyViolationText(table), mtError, mbOK);
      return RowPost::Refuse;
    });
    layout->addWidget(bar);
    // PostApplication goes through this list, so a grid left out of it would be taken without the
    // check for repeated keys.
    detailNavigators_.push_back(bar);
  };
  if (page == "檢附文件") {
    documentGrid_ = BuildGrid("AdditionalDOCDBGrid", {"檢核文件字號", "檢附文件說明", "格式",
                                                      "檢附影像文件名稱", "類別", "種類", "核發機關"});
    layout->addWidget(documentGrid_, 1);
    addNavigator(documentGrid_, "AdditionalDOCDBNavigator", "DX5105A");
  } else if (page == "商品檢驗標識") {
    markGrid_ = BuildGrid("ExaminationMKGrid", {"登錄狀態", "年度", "字軌", "起號", "迄號"});
    layout->addWidget(markGrid_, 1);
    addNavigator(markGrid_, "ExaminationDBNavigator", "DX5105C");
  } else if (page == "酒類") {
    consentGrid_ = BuildGrid("DX5105EMKGrid", {"酒精貨品同意書號碼"});
    layout->addWidget(consentGrid_, 1);
    addNavigator(consentGrid_, "DX5105EDBNavigator", "DX5105E");
  } else {
    layout->addStretch();
  }
  return sheet;
}

// Fills the list from applications_, not from the boxes, so values typed but not posted do not
// show. filling_ stays set while the current row is selected, otherwise that selection would post
// the boxes in the middle of the refresh.
void TTWApplicationFrm::ShowApplicationList() {
  filling_ = true;
  applicationGrid_->setRowCount(static_cast<int>(applications_.size()));
  for (int row = 0; row < static_cast<int>(applications_.size()); ++row) {
    const PermitApplication& application = applications_[static_cast<std::size_t>(row)];
    SetCell(applicationGrid_, row, 0, application.Text("MsgID"));
    SetCell(applicationGrid_, row, 1, application.Text("DeclType"));
    SetCell(applicationGrid_, row, 2, application.Text("DeclCName"));
    // The date is held as a date value, so it is formatted here and not read with Text like the
    // other columns.
    const auto date = application.Fields.find("AppointDate");
    SetCell(applicationGrid_, row, 3, date == application.Fields.end() ? "" : PermitDateText(date->second));
  }
  if (current_ >= 0) applicationGrid_->setCurrentCell(current_, 0);
  filling_ = false;
}

// Replaces the contents of all widgets with the application at the index. Whatever was typed and
// not posted is lost, which is what the Cancel button uses it for. An index of -1 shows an empty
// application in boxes that cannot be typed in.
void TTWApplicationFrm::ShowApplication(int index) {
  filling_ = true;
  current_ = index;
  const PermitApplication empty;
  const PermitApplication& application = index >= 0 ? applications_[static_cast<std::size_t>(index)] : empty;
  for (auto& [field, edit] : edits_) {
    const auto found = application.Fields.find(field);
    edit->setText(QtFromBig5(field == "AppointDate"
                                 ? (found == application.Fields.end() ? "" : PermitDateText(found->second))
                                 : application.Text(field)));
    edit->setReadOnly(index < 0);
  }
  kindBox_->setCurrentText(QtFromBig5(application.Text("eTradeType")));
  // The stored numbers are sorted, so "5,1-2,3" comes back as "1-3,5". The order the user typed
  // lasts just until the application is shown again.
  itemNoEdit_->setText(QtFromBig5(PermitItemNumbersText(application.Items)));
  documentGrid_->setRowCount(static_cast<int>(application.Documents.size()));
  for (int row = 0; row < static_cast<int>(application.Documents.size()); ++row) {
    const PermitRecord& document = application.Documents[static_cast<std::size_t>(row)];
    for (int column = 0; column < 7; ++column) {
      const auto found = document.find(kDocumentFields[column]);
      SetCell(documentGrid_, row, column, found == document.end() ? "" : found->second.AsString());
    }
  }
  // The groups are flattened to rows that carry the state on the first row of each group; MarkRows
  // and GroupPermitMarks turn them back.
  const std::vector<PermitMarkRow> marks = PermitMarkRows(application.Marks);
  markGrid_->setRowCount(static_cast<int>(marks.size()));
  for (int row = 0; row < static_cast<int>(marks.size()); ++row) {
    const PermitMarkRow& mark = marks[static_cast<std::size_t>(row)];
    SetCell(markGrid_, row, 0, mark.NameCode);
    // Year 0 means no year and shows as an empty cell, which MarkRows reads back as 0.
    SetCell(markGrid_, row, 1, mark.YearNo > 0 ? std::to_string(mark.YearNo) : "");
    SetCell(markGrid_, row, 2, mark.Track);
    SetCell(markGrid_, row, 3, mark.StartNo);
    SetCell(markGrid_, row, 4, mark.EndNo);
  }
  consentGrid_->setRowCount(static_cast<int>(application.Consents.size()));
  for (int row = 0; row < static_cast<int>(application.Consents.size()); ++row)
    SetCell(consentGrid_, row, 0, application.Consents[static_cast<std::size_t>(row)]);
  filling_ = false;
  // Comes last because the layout depends on the kind, which differs from one application to the
  // next.
  ApplyKindLayout(application.Text("eTradeType"));
}

// Reads the mark grid as it stands, with blank states left blank. A year that is no number becomes
// 0.
std::vector<PermitMarkRow> TTWApplicationFrm::MarkRows() const {
  std::vector<PermitMarkRow> marks;
  for (int row = 0; row < markGrid_->rowCount(); ++row)
    marks.push_back({Big5FromQt(CellText(markGrid_, row, 0)), CellText(markGrid_, row, 1).toInt(),
                     Big5FromQt(CellText(markGrid_, row, 2)), Big5FromQt(CellText(markGrid_, row, 3)),
                     Big5FromQt(CellText(markGrid_, row, 4))});
  return marks;
}

bool TTWApplicationFrm::RowRepeatsKey(QTableWidget* grid, int row) const {
  // Marks are judged by the whole grid and not by the given row, since a repeat arises from the
  // order of the states: A, B, A is refused, A with blank rows below it is not.
  if (grid == markGrid_) return !RepeatedPermitMarkState(MarkRows()).empty();
  // Documents are keyed by their ID, consent numbers by themselves; a row
  // left empty is dropped, not stored.
  const QString key = CellText(grid, row, 0);
  bool empty = true;
  for (int column = 0; column < grid->columnCount(); ++column)
    empty = empty && CellText(grid, row, column).isEmpty();
  if (empty) return false;
  for (int other = 0; other < grid->rowCount(); ++other)
    if (other != row && CellText(grid, other, 0) == key) return true;
  return false;
}

// Checks everything before anything is taken: open grid rows, then the number, then the date. When
// it gives false, the application still has its old values and the widgets keep what was typed.
// Without a current application there is nothing to refuse, and it gives true.
bool TTWApplicationFrm::PostApplication() {
  if (current_ < 0 || current_ >= static_cast<int>(applications_.size())) return true;
  // The grids come first, because a row still being edited has to pass its own key check before
  // the grid is read.
  for (GridRowNavigator* navigator : detailNavigators_)
    if (!navigator->Post()) return false;
  const std::string msgId = Trim(Big5FromQt(edits_.at("MsgID")->text()));
  for (int index = 0; index < static_cast<int>(applications_.size()); ++index) {
    // Compared trimmed, and an empty number counts like any other, so two applications without a
    // number are refused.
    if (index == current_ || Trim(applications_[static_cast<std::size_t>(index)].Text("MsgID")) != msgId)
      continue;
    ShowMessageBox(PermitKeyViolationText("DX5105"), mtError, mbOK);
    return false;
  }
  // The appointment is a date: a text that is none is refused, and stays in
  // its box to be put right.
  QLineEdit* appointDate = edits_.at("AppointDate");
  const std::string dateText = Trim(Big5FromQt(appointDate->text()));
  // An empty date is allowed. Without this check TakeApplication would silently remove a mistyped
  // date, as it treats 0 as no date.
  if (!dateText.empty() && PermitDateFromText(dateText) == 0) {
    ShowMessageBox(dateText + " 日期錯誤 !"_b5, mtError, mbOK);
    pages_->setCurrentIndex(0);
    appointDate->setFocus();
    return false;
  }
  TakeApplication();
  return true;
}

// Overwrites the current application with the contents of the widgets, without checks of its own;
// PostApplication has made them. Boxes that the kind disables are read as well, so their values
// stay in the application.
void TTWApplicationFrm::TakeApplication() {
  if (current_ < 0 || current_ >= static_cast<int>(applications_.size())) return;
  PermitApplication& application = applications_[static_cast<std::size_t>(current_)];
  for (const auto& [field, edit] : edits_) {
    const std::string text = Trim(Big5FromQt(edit->text()));
    if (field == "AppointDate") {
      const TDateTime date = PermitDateFromText(text);
      // An empty date removes the field altogether, so no date of 0 is stored.
      if (date == 0)
        application.Fields.erase(field);
      else
        application.Fields[field] = Variant::Date(date);
    } else {
      application.Set(field, text);
    }
  }
  application.Set("eTradeType", Trim(Big5FromQt(kindBox_->currentText())));
  // Stored ascending and without repeats, while the box keeps the text as typed. Printing reads
  // the box for that reason.
  application.Items = ParsePermitItemNumbers(Big5FromQt(itemNoEdit_->text()));
  application.Documents.clear();
  for (int row = 0; row < documentGrid_->rowCount(); ++row) {
    PermitRecord document;
    for (int column = 0; column < 7; ++column)
      if (const QString text = CellText(documentGrid_, row, column); !text.isEmpty())
        document[kDocumentFields[column]] = Variant(Big5FromQt(text));
    // Empty cells are left out of the record, so a row with nothing in it gives an empty record
    // and is dropped.
    if (!document.empty()) application.Documents.push_back(document);
  }
  // Rows of a state that comes back later would be merged into its first group here, but the
  // grid's check has refused such rows before.
  application.Marks = GroupPermitMarks(MarkRows());
  application.Consents.clear();
  for (int row = 0; row < consentGrid_->rowCount(); ++row)
    if (const QString text = CellText(consentGrid_, row, 0); !text.isEmpty())
      application.Consents.push_back(Big5FromQt(text));
}

// Sets colours, enabled states, visible pages and column widths for the kind, and changes no
// values. Each property is set both ways, on and off, so nothing is left over from the kind shown
// before.
void TTWApplicationFrm::ApplyKindLayout(const std::string& kind) {
  const PermitKindLayout& layout = PermitKindLayoutOf(kind);
  for (auto& [field, label] : labels_) {
    // MsgID is in no Mandatory list, as it is required for every kind. Mandatory shows as a red
    // label here.
    const bool mandatory = field == "MsgID" || layout.Has(layout.Mandatory, field);
    const bool disabled = layout.Has(layout.Disabled, field);
    label->setStyleSheet(mandatory ? "color: red" : "");
    label->setEnabled(!disabled);
    edits_.at(field)->setEnabled(!disabled);
    if (const auto button = pickerButtons_.find(field); button != pickerButtons_.end())
      button->second->setEnabled(!disabled);
  }
  for (int page = 0; page < pages_->count(); ++page)
    pages_->setTabVisible(page, !layout.Has(layout.HiddenPages, Utf8ToBig5(kPermitPages[page])));
  // Uses the kind of the layout found, so an unknown kind gets the widths that belong to the
  // fallback row.
  const std::vector<int> widths = PermitDocColumnWidths(layout.Kind, docColumnWidths_);
  for (int column = 0; column < 7; ++column) {
    documentGrid_->setColumnHidden(column, layout.Has(layout.HiddenDocColumns, kDocumentFields[column]));
    // The widths have as many entries as the grid had columns in the constructor; the test guards
    // the access by index.
    if (column < static_cast<int>(widths.size())) documentGrid_->setColumnWidth(column, widths[column]);
    const bool red = std::string(kDocumentFields[column]) == "eType" ||
                     layout.Has(layout.RedDocTitles, kDocumentFields[column]);
    documentGrid_->horizontalHeaderItem(column)->setForeground(red ? QColor(Qt::red) : QColor(Qt::black));
  }
  markGrid_->horizontalHeaderItem(0)->setForeground(layout.RedMarkState ? QColor(Qt::red)
                                                                        : QColor(Qt::black));
}

// Applies the layout to the kind now in the box, and lets a kind picked by the user bring its
// agency too. With pickedByUser false the agency stays, because it was the agency that led to the
// kind.
void TTWApplicationFrm::eTradeTypeDBCBoxClick(bool pickedByUser) {
  const std::string kind = Trim(Big5FromQt(kindBox_->currentText()));
  ApplyKindLayout(kind);
  if (!pickedByUser || current_ < 0) return;
  QLineEdit* agency = edits_.at("AgencyID");
  // The box does not have the focus when the kind is picked, so this text also becomes the
  // remembered agency and does not switch the kind in turn.
  agency->setText(QtFromBig5(PermitAgencyAfterKindChoice(kind, Trim(Big5FromQt(agency->text())))));
}

// Posts first, so an export sends what is in the boxes and an import does not lose other values
// just typed when the application is shown again.
void TTWApplicationFrm::Transfer(PermitTransfer direction) {
  if (current_ < 0 || !PostApplication()) return;
  PermitApplication& application = applications_[static_cast<std::size_t>(current_)];
  const std::string kind = Trim(Big5FromQt(kindBox_->currentText()));
  // The export writes to the header and leaves the application as it is, so nothing here is marked
  // as changed or shown again.
  if (direction == PermitTransfer::Export) {
    ExportPermitApplication(application, kind);
    return;
  }
  const bool done = direction == PermitTransfer::Import ? ImportPermitApplication(application, kind)
                                                        : ImportPermitAgent(application, kind);
  // An import that gives false ends here, without marking a change.
  if (!done) return;
  Changed();
  ShowApplicationList();
  ShowApplication(current_);
}

void TTWApplicationFrm::InsertApplication() {
  if (!PostApplication()) return;
  // The new application is posted at once with an empty number, which only
  // one application may have.
  for (const PermitApplication& application : applications_) {
    if (!Trim(application.Text("MsgID")).empty()) continue;
    ShowMessageBox(PermitKeyViolationText("DX5105"), mtError, mbOK);
    return;
  }
  // Done after the post and the check, so a refusal leaves the list and the current application as
  // they were.
  applications_.emplace_back();
  // Set before the list is filled, which then selects the new row. The boxes hold the former
  // application until ShowApplication runs, so nothing may post in between.
  current_ = static_cast<int>(applications_.size()) - 1;
  Changed();
  ShowApplicationList();
  ShowApplication(current_);
}

void TTWApplicationFrm::DeleteApplication() {
  // The current application is not posted first: its values go away anyway, and a mistake in them
  // must not prevent the delete.
  if (current_ < 0) return;
  if (ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes) return;
  // The details go with the application: they are held by it, not by its number.
  applications_.erase(applications_.begin() + current_);
  // The next application moves up into the freed index. Deleting the last of three gives index 1,
  // and deleting the only one gives -1, which empties the boxes and makes them read-only.
  current_ = std::min(current_, static_cast<int>(applications_.size()) - 1);
  Changed();
  ShowApplicationList();
  ShowApplication(current_);
}

void TTWApplicationFrm::GetMsgIDSBtnClick() {
  // Posting first keeps the typed values, since the application is shown again from applications_
  // after it has its number.
  if (current_ < 0 || !PostApplication()) return;
  PermitApplication& application = applications_[static_cast<std::size_t>(current_)];
  // When no number was given, the application and the changed flag stay as they are.
  if (!RenumberPermitApplication(application, Trim(ReadWorkEntryField(Global.Roles.EZ[74])))) return;
  Changed();
  ShowApplicationList();
  ShowApplication(current_);
}

// Stores in a fixed order: lines from the applications, then the header entry, then the numbers in
// the item table. A failure in the first two steps leaves the dialog open with the changes still
// marked, so the user can try again.
void TTWApplicationFrm::OkBtnClick() {
  if (viewOnly_ || readFailed_ || !PostApplication()) return;
  std::vector<std::string> lines;
  std::string error;
  if (!PermitApplicationsToLines(Global.WorkDataPath, applications_, lines, error)) {
    ShowMessageBox(error, mtError, mbOK);
    return;
  }
  std::string text;
  // The lines go into the entry as one text, joined by CR LF.
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  if (!WriteWorkEntryField(kPermitApplicationEntry, text)) {
    ShowMessageBox("簽審資料無法寫入表頭 !"_b5, mtError, mbOK);
    return;
  }
  // Set once the entry is written; RunTWApplicationWindow hands these lines to its caller.
  EntryLines = lines;
  try {
    // The entry is already stored at this point, so a database failure is shown but the dialog
    // still closes with yes.
    if (const std::string report = RenumberPermitItems(Global.WorkDataPath, applications_); !report.empty())
      ShowMessageBox(report, mtInformation, mbOK);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  dataModified_ = false;
  done(kWindowYes);
}

// Renumbers the items of the open data file, then prints the current application from a copy. The
// renumbering covers all the applications and comes first, so the copied item table already has
// the new numbers. A failure of it is shown, and the print goes on.
void TTWApplicationFrm::PrintBtnClick() {
  if (current_ < 0 || !PostApplication()) return;
  try {
    if (const std::string report = RenumberPermitItems(Global.WorkDataPath, applications_); !report.empty())
      ShowMessageBox(report, mtInformation, mbOK);
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
  }
  PermitPrintSteps steps;
  // A hook that is set takes the place of the print dialog; the rest of the print runs the same.
  const auto print = PrintCopyHook ? PrintCopyHook : [this](const std::string& kind) {
    TPrintForm form(this);
    form.OpenMode = 2;
    form.InitialFormName = kind;
    form.exec();
  };
  // The cursor shows busy while the copy is made ready, not in the print dialog.
  steps.Print = [&print](const std::string& kind) {
    QApplication::restoreOverrideCursor();
    print(kind);
    // Sets the busy cursor again, so that each restore has its counterpart: the one after
    // PrintPermitCopy would otherwise find nothing to undo.
    QApplication::setOverrideCursor(Qt::WaitCursor);
  };
  std::string error;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The numbers come from the box and not from the stored list, because the copy gives them out in
  // the order written: "3,1" numbers the printed items 3 and 1, while the stored list has 1, 3.
  const bool printed = PrintPermitCopy(
      applications_[static_cast<std::size_t>(current_)], Trim(Big5FromQt(kindBox_->currentText())),
      ExpandPermitItemNumbers(Big5FromQt(itemNoEdit_->text())), steps, error);
  QApplication::restoreOverrideCursor();
  if (!printed) ShowMessageBox(error, mtError, mbOK);
}

void TTWApplicationFrm::ExitBtnClick() { reject(); }

// Escape and the window's close button come here as well as the exit button, so each of them asks
// before changes are lost. Unchanged data gives kWindowCancel, and changes given up on purpose
// give mrNo.
void TTWApplicationFrm::reject() {
  if (!dataModified_) return done(kWindowCancel);
  if (ShowMessageBox(LocalizeWording("按[取消]將不會儲存更改的資料 !\r\n是否確定不儲存並離開。"_b5),
                     mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  done(mrNo);
}

// Changes the caller's lines just when the dialog ended with yes; in the other cases they stay as
// passed in.
int RunTWApplicationWindow(std::vector<std::string>& lines) {
  TTWApplicationFrm form(lines);
  if (form.ReadFailed()) return kWindowCancel;
  const int result = form.exec();
  if (result == kWindowYes) lines = form.EntryLines;
  // A plain 0, Qt's own code for a rejected dialog, is turned into kWindowCancel so that callers
  // have one value for it.
  return result == 0 ? kWindowCancel : result;
}

}  // namespace vyr
