/*
 * Builds a message request from a Big5 text and hands it to the current UI port, whose answer code
 * goes back to the caller. Both ways of asking share RequestOf, so they treat the text alike.
 */
#include "common/MessageBox.h"

#include "common/Global.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

// Built on first use, so a conversion can be installed during start-up whatever the order in which
// source files are initialised.
MainlandConversion& InstalledConversion() {
  static MainlandConversion conversion;
  return conversion;
}

}  // namespace

void InstallMainlandConversion(MainlandConversion conversion) {
  InstalledConversion() = std::move(conversion);
}

std::string ToMainlandText(std::string_view utf8) {
  const MainlandConversion& conversion = InstalledConversion();
  // Calling an empty std::function throws, hence the test.
  return conversion ? conversion(utf8) : std::string(utf8);
}

namespace {

MessageRequest RequestOf(const std::string& text, int dialogType, std::uint16_t buttons) {
  MessageRequest request;
  request.Text = Big5ToUtf8(text);
  // The conversion takes UTF-8, so it has to come after the Big5 decoding.
  if (IsMainlandMode()) request.Text = ToMainlandText(request.Text);
  request.DialogType = dialogType;
  request.Buttons = buttons;
  return request;
}

}  // namespace

int ShowMessageBoxWithDefault(const std::string& text, int dialogType, std::uint16_t buttons,
                              std::uint16_t defaultButton) {
  MessageRequest request = RequestOf(text, dialogType, buttons);
  request.DefaultButton = defaultButton;
  return CurrentUiPort().ShowMessage(request);
}

int ShowMessageBox(const std::string& text, int dialogType, std::uint16_t buttons, int helpContext) {
  MessageRequest request = RequestOf(text, dialogType, buttons);
  request.HelpContext = helpContext;
  return CurrentUiPort().ShowMessage(request);
}

}  // namespace vyr
