/*
 * Turns the texts typed into the small dialogs into numbers, or into the message for the first
 * text refused. The number readers trim before they parse, and the dialog's mode or series is
 * stored only after its checks have passed. The functions keep no state between calls, apart from
 * the note written to the system settings.
 */
#include "editors/bodytools/SmallDialogChecks.h"

#include <cstdint>

#include "common/system/SettingsFiles.h"
#include "common/text/NumberTexts.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// A quantity as typed: a plain number, thousands commas allowed.
bool ReadDialogQuantity(const std::string& text, double& value) {
  // Commas are dropped wherever they stand: "1,234.5" reads as 1234.5 and "12,34" as 1234. A text
  // of commas alone ends up empty and is refused.
  std::string plain;
  for (const char c : Trim(text))
    if (c != ',') plain += c;
  return !plain.empty() && TryTextToFloat(plain, value);
}

}  // namespace

std::string TakePerCartonQuantity(PerCartonQuantityDialog& dialog, int mode, const std::string& totalText,
                                  const std::string& perCartonText) {
  if (mode == 1 && !ReadDialogQuantity(totalText, dialog.Subtotal)) return "小計數量錯誤 !"_b5;
  if (mode == 2 && !ReadDialogQuantity(perCartonText, dialog.PerCarton)) return "單箱數量錯誤 !"_b5;
  dialog.Mode = mode;
  if (dialog.AbbreviatedNote) WriteSystemINI("System", "SmallNote", dialog.NoteText);
  return {};
}

std::string TakeCartonSeries(SetCartonDialog& dialog, const CartonSeriesTexts& texts, int& badField) {
  static const char* const kMessages[] = {"起始數值錯誤 !", "截止數值錯誤 !", "間隔數值錯誤 !"};
  const std::string* numbers[] = {&texts.Start, &texts.End, &texts.Step};
  int* targets[] = {&dialog.Start, &dialog.End, &dialog.Step};
  // The numbers wait here until all three have passed, so a bad step does not leave a new start
  // and end in the dialog.
  int values[3] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    std::int64_t value = 0;
    const std::string typed = Trim(*numbers[i]);
    // The range is tested before narrowing: 3000000000 parses as a 64-bit number but does not fit
    // the dialog's int.
    if (typed.empty() || !TryTextToInt(typed, value) || value < INT32_MIN || value > INT32_MAX) {
      badField = i;
      return Utf8ToBig5(kMessages[i]);
    }
    values[i] = static_cast<int>(value);
  }
  for (int i = 0; i < 3; ++i) *targets[i] = values[i];
  dialog.Prefix = Trim(texts.Prefix);
  dialog.Suffix = Trim(texts.Suffix);
  badField = -1;
  return {};
}

std::string ReadGoodsTaxRate(const std::string& text, double& rate) {
  const std::string typed = Trim(text);
  double value = 0;
  // An empty text skips the parse and leaves value at 0. On refusal the caller's rate stays as it
  // was.
  if (!typed.empty() && (!TryTextToFloat(typed, value) || value < 0)) return "貨物稅稅率錯誤 !"_b5;
  rate = value;
  return {};
}

}  // namespace vyr
