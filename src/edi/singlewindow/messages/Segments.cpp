/*
 * Turns header fields and the rows of the current item block into XML groups appended to the run's
 * message lines. A writer fetches text through HeaderLines, BlockRowValue or the field helpers,
 * cuts fixed columns with LineSlice where a line holds several values, drops blank ones and lets
 * Group put the tags around the rest. The writers share the run: its block bounds (ItemRow to
 * Last) choose the rows, and the body table's record cursor is set again after a walk over rows.
 * The order of the calls is the order of the elements in the message.
 */
#include "edi/singlewindow/messages/Segments.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "common/Global.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/TextWrap.h"
#include "edi/singlewindow/messages/FileNumbers.h"
#include "edi/singlewindow/messages/ItemBlocks.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/messages/XmlValues.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// At most this many lot groups of one item.
constexpr int kMostLotGroups = 99;
// Counts body rows visited, not groups written.
constexpr int kMostHandlingRows = 9;
// Measured with Big5CharCount, so a double-byte character counts as that function counts it, not
// as two bytes of the string.
constexpr int kStatementPiece = 256;
constexpr int kWrapWidth = 80;

// Bytes first..first+length-1 of a fixed-column line (from 1).
std::string LineSlice(const std::string& line, int first, int length) {
  return Big5ColumnSlice(line, first, length);
}

// The value of item field in a body row (from 1); empty without the column.
std::string BlockRowValue(const DXWorkSet& run, int row, int field) {
  // The column is looked up by name on each call, so a table without it reads as blank instead of
  // failing. Rows count from 1 here and from 0 in FieldTextAt, hence the row - 1 below.
  const Field* column = run.BodyTable ? run.BodyTable->FindField("F" + std::to_string(field)) : nullptr;
  return column ? Trim(run.BodyTable->FieldTextAt(row - 1, column->Index())) : std::string();
}

// Says only that the column exists, whatever it holds. The lot amount test asks this before it
// asks for the value of field 280.
bool BodyHasField(const DXWorkSet& run, int field) {
  return run.BodyTable && run.BodyTable->FindField("F" + std::to_string(field));
}

// A row below 1 is ignored. The callers start with last = -1, so a walk that visited no row leaves
// the cursor where it was.
void LeaveOnRow(DXWorkSet& run, int row) {
  if (run.BodyTable && row >= 1) run.BodyTable->SetRecNo(row);
}

// Calls inner at once between the two tag lines, which is why the callers' lambdas may capture
// locals by reference. A return inside such a lambda ends only the lambda, so the closing tag is
// still written. Inner has to indent its own lines, by custom at level + 1.
void Group(DXWorkSet& run, int level, const std::string& tag, const std::function<void()>& inner) {
  AddXmlLine(run, level, "<" + tag + ">");
  inner();
  AddXmlLine(run, level, "</" + tag + ">");
}

std::vector<std::string> HeaderLines(DXWorkSet& run, int field) {
  std::vector<std::string> lines;
  ReadHeaderLines(run, field, lines);
  return lines;
}

// The text put between two joined lines: nothing in mode C, a line break in mode Y, a blank in
// other modes. WriteLongStatements also derives its length limit from it.
std::string ModeJoin(const DXWorkSet& run) {
  return run.XMLLineBreakMode == 'C' ? "" : run.XMLLineBreakMode == 'Y' ? "\n" : " ";
}

// For these two messages columns 4 onward of a plain document line are the document number; for
// others columns 4 and 5 are the issuing agency. The attached documents likewise leave the agency
// group out for them.
bool IsPlainDocumentKind(const std::string& name) { return name == "NX201_01" || name == "NX201_07"; }

}  // namespace

