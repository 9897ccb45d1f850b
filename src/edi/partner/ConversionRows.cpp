/*
 * Turns the rows of a conversion table into plain records and gives the editor its lists, letters
 * and column layout. ReadConversionRows walks the table and has ReadConversionRow copy each
 * record. The item texts serve both as display lists and as the table of valid letters, which the
 * index and letter functions translate in opposite directions. LayoutForShape depends only on its
 * three texts and keeps no state, so it can be called again whenever one of them changes.
 */
#include "edi/partner/ConversionRows.h"

#include <algorithm>

#include "platform/db/DataSet.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// A column the table lacks and a null value both read as 0, so a caller cannot tell them from a
// stored 0.
int ConversionInteger(DataSet& table, const char* name) {
  Field* field = table.FindField(name);
  return field == nullptr || field->IsNull() ? 0 : static_cast<int>(field->AsInteger());
}

std::string ConversionText(DataSet& table, const char* name) {
  Field* field = table.FindField(name);
  return field == nullptr ? std::string() : field->AsString();
}

// Finds the item whose text starts with the whole code followed by a blank: among the shapes "N"
// gives 4, while "n" and "NM" give -1. The size is tested before the character behind the code is
// read.
int ItemOfLetter(const std::vector<std::string>& items, const std::string& letter) {
  const std::string code = Trim(letter);
  if (code.empty()) return -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].compare(0, code.size(), code) == 0 && items[i].size() > code.size() &&
        items[i][code.size()] == ' ')
      return static_cast<int>(i);
  return -1;
}

}  // namespace

TReadDataRec ReadConversionRow(DataSet& table) {
  TReadDataRec row;
  row.SerialNo = ConversionInteger(table, "SerialNo");
  row.Mark = Trim(ConversionText(table, "Mark"));
  row.Mode = Trim(ConversionText(table, "Mode"));
  row.Shape = Trim(ConversionText(table, "Shape"));
  // Kept untrimmed, like Description and Format, so blanks at either end survive; the code and
  // name columns are trimmed.
  row.FixStr = ConversionText(table, "FixStr");
  row.EntryNo = ConversionInteger(table, "EntryNo");
  row.MinLen = ConversionInteger(table, "MinLen");
  row.MaxLen = ConversionInteger(table, "MaxLen");
  // Only a capital "T" counts as true; an empty, missing or other value is false.
  row.IsLoop = Trim(ConversionText(table, "IsLoop")) == "T";
  row.IntLen = ConversionInteger(table, "IntLen");
  row.DecLen = ConversionInteger(table, "DecLen");
  row.LookupDB = Trim(ConversionText(table, "LookupDB"));
  row.LookupKey = Trim(ConversionText(table, "LookupKey"));
  row.ResultField = Trim(ConversionText(table, "ResultField"));
  row.ReadSPos = ConversionInteger(table, "ReadSPos");
  row.ReadLen = ConversionInteger(table, "ReadLen");
  row.Description = ConversionText(table, "Description");
  row.Format = ConversionText(table, "Format");
  return row;
}

std::vector<TReadDataRec> ReadConversionRows(DataSet& table) {
  std::vector<TReadDataRec> rows;
  // Moves the table's own cursor and leaves it at the end, so a caller that needs its position
  // must restore it. An empty table gives an empty vector.
  for (table.First(); !table.Eof(); table.Next()) rows.push_back(ReadConversionRow(table));
  return rows;
}

const std::vector<std::string>& ModeItems() {
  // ModeLetterOfItem has the positions 0 and 2 written into it, so a change of order here must be
  // made there too.
  static const std::vector<std::string> items = {"M 必要欄位"_b5, "O 非必要欄位"_b5, "X 不使用"_b5};
  return items;
}

const std::vector<std::string>& ShapeItems() {
  // Each text must begin with its one-byte letter and a blank: ItemOfLetter looks for that pair
  // and ShapeLetterOfItem takes the first byte as the letter to store.
  static const std::vector<std::string> items = {
      "H 標頭"_b5,
      "X 標頭(Y屬性用)"_b5,
      "R 標頭(子迴圈用)"_b5,
      "F 固定字串"_b5,
      "N 序號(yyyymmddhhmmsszzz)"_b5,
      "M 序號(每天從1累加)"_b5,
      "O 序號(從1累加)"_b5,
      "1 序號(Loop次數)"_b5,
      "D 日期"_b5,
      "T 時間"_b5,
      "A 字串"_b5,
      "B 字串(剔除空白列)"_b5,
      "G 字串(處理~)"_b5,
      "V 取一列資料"_b5,
      "U 取單位"_b5,
      "W 以固定寬將資料Combine"_b5,
      "Y 以固定寬將資料Combine再以最長寬折行"_b5,
      "2 Y屬性的超長資料"_b5,
      "I 數值"_b5,
      "Z 數值(不可為零)"_b5,
      "E ST 至 SE 的總列數"_b5,
      "C 異動別(由SI95A編輯畫面傳入)"_b5,
      "L 判斷 LOC"_b5,
      "P 判斷 Payment"_b5,
      "S 封條號碼單位(暫不處理)"_b5,
  };
  return items;
}

int ModeItemIndex(const std::string& letter) { return ItemOfLetter(ModeItems(), letter); }
int ShapeItemIndex(const std::string& letter) { return ItemOfLetter(ShapeItems(), letter); }

// An index of -1, as ModeItemIndex gives for an unknown letter, comes back as "O".
std::string ModeLetterOfItem(int item) { return item == 0 ? "M" : item == 2 ? "X" : "O"; }

