#include "common/db/WorkTableHelpers.h"

#include <array>
#include <exception>
#include <string_view>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/forms/EditorRoutines.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

bool LoadDBDToWorkFolder(const std::string& dataFile, const std::string& workFolder) {
  ClearWorkFolder(workFolder);
  MakeWorkTables(workFolder, false, false);
  return ReadDBDToFolder(dataFile, workFolder, false, false);
}

std::string ETradeFieldName(std::string_view key) {
  for (const auto& [name, field] : Global.ETradeFields.Names)
    if (name == key) return field;
  return {};
}

namespace {

// A table opened for changes: a read-only cursor is opened again shared.
void OpenWritable(Table& table) {
  if (table.GetOpenMode() == OpenMode::ReadOnly) {
    table.Close();
    table.SetOpenMode(OpenMode::Shared);
  }
  if (!table.Active()) table.Open();
}

std::string TrimmedText(Table& table, const std::string& field) {
  return Trim(table.FieldByName(field).AsString());
}

// The texts of one block of rows as the merge collects them.
struct PairedBlock {
  int Start = 0;  // record number of the block's first row; 0 while there is none
  std::vector<std::string> Partner;
  std::vector<std::string> Own;
};

// Writes the joined texts of the block down the partner column; entries beyond
// the block's rows become new rows after it (appended when the block ends the
// table). Returns the number of rows inserted.
int MergeBlock(Table& table, const std::string& partnerField, PairedBlock& block, bool lastBlock) {
  const int rows = static_cast<int>(block.Partner.size());
  DeleteTrailingBlankLines(block.Partner);
  DeleteTrailingBlankLines(block.Own);
  std::vector<std::string> joined = std::move(block.Partner);
  joined.insert(joined.end(), block.Own.begin(), block.Own.end());
  int inserted = 0;
  for (int i = 0; i < static_cast<int>(joined.size()); ++i) {
    const bool newRow = i >= rows;
    try {
      if (!newRow) {
        table.SetRecNo(block.Start + i);
        table.Edit();
      } else if (lastBlock) {
        table.Append();
      } else {
        // Before the row that ended the block, which moves down with every row added.
        table.SetRecNo(block.Start + rows + inserted);
        table.Insert();
      }
      table.FieldByName(partnerField).SetAsString(joined[static_cast<std::size_t>(i)]);
      table.Post();
      if (newRow) ++inserted;
    } catch (const DbError&) {
      table.Cancel();
    }
  }
  block = PairedBlock();
  return inserted;
}

}  // namespace

std::string FirstPairedField() { return ETradeFieldName("X401265"); }
std::string SecondPairedField() { return ETradeFieldName("X401270"); }

void MergePairedFieldInBlocks(Table& table, const std::string& markField, const std::string& fieldName) {
  const std::string first = FirstPairedField();
  const std::string second = SecondPairedField();
  std::string partner;
  if (!first.empty() && SameName(fieldName, first))
    partner = second;
  else if (!second.empty() && SameName(fieldName, second))
    partner = first;
  if (partner.empty()) return;

  OpenWritable(table);
  if (!table.FindField(markField) || !table.FindField(fieldName) || !table.FindField(partner)) return;
  PairedBlock block;
  for (int rec = 1; rec <= table.RecordCount(); ++rec) {
    table.SetRecNo(rec);
    const std::string mark = TrimmedText(table, markField);
    if (!mark.empty()) {
      // The marked row moves down by the rows inserted before it.
      if (block.Start > 0) rec += MergeBlock(table, partner, block, false);
      if (mark == "T") return;
      block.Start = rec;
    }
    if (block.Start > 0) {
      table.SetRecNo(rec);
      block.Partner.push_back(table.FieldByName(partner).AsString());
      block.Own.push_back(table.FieldByName(fieldName).AsString());
    }
  }
  if (block.Start > 0) MergeBlock(table, partner, block, true);
}

void AlignBodyBlocksToTop(Table& table, const std::string& markField, bool deleteTrailing) {
  OpenWritable(table);
  if (!table.FindField(markField)) {
    table.Close();
    return;
  }
  int blockStart = -1;
  bool itemSeen = false;
  const auto alignHeading = [&] {
    if (blockStart <= 0) return;
    const int current = table.RecNo();
    table.SetRecNo(blockStart);
    AlignRecordFields(table, markField, table.FieldCount() - 1);
    table.SetRecNo(current);
  };

  for (table.First(); !table.Eof(); table.Next()) {
    const std::string mark = TrimmedText(table, markField);
    if (mark == "T") break;
    if (mark == "S") continue;
    const int number = mark == "N" ? 1 : TextToIntDef(mark, -1);
    // A table that starts without an item number starts with a heading.
    const bool heading = mark == "B" || (number == -1 && table.RecNo() == 1);
    if (heading) {
      if (itemSeen) {
        alignHeading();
        blockStart = table.RecNo();
        itemSeen = false;
      } else if (blockStart < 1) {
        blockStart = table.RecNo();
      }
      try {
        table.Edit();
        table.FieldByName(markField).Clear();
        table.Post();
      } catch (const DbError&) {
        table.Cancel();
      }
    } else if (number > 0) {
      if (itemSeen) {
        alignHeading();
        blockStart = -1;
      } else {
        itemSeen = true;
      }
    }
  }
  alignHeading();

  if (deleteTrailing && !itemSeen) {
    try {
      while (table.RecordCount() >= 1 && table.RecordCount() >= blockStart) {
        table.Last();
        table.Delete();
      }
    } catch (const DbError&) {
      // A row that cannot be deleted stops the clean-up; the rest stays.
    }
  }
  table.Close();
}

int LoadCB25Block(std::string& itemText, std::vector<std::string>& lines) {
  static constexpr std::array<std::string_view, 3> kMarkers{"{}", "{-}", "{v}"};
  int mode = 3;
  for (int i = 0; i < static_cast<int>(kMarkers.size()); ++i) {
    const std::size_t at = Big5Find(itemText, kMarkers[static_cast<std::size_t>(i)]);
    if (at != std::string::npos) {
      itemText.erase(at, kMarkers[static_cast<std::size_t>(i)].size());
      mode = i;
      break;
    }
  }

  lines.clear();
  if (std::string line = TrimRight(itemText); !line.empty()) lines.push_back(std::move(line));

  const std::size_t open = Big5Find(itemText, "{");
  const std::size_t close = Big5Find(itemText, "}");
  if (open == std::string::npos || close == std::string::npos || close < open) return mode;
  const std::string blockName = Trim(std::string_view(itemText).substr(open + 1, close - open - 1));
  if (blockName.empty()) return mode;
  try {
    Table blocks("CB25", Global.WorkMainPath);
    blocks.SetOpenMode(OpenMode::ReadOnly);
    blocks.Open();
    if (blocks.Locate("BlockName", {Variant(blockName)})) {
      lines = TextToLines(blocks.FieldByName("Memo").AsString());
      DeleteTrailingBlankLines(lines);
    }
  } catch (const std::exception&) {
    // Without the block table the item prints as its own text.
  }
  return mode;
}

}  // namespace vyr
