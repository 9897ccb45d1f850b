/*
 * Chooses and runs the reader for a conversion table's type. CheckDTXOptions scans the table for
 * its type and PDF options, and ImportByDTXType branches on that type: some readers take the
 * source directly, while others get a scratch text file made from it first. The readers share the
 * caller's ImportContext, and those reached through hooks are looked up at each call.
 * ImportDataFileHeadless strings these steps together and publishes the context at the end.
 */
#include "exchange/import/dispatch/ImportDispatcher.h"

#include <optional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/text/CommentLines.h"
#include "exchange/import/convert/PdfToText.h"
#include "exchange/import/convert/WordFrames.h"
#include "exchange/import/convert/WordReader.h"
#include "exchange/import/dispatch/ScratchFile.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/linecode/LineCodeImport.h"
#include "exchange/import/pagetext/PageTextReader.h"
#include "exchange/import/readers/KReader.h"
#include "exchange/import/readers/NLReader.h"
#include "exchange/import/readers/TReader.h"
#include "formats/datafile/DroppedBodyRows.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/openfile/DataImportHooks.h"

namespace vyr {

using namespace literals;

template <>
HookSet<ImportReaderHooks>& HooksOf<ImportReaderHooks>() {
  // Built on the first call, so a hook can be installed during static initialisation whatever the
  // order of the source files.
  static HookSet<ImportReaderHooks> hooks;
  return hooks;
}

namespace {

// Compared with a zero-based index after that line has been tested, so index 30, the 31st line, is
// still looked at.
constexpr int kVxSearchLines = 30;
constexpr std::size_t kLongestRun = 28;

// A whole number of 0 or more, or a warning naming the keyword and the line.
void ReadPdfNumberOption(const std::string& line, std::size_t keywordSize, const char* name,
                         std::string& option) {
  const std::string value = Trim(std::string_view(line).substr(keywordSize));
  // A keyword without a value leaves the option as it was, without a warning.
  if (value.empty()) return;
  int number = 0;
  if (ReadDTXInteger(value, number) && number >= 0) {
    option = value;
    return;
  }
  ShowMessageBox(std::string(name) + " 必須是一個整數值 !\r\n"_b5 + line, mtWarning, mbOK);
}

// Runs of "-", "*" and "=" keep 28 characters; "---- ", "==== " and "**** "
// get the character of code 2 in place of their blank; "*@" becomes blanks.
std::string NormaliseRecordLine(std::string line) {
  for (char mark : {'-', '*', '='}) {
    // The count goes on past marks already blanked, so all beyond the 28th go: 30 dashes become 28
    // dashes and two blanks. The loop over the heads below then turns the first of these blanks
    // into the character of code 2.
    std::size_t run = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      run = line[i] == mark ? run + 1 : 0;
      if (run > kLongestRun) line[i] = ' ';
    }
  }
  for (const char* head : {"---- ", "==== ", "**** "}) {
    // Replacing the blank breaks the match, which is what ends this search; writing a blank back
    // would make it loop for ever.
    for (std::size_t at; (at = Big5Find(line, head)) != std::string::npos;) line[at + 4] = '\x02';
  }
  return Big5ReplaceAll(line, "*@", "  ");
}

bool RunSheetReader(ImportContext& context, const std::string& source, const std::string& dtx, int leadColumn,
                    bool quiet, const std::string& leadValue, const std::string& type, bool showMessages,
                    std::string& message) {
  const auto& read = HooksOf<ImportReaderHooks>().Installed().ReadSheet;
  if (read) return read(context, source, dtx, leadColumn, quiet, leadValue);
  message = UnknownImportTypeMessage(type, false);
  if (showMessages) ShowMessageBox(UnknownImportTypeMessage(type, true), mtError, mbOK);
  return false;
}

// The spreadsheet reader once, or once per sheet of a "::SHEET::" range
// until a sheet fails; the clear switches act on the first sheet only.
bool RunSheetLoop(ImportContext& context, const ImportRequest& request, const std::string& type,
                  std::string& message) {
  std::vector<std::string> lines;
  LoadTextLines(request.DtxFile, lines);
  StripCommentLines(lines);
  std::size_t sheetLine = lines.size();
  for (std::size_t i = 0; i < lines.size() && sheetLine == lines.size(); ++i)
    if (Big5UpperCase(lines[i].substr(0, 9)) == "::SHEET::") sheetLine = i;
  const SheetRange range =
      sheetLine < lines.size() ? ParseSheetRange(Trim(DTXValueFrom(lines[sheetLine], 10))) : SheetRange{};
  if (!range.IsRange)
    return RunSheetReader(context, request.Source, request.DtxFile, request.LeadIdColumn, false,
                          request.LeadIdValue, type, request.ShowMessages, message);
  // The loop switches off clearing after the first sheet, so the caller's switches are kept here
  // and put back before returning.
  const TableSwitches saved = context.Empty;
  bool ok = true, anyRead = false;
  for (int sheet = range.First; sheet <= range.Last; ++sheet) {
    // Each run gets a table with the range line replaced by a single sheet: for 2-4 the scratch
    // tables name sheets 2, 3 and 4 in turn.
    lines[sheetLine] = "::Sheet::" + std::to_string(sheet);
    ScratchFile table("SheetTable.DTX");
    if (table.Path().empty() || !SaveStringsWithPrompt(lines, table.Path())) {
      ok = false;
      break;
    }
    // Sheets after the first are read quietly, because an open range such as 1-N is expected to
    // end with a sheet that fails.
    ok = RunSheetReader(context, request.Source, table.Path(), request.LeadIdColumn, sheet > range.First,
                        request.LeadIdValue, type, request.ShowMessages, message);
    context.Empty.SetAll(false);
    if (!ok) break;
    anyRead = true;
  }
  context.Empty = saved;
  // One sheet read is enough for success: with 1-N and three sheets, the failure of sheet 4 ends
  // the loop and the result is true.
  return anyRead;
}

bool RunPageReader(ImportContext& context, const std::string& text, const std::string& dtx) {
  PageTextReader reader(context);
  reader.BeginReadText();
  // The result is held until EndReadText has run, so a read that returns false is ended like a
  // good one.
  const bool ok = reader.RunReadText(text, dtx);
  reader.EndReadText();
  return ok;
}

}  // namespace

