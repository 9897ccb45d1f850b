/*
 * Builds one XML message in memory from a template and the working tables, checks it, and saves it
 * only when the checks let it through. The run record from XmlRun() carries the rules, open
 * tables, output lines and error lists from step to step: BeginDTXXMLWrite resets it,
 * WriteDTXXMLFile fills it, EndDTXXMLWrite lets the tables, tree and lines go. Within a write, the
 * tables are opened, the template loaded, the body copies prepared and the header rules read
 * before the node tree is walked. The report is built after the walk and decides between saving,
 * asking and refusing.
 */
#include "formats/xmlmessage/XmlMessageWriter.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/db/BodyRowCleanup.h"
#include "common/db/TableCopies.h"
#include "common/db/WorkTableHelpers.h"
#include "common/files/TextFiles.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/messages/XNoMapFields.h"
#include "formats/xmlmessage/XmlNodeWriter.h"
#include "formats/xmlmessage/XmlTemplateReader.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/interaction/BusyCursor.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

const std::string kDashLine = std::string(65, '-') + "  ";
// %1 stands for the mark column in both conditions. They are joined with "and", so a row marked
// either T or S drops out.
const std::string kTotalOrSubtotalFilter = "([%1] <> 'T') and ([%1] <> 'S')";

std::string RowMarkFilter(const std::string& column) {
  return Big5ReplaceAll(kTotalOrSubtotalFilter, "%1", column);
}

// The item-number column of a body table: its role column when the table has
// it, else the table's first column.
std::string MarkColumnOf(Table& table, char letter) {
  const std::string role = letter == 'I'   ? Global.Roles.BodyField("IV00")
                           : letter == 'P' ? Global.Roles.BodyField("PK00")
                                           : std::string();
  if (!role.empty() && table.FindField(role)) return role;
  return table.FieldCount() > 0 ? table.Fields(0).FieldName() : std::string();
}

// Both callers hand the table over closed, so the filter is in place before the first row is read.
void OpenFiltered(XmlBodySource& source) {
  source.Data->SetFilter(RowMarkFilter(source.MarkColumn));
  source.Data->SetFiltered(true);
  source.Data->Open();
}

// Opens the working copy of each chosen body table (the table itself when
// the copy fails), with the total and subtotal rows filtered out.
void OpenBodySources(DTXXMLRun& run, const std::string& bodies) {
  const std::string& folder = Global.WorkDataPath;
  for (XmlBodySource& source : run.Bodies) {
    // An empty choice matches no source, so a header-only message opens none. A source passed over
    // here keeps a null Data, by which the later steps recognise it.
    if (bodies != "All" && !(bodies.size() == 1 && bodies[0] == source.Letter)) continue;
    // Copied is remembered because only a copy may be prepared and later deleted; the working
    // table itself must stay as it is.
    source.Copied = CopyParadoxTable(folder + source.TableName + ".DB", folder + source.CopyName + ".DB");
    source.Data = std::make_unique<Table>(source.Copied ? source.CopyName : source.TableName, folder);
    // Opened once without a filter, because the mark column is found among the table's fields and
    // the filter cannot be written before it is known.
    source.Data->Open();
    source.MarkColumn = MarkColumnOf(*source.Data, source.Letter);
    source.Data->Close();
    OpenFiltered(source);
  }
}

// Runs a preparation on each copied body table without its filter.
template <typename Prepare>
void PrepareCopiedBodies(DTXXMLRun& run, Prepare prepare) {
  for (XmlBodySource& source : run.Bodies) {
    if (!source.Data || !source.Copied) continue;
    source.Data->Close();
    source.Data->SetFiltered(false);
    source.Data->SetFilter({});
    prepare(source);
    // The preparation may leave the table open, as the trimming one does, so it is closed again
    // before the filter is set.
    source.Data->Close();
    OpenFiltered(source);
  }
}

// Runs at the end of each write and again from EndDTXXMLWrite. Resetting the pointers and Copied
// makes the second call do nothing. A table is closed before its copy is deleted.
void ReleaseTables(DTXXMLRun& run) {
  for (XmlBodySource& source : run.Bodies) {
    if (source.Data) source.Data->Close();
    source.Data.reset();
    if (source.Copied) DeleteParadoxTable(Global.WorkDataPath + source.CopyName + ".DB");
    source.Copied = false;
    source.InGroup = false;
    source.Group.clear();
  }
  if (run.Entry) run.Entry->Close();
  if (run.CB22D) run.CB22D->Close();
  run.Entry.reset();
  run.CB22D.reset();
}

