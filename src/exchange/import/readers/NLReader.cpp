// The generic text reader's run over source and conversion-table pairs and
// its header-field import.
#include "exchange/import/readers/NLReader.h"

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/text/Big5Text.h"
#include "common/text/CommentLines.h"
#include "common/text/FieldTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextWrap.h"
#include "exchange/import/dtx/DtxChain.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/dtx/SourceLoading.h"
#include "exchange/import/dtx/WorkRows.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"
#include "session/openfile/SafeFileNames.h"

namespace vyr {

namespace {

void EmptyWorkTable(const std::string& folder, const std::string& name) {
  try {
    Table table(name, folder);
    table.EmptyTable();
  } catch (const DbError&) {
  }
}

bool HasEntryNo(const std::vector<int>& list, int entryNo) {
  return std::find(list.begin(), list.end(), entryNo) != list.end();
}

std::vector<std::string> CurrentEntryLines(DataSet& entry, int entryNo) {
  try {
    if (entry.Locate("EntryNo", {entryNo})) return TextToLines(GetDataFieldText(entry));
  } catch (const DbError&) {
  }
  return {};
}

// The first occurrence is replaced as long as the value holds the from-text,
// so "  " to " " closes up every run of blanks. A to-text that holds the
// from-text itself would never end: each occurrence is then replaced once.
std::string ReplaceWhileFound(std::string value, const std::string& from, const std::string& to) {
  if (Big5Find(to, from) != std::string::npos) return Big5ReplaceAll(value, from, to);
  for (std::size_t at; (at = Big5Find(value, from)) != std::string::npos;) value.replace(at, from.size(), to);
  return value;
}

// A field written this many times in a run is written in append mode from
// then on, whether written before or not.
constexpr std::size_t kWrittenEntriesRoom = 201;

}  // namespace

void WriteNLEntryValue(DataSet& entry, std::string value, int field, int width, int column,
                       const std::string& mode, int decimals, bool first) {
  if (Trim(value).empty()) return;
  const int target = field == 0 ? Global.Roles.EY[0] : field;
  if (mode == "U") {
    std::string current;
    for (const std::string& line : CurrentEntryLines(entry, target)) current += line;
    value = current + Trim(value);
  }
  if (mode == "N") {
    std::string number = Trim(value);
    if (width > 0)
      number.insert(number.size() - std::min(number.size(), static_cast<std::size_t>(width)), ".");
    std::string prefix, suffix;
    double amount = 0;
    SplitNumberText(number, prefix, amount, suffix);
    int places = decimals;
    if (places < 0) {
      if (width < 1) {
        const std::size_t dot = number.find('.');
        places = 0;
        for (std::size_t i = dot == std::string::npos ? number.size() : dot + 1;
             i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i)
          ++places;
      } else {
        places = width;
      }
    }
    SetEntryFieldText(entry, target, amount > 0 ? TrimRight(MoneyText(places, amount)) : std::string(),
                      first);
    return;
  }
  if (field == 0) {
    SetEntryFieldText(entry, target, TrimRight(value), first);
    return;
  }
  if (mode == "W" && width >= 1) {
    std::vector<std::string> lines;
    WrapTextBig5(value, width, lines, true, true, false);
    SetEntryFieldLines(entry, target, lines, first);
    return;
  }
  if (mode == "K") {
    const std::string text = TrimRight(value);
    for (const std::string& line : CurrentEntryLines(entry, target))
      if (line == text) return;
    SetEntryFieldText(entry, target, text, first);
    return;
  }
  if (width == -2) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t cut; (cut = value.find('\x01', from)) != std::string::npos; from = cut + 1)
      lines.push_back(TrimRight(std::string_view(value).substr(from, cut - from)));
    if (!Trim(value.substr(from)).empty()) lines.push_back(TrimRight(value.substr(from)));
    SetEntryFieldLines(entry, target, lines, first);
    return;
  }
  if (column < 1) {
    // A width of 0 or below (other than the two marks) would cut the value
    // into empty pieces without end: it counts as no width.
    if (width < 1) {
      SetEntryFieldText(entry, target, TrimRight(value), first);
      return;
    }
    std::vector<std::string> lines;
    WrapTextBig5(TrimRight(value), width, lines, false, false, true);
    for (std::string& line : lines) line = TrimRight(line);
    SetEntryFieldLines(entry, target, lines, first);
    return;
  }
  std::vector<std::string> lines = CurrentEntryLines(entry, target);
  const std::string indent(static_cast<std::size_t>(column - 1), ' ');
  value = TrimRight(value);
  if (lines.empty()) {
    lines.push_back(indent + value);
  } else {
    std::string last = TrimRight(lines.back());
    if (static_cast<int>(last.size()) < column)
      lines.back() = PadRightSpaces(last, column - 1) + value;
    else
      lines.push_back(indent + value);
  }
  SetEntryFieldLines(entry, target, lines, true);
}

