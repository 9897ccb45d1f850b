/*
 * Builds the printable listings of the form definition tables as plain data: layouts of columns
 * and, for each printed line, the cells of one layout. BuildDefinitionListing picks a builder,
 * which lays down its columns, runs its query through EachListingRow and turns the fields of each
 * row into text with the small helpers. The cells of a line must stand in the order of its
 * layout's columns, as they are matched by position alone. File names, folders and database paths
 * are read from Global at the time of the call, so the right files must be loaded by then.
 */
#include "design/DefinitionListings.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>

#include "common/Global.h"
#include "common/datafile/BodyTypes.h"
#include "common/datafile/HeaderFields.h"
#include "common/formulas/FormulaHelp.h"
#include "common/text/Wording.h"
#include "platform/db/Query.h"
#include "platform/report/DisplayMask.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Headings and decoded texts are written here in UTF-8 and printed in the
// user's wording.
std::string ListingWorded(const char* utf8) { return LocalizeWording(Utf8ToBig5(utf8)); }

// Widths are millimetres, and the report puts 5.08 mm between neighbours, so a layout of n columns
// needs its widths plus (n - 1) * 5.08.
ListingColumn ListingCol(const char* heading, double width, bool right = false) {
  return {ListingWorded(heading), width, right};
}

// Stored is compared with the trimmed field text, so it must itself have no blanks around it. Text
// is UTF-8 and is converted when a row is decoded, not when the table is set up.
struct ListingCode {
  const char* Stored;
  const char* Text;
};

// The text of a stored code; a code not listed prints blank.
std::string ListingDecoded(const std::string& stored, std::initializer_list<ListingCode> codes) {
  const std::string code = Trim(stored);
  for (const ListingCode& entry : codes)
    if (code == entry.Stored) return ListingWorded(entry.Text);
  return {};
}

std::string ListingYesNo(const Field& field) { return ListingWorded(field.AsBoolean() ? "是" : "否"); }

// Zero prints blank, so a form whose next form number is 0, or an entry whose reference is 0,
// shows an empty cell.
std::string ListingZeroBlank(const Field& field) {
  const std::int64_t value = field.AsInteger();
  return value == 0 ? std::string() : std::to_string(value);
}

// Null is tested before the mask, since AsFloat gives a plain number that no longer tells a
// missing value from a stored one.
std::string ListingMasked(const Field& field, const char* mask) {
  return field.IsNull() ? std::string() : FormatNumberMask(field.AsFloat(), mask);
}

// Only the right side is trimmed; leading blanks of a name or formula are kept as part of its
// text.
std::string ListingRowText(Query& row, const char* name) {
  return TrimRight(row.FieldByName(name).AsString());
}

std::string ListingBodyName(const std::string& letter) {
  const std::string name = BodyTypeName(Trim(letter));
  return name.empty() ? name : LocalizeWording(name);
}

// Only the label is converted from UTF-8; folder and file name are joined to it afterwards as they
// stand in Global. The whole line then passes through LocalizeWording.
std::string MasterFileLine() {
  return LocalizeWording(Utf8ToBig5("表單檔名稱：") + Global.MasterFormFolder + Global.MasterFormName);
}
std::string MasterNameLine() {
  return LocalizeWording(Utf8ToBig5("表單名稱：") + Global.MasterFormFolder + Global.MasterFormName);
}
std::string LibraryFileLine() {
  return LocalizeWording(Utf8ToBig5("表單檔名稱：") + Global.LibraryFolder + Global.LibraryFileName);
}

// Runs row once for each record, then closes the query. The SQL text and the parameters must be
// set before the call. The loop itself moves the query, so a callback may return early to finish
// with its record but must not call Next.
void EachListingRow(Query& query, const std::function<void(Query&)>& row) {
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) row(query);
  query.Close();
}

// For statements without parameters: the query lives only inside this call, so there is no point
// at which a caller could bind a value.
void EachListingRow(const std::string& folder, const std::string& sql,
                    const std::function<void(Query&)>& row) {
  Query query(folder);
  query.SetSQL(sql);
  EachListingRow(query, row);
}

DefinitionListing NewListing(const char* formName, const char* caption, const char* pageTitle,
                             std::string fileLine, bool landscape) {
  DefinitionListing listing;
  listing.FormName = formName;
  listing.Caption = ListingWorded(caption);
  listing.PageTitle = ListingWorded(pageTitle);
  listing.FileLine = std::move(fileLine);
  listing.Landscape = landscape;
  return listing;
}

const std::initializer_list<ListingCode> kTitleTypes = {
    {"1", "下頁要印"}, {"2", "下頁不印"}, {"3", "下頁用不同表單"}};