// The header rules: "::CheckEntry::" hits and the current text of the
// "::CheckValue::" rules on header entries.
void ReadHeaderRules(DTXXMLRun& run) {
  for (TCheckEntryRec& rule : run.Rules.CheckEntries) {
    std::vector<std::string> lines;
    ReadEntryLines(*run.Entry, rule.EntryNo, lines, true);
    // An entry without lines leaves Hit as it was; otherwise only the first line is compared.
    if (!lines.empty()) rule.Hit = lines[0] == rule.Value;
  }
  for (TCheckValueRec& rule : run.Rules.CheckValues) {
    // Only numbers from 10000 up are read as header entries; the other rules keep their Current
    // text.
    if (rule.FieldNo < 10000) continue;
    std::vector<std::string> lines;
    ReadEntryLines(*run.Entry, rule.FieldNo, lines, true);
    rule.Current = lines.empty() ? std::string() : lines[0];
  }
}

std::string DeclarationLine(XmlOutputEncoding encoding) {
  // The two UTF-8 choices differ only in the spelling declared here; OutputBytes converts both
  // alike.
  const char* name = encoding == XmlOutputEncoding::UTF8Upper   ? "UTF-8"
                     : encoding == XmlOutputEncoding::UTF8Lower ? "utf-8"
                                                                : "Big5";
  return std::string("<?xml version=\"1.0\" encoding=\"") + name + "\"?>";
}

std::string Indented(const std::vector<std::string>& entries, int blanks) {
  std::string text;
  for (const std::string& entry : entries)
    text += std::string(static_cast<std::size_t>(blanks), ' ') + entry + "\r\n";
  return text;
}

// The certificate-of-origin messages (X101) name the country Türkiye; the
// first spelling without the diaeresis in each line gets it in UTF-8.
std::string MarkTurkiye(const std::string& bytes) {
  std::vector<std::string> lines = SplitTextLines(bytes);
  bool changed = false;
  for (std::string& line : lines) {
    for (const auto& [plain, marked] : {std::pair<std::string, std::string>{"TURKIYE", "T\xC3\x9CRKIYE"},
                                        std::pair<std::string, std::string>{"Turkiye", "T\xC3\xBCrkiye"}}) {
      const std::size_t at = Big5Find(line, plain);
      if (at == std::string::npos) continue;
      line.replace(at, plain.size(), marked);
      changed = true;
    }
  }
  // Without a hit the bytes go back untouched, not split and joined again.
  return changed ? JoinTextLines(lines) : bytes;
}

// The bytes of the file: the output lines, in UTF-8 when declared, with the
// byte-order mark when asked for.
std::string OutputBytes(const DTXXMLRun& run) {
  // The lines are kept in Big5 during the whole run and converted once, here.
  std::string bytes = JoinTextLines(run.Output);
  if (run.Rules.Encoding != XmlOutputEncoding::Big5) {
    bytes = Big5ToUtf8(bytes);
    // Added after the conversion, since these three bytes are already UTF-8 and must not be
    // converted again.
    if (run.Rules.AddBOM) bytes = "\xEF\xBB\xBF" + bytes;
  }
  // The template's file name decides, not the output file's.
  if (NameOfPath(run.TableFile).compare(0, 4, "X101") == 0) bytes = MarkTurkiye(bytes);
  return bytes;
}

// Saves the output through a temporary file; a missing folder is offered to
// be created.
bool SaveOutput(const DTXXMLRun& run) {
  const std::string& file = run.OutputFile;
  // Made once, so that the second try after creating the folder writes the same bytes.
  const std::string bytes = OutputBytes(run);
  if (WriteFileAtomically(file, bytes).Ok) return true;
  const std::string folder = FolderOfPath(file);
  std::error_code error;
  // When the folder exists, or the path names none, the failure has another cause and creating a
  // folder would not help. The error code overloads keep file system errors from being thrown.
  if (folder.empty() || std::filesystem::is_directory(ToFsPath(folder), error)) {
    ShowMessageBox("檔案 ["_b5 + file + "] 沒有儲存成功 !"_b5, mtWarning, mbOK);
    return false;
  }
  const int answer = ShowMessageBox("資料夾 ["_b5 + folder + "] 不存在 !"_b5 + "\r\n" +
                                        "要增加此資料夾，按 [是]。"_b5 + "\r\n" + "不儲存檔案，按 [否]。"_b5,
                                    mtConfirmation, mbYes | mbNo);
  if (answer != mrYes) return false;
  std::filesystem::create_directories(ToFsPath(folder), error);
  if (error || !std::filesystem::is_directory(ToFsPath(folder), error)) {
    ShowMessageBox("資料夾 "_b5 + folder + " 無法建立 !"_b5, mtWarning, mbOK);
    return false;
  }
  if (WriteFileAtomically(file, bytes).Ok) return true;
  ShowMessageBox("檔案 ["_b5 + file + "] 沒有儲存成功 !"_b5, mtWarning, mbOK);
  return false;
}

