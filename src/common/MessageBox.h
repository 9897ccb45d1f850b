// The program's message box: every message shown to the user passes here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/interaction/UiPort.h"

namespace vyr {

// Shows a Big5 text (lines broken by CR LF) as a modal message of the given
// type and buttons through the installed port and returns the answer code.
int ShowMessageBox(const std::string& text, int dialogType = mtInformation, std::uint16_t buttons = mbOK,
                   int helpContext = 0);
// The same with another button than the usual one pressed by Enter: the safe
// choice of a question whose usual default would risk the user's work.
int ShowMessageBoxWithDefault(const std::string& text, int dialogType, std::uint16_t buttons,
                              std::uint16_t defaultButton);

// In mainland mode the text of a message is shown in simplified characters.
// The conversion (UTF-8 to UTF-8) is installed by the wording module; until
// then the text is shown as it is.
using MainlandConversion = std::function<std::string(std::string_view utf8)>;
void InstallMainlandConversion(MainlandConversion conversion);
std::string ToMainlandText(std::string_view utf8);

}  // namespace vyr