// One group per nonblank container line. Columns 1 to 12 hold the ID, 14 to 17 the characteristic
// code, 29 the used capacity code, and the seals start at 122.
void WriteTransportEquipment(DXWorkSet& run, int level, int containerField, bool withSeals,
                             bool withoutCharacteristics) {
  for (const std::string& line : HeaderLines(run, containerField)) {
    if (Trim(line).empty()) continue;
    Group(run, level, "TransportEquipment", [&] {
      if (!withoutCharacteristics)
        WriteXmlElement(run, level + 1, "<CharacteristicCode>", TrimRight(LineSlice(line, 14, 4)));
      WriteXmlElement(run, level + 1, "<ID>", TrimRight(LineSlice(line, 1, 12)));
      if (!withoutCharacteristics)
        WriteXmlElement(run, level + 1, "<tw_UsedCapacityCode>", Trim(LineSlice(line, 29, 1)));
      if (!withSeals) return;
      // Ten seal slots, 18 columns apart and 17 wide: slot 0 covers columns 122 to 138, slot 9
      // covers 284 to 300. An empty slot is passed over without ending the search, so seals after
      // a gap are kept.
      for (int j = 0; j < 10; ++j) {
        const std::string seal = Trim(LineSlice(line, 122 + 18 * j, 17));
        if (seal.empty()) continue;
        Group(run, level + 1, "tw_Seal", [&] { WriteXmlElement(run, level + 2, "<tw_SealID>", seal); });
      }
    });
  }
}

void WriteHandlingRows(DXWorkSet& run, int level) {
  int last = -1;
  // Rows without a code use up the count too. With ItemRow 5 and Last 20, rows 5 to 13 are read
  // and later codes are left out.
  for (int row = run.Block.ItemRow, n = 0; row >= 1 && row <= run.Block.Last && n < kMostHandlingRows;
       ++row, ++n) {
    last = row;
    const std::string code = BlockRowValue(run, row, 274);
    if (code.empty()) continue;
    Group(run, level, "Handling", [&] { WriteXmlElement(run, level + 1, "<InstructionsCode>", code); });
  }
  // The cursor ends on the last row visited, not on the item row; a caller that needs the item row
  // must set it again.
  LeaveOnRow(run, last);
}

void WriteItemStatements(DXWorkSet& run, int level) {
  for (int i = 0; i < 10; ++i) {
    // Code and description are paired by their last digit, 373 with 383 for instance. Either one
    // alone is enough for a group.
    if (!HasFieldValue(run, 370 + i) && !HasFieldValue(run, 380 + i)) continue;
    Group(run, level, "AdditionalInformation", [&] {
      WriteXmlField(run, level + 1, "<StatementCode>", 370 + i, "A");
      WriteXmlField(run, level + 1, "<StatementDescription>", 380 + i, "A");
    });
  }
}

void WriteSpareFieldStatements(DXWorkSet& run, int level, int lastIndex) {
  // lastIndex is itself included: 4 covers 21140 to 21144, and a negative value writes nothing. It
  // must not exceed 9, since 21140 + 10 is already the first description field.
  for (int i = 0; i <= lastIndex; ++i) {
    if (!HasFieldValue(run, 21140 + i) && !HasFieldValue(run, 21150 + i)) continue;
    Group(run, level, "AdditionalInformation", [&] {
      WriteXmlField(run, level + 1, "<StatementCode>", 21140 + i, "A");
      WriteXmlField(run, level + 1, "<StatementDescription>", 21150 + i, "A");
    });
  }
}