namespace {

// A file or folder named in the conversion table; a relative name is taken
// beside the source rather than in whatever folder the program runs in.
}  // namespace

void ReportNLProgress(char kind, int step, int lineCount) { Progress(step, lineCount, std::string(1, kind)); }

bool NLReader::BeginReadNL() {
  state_ = NLRunState{};
  context_.PairsRun.clear();
  return true;
}

void NLReader::EndReadNL() {
  state_.SourceOverride.reset();
  state_.RecordLines.reset();
}

std::vector<std::string> NLReader::LoadNLRawSource(const std::string& sourceFile) {
  if (state_.RecordLines) return *state_.RecordLines;
  std::vector<std::string> lines;
  LoadSourceLines(sourceFile, lines, false, false, false, SourceKind::Plain, &state_.SourceFromUtf8);
  return lines;
}

std::vector<std::string> NLReader::LoadNLSource(const std::string& sourceFile) {
  std::vector<std::string> lines =
      state_.SourceOverride ? *state_.SourceOverride : LoadNLRawSource(sourceFile);
  if (!state_.Utf8) return lines;
  // A source read through its byte-order mark is Big5 already: converting it
  // again would garble every Chinese character.
  const std::string saveName = BesideSource(state_.Big5FileName, sourceFile);
  if (state_.SourceFromUtf8) {
    if (!saveName.empty()) SaveStringsWithPrompt(lines, saveName);
  } else {
    ConvertUTF8Lines(true, lines, saveName);
  }
  return lines;
}

bool NLReader::RunReadNL(const std::string& sourceFileIn, const std::string& dtxFileIn) {
  std::string sourceFile = sourceFileIn, dtxFile = dtxFileIn;
  for (;;) {
    ReadNLFile(sourceFile, dtxFile);
    state_.RecordLines.reset();
    if (!ReadDTXHeader(context_, sourceFile, dtxFile)) break;
    if (!context_.Splitting) continue;
    std::vector<std::string> dtxLines;
    LoadDTXLines(dtxFile, dtxLines);
    int start = -1, length = -1;
    std::string splitId;
    if (!ReadNLSplitKeys(dtxLines, start, length, splitId)) break;
    // The record's lines stand in for the source; no scratch file is needed.
    std::vector<std::string> lines, kept;
    LoadSourceLines(sourceFile, lines, false, false, false, SourceKind::Plain, &state_.SourceFromUtf8);
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
      if (Trim(lines[i]).empty()) continue;
      const bool keep = splitId == "All" || (!splitId.empty() && i >= context_.SplitStartLine) ||
                        (splitId.empty() && start != -1 && length != -1 &&
                         SliceColumns(lines[i], start, length) == context_.SplitLeadId);
      if (keep) kept.push_back(lines[i]);
    }
    state_.RecordLines = std::move(kept);
  }
  state_.RecordLines.reset();
  // Rows the data-file writer would drop are named in the result rather
  // than lost without a word.
  context_.DroppedRows = FindRowsTheSaveDrops(context_.WorkFolder);
  return true;
}

