/*
 * Imports a sectioned text source into the Entry, Item and Packing work tables, following rules
 * read from a conversion file. ReadKFile loads one pair of files, puts the section tag in front of
 * the source lines and runs the passes that are switched on: header, then items, then packing
 * list. A pass picks the rule blocks for its tag and goes through the source once per block,
 * looking up each line's identifier among the block's rules. Switches, work folder and unit map
 * are shared through the import context, so the map is loaded before the body passes that use it.
 */
#include "exchange/import/readers/KReader.h"

#include <algorithm>
#include <string_view>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/Big5Text.h"
#include "common/text/CommentLines.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/TextWrap.h"
#include "exchange/import/dtx/DtxChain.h"
#include "exchange/import/dtx/DtxSyntax.h"
#include "exchange/import/dtx/SourceLoading.h"
#include "exchange/import/dtx/WorkRows.h"
#include "formats/exchange/BodyFieldAttributes.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

struct KBlock {
  std::vector<KRule> Rules;
};

// The blocks of a keyword ("ENTRY" or "BODY") used for the section tag: a
// block whose ::DATAID:: names another tag is passed over, a block without
// its END line is never used.
std::vector<KBlock> FindKSectionBlocks(const std::vector<std::string>& lines, const char* keyword,
                                       const std::string& tag, ImportContext& context) {
  std::vector<KBlock> blocks;
  // A block without ::DATAID:: is taken for whichever tag is asked for, so one BODY block can
  // serve both items and packing list. A block passed over does not move start: the search resumes
  // on the line after its keyword.
  for (std::size_t start = 0; start < lines.size(); ++start) {
    if (!MatchDTXKeyword(lines[start], keyword)) continue;
    KBlock block;
    bool complete = false;
    std::size_t i = start + 1;
    for (; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (MatchDTXKeyword(line, "END")) {
        complete = true;
        break;
      }
      if (MatchDTXKeyword(line, "DATAID")) {
        std::string wanted = Big5UpperCase(Trim(DTXValueFrom(line, 11)));
        // The quotes are optional and case does not matter: "[inv]" in quotes and a bare [INV]
        // both name [INV].
        if (wanted.size() >= 2 && wanted.front() == '"' && wanted.back() == '"')
          wanted = wanted.substr(1, wanted.size() - 2);
        if (wanted != tag) break;
        continue;
      }
      if (MatchDTXKeyword(line, "RELOADFM")) {
        // This goes straight into the shared context, so it holds even when the block is dropped
        // later for want of its END line.
        ReadDTXYesNo(Big5UpperCase(line), "::RELOADFM::", context.ReloadFileManager);
        continue;
      }
      KRule rule;
      if (ParseKRule(line, rule)) block.Rules.push_back(rule);
    }
    if (!complete) continue;
    blocks.push_back(std::move(block));
    start = i;
  }
  return blocks;
}

// Of several rules with the same identifier the first in file order wins. The pointer refers into
// the block and is good only while the block's rules stay unchanged.
const KRule* FindKRule(const KBlock& block, const std::string& identifier) {
  for (const KRule& rule : block.Rules)
    if (rule.Identifier == identifier) return &rule;
  return nullptr;
}

// In a tagged line the tag takes columns 1 to 5 and the identifier 6 to 10; column 11 is skipped.
std::string KValue(const std::string& line) { return Trim(DTXValueFrom(line, 12)); }

// A unit as it stands after a quantity: four blanks added, then cut to the
// unit length of the column.
std::string KUnitText(const std::string& unit, int unitLength) {
  // The lower bound of 0 keeps a negative length from turning into a huge unsigned size. "PC" with
  // a unit length of 3 becomes "PC ".
  return std::string(Big5SafeHead(unit + "    ", static_cast<std::size_t>(std::max(unitLength, 0))));
}