// Joins the lines of a header field into pieces as long as the limit allows and writes a group per
// piece. Breaks fall between lines only, so overlong lines are wrapped first.
void WriteLongStatements(DXWorkSet& run, int level, int field, int mostPieces, int kind) {
  const std::string joiner = ModeJoin(run);
  // In mode Y a line break is appended to the piece, so 255 characters plus the break make 256.
  // Mode C shares the lower limit although its ending is empty.
  const int limit = joiner == " " ? kStatementPiece : kStatementPiece - 1;
  const std::string ending = joiner == " " ? "" : joiner;
  std::vector<std::string> lines;
  for (const std::string& line : HeaderLines(run, field)) {
    // A line over the limit would otherwise go out whole, because the joining loop below cannot
    // split inside a line.
    if (Big5CharCount(line) > limit) {
      WrapTextBig5(line, kWrapWidth, lines, true, true, false);
    } else {
      lines.push_back(line);
    }
  }
  int written = 0;
  const auto writePiece = [&](std::string piece) {
    // Further pieces are dropped without notice once mostPieces are written.
    if (written >= mostPieces) return;
    ++written;
    if (kind == 1) {
      // Only one leading tilde is removed, and only for kind 1. It is taken off the joined piece,
      // so a tilde at the start of a later line within the piece stays.
      if (!piece.empty() && piece[0] == '~') piece.erase(0, 1);
      if (Global.PrintUnderLine) piece = Big5ReplaceAll(piece, "_", "");
      Group(run, level, "GovernmentProcedure",
            [&] { WriteXmlElement(run, level + 1, "<Description>", piece + ending); });
    } else {
      Group(run, level, "AdditionalInformation",
            [&] { WriteXmlElement(run, level + 1, "<StatementDescription>", piece + ending); });
    }
  };
  // A sole line skips the joining loop and so keeps its blanks and underline marks, apart from
  // what writePiece removes for kind 1.
  if (lines.size() == 1) return writePiece(lines[0]);
  std::string piece;
  bool started = false;
  for (const std::string& raw : lines) {
    const std::string plain = StripUnderlineMarks(raw);
    // Mode Y keeps the line breaks, so leading blanks still show as indentation and only the right
    // end is trimmed.
    const std::string line = run.XMLLineBreakMode == 'Y' ? TrimRight(plain) : Trim(plain);
    // The joiner counts toward the limit. With a blank joiner, a piece of 200 and a line of 55
    // give 256 and stay together; a line of 56 starts a new piece.
    const std::string longer = started ? piece + joiner + line : line;
    // The started test keeps an empty piece from being written ahead of the first line.
    if (started && Big5CharCount(longer) > limit) {
      writePiece(piece);
      piece = line;
    } else {
      piece = longer;
    }
    started = true;
  }
  // Writes the piece still held when the lines run out; a field without lines leaves started false
  // and writes nothing.
  if (started) writePiece(piece);
}

void WriteAgent(DXWorkSet& run, int level, int field) {
  const std::string code = GetFieldValue(run, field);
  const std::string id = Trim(LineSlice(code, 1, 3));
  const std::string box = Trim(LineSlice(code, 4, 1));
  // Both parts are required: "1234" gives ID 123 and box 4, while "123" gives no group because the
  // box is missing.
  if (id.empty() || box.empty()) return;
  Group(run, level, "Agent", [&] {
    WriteXmlElement(run, level + 1, "<ID>", id);
    WriteXmlElement(run, level + 1, "<RoleCode>", "CB");
    WriteXmlElement(run, level + 1, "<tw_SubBoxID>", box);
  });
}

void WriteTransportContractDocuments(DXWorkSet& run, int level, int masterField, int houseField) {
  const bool air = Global.AirMode;
  // Type codes follow the transport mode: master and house are 741 and 703 by air, 704 and 714
  // otherwise. The master document is written first.
  const std::pair<int, const char*> documents[] = {{masterField, air ? "741" : "704"},
                                                   {houseField, air ? "703" : "714"}};
  // Plain names rather than structured bindings: clang before 16 refuses
  // to capture a structured binding in a lambda.
  for (const auto& document : documents) {
    const int field = document.first;
    const char* const type = document.second;
    if (!HasFieldValue(run, field)) continue;
    Group(run, level, "TransportContractDocument", [&] {
      WriteXmlField(run, level + 1, "<ID>", field, "A");
      WriteXmlElement(run, level + 1, "<TypeCode>", type);
    });
  }
}

void WriteItinerary(DXWorkSet& run, int level, int field) {
  for (const std::string& line : HeaderLines(run, field)) {
    if (Trim(line).empty()) continue;
    // The line is handed on untrimmed; trimming serves only the blank test above.
    Group(run, level, "Itinerary", [&] { WriteXmlElement(run, level + 1, "<RoutingCountryCode>", line); });
  }
}

