/*
 * Turns the state of a filter panel into an SQL statement over the file registry and its bound
 * values. BuildFileMgrFilter calls the Add helpers in turn; a helper appends a condition and,
 * where it has values, the parameters which that condition names, so the two lists must grow
 * together. Sql() joins the conditions, and ApplyTo sets that text on a query before it binds the
 * values. CountFileMgrRows runs the same filter as a count, and AddSelectedFilesCondition can
 * narrow a built filter to selected rows. Table and column names cannot be bound, so they are
 * spliced into the text.
 */
#include "common/registry/RegistryFilters.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/declaration/IETypeCaptions.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The free search takes its column name from the panel and puts it into the SQL text, so the name
// must be a valid identifier and a field of the catalogue's FileMgr definition. Without that
// definition no column passes.
bool IsRegistryColumn(const std::string& column) {
  const TableDef* def = TableCatalogue().Find("FileMgr");
  return def && IsValidIdentifier(column) && def->FindField(column) != nullptr;
}

void AddDateRange(FileMgrFilter& filter, const std::string& column, const std::string& from,
                  const std::string& to) {
  // SendDate gives the parameter names SendDate1 and SendDate2. When no condition results, nothing
  // at all is added, and BuildFileMgrFilter relies on this to see whether a range was given.
  const std::string lower = column + "1", upper = column + "2";
  const DateRangeSql range = BuildDateRangeSql(BackquoteFieldList(column), lower, upper, from, to);
  if (range.Condition.empty()) return;
  filter.Conditions.push_back(range.Condition);
  // A bound of 0 or below gets no parameter, so a range open at one end binds only the other.
  if (range.FromDate > 0) filter.Params.emplace_back(lower, SQLDateValue(range.FromDate));
  if (range.ToDate > 0) filter.Params.emplace_back(upper, SQLDateValue(range.ToDate));
}

// Both boxes of a pair, or neither, filter nothing; otherwise the one ticked.
enum class PairChoice { Neither, First, Second };
PairChoice Choice(bool first, bool second) {
  if (first == second) return PairChoice::Neither;
  return first ? PairChoice::First : PairChoice::Second;
}

void AddFreeSearch(FileMgrFilter& filter, const std::string& column, const std::string& typed) {
  const std::string text = Trim(typed);
  if (text.empty() || !IsRegistryColumn(column)) return;
  const std::string c = BackquoteFieldList(column);
  // The words for filled values contain the word for empty ones, so they must be tested first; the
  // other way round this search would list the empty rows. They count anywhere in the text, with
  // or without brackets.
  if (Big5Find(text, "非空白"_b5) != std::string::npos) {
    filter.Conditions.push_back("(" + c + " is not null)");
    return;
  }
  if (Big5Find(text, "空白"_b5) != std::string::npos) {
    filter.Conditions.push_back("((" + c + " is null) or (" + c + " = ''))");
    return;
  }
  // The typed "%" and "_" stay wildcards, as the user may use them; the
  // text is bound, never spliced into the statement.
  const bool contains = text[0] == '%' || column == "F10Value";
  // A typed "%AB" loses its sign here and gets it back below, giving "%AB%". Plain "AB" gives
  // "AB%", except for F10Value, where it gives "%AB%" as well.
  const std::string value = text[0] == '%' ? text.substr(1) : text;
  const std::string pattern = (contains ? "%" : "") + value + "%";
  filter.Conditions.push_back("(" + c + " like :iExtraFilter)");
  filter.Params.emplace_back("iExtraFilter", Variant(pattern));
}

// The values that begin with the trimmed text; none for an empty text or a
// column the registry lacks.
void AddPrefixCondition(FileMgrFilter& filter, const std::string& column, bool present,
                        const std::string& typed) {
  const std::string text = Trim(typed);
  if (!present || text.empty()) return;
  // SONo gives the parameter iSONoPrefix. Unlike in the free search, a typed "%" or "_" stands for
  // itself, which is why the condition declares "!" as the escape sign.
  const std::string name = "i" + column + "Prefix";
  filter.Conditions.push_back("(" + BackquoteFieldList(column) + " like :" + name + " escape '!')");
  filter.Params.emplace_back(name, Variant(EscapeLikeText(text) + "%"));
}