// The main listing has 14 columns and the library one 12, because MasterForm and LibraryName
// appear in the main listing alone. Each test of library on the columns has its partner on the
// cells further down, and the two must stay in step, or texts move under the wrong heading.
DefinitionListing FormSummary(bool library) {
  DefinitionListing listing =
      library ? NewListing("TPrtLibForm", "副表單檔表單總表", "副表單總表", LibraryFileLine(), true)
              : NewListing("TPrtMainForm", "表單檔表單總表", "表單總表", MasterFileLine(), true);
  // In the main listing the 14 widths add up to 210 mm and the 13 gaps to 66.04, together 276.04
  // of the 277 mm available. Widening a column by 1 mm already cuts into the last one.
  listing.Layouts.push_back({ListingCol("表單號碼", 14, true), ListingCol("表單名稱", 18),
                             ListingCol("表單寬度", 14, true), ListingCol("表單高度", 14, true),
                             ListingCol("表身高度", 14, true), ListingCol("表頭屬性", 20),
                             ListingCol("表尾屬性", 18), ListingCol("表身類別", 14),
                             ListingCol("水平調整", 14, true), ListingCol("垂直調整", 14, true)});
  auto& columns = listing.Layouts.back();
  if (!library) columns.push_back(ListingCol("主表單", 10));
  for (const ListingColumn& column : {ListingCol("次頁表單", 12, true), ListingCol("表單名稱", 18)})
    columns.push_back(column);
  if (!library) columns.push_back(ListingCol("副表單", 16));
  // Library forms are sorted by name first because name and number together identify them, as the
  // lookups in FormDetails show.
  const std::string sql = library ? "Select * From `CB20L` Order By `FormName`, `FormNo`"
                                  : "Select * From `CB20` Order By `FormNo`";
  EachListingRow(library ? Global.WorkLibraryPath : Global.WorkMainPath, sql, [&](Query& row) {
    const std::string tailer =
        library ? ListingDecoded(ListingRowText(row, "TailerType"),
                                 {{"E", "每頁印"}, {"F", "第一頁印"}, {"L", "最後一頁印"}})
                : ListingDecoded(ListingRowText(row, "TailerType"),
                                 {{"E", "每頁皆印"}, {"F", "只印第一頁"}, {"L", "印最後一頁"}});
    ListingLine line{0,
                     {ListingZeroBlank(row.FieldByName("FormNo")), ListingRowText(row, "FormName"),
                      ListingMillimetres(row.FieldByName("FormWidth").AsFloat()),
                      ListingMillimetres(row.FieldByName("FormHeight").AsFloat()),
                      ListingMillimetres(row.FieldByName("BodyHeight").AsFloat()),
                      ListingDecoded(ListingRowText(row, "TitleType"), kTitleTypes), tailer,
                      ListingBodyName(ListingRowText(row, "FormType")),
                      ListingMillimetres(row.FieldByName("HOffset").AsFloat()),
                      ListingMillimetres(row.FieldByName("VOffset").AsFloat())}};
    if (!library) line.Cells.push_back(ListingYesNo(row.FieldByName("MasterForm")));
    line.Cells.push_back(ListingZeroBlank(row.FieldByName("NextFormNo")));
    line.Cells.push_back(ListingRowText(row, "NextFormName"));
    if (!library) line.Cells.push_back(ListingRowText(row, "LibraryName"));
    listing.Lines.push_back(std::move(line));
    // A sub-form's description prints under its name.
    if (library && !ListingRowText(row, "FormDesc").empty())
      listing.Lines.push_back({0, {"", ListingRowText(row, "FormDesc")}});
  });
  return listing;
}

const std::initializer_list<ListingCode> kRunModes = {{"N", "不執行"}, {"X", "離開時執行"}};

