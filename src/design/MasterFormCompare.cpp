/*
 * Walks the rows of each listed table of two folders side by side, as in a merge, and turns the
 * differences into text lines. Both queries of a table use the same order, and the key comparison
 * decides which side is behind: a row without a partner gives one line, while a pair with equal
 * keys is compared column by column. One table description steers the query, the matching and the
 * printed key, so its parts must agree. The last function first reads another file into the source
 * work folder, runs the comparison there and saves the lines as a log.
 */
#include "design/MasterFormCompare.h"

#include <filesystem>
#include <memory>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/text/RoundingModes.h"
#include "common/text/Wording.h"
#include "design/MasterFormExchange.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// KeyColumns counts the leading columns of a "Select *" row, while Order names columns for the
// query. Both must describe the same key in the same sequence, or the merge falls out of step and
// reports matching rows as one-sided.
struct ComparedTable {
  const char* Name;
  int KeyColumns;
  const char* Title;
  const char* Order;
};

const ComparedTable kComparedTables[] = {
    {"CB20", 1, "表單總表", "`FormNo`"},
    {"CB21", 1, "項次總表", "`EntryNo`"},
    {"CB22", 2, "欄位總表", "`Type`, `FieldNo`"},
    {"CB23", 3, "表單項次", "`FormNo`, `EntryNo`, `SEQ`"},
    {"CB24", 5, "表單欄位", "`FormNo`, `EntryNo`, `Type`, `FieldNo`, `SEQ`"},
    {"CB2F0", 1, "參數表", "`Code`"},
    {"CB25", 1, "區塊資料", "`BlockName`"},
};

// Numeric keys have to be compared as numbers: as text, 10 would come before 5, against the order
// in which the query delivers the rows.
bool IsNumberKind(FieldKind kind) {
  return kind == FieldKind::SmallInt || kind == FieldKind::Integer || kind == FieldKind::AutoInc ||
         kind == FieldKind::Float || kind == FieldKind::Currency;
}

// Values are compared in this text form, so two amounts with the same two-decimal text count as
// equal. A null Boolean gives an empty text and therefore differs from False.
std::string ValueText(Field& field) {
  switch (field.DataType()) {
    case FieldKind::Float:
    case FieldKind::Currency: return TwoDecimalText(field.AsFloat());
    case FieldKind::Boolean: return field.IsNull() ? std::string() : field.AsBoolean() ? "True" : "False";
    default: return field.AsString();
  }
}

// The rows of one table in reading order; the combined print form is no
// part of the master form.
std::unique_ptr<Query> OpenCompared(const std::string& folder, const ComparedTable& table) {
  auto query = std::make_unique<Query>(folder);
  const std::string name = table.Name;
  std::string sql = "Select * From `" + name + "`";
  if (name == "CB20" || name == "CB23" || name == "CB24") sql += " Where `FormNo` <> :iHidden";
  query->SetSQL(sql + " Order by " + table.Order);
  // The statement holds :iHidden for these three tables only, so this condition must stay the same
  // as the one that adds the Where clause.
  if (name == "CB20" || name == "CB23" || name == "CB24")
    query->ParamByName("iHidden").SetAsInteger(kCombinedPrintFormNo);
  query->Open();
  query->First();
  return query;
}

// <0 when the row of side 1 comes first, >0 when that of side 2 does.
int CompareKeys(Query& one, Query& two, int keyColumns) {
  for (int i = 0; i < keyColumns; ++i) {
    Field& a = one.Fields(i);
    Field& b = two.Fields(i);
    // SEQ takes part in the reading order and the printed key but not in the matching. Two CB23
    // rows with the same FormNo and EntryNo but SEQ 3 and 7 are still a pair.
    if (a.FieldName() == "SEQ") continue;
    if (IsNumberKind(a.DataType())) {
      const double x = a.AsFloat(), y = b.AsFloat();
      if (x != y) return x < y ? -1 : 1;
    } else if (const int order = a.AsString().compare(b.AsString()); order != 0) {
      return order;
    }
  }
  return 0;
}

// A CB23 row with the key values 5, 12 and 3 gives "[5, 12, 3] ", including the closing blank.
std::string KeyPart(Query& row, int keyColumns) {
  std::string key = "[";
  for (int i = 0; i < keyColumns; ++i) key += (i > 0 ? ", " : "") + row.Fields(i).AsString();
  return key + "] ";
}

std::string OnlyOneSideLine(Query& row, const ComparedTable& table, const char* side) {
  std::string line = KeyPart(row, table.KeyColumns) + "只在 "_b5 + side + " 才有 !"_b5;
  const std::string name = table.Name;
  if ((name == "CB21" || name == "CB22") && !row.FieldByName("Formular").AsString().empty())
    line += " 公式："_b5 + row.FieldByName("Formular").AsString() + "(" +
            row.FieldByName("FormularMode").AsString() + ")";
  return line;
}