void AddOperatorRestriction(FileMgrFilter& filter, const FileMgrFilterInput& input) {
  // Either right is enough to use the operator combo. For everyone else its index and text are not
  // read at all.
  const bool mayChoose = Global.CanAgent || Global.Supervisor;
  if (!mayChoose) {
    // A user who may not see other operators' files is held to the team, or
    // to the own rows, also when the panel's operator choice was reset.
    if (!input.OwnRowsOnly && !Global.TeamOperatorNames.empty()) {
      std::string list;
      for (std::size_t i = 0; i < Global.TeamOperatorNames.size(); ++i) {
        const std::string name = "iTeamOP" + std::to_string(i + 1);
        // Three team names give ":iTeamOP1,:iTeamOP2,:iTeamOP3". The parentheses around the second
        // part build a std::string first, as two bare character pointers cannot be added.
        list += (i ? "," : "") + (":" + name);
        filter.Params.emplace_back(name, Variant(Global.TeamOperatorNames[i]));
      }
      filter.Conditions.push_back("(`OPName` in (" + list + "))");
    } else {
      filter.Conditions.push_back("(`OPName` = :iOPName)");
      filter.Params.emplace_back("iOPName", Variant(Global.OPName));
    }
    return;
  }
  // Index -1, a typed name without an item, goes on like a chosen one. A text that is blank after
  // the cut adds no condition, since AddEqualsCondition skips empty values.
  if (input.OperatorIndex == 0) return;
  AddEqualsCondition(filter, "OPName", Trim(Big5SafeHead(input.OperatorText, 8)));
}

}  // namespace

std::string FileMgrListTable() {
  // The name goes into statements as text, so one that is no valid identifier falls back to
  // FileMgr even while the query file is in use.
  if (Global.QueryFileInUse && IsValidIdentifier(Global.QueryFileTable)) return Global.QueryFileTable;
  return "FileMgr";
}

void OpenListedRowsOfFile(Query& rows, const std::string& folder, const std::string& name) {
  rows.SetRequestLive(true);
  rows.SetSQL("Select * from `" + FileMgrListTable() + "`");
  rows.AddSQL("Where (`FilePath` = :iFP)");
  rows.AddSQL(" and  (`FileName` = :iFN)");
  rows.ParamByName("iFP").SetAsString(folder);
  rows.ParamByName("iFN").SetAsString(name);
  rows.Open();
}

void AddRangeCondition(FileMgrFilter& filter, const std::string& column, const std::string& from,
                       const std::string& to) {
  const std::string c = BackquoteFieldList(column);
  // The names are made from the column, so a filter can hold only one range per column; a second
  // would use iAppNo1 and iAppNo2 again for other values.
  const std::string lower = "i" + column + "1", upper = "i" + column + "2", prefix = "i" + column + "2Prefix";
  // The upper bound takes in every value that begins with it, so that "AA"
  // lists "AA  1234567890" and a bound ending in a Chinese character lists
  // the values that go on after it.
  const std::string upperTest =
      "((" + c + " <= :" + upper + ") or (" + c + " like :" + prefix + " escape '!'))";
  if (!from.empty()) filter.Params.emplace_back(lower, Variant(from));
  if (!to.empty()) {
    filter.Params.emplace_back(upper, Variant(to));
    filter.Params.emplace_back(prefix, Variant(EscapeLikeText(to) + "%"));
  }
  // From "A" to "AA" lists "AA" by the comparison and "AA12" by the prefix, while "AB" fails both
  // upper tests. The "or" needs its own parentheses, or the lower bound would not hold for the
  // prefix matches.
  if (!from.empty() && !to.empty())
    filter.Conditions.push_back("((" + c + " >= :" + lower + ") and " + upperTest + ")");
  else if (!from.empty())
    filter.Conditions.push_back("(" + c + " >= :" + lower + ")");
  else if (!to.empty())
    filter.Conditions.push_back(upperTest);
}

void AddEqualsCondition(FileMgrFilter& filter, const std::string& column, const std::string& value) {
  // An empty value means no restriction, not a search for empty columns, so callers may pass the
  // panel's texts unchecked.
  if (value.empty()) return;
  const std::string name = "i" + column + "Equals";
  filter.Conditions.push_back("(" + BackquoteFieldList(column) + " = :" + name + ")");
  filter.Params.emplace_back(name, Variant(value));
}

