// The reply window's view of the current reply: the panel of its kind with
// the reply's fields and code texts, its line grids (a grid of errors or
// results follows the current item), the explanation memo of the notices and
// the declaration numbers they name, and the panels' buttons.
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/WordingCaption.h"
#include "common/system/ExternalPrograms.h"
#include "common/text/Wording.h"
#include "edi/etrade/browser/AgencySites.h"
#include "edi/etrade/browser/NoticeReplyMemo.h"
#include "edi/etrade/browser/RemoteReplyBase.h"
#include "edi/etrade/browser/ReplyItemMemos.h"
#include "edi/etrade/browser/ReplyXmlFiles.h"
#include "edi/etrade/browser/SingleWindowSupport.h"
#include "edi/etrade/browser/SupportRequest.h"
#include "edi/etrade/transport/XmlView.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/sender/SendFlow.h"
#include "platform/db/DbError.h"
#include "platform/report/render/FontAliases.h"
#include "platform/text/render/QtText.h"

namespace vyr {

using namespace literals;

namespace {

// The derived texts are worded for the user's locale; stored values are not.
bool IsDerivedText(const std::string& field) {
  for (const char* name :
       {kResultWord, kPeriodWord, kPlatformName, kFunctionWord, kTransportWord, kDirectionWord,
        kAuthorityName, kApplicationTypeName, kItemNote, kErrorName, kStatusCount})
    if (field == name) return true;
  return false;
}

QString ReplyFieldText(const ReplyRecord& record, const std::string& field) {
  const std::string text = RecordText(record, field);
  return QtFromBig5(IsDerivedText(field) ? LocalizeWording(text) : text);
}

// The X502 and X602 panels are shown only where their replies are kept, as
// found when the program started.
bool ReplyPanelTablesExist(const std::string& kind) {
  if (kind == "X502") return Global.HasX502Base;
  if (kind == "X602") return Global.HasX602Base;
  return true;
}

// The single-window quarantine replies have a panel only while export
// quarantine goes through the single window.
bool QuarantineRepliesShown() {
  DXSenderSetup setup;
  setup.FI70 = GetFieldDefNo("FI70").DoIt;
  setup.PlugInVersion = PlugInVersion();
  return ExportQuarantineAsNX401(setup);
}

// The kind as its panel shows it: on a screen narrower than 1024 pixels
// the X302 and X602 panels are laid out compactly and spell their kind out
// letter by letter ("X 3 0 2").
QString ReplyKindCaption(const std::string& kind, int screenWidth) {
  if (screenWidth >= 1024 || (kind != "X302" && kind != "X602")) return QtFromBig5(kind);
  QString spaced;
  for (char c : kind) {
    if (!spaced.isEmpty()) spaced += QLatin1Char(' ');
    spaced += QLatin1Char(c);
  }
  return spaced;
}

QLabel* KindLabel(const std::string& kind, QWidget* parent) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  auto* label = new QLabel(ReplyKindCaption(kind, screen ? screen->geometry().width() : 1024), parent);
  label->setObjectName("KindLabel");
  QFont font = label->font();
  // A font sized in pixels has no point size.
  if (font.pointSize() > 0)
    font.setPointSize(font.pointSize() * 2);
  else
    font.setPixelSize(font.pixelSize() * 2);
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

void TXReaderFrm::BuildReplyDetail(QVBoxLayout* layout) {
  auto* panelFrame = new QWidget(this);
  panelFrame->setObjectName("ReplyPanelFrame");
  auto* frameLayout = new QVBoxLayout(panelFrame);
  frameLayout->setContentsMargins(0, 0, 0, 0);
  // Until a message with replies is chosen the pane says what it is for.
  auto* emptyHint =
      new QLabel(Caption("在上面的列表選一筆已傳送的訊息，這裡會顯示它收到的回覆內容。"), panelFrame);
  emptyHint->setObjectName("ReplyPanelHint");
  emptyHint->setAlignment(Qt::AlignCenter);
  emptyHint->setWordWrap(true);
  frameLayout->addWidget(emptyHint);
  layout->addWidget(panelFrame, 2);
  auto* numbers = new QHBoxLayout;
  appNoLabel_ = new QLabel(Caption("報單號碼"), this);
  numbers->addWidget(appNoLabel_);
  appNoBox_ = new QComboBox(this);
  appNoBox_->setObjectName("X901AppNoCBox");
  numbers->addWidget(appNoBox_, 1);
  layout->addLayout(numbers);
  noticeMemo_ = new QPlainTextEdit(this);
  noticeMemo_->setObjectName("X901_2ndMemo");
  noticeMemo_->setReadOnly(true);
  noticeMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(noticeMemo_, 1);
  for (QWidget* widget : std::initializer_list<QWidget*>{appNoLabel_, appNoBox_, noticeMemo_})
    widget->setVisible(false);
}

void TXReaderFrm::ShowReplyDetail() {
  if (!noticeMemo_) return;
  noticeMemo_->clear();
  appNoBox_->clear();
  const int row = historyGrid_->currentRow();
  const bool onReply = row >= 0 && row < static_cast<int>(history_.size());
  detail_ = {};
  const ReplyPanelLayout* panel = nullptr;
  // The single-window certificate replies have a panel only while the
  // certificates go through the single window.
  const bool switchedOff = onReply && ((history_[row].XMode == "N102" && !Global.UseNX101Origin) ||
                                       (history_[row].XMode == "N402" && !QuarantineRepliesShown()));
  if (onReply && !switchedOff && ReplyPanelTablesExist(history_[row].XMode)) {
    const ReplyHistoryRow& reply = history_[row];
    detail_ = ReadReplyDetail(ReplyBaseName(), reply.XMode, reply.MsgID, reply.SNo, singleWindow_);
    panel = FindReplyPanelLayout(reply.XMode);
  }
  ShowReplyPanel(panel);
  const bool notice = panel && panel->NoticeMemo;
  noticeMemo_->setVisible(notice);
  appNoBox_->setVisible(notice);
  appNoLabel_->setVisible(notice);
  if (notice) ShowNoticeMemo(history_[row]);
}

void TXReaderFrm::ShowNoticeMemo(const ReplyHistoryRow& reply) {
  try {
    QStringList lines;
    const std::string separator = MemoSeparator(noticeMemo_->viewport()->width());
    for (const std::string& line :
         ReadNoticeReplyMemo(reply.XMode, reply.MsgID, reply.SNo, separator, ReplyBaseName()))
      lines << QtFromBig5(LocalizeWording(line));
    noticeMemo_->setPlainText(lines.join('\n'));
    for (const std::string& number :
         ReadNoticeAppNumbers(reply.XMode, reply.MsgID, reply.SNo, ReplyBaseName()))
      appNoBox_->addItem(QtFromBig5(number));
  } catch (const DbError& error) {
    noticeMemo_->setPlainText(QtFromBig5(error.what()));
  }
  if (appNoBox_->count() > 0) appNoBox_->setCurrentIndex(0);
  noticeMemo_->moveCursor(QTextCursor::Start);
}

void TXReaderFrm::ShowReplyPanel(const ReplyPanelLayout* panel) {
  auto* frame = findChild<QWidget*>("ReplyPanelFrame");
  panelGrids_.clear();
  itemMemo_ = nullptr;
  itemContentMemo_ = nullptr;
  itemPanel_ = nullptr;
  delete panelHost_;
  panelHost_ = nullptr;
  if (auto* hint = findChild<QLabel*>("ReplyPanelHint")) hint->setVisible(panel == nullptr);
  if (!panel || !frame) return;
  panelHost_ = new QWidget(frame);
  panelHost_->setObjectName(QtFromBig5(panel->Panel) + "Panel");
  frame->layout()->addWidget(panelHost_);
  auto* layout = new QVBoxLayout(panelHost_);

  // The kind in large letters at the top right, the agency's page beside it.
  auto* head = new QHBoxLayout;
  head->addStretch(1);
  head->addWidget(KindLabel(panel->Panel, panelHost_));
  auto* webBtn = CaptionButton(panelHost_, "WebBtn", "連上各機關查詢網站", false);
  // The hint names the agency of the message the reply answers.
  const int message = sendLogGrid_->currentRow();
  const AgencySite site = message >= 0 && message < static_cast<int>(listing_.Rows.size())
                              ? FindAgencySite(listing_.Rows[message].XMode)
                              : AgencySite{};
  if (site.Found) webBtn->setToolTip(QtFromBig5(site.CName));
  // The agencies' pages need their table; the insurers' are always offered.
  if (singleWindow_ && detail_.Kind != "XS01" && detail_.Kind != "XS02")
    webBtn->setVisible(DbTableExists("XIDPSW"));
  // The permit-change panel's button only names the agency.
  if (panel->Panel != "X502")
    connect(webBtn, &QPushButton::clicked, this, [this] { ConnectToGOVMenuItemClick(); });
  head->addWidget(webBtn);
  // The reply as received, where the row names its file (the insurer's
  // policy reply has its own buttons).
  if (!panel->FileButtons) {
    const bool formatError = detail_.Kind == "X903";
    auto* xmlBtn = CaptionButton(panelHost_, "XMLFileSBtn", "XML", false);
    xmlBtn->setToolTip(Caption("顯示回訊的原始 XML 檔"));
    xmlBtn->setVisible(!RecordText(detail_.Main, formatError ? "XMLFile" : "XMLFileName").empty());
    connect(xmlBtn, &QPushButton::clicked, this, [this] { ShowReplyXmlFile(); });
    head->addWidget(xmlBtn);
  }
  layout->addLayout(head);

  auto* fields = new QGridLayout;
  int line = 0;
  for (const ReplyPanelLine& panelLine : panel->Lines) {
    fields->addWidget(new QLabel(QtFromBig5(LocalizeWording(panelLine.Caption)), panelHost_), line, 0);
    int column = 1;
    for (const std::string& field : panelLine.Fields) {
      auto* edit = new QLineEdit(ReplyFieldText(detail_.Main, field), panelHost_);
      edit->setObjectName(QtFromBig5(field));
      edit->setReadOnly(true);
      // The inspection notices say what their agent's two codes are.
      if (detail_.Kind == "N302" || detail_.Kind == "D302") {
        if (field == "AgentID") edit->setToolTip(Caption("報驗/申辦代理人統一編號"));
        if (field == "AgentType") edit->setToolTip(Caption("身分識別代碼"));
      }
      fields->addWidget(edit, line, column++);
    }
    ++line;
  }
  layout->addLayout(fields);

  // The agency notice keeps its items on a sub-panel laid over the panel,
  // opened by "細項回應狀況" and closed by "關  閉".
  QVBoxLayout* itemLayout = layout;
  if (panel->Kind == "N901") {
    auto* other = CaptionButton(panelHost_, "NX901OtherBtn", "細項回應狀況", false);
    layout->addWidget(other, 0, Qt::AlignLeft);
    itemPanel_ = new QWidget(panelHost_);
    itemPanel_->setObjectName("NX9012ndPanel");
    itemPanel_->setAutoFillBackground(true);
    QPalette colour = itemPanel_->palette();
    colour.setColor(QPalette::Window, QColor(184, 204, 237));
    itemPanel_->setPalette(colour);
    itemLayout = new QVBoxLayout(itemPanel_);
    auto* close = CaptionButton(itemPanel_, "NX9012ndPanelCloseBtn", "關  閉", false);
    connect(close, &QPushButton::clicked, itemPanel_, &QWidget::hide);
    connect(other, &QPushButton::clicked, this, [this] {
      itemPanel_->setGeometry(panelHost_->rect().adjusted(4, 4, -4, -4));
      itemPanel_->show();
      itemPanel_->raise();
      // Its close button at the top comes into sight.
      if (auto* scroll = findChild<QScrollArea*>("ReplyPanelScroll"))
        scroll->verticalScrollBar()->setValue(0);
    });
    itemPanel_->hide();
    itemLayout->addWidget(close, 0, Qt::AlignRight);
  }

  for (const ReplyPanelGrid& gridLayout : panel->Grids) {
    auto* grid = new QTableWidget(0, static_cast<int>(gridLayout.Columns.size()), panelHost_);
    grid->setObjectName(QtFromBig5(gridLayout.Name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    QStringList titles;
    for (const ReplyPanelColumn& column : gridLayout.Columns)
      titles << QtFromBig5(LocalizeWording(column.Title));
    grid->setHorizontalHeaderLabels(titles);
    grid->horizontalHeader()->setStretchLastSection(true);
    if (singleWindow_) {
      // The panel grids' title row wears the scheme's grid-title colour, the
      // designed light blue where the scheme leaves it to the system.
      constexpr int kDesignedTitleColour = 0xF0C988;
      QPalette title = grid->horizontalHeader()->palette();
      title.setColor(QPalette::Button, ReportQColor(Global.SysGridTitleColor >= 0 ? Global.SysGridTitleColor
                                                                                  : kDesignedTitleColour));
      grid->horizontalHeader()->setPalette(title);
    }
    if (panel->ErrorNavigator && gridLayout.Name == "ErrorGrid")
      layout->addWidget(NavigatorButtons("ErrorDBNavigator", grid), 0, Qt::AlignLeft);
    (itemPanel_ && gridLayout.Name == "ItemGrid" ? itemLayout : layout)->addWidget(grid, 1);
    const std::size_t index = panelGrids_.size();
    panelGrids_.push_back({grid, &gridLayout, {}});
    connect(grid, &QTableWidget::currentCellChanged, this, [this, index] { FollowPanelGrid(index); });
  }
  if (panel->ItemMemo) {
    itemMemo_ = new QPlainTextEdit(panelHost_);
    itemMemo_->setObjectName("ItemMemo");
    itemMemo_->setReadOnly(true);
    itemMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    if (itemPanel_) {
      itemLayout->addWidget(new QLabel(Caption("回應狀況說明"), itemPanel_));
      itemLayout->addWidget(itemMemo_, 1);
      itemContentMemo_ = new QPlainTextEdit(itemPanel_);
      itemContentMemo_->setObjectName("NX9012ndContentMemo");
      itemContentMemo_->setReadOnly(true);
      itemLayout->addWidget(new QLabel(Caption("說  明"), itemPanel_));
      itemLayout->addWidget(itemContentMemo_, 1);
    } else {
      layout->addWidget(itemMemo_, 1);
    }
  }
  for (std::size_t i = 0; i < panelGrids_.size(); ++i) {
    const int lineIndex = panelGrids_[i].Layout->Line;
    if (lineIndex < static_cast<int>(detail_.Lines.size()) && detail_.Lines[lineIndex].Follows < 0)
      FillPanelGrid(i, detail_.Lines[lineIndex].Rows);
  }

  if (!panel->TextField.empty()) {
    auto* text = new QPlainTextEdit(ReplyFieldText(detail_.Main, panel->TextField), panelHost_);
    text->setObjectName(QtFromBig5(panel->TextField));
    text->setReadOnly(true);
    layout->addWidget(text, 1);
  }
  auto* notes = new QHBoxLayout;
  if (panel->SupportButton) {
    auto* support = CaptionButton(panelHost_, "X903HelpBtn", "請求支援", false);
    support->setToolTip(Caption("請客服人員幫忙查看"));
    connect(support, &QPushButton::clicked, this, [this] { FormatErrorHelpClick(); });
    notes->addWidget(support);
  }
  if (panel->FileButtons) {
    const PolicyReplyFiles files =
        PolicyReplyFilesOf(RecordText(detail_.Main, "XMLFilePath"), RecordText(detail_.Main, "XMLFileName"),
                           RecordText(detail_.Main, "PDFFileName"), RecordText(detail_.Main, "PDFFileName2"));
    const struct {
      const char* Name;
      const char* Hint;
      const std::string& File;
    } buttons[] = {{"XS02XMLFileSBtn", "顯示回訊的原始 XML 檔", files.Xml},
                   {"XS02PDF1SBtn", "顯示回訊的 PDF  保單檔", files.Pdf1},
                   {"XS02PDF2SBtn", "顯示回訊的 PDF  保單檔(2)", files.Pdf2}};
    for (int which = 0; which < 3; ++which) {
      auto* button = CaptionButton(panelHost_, buttons[which].Name, which ? "PDF" : "XML", false);
      button->setToolTip(Caption(buttons[which].Hint));
      button->setVisible(!buttons[which].File.empty() && LocalFileExists(buttons[which].File));
      connect(button, &QPushButton::clicked, this, [this, which] { OpenPolicyFile(which); });
      notes->addWidget(button);
    }
  }
  std::string note = panel->Note;
  if (!detail_.Error.empty()) note = detail_.Error;
  if (!note.empty()) {
    auto* label = new QLabel(QtFromBig5(LocalizeWording(note)), panelHost_);
    label->setObjectName("PanelNote");
    label->setWordWrap(true);
    notes->addWidget(label, 1);
  }
  layout->addLayout(notes);
}

void TXReaderFrm::FillPanelGrid(std::size_t index, const std::vector<ReplyRecord>& rows) {
  PanelGridState& state = panelGrids_[index];
  state.Rows = rows;
  {
    QSignalBlocker block(state.Grid);
    state.Grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
      for (int c = 0; c < static_cast<int>(state.Layout->Columns.size()); ++c)
        state.Grid->setItem(r, c,
                            new QTableWidgetItem(ReplyFieldText(rows[r], state.Layout->Columns[c].Field)));
    if (!rows.empty()) state.Grid->setCurrentCell(0, 0);
  }
  FollowPanelGrid(index);
}

void TXReaderFrm::FollowPanelGrid(std::size_t index) {
  if (index >= panelGrids_.size()) return;
  const PanelGridState& parent = panelGrids_[index];
  const int row = parent.Grid->currentRow();
  // The memo under the items follows the first grid's current row.
  if (itemMemo_ && index == 0 && detail_.Kind != "N901") {
    const ReplyRecord item =
        row >= 0 && row < static_cast<int>(parent.Rows.size()) ? parent.Rows[row] : ReplyRecord{};
    QStringList texts;
    for (const std::string& line : ItemErrorMemo(ReplyBaseName(), detail_, item)) texts << QtFromBig5(line);
    itemMemo_->setPlainText(texts.join('\n'));
    itemMemo_->moveCursor(QTextCursor::Start);
  }
  // The agency notice's memo lists the statuses of the current item.
  if (itemMemo_ && detail_.Kind == "N901" && parent.Layout->Line == 1) {
    const ReplyRecord item =
        row >= 0 && row < static_cast<int>(parent.Rows.size()) ? parent.Rows[row] : ReplyRecord{};
    QStringList texts;
    for (const std::string& line : ItemStatusMemo(detail_, item)) texts << QtFromBig5(line);
    itemMemo_->setPlainText(texts.join('\n'));
    itemMemo_->moveCursor(QTextCursor::Start);
    if (itemContentMemo_) {
      itemContentMemo_->setPlainText(QtFromBig5(RecordText(item, kContent)));
      itemContentMemo_->moveCursor(QTextCursor::Start);
    }
  }
  for (std::size_t i = 0; i < panelGrids_.size(); ++i) {
    const int line = panelGrids_[i].Layout->Line;
    if (i == index || line >= static_cast<int>(detail_.Lines.size()) ||
        detail_.Lines[line].Follows != parent.Layout->Line)
      continue;
    // Without a current row above, the rows below have nothing to follow.
    FillPanelGrid(i, row >= 0 && row < static_cast<int>(parent.Rows.size())
                         ? FollowingRows(detail_, line, parent.Rows[row])
                         : std::vector<ReplyRecord>{});
  }
}

void TXReaderFrm::FormatErrorHelpClick() {
  const int row = sendLogGrid_->currentRow();
  if (row < 0 || row >= static_cast<int>(listing_.Rows.size())) return;
  // The single window's notices keep the name of their file only: it is
  // found in the XML input folder with the message's other replies.
  if (SingleWindow())
    HelpMeWithSingleWindowError(ReplyBaseName(), listing_.Rows[row]);
  else
    HelpMeWithFormatError(ReplyBaseName(), listing_.Rows[row], RecordText(detail_.Main, "XMLFile"));
}

void TXReaderFrm::ShowReplyXmlFile() {
  const bool formatError = detail_.Kind == "X903";
  const std::string name = RecordText(detail_.Main, formatError ? "XMLFile" : "XMLFileName");
  if (name.empty()) {
    ShowMessageBox("沒有 XML 回訊檔 !"_b5, mtWarning, mbOK);
    return;
  }
  const std::string file = ReplyXmlFilePath(
      formatError ? std::string() : RecordText(detail_.Main, "XMLFilePath"), name, formatError);
  if (!LocalFileExists(file)) {
    ShowMessageBox("找不到 XML 回訊檔 !"_b5 + "\n" + file, mtWarning, mbOK);
    return;
  }
  XmlViewRequest request;
  request.File = file;
  request.ViewOnly = true;
  // The single window's replies name the operator who read them in.
  if (detail_.Kind.rfind('X', 0) != 0) request.ReaderName = RecordText(detail_.Main, "OPName");
  ShowXMLFile(request);
}

void TXReaderFrm::OpenPolicyFile(int which) {
  const PolicyReplyFiles files =
      PolicyReplyFilesOf(RecordText(detail_.Main, "XMLFilePath"), RecordText(detail_.Main, "XMLFileName"),
                         RecordText(detail_.Main, "PDFFileName"), RecordText(detail_.Main, "PDFFileName2"));
  const std::string& file = which == 0 ? files.Xml : which == 1 ? files.Pdf1 : files.Pdf2;
  const bool exists = !file.empty() && LocalFileExists(file);
  if (which == 0) {
    // The reply's own text, started with its path as one argument.
    if (RecordText(detail_.Main, "XMLFileName").empty())
      ShowMessageBox("沒有 XML 回訊檔 !"_b5, mtWarning, mbOK);
    else if (!exists)
      ShowMessageBox("找不到 XML 回訊檔 !"_b5 + "\n" + file, mtWarning, mbOK);
    else
      OpenInTextEditor(file);
    return;
  }
  if (!exists) {
    ShowMessageBox("沒有 PDF 回訊檔 !"_b5, mtWarning, mbOK);
    return;
  }
  RunProgram("xdg-open", {file}, false);
}

}  // namespace vyr