// Only success is told here, and only when checks are shown; SaveOutput has already put its own
// messages on the screen when it fails.
bool SaveAndTell(const DTXXMLRun& run) {
  const bool saved = SaveOutput(run);
  if (saved && run.ShowChecks) ShowMessageBox("\r\n 執行完畢！   "_b5, mtInformation, mbOK);
  return saved;
}

bool WriteRun(DTXXMLRun& run, const std::string& tableFile, const std::string& bodies, bool showChecks) {
  // The busy cursor while the message is built; its questions come without.
  std::optional<BusyCursor> busy(std::in_place);
  const std::string& folder = Global.WorkDataPath;
  run.Entry = std::make_unique<Table>("Entry", folder);
  run.Entry->SetOpenMode(OpenMode::ReadOnly);
  run.Entry->Open();
  run.CB22D = std::make_unique<Table>("CB22D", folder);
  run.CB22D->SetOpenMode(OpenMode::ReadOnly);
  run.CB22D->Open();
  OpenBodySources(run, bodies);

  run.TableFile = tableFile;
  LoadDTXTemplate(tableFile, run);
  // The declaration must be the first line but depends on the encoding rule, so it can only be
  // added once the template is loaded.
  run.Output.push_back(DeclarationLine(run.Rules.Encoding));
  run.Output.insert(run.Output.end(), run.HeadLines.begin(), run.HeadLines.end());
  // A default is added when the template names no format, so that front() below has an element to
  // return.
  if (run.Rules.DateFormats.empty())
    run.Rules.DateFormats.push_back(Global.DateFormatText.empty() ? "eee/mm/dd" : Global.DateFormatText);
  if (run.Rules.TimeFormats.empty()) run.Rules.TimeFormats.push_back("hh:mm:ss");
  run.DatePattern = run.Rules.DateFormats.front();
  run.TimePattern = run.Rules.TimeFormats.front();
  const FieldDefNo plain = GetFieldDefNo("FI54");
  run.PlainNumbers = IsFormulaActive(plain.DoIt, "FI54") && plain.FieldNo == 1;

  if (run.Rules.AlignGroups) {
    PrepareCopiedBodies(
        run, [](XmlBodySource& source) { AlignBodyBlocksToTop(*source.Data, source.MarkColumn, true); });
  }
  if (!run.Rules.FilterBodyField.empty()) {
    std::string body;
    int fieldNo = 0;
    if (ReadXmlFieldName(run.Rules.FilterBodyField, body, fieldNo)) {
      const std::string field = body + std::to_string(fieldNo);
      PrepareCopiedBodies(run, [&](XmlBodySource& source) {
        // PrepareCopiedBodies hands the table over closed, so it is opened here.
        source.Data->Open();
        TrimBodyBlankRows(*source.Data, source.MarkColumn, field, true);
      });
    }
  }
  ReadHeaderRules(run);

  run.ShowChecks = showChecks;
  if (run.Root) {
    // -1 means that no loop line is current. It is a variable because the loops move it through a
    // reference.
    int lineIndex = -1;
    WriteXMLNode(*run.Root, -1, lineIndex);
  }

  // Must come before ErrorFound is tested below, because building the report can itself set it.
  std::string report = BuildXMLCheckReport();
  busy.reset();
  if (report.empty()) return SaveAndTell(run);
  // Errors are shown even when checks are off. A report of warnings alone then ends the write
  // without a question and without a file.
  if (!showChecks && !run.ErrorFound) return false;
  report += "\r\n" + kDashLine + "\r\n\r\n";
  if (run.ErrorFound) {
    ShowMessageBox(report + "匯出的資料有誤，請改正後再匯出。"_b5, mtWarning, mbOK);
    return false;
  }
  if (ShowMessageBox(report + "有些警告性的問題，是否還是要匯出資料 ?"_b5, mtWarning, mbYes | mbNo) != mrYes)
    return false;
  return SaveAndTell(run);
}

}  // namespace