// The value cut into pieces of the length, each without its trailing blanks.
std::vector<std::string> KPieces(std::string_view value, int length) {
  std::vector<std::string> pieces;
  while (!value.empty()) {
    std::string_view piece = Big5SafeHead(value, static_cast<std::size_t>(length));
    // A Chinese character wider than the length still makes a piece.
    if (piece.empty()) piece = value.substr(0, std::min<std::size_t>(2, value.size()));
    pieces.push_back(TrimRight(piece));
    // The step is the untrimmed size, or trimmed blanks would come back at the head of the next
    // piece. "AB  CD" cut at 3 gives "AB" and " CD": leading blanks stay.
    value.remove_prefix(piece.size());
  }
  return pieces;
}

// An empty value leaves the field as it is. U adds to what the field holds ("100" and then "PCS"
// gives "100PCS"), so the order of the source lines matters. W without a positive length is
// written like an unknown option.
void SetKEntryValue(DataSet& entry, const KRule& rule, const std::string& value) {
  if (value.empty()) return;
  const std::string& option = rule.Option;
  if (option == "U") {
    SetEntryFieldText(entry, rule.Target, ReadEntryField(entry, rule.Target) + value, true);
  } else if (option == "N" || option == "A") {
    SetEntryFieldText(entry, rule.Target, value, true);
  } else if (option == "W" && rule.Length > 0) {
    std::vector<std::string> lines;
    WrapTextBig5(value, rule.Length, lines, true, true, false);
    SetEntryFieldLines(entry, rule.Target, lines, true);
  } else {
    SetEntryFieldText(entry, rule.Target, value, option != "Z" && rule.Length == -1);
  }
}

}  // namespace

// The line "<12>,[001],30,W" gives target 12, identifier "[001]", length 30 and option "W". The
// rule is reset first, so nothing of an earlier line survives in it, even on failure.
bool ParseKRule(const std::string& line, KRule& rule) {
  rule = KRule{};
  std::size_t open = Big5Find(line, "<"), close = Big5Find(line, ">");
  // Angle brackets are tried first because identifiers may themselves stand in square brackets,
  // which would otherwise be taken for the target.
  if (open == std::string::npos || close == std::string::npos) {
    open = Big5Find(line, "[");
    close = Big5Find(line, "]");
  }
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  if (!ReadDTXInteger(line.substr(open + 1, close - open - 1), rule.Target) || rule.Target <= 0) return false;
  const std::size_t first = line.find(',', close);
  if (first == std::string::npos) return true;
  const std::size_t second = line.find(',', first + 1);
  // The identifier is read only when a second comma closes it; with fewer commas the line still
  // counts as a rule, with an empty identifier and length -1.
  if (second == std::string::npos) return true;
  rule.Identifier = Trim(std::string_view(line).substr(first + 1, second - first - 1));
  const std::size_t third = line.find(',', second + 1);
  rule.Length =
      DTXIntegerOr(line.substr(second + 1, third == std::string::npos ? third : third - second - 1), -1);
  if (third != std::string::npos) rule.Option = Trim(std::string_view(line).substr(third + 1));
  return true;
}

// Lines before the first tag stay as they are, so no pass picks them up unless they begin with a
// tag themselves. After "[INV]", the line "[-S-] 1" becomes "[INV][-S-] 1".
std::vector<std::string> TagSectionLines(const std::vector<std::string>& lines) {
  std::vector<std::string> tagged;
  std::string tag;
  for (const std::string& line : lines) {
    const std::string head = line.substr(0, 5);
    if (head == "[HED]" || head == "[INV]" || head == "[PAC]") {
      tag = head;
      tagged.push_back(line);
    } else {
      tagged.push_back(tag + line);
    }
  }
  return tagged;
}

bool KReader::RunReadK(const std::string& dataFile, const std::string& dtxFile) {
  RunImportChain(context_, dataFile, dtxFile,
                 [this](const std::string& data, const std::string& dtx) { ReadKFile(data, dtx); });
  return true;
}

