/*
 * Holds the installed UI port and the rules that choose an answer when nobody can click. Until
 * another port is installed, HeadlessUiPort writes each message to standard error and returns its
 * default answer, and its progress calls return true. Installing null brings a headless port back,
 * so there is one to call at any time.
 */
#include "platform/interaction/UiPort.h"

#include <iostream>

#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

std::shared_ptr<UiPort>& InstalledPort() {
  static std::shared_ptr<UiPort> port = std::make_shared<HeadlessUiPort>();
  return port;
}

}  // namespace

int AnswerOfButton(std::uint16_t button) {
  switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    default: return mrNone;
  }
}

int DefaultAnswer(std::uint16_t buttons) {
  if (buttons & mbOK) return mrOk;
  if (buttons & mbYes) return mrYes;
  // Tries the other buttons from the lowest bit up, passing over bits without an answer. The
  // 16-bit cast turns the shift past the top bit into 0, which ends the loop.
  for (std::uint16_t bit = 1; bit != 0; bit = static_cast<std::uint16_t>(bit << 1)) {
    if ((buttons & bit) && AnswerOfButton(bit) != mrNone) return AnswerOfButton(bit);
  }
  return mrOk;
}

int DefaultAnswer(const MessageRequest& request) {
  // The requested default counts only when it is among the buttons shown; otherwise OK, then Yes,
  // is preferred.
  if (request.Buttons & request.DefaultButton) return AnswerOfButton(request.DefaultButton);
  return DefaultAnswer(request.Buttons);
}

int EscapeAnswer(std::uint16_t buttons) {
  if (buttons & mbCancel) return mrCancel;
  if (buttons & mbNo) return mrNo;
  return mrOk;
}

const char* DialogTypeCaption(int dialogType) {
  switch (dialogType) {
    case mtWarning: return "警告";
    case mtError: return "錯誤";
    case mtConfirmation: return "確認";
    default: return "訊息";
  }
}

int HeadlessUiPort::ShowMessage(const MessageRequest& request) {
  const int answer = DefaultAnswer(request);
  std::cerr << DialogTypeCaption(request.DialogType) << ": " << request.Text << '\n';
  return answer;
}

bool HeadlessUiPort::Progress(std::int64_t, std::int64_t, const std::string&) { return true; }

void HeadlessUiPort::ProgressDone() {}

UiPort& CurrentUiPort() { return *InstalledPort(); }

// Shared ownership lets a caller keep this port alive and put it back after installing another.
std::shared_ptr<UiPort> InstalledUiPort() { return InstalledPort(); }

void InstallUiPort(std::shared_ptr<UiPort> port) {
  InstalledPort() = port ? std::move(port) : std::make_shared<HeadlessUiPort>();
}

bool Progress(std::int64_t done, std::int64_t total, const std::string& big5Text) {
  // Callers pass Big5, while the port receives the text as UTF-8.
  return CurrentUiPort().Progress(done, total, Big5ToUtf8(big5Text));
}

}  // namespace vyr
