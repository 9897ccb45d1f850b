// The dialogs of other subsystems that printing of composed pages calls:
// the printer-font print dialog, the connection window shown while a
// printer-font job reaches its port, and the layout adjuster told that the
// preview closed. Each is installed on its own; until then the defaults
// below stand.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"

namespace vyr {

// What the printer-font print dialog hands back on OK.
struct PrinterFontChoice {
  int Copies = 1;
  int Model = 0;  // 0 普美, 1 富士通 DL, 2 EPSON
  std::string Port = "LPT1:";
  int FirstPage = 1, LastPage = 1;
};

struct PrintingHooks {
  // The printer-font dialog: its caption, the layout mode (0 single job, 1
  // batch, 2 settings only) and the page count; true on OK with the choice
  // filled. The default answers Cancel.
  std::function<bool(const std::string& caption, int layoutMode, int pageCount, PrinterFontChoice& choice)>
      ChoosePrinterFonts;
  // The connection window ("檢查印表機連線"): shown before the first bytes go,
  // closed after. The default shows nothing.
  std::function<void(bool show)> ShowConnectionWindow;
  // The layout adjuster that opened the preview beside itself learns that it
  // closed. The default does nothing.
  std::function<void()> PreviewClosed;
  // The Word and Excel writers of composed pages: kind 2 to 7, the file and
  // the form's pages from..to; true when written. Until installed these
  // kinds are not written and the user is told.
  std::function<bool(int kind, const std::string& fileName, int form, int fromPage, int toPage)>
      ExportPagesToOffice;
  // The mail and FTP dialog offered the files an output wrote. The default
  // offers nothing.
  std::function<void(const std::vector<std::string>& files)> MailOutputFiles;
  // The XML message of the printed form written by the rule's conversion
  // table and sent to its FTP server; true only when it was sent, with the
  // XML file's base name. The default sends nothing (so no PDF copy
  // follows under an XML rule).
  std::function<bool(const std::string& rule, const std::string& formRef, std::string& baseName)>
      SendXmlFileToFtp;
  // The data export of a fixed export code into a file (the "SO" forms'
  // text export after printing). The default writes nothing.
  std::function<void(const std::string& code, const std::string& fileName)> ExportByCode;
};
template <>
HookSet<PrintingHooks>& HooksOf<PrintingHooks>();

}  // namespace vyr
