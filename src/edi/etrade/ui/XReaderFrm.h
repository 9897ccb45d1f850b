// The trade-facilitation reply window: its three read buttons fetch the
// replies of the VANs and partners and read them into the reply tables;
// they are off, captioned "沒有帳號", when there is nothing to receive
// through. On first showing it fetches by itself when the VAN's receive
// mode asks for it. Below them it lists the send log with the replies of
// the current message; the list is sorted by a title click, filtered by the
// quick kind boxes and cleared of old messages. On OK the window names a
// data file to open.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "edi/etrade/browser/ReplyDetailViews.h"
#include "edi/etrade/browser/ReplyPanelLayouts.h"
#include "edi/etrade/browser/SendLogLayout.h"
#include "edi/etrade/browser/SendLogQuery.h"
#include "edi/etrade/ui/XReaderDeleteOptionFrm.h"
#include "edi/singlewindow/replies/ReplyFetch.h"
#include "edi/singlewindow/replies/TradeReplyFetch.h"
#include "edi/singlewindow/sender/SingleWindowAccounts.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;
class QVBoxLayout;

namespace vyr {

class TXReaderFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TXReaderFrm(QWidget* owner);

  // The state the read buttons would have by the accounts and exchanges.
  bool ReadButtonsWanted() const { return readWanted_; }
  const ReceiveAccountCounts& AccountCounts() const { return counts_; }
  // The data file to open after OK; empty when none.
  std::string ReturnedFile;
  // What the last fetch read.
  ReplyFetchResult LastFetch;
  // Fetches and reads every waiting reply (a read button: bySender).
  void FetchAndRead(bool bySender);
  bool AutoFetch() const { return autoFetch_; }

  // Counts, reads and shows the send log; reset sorts it by the last reply.
  void RefreshSendLog(bool resetSort);
  const SendLogListing& Listing() const { return listing_; }
  const SendLogSort& Sort() const { return sort_; }
  // The message of the current row; empty when the log is empty.
  std::string CurrentMsgID() const;
  bool LocateMessage(const std::string& msgId);
  // Sorts by the column's title as a click on it does.
  void ClickTitle(const std::string& column);
  // Deletes the current row's message and stands on the next row (the new
  // last row at the end of the log).
  void DeleteCurrentMessage();
  // Deletes the messages of the selected rows.
  void DeleteSelectedMessages();
  // Deletes by the choice of the delete dialog ("刪除(&D)" asks it): the
  // current row, the selected rows or every message applied for up to the day.
  void DeleteByChoice(ReplyDeleteChoice choice, TDateTime lastDay);
  // Asks to read the current row's data file ("讀入資料檔 ?"); Yes closes
  // the window with it. A missing file says "找不到資料檔 !".
  virtual void OpenCurrentDataFile();
  // The menu item "讀入資料檔": the same without the question.
  void ReadDBDMenuItemClick();
  // Colours the send log's titles by the sort.
  void PaintSortTitle();
  // A double click on the platform column: the platform of the current
  // message, or of every listed message without one.
  void SetPlatformOfCurrent();
  // "查詢設定(&S)": the display settings; on OK the log is built again.
  void SetQueryBtnClick();
  // "列印報表(&P)": the report selection with the current row's customer.
  void PrintBtnClick();
  // The replies of the current message, newest first.
  const std::vector<ReplyHistoryRow>& History() const { return history_; }
  // Shows the current reply in the panel of its kind: its fields with their
  // code texts, its line grids and, for the notices (X901, 901A), their
  // explanation memo and the declaration numbers they name.
  void ShowReplyDetail();
  // The reply the panel shows.
  const ReplyDetailView& Detail() const { return detail_; }
  // The XS02 panel's file buttons: 0 the reply's XML, 1 and 2 its PDFs.
  void OpenPolicyFile(int which);
  // The X903 panel's button: the message with the file of the format-error
  // reply shown, to the support desk.
  void FormatErrorHelpClick();
  // Shows the current reply's XML file in the viewer, view only.
  void ShowReplyXmlFile();
  ReplyListSettings Settings;
  // "連上各機關查詢網站": the agency page of the current message's kind in the
  // system's web browser, over https; a site without its address opens the
  // sites form first and is tried once more.
  void ConnectToGOVMenuItemClick();
  // "填補客戶名稱或產證簽發單位": fills the log's customers, then lists again.
  void FillCustomerMenuItemClick();
  // "設定帳號及密碼": the agency sites form, the window hidden meanwhile.
  void XSetIDMenuClick();
  // "外寄檔案請求支援": the current message's files to the support desk.
  void HelpMeMenuItemClick();
  // "遠端的 <alias>" and "本地的 VYR": the log and its replies are read from
  // the remote database (back to the local one when it cannot be reached)
  // or from the program's own.
  void RemoteMenuClick();
  void LocalMenuClick();
  // The single-window window lists the single window's messages too, reads
  // through the plug-in's accounts and keeps its own column layout.
  bool SingleWindow() const { return singleWindow_; }
  // Clears the selection and stands on the row (out of range: stays).
  void MoveToRow(int row);
  // The send-log grid's columns as the user arranged them, saved when the
  // window closes; "回復為預設的顯示欄位及順序" puts the designed ones back.
  FileMgrGridColumns SendLogGridColumns() const;
  void RestoreDefaultColumns();
  void done(int result) override;
  // The steps the last delete showed on its progress panel ("<message> i / n").
  std::vector<std::string> DeleteSteps;

