/*
 * Translates between the print dialog's list positions and the port names and speeds behind them,
 * and turns the confirmed entries into a job choice. Confirming also writes the running settings,
 * so it has effects beyond the value it returns.
 */
#include "print/dialogs/PrinterFontSettings.h"

#include <charconv>
#include <utility>

#include "platform/text/Trim.h"
#include "shell/settings/SettingsAccess.h"

namespace vyr {

namespace {

// The whole trimmed text must parse: " 12 " gives 12, while "3a", an empty text and a number too
// large for int give 1.
int WholeOrOne(const std::string& text) {
  const std::string trimmed = Trim(text);
  int value = 0;
  const char* end = trimmed.data() + trimmed.size();
  const auto [stop, error] = std::from_chars(trimmed.data(), end, value);
  return trimmed.empty() || error != std::errc() || stop != end ? 1 : value;
}

}  // namespace

int PrinterFontPortIndex(const std::string& port) {
  for (int i = 0; i < 6; ++i)
    if (port == kPrinterFontPorts[i]) return i;
  return 0;
}

int PrinterFontBaudIndex(int rate) {
  for (int i = 0; i < 4; ++i)
    if (rate == kPrinterFontBaudRates[i]) return i;
  return 3;
}

PrinterFontChoice ConfirmPrinterFontChoice(const PrinterFontEntries& entries, int pageCount) {
  PrinterFontChoice choice;
  choice.Copies = WholeOrOne(entries.Copies);
  choice.Model = entries.Model;
  choice.Port = kPrinterFontPorts[entries.PortIndex >= 0 && entries.PortIndex < 6 ? entries.PortIndex : 0];
  if (entries.PageRange) {
    choice.FirstPage = WholeOrOne(entries.FromPage);
    choice.LastPage = WholeOrOne(entries.ToPage);
  } else {
    choice.FirstPage = 1;
    choice.LastPage = pageCount;
  }
  if (choice.LastPage < choice.FirstPage) std::swap(choice.FirstPage, choice.LastPage);
  SetSettingSwitchOf("ToWait", entries.Pause);
  SetSettingNumberOf("PrinterModel", entries.Model);
  SetSettingNumberOf(
      "ComBaudRate",
      kPrinterFontBaudRates[entries.BaudIndex >= 0 && entries.BaudIndex < 4 ? entries.BaudIndex : 3]);
  // Model counts from 0 but the stored shifts are numbered from 1: model 0 copies RealVAdjust1 and
  // RealHAdjust1 over the unnumbered pair.
  const std::string set = std::to_string(entries.Model + 1);
  SetSettingNumberOf("RealVAdjust", SettingNumberOf("RealVAdjust" + set));
  SetSettingNumberOf("RealHAdjust", SettingNumberOf("RealHAdjust" + set));
  return choice;
}

}  // namespace vyr