void NLReader::ReadNLFile(const std::string& sourceFile, const std::string& dtxFile) {
  state_.ItemDataId = "I1";
  state_.PackingDataId = "P1";
  state_.UpperCase = false;
  state_.Drevin = false;
  std::vector<std::string> dtxLines;
  LoadSourceLines(dtxFile, dtxLines, false, false, false, SourceKind::Plain);
  StripCommentLines(dtxLines);
  ApplyFileKeywords(dtxLines);
  for (char letter : std::string("EIXTP"))
    if (context_.Empty.Get(letter) && context_.Import.Get(letter))
      EmptyWorkTable(context_.WorkFolder, WorkTableOfLetter(letter));
  LoadDTXUnitMap(context_, dtxLines);
  if (context_.TargetFolder.empty()) context_.TargetFolder = FolderOfPath(sourceFile);
  if (context_.Import.Get('E')) ReadNLSections('E', dtxLines, sourceFile);
  if (context_.MMode) {
    const std::vector<std::string> lines = LoadNLRawSource(sourceFile);
    for (char kind : std::string("IXTP")) {
      if (!context_.Import.Get(kind)) continue;
      for (const std::string& line : lines) {
        state_.SourceOverride = std::vector<std::string>{line};
        ReadNLSections(kind, dtxLines, sourceFile);
        if (std::find(state_.KindsImported.begin(), state_.KindsImported.end(), kind) ==
            state_.KindsImported.end())
          break;
      }
    }
    state_.SourceOverride.reset();
  } else {
    for (char kind : std::string("IXTP"))
      if (context_.Import.Get(kind)) ReadNLSections(kind, dtxLines, sourceFile);
  }
  // A record's lines of a split source are no file of their own: the
  // chained source stays in place for the records after this one.
  if (!state_.MoveTo.empty() && !state_.RecordLines) {
    const std::string target =
        AddPathBackslash(BesideSource(state_.MoveTo, sourceFile)) + NameOfPath(sourceFile);
    std::string bytes;
    // A move into the source's own folder leaves the file where it is
    // (deleting the "old" copy would delete the only one).
    if (ToFsPath(target).lexically_normal() != ToFsPath(sourceFile).lexically_normal() &&
        ReadWholeFile(sourceFile, bytes) && WriteFileAtomically(target, bytes).Ok)
      ForceDeleteFile(sourceFile);
  }
}

bool NLReader::SetDataFileName(const std::string& value) {
  if (!context_.NewDataFileName.empty()) return false;
  std::string name = Big5ReplaceAll(Trim(value), " ", "_");
  // A name from the source decides only the file's name: it stays in the
  // folder the data file goes into.
  name = SafeDataFileName(name);
  if (name.empty()) return true;
  context_.NewDataFileName = name;
  context_.NewDataFilePath = AddPathBackslash(context_.TargetFolder) + name + ".DBD";
  return true;
}

void NLReader::ImportNLEntryLines(const NLSection& section, const std::vector<std::string>& sourceLines) {
  if (!context_.Splitting) {
    context_.NewDataFileName.clear();
    context_.NewDataFilePath.clear();
  }
  if (sourceLines.empty()) return;
  int first = 0, last = static_cast<int>(sourceLines.size()) - 1;
  if (section.FirstLine >= 0) {
    first = section.FirstLine;
    if (section.LastLine != 99999) last = std::min(last, section.LastLine);
  }
  Table entry("Entry", context_.WorkFolder);
  try {
    entry.Open();
  } catch (const DbError&) {
    return;
  }
  const std::string& dataId = Global.ImportEntryDataId;
  const bool allLines = Big5UpperCase(dataId) == "ALL" || section.FirstLine >= 0 || section.ByToken;
  int record = 0;
  const int lineCount = static_cast<int>(sourceLines.size());
  ReportNLProgress('E', 0, lineCount);
  for (int index = first; index <= last; ++index) {
    ReportNLProgress('E', index - first + 1, lineCount);
    std::string line = sourceLines[static_cast<std::size_t>(index)];
    if (state_.UpperCase) line = Big5UpperCase(line);
    if ((dataId.empty() || LineDataID(line, section, dataId) != dataId) && !allLines) continue;
    ++record;
    if (section.FirstRecord > 0 && section.LastRecord > 0) {
      if (record < section.FirstRecord) continue;
      if (record > section.LastRecord) break;
    }
    for (const NLRule& rule : section.Rules) {
      if (section.ByToken && (rule.Source.empty() || !std::string_view(line).starts_with(rule.Source)))
        continue;
      std::string value;
      if (rule.Start == -1 && !section.ByToken)
        value = ApplyDTXValueOps(line, rule.Source, false);
      else if (rule.Start >= 1)
        value = SliceColumns(line, rule.Start, rule.Length);
      if (state_.EntryCollapseBlanks) value = CollapseBlanks(value);
      if (state_.EntryWideBlanks) value = ReplaceWideBlanks(value);
      if (!rule.From.empty()) value = ReplaceWhileFound(value, rule.From, rule.To);
      if (rule.Field == -1) {
        SetDataFileName(value);
        continue;
      }
      const bool firstWrite = !HasEntryNo(state_.WrittenEntries, rule.Field) &&
                              state_.WrittenEntries.size() < kWrittenEntriesRoom;
      if (firstWrite) state_.WrittenEntries.push_back(rule.Field);
      WriteNLEntryValue(entry, value, rule.Field, rule.Width, rule.Column, rule.Mode, rule.Decimals,
                        firstWrite);
    }
  }
}

}  // namespace vyr
