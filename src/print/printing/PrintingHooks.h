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
#include "print/preview/PreviewPage.h"
#include "print/printing/PageExport.h"

namespace vyr {

// What the printer-font print dialog hands back on OK.
struct PrinterFontChoice {
  int Copies = 1;
  int Model = 0;  // 0 普美, 1 富士通 DL, 2 EPSON
  std::string Port = "LPT1:";
  int FirstPage = 1, LastPage = 1;
};

// One Word or Excel file written from the preview: the kind (2-5 Word, 6-7
// Excel), the file, and the parts in the order they go into it, each a form
// of a data file with its range of pages.
struct OfficeExportJob {
  struct Part {
    int Form = 0, DataFile = 0, FromPage = 1, ToPage = 1, PageCount = 1;
  };
  int Kind = 0;
  std::string FileName;
  std::vector<Part> Parts;
  std::function<bool(const Part& part, int page, ShownPage& shown)> LoadPage;
  FontCellMeasure Measure;
  bool DropChinese = false, ChineseAsBlanks = false;
  // The Excel kinds: the form line of the part, the caller's form table (CB20
  // or CB20L) in its folder, and the data file's work folder.
  std::string FormRef, SourceFormFolder, SourceFormTable = "CB20", WorkFolder;
  // The status line; true once the user asked to stop.
  std::function<bool(const std::string& status)> Status;
  // The status panel's width in bytes, for the progress row of ">".
  int ProgressWidth = 80;
  // The 150-dpi Word kind: the page folder for the pictures' work copies and
  // the front end's resampler of a picture file to a resolution.
  std::string PageFolder;
  std::function<void(const std::string& source, const std::string& target, int dpi)> ResamplePicture;
  // Set by the writer: the file as written (a Word name gains ".DOC").
  std::string WrittenFile;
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
  // The Word and Excel writers of composed pages; true when written. Until
  // installed these kinds are not written and the user is told.
  std::function<bool(OfficeExportJob& job)> ExportPagesToOffice;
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
