// The port through which headless code talks to the user. The desktop program
// installs dialogs, tests install a scripted port, the automation command line
// one that answers with its defaults. Texts crossing the port are UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vyr {

// Message dialog types.
enum MessageDialogType : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3 };

// Button bits of a message dialog.
enum MessageButton : std::uint16_t {
  mbYes = 1,
  mbNo = 2,
  mbOK = 4,
  mbCancel = 8,
  mbRetry = 32,
  mbIgnore = 64,
  mbNoToAll = 256,
  mbYesToAll = 512,
};

// Answers of a message dialog.
enum MessageAnswer : int {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrNoToAll = 9,
  mrYesToAll = 10,
};

struct MessageRequest {
  std::string Text;  // UTF-8, lines broken by "\r\n"
  int DialogType = mtInformation;
  std::uint16_t Buttons = mbOK;
  int HelpContext = 0;
  // The button Enter presses when it is not the usual one (0: the usual).
  std::uint16_t DefaultButton = 0;
};

// The answer of the button that Enter presses: OK when present, else Yes,
// else the first button of the set.
int DefaultAnswer(std::uint16_t buttons);
// The answer of the button Enter presses in this request: its own default
// button when it names one of its buttons, else the usual one.
int DefaultAnswer(const MessageRequest& request);
// The answer that Esc gives: Cancel when present, else No, else OK.
int EscapeAnswer(std::uint16_t buttons);
// The answer of one button bit.
int AnswerOfButton(std::uint16_t button);
// The window caption of a dialog type, UTF-8 ("警告", "錯誤", "訊息", "確認").
const char* DialogTypeCaption(int dialogType);

class UiPort {
 public:
  virtual ~UiPort() = default;
  // Shows a modal message and returns the answer.
  virtual int ShowMessage(const MessageRequest& request) = 0;
  // Reports progress of long work; returns false when the user asked to cancel.
  virtual bool Progress(std::int64_t done, std::int64_t total, const std::string& text) = 0;
  // Ends the progress display of the current work.
  virtual void ProgressDone() = 0;
};

// A port for running without a user: every message is written to standard
// error and answered with the default button; progress is never cancelled.
class HeadlessUiPort : public UiPort {
 public:
  int ShowMessage(const MessageRequest& request) override;
  bool Progress(std::int64_t done, std::int64_t total, const std::string& text) override;
  void ProgressDone() override;
};

// The installed port (a headless one until something else is installed).
UiPort& CurrentUiPort();
// The installed port itself, for a window that stands in front of it for a
// while and puts it back afterwards.
std::shared_ptr<UiPort> InstalledUiPort();
// Installs a port; nullptr returns to the headless port.
void InstallUiPort(std::shared_ptr<UiPort> port);

// Progress through the installed port; false when the user asked to cancel.
bool Progress(std::int64_t done, std::int64_t total, const std::string& big5Text);

}  // namespace vyr