 protected:
  // The single-window reply window's own arrangement of this window.
  TXReaderFrm(QWidget* owner, bool singleWindow);
  void showEvent(QShowEvent* event) override;
  // A double click on a send-log cell of the field; true when the window
  // handled it (the VAN column and the data file are handled here).
  virtual bool SendLogCellCommand(const std::string& field) {
    static_cast<void>(field);
    return false;
  }
  // The single-window window's lower area: the reply list with its kind
  // column on a wide screen on the left, the reply's panel on the right.
  void BuildSingleWindowReplyArea(QSplitter* area);
  // First, prior, next and last of the grid; the send log's clear its
  // selection first.
  QWidget* NavigatorButtons(const char* name, QTableWidget* grid);

  void BuildReadButtons(QHBoxLayout* buttons);
  void BuildSingleWindowReadButton(QHBoxLayout* buttons);
  SendLogLayoutFiles LayoutFiles() const;
  bool singleWindow_ = false;
  ReplyAccountBox accounts_;
  QComboBox* accountBox_ = nullptr;
  bool autoFetch_ = false;
  bool firstShown_ = true;
  ReceiveAccountCounts counts_;
  bool readWanted_ = false;

  void BuildSendLogList(QVBoxLayout* layout);
  void ShowSendLogColumns();
  void ShowSendLogRows();
  void ShowHistory();
  void BuildReplyDetail(QVBoxLayout* layout);
  // Builds the panel of the view's kind in place of the last one.
  void ShowReplyPanel(const ReplyPanelLayout* panel);
  void ShowNoticeMemo(const ReplyHistoryRow& reply);
  // Fills grid `index` with its rows and the grids that follow it with theirs.
  void FillPanelGrid(std::size_t index, const std::vector<ReplyRecord>& rows);
  void FollowPanelGrid(std::size_t index);
  void DeleteClicked();
  // The panel "DeletePanel" over the window while messages are deleted: the
  // message (MsgIDLabel) and how far the delete is (CountLabel).
  void ShowDeleteProgress(bool shown);
  void ShowDeleteStep(const std::string& title, const std::string& count);
  QWidget* deletePanel_ = nullptr;
  void BuildPopupMenu();
  // False when the kind's site has no address.
  bool OpenAgencyPage();
  std::vector<std::string> ListedMessages() const;
  bool SendLogTableExists() const;
  void ShowReplyBaseChoice(bool switched = false);
  // Reads the log again from the database now chosen.
  void SwitchDatabase();

  FileMgrGridColumns columns_;
  SendLogListing listing_;
  // The filter the log was last listed by.
  SqlConditionList listed_;
  SendLogSort sort_;
  std::vector<ReplyHistoryRow> history_;
  bool hasSendLog_ = false;
  // The single-window window warns once a listing when replies cannot be read.
  bool replyListWarned_ = false;
  bool readWithoutAsking_ = false;  // the menu item reads without the question
  QTableWidget* sendLogGrid_ = nullptr;
  QTableWidget* historyGrid_ = nullptr;
  QPlainTextEdit* noticeMemo_ = nullptr;
  ReplyDetailView detail_;
  QWidget* panelHost_ = nullptr;
  // The memo a panel composes under its items (nullptr when it has none).
  QPlainTextEdit* itemMemo_ = nullptr;
  // The agency notice's item sub-panel and the content of its current item.
  QWidget* itemPanel_ = nullptr;
  QPlainTextEdit* itemContentMemo_ = nullptr;
  struct PanelGridState {
    QTableWidget* Grid = nullptr;
    const ReplyPanelGrid* Layout = nullptr;
    std::vector<ReplyRecord> Rows;
  };
  std::vector<PanelGridState> panelGrids_;
  QComboBox* appNoBox_ = nullptr;
  QLabel* appNoLabel_ = nullptr;
  QLabel* countPanel_ = nullptr;
  QCheckBox* certificatesBox_ = nullptr;
  QCheckBox* insuranceBox_ = nullptr;
};

}  // namespace vyr