std::string UnknownImportTypeMessage(const std::string& type, bool forBox) {
  return "目前系統沒有提供這種檔案的轉換 !"_b5 + (forBox ? "\r\n\r\n" : " ") + "目前使用的 ::Type:: 是 ["_b5 +
         type + "]。"_b5;
}

std::string FetchImportFileByFtp(const std::string& current) {
  const auto& fetch = HooksOf<ImportReaderHooks>().Installed().FetchByFtp;
  if (fetch) return fetch(current);
  ShowMessageBox("FTP 工具 (TFTPToolsFrm) 尚未建置。"_b5, mtInformation, mbOK);
  return {};
}

// Works from the top down and stops once the type is settled: PDF options count only below the
// ::TYPE:: line, and a type other than V or PDF ends the scan at once.
DtxOptions CheckDTXOptions(const std::string& dtxFile) {
  DtxOptions options;
  std::vector<std::string> lines;
  LoadTextLines(dtxFile, lines);
  StripCommentLines(lines);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    const std::string upper = Big5UpperCase(line);
    if (upper.starts_with("::TYPE::")) {
      options.Type = Trim(std::string_view(upper).substr(8));
      if (options.Type != "V" && options.Type != "PDF") break;
      continue;
    }
    if (options.Type == "V") {
      if (Trim(upper) == "<X501_IDHEADERSECTION>") {
        options.Type = "VX";
        break;
      }
      if (static_cast<int>(index) >= kVxSearchLines) break;
    } else if (options.Type == "PDF") {
      auto value = [&](std::string_view keyword) {
        return Trim(std::string_view(line).substr(keyword.size()));
      };
      if (upper.starts_with("::LINEHEIGHT::")) {
        ReadPdfNumberOption(line, 14, "::LineHeight::", options.LineHeight);
      } else if (upper.starts_with("::CHARWIDTH::")) {
        ReadPdfNumberOption(line, 13, "::CharWidth::", options.CharWidth);
      } else if (upper.starts_with("::ORIGIN::")) {
        ReadPdfNumberOption(line, 10, "::Origin::", options.Origin);
      } else if (upper.starts_with("::PDFMODE::")) {
        ReadPdfNumberOption(line, 11, "::PDFMode::", options.PDFMode);
      } else if (upper.starts_with("::PDFPASSWORD::")) {
        // Read as written: a PDF password is case-sensitive.
        const std::string password = value("::PDFPASSWORD::");
        if (!password.empty()) options.PDFPassword = password;
      } else if (upper.starts_with("::DTXFILE::")) {
        const std::string file = value("::DTXFILE::");
        if (file.empty()) continue;
        if (LocalFileExists(file))
          options.DTXFile = file;
        else
          ShowMessageBox("::DTXFILE:: 所指示的檔案不存在 !\r\n"_b5 + line, mtWarning, mbOK);
      }
    }
  }
  if (options.Type.empty()) options.Type = "N";
  return options;
}

