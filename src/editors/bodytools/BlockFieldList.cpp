/*
 * Looks up a block's memo by name and picks a label and a field number out of each of its lines,
 * giving an empty list when the lookup fails.
 */
#include "editors/bodytools/BlockFieldList.h"

#include <cstdint>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

std::vector<BlockField> ParseBlockFieldLines(const std::vector<std::string>& lines) {
  std::vector<BlockField> fields;
  for (const std::string& line : lines) {
    const std::size_t mark = Big5Find(line, "::[");
    if (mark == std::string::npos) continue;
    // The second byte of a Big5 character can equal "[" or "]", so a plain byte search could stop
    // inside a label.
    const std::size_t close = Big5Find(line, "]", mark + 3);
    if (close == std::string::npos) continue;
    std::int64_t number = 0;
    // "Weight::[ 24 ]" gives field 24 with the label "Weight"; 0 and 10000 are both passed over.
    if (!TryTextToInt(Trim(line.substr(mark + 3, close - mark - 3)), number) || number <= 0 || number > 9999)
      continue;
    fields.push_back({static_cast<int>(number), Trim(line.substr(0, mark))});
  }
  return fields;
}

std::vector<BlockField> ReadBlockFields(const std::string& blockName) {
  try {
    Table blocks("CB25", Global.WorkMainPath);
    blocks.SetOpenMode(OpenMode::ReadOnly);
    blocks.Open();
    if (!blocks.Locate("BlockName", {Variant(blockName)})) return {};
    const std::string memo = Trim(blocks.FieldByName("Memo").AsString());
    return memo.empty() ? std::vector<BlockField>() : ParseBlockFieldLines(TextToLines(memo));
  } catch (const DbError&) {
    // A database error gives the same empty result as an unknown block, so callers cannot tell
    // them apart.
    return {};
  }
}

}  // namespace vyr