FileMgrFilter BuildFileMgrFilter(const FileMgrFilterInput& input, bool selectRows) {
  FileMgrFilter filter;
  filter.Table = FileMgrListTable();
  filter.SelectRows = selectRows;
  const FileMgrColumnFlags& has = Global.FileMgrHas;

  switch (Choice(input.OnlyOKDate, input.NotOKDate)) {
    case PairChoice::First: filter.Conditions.push_back("(`OKDate` is not null)"); break;
    case PairChoice::Second: filter.Conditions.push_back("(`OKDate` is null)"); break;
    case PairChoice::Neither: break;
  }
  switch (Choice(input.EDIRelease, input.EDIUnrelease)) {
    case PairChoice::First: filter.Conditions.push_back("(`IEDate` is not null)"); break;
    case PairChoice::Second: filter.Conditions.push_back("(`IEDate` is null)"); break;
    case PairChoice::Neither: break;
  }
  // Sent: the flat-EDI transmissions are the two lowest digits of Times.
  switch (Choice(input.SendEDI, input.UnsendEDI)) {
    case PairChoice::First: filter.Conditions.push_back("((`Times` % 100) > 0)"); break;
    case PairChoice::Second:
      filter.Conditions.push_back("((`Times` is null) or ((`Times` % 100) = 0))");
      break;
    case PairChoice::Neither: break;
  }

  AddDateRange(filter, "CreateDate", input.CreateDateFrom, input.CreateDateTo);
  AddDateRange(filter, "SendDate", input.SendDateFrom, input.SendDateTo);
  AddDateRange(filter, "IEDate", input.IEDateFrom, input.IEDateTo);
  // The number of conditions before and after shows whether an AppDate range was taken. If both
  // dates are empty or unreadable, the limit steps in: 7 lists from the date seven days before
  // today, 0 from today on. Rows without an AppDate then drop out, as a comparison with null is
  // not true.
  const std::size_t before = filter.Conditions.size();
  AddDateRange(filter, "AppDate", input.AppDateFrom, input.AppDateTo);
  if (filter.Conditions.size() == before && input.NearDeclDays >= 0) {
    filter.Conditions.push_back("(`AppDate` >= :AppNear)");
    filter.Params.emplace_back("AppNear", SQLDateValue(Today() - input.NearDeclDays));
  }

  AddRangeCondition(filter, "AppNo", input.AppNoFrom, input.AppNoTo);
  // Without InvoiceNo the file-name range goes too, in step with NextFilterPanelMode, which then
  // skips the group that holds both.
  if (has.InvoiceNo) {
    AddRangeCondition(filter, "FileName", input.FileFrom, input.FileTo);
    AddRangeCondition(filter, "InvoiceNo", input.InvoiceFrom, input.InvoiceTo);
  }
  // A missing house-bill column is handled in two ways: here the range is dropped, while in air
  // mode it moves to the master bill. With NumbersByMode set and neither air nor sea mode on,
  // neither bills nor clearance numbers filter.
  if (!input.NumbersByMode) {
    if (input.HouseBill ? has.HAWBNo : has.MAWBNo)
      AddRangeCondition(filter, input.HouseBill ? "HAWBNo" : "MAWBNo", input.MAWBNoFrom, input.MAWBNoTo);
  } else if (Global.AirMode) {
    if (input.HouseBill && has.HAWBNo)
      AddRangeCondition(filter, "HAWBNo", input.MAWBNoFrom, input.MAWBNoTo);
    else if (has.MAWBNo)
      AddRangeCondition(filter, "MAWBNo", input.MAWBNoFrom, input.MAWBNoTo);
  }
  if (input.NumbersByMode && Global.SeaMode) {
    AddPrefixCondition(filter, "Registration", has.Registration, input.Registration);
    AddPrefixCondition(filter, "SONo", has.SONo, input.SONo);
    AddPrefixCondition(filter, "ManifestNo", has.ManifestNo, input.ManifestNo);
  }

  AddFreeSearch(filter, input.ExtraFilterField, input.ExtraFilterText);

  // A specified box replaces the panel's box instead of joining it, so the panel cannot reach
  // another box while one is set.
  AddEqualsCondition(filter, "BrokerBox",
                     input.SpecifiedBrokerBox.empty() ? input.BrokerBox : input.SpecifiedBrokerBox);
  AddEqualsCondition(filter, "BrokerID", input.BrokerID);
  if (has.OrderNo) AddRangeCondition(filter, "OrderNo", input.OrderNoFrom, input.OrderNoTo);
  if (has.CustomNo) AddRangeCondition(filter, "CustomNo", input.CustomNoFrom, input.CustomNoTo);

  // Only the head of the combo text, cut to CustomerCodeWidth and trimmed, is compared, and it
  // must equal the column's value.
  if (input.CustomerIndex != 0)
    AddEqualsCondition(
        filter, "Customer",
        Trim(Big5SafeHead(input.CustomerText, static_cast<std::size_t>(Global.CustomerCodeWidth))));

  AddOperatorRestriction(filter, input);

  if (input.IETypeIndex > 0) {
    const IETypeCondition type = IETypeSqlCondition(input.IETypeIndex);
    std::string text = type.Text;
    // Sql() sets its own "Where" or "and" before a condition, so anything ahead of the first
    // parenthesis is dropped. A text without a parenthesis is kept whole.
    if (const auto open = text.find('('); open != std::string::npos) text = text.substr(open);
    filter.Conditions.push_back(text);
    for (const auto& [name, value] : type.Params) filter.Params.emplace_back(name, Variant(value));
  }
  return filter;
}