// Gathers L texts in pending until another kind of line, or the end of the file, flushes them; a B
// line is written at once and is not joined with the L lines after it. Two L lines with the texts
// COTTON and SHIRTS give B, 18 blanks and COTTON SHIRTS.
bool JoinContinuedLines(const std::string& sourceFile, const std::string& targetFile) {
  std::vector<std::string> lines, out;
  LoadTextLines(sourceFile, lines);
  std::string pending;
  auto flush = [&]() {
    if (!pending.empty()) out.push_back(Trim(NormaliseRecordLine(pending)));
    pending.clear();
  };
  for (const std::string& line : lines) {
    // Lines under 20 bytes once trimmed are dropped whatever their first letter, and do not end a
    // run of L lines.
    if (Trim(line).size() < 20) continue;
    if (line.starts_with("B")) {
      flush();
      out.push_back(NormaliseRecordLine(line));
    } else if (line.starts_with("L")) {
      // The B and 18 blanks fill 19 columns, so the joined text starts in column 20.
      if (pending.empty()) pending = "B" + std::string(18, ' ');
      // The text of an L line begins at byte offset 23; a line that ends before it gives an empty
      // text, which adds one blank.
      std::string text = Trim(line.size() >= 24 ? std::string_view(line).substr(23) : std::string_view());
      if (text != "@") {
        // A short text ends with a blank, so the next one does not run into
        // it; a long one is a wrapped line and runs on.
        if (text.size() < 25) text += ' ';
        pending += text;
      }
    } else {
      flush();
      out.push_back(line);
    }
  }
  flush();
  return SaveStringsWithPrompt(out, targetFile);
}

SheetRange ParseSheetRange(const std::string& valueIn) {
  const std::string value = Trim(valueIn);
  SheetRange range;
  const std::size_t dash = value.find('-');
  if (dash == std::string::npos) return range;
  // The -1 used for a bad number fails the range test on either side: First must be at least 0 and
  // Last must exceed First. Thus 3-N gives 3 to 99999, while 4-4 and 5-2 are no range.
  range.First = DTXIntegerOr(value.substr(0, dash), -1);
  const std::string last = Trim(value.substr(dash + 1));
  range.Last = Big5UpperCase(last) == "N" ? 99999 : DTXIntegerOr(last, -1);
  range.IsRange = range.First >= 0 && range.First < range.Last;
  return range;
}