DefinitionListing EntryDictionary(bool simple) {
  DefinitionListing listing =
      simple ? NewListing("TPrtEntrySimpleForm", "表單檔項次簡表", "項次簡表", MasterFileLine(), false)
             : NewListing("TPrtEntryForm", "表單檔項次詳表", "項次詳表", MasterFileLine(), true);
  if (simple) {
    // Each page column is 92 mm wide, and 14 + 5.08 + 70 = 89.08 mm stay inside it.
    listing.Columns = 2;
    listing.Layouts.push_back({ListingCol("號碼", 14, true), ListingCol("   項   次   名   稱", 70)});
  } else {
    // Two heading lines over one line of cells.
    listing.Layouts.push_back(
        {ListingCol("項次", 14, true), ListingCol("項次名稱", 56), ListingCol("項次", 12),
         ListingCol("輸入", 14, true), ListingCol("輸入", 14, true), ListingCol("邏    輯", 20),
         ListingCol("資 料 庫", 22), ListingCol("公    式", 22), ListingCol("公式", 100)});
    // Layout 1 exists for its headings alone: the lines below use layout 0. Its widths and
    // alignment repeat those of layout 0 so that both heading lines stand over the same cells;
    // change them in pairs.
    listing.Layouts.push_back({ListingCol("號碼", 14, true), ListingCol("", 56), ListingCol("屬性", 12),
                               ListingCol("寬度", 14, true), ListingCol("高度", 14, true),
                               ListingCol("檢查方式", 20), ListingCol("執行方式", 22),
                               ListingCol("執行方式", 22), ListingCol("", 100)});
    listing.HeadedLayouts = 2;
  }
  EachListingRow(Global.WorkMainPath, "Select * From `CB21` Order By `EntryNo`", [&](Query& row) {
    if (simple) {
      listing.Lines.push_back({0, {row.FieldByName("EntryNo").AsString(), ListingRowText(row, "EntryName")}});
      return;
    }
    listing.Lines.push_back(
        {0,
         {row.FieldByName("EntryNo").AsString(), ListingRowText(row, "EntryName"),
          ListingRowText(row, "Attribute"), ListingMasked(row.FieldByName("InputWidth"), "#,###"),
          ListingMasked(row.FieldByName("InputHeight"), "#,###"), ListingRowText(row, "LogicCheckMode"),
          ListingDecoded(ListingRowText(row, "LookupMode"), kRunModes),
          ListingDecoded(ListingRowText(row, "FormularMode"), {{"E", "進入時執行"},
                                                               {"I", "新檔時執行"},
                                                               {"M", "Item加總後"},
                                                               {"N", "不執行"},
                                                               {"P", "Pakg加總後"},
                                                               {"S", "進空白執行"},
                                                               {"X", "離開時執行"}}),
          ListingRowText(row, "Formular")}});
  });
  return listing;
}

// In the detailed listing a field takes two printed lines, layout 0 and then layout 1, and each
// has a heading line of its own. They must be pushed as a pair in this order. The simple listing
// uses layout 0 alone.
DefinitionListing FieldDictionary(bool simple) {
  DefinitionListing listing =
      simple ? NewListing("TPrtBodySimpleForm", "表單檔表身簡表", "表身簡表", MasterFileLine(), false)
             : NewListing("TPrtBodyForm", "表單檔表身詳表", "表身詳表", MasterFileLine(), true);
  if (simple) {
    listing.Columns = 2;
    // 12 + 8 + 14 + 42 mm and three gaps of 5.08 make 91.24 of the 92 mm in a page column.
    listing.Layouts.push_back({ListingCol("號碼", 12, true), ListingCol("", 8), ListingCol("寬度", 14, true),
                               ListingCol("   欄   位   名   稱", 42)});
  } else {
    listing.Layouts.push_back({ListingCol("欄位別", 16), ListingCol("欄位號碼", 14, true),
                               ListingCol("欄位名稱", 56), ListingCol("加總方式", 22),
                               ListingCol("單位位置", 16), ListingCol("邏輯檢查方式", 24),
                               ListingCol("公式執行方式", 24), ListingCol("參考欄位執行方式", 28)});
    listing.HeadedLayouts = 2;
    listing.Layouts.push_back({ListingCol("", 16), ListingCol("", 14), ListingCol("欄位屬性", 20),
                               ListingCol("欄位寬度", 14, true), ListingCol("小數位數", 14, true),
                               ListingCol("預設單位", 18), ListingCol("單位長度", 14, true),
                               ListingCol("  是否隱藏  ", 18), ListingCol("    公式    ", 100)});
  }
  EachListingRow(Global.WorkMainPath, "Select * From `CB22` Order By `Type`, `FieldNo`", [&](Query& row) {
    const Field& decimal = row.FieldByName("Decimal");
    if (simple) {
      listing.Lines.push_back(
          {0,
           {row.FieldByName("FieldNo").AsString(), ListingRowText(row, "Type"),
            ListingMasked(row.FieldByName("FieldLength"), "###,###"), ListingRowText(row, "FieldName")}});
      return;
    }
    listing.Lines.push_back(
        {0,
         {ListingBodyName(ListingRowText(row, "Type")), row.FieldByName("FieldNo").AsString(),
          ListingRowText(row, "FieldName"),
          ListingDecoded(
              ListingRowText(row, "SumMode"),
              {{"A", "清加"}, {"B", "箱數加總"}, {"C", "多單位加總"}, {"D", "材積加總"}, {"X", "不加總"}}),
          ListingDecoded(ListingRowText(row, "UnitPosition"), {{"L", "左邊"}, {"R", "右邊"}, {"X", "不管"}}),
          ListingRowText(row, "LogicCheckMode"),
          ListingDecoded(ListingRowText(row, "FormularMode"), kRunModes),
          ListingDecoded(ListingRowText(row, "LookupMode"), kRunModes)}});
    // A listed code stands for a format: 103 prints as ".00". Another value decodes to blank, and
    // the cell below then prints it as a number through the mask, so 2 comes out as 2.
    const std::string decimalText = ListingDecoded(decimal.AsString(), {{"101", "."},
                                                                        {"102", ".0"},
                                                                        {"103", ".00"},
                                                                        {"104", "全進"},
                                                                        {"105", "全捨"},
                                                                        {"106", ".NT$"},
                                                                        {"107", "NT$"}});
    // The hidden mark prints as stored, the one column left out of the wording.
    const std::string hidden = row.FieldByName("Hide").AsBoolean() ? Utf8ToBig5("是") : Utf8ToBig5("否");
    // The two empty cells keep the second line clear of the body type and field number printed
    // above it.
    listing.Lines.push_back(
        {1,
         {"", "",
          ListingDecoded(ListingRowText(row, "Attribute"), {{"A", "文字靠右"},
                                                            {"C", "靠中"},
                                                            {"L", "靠左"},
                                                            {"R", "數值靠右"},
                                                            {"T", "箱數靠右"},
                                                            {"X", "不管"}}),
          ListingMasked(row.FieldByName("FieldLength"), "###,###"),
          decimalText.empty() ? ListingMasked(decimal, "###,###") : decimalText,
          ListingRowText(row, "DefaultUnit"), ListingMasked(row.FieldByName("UnitLength"), "###,###"), hidden,
          ListingRowText(row, "Formular")}});
  });
  return listing;
}