void WritePlainDocuments(DXWorkSet& run, int level, int field, const std::string& messageName) {
  const std::vector<std::string> lines = HeaderLines(run, field);
  const std::size_t most = messageName == "NX201_01" ? 10 : 5;
  // The limit is on line positions, so blank lines count. With a limit of 5, a document on the
  // sixth line is left out even if line two is blank.
  for (std::size_t i = 0; i < lines.size() && i < most; ++i) {
    const std::string& line = lines[i];
    if (Trim(line).empty()) continue;
    Group(run, level, "AdditionalDocument", [&] {
      if (IsPlainDocumentKind(messageName)) {
        WriteXmlElement(run, level + 1, "<ID>", TrimRight(LineSlice(line, 4, 35)));
        WriteXmlElement(run, level + 1, "<TypeCode>", TrimRight(LineSlice(line, 1, 2)));
        return;
      }
      WriteXmlElement(run, level + 1, "<TypeCode>", LineSlice(line, 1, 2));
      const std::string agency = LineSlice(line, 4, 2);
      // Leaves the lambda only; the document keeps its type code and goes without an agency group.
      if (Trim(agency).empty()) return;
      Group(run, level + 1, "ResponsibleGovernmentAgency",
            [&] { WriteXmlElement(run, level + 2, "<ID>", agency); });
    });
  }
}

// Writes a group per nonblank line and registers its file with the run. Columns read: type 1-2,
// agency 4-5, number 7-56, content 58-117, format 119-123, a two-character code at 125 for the
// file name, path 128-327, sequence 329-330.
void WriteAttachedDocuments(DXWorkSet& run, int level, int field, const std::string& messageName) {
  const std::vector<std::string> lines = HeaderLines(run, field);
  if (lines.empty()) return;
  const auto pathOf = [](const std::string& line) { return Trim(LineSlice(line, 128, 200)); };
  // Settled over the whole list before the loop, because one batch code serves all the lines and
  // depends on whether at least one of them names a file.
  const bool namesFile =
      std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return !pathOf(line).empty(); });
  const std::string batchCode = DocumentBatchCode(run, GetFieldValue(run, Global.Roles.EZ[74]), namesFile);
  const bool newLayout = PlugInVersionAtLeast("01.07.01");
  const bool withContent = messageName == "NX301_DN" || messageName == "NX401";
  const bool typedBefore = messageName == "NX301" || messageName == "NX301_AX" || messageName == "NX301_DN" ||
                           messageName == "NX601" || messageName == "NX603";
  for (const std::string& line : lines) {
    if (Trim(line).empty()) continue;
    const std::string path = pathOf(line);
    // The pair holds two names for one file: the first goes into the message, the second to
    // AddAttachmentFile. Both calls must get the same batch code and path.
    const auto names = MakeAttachmentName(run, messageName, batchCode, Trim(LineSlice(line, 125, 2)), path);
    const std::string& fileName = names.first;
    const std::string& sendName = names.second;
    Group(run, level, "AdditionalDocument", [&] {
      WriteXmlElement(run, level + 1, "<ID>", Trim(LineSlice(line, 7, 50)));
      if (withContent) WriteXmlElement(run, level + 1, "<tw_Content>", Trim(LineSlice(line, 58, 60)));
      WriteXmlElement(run, level + 1, "<tw_ImageFileFormat>", Trim(LineSlice(line, 119, 5)));
      WriteXmlElement(run, level + 1, "<tw_ImageFileName>", fileName);
      if (IsPlainDocumentKind(messageName) && newLayout) {
        WriteXmlElement(run, level + 1, "<tw_SequenceNumeric>", Trim(LineSlice(line, 329, 2)));
      }
      // The messages in typedBefore get the type code under either layout; the others get it only
      // from plug-in 01.07.01 on.
      if (newLayout || typedBefore)
        WriteXmlElement(run, level + 1, "<TypeCode>", Trim(LineSlice(line, 1, 2)));
      const std::string agency = Trim(LineSlice(line, 4, 2));
      if (!agency.empty() && !IsPlainDocumentKind(messageName)) {
        Group(run, level + 1, "ResponsibleGovernmentAgency",
              [&] { WriteXmlElement(run, level + 2, "<ID>", agency); });
      }
    });
    // Called for a line without a path too, with path empty.
    AddAttachmentFile(run, batchCode, sendName, path);
  }
}

