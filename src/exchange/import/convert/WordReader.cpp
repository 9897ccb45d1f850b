/*
 * Turns a document into a scratch text or CSV file and hands that file to the reader that imports
 * it under a conversion table. The tab-stop layout goes to the frame converter, a source that is
 * not .doc, .docx or .rtf is decoded as plain text, and the rest is read through a .docx. The mode
 * picks both the shape of the lines and the reader. RunReadWord repeats this for each pair of the
 * chain, with the settings it took once from the first table.
 */
#include "exchange/import/convert/WordReader.h"

#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/files/TextFiles.h"
#include "common/text/CommentLines.h"
#include "exchange/import/convert/WordDocument.h"
#include "exchange/import/convert/WordFrames.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/dispatch/ScratchFile.h"
#include "exchange/import/dtx/DtxChain.h"
#include "exchange/import/dtx/SourceLoading.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/pagetext/PageTextReader.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b", while plain or empty text stays bare.
std::string CsvField(const std::string& text) {
  const bool quote = text.find_first_of(",\"\r\n") != std::string::npos;
  return quote ? "\"" + Big5ReplaceAll(text, "\"", "\"\"") + "\"" : text;
}

// The whole trimmed text must be a number: "4.87" is taken, but "4.87MM" stops stod early and
// gives the fallback. Empty or out-of-range text makes stod throw, with the same result.
double MillimetresOr(const std::string& text, double fallback) {
  try {
    std::size_t used = 0;
    const double value = std::stod(Trim(text), &used);
    return used == Trim(text).size() ? value : fallback;
  } catch (const std::exception&) {
    return fallback;
  }
}

// The document converted into the text or CSV file of the mode.
bool ConvertWordDocument(const std::string& source, const std::string& target, int mode,
                         const WordReaderSettings& settings, std::string& message) {
  // Tested before the extension, so with tab stops on every mode 0 source goes to the frame
  // converter.
  if (mode == 0 && settings.TabStops) {
    WordFramesRequest request;
    request.Source = source;
    request.TextFile = target;
    request.TabStops = true;
    request.LineHeightMm = settings.LineMm;
    request.CharWidthMm = settings.CharMm;
    return ConvertWordFramesHeadless(request, message);
  }
  // A document that is not Word's own is text, read in the table's code page.
  const std::string ext = Big5UpperCase(ExtractFileExt(source));
  if (ext != ".DOC" && ext != ".DOCX" && ext != ".RTF") {
    std::string bytes;
    if (!ReadWholeFile(source, bytes)) {
      message = "開啟 "_b5 + source + " WORD 檔失敗！"_b5;
      return false;
    }
    std::vector<std::string> lines = WordTextSourceLines(bytes, settings.CodePage);
    // Each text line becomes one CSV field, so a line such as a,b is quoted and stays in one
    // column.
    if (mode == 2)
      for (std::string& line : lines) line = CsvField(line);
    return SaveStringsWithPrompt(lines, target);
  }
  ScratchFolder folder;
  std::string docx;
  WordDocumentText document;
  if (folder.Path().empty() || !WordFileAsDocx(source, folder.Path(), docx, message) ||
      !ReadDocx(docx, document, message))
    return false;
  return SaveStringsWithPrompt(WordDocumentLines(document, mode), target);
}

}  // namespace

WordReaderSettings ReadWordOptions(const std::vector<std::string>& dtxLines) {
  WordReaderSettings settings;
  for (const std::string& line : dtxLines) {
    // Upper-casing lets the keywords and YES or NO be written in either case.
    const std::string test = Big5UpperCase(Trim(line + "  "));
    if (test.starts_with("::HASTABS::")) {
      // The keyword is 11 characters long and the value must follow it at once: a blank after
      // "::HASTABS::" leaves the setting unchanged. A later line overrides an earlier one.
      if (test.compare(11, 2, "NO") == 0) settings.TabStops = false;
      if (test.compare(11, 3, "YES") == 0) settings.TabStops = true;
    } else if (test.starts_with("::LINEMM::")) {
      // A text that is no number keeps the value reached so far, at first the default of 4.87.
      settings.LineMm = MillimetresOr(test.substr(10), settings.LineMm);
    } else if (test.starts_with("::CHARMM::")) {
      settings.CharMm = MillimetresOr(test.substr(10), settings.CharMm);
    }
  }
  return settings;
}