const std::initializer_list<ListingCode> kAdjusts = {
    {"*", "不印"}, {"+", "下移半行"}, {"-", "上移半行"}, {"?", "不管"}};

// These are the stored entry types under which FormDetails repeats the form's field list; for
// another type just the entry line is printed.
bool ListsFields(const std::string& entryType) {
  const std::string type = Trim(entryType);
  return type == "I" || type == "P" || type == "S" || type == "X" || type == "T";
}

// The chosen forms, each with its entries and, under an entry of a body
// type, the form's fields.
DefinitionListing FormDetails(bool library, bool simple, const ListingSelection& selection) {
  // BuildDefinitionListing never sets both flags. If it did, library would win the title here
  // while simple would still choose the short layouts.
  DefinitionListing listing =
      library ? NewListing("TPrtLibListForm", "副表單檔表單詳表", "副表單詳表", LibraryFileLine(), true)
      : simple ? NewListing("TPrtFormSimpleForm", "表單檔表單簡表", "表單簡表", MasterFileLine(), false)
               : NewListing("TPrtFormForm", "表單檔表單詳表", "表單詳表", MasterFileLine(), true);
  // No layout is headed for good. Three kinds of line alternate, so the headings are pushed as
  // lines where they are needed, and PageHeadings on a line names those to repeat when that line
  // begins a page.
  listing.HeadedLayouts = 0;
  listing.Layouts.push_back({ListingCol("表單號碼", 18, true), ListingCol("表單名稱", 30)});
  if (simple) {
    listing.Columns = 2;
    listing.Layouts.push_back({ListingCol("項次號碼", 18, true), ListingCol("項次名稱", 65)});
    listing.Layouts.push_back(
        {ListingCol("", 10), ListingCol("欄位號碼", 18, true), ListingCol("欄位名稱", 52)});
  } else {
    listing.Layouts.push_back(
        {ListingCol("項次號碼", 12, true), ListingCol("項次名稱", 40), ListingCol("參考項次", 12, true),
         ListingCol("可印寬度", 14, true), ListingCol("可印高度", 14, true), ListingCol("類別", 12),
         ListingCol("垂直位置", 14, true), ListingCol("水平位置", 14, true), ListingCol("列印模式", 14),
         ListingCol("列印調整", 14), ListingCol("隨垂直位", 12), ListingCol("合併", 8), ListingCol("折行", 8),
         ListingCol("底線", 8)});
    listing.Layouts.push_back({ListingCol("", 14), ListingCol("欄位號碼", 14, true),
                               ListingCol("欄位名稱", 44), ListingCol("類別", 14),
                               ListingCol("水平位置", 14, true), ListingCol("列印模式", 20),
                               ListingCol("列印調整", 16)});
  }
  const std::string folder = library ? Global.WorkLibraryPath : Global.WorkMainPath;
  const std::string formTable = library ? "`CB20L`" : "`CB20`";
  std::string sql = "Select `FormNo`, `FormName` From " + formTable;
  // Each key gets a parameter of its own, three keys giving in (:k0, :k1, :k2). With no key chosen
  // the list becomes (Null), which keeps the statement valid and matches no form, so the listing
  // comes out empty.
  if (!selection.AllForms) {
    sql += library ? " Where `FormName` in (" : " Where `FormNo` in (";
    for (std::size_t at = 0; at < selection.Keys.size(); ++at)
      sql += (at == 0 ? ":k" : ", :k") + std::to_string(at);
    if (selection.Keys.empty()) sql += "Null";
    sql += ")";
  }
  sql += library ? " Order By `FormName`, `FormNo`" : " Order By `FormNo`";
  Query forms(folder);
  forms.SetSQL(sql);
  if (!selection.AllForms)
    for (std::size_t at = 0; at < selection.Keys.size(); ++at) {
      // Library keys are form names, and one name brings in all forms stored under it. Main keys
      // are numbers held as text; atoll turns a text that does not start with a number into 0.
      Param& key = forms.ParamByName("k" + std::to_string(at));
      if (library)
        key.SetAsString(selection.Keys[at]);
      else
        key.SetAsInteger(std::atoll(selection.Keys[at].c_str()));
    }
  // Main forms are looked up by number alone, library forms by name and number. The sName
  // parameter exists only in the library text, which is why bindForm sets it under the same
  // condition.
  const std::string formKey =
      library ? " Where `FormName` = :sName and `FormNo` = :iNo" : " Where `FormNo` = :iNo";
  const auto bindForm = [library](Query& query, const std::string& name, std::int64_t formNo) {
    if (library) query.ParamByName("sName").SetAsString(name);
    query.ParamByName("iNo").SetAsInteger(formNo);
  };
  // Pushes a layout's headings as a line of that same layout, so they line up with the cells that
  // follow. The texts were already worded when the columns were made.
  const auto heading = [&listing](int layout) {
    ListingLine line{layout, {}};
    for (const ListingColumn& column : listing.Layouts[static_cast<std::size_t>(layout)])
      line.Cells.push_back(column.Heading);
    listing.Lines.push_back(std::move(line));
  };
  bool firstForm = true;
  EachListingRow(forms, [&](Query& form) {
    const std::string name = TrimRight(form.FieldByName("FormName").AsString());
    const std::int64_t formNo = form.FieldByName("FormNo").AsInteger();
    heading(0);
    // The break belongs on the form's heading line, which was just pushed. The first form gets
    // none, as nothing has been printed before it.
    listing.Lines.back().NewPage = selection.NewPagePerForm && !firstForm;
    firstForm = false;
    listing.Lines.push_back({0, {ListingZeroBlank(form.FieldByName("FormNo")), name}});
    // The fields are selected by form, not by entry, so they are read once and kept here for the
    // entries that repeat them.
    std::vector<ListingLine> fields;
    Query fieldRows(folder);
    fieldRows.SetSQL("Select * From " + std::string(library ? "`CB24L`" : "`CB24`") + formKey +
                     " Order By `EntryNo`, `SEQ`");
    bindForm(fieldRows, name, formNo);
    EachListingRow(fieldRows, [&](Query& field) {
      if (simple) {
        fields.push_back(
            {2, {"", ListingZeroBlank(field.FieldByName("FieldNo")), ListingRowText(field, "FieldName")}});
        return;
      }
      fields.push_back({2,
                        {"", ListingZeroBlank(field.FieldByName("FieldNo")),
                         ListingRowText(field, "FieldName"), ListingBodyName(ListingRowText(field, "Type")),
                         ListingMillimetres(field.FieldByName("HPos").AsFloat()),
                         ListingDecoded(ListingRowText(field, "Attribute"),
                                        {{"D", "當表頭"}, {"S", "印 \""}, {"U", "數字單位互調"}}),
                         ListingDecoded(ListingRowText(field, "Adjust"), kAdjusts)}});
    });
    Query entries(folder);
    entries.SetSQL("Select * From " + std::string(library ? "`CB23L`" : "`CB23`") + formKey +
                   " Order By `SEQ`");
    bindForm(entries, name, formNo);
    // A page that begins inside a form's entry list (past its first entry)
    // repeats the entry headings; inside a field list past its first field,
    // the field headings too.
    int entryNo = 0;
    // Marks the line pushed last, so it must run right after each push. Under the second entry,
    // field 3 gets headings 1 and 2, while field 1 gets 1 alone. Under the first entry, field 3
    // gets 2 alone.
    const auto goesOn = [&listing, &entryNo](int field) {
      ListingLine& line = listing.Lines.back();
      if (entryNo > 1) line.PageHeadings.push_back(1);
      if (field > 1) line.PageHeadings.push_back(2);
    };
    EachListingRow(entries, [&](Query& entry) {
      // The count rises before goesOn reads it. The entry headings wait for the first entry, so a
      // form without entries prints none.
      if (++entryNo == 1) heading(1);
      if (simple)
        listing.Lines.push_back(
            {1, {ListingZeroBlank(entry.FieldByName("EntryNo")), ListingRowText(entry, "EntryName")}});
      else
        listing.Lines.push_back(
            {1,
             {ListingZeroBlank(entry.FieldByName("EntryNo")), ListingRowText(entry, "EntryName"),
              ListingZeroBlank(entry.FieldByName("RefEntryNo")),
              ListingMillimetres(entry.FieldByName("PrintWidth").AsFloat()),
              ListingMillimetres(entry.FieldByName("PrintHeight").AsFloat()),
              ListingBodyName(ListingRowText(entry, "Type")),
              ListingMillimetres(entry.FieldByName("VPos").AsFloat()),
              ListingMillimetres(entry.FieldByName("HPos").AsFloat()),
              ListingDecoded(ListingRowText(entry, "Attribute"), {{"?", "不管"},
                                                                  {"B", "表身"},
                                                                  {"D", "當成表身"},
                                                                  {"H", "表頭"},
                                                                  {"S", "嘜頭"},
                                                                  {"T", "表尾"}}),
              ListingDecoded(ListingRowText(entry, "Adjust"), kAdjusts),
              ListingYesNo(entry.FieldByName("VDepend")), ListingYesNo(entry.FieldByName("Combine")),
              ListingYesNo(entry.FieldByName("WordWrap")), ListingRowText(entry, "Character")}});
      // 0 says that the line is no field, so the field headings are not repeated above an entry
      // line or, further down, above their own heading line.
      goesOn(0);
      if (!ListsFields(ListingRowText(entry, "Type")) || fields.empty()) return;
      heading(2);
      goesOn(0);
      for (std::size_t at = 0; at < fields.size(); ++at) {
        // Copied, not moved: the next entry of such a type lists the same fields again.
        listing.Lines.push_back(fields[at]);
        goesOn(static_cast<int>(at) + 1);
      }
    });
  });
  return listing;
}

