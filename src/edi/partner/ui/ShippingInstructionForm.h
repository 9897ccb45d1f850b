// What the 95A and EDI 304 export windows share: the message-function
// group, the upper-case box, the edit, export and leave buttons, and the log
// that opens the window wide when an export has something to say.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace vyr {

class TShippingInstructionForm : public QDialog {
  Q_OBJECT

 public:
  // "原始", "替代", "取消" as 0 to 2.
  int MessageChoice() const;
  void SetMessageChoice(int choice);

  void FormShow();
  void ExitBitBtnClick() { close(); }
  // Saves the log as the program folder + stamp + ".log", then HideLog.
  void SaveSBtnClick();
  void ExitSBtnClick() { HideLog(); }
  bool LogShown() const { return logShown_; }
  const std::vector<std::string>& LogLines() const { return log_; }

  QGroupBox* MsgFunRGroup = nullptr;
  QCheckBox* UppercaseCBox = nullptr;
  QPushButton* EditBitBtn = nullptr;
  QPushButton* ExportBitBtn = nullptr;
  QPushButton* ExitBitBtn = nullptr;
  QWidget* MsgPanel = nullptr;
  QPlainTextEdit* MsgMemo = nullptr;
  QPushButton* SaveSBtn = nullptr;
  QPushButton* ExitSBtn = nullptr;

 protected:
  // captions: edit, export, leave, leave the log.
  TShippingInstructionForm(QWidget* parent, int smallWidth, int smallHeight, const char* editCaption,
                           const char* exportCaption, const char* exitCaption, const char* logExitCaption);
  void showEvent(QShowEvent* event) override;

  void ShowLog();
  void HideLog();
  // After an export: the log lines stay on view (through the regional
  // wording); none means success and the window returns to its size.
  void ShowResult(const std::vector<std::string>& lines);

  QVBoxLayout* Options = nullptr;  // the groups and boxes above the buttons
  QHBoxLayout* Top = nullptr;      // the options and the button column
  std::string timeStamp_;

 private:
  QButtonGroup* messageButtons_ = nullptr;
  std::vector<std::string> log_;
  int smallWidth_, smallHeight_;
  bool logShown_ = false;
  bool shown_ = false;
};

}  // namespace vyr
