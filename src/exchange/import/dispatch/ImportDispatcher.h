// The import dispatcher: a conversion table's ::Type:: chooses the reader
// that turns a source file into the working tables of the data file being
// built (text readers, page-layout reader, line-code import, converters of
// PDF and Word documents, spreadsheets and XML trees through hooks).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"
#include "exchange/import/dtx/ImportContext.h"

namespace vyr {

// What CheckDTXOptions finds in a conversion table.
struct DtxOptions {
  std::string Type;
  // The PDF options: a conversion table of its own, the document's password
  // (as written: passwords are case-sensitive), line height, character width,
  // origin ("1": top left) and mode ("1": fine).
  std::string DTXFile, PDFPassword, LineHeight, CharWidth = "6", Origin = "0", PDFMode = "0";
};

// The type of the table ("N" when it names none) and, for PDF, its options.
// A "V" table holding "<X501_IDHEADERSECTION>" within its first 31 lines is
// "VX". A PDF option that is no whole number, or a DTXFILE that does not
// exist, is warned about and keeps its value.
DtxOptions CheckDTXOptions(const std::string& dtxFile);

// Rewrites a record file of "B" lines and "L" continuation lines: each run of
// "L" lines becomes one "B" line of its own. False when the target cannot be
// written (the source unread gives an empty target).
bool JoinContinuedLines(const std::string& sourceFile, const std::string& targetFile);

// A "::SHEET::" value: a range "first-last" ("N" for the last: every sheet to
// the first that fails); anything else (one sheet, an empty or reversed
// range) is no range.
struct SheetRange {
  bool IsRange = false;
  int First = -1;
  int Last = -1;
};
SheetRange ParseSheetRange(const std::string& value);

// The readers this module does not hold; each not installed fails with the
// message of a type the system does not convert.
struct ImportReaderHooks {
  // The spreadsheet and CSV reader (C, CL): one run of a source with a
  // conversion table; the lead-id column (-1 none) and value keep only the
  // rows of one declaration; quiet shows no message on failure.
  std::function<bool(ImportContext& context, const std::string& source, const std::string& dtxFile,
                     int leadIdColumn, bool quiet, const std::string& leadIdValue)>
      ReadSheet;
  // The same reader over a CSV file the Word converter made (WX): the
  // conversion table's keywords and rules only, its NEXT block left to the
  // caller; keepFile gives the table's ::TEMPFILE:: name (empty for none).
  std::function<bool(ImportContext& context, const std::string& csvFile, const std::string& dtxFile,
                     std::string& keepFile)>
      ReadConvertedCsv;
  // The XML-tree import (V, VX).
  std::function<bool(ImportContext& context, const std::string& source, const std::string& dtxFile,
                     bool showMessages)>
      ReadXmlTree;
  // The FTP tools of the import window: fetches a file and gives its name
  // (empty when none was fetched).
  std::function<std::string(const std::string& current)> FetchByFtp;
};

// The FTP tools' fetch; not installed: says the tools are not built and
// gives no file.
std::string FetchImportFileByFtp(const std::string& current);
template <>
HookSet<ImportReaderHooks>& HooksOf<ImportReaderHooks>();

// The message of a type the system does not convert, as shown and as given
// back in one line.
std::string UnknownImportTypeMessage(const std::string& type, bool forBox);

struct ImportRequest {
  std::string Source;
  std::string DtxFile;
  bool ShowMessages = true;
  std::string LeadIdValue;
  int LeadIdColumn = -1;
};

// Runs the reader of the options' type on the source. False with the reason
// in message when the type is unknown or a conversion fails (nothing is
// imported then).
bool ImportByDTXType(ImportContext& context, const DtxOptions& options, const ImportRequest& request,
                     std::string& message);

// Ends an import: the rows that saving the data file will drop (those that
// hold nothing but an item number at a table's end) go into the context's
// DroppedRows and, with showMessages, a warning names them and says why.
void ListRowsTheImportDrops(ImportContext& context, bool showMessages);

// The import without the form: every kind imported, none emptied, through
// the current conversion table (Global.TransferFilePath). False, nothing
// imported, when that table does not exist. The user's remembered table and
// source folder stay as they are. The new data file's name and rename choice
// are handed to the file opener.
bool ImportDataFileHeadless(const std::string& source, std::string& message, bool showMessages,
                            const std::string& leadIdValue, int leadIdColumn);

// Installs ImportDataFileHeadless as the file opener's headless import.
void InstallImportDispatcher();

}  // namespace vyr
