// The reply window's view of the current reply: the explanation memo of the
// notices and the declaration numbers they name.
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/forms/ui/WordingCaption.h"
#include "common/text/Wording.h"
#include "edi/etrade/browser/NoticeReplyMemo.h"
#include "edi/etrade/browser/RemoteReplyBase.h"
#include "edi/etrade/ui/XReaderFrm.h"
#include "platform/db/DbError.h"
#include "platform/text/render/QtText.h"

namespace vyr {

void TXReaderFrm::BuildReplyDetail(QVBoxLayout* layout) {
  auto* numbers = new QHBoxLayout;
  numbers->addWidget(new QLabel(Caption("報單號碼"), this));
  appNoBox_ = new QComboBox(this);
  appNoBox_->setObjectName("X901AppNoCBox");
  numbers->addWidget(appNoBox_, 1);
  layout->addLayout(numbers);
  noticeMemo_ = new QPlainTextEdit(this);
  noticeMemo_->setObjectName("X901_2ndMemo");
  noticeMemo_->setReadOnly(true);
  noticeMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  layout->addWidget(noticeMemo_, 1);
  for (QWidget* widget : std::initializer_list<QWidget*>{appNoBox_, noticeMemo_}) widget->setVisible(false);
}

void TXReaderFrm::ShowReplyDetail() {
  if (!noticeMemo_) return;
  noticeMemo_->clear();
  appNoBox_->clear();
  const int row = historyGrid_->currentRow();
  const bool notice = row >= 0 && row < static_cast<int>(history_.size()) &&
                      (history_[row].XMode == "X901" || history_[row].XMode == "901A");
  noticeMemo_->setVisible(notice);
  appNoBox_->setVisible(notice);
  if (!notice) return;
  const ReplyHistoryRow& reply = history_[row];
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

}  // namespace vyr