// Every placement that shows a header entry, directly or through its
// reference, under that entry's number; entries of the dictionary that no
// form uses under their own number as "沒被用到". A placement's missing
// reference must not hide the unused entries: NOT IN over a list holding
// Null matches nothing, so the references are taken without their Nulls.
DefinitionListing EntryReferences() {
  DefinitionListing listing =
      NewListing("TPrtReferenceForm", "表單檔項次參考表", "項次參考表", MasterNameLine(), true);
  listing.Layouts.push_back({ListingCol("項次號碼", 16, true), ListingCol("表單號碼", 16, true),
                             ListingCol("表單名稱", 22), ListingCol("表單類別", 18),
                             ListingCol("項次號碼", 16, true), ListingCol("項次名稱", 60),
                             ListingCol("備    註", 80)});
  Query query(Global.WorkMainPath);
  // Three sets make up the result. A placement with a reference, whatever its type, stands under
  // the number it refers to; one without, if of type E or B, under its own; a dictionary entry
  // neither placed nor referred to, under its own with form 0, which prints blank. Union drops
  // rows that are equal in all columns, so two identical placements on a form show once.
  query.SetSQL(
      "Select A.`FormNo`, A.`FormName`, A.`FormType`, B.`EntryNo`, B.`EntryName`, B.`RefEntryNo` as `RefNo`, "
      "B.`Note` From `CB20` As A, `CB23` As B "
      "Where (A.`FormNo` = B.`FormNo`) and ((B.`RefEntryNo` is not Null) and (B.`RefEntryNo` <> 0)) "
      "Union "
      "Select A.`FormNo`, A.`FormName`, A.`FormType`, B.`EntryNo`, B.`EntryName`, B.`EntryNo` as `RefNo`, "
      "B.`Note` From `CB20` As A, `CB23` As B "
      "Where (A.`FormNo` = B.`FormNo`) and ((B.`RefEntryNo` is Null) or (B.`RefEntryNo` = 0)) "
      "and (B.`Type` = :sHeader or B.`Type` = :sPicture) "
      "Union "
      "Select 0 as `FormNo`, :sUnused as `FormName`, :sBlank as `FormType`, B.`EntryNo`, B.`EntryName`, "
      "B.`EntryNo` as `RefNo`, B.`Note` From `CB21` As B "
      "Where B.`EntryNo` not in (Select `EntryNo` From `CB23` Where `EntryNo` is not Null) "
      "and B.`EntryNo` not in (Select `RefEntryNo` From `CB23` Where `RefEntryNo` is not Null) "
      "Order By `RefNo`, `FormNo`, `EntryNo`");
  query.ParamByName("sHeader").SetAsString("E");
  query.ParamByName("sPicture").SetAsString("B");
  query.ParamByName("sUnused").SetAsString(ListingWorded("沒被用到"));
  query.ParamByName("sBlank").SetAsString(" ");
  // Holds the number of the row before. Finding groups this way needs the rows sorted by RefNo,
  // which the Order By sees to.
  std::string group;
  EachListingRow(query, [&](Query& row) {
    // The number heads its group: it prints on the group's first line and
    // on the first line of every page.
    const std::string refNo = row.FieldByName("RefNo").AsString();
    ListingLine line{0,
                     {refNo, ListingZeroBlank(row.FieldByName("FormNo")), ListingRowText(row, "FormName"),
                      ListingBodyName(ListingRowText(row, "FormType")), row.FieldByName("EntryNo").AsString(),
                      ListingRowText(row, "EntryName"), ListingRowText(row, "Note")}};
    // Rows 5, 5, 7 print 5, blank, 7. The second keeps 5 in PageFirstCells, which the report shows
    // in place of the blank if that row opens a page.
    if (refNo == group) {
      line.PageFirstCells = {refNo};
      line.Cells[0].clear();
    }
    listing.Lines.push_back(std::move(line));
    group = refNo;
  });
  return listing;
}

