/*
 * Converts fee lines between fixed-column text and rows, totals them and saves them into the work
 * header. Saving formats and totals the rows first, then writes the Entry table and lets the
 * import or export value computation work through that same open table. The item body's fee rows
 * are regenerated last. Reading and formatting share one column layout, so a change to one needs
 * the same change in the other.
 */
#include "editors/entry/dialogs/FeeLines.h"

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/declaration/ExportValues.h"
#include "common/declaration/ImportValues.h"
#include "common/declaration/ValueFieldAccess.h"
#include "common/text/Big5Text.h"
#include "common/text/NumberTexts.h"
#include "common/text/RoundingModes.h"
#include "common/text/Wording.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

std::string FeeLineColumns(const std::string& line, std::size_t first, std::size_t count) {
  // A substr start past the end would throw, so a line too short for the field gives an empty
  // text.
  return first < line.size() ? Trim(std::string_view(line).substr(first, count)) : std::string();
}

}  // namespace

std::vector<FeeRow> ReadFeeRows(const std::vector<std::string>& lines) {
  std::vector<FeeRow> rows;
  for (const std::string& line : lines) {
    if (line.size() < 3) continue;
    FeeRow row;
    row.Mode = Trim(line.substr(0, 1));
    row.CName = FeeLineColumns(line, 2, 30);
    if (!TryTextToFloat(FeeLineColumns(line, 33, 15), row.Value)) row.Value = 0;
    rows.push_back(row);
  }
  return rows;
}

std::string FeeLineText(const FeeRow& row) {
  return PadRightSpaces(row.Mode, 1) + " " + PadRightSpaces(Big5UpperCase(row.CName), 30) + " " +
         PadRightSpaces(GeneralFloatText(row.Value), 15);
}

FeeTotals SumFeeRows(const std::vector<FeeRow>& rows) {
  const std::string excluded[] = {"FREIGHT", LocalizeWording("運費"_b5), "INSURANCE",
                                  LocalizeWording("保險費"_b5)};
  FeeTotals totals;
  for (const FeeRow& row : rows) {
    const std::string name = Big5UpperCase(row.CName);
    bool valueItself = false;
    // The word may stand anywhere in the upper-cased description: "Sea freight" is left out as
    // well. Of + 100 Sea freight, + 50 Packing and - 20 Discount, Plus gets 50 and Minus 20.
    for (const std::string& word : excluded)
      if (Big5Find(name, word) != std::string::npos) valueItself = true;
    if (valueItself) continue;
    if (row.Mode == "+") totals.Plus += row.Value;
    if (row.Mode == "-") totals.Minus += row.Value;
  }
  return totals;
}

std::vector<std::string> SaveFeeRows(const std::vector<FeeRow>& rows, int decimalsMode) {
  std::vector<std::string> lines;
  for (const FeeRow& row : rows) lines.push_back(FeeLineText(row));
  const FeeTotals totals = SumFeeRows(rows);
  const auto totalText = [decimalsMode](double total) {
    return total != 0 ? NumberToTextByMode(decimalsMode, false, total) : std::string();
  };
  {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    WriteEntryField(entry, ValueRole("EY25"), totalText(totals.Plus));
    WriteEntryField(entry, ValueRole("EY26"), totalText(totals.Minus));
    WriteEntryField(entry, ValueRole("EZ42"), LinesToText(lines));
    // The value fields are loaded after the writes above, so they come from an entry that already
    // holds the new totals.
    if (Global.IEType == "I") {
      LoadImportValueFields(&entry);
      ComputeImportValues(false);
      SaveImportValueFields(&entry, {}, false, true);
    } else {
      LoadExportValueFields(&entry);
      ComputeExportFOB(false);
      SaveExportValueFields(&entry, {});
    }
  }
  RecalcExtraFees();
  return lines;
}

}  // namespace vyr
