// "刪除貿易便捷化過期的回覆訊息": what the reply window deletes: the
// current row, every message applied for up to a day, or the selected rows.
// The hide and restore choices belong to other lists; the caller disables
// the choices it does not offer and may preselect one.
#pragma once

#include <QDialog>

#include "platform/system/DateTime.h"

class QLineEdit;
class QRadioButton;

namespace vyr {

enum class ReplyDeleteChoice { Current, UpToDate, Selected, HideSelected, RestoreHidden };

class TXReaderDeleteOptionFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TXReaderDeleteOptionFrm(QWidget* owner = nullptr);

  // The day proposed: the last day of the month before the previous one.
  static TDateTime ProposedLastDay(TDateTime today);

  void EnableChoice(ReplyDeleteChoice choice, bool enabled);
  void SelectChoice(ReplyDeleteChoice choice);
  ReplyDeleteChoice Choice() const;
  // The day of the date choice, kept by OK.
  TDateTime ChosenDate() const { return chosenDate_; }
  // OK: the date choice needs a valid date, else the form stays open.
  void OKBtnClick();

 private:
  QRadioButton* choiceButtons_[5] = {};
  QLineEdit* dateEdit_ = nullptr;
  TDateTime chosenDate_ = 0;

  void DateEditExit();
};

}  // namespace vyr