// The key columns are left out because the caller has already matched them. A column that the
// second row lacks is passed over.
void CompareRowValues(Query& one, Query& two, const ComparedTable& table, std::vector<std::string>& out) {
  const std::string key = KeyPart(one, table.KeyColumns);
  // The second line starts with blanks as wide as the key, 11 for "[5, 12, 3] ", so that the
  // values of both sides begin in the same place.
  std::string first = key, second(key.size(), ' ');
  bool differs = false;
  for (int i = table.KeyColumns; i < one.FieldCount(); ++i) {
    Field& a = one.Fields(i);
    Field* b = two.FindField(a.FieldName());
    if (a.FieldName() == "SEQ" || b == nullptr) continue;
    const std::string x = ValueText(a), y = ValueText(*b);
    if (x == y) continue;
    // A memo can have many lines, so it gets a block of its own instead of a place in the paired
    // lines. It leaves differs unset: a row that differs only in its memo adds no pair of lines.
    if (a.DataType() == FieldKind::Memo && a.FieldName() == "Memo") {
      out.push_back(key);
      out.push_back("Table 1 :");
      for (const std::string& line : SplitTextLines(x)) out.push_back(line);
      out.push_back("<< End of Table1." + key + " >>");
      out.push_back("Table 2 :");
      for (const std::string& line : SplitTextLines(y)) out.push_back(line);
      out.push_back("<< End of Table2." + key + " >>");
      continue;
    }
    const char* separator = differs ? ", " : "";
    first += separator + a.FieldName() + "(" + x + ")";
    second += separator + a.FieldName() + "(" + y + ")";
    differs = true;
  }
  if (!differs) return;
  out.push_back(first);
  out.push_back(second);
}

}  // namespace

std::vector<std::string> CompareMasterFormFolders(const std::string& folder1, const std::string& name1,
                                                  const std::string& folder2, const std::string& name2) {
  std::vector<std::string> out = {"Table1 : " + name1, "Table2 : " + name2, ""};
  for (const ComparedTable& table : kComparedTables) {
    const std::string title = LocalizeWording(Utf8ToBig5(table.Title));
    out.push_back(title + "(" + table.Name + ")");
    // Kept as an index because later push_back calls may move the strings, which would leave a
    // reference dangling.
    const std::size_t heading = out.size() - 1;
    std::unique_ptr<Query> one = OpenCompared(folder1, table);
    std::unique_ptr<Query> two = OpenCompared(folder2, table);
    while (!one->Eof() || !two->Eof()) {
      // A side that has ended counts as the later one, so the remaining rows of the other side are
      // reported one by one and CompareKeys always has a current row on both sides.
      const int order = one->Eof() ? 1 : two->Eof() ? -1 : CompareKeys(*one, *two, table.KeyColumns);
      if (order < 0) {
        out.push_back(OnlyOneSideLine(*one, table, "Table1"));
        one->Next();
      } else if (order > 0) {
        out.push_back(OnlyOneSideLine(*two, table, "Table2"));
        two->Next();
      } else {
        CompareRowValues(*one, *two, table, out);
        one->Next();
        two->Next();
      }
    }
    // Nothing was added after the heading, so the table has no differences and the remark goes
    // onto the heading line itself.
    if (out.size() == heading + 1) {
      out[heading] += LocalizeWording(" 沒有不同之處。"_b5);
    } else {
      const std::string dashes(26, '-');
      out.push_back(dashes + LocalizeWording(" <<"_b5 + title + "比較結束"_b5 + ">> ") + dashes);
      out.push_back("");
    }
  }
  return out;
}

std::string CompareWithMasterFormFile(const std::string& otherFile, std::vector<std::string>& lines) {
  {
    // Reading the other file changes the loaded form's globals; they come back
    // however the comparison ends.
    const KeptMasterFormState kept;
    PrepareSourceFolder();
    ReadDBTFile(otherFile, Global.WorkSourcePath, false, true);
    lines = CompareMasterFormFolders(Global.WorkMainPath, Global.MasterFormFile, Global.WorkSourcePath,
                                     otherFile);
    // The source tables may be removed only now, when the lines already hold everything taken from
    // them.
    ClearWorkFolder(Global.WorkSourcePath);
  }
  // The log name is appended directly, so either folder text has to end with its separator.
  const std::string folder = Global.WindowsPath.empty() ? UserConfigFolder() : Global.WindowsPath;
  const std::string log = folder + "Compare.LOG";
  return SaveStringsWithPrompt(lines, log) ? log : std::string();
}

}  // namespace vyr