void KReader::ReadKFile(const std::string& dataFile, const std::string& dtxFile) {
  std::vector<std::string> dtx;
  LoadSourceLines(dtxFile, dtx, false, false, false, SourceKind::Plain);
  StripCommentLines(dtx);
  for (const std::string& line : dtx) {
    bool on = false;
    // A setting already in the context is kept, and within the file the first readable line
    // decides.
    if (MatchDTXKeyword(line, "RENAME") && context_.RenameSwitch.empty() &&
        ReadDTXYesNo(Big5UpperCase(line), "::RENAME::", on))
      context_.RenameSwitch = on ? "1" : "0";
  }
  // Emptying happens here, ahead of the loop over the blocks, so that a later ENTRY block keeps
  // what an earlier one wrote. A failure is ignored and the import goes on.
  if (context_.Empty.Get('E') && context_.Import.Get('E')) {
    try {
      Table("Entry", context_.WorkFolder).EmptyTable();
    } catch (const DbError&) {
    }
  }
  LoadDTXUnitMap(context_, dtx);
  std::vector<std::string> source;
  LoadSourceLines(dataFile, source, false, false, false, SourceKind::Plain);
  source = TagSectionLines(source);
  if (context_.Import.Get('E')) ReadKEntryPass(source, dtx);
  // The format has no sections for trade-facilitation rows or other forms,
  // so their switches import nothing (and leave the packing list alone).
  for (char letter : std::string("IP"))
    if (context_.Import.Get(letter)) ReadKBodyPass(letter, source, dtx);
}

void KReader::ReadKEntryPass(const std::vector<std::string>& source, const std::vector<std::string>& dtx) {
  for (const KBlock& block : FindKSectionBlocks(dtx, "ENTRY", "[HED]", context_)) {
    Table entry("Entry", context_.WorkFolder);
    try {
      entry.Open();
    } catch (const DbError&) {
      return;
    }
    for (const std::string& line : source) {
      if (!line.starts_with("[HED]")) continue;
      // Rule identifiers were trimmed when parsed, so the one from the source is trimmed too
      // before comparing.
      if (const KRule* rule = FindKRule(block, Trim(SliceColumns(line, 6, 5))))
        SetKEntryValue(entry, *rule, KValue(line));
    }
  }
}