bool ImportByDTXType(ImportContext& context, const DtxOptions& options, const ImportRequest& request,
                     std::string& message) {
  const std::string& type = options.Type;
  const std::string& source = request.Source;
  const std::string& dtx = request.DtxFile;
  message.clear();
  if (type == "C" || type == "CL") return RunSheetLoop(context, request, type, message);
  if (type == "K") {
    KReader reader(context);
    reader.BeginReadK();
    reader.RunReadK(source, dtx);
    reader.EndReadK();
    return true;
  }
  if (type == "T") {
    TReader reader(context);
    reader.BeginReadT();
    reader.RunReadT(source, dtx);
    reader.EndReadT();
    return true;
  }
  if (type == "NL" || type == "N" || type == "L" || type == "M") {
    // Set for all four types, so that a context used earlier for an M table does not stay in that
    // mode.
    context.MMode = type == "M";
    std::string readFrom = source;
    // Declared outside the NL branch because the scratch file is deleted with this object, and the
    // reader below still has to open it.
    std::optional<ScratchFile> joined;
    if (type == "NL") {
      joined.emplace("temp" + NameOfPath(source));
      if (joined->Path().empty() || !JoinContinuedLines(source, joined->Path())) {
        message = "無法建立暫存檔 !"_b5;
        return false;
      }
      readFrom = joined->Path();
    }
    NLReader reader(context);
    reader.BeginReadNL();
    reader.RunReadNL(readFrom, dtx);
    reader.EndReadNL();
    return true;
  }
  if (type == "TEXTLIST") {
    LineCodeImport import(context);
    import.ResetLineCodeImport();
    import.ImportLineCodeFile(source, dtx);
    import.FreeLineCodeImport();
    return true;
  }
  if (type == "V" || type == "VX") {
    // Without an installed reader this branch falls through to the unknown-type message at the
    // end.
    const auto& read = HooksOf<ImportReaderHooks>().Installed().ReadXmlTree;
    if (read) return read(context, source, dtx, request.ShowMessages);
  } else if (type == "X" || type == "XX") {
    return RunPageReader(context, source, dtx);
  } else if (type == "PDF") {
    ScratchFile text("temp" + RemoveFileExt(NameOfPath(source)) + ".TXT");
    PdfConvertRequest pdf;
    pdf.Source = source;
    pdf.TextFile = text.Path();
    // This is the table named by ::DTXFILE::, used for the conversion; the page reader below gets
    // the request's own table.
    pdf.DtxFile = options.DTXFile;
    pdf.Password = options.PDFPassword;
    pdf.TopLeftOrigin = options.Origin == "1";
    pdf.Fine = options.PDFMode == "1";
    pdf.CharWidth = options.CharWidth;
    pdf.LineHeight = options.LineHeight;
    pdf.BuiltIn = true;
    if (text.Path().empty() || !ConvertPDFHeadless(pdf, message)) {
      if (request.ShowMessages && !message.empty()) ShowMessageBox(message, mtWarning, mbOK);
      return false;
    }
    // The scratch text is deleted when this branch is left, after the reader has finished with it.
    return RunPageReader(context, text.Path(), dtx);
  } else if (type == "R") {
    ScratchFile text(RemoveFileExt(NameOfPath(source)) + ".VYRTempText");
    WordFramesRequest word;
    word.Source = source;
    word.TextFile = text.Path();
    word.DtxFile = dtx;
    if (text.Path().empty() || !ConvertWordFramesHeadless(word, message)) {
      if (request.ShowMessages && !message.empty()) ShowMessageBox(message, mtError, mbOK);
      return false;
    }
    return RunPageReader(context, text.Path(), dtx);
  } else if (type == "WT" || type == "WX" || type == "WB") {
    const int mode = type == "WT" ? 0 : type == "WB" ? 1 : 2;
    return RunReadWord(context, source, dtx, mode, request.ShowMessages, message);
  }
  message = UnknownImportTypeMessage(type, false);
  if (request.ShowMessages) ShowMessageBox(UnknownImportTypeMessage(type, true), mtError, mbOK);
  return false;
}

void ListRowsTheImportDrops(ImportContext& context, bool showMessages) {
  const std::vector<datafile::DroppedBodyRow> rows = datafile::ListRowsTheSaveDrops(context.WorkFolder);
  // Cleared first, so the list holds only the rows found by this call; an entry reads like
  // Item:12.
  context.DroppedRows.clear();
  for (const datafile::DroppedBodyRow& row : rows)
    context.DroppedRows.push_back(row.TableName + ":" + row.Item);
  if (rows.empty() || !showMessages) return;
  ShowMessageBox("下列各行除了項次以外沒有其他資料，資料檔不會保留它們：\r\n\r\n"_b5 +
                     datafile::DroppedBodyRowsText(rows) + "\r\n請檢查轉換表的設定與來源檔。"_b5,
                 mtWarning, mbOK);
}

bool ImportDataFileHeadless(const std::string& source, std::string& message, bool showMessages,
                            const std::string& leadIdValue, int leadIdColumn) {
  const std::string dtx = Global.TransferFilePath;
  if (dtx.empty() || !LocalFileExists(dtx)) return false;
  ImportContext context = HeadlessImportContext(Global.WorkDataPath);
  // The file opener splitting a text source of many declarations runs this
  // once per record: a chained pair takes only that record's lines of its
  // source (by the record's lead id or its first line).
  context.Splitting = Global.MultiFileLineMode;
  context.SplitLeadId = Global.MultiFileKey;
  context.SplitStartLine = Global.MultiFileGroupStart;
  const DtxOptions options = CheckDTXOptions(dtx);
  ImportRequest request;
  request.Source = source;
  request.DtxFile = dtx;
  request.ShowMessages = showMessages;
  request.LeadIdValue = leadIdValue;
  request.LeadIdColumn = leadIdColumn;
  const bool ok = ImportByDTXType(context, options, request, message);
  // Dropped rows are listed only after a successful import, and before publishing; the context is
  // published in both cases.
  if (ok) ListRowsTheImportDrops(context, showMessages);
  PublishImportResult(context);
  return ok;
}

void InstallImportDispatcher() {
  // The hook passes its arguments in another order than the function takes them: the key column
  // comes third here and last there.
  InstallHook(&DataImportHooks::ImportDataFileHeadless,
              [](const std::string& source, std::string& text, int keyColumn, const std::string& groupKey,
                 bool showMessages) {
                return ImportDataFileHeadless(source, text, showMessages, groupKey, keyColumn);
              });
}

}  // namespace vyr