int ReadWordEncoding(const std::vector<std::string>& dtxLines) {
  for (const std::string& line : dtxLines) {
    const std::string test = Big5UpperCase(Trim(line + "  "));
    if (!test.starts_with("::MSOENCODE::")) continue;
    // Index 13 is the character just after the keyword. When nothing follows, it is the string's
    // closing null, which falls to the default.
    switch (test[13]) {
      case '1': return 65001;
      case '2': return 1201;
      case '3': return 1200;
      default: return 950;
    }
  }
  return 950;
}

std::vector<std::string> WordTextSourceLines(const std::string& bytes, int codePage) {
  std::string big5 = bytes;
  if (codePage == 65001) {
    big5 = Utf8ToBig5(bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes);
  } else if (codePage == 1200 || codePage == 1201) {
    std::u16string wide;
    // Takes the bytes in pairs; an odd last byte is left out.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
      // The bytes 41 00 give U+0041 under 1200, and 00 41 gives the same under 1201.
      wide.push_back(static_cast<char16_t>(codePage == 1200 ? a | b << 8 : a << 8 | b));
    }
    // Removed after decoding, so one test serves both byte orders.
    if (!wide.empty() && wide.front() == u'\uFEFF') wide.erase(0, 1);
    big5 = Utf16ToBig5(wide);
  }
  return SplitTextLines(big5);
}

std::vector<std::string> WordDocumentLines(const WordDocumentText& document, int mode) {
  std::vector<std::string> lines;
  if (mode == 1) return document.TabbedLines;
  if (mode == 2) {
    for (const std::vector<std::string>& row : document.Rows) {
      std::string line;
      // The comma goes before every field but the first: the cells a and b,c give a,"b,c".
      for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "," : "") + CsvField(row[i]);
      lines.push_back(line);
    }
    return lines;
  }
  for (const WordParagraph& paragraph : document.Paragraphs)
    if (!paragraph.Positioned) lines.push_back(paragraph.Text);
  return lines;
}

bool RunReadWord(ImportContext& context, const std::string& sourceIn, const std::string& dtxIn, int mode,
                 bool showMessages, std::string& message) {
  // A missing table ends the call with message untouched and no box shown.
  if (!LocalFileExists(dtxIn)) return false;
  std::vector<std::string> lines;
  LoadTextLines(dtxIn, lines);
  StripCommentLines(lines);
  WordReaderSettings settings = ReadWordOptions(lines);
  settings.CodePage = ReadWordEncoding(lines);
  std::string source = sourceIn, dtx = dtxIn;
  context.PairsRun.clear();
  bool ok = true;
  do {
    // Made anew for each pair: order.doc gives ###order.csv in mode 2, otherwise ###order.tmp.
    ScratchFile text("###" + RemoveFileExt(NameOfPath(source)) + (mode == 2 ? ".csv" : ".tmp"));
    if (text.Path().empty() || !ConvertWordDocument(source, text.Path(), mode, settings, message)) {
      if (showMessages) ShowMessageBox(message, mtError, mbOK);
      ok = false;
      // Leaving by break skips the loop condition, so the chain is not followed further, yet the
      // dropped rows are still looked up below.
      break;
    }
    if (mode == 2) {
      const auto& read = HooksOf<ImportReaderHooks>().Installed().ReadConvertedCsv;
      if (!read) {
        message = UnknownImportTypeMessage("WX", false);
        if (showMessages) ShowMessageBox(UnknownImportTypeMessage("WX", true), mtError, mbOK);
        ok = false;
        break;
      }
      std::string keepFile;
      read(context, text.Path(), dtx, keepFile);
      // The table may keep the converted text: beside the document, unless
      // it names a folder of its own.
      if (!keepFile.empty()) {
        std::string bytes;
        // Copied from the scratch file while it is still in scope, before this round ends.
        if (ReadWholeFile(text.Path(), bytes)) WriteFileAtomically(BesideSource(keepFile, source), bytes);
      }
    } else {
      PageTextReader reader(context);
      reader.BeginReadText();
      reader.ReadTextFileByDTX(text.Path(), dtx);
      reader.EndReadText();
    }
  } while (ReadDTXHeader(context, source, dtx));
  context.DroppedRows = FindRowsTheSaveDrops(context.WorkFolder);
  return ok;
}

}  // namespace vyr