// Every placed field by body type and number, then the definitions that no
// form places as "沒被用到".
DefinitionListing FieldReferences() {
  DefinitionListing listing =
      NewListing("TItemReferenceForm", "表單檔欄位參考表", "欄位參考表", MasterNameLine(), true);
  listing.Layouts.push_back({ListingCol("欄位號碼", 16), ListingCol("表單號碼", 16, true),
                             ListingCol("表單名稱", 22), ListingCol("表單類別", 18),
                             ListingCol("欄位名稱", 60), ListingCol("備    註", 80)});
  Query query(Global.WorkMainPath);
  // The inner query looks only at placements of the same type, so field 3 of one type does not
  // count as used because field 3 of another is placed. Order By sorts the whole union, so an
  // unused definition stands among the placed fields at its own type and number.
  query.SetSQL(
      "Select A.`FormNo`, A.`FormName`, A.`FormType`, B.`FieldNo`, B.`FieldName`, B.`Note` "
      "From `CB20` As A, `CB24` As B Where (A.`FormNo` = B.`FormNo`) "
      "Union "
      "Select 0 as `FormNo`, :sUnused as `FormName`, B.`Type` as `FormType`, B.`FieldNo`, B.`FieldName`, "
      "B.`Note` From `CB22` As B "
      "Where B.`FieldNo` not in (Select C.`FieldNo` From `CB24` As C Where C.`Type` = B.`Type` and "
      "C.`FieldNo` is not Null) "
      "Order By `FormType`, `FieldNo`, `FormNo`");
  query.ParamByName("sUnused").SetAsString(ListingWorded("沒被用到"));
  std::string shown;
  EachListingRow(query, [&](Query& row) {
    // The pair prints where it differs from the line above on the page.
    const std::string field =
        Trim(row.FieldByName("FormType").AsString()) + row.FieldByName("FieldNo").AsString();
    ListingLine line{0,
                     {field, ListingZeroBlank(row.FieldByName("FormNo")), ListingRowText(row, "FormName"),
                      ListingBodyName(ListingRowText(row, "FormType")), ListingRowText(row, "FieldName"),
                      ListingRowText(row, "Note")}};
    // The key joins type letter and number, so P12 after I12 counts as new and prints, while a
    // second I12 is blanked and kept for a page start.
    if (field == shown) {
      line.PageFirstCells = {field};
      line.Cells[0].clear();
    }
    listing.Lines.push_back(std::move(line));
    shown = field;
  });
  return listing;
}