void KReader::ReadKBodyPass(char letter, const std::vector<std::string>& source,
                            const std::vector<std::string>& dtx) {
  const bool items = letter == 'I';
  const std::string tag = items ? "[INV]" : "[PAC]";
  const std::string itemColumn = items ? Global.Roles.IV[0] : Global.Roles.PK[0];
  const std::string nameColumn = items ? Global.Roles.IV[3] : Global.Roles.PK[2];
  Table table(items ? "Item" : "Packing", context_.WorkFolder);
  // A row without a product name carries no item number.
  table.Events.BeforePost = [&](DataSet& row) {
    if (Trim(ImportCellText(row, nameColumn)).empty()) SetImportCell(row, itemColumn, "");
  };
  try {
    // Emptying comes once, before all blocks. If it or the opening fails, only this letter's pass
    // ends.
    if (context_.Empty.Get(letter)) table.EmptyTable();
    table.Open();
  } catch (const DbError&) {
    return;
  }
  exchange::BodyFieldAttributes defs;
  defs.Load(std::string(1, letter), context_.WorkFolder);
  auto editing = [&] { return table.State() == DataSetState::Edit || table.State() == DataSetState::Insert; };
  for (const KBlock& block : FindKSectionBlocks(dtx, "BODY", tag, context_)) {
    // Each block starts on a table with no row in edit: its first values
    // never land in the last row of the block before.
    exchange::PostPendingRow(table);
    // Item numbers restart with each block; rows written before the first "[-S-]" line get 0.
    int counter = 0;
    std::string remembered;
    for (const std::string& line : source) {
      if (!line.starts_with(tag)) continue;
      std::string identifier = SliceColumns(line, 6, 5);
      // "[-S-]" closes the row in progress and raises the number; the new row is appended only
      // once a value is written.
      if (identifier == "[-S-]") {
        exchange::PostPendingRow(table);
        ++counter;
      }
      // A blank identifier repeats the one of the line before. This comes after the "[-S-]" test,
      // so a continuation of such a line does not start another item.
      if (identifier == "[   ]") identifier = remembered;
      remembered = identifier;
      const KRule* rule = FindKRule(block, identifier);
      const std::string value = KValue(line);
      if (rule != nullptr && !value.empty()) {
        const std::string column = "F" + std::to_string(rule->Target);
        const int index = defs.IndexOfFieldNo(rule->Target);
        Field* field = table.FindField(column);
        const int fieldLength = index >= 0         ? defs.At(index).FieldLength
                                : field != nullptr ? field->Size()
                                                   : 0;
        const int unitLength = index >= 0 ? defs.At(index).UnitLength : 0;
        const int decimals = index >= 0 ? defs.At(index).Decimal : 0;
        // A and W may spread a value over several rows. A new row is posted and edited again at
        // once, so that it is a stored row to return to afterwards.
        if (rule->Option == "A" || rule->Option == "W") {
          if (!editing()) {
            table.Append();
            table.Post();
            table.Edit();
          } else {
            MoveToRowWithEmptyCell(table, column);
            table.Edit();
          }
          const int row = table.RecNo();
          std::vector<std::string> pieces;
          if (rule->Length > 0 && rule->Option == "W") {
            WrapTextBig5(value, rule->Length, pieces, true, true, false);
          } else if (rule->Length > 0) {
            pieces = KPieces(value, rule->Length);
          } else {
            pieces.push_back(value);
          }
          // The first piece goes into the current row, each further one into a row appended for
          // it. With option A and length 20, 50 plain characters without blanks give pieces of 20,
          // 20 and 10, hence two added rows.
          for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
              table.Post();
              table.Append();
            }
            SetImportCell(table, column, pieces[i]);
          }
          table.Post();
          // Back on the first row, the item's following fields land there. The added rows get no
          // item number, since only the row in edit is numbered below.
          table.SetRecNo(row);
          table.Edit();
        } else if (double read = 0; rule->Option == "N" && (!TryTextToFloat(value, read) || read == 0)) {
          // A quantity of 0, or one that does not read, writes nothing.
        } else {
          std::string text = value;
          if (!editing()) table.Append();
          const std::string present = ImportCellText(table, column);
          // Quantity and unit share one cell and may come in either order: N keeps a unit already
          // there, and U keeps the number already there.
          if (rule->Option == "N" || rule->Option == "U") {
            double number = 0;
            std::string unit;
            if (rule->Option == "N") {
              if (!TryTextToFloat(value, number)) number = 0;
              double presentNumber = 0;
              if (!Trim(present).empty() && !TryTextToFloat(Trim(present), presentNumber))
                unit = KUnitText(Trim(present), unitLength);
            } else {
              std::string prefix, suffix;
              SplitNumberText(present, prefix, number, suffix);
              unit = KUnitText(MapImportUnit(context_, value), unitLength);
            }
            if (rule->Option == "N" && number == 0) {
              text.clear();
            } else {
              text = number != 0 ? QuantityText("", "", decimals, number, fieldLength, "")
                                 : SpaceString(fieldLength);
              // Cutting from the left keeps the unit at the right end. With a field length of 10
              // and no quantity yet, the unit "PCS" stands behind 7 blanks.
              text = RightChars(text + unit, fieldLength);
            }
          }
          if (!(rule->Option == "N" && text.empty())) SetImportCell(table, column, text);
        }
      }
      const bool heading = identifier == "[-M-]";
      // This runs for lines without a matching rule too, but fills only a blank cell, so a number
      // once set stays while the row is in edit.
      if (editing() && Trim(ImportCellText(table, itemColumn)).empty())
        SetImportCell(table, itemColumn, heading ? "B" : std::to_string(counter));
      // A heading is posted at once, so that the next value written starts a row of its own.
      if (heading) exchange::PostPendingRow(table);
    }
  }
  // No "[-S-]" follows the last item, so its row is posted here, while the handler that clears the
  // number of nameless rows is still set.
  exchange::PostPendingRow(table);
  table.Events.BeforePost = nullptr;
  table.Close();
}

}  // namespace vyr