void WritePhoneMailFax(DXWorkSet& run, int level, int phoneField, int mailField, int faxField) {
  const std::pair<int, const char*> numbers[] = {{phoneField, "TE"}, {mailField, "MA"}, {faxField, "FX"}};
  for (const auto& number : numbers) {
    const int field = number.first;
    const char* const type = number.second;
    // A caller leaves a number out by passing 0 or a negative field.
    if (field <= 0 || !HasFieldValue(run, field)) continue;
    Group(run, level, "Communication", [&] {
      WriteXmlField(run, level + 1, "<ID>", field, "A");
      WriteXmlElement(run, level + 1, "<TypeID>", type);
    });
  }
}

void WriteShippingIdentifications(DXWorkSet& run, int level, const std::string& messageName) {
  // Best-before dates are left out for NX301_DN; the lot amount is written for NX301_DN alone, and
  // only from plug-in 01.09.05 on.
  const bool bestBefore = messageName != "NX301_DN";
  const bool amount = messageName == "NX301_DN" && PlugInVersionAtLeast("01.09.05");
  const bool any = HasFieldValue(run, 238) || HasFieldValue(run, 240) ||
                   (bestBefore && HasFieldValue(run, 239)) ||
                   (amount && BodyHasField(run, 280) && HasFieldValue(run, 280));
  if (!any) return;
  int groups = 0;
  int last = -1;
  for (int row = run.Block.ItemRow; row >= 1 && row <= run.Block.Last; ++row) {
    last = row;
    const std::string lot = BlockRowValue(run, row, 238);
    const std::string best = bestBefore ? BlockRowValue(run, row, 239) : "";
    std::string lotAmount = amount ? BlockRowValue(run, row, 280) : "";
    const std::string made = BlockRowValue(run, row, 240);
    // Reduces the amount to its number, without unit or prefix. If the number comes out as 0, a
    // text holding the digit 0, such as "0.00", becomes "0", and one without it, such as "N/A",
    // becomes empty and no longer keeps the row alive.
    if (!lotAmount.empty()) {
      std::string prefix, unit;
      double number = 0;
      SplitNumberText(lotAmount, prefix, number, unit);
      if (number != 0) {
        // The number as it reads, small fractions and a minus sign kept.
        lotAmount = FloatToPlainText(number);
      } else {
        lotAmount = lotAmount.find('0') != std::string::npos ? "0" : "";
      }
    }
    if (lot.empty() && best.empty() && lotAmount.empty() && made.empty()) continue;
    // Goes on instead of breaking, so that last still reaches the end of the block and the cursor
    // lands there even after the 99th group.
    if (++groups > kMostLotGroups) continue;
    Group(run, level, "tw_ShippingIdentification", [&] {
      WriteXmlElement(run, level + 1, "<tw_LotNumberID>", lot);
      if (bestBefore) WriteXmlValue(run, level + 1, "<tw_ProductBestBeforeDateTime>", best, "D");
      if (amount) WriteXmlElement(run, level + 1, "<tw_ProductLotNumberAmount>", lotAmount);
      WriteXmlValue(run, level + 1, "<tw_ProductManufacturedDate>", made, "D");
    });
  }
  LeaveOnRow(run, last);
}

// The shorter form of WriteShippingIdentifications, with lot number and manufacturing date only.
// The cap of 99 groups and the final cursor position are the same.
void WriteLotIdentifications(DXWorkSet& run, int level) {
  if (!HasFieldValue(run, 238) && !HasFieldValue(run, 240)) return;
  int groups = 0;
  int last = -1;
  for (int row = run.Block.ItemRow; row >= 1 && row <= run.Block.Last; ++row) {
    last = row;
    const std::string lot = BlockRowValue(run, row, 238);
    const std::string made = BlockRowValue(run, row, 240);
    if (lot.empty() && made.empty()) continue;
    if (++groups > kMostLotGroups) continue;
    Group(run, level, "tw_ShippingIdentification", [&] {
      WriteXmlElement(run, level + 1, "<tw_LotNumberID>", lot);
      WriteXmlValue(run, level + 1, "<tw_ProductManufacturedDate>", made, "D");
    });
  }
  LeaveOnRow(run, last);
}