// Each block's memo line by line, numbered from 1; the name on the first
// and on a continuation line that begins a page; a rule between blocks.
DefinitionListing BlockListing() {
  DefinitionListing listing =
      NewListing("TPrtBlockForm", "表單檔區塊資料表", "區塊資料表", MasterNameLine(), true);
  // The widths add up to 266 mm and the two gaps to 10.16, which nearly fills the 277 mm of the
  // page.
  listing.Layouts.push_back(
      {ListingCol("名  稱", 34), ListingCol("行數", 12, true), ListingCol("資          料", 220)});
  EachListingRow(
      Global.WorkMainPath, "Select `BlockName`, `Memo` From `CB25` Order By `BlockName`", [&](Query& row) {
        std::vector<std::string> lines = TextToLines(row.FieldByName("Memo").AsString());
        // If the memo yields no lines, one empty line is added so that the block still prints with
        // its name and the number 1.
        if (lines.empty()) lines.emplace_back();
        const std::string name = ListingRowText(row, "BlockName");
        for (std::size_t at = 0; at < lines.size(); ++at) {
          // A memo of three lines under the name HEAD prints HEAD with 1, then 2 and 3 without the
          // name; those two carry HEAD in PageFirstCells for a page that starts with them.
          ListingLine line{0, {at == 0 ? name : std::string(), std::to_string(at + 1), TrimRight(lines[at])}};
          if (at > 0) line.PageFirstCells = {name};
          line.RuleAbove = at == 0 && !listing.Lines.empty();
          listing.Lines.push_back(std::move(line));
        }
      });
  return listing;
}

