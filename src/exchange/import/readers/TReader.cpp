/*
 * Imports a text source whose lines begin with a type mark such as T1 or T4 into the Entry, Item
 * and Packing work tables. Blocks of the conversion table name the line type they read and the
 * rules that cut its values. BeginReadT clears what must not pass from one import to the next;
 * RunReadT then sends the pairs of files through ReadTFile, which reads the table-wide keywords,
 * fills the header and makes one pass for items and one for packing. The blank and upper-case
 * switches are reset for each pair, while the source kind and the carton memory last until the
 * next BeginReadT.
 */
#include "exchange/import/readers/TReader.h"

#include "common/datafile/HeaderFields.h"
#include "common/text/Big5Text.h"
#include "common/text/CodeTexts.h"
#include "common/text/CommentLines.h"
#include "common/text/FieldTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/TextWrap.h"
#include "exchange/import/dtx/DtxChain.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/dtx/SourceLoading.h"
#include "exchange/import/dtx/WorkRows.h"
#include "exchange/import/readers/NLReader.h"
#include "formats/exchange/BodyFieldAttributes.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"
#include "session/openfile/SafeFileNames.h"

namespace vyr {

namespace {

// "::DATAID::" takes 10 columns, so the type starts in column 11. It is upper-cased and the source
// lines are not, so a source line must carry its mark in capitals to match.
std::string BlockLineType(const std::string& line) {
  std::string type = Big5UpperCase(Trim(DTXValueFrom(line, 11)));
  if (type.size() >= 2 && type.front() == '"' && type.back() == '"') type = type.substr(1, type.size() - 2);
  return type;
}

// A start of -1 runs the operator chain, 1 or more cuts columns, and anything else leaves the
// value empty. Zero bytes become line breaks, which lets one value carry several lines.
std::string TValue(const std::string& line, const DtxFieldRef& ref, bool trim) {
  std::string value;
  if (ref.Start == -1)
    value = ApplyDTXValueOps(line, ref.Source, false);
  else if (ref.Start >= 1)
    value = SliceColumns(line, ref.Start, ref.Length);
  if (trim) value = Trim(value);
  return Big5ReplaceAll(value, std::string(1, '\0'), "\r\n");
}

// This reader takes "::EMPTYDATA::" only as written, in capitals.
bool IsEmptyDataStatement(const std::string& line) { return line.starts_with("::EMPTYDATA::"); }

}  // namespace

// Makes a T3 line stand directly before each T4 line by repeating the last one seen, or a bare
// "T3" if none came yet: T3a, T4x, T4y becomes T3a, T4x, T3a, T4y.
std::vector<std::string> PutCartonLinesBeforeT4(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  std::string lastT3 = "T3";
  for (const std::string& line : lines) {
    if (line.starts_with("T4") && (out.empty() || !out.back().starts_with("T3"))) out.push_back(lastT3);
    if (line.starts_with("T3")) lastT3 = line;
    out.push_back(line);
  }
  return out;
}

bool TReader::BeginReadT() {
  sameCarton_ = false;
  sourceKind_ = 0;
  // The last cartons belong to one import: a later import starts afresh,
  // or its first carton would be taken for a repeat.
  lastCartonT4_.clear();
  lastCartonT5_.clear();
  return true;
}

bool TReader::RunReadT(const std::string& dataFile, const std::string& dtxFile) {
  RunImportChain(context_, dataFile, dtxFile,
                 [this](const std::string& data, const std::string& dtx) { ReadTFile(data, dtx); });
  return true;
}

// The order counts: blanks are collapsed before wide blanks are replaced, so what the replacement
// puts in is not collapsed afterwards.
std::string TReader::Prepare(std::string value, bool header) const {
  if (header ? entryCollapse_ : bodyCollapse_) value = CollapseBlanks(value);
  if (header ? entryWide_ : bodyWide_) value = ReplaceWideBlanks(value);
  if (upperCase_) value = Big5UpperCase(value);
  return value;
}

void TReader::ReadTFile(const std::string& dataFile, const std::string& dtxFile) {
  upperCase_ = entryCollapse_ = entryWide_ = bodyCollapse_ = bodyWide_ = false;
  std::vector<std::string> dtx;
  LoadDTXLines(dtxFile, dtx);
  for (const std::string& line : dtx) {
    const std::string upper = Big5UpperCase(line);
    bool on = false;
    if (MatchDTXKeyword(upper, "RENAME") && context_.RenameSwitch.empty() &&
        ReadDTXYesNo(upper, "::RENAME::", on))
      context_.RenameSwitch = on ? "1" : "0";
    // A number that does not read keeps the present kind, which may come from an earlier pair of
    // the chain. Kinds other than 1 and 2 are loaded as 0.
    if (MatchDTXKeyword(upper, "READMODE")) sourceKind_ = DTXIntegerOr(DTXValueFrom(line, 13), sourceKind_);
    if (MatchDTXKeyword(upper, "UPPERCASE")) ReadDTXYesNo(upper, "::UPPERCASE::", upperCase_);
  }
  // The header is emptied only if it is also to be imported; a failure to empty it is passed over
  // and the import goes on.
  if (context_.Empty.Get('E') && context_.Import.Get('E')) {
    try {
      Table("Entry", context_.WorkFolder).EmptyTable();
    } catch (const DbError&) {
    }
  }
  // Must come before the body passes, whose "U" rules map their units through the context.
  LoadDTXUnitMap(context_, dtx);
  if (context_.Import.Get('E')) ReadTEntryBlocks(dtx, dataFile);
  // The format has no lines for trade-facilitation rows or other forms, so
  // their switches import nothing (and leave the packing list alone).
  for (char letter : std::string("IP"))
    if (context_.Import.Get(letter)) ReadTBodyPass(letter, dtx, dataFile);
}

void TReader::ReadTEntryBlocks(const std::vector<std::string>& dtx, const std::string& dataFile) {
  for (std::size_t i = 0; i < dtx.size(); ++i) {
    const std::string upper = Big5UpperCase(dtx[i]);
    std::string lineType;
    if (MatchDTXKeyword(upper, "ENTRY1") || MatchDTXKeyword(upper, "ENTRY")) lineType = "T1";
    if (MatchDTXKeyword(upper, "ENTRY2")) lineType = "T2";
    if (lineType.empty()) continue;
    std::vector<DtxFieldRef> rules;
    std::size_t end = i + 1;
    for (; end < dtx.size() && !MatchDTXKeyword(dtx[end], "END"); ++end) {
      const std::string statement = Big5UpperCase(dtx[end]);
      if (MatchDTXKeyword(statement, "DATAID")) {
        lineType = BlockLineType(dtx[end]);
      } else if (MatchDTXKeyword(statement, "CUT2SPACE")) {
        ReadDTXYesNo(statement, "::CUT2SPACE::", entryCollapse_);
      } else if (MatchDTXKeyword(statement, "TRIMSPACE")) {
        ReadDTXYesNo(statement, "::TRIMSPACE::", entryWide_);
      } else if (IsEmptyDataStatement(dtx[end])) {
        ReadEmptyDataSwitch(context_, dtx[end], 'E');
      } else if (MatchDTXKeyword(statement, "RELOADFM")) {
        ReadDTXYesNo(statement, "::RELOADFM::", context_.ReloadFileManager);
      } else if (DtxFieldRef ref; ParseDTXFieldRef(dtx[end], ref) && ref.Target != 0) {
        rules.push_back(ref);
      }
    }
    // A block without its END line stops at the table's end, unapplied.
    if (end >= dtx.size()) return;
    i = end;
    if (rules.empty()) continue;
    std::vector<std::string> source;
    LoadSourceLines(dataFile, source, false, false, false,
                    static_cast<SourceKind>(sourceKind_ == 1 || sourceKind_ == 2 ? sourceKind_ : 0));
    Table entry("Entry", context_.WorkFolder);
    try {
      entry.Open();
    } catch (const DbError&) {
      return;
    }
    // Cleared for each block that has rules, so a file name found by an earlier block does not
    // outlast a later one.
    context_.NewDataFileName.clear();
    context_.NewDataFilePath.clear();
    // The first matching line replaces the fields it writes and later lines add to them. An X as
    // the option's second character, as in "NX", replaces on every line.
    bool replace = true;
    for (const std::string& line : source) {
      if (!line.starts_with(lineType)) continue;
      for (const DtxFieldRef& rule : rules) {
        std::string value = TValue(line, rule, false);
        if (rule.Target == -1) {
          // The name from the source names only the file, in the chosen folder.
          const std::string name = SafeDataFileName(Big5ReplaceAll(Trim(value), " ", "_"));
          context_.NewDataFileName = name;
          context_.NewDataFilePath = name.empty() ? std::string() : context_.TargetFolder + name + ".DBD";
          continue;
        }
        value = Prepare(value, true);
        const std::string option = rule.Option.substr(0, 1);
        const bool force = rule.Option.size() > 1 && rule.Option[1] == 'X';
        // A width of 0 or below (other than the two marks) counts as no width.
        const int width = rule.Width == 0 || rule.Width < -2 ? -1 : rule.Width;
        // The column is passed as 0 and the mode "K" as no mode, so neither placing at a column
        // nor the writer's "K" handling takes place for this format.
        WriteNLEntryValue(entry, value, rule.Target, option == "N" || option == "W" ? width : width, 0,
                          option == "K" ? std::string() : option, rule.NumberA, replace || force);
      }
      replace = false;
    }
  }
}

// Collects the blocks for this table first, then tries each source line against all of them in
// table order, so one line can feed several blocks. A table that cannot be emptied or opened ends
// the pass without an import.
void TReader::ReadTBodyPass(char letter, const std::vector<std::string>& dtx, const std::string& dataFile) {
  const bool items = letter == 'I';
  const std::string blockName = items ? "ITEM" : "PAKG";
  Table table(items ? "Item" : "Packing", context_.WorkFolder);
  try {
    if (context_.Empty.Get(letter)) table.EmptyTable();
    table.Open();
  } catch (const DbError&) {
    return;
  }
  std::vector<std::string> source;
  LoadSourceLines(dataFile, source, false, false, false,
                  static_cast<SourceKind>(sourceKind_ == 1 || sourceKind_ == 2 ? sourceKind_ : 0));
  if (letter == 'P') source = PutCartonLinesBeforeT4(source);
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < dtx.size(); ++i) {
    if (!MatchDTXKeyword(dtx[i], "BODY") || Big5UpperCase(Trim(DTXValueFrom(dtx[i], 9))) != blockName)
      continue;
    Block block;
    std::size_t end = i + 1;
    for (; end < dtx.size() && !MatchDTXKeyword(dtx[end], "END"); ++end) {
      if (MatchDTXKeyword(dtx[end], "DATAID"))
        block.LineType = BlockLineType(dtx[end]);
      else
        block.Lines.push_back(dtx[end]);
    }
    if (end >= dtx.size()) break;
    // A block without a line type is left out, because an empty type would match every source
    // line.
    if (!block.LineType.empty()) blocks.push_back(block);
    i = end;
  }
  exchange::BodyFieldAttributes defs;
  defs.Load(std::string(1, letter), context_.WorkFolder);
  auto editing = [&] { return table.State() == DataSetState::Edit || table.State() == DataSetState::Insert; };
  int targetRow = -1, lastBlock = 0, t3Row = 0;
  for (const std::string& line : source) {
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      const Block& block = blocks[b];
      if (!line.starts_with(block.LineType)) continue;
      // A block that repeats or stands before the last one used starts a new record, so its text
      // goes to a new row. With blocks 1 and 2, lines matching 1, 2, 1 put the second line's text
      // beside the first's and open a new row for the third.
      if (static_cast<int>(b) + 1 <= lastBlock) targetRow = -1;
      lastBlock = static_cast<int>(b) + 1;
      std::vector<DtxFieldRef> rules;
      // The statements are read before any value is cut, so the switches of a block hold for all
      // its rules wherever they stand in it. They stay set for later blocks too.
      for (const std::string& statement : block.Lines) {
        const std::string upper = Big5UpperCase(statement);
        if (MatchDTXKeyword(upper, "CUT2SPACE"))
          ReadDTXYesNo(upper, "::CUT2SPACE::", bodyCollapse_);
        else if (MatchDTXKeyword(upper, "TRIMSPACE"))
          ReadDTXYesNo(upper, "::TRIMSPACE::", bodyWide_);
        else if (IsEmptyDataStatement(statement))
          ReadEmptyDataSwitch(context_, statement, letter);
        else if (MatchDTXKeyword(upper, "SAMECARTON"))
          ReadDTXYesNo(upper, "::SAMECARTON::", sameCarton_);
        else if (DtxFieldRef ref; ParseDTXFieldRef(statement, ref) && ref.Target > 0)
          rules.push_back(ref);
      }
      // Taken before the rules write: this is the number the first row added for this line will
      // get, and it becomes the target row below.
      const int nextRow = table.RecordCount() + 1;
      const bool cartonLine = line.starts_with("T4") || line.starts_with("T5");
      // Carton lines go back to the row where the run of T3 lines before them began, so that their
      // texts stand beside the T3 texts.
      if (cartonLine && t3Row > 0) targetRow = t3Row;
      for (const DtxFieldRef& rule : rules) {
        std::string value = Prepare(TValue(line, rule, true), false);
        const int index = defs.IndexOfFieldNo(rule.Target);
        // Blank values and unknown fields leave here before a row is opened, so they create no
        // empty rows.
        if (Trim(value).empty() || index < 0) continue;
        const exchange::BodyFieldAttribute& def = defs.At(index);
        const std::string column = "F" + std::to_string(rule.Target);
        std::string option = rule.Option;
        if (option == "D") {
          value = FormatCCCCode(value);
          option = "A";
        }
        if (option == "N" || option == "!" || option == "U") {
          double number = 0;
          std::string text;
          // The line gives only the unit here; the number comes from the cell as already written
          // in the open row. The rule for the quantity must therefore stand before the "U" rule of
          // the same field, as a number of 0 skips the unit.
          if (option == "U") {
            std::string prefix, suffix;
            SplitNumberText(editing() ? ImportCellText(table, column) : std::string(), prefix, number,
                            suffix);
            if (number == 0) continue;
            const std::string unit(
                Big5SafeHead(PadRightSpaces(MapImportUnit(context_, value) + "    ", def.UnitLength),
                             static_cast<std::size_t>(std::max(def.UnitLength, 0))));
            text = RightChars(QuantityText("", unit, def.Decimal, number, def.FieldLength, "R") + unit,
                              def.FieldLength);
          } else {
            // The width counts implied decimals: with length 10 and width 2, "0000012345" is split
            // after 8 characters into "00000123.45". Padding to the full length first keeps the
            // split inside the text.
            if (rule.Width > 0 && rule.Length > rule.Width) {
              const std::string fixed = PadRightSpaces(value, rule.Length);
              const std::size_t split = static_cast<std::size_t>(rule.Length - rule.Width);
              value = Trim(fixed.substr(0, split)) + "." +
                      Trim(fixed.substr(split, static_cast<std::size_t>(rule.Width)));
            }
            if (!TryTextToFloat(Trim(value), number) || number == 0) continue;
            text = QuantityText(option == "!" ? "!" : "", "", def.Decimal, number, def.FieldLength, "R");
          }
          if (!editing()) table.Append();
          SetImportCell(table, column, text);
          continue;
        }
        // Adds to the cell's text, with a blank between for "I" and none for "B": "AB" and "CD"
        // give "AB CD" or "ABCD". If a row is open, the text goes to the table's last row, and the
        // open row is then taken up again for the rules that follow.
        if (option == "I" || option == "B") {
          int remembered = 0;
          if (!editing()) {
            table.Append();
            table.Post();
            remembered = table.RecNo();
          } else {
            table.Post();
            remembered = table.RecNo();
            table.Last();
          }
          table.Edit();
          SetImportCell(table, column, ImportCellText(table, column) + (option == "I" ? " " : "") + value);
          table.Post();
          table.SetRecNo(remembered);
          table.Edit();
          continue;
        }
        if (option == "A" || option == "W" || option == "C") {
          // A carton value equal to the last one of its line type is skipped unless ::SAMECARTON::
          // allows repeats. T4 and T5 have separate memories, so one does not hide a repeat in the
          // other.
          if (option == "C" && !sameCarton_ && cartonLine) {
            std::string& last = line.starts_with("T4") ? lastCartonT4_ : lastCartonT5_;
            if (Trim(value) == last) continue;
            last = Trim(value);
          }
          if (!editing()) {
            // The target row may lie past the end when the line before added no row; a new row is
            // added then instead of moving to one that does not exist.
            if (targetRow == -1 || targetRow > table.RecordCount()) {
              table.Append();
              table.Post();
            } else {
              table.SetRecNo(targetRow);
            }
          } else {
            MoveToRowWithEmptyCell(table, column);
          }
          const int remembered = table.RecNo();
          table.Edit();
          // Aligns the value to the right: "12" in a column of 5 becomes three blanks and "12",
          // and a longer value keeps its last characters.
          if (option == "C") {
            const int size =
                table.FindField(column) != nullptr ? table.FindField(column)->Size() : def.FieldLength;
            value = RightChars(SpaceString(size) + value, size);
          }
          std::vector<std::string> pieces;
          if (rule.Width > 0 && option == "W") {
            std::vector<std::string> parts = TextToLines(value);
            WrapLinesBig5(parts, rule.Width, false);
            pieces = parts;
          } else if (rule.Width > 0) {
            WrapTextBig5(value, rule.Width, pieces, false, false, true);
            for (std::string& piece : pieces) piece = TrimRight(piece);
          } else {
            pieces.push_back(value);
          }
          for (std::size_t p = 0; p < pieces.size(); ++p) {
            // Pieces after the first get rows of their own at the table's end. The first does so
            // too if its cell is filled and the rule has a width; without a width it overwrites
            // the cell. Afterwards the row where the value began is opened again for the next
            // rule.
            if (p > 0 || (!Trim(ImportCellText(table, column)).empty() && rule.Width > 0)) {
              table.Post();
              table.Append();
            }
            SetImportCell(table, column, pieces[p]);
          }
          table.Post();
          table.SetRecNo(remembered);
          table.Edit();
          continue;
        }
        if (!editing()) table.Append();
        SetImportCell(table, column, value);
      }
      exchange::PostPendingRow(table);
      targetRow = nextRow;
      if (line.starts_with("T3")) {
        // Only the first T3 line of a run sets the row; a matched line of another type ends the
        // run.
        if (t3Row == 0) t3Row = nextRow;
      } else {
        t3Row = 0;
      }
    }
  }
  exchange::PostPendingRow(table);
  table.Close();
}

}  // namespace vyr
