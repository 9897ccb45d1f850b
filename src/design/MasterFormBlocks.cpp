/*
 * Stores and deletes named text blocks in a folder's CB25 table. PostBlock refuses a blank or
 * taken name, then edits the row found under the original name or appends a new one, with the memo
 * passed through ExpandBlockTabs on the way. Every call opens its own Table, so no state is kept
 * between calls.
 */
#include "design/MasterFormBlocks.h"

#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Tab stops every 8 columns: a tab at 1-based byte p fills up to column
// 8k + 1, so the next character starts on a stop.
std::string ExpandLineTabs(const std::string& line) {
  std::string out;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t size = Big5CharSize(line, at);
    if (size == 1 && line[at] == '\t') {
      // The column counts the blanks already written for earlier tabs, since it is taken from out
      // and not from line. After "abc" it is 4 and 9 - 4 gives 5 blanks, which fills up to column
      // 8; on column 8 itself one blank is enough.
      const std::size_t column = out.size() + 1;
      out.append(column % 8 == 0 ? 1 : 9 - column % 8, ' ');
    } else {
      out.append(line, at, size);
    }
    at += size;
  }
  // Only control characters and blanks are cut, never a trail byte.
  while (!out.empty() && static_cast<unsigned char>(out.back()) < 33) out.pop_back();
  return out;
}

}  // namespace

std::string ExpandBlockTabs(const std::string& memo) {
  if (memo.find('\t') == std::string::npos) return memo;
  std::vector<std::string> lines = TextToLines(memo);
  for (std::string& line : lines) line = ExpandLineTabs(line);
  return LinesToText(lines);
}

BlockPostResult PostBlock(const std::string& folder, const std::string& original, const std::string& name,
                          const std::string& memo, const std::string& note) {
  if (Trim(name).empty()) {
    ShowMessageBox(LocalizeWording("區塊名稱必須先命名 !"_b5), mtError, mbOK);
    return BlockPostResult::NameMissing;
  }
  Table blocks("CB25", folder);
  blocks.Open();
  const auto duplicate = [] {
    ShowMessageBox(LocalizeWording("此筆資料的名稱重複 !"_b5), mtError, mbOK);
    return BlockPostResult::Duplicate;
  };
  // An unchanged name skips this search, as it would find the block's own row. The search moves
  // the cursor, so the row to edit is looked up afterwards by its original name.
  if (name != original && blocks.FindKey({Variant(name)})) return duplicate();
  if (!original.empty() && blocks.FindKey({Variant(original)}))
    blocks.Edit();
  else
    blocks.Append();
  blocks.FieldByName("BlockName").SetAsString(name);
  blocks.FieldByName("Memo").SetAsString(ExpandBlockTabs(memo));
  blocks.FieldByName("Note").SetAsString(note);
  try {
    blocks.Post();
  } catch (const DbError& error) {
    // The row leaves edit before the error goes on. A key violation gets the same answer as the
    // search above; other database errors reach the caller.
    blocks.Cancel();
    if (error.Kind() != DbErrorKind::KeyViolation) throw;
    return duplicate();
  }
  return BlockPostResult::Stored;
}

void DeleteBlock(const std::string& folder, const std::string& name) {
  Table blocks("CB25", folder);
  blocks.Open();
  if (blocks.FindKey({Variant(name)})) blocks.Delete();
}

}  // namespace vyr
