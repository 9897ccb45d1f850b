/*
 * Keeps the one installed open dialog and asks it, or answers as cancelled when there is none. It
 * also builds the refusal text for a path with characters that Big5 lacks.
 */
#include "common/OpenDialog.h"

#include <cstdio>
#include <utility>

#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

OpenDialogHook& InstalledOpenDialog() {
  static OpenDialogHook dialog;
  return dialog;
}

}  // namespace

void InstallOpenDialog(OpenDialogHook dialog) { InstalledOpenDialog() = std::move(dialog); }

OpenDialogAnswer ShowOpenDialog(const OpenDialogRequest& request) {
  const OpenDialogHook& dialog = InstalledOpenDialog();
  if (dialog) return dialog(request);
  OpenDialogAnswer cancelled;
  // Path stays empty, which means cancelled, while the filter entry asked for is handed back.
  cancelled.FilterIndex = request.FilterIndex;
  return cancelled;
}

std::string PathOutsideBig5Text(std::string_view utf8Path) {
  const std::u32string missing = CodePointsOutsideBig5(utf8Path);
  if (missing.empty()) return {};
  std::string names;
  for (char32_t cp : missing) {
    // The longest code, "U+10FFFF", takes 9 bytes with its closing zero.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
    names += (names.empty() ? "" : " ") + std::string(code);
  }
  using namespace literals;
  return LocalizeWording("檔名或資料夾名稱中有 Big5 沒有的字元："_b5) + names + "\r\n\r\n" +
         LocalizeWording("請改用其他名稱。"_b5);
}

}  // namespace vyr