bool BeginDTXXMLWrite(const std::string& mode) {
  DTXXMLRun& run = XmlRun();
  // Cleared before the run is replaced, because the assignment destroys the query this pointer may
  // still refer to.
  SharedXNoMapQuery() = nullptr;
  run = DTXXMLRun();
  run.Mode = mode;
  if (!mode.empty()) {
    try {
      auto query = std::make_unique<Query>();
      query->SetSQL("Select * From `XNoMap2` Where `Mode` = :iMode");
      query->ParamByName("iMode").SetAsString(mode);
      query->Open();
      run.XNoMap = std::move(query);
      // The run owns the query and the shared pointer only borrows it, so it has to be cleared
      // whenever the query goes.
      SharedXNoMapQuery() = run.XNoMap.get();
    } catch (const DbError&) {
      // When the rows cannot be read the run goes on without them: the shared pointer stays null
      // and the result is still true.
      run.XNoMap.reset();
    }
  }
  return true;
}

bool WriteDTXXMLFile(const std::string& tableFile, const std::string& outputFile, const std::string& bodies,
                     int indentStep, bool showChecks) {
  // WriteRun only appends to Output, so each write needs its own BeginDTXXMLWrite; otherwise its
  // lines would follow those of the previous message.
  DTXXMLRun& run = XmlRun();
  run.OutputFile = outputFile;
  run.IndentStep = indentStep;
  run.Indent = 0;
  // The tables and the working copies go whatever happens.
  struct Release {
    DTXXMLRun& run;
    ~Release() { ReleaseTables(run); }
  } release{run};
  return WriteRun(run, tableFile, bodies, showChecks);
}

// The rules and the error lists are kept, so the check report can still be built afterwards, until
// the next BeginDTXXMLWrite.
void EndDTXXMLWrite() {
  DTXXMLRun& run = XmlRun();
  SharedXNoMapQuery() = nullptr;
  if (run.XNoMap) run.XNoMap->Close();
  run.XNoMap.reset();
  ReleaseTables(run);
  run.Root.reset();
  run.Output.clear();
  run.HeadLines.clear();
  run.Lines.clear();
  run.Collected.clear();
  run.Counted.clear();
}

// Not a pure query: unmet minimums and template errors also set ErrorFound, which blocks the
// saving in WriteRun.
std::string BuildXMLCheckReport() {
  DTXXMLRun& run = XmlRun();
  std::vector<std::string> parts;
  std::string minimums;
  for (const TMinNoRec& rule : run.Rules.MinNos) {
    // A minimum of zero or less asks for nothing. With a minimum of 2, a counter of 1 is reported
    // and a counter of 2 passes.
    if (rule.Minimum <= 0 || rule.Counter >= rule.Minimum) continue;
    // The rule's own message, or the tag itself.
    const std::string message = rule.Message.empty() ? std::string(8, ' ') + rule.Tag + " "
                                                     : Big5ReplaceAll(rule.Message, "$0D", "\r\n");
    minimums += "\r\n" + message + "至少要輸入 "_b5 + std::to_string(rule.Minimum) + " 個。"_b5 + "\r\n";
    run.ErrorFound = true;
  }
  if (!minimums.empty()) parts.push_back(minimums);
  if (!run.TemplateErrors.empty()) {
    parts.push_back("下列 DTX 的格式錯誤！\r\n請修改 DTX 後再重新匯出！\r\n\r\n"_b5 +
                    Indented(run.TemplateErrors, 5));
    run.ErrorFound = true;
  }
  // This list and the two after it add text without setting ErrorFound here, so by themselves they
  // count as warnings.
  if (!run.MissingData.empty())
    parts.push_back("下列資料的內容不可為空白，\r\n請填入資料後再重新匯出！\r\n\r\n"_b5 +
                    Indented(run.MissingData, 5));
  if (!run.LookupFailures.empty())
    parts.push_back("下列資料沒有對應的資料庫欄位！\r\n\r\n"_b5 + Indented(run.LookupFailures, 11));
  if (!run.LengthErrors.empty())
    parts.push_back("下列資料長度不合規定！\r\n\r\n"_b5 + Indented(run.LengthErrors, 0));
  std::string report;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The dashes stand only between parts, so a report without parts stays empty, which WriteRun
    // takes as a clean result.
    if (i > 0) report += "\r\n" + kDashLine + "\r\n\r\n";
    report += parts[i];
  }
  return report;
}

}  // namespace vyr