// The processing switches of CB2F0: the parameters, or the formula
// switches (type "F").
DefinitionListing SwitchLines(bool formulas) {
  DefinitionListing listing =
      formulas ? NewListing("TPrtFormularForm", "表單檔大公式表", "大公式表", MasterNameLine(), true)
               : NewListing("TPrtParamForm", "資料檔參數表[CB2F0]", "參數表", MasterNameLine(), true);
  // In landscape each page column has 135.5 mm; widths of 116 and gaps of 15.24 come to 131.24 in
  // either layout.
  listing.Columns = 2;
  listing.ColumnSeparators = true;
  if (formulas)
    listing.Layouts.push_back({ListingCol("代碼", 14), ListingCol(" 說        明", 70),
                               ListingCol("公式號碼", 16, true), ListingCol("是否執行", 16)});
  else
    listing.Layouts.push_back({ListingCol("代碼", 14), ListingCol(" 說        明", 70),
                               ListingCol("欄位類別", 16), ListingCol("欄位號碼", 16, true)});
  Query query(Global.WorkMainPath);
  // In SQL a comparison with Null is never true, so rows without a type would vanish from the
  // parameters if Null were not asked for by itself. As written, each row of the table belongs to
  // one of the two listings.
  query.SetSQL(formulas ? "Select * From `CB2F0` Where `Type` = :sF Order By `Code`"
                        : "Select * From `CB2F0` Where `Type` is Null or `Type` <> :sF Order By `Code`");
  query.ParamByName("sF").SetAsString("F");
  EachListingRow(query, [&](Query& row) {
    if (formulas)
      listing.Lines.push_back(
          {0,
           {ListingRowText(row, "Code"), ListingRowText(row, "Description"),
            row.FieldByName("FieldNo").AsString(), ListingYesNo(row.FieldByName("DoIt"))}});
    else
      listing.Lines.push_back({0,
                               {ListingRowText(row, "Code"), ListingRowText(row, "Description"),
                                ListingRowText(row, "FieldType"), row.FieldByName("FieldNo").AsString()}});
  });
  return listing;
}

}  // namespace

// The rounded text is tested rather than the value, so 0.004 prints blank too and a tiny negative
// value does not show as -0.00. A value of 1234.5 prints as 1,234.50.
std::string ListingMillimetres(double value) {
  const std::string text = FormatNumberMask(value, "#,##0.00");
  return text == "0.00" || text == "-0.00" ? std::string() : text;
}

// Only the three FormDetails cases read selection; the others ignore it. The switch has no default
// branch, so a compiler can warn about a report that is added to the enum and not handled here. A
// value that no case handles gives an empty listing.
DefinitionListing BuildDefinitionListing(DefinitionReport report, const ListingSelection& selection) {
  switch (report) {
    case DefinitionReport::MasterForms: return FormSummary(false);
    case DefinitionReport::SubForms: return FormSummary(true);
    case DefinitionReport::Entries: return EntryDictionary(false);
    case DefinitionReport::EntriesSimple: return EntryDictionary(true);
    case DefinitionReport::BodyFields: return FieldDictionary(false);
    case DefinitionReport::BodyFieldsSimple: return FieldDictionary(true);
    case DefinitionReport::Forms: return FormDetails(false, false, selection);
    case DefinitionReport::FormsSimple: return FormDetails(false, true, selection);
    case DefinitionReport::SubFormDetails: return FormDetails(true, false, selection);
    case DefinitionReport::EntryReference: return EntryReferences();
    case DefinitionReport::FieldReference: return FieldReferences();
    case DefinitionReport::Blocks: return BlockListing();
    case DefinitionReport::Parameters: return SwitchLines(false);
    case DefinitionReport::Formulas: return SwitchLines(true);
    case DefinitionReport::FormulaHelp: {
      DefinitionListing listing =
          NewListing("TPrtFormularHelpForm", "表單檔公式說明表", "公式說明表", {}, true);
      listing.HeadedLayouts = 0;
      listing.Columns = 2;
      // One column of 135 mm fits the 135.5 mm page column. With an empty heading and no headed
      // layouts, no heading line is printed.
      listing.Layouts.push_back({{"", 135, false}});
      std::vector<std::string> lines;
      LoadBodyFormulaHelp(lines);
      for (std::string& line : lines) listing.Lines.push_back({0, {std::move(line)}});
      return listing;
    }
  }
  return {};
}

}  // namespace vyr
