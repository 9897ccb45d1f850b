// The added print of a form being composed: blocks and header entries
// printed with entries and body fields, read from the form's print data and
// the data file's header.
#include <optional>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/WorkTableHelpers.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "print/composer/AddedPrintBlocks.h"
#include "print/composer/FormComposition.h"
#include "print/composer/FormPageComposer.h"
#include "print/composer/FormTemplates.h"

namespace vyr {

using namespace literals;

// Reads through the Entries table that Compose opened, so it serves header values only between
// Compose and Close. A missing or inactive table gives no lines, and a database error midway
// discards what was read, so callers see either the whole entry or nothing.
void FormComposition::ReadHeaderEntryLines(int entryNo, std::vector<std::string>& lines) {
  lines.clear();
  if (!Entries || !Entries->Active()) return;
  try {
    ReadEntryLines(*Entries, entryNo, lines, true);
  } catch (const DbError&) {
    lines.clear();
  }
}

void FormComposition::AddEntryPrintBlock(std::vector<std::string>& lines, const std::string& note) {
  Composer.Status(" 處理表頭尾加印區塊資料中 ........ "_b5);
  std::string text = note;
  std::vector<std::string> block;
  LoadCB25Block(text, block);
  PrintRows rows;
  // Once the data passes have made a working copy, the rows come from it and not from the form's
  // own table, so the block shows the data as those passes left it. If the rows can't be loaded,
  // the block is still composed, with a null row source and the header entries alone.
  const bool read = LoadPrintRows(Composer.workFolder_, CopyMade ? std::string("PrevFrmTempDB") : SourceTable,
                                  MarkColumn, rows);
  BlockSources sources{
      read ? &rows : nullptr, std::nullopt,
      [this](int entryNo, std::vector<std::string>& out) { ReadHeaderEntryLines(entryNo, out); }};
  ComposeBlock(block, sources, lines);
}

void FormComposition::AddEntryPrintItems(std::vector<std::string>& lines, const std::string& note) {
  Composer.Status(" 處理表頭尾加印項次資料中 ........ "_b5);
  AppendEntryPrintItems(lines, note, [this](int entryNo, std::vector<std::string>& out) {
    ReadHeaderEntryLines(entryNo, out);
  });
}

void FormComposition::AddBodyPrintBlocksPass() {
  Composer.Status(" 處理表身加印區塊資料中 ........ "_b5);
  RewritePrintRows([this](PrintRows& rows) {
    return AddBodyPrintBlocks(
        rows, Templates.Fields,
        [](const std::string& note, std::vector<std::string>& block) {
          std::string text = note;
          LoadCB25Block(text, block);
        },
        [this](int entryNo, std::vector<std::string>& out) { ReadHeaderEntryLines(entryNo, out); });
  });
}

void FormComposition::AppendGoodsNameExtraPass() {
  for (const BodyFieldParam& field : Templates.Fields) {
    // The field is found by comparing "F" plus its number with the configured name, so field 12 is
    // compared as "F12". The first match ends the search even when its note holds no extra, and
    // then the print rows aren't rewritten.
    if (!SameName("F" + std::to_string(field.FieldNo), Global.Roles.IV[3])) continue;
    const std::optional<GoodsNameExtra> extra = GoodsNameExtraOf(field.Note);
    if (extra) RewritePrintRows([&](PrintRows& rows) { return AppendGoodsNameExtraLines(rows, *extra); });
    return;
  }
}

}  // namespace vyr