void WriteFoodData(DXWorkSet& run, int level) {
  // Field 148 is not asked: it only extends the names of field 214 and cannot open the group by
  // itself.
  if (!run.BodyTable || (!HasFieldValue(run, 212) && !HasFieldValue(run, 213) && !HasFieldValue(run, 214) &&
                         !HasFieldValue(run, 215))) {
    return;
  }
  Group(run, level, "tw_Food", [&] {
    WriteXmlField(run, level + 1, "<tw_PHValueNumeric>", 212, "N");
    WriteXmlField(run, level + 1, "<tw_SterilizationValueNumeric>", 213, "N");
    std::vector<std::string> names, additions, percentages;
    GetBlockFieldValues(run, *run.BodyTable, 214, names);
    GetBlockFieldValues(run, *run.BodyTable, 148, additions);
    GetBlockFieldValues(run, *run.BodyTable, 215, percentages);
    // The three lists are matched by index and the names set the length. A missing addition or
    // percentage counts as empty; entries beyond the last name are not written.
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::string name = names[i];
      const std::string addition = i < additions.size() ? additions[i] : "";
      // A blank separates the two parts unless the addition starts with a Big5 character: "SUGAR"
      // and "CANE" give "SUGAR CANE", while a Chinese addition follows directly.
      if (!addition.empty()) name += (IsBig5LeadByte(addition[0]) ? "" : " ") + addition;
      if (Trim(name).empty()) continue;
      // Thousands commas are taken out, so "1,250" is written as 1250.
      const std::string percentage =
          i < percentages.size() ? Big5ReplaceAll(Trim(percentages[i]), ",", "") : "";
      Group(run, level + 1, "Constituent", [&] {
        WriteXmlElement(run, level + 2, "<ElementName>", name);
        WriteXmlElement(run, level + 2, "<ElementPercentNumeric>", percentage);
      });
    }
  });
}

// Writes per field, not per row: the groups of 135 for the item's rows come first, then those of
// 136, then 137. The levels 6 and 7 are fixed here, so it fits only one depth of the message.
void WriteSlaughterPacking(DXWorkSet& run) {
  if (!run.BodyTable) return;
  struct RowElement {
    int Field;
    const char* Outer;
    const char* Inner;
    const char* Code;
  };
  const RowElement elements[] = {{135, "AdditionalDocument", "<tw_SlaughterDateTime>", "D"},
                                 {136, "AdditionalInformation", "<tw_PackingHouse>", "A"},
                                 {137, "Packaging", "<tw_PackingDateTime>", "D"}};
  const int current = run.BodyTable->RecNo();
  const std::string marker = Global.Roles.IV[0];
  for (const RowElement& element : elements) {
    if (!HasFieldValue(run, element.Field)) continue;
    // Reads at most five rows and is bounded by the table, not by Block.Last; the marker test
    // below finds the end of the item.
    for (int row = run.Block.ItemRow, n = 0; row >= 1 && row <= run.BodyTable->RecordCount() && n < 5;
         ++row, ++n) {
      const Field* mark = run.BodyTable->FindField(marker);
      // A filled marker column starts the next item. The item's own row is exempt, as its marker
      // would end the walk at once. With ItemRow 3 and the next marker on row 6, rows 3 to 5 are
      // read.
      if (row > run.Block.ItemRow && mark &&
          !Trim(run.BodyTable->FieldTextAt(row - 1, mark->Index())).empty())
        break;
      const std::string value = BlockRowValue(run, row, element.Field);
      if (value.empty()) continue;
      Group(run, 6, element.Outer, [&] { WriteXmlValue(run, 7, element.Inner, value, element.Code); });
    }
  }
  // Returns to the row found on entry, unlike the lot and handling writers, which stay on the last
  // row they visited.
  LeaveOnRow(run, current);
}

}  // namespace vyr