std::string FileMgrFilter::Sql() const {
  std::string sql =
      (SelectRows ? "Select * From " : "Select Count(*) as `CNT` From ") + BackquoteFieldList(Table);
  for (std::size_t i = 0; i < Conditions.size(); ++i)
    sql += (i == 0 ? "\r\nWhere " : "\r\n  and ") + Conditions[i];
  return sql;
}

void FileMgrFilter::ApplyTo(Query& query) const {
  // The text must be set first, because the parameters are looked up by the names in it. An entry
  // in Params therefore needs a condition that uses its name.
  query.SetSQL(Sql());
  for (const auto& [name, value] : Params) query.ParamByName(name).SetValue(value);
}

int CountFileMgrRows(const FileMgrFilterInput& input) {
  try {
    Query count(MainDatabaseName());
    // An empty listing counts as 0, which callers can tell from the -1 of a failed count.
    BuildFileMgrFilter(input, false).ApplyTo(count);
    count.Open();
    return static_cast<int>(count.FieldByName("CNT").AsInteger());
  } catch (const DbError&) {
    return -1;
  }
}

std::string GetSelectedFileKeys(DataSet& rows, const std::vector<std::string>& bookmarks) {
  const Bookmark here = rows.GetBookmark();
  std::string keys;
  for (const Bookmark& mark : bookmarks) {
    // Bookmarks that no longer lead to a row are passed over, so the result can have fewer lines
    // than there are bookmarks.
    if (!rows.BookmarkValid(mark)) continue;
    rows.GotoBookmark(mark);
    if (!keys.empty()) keys += "\r\n";
    keys += "[<" + rows.FieldByName("FilePath").AsString() + ">][<" +
            rows.FieldByName("FileName").AsString() + ">][<" + rows.FieldByName("OPName").AsString() + ">]";
  }
  if (rows.BookmarkValid(here)) rows.GotoBookmark(here);
  return keys;
}

bool AddSelectedFilesCondition(FileMgrFilter& filter, DataSet& rows,
                               const std::vector<std::string>& bookmarks, int shownRows, bool useSelection) {
  // These tests and the question below come before the dataset is touched, so a refusal leaves
  // both filter and dataset as they were.
  if (bookmarks.empty() || !useSelection || static_cast<int>(bookmarks.size()) == shownRows ||
      Global.Settings.On("FMDefaultSelectAll"))
    return false;
  if (bookmarks.size() == 1 &&
      ShowMessageBox("只選擇列印一筆資料嗎 ?\r\n按 [否] 會列印全部。\r\n\r\n如果您每次皆是要全選，請勾選\r\n"
                     "[設定].[系統環境參數].[檔案管理員] 之\r\n[列印管理報表時預設為[全選]]。"_b5,
                     mtConfirmation, mbYes | mbNo) != mrYes)
    return false;
  // Detached events and disabled controls keep handlers and the grid from following the walk.
  // Afterwards the old row is restored first, then the controls, then the events, so that the jump
  // back goes unnoticed too.
  const DataSetEvents events = rows.DetachEvents();
  rows.DisableControls();
  const Bookmark here = rows.GetBookmark();
  std::string names;
  int n = 0;
  for (const Bookmark& mark : bookmarks) {
    if (!rows.BookmarkValid(mark)) continue;
    rows.GotoBookmark(mark);
    // n counts only valid bookmarks, so the names run iSel0, iSel1 and on without gaps. If it
    // stays 0, no parameter was added and the filter is unchanged; an empty "in ()" would not be
    // valid SQL.
    const std::string param = "iSel" + std::to_string(n++);
    names += (names.empty() ? ":" : ", :") + param;
    filter.Params.emplace_back(param, Variant(rows.FieldByName("FileName").AsString()));
  }
  if (rows.BookmarkValid(here)) rows.GotoBookmark(here);
  rows.EnableControls();
  rows.RestoreEvents(events);
  if (n == 0) return false;
  filter.Conditions.push_back("(`FileName` in (" + names + "))");
  return true;
}

int NextFilterPanelMode(int mode) {
  // With all columns present the groups run from 1 to 6 and back to 1. Without SendDate 1 leads to
  // 3, and without InvoiceNo 3 leads to 5. A mode outside 1 to 5 starts again at 1.
  switch (mode) {
    case 1: return Global.FileMgrHas.SendDate ? 2 : 3;
    case 2: return 3;
    case 3: return Global.FileMgrHas.InvoiceNo ? 4 : 5;
    case 4: return 5;
    case 5: return 6;
    default: return 1;
  }
}

}  // namespace vyr