std::string ShapeLetterOfItem(int item) {
  const auto& items = ShapeItems();
  if (item < 0 || item >= static_cast<int>(items.size())) return {};
  return items[static_cast<std::size_t>(item)].substr(0, 1);
}

EDIEditorLayout LayoutForShape(const std::string& shape, const std::string& entryNoText,
                               const std::string& lookupDBText) {
  using C = EDIColumn;
  EDIEditorLayout layout;
  auto show = [&](C column, bool on) { layout.Visible[static_cast<std::size_t>(column)] = on; };
  auto label = [&](C column, const std::string& text) {
    layout.Label[static_cast<std::size_t>(column)] = text;
  };
  auto hide = [&](std::initializer_list<C> columns) {
    for (C column : columns) show(column, false);
  };
  // The reset every layout starts from.
  for (C column :
       {C::MinLen, C::MaxLen, C::FixStr, C::EntryNo, C::IntLen, C::DecLen, C::ReadSPos, C::ReadLen})
    show(column, true);
  label(C::MinLen, "最小長度"_b5);
  label(C::MaxLen, "最大長度"_b5);
  label(C::FixStr, "固定字串"_b5);
  label(C::EntryNo, "欄位編號"_b5);
  label(C::IntLen, "整數位數"_b5);
  label(C::DecLen, "小數位數"_b5);
  label(C::ReadSPos, "讀取位置"_b5);
  label(C::ReadLen, "讀取長度"_b5);
  // Format is labelled but not shown by the reset; only shapes H, X, D and T make it visible.
  label(C::Format, "日期時間格式"_b5);

  // Only the first character counts and nothing is trimmed, so " H" is laid out like an empty
  // shape.
  const char letter = shape.empty() ? ' ' : shape[0];
  // Shapes H and X reuse the Format column to hold a body type of one letter, hence the new label,
  // the one-letter limit and the note.
  auto bodyTypeEdit = [&] {
    show(C::Format, true);
    label(C::Format, "描述表身型別"_b5);
    layout.FormatOneLetter = true;
    layout.NoteShown = true;
  };
  switch (letter) {
    case 'H':
      label(C::IntLen, "起始列數"_b5);
      label(C::DecLen, "讀取列數"_b5);
      hide({C::MinLen, C::MaxLen, C::FixStr});
      bodyTypeEdit();
      break;
    case 'X':
      hide({C::ReadSPos, C::ReadLen, C::IntLen, C::MinLen, C::MaxLen, C::FixStr});
      label(C::DecLen, "  * 個數"_b5);
      bodyTypeEdit();
      break;
    case 'R':
      hide({C::ReadSPos, C::ReadLen, C::IntLen, C::DecLen, C::MinLen, C::FixStr});
      label(C::MaxLen, "行數限制"_b5);
      break;
    // What stays visible for these shapes is the length range and the fixed text.
    case 'F':
    case 'N':
    case 'M':
    case 'O':
    case '1':
    case 'E': hide({C::EntryNo, C::IntLen, C::DecLen, C::ReadSPos, C::ReadLen}); break;
    // Nothing is hidden; the four number columns merely get other labels.
    case 'L':
      label(C::IntLen, "Recript");
      label(C::DecLen, "Loading");
      label(C::ReadSPos, "Delivery");
      label(C::ReadLen, "Discharge");
      break;
    // Numbers keep the full reset, including the integer and decimal digits that the text shapes
    // below hide.
    case 'I':
    case 'Z': break;
    case 'A':
    case 'B':
    case 'G':
    case 'S':
    case 'U': hide({C::IntLen, C::DecLen}); break;
    case 'V':
      label(C::IntLen, "起始列數"_b5);
      label(C::DecLen, "讀取列數"_b5);
      break;
    case 'W':
      label(C::IntLen, "固定寬度"_b5);
      hide({C::DecLen});
      break;
    case 'Y':
    case '2':
      hide({C::ReadSPos, C::ReadLen, C::FixStr});
      label(C::IntLen, "固定寬度"_b5);
      label(C::DecLen, "  * 個數"_b5);
      break;
    case 'D':
    case 'T':
      hide({C::IntLen, C::DecLen, C::ReadSPos, C::ReadLen});
      show(C::Format, true);
      break;
    // Leaves MinLen, MaxLen, FixStr and EntryNo visible.
    default: hide({C::IntLen, C::DecLen, C::ReadSPos, C::ReadLen}); break;
  }
  layout.IsLoopShown = letter == 'H' || letter == 'X';
  // R and 2 count as headers for the lookup edits although they show no repeat box.
  const bool header = letter == 'H' || letter == 'X' || letter == 'R' || letter == '2';
  // The EntryNo text decides, not its value or whether its edit is visible: "0" is enough to show
  // LookupDB. The key and result edits follow only when LookupDB is filled in as well.
  if (!header && !Trim(entryNoText).empty()) {
    layout.LookupDBShown = true;
    layout.LookupKeyShown = layout.ResultFieldShown = !Trim(lookupDBText).empty();
  }
  return layout;
}

NewConversionRow NextConversionRow(const TReadDataRec* lastRow) {
  if (lastRow == nullptr) return {};
  // A last row with SerialNo 120 gives 130, which leaves nine numbers free for rows put in
  // between. The number is new only if the row passed in has the highest SerialNo.
  return {lastRow->SerialNo + 10, lastRow->Mark};
}

}  // namespace vyr
