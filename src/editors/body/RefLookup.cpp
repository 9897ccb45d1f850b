// Finding a body field's key in its reference table, on both search paths.
#include "editors/body/RefLookup.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/db/SharedTables.h"
#include "common/db/SqlTexts.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/EditButton.h"
#include "editors/body/EditorStartup.h"
#include "editors/body/RefWriteBack.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/sum/PostSumChecks.h"
#include "editors/formula/sum/SumHeader.h"
#include "editors/formula/sum/SumTotals.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// The function's static gives the program one set of lookup hooks, created at the first use.
template <>
HookSet<BodyLookupHooks>& HooksOf<BodyLookupHooks>() {
  static HookSet<BodyLookupHooks> hooks;
  return hooks;
}

const BodyLookupHooks& InstalledBodyLookupHooks() { return HooksOf<BodyLookupHooks>().Installed(); }

// One opened reference table. A slot in use has either Cursor or Rows, and the search methods
// choose their path by whether Cursor is set, so the two must not both be filled. Text and
// ReadOnly together are what OpenRefTable compares to use a slot again.
struct RefLookupSession::Slot {
  std::string Text;
  bool ReadOnly = true;
  std::string Database;  // alias, folder or "" (the main database)
  TableInfo Info;
  bool VanFiltered = false;
  std::unique_ptr<Table> Cursor;  // the local mode's path
  std::unique_ptr<Query> Rows;    // the shared mode's path
  // The column as the table spells it; empty when it has none.
  std::string Column(const std::string& name) const {
    const int index = Info.FieldIndex(name);
    return index < 0 ? std::string() : Info.Fields[static_cast<std::size_t>(index)].Name;
  }
  // An unknown column reads as a text column, and SizeOf gives it size 0, which switches off the
  // length check in FindRow.
  FieldKind KindOf(const std::string& name) const {
    const int index = Info.FieldIndex(name);
    return index < 0 ? FieldKind::String : Info.Fields[static_cast<std::size_t>(index)].Kind;
  }
  int SizeOf(const std::string& name) const {
    const int index = Info.FieldIndex(name);
    return index < 0 ? 0 : Info.Fields[static_cast<std::size_t>(index)].Size;
  }
};

namespace {

bool SharedPath() { return Global.DatabaseMode == 1; }

// Only the name is put in capitals, so the part has to be passed in capitals.
bool NameHas(const std::string& name, const char* part) {
  return Big5Find(Big5UpperCase(name), part) != std::string::npos;
}

// Both ends of the period are included. A row without a start date is not valid, while one without
// an end date stays valid from its start on.
bool ValidOn(DataSet& row, TDateTime date) {
  Field& start = row.FieldByName("StartDate");
  Field& end = row.FieldByName("EndDate");
  return !start.IsNull() && start.AsDateTime() <= date && (end.IsNull() || end.AsDateTime() >= date);
}

// A value bound as the column's kind; false when a number column gets no number.
bool KeyVariant(FieldKind kind, const std::string& text, Variant& value) {
  if (IsIntegerKind(kind) || IsFloatKind(kind)) {
    double number = 0;
    if (!TryTextToFloat(Trim(text), number)) return false;
    // An integer column gets the number cut to its whole part, so "12.9" is searched as 12.
    value = IsIntegerKind(kind) ? Variant(static_cast<std::int64_t>(number)) : Variant(number);
    return true;
  }
  value = Variant(text);
  return true;
}

bool IsEmptyTextValue(const Variant& value) {
  return value.GetKind() == Variant::Kind::Text && value.AsString().empty();
}

// A blank text is stored as Null, but as an empty text in a key column, and
// an empty parameter binds as Null: the condition names both forms itself.
std::string BlankTextCondition(const std::string& column) {
  return "((`" + column + "` is Null) or (`" + column + "` = ''))";
}

}  // namespace

RefLookupSession::RefLookupSession(BodyEditor& editor) : editor_(editor) {}
RefLookupSession::~RefLookupSession() = default;

// The session is created at the first call and owned by the editor, so later calls share its slots
// and remembered warnings.
RefLookupSession& LookupSessionOf(BodyEditor& editor) {
  if (!editor.lookups_) editor.lookups_ = std::make_unique<RefLookupSession>(editor);
  return *editor.lookups_;
}

// Destroys the cursors and queries. Slot numbers and row pointers obtained before must not be used
// afterwards.
void RefLookupSession::ReleaseSlots() {
  slots_.clear();
  goodsQuery_.reset();
}

void RefLookupSession::ReleaseGoodsQuery() { goodsQuery_.reset(); }

// The goods query lives outside the vector under a number of its own. Any other number out of
// range gives null, which callers have to check.
RefLookupSession::Slot* RefLookupSession::SlotAt(int slot) const {
  if (slot == kGoodsQuerySlot) return goodsQuery_.get();
  if (slot < 0 || slot >= static_cast<int>(slots_.size())) return nullptr;
  return slots_[static_cast<std::size_t>(slot)].get();
}

// Hands out only slots opened for writing; a read-only slot gives null just like an unknown
// number.
DataSet* RefLookupSession::SlotRows(int slot) {
  Slot* place = SlotAt(slot);
  if (place == nullptr || place->ReadOnly) return nullptr;
  if (place->Cursor) return place->Cursor.get();
  return place->Rows.get();
}

// Lets the warnings appear again: the reported codes are forgotten, an earlier "no to all" is
// taken back, and the flag that WarnCCCodeOutOfValidity clears after its first run is set.
void RefLookupSession::ResetWarnings() {
  ForgetReportedCodes();
  validityNoToAll_ = false;
  editor_.AfterScrollFromScroll = true;
}

void RefLookupSession::ForgetReportedCodes() {
  warnedOutsideDates_.clear();
  warnedPtWithout_.clear();
}

// A role without a field gives "F0", which SetBusinessTax tests for before it writes.
std::string RefLookupSession::RoleField(const char* code) const {
  const std::string field = Global.Roles.BodyField(code);
  return field.empty() ? std::string("F0") : field;
}

std::string RefLookupSession::Customer() const { return HeaderText(editor_.EntryTable, "EY93"); }

// Tariff rows are judged by the declaration date for type "E" and by the import date for any other
// type.
TDateTime RefLookupSession::ReferenceDate() const { return IEType == "E" ? DeclarationDate : ImportDate; }

// Copies the formula's current values, so each lookup works with the dates and kind as they are
// now. Without an attached formula the members keep what they hold.
void RefLookupSession::TakeParameters() {
  if (Formula == nullptr) return;
  IEType = Global.IEType;
  ImportDate = Formula->Params.ImportDate;
  DeclarationDate = Formula->Params.DeclarationDate;
  DeclarationKind = Formula->Params.DeclarationKind;
}

// Returns the number of an open slot, opening the table if needed, or -1 when there is no
// definition or the opening failed. LookupRefDB takes -1 as nothing to check. The number stays
// good until ReleaseSlots.
int RefLookupSession::OpenRefTable(const BodyLookupDefinition& definition, bool readOnly) {
  if (!definition.Defined()) return -1;
  // A table wanted both for reading and for writing takes two slots, since the mode is part of the
  // match.
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i]->Text == definition.Table && slots_[i]->ReadOnly == readOnly) return static_cast<int>(i);
  if (static_cast<int>(slots_.size()) >= kMostSlots) {
    ShowMessageBox(LocalizeWording("參考的資料庫一次開太多個 !"_b5), mtError, mbOK);
    return -1;
  }
  auto slot = std::make_unique<Slot>();
  slot->Text = definition.Table;
  slot->ReadOnly = readOnly;
  std::string table;
  SplitLookupTablePlace(definition.Table, slot->Database, table);
  if (Trim(table).empty()) return -1;
  // This goods table goes to the separate query when opened for writing. That query isn't in
  // slots_, so the search above doesn't find it and each call fetches its rows anew.
  if (!readOnly && Global.Settings.On("IsZVNTaiwan") &&
      Big5SameText(BaseTableName(Trim(table)), "GOODS_FELMAR"))
    return OpenGoodsQuery(definition.Table, slot->Database, BaseTableName(Trim(table)));
  // Shows the message and returns -1, so a failing step can return its result directly.
  const auto openError = [&](const std::string& detail) {
    ShowMessageBox(LocalizeWording("在開啟參考資料庫時發生錯誤 !"_b5 + "\r\n" + detail), mtError, mbOK);
    return -1;
  };
  std::shared_ptr<Database> db;
  try {
    // An exception here counts as a missing database and ends in the same message as a missing
    // table.
    db = FindDatabase(slot->Database);
  } catch (const std::exception&) {
    db.reset();
  }
  if (!db || !db->TableExists(table)) {
    const bool alias = !definition.Table.empty() && definition.Table.front() == '[';
    return openError(alias ? "找不到 ("_b5 + slot->Database + " 的 "_b5 + table + ") 資料庫 !"_b5
                           : "找不到 ("_b5 + table + ") 資料庫 !"_b5);
  }
  // A slot whose open fails is not kept, so that failures never use up
  // the ten places.
  try {
    slot->Info = db->Describe(table);
    // Rows are limited to the current VANID only if the table has that column, TableHasVanId
    // agrees and the user is no supervisor. The cursor gets a filter for it, the query a condition
    // in each statement.
    slot->VanFiltered =
        slot->Info.FieldIndex("VANID") >= 0 && TableHasVanId(slot->Info.Name) && !Global.Supervisor;
    if (SharedPath() && readOnly) {
      // The query stays closed here, as each search writes its own statement. A cursor, by
      // contrast, is opened once and then searched in place.
      slot->Rows = std::make_unique<Query>(slot->Database);
    } else {
      slot->Cursor = std::make_unique<Table>(slot->Info.Name, slot->Database);
      slot->Cursor->SetOpenMode(readOnly ? OpenMode::ReadOnly : OpenMode::Shared);
      if (slot->VanFiltered) {
        // The filter keeps its own copy of the VANID as it was at opening, whereas the query path
        // reads the global at each search.
        const std::string van = Global.VANID;
        slot->Cursor->SetOnFilterRecord(
            [van](DataSet& row) { return Trim(row.FieldByName("VANID").AsString()) == van; });
        slot->Cursor->SetFiltered(true);
      }
      slot->Cursor->Open();
    }
  } catch (const std::exception& error) {
    return openError("開啟資料庫 ("_b5 + table + ") 時失敗!"_b5 + "\r\n" + error.what());
  }
  slots_.push_back(std::move(slot));
  return static_cast<int>(slots_.size()) - 1;
}

// The write-back works on one customer's goods of one family of item codes
// at a time, so only those rows are fetched, and fetched again for every
// item: the table is shared by every workstation of the site.
int RefLookupSession::OpenGoodsQuery(const std::string& text, const std::string& database,
                                     const std::string& table) {
  // The old rows go first, so a failure below leaves no goods query instead of the rows of an
  // earlier item.
  goodsQuery_.reset();
  auto slot = std::make_unique<Slot>();
  slot->Text = text;
  slot->ReadOnly = false;
  slot->Database = database;
  const std::string customer = Customer();
  try {
    const auto db = FindDatabase(database);
    if (!db) throw DbError(DbErrorKind::NoConnection, 0, "no database " + database);
    slot->Info = db->Describe(table);
    auto rows = std::make_unique<Query>(database);
    // Asks for an updatable result, because these rows are meant to be written.
    rows->SetRequestLive(true);
    rows->SetSQL("Select * from `" + slot->Info.Name + "`");
    // Without a customer the condition has no parameter, which is why iCustomer is set only in the
    // other case.
    rows->AddSQL(customer.empty() ? "Where " + BlankTextCondition("Customer")
                                  : "Where (`Customer` = :iCustomer)");
    rows->AddSQL(" and (`ItemCode` Like :iItemCode escape '!')");
    if (!customer.empty()) rows->ParamByName("iCustomer").SetAsString(customer);
    // The head of the item code becomes a prefix search, so "ABC12345" looks for "ABC12%".
    // Escaping with "!" makes a "%" or "_" inside the code stand for itself. An empty code leaves
    // just "%".
    rows->ParamByName("iItemCode")
        .SetAsString(EscapeLikeText(std::string(Big5SafeHead(CurrentItemCode, 5))) + "%");
    rows->Open();
    slot->Rows = std::move(rows);
  } catch (const std::exception& error) {
    ShowMessageBox(LocalizeWording("在開啟 Goods_Felmar 時發生錯誤 !"_b5 + "\r\n" + error.what()), mtError,
                   mbOK);
    return -1;
  }
  goodsQuery_ = std::move(slot);
  return kGoodsQuerySlot;
}

// The first row whose columns hold the values (an empty value also matches
// Null), or null; failed tells that the table could not be read.
DataSet* RefLookupSession::FindRow(Slot& slot, const std::vector<std::string>& columns,
                                   const std::vector<std::string>& values, bool& failed) {
  std::vector<Variant> bound;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string column = slot.Column(columns[i]);
    // An unknown column or a value that can't fit gives null without setting failed, so a caller
    // can tell "no such row" from a table that could not be read.
    if (column.empty()) return nullptr;
    const FieldKind kind = slot.KindOf(column);
    // A text longer than its column cannot be stored there.
    if (IsTextKind(kind) && kind == FieldKind::String && slot.SizeOf(column) > 0 &&
        static_cast<int>(values[i].size()) > slot.SizeOf(column))
      return nullptr;
    Variant value;
    if (!KeyVariant(kind, values[i], value)) return nullptr;
    names.push_back(column);
    bound.push_back(value);
  }
  return FindBound(slot, names, bound, failed);
}

// Searches on the slot's own path with values already bound to their kinds. The result is the
// slot's cursor or query itself, positioned on the row, so it must be used before the next search
// in the same slot moves or closes it.
DataSet* RefLookupSession::FindBound(Slot& slot, const std::vector<std::string>& names,
                                     const std::vector<Variant>& bound, bool& failed) {
  try {
    if (slot.Cursor) {
      std::string fields;
      // Locate takes the column names as one text, joined by semicolons, in the order of the
      // values.
      for (const std::string& name : names) fields += (fields.empty() ? "" : ";") + name;
      return slot.Cursor->Locate(fields, bound) ? slot.Cursor.get() : nullptr;
    }
    Query& q = *slot.Rows;
    q.Close();
    q.SetSQL("Select * from `" + slot.Info.Name + "`");
    for (std::size_t i = 0; i < names.size(); ++i) {
      // Parameters are numbered by column position, not by how many are bound. With an empty
      // customer followed by an item code, the statement holds only iValue2, and the loop that
      // sets the values has to skip the same columns.
      const std::string p = "iValue" + std::to_string(i + 1);
      const bool empty = IsEmptyTextValue(bound[i]);
      q.AddSQL(std::string(i == 0 ? "Where " : " and ") +
               (empty ? BlankTextCondition(names[i]) : "(`" + names[i] + "` = :" + p + ")"));
    }
    if (slot.VanFiltered) q.AddSQL(" and (`VANID` = :iVanId)");
    for (std::size_t i = 0; i < names.size(); ++i)
      if (!IsEmptyTextValue(bound[i])) q.ParamByName("iValue" + std::to_string(i + 1)).SetValue(bound[i]);
    if (slot.VanFiltered) q.ParamByName("iVanId").SetAsString(Global.VANID);
    q.Open();
    return q.IsEmpty() ? nullptr : &q;
  } catch (const std::exception&) {
    failed = true;
    return nullptr;
  }
}

// Returns a reference and so can't answer null; an unknown slot throws instead.
const std::string& RefLookupSession::SlotTableName(int slot) const {
  const Slot* place = SlotAt(slot);
  if (place == nullptr) throw std::out_of_range("no reference slot " + std::to_string(slot));
  return place->Info.Name;
}

const std::string& RefLookupSession::SlotDatabase(int slot) const {
  const Slot* place = SlotAt(slot);
  if (place == nullptr) throw std::out_of_range("no reference slot " + std::to_string(slot));
  return place->Database;
}

// Finds a row by columns and values whose texts are first turned into the column's kind. An
// unknown column, an unreadable date or a text that is no number for a number column gives null,
// and so does a failed refresh or search.
DataSet* RefLookupSession::QueryRefByKeys(int index,
                                          const std::vector<std::pair<std::string, Variant>>& keys) {
  Slot* place = SlotAt(index);
  if (place == nullptr || keys.empty()) return nullptr;
  Slot& slot = *place;
  std::vector<std::string> names;
  std::vector<Variant> bound;
  for (const auto& [name, value] : keys) {
    const std::string column = slot.Column(name);
    if (column.empty()) return nullptr;
    const FieldKind kind = slot.KindOf(column);
    Variant typed = value;
    if (value.GetKind() == Variant::Kind::Text && !IsTextKind(kind)) {
      if (IsDateKind(kind)) {
        // The date is read from text in any accepted pattern, and a result of 0 or less counts as
        // unreadable.
        const TDateTime date = ParseDateAnyPattern(Trim(value.AsString()));
        if (date <= 0) return nullptr;
        typed = Variant::Date(date);
      } else if (!KeyVariant(kind, value.AsString(), typed)) {
        return nullptr;
      }
    }
    names.push_back(column);
    bound.push_back(typed);
  }
  bool failed = false;
  try {
    // The chooser may have added the row through its own cursor.
    if (slot.Cursor) slot.Cursor->Refresh();
  } catch (const std::exception&) {
    return nullptr;
  }
  return FindBound(slot, names, bound, failed);
}

// The second try is skipped after a read failure, since the same table would only fail again.
DataSet* RefLookupSession::FindByKey(Slot& slot, const std::string& column, const std::string& key) {
  bool failed = false;
  DataSet* found = FindRow(slot, {column}, {key}, failed);
  // "8708.70.20.00-0" typed with its punctuation is tried again without it.
  if (found == nullptr && !failed && key.find('.') != std::string::npos && key.find('-') != std::string::npos)
    found = FindRow(slot, {column}, {StripCodePunctuation(Trim(key))}, failed);
  return found;
}

// The tariff row of the code valid on the reference date (any row of the
// code without a date); exists tells whether the code is there at all.
DataSet* RefLookupSession::FindTariff(Slot& slot, const std::string& code, bool& exists) {
  exists = false;
  const TDateTime date = ReferenceDate();
  const std::string column = slot.Column("CCCode");
  if (column.empty()) return nullptr;
  try {
    if (slot.Cursor) {
      Table& t = *slot.Cursor;
      if (!t.Locate(column, {Variant(code)})) return nullptr;
      exists = true;
      if (date <= 0) return &t;
      // Locate stops on the first row of the code and the walk ends at the first row with another
      // code, so the rows of one code have to stand together in the cursor's order.
      for (; !t.Eof() && t.FieldByName(column).AsString() == code; t.Next())
        if (ValidOn(t, date)) return &t;
      return nullptr;
    }
    Query& q = *slot.Rows;
    q.Close();
    q.SetSQL("Select * from `" + slot.Info.Name + "`");
    q.AddSQL("Where (`" + column + "` = :iCode)");
    if (date > 0) {
      // The query applies the same rule as ValidOn, with a missing start date failing the
      // comparison. Without a reference date neither condition is added.
      q.AddSQL(" and (`StartDate` <= :iDate)");
      q.AddSQL(" and ((`EndDate` Is Null) or (:iDate <= `EndDate`))");
    }
    if (slot.VanFiltered) q.AddSQL(" and (`VANID` = :iVanId)");
    // If several rows are valid, the one with the earliest start date comes first and is the one
    // returned.
    q.AddSQL("Order By `StartDate`");
    q.ParamByName("iCode").SetAsString(code);
    if (date > 0) q.ParamByName("iDate").SetValue(SQLDateValue(date));
    if (slot.VanFiltered) q.ParamByName("iVanId").SetAsString(Global.VANID);
    q.Open();
    if (!q.IsEmpty()) {
      exists = true;
      return &q;
    }
    // An empty result doesn't show whether the code is missing or just out of date, so the table
    // is asked again without dates. That call may also show the warning; on the cursor path
    // LookupRefDB makes it instead.
    exists = WarnCCCodeOutOfValidity(code);
    return nullptr;
  } catch (const std::exception& error) {
    ShowMessageBox(LocalizeWording("開啟 CCCode 資料時發生錯誤 !"_b5 + "\r\n" + error.what()), mtError, mbOK);
    return nullptr;
  }
}

// Tells whether the code is in the tariff table at all and, if so, may warn that its dates don't
// fit. The answer doesn't depend on whether the message was shown. A failed read answers false,
// like a missing code.
bool RefLookupSession::WarnCCCodeOutOfValidity(const std::string& code) {
  bool exists = false;
  try {
    Query q;
    q.SetSQL("Select * from `CCCode` Where (`CCCode` = :Data)");
    q.ParamByName("Data").SetAsString(code);
    q.Open();
    exists = !q.IsEmpty();
  } catch (const std::exception&) {
    return false;
  }
  if (exists && editor_.ShowMessages && editor_.AfterScrollFromScroll && !validityNoToAll_) {
    const std::string item = Trim(editor_.GetFieldText(editor_.RowMarkField()));
    const std::string text = "找得到"_b5 + (item.empty() ? std::string() : "項次 "_b5 + item + " 的"_b5) +
                             "稅則 "_b5 + FormatCCCCode(code) + "。"_b5 + "\r\n" + "但是"_b5 +
                             (IEType == "E" ? "報關日期("_b5 : "進口日期("_b5) +
                             FormatDateTimeGeneral("yyyy/mm/dd", ReferenceDate()) + ")" +
                             "不在稅則的有效期間。"_b5 + "\r\n\r\n" + "不再顯示此類訊息，按 [全部否] 鈕。"_b5;
    if (ShowMessageBox(LocalizeWording(text), mtInformation, mbOK | mbNoToAll) == mrNoToAll)
      validityNoToAll_ = true;
  }
  // Cleared even when no message appeared, so at most one warning follows each ResetWarnings.
  editor_.AfterScrollFromScroll = false;
  return exists;
}

// Looks up the field's key in its reference table and applies the row found to the current item.
// True means found or nothing to check, such as lookups switched off, no table defined or an empty
// key. False means the key was not found, even if the user then picked another one. The steps are:
// open the slot, build the key, search by the kind of table, apply or offer a window, and finally
// set the business tax mark.
bool RefLookupSession::LookupRefDB(const std::string& fieldName, bool overwrite, bool allowDialog) {
  if (!LookupsEnabled || editor_.FieldDefs == nullptr) return true;
  TakeParameters();
  const BodyLookupDefinition definition =
      LoadLookupDefinition(*editor_.FieldDefs, editor_.CurBodyType(), fieldName, DeclarationKind);
  const int index = OpenRefTable(definition, true);
  if (index < 0) return true;
  Slot& slot = *slots_[static_cast<std::size_t>(index)];
  // Puts ExitOnPost back on each way out, exceptions included; it stays off while the lookup runs.
  struct GateBack {
    bool& gate;
    bool was;
    ~GateBack() { gate = was; }
  } gateBack{editor_.ExitOnPost, editor_.ExitOnPost};
  editor_.ExitOnPost = false;

  std::string key = CutLookupKey(definition, Trim(editor_.GetFieldText(fieldName)));
  std::string secondValue;
  if (definition.SecondKeyNo > 0) {
    // Kind 'I' takes the second key from the current item's own field, any other kind from the
    // header. Without a header table it is empty.
    secondValue =
        definition.SecondKeyKind == 'I'
            ? Trim(editor_.GetFieldText("F" + std::to_string(definition.SecondKeyNo)))
            : (editor_.EntryTable ? Trim(ReadEntryField(*editor_.EntryTable, definition.SecondKeyNo))
                                  : std::string());
    if (slot.Column(definition.SecondKeyField).empty()) {
      ShowMessageBox(LocalizeWording("找不到資料庫 ["_b5 + slot.Info.Name + "] 的欄位 ["_b5 +
                                     definition.SecondKeyField + "]。"_b5),
                     mtWarning, mbYes | mbYesToAll);
      return true;
    }
  }
  // This table goes on with an empty key, because the business tax step at the end takes its code
  // from the item's tariff field and not from the key.
  const bool vyr07 = NameHas(slot.Info.Name, "VYR07");
  if (key.empty() && !vyr07) return true;
  const bool tariff = NameHas(slot.Info.Name, "CCCODE");
  // The name alone isn't enough: only a table whose first column is Customer is searched by
  // customer and key.
  const bool goods = NameHas(slot.Info.Name, "GOODS") && !slot.Info.Fields.empty() &&
                     Big5SameText(slot.Info.Fields.front().Name, "CUSTOMER");
  if (tariff) key = StripCodePunctuation(key);
  const std::string businessCode = tariff ? key
                                   : vyr07
                                       ? StripCodePunctuation(Trim(editor_.GetFieldText(RoleField("IV25"))))
                                       : std::string();

  DataSet* found = nullptr;
  bool tariffExists = false;
  bool failed = false;
  if (tariff) {
    found = FindTariff(slot, key, tariffExists);
    // Only the cursor path needs this call, as the query path has already made it inside
    // FindTariff.
    if (found == nullptr && slot.Cursor && tariffExists) WarnCCCodeOutOfValidity(key);
  } else if (definition.SecondKeyNo > 0) {
    std::string second = secondValue;
    const FieldKind kind = slot.KindOf(definition.SecondKeyField);
    std::string prefix, unit;
    double number = 0;
    // A number typed with a unit is reduced to the number when the column is numeric, so "12.5KG"
    // is searched as 12.5.
    if ((IsIntegerKind(kind) || IsFloatKind(kind)) && SplitNumberText(second, prefix, number, unit, true))
      second = FloatToPlainText(number);
    found = FindRow(slot, {definition.KeyField, definition.SecondKeyField}, {key, second}, failed);
  } else if (goods) {
    // The customer's own goods come first, then goods without a customer. Goods of any customer
    // are taken only when the setting allows the code alone.
    found = FindRow(slot, {"Customer", definition.KeyField}, {Customer(), key}, failed);
    if (found == nullptr) found = FindRow(slot, {"Customer", definition.KeyField}, {"", key}, failed);
    if (found == nullptr && Global.Settings.On("GoodsCodeOnly"))
      found = FindByKey(slot, definition.KeyField, key);
  } else {
    found = FindByKey(slot, definition.KeyField, key);
  }
  bool answer = true;
  if (found != nullptr) {
    // The mode is taken over before the row is applied, and for import files only.
    if (tariff && IEType == "I") TakeTariffMode(key, Trim(found->FieldByName("Mode").AsString()));
    ApplyReferenceRecord(*found, definition, fieldName, overwrite);
  } else {
    const std::string form = Big5UpperCase(editor_.CurrentFormName);
    // On these forms, and for goods in restore mode, an unknown key is accepted: no window opens
    // and the answer stays true.
    const bool certificate = form.rfind("X101", 0) == 0 || form == "XCO" || form == "XCOR" ||
                             form == "XMEX" || form == "XFTA" || form == "XGSP";
    if (!certificate && !(goods && Global.Settings.On("GoodsRestoreMode"))) {
      answer = false;
      ReferencePickRequest request;
      request.Database = slot.Database;
      request.Table = slot.Info.Name;
      request.KeyField = definition.KeyField;
      request.Key = key;
      request.Customer = Customer();
      request.Date = ReferenceDate();
      bool pick = false;
      const auto& hook = InstalledBodyLookupHooks().PickReference;
      // The search window, or else the window that adds the key: a cancelled
      // search opens nothing more.
      if (allowDialog && hook) {
        // A tariff code that exists but not on the date opens neither window once the user has
        // answered "no to all"; both conditions say the same in different form.
        if (Global.Settings.On("BodyLookupTableAutoFind") &&
            (!tariff || !tariffExists || !validityNoToAll_)) {
          if (const auto& close = InstalledEditButtonHooks().CloseSymbolPicker) close();
          request.Mode = ReferencePickRequest::Kind::Search;
          // Quotation marks are taken out of the key for the search window only; the adding window
          // gets it unchanged.
          std::erase(request.Key, '"');
          pick = hook(request);
        } else if (Global.Settings.On("BodyLookupTableAutoEdit") && Global.CanDBase &&
                   (!tariff || !(tariffExists && validityNoToAll_))) {
          request.Mode = tariff ? ReferencePickRequest::Kind::Tariff : ReferencePickRequest::Kind::Add;
          pick = hook(request);
        }
      }
      if (pick) {
        const std::string chosen = Trim(request.Key);
        if (tariff) {
          // The row the tariff window chose, whatever its dates; a code from
          // the search takes its row valid on the date, else its first row.
          const std::string code = StripCodePunctuation(chosen);
          if (!request.StartDate.empty())
            found =
                QueryRefByKeys(index, {{"CCCode", Variant(code)}, {"StartDate", Variant(request.StartDate)}});
          if (found == nullptr) found = FindTariff(slot, code, tariffExists);
          if (found == nullptr) found = QueryRefByKeys(index, {{"CCCode", Variant(code)}});
        } else if (goods) {
          // After a pick, a goods row of any customer will do if the current customer has none,
          // with no setting asked.
          found = FindRow(slot, {"Customer", definition.KeyField}, {Customer(), chosen}, failed);
          if (found == nullptr) found = FindByKey(slot, definition.KeyField, chosen);
        } else {
          found = FindByKey(slot, definition.KeyField, chosen);
        }
        // The answer stays "not found": the key the user chose was not the
        // one the row held.
        editor_.SetFieldText(fieldName, tariff ? FormatCCCCode(StripCodePunctuation(chosen)) : chosen);
        if (found != nullptr) ApplyReferenceRecord(*found, definition, fieldName, overwrite);
      }
    }
  }
  // Runs whether or not a row was found, and with the code read before any window opened, not with
  // one picked there.
  if (!businessCode.empty() && (tariff || vyr07)) SetBusinessTax(businessCode);
  return answer;
}

// Stores the mode for later readers and passes it on to the inspection check.
void RefLookupSession::TakeTariffMode(const std::string& code, const std::string& mode) {
  CurrentTariffMode = mode;
  SumTotals sums(editor_);
  CheckInspectionMode8(sums, code, mode, false);
}

void RefLookupSession::SetBusinessTax(const std::string& code) {
  if (!Global.Settings.On("SetBusinessTax")) return;
  const std::string field = RoleField("IV71");
  if (field == "F0") return;
  const std::string current = Trim(editor_.GetFieldText(field));
  // Skips the reading when the code is the last one handled and the field still holds the mark
  // known from then; a mark changed by hand is looked at again.
  if (code == businessCode_ && current == businessMark_) return;
  // Only codes of the families the table names are looked up: the editor
  // reads those once, for import data files.
  if (!businessPrefixesRead_) {
    // The list is read once per session, even if the reading fails. For other than import files it
    // stays empty, so the search below ends the method for any code.
    bool error = false;
    if (IEType == "I") businessPrefixes_ = ReadBusinessPrefixes("", error);
    businessPrefixesRead_ = true;
  }
  // The first two characters of the code decide whether the table is worth asking.
  if (std::find(businessPrefixes_.begin(), businessPrefixes_.end(), code.substr(0, 2)) ==
      businessPrefixes_.end())
    return;
  try {
    const auto db = FindDatabase("");
    if (!db || !db->TableExists("Business")) return;
    Query q;
    q.SetSQL("Select * from `Business` Where (`CCCode` = :iCCCode)");
    q.ParamByName("iCCCode").SetAsString(code);
    q.Open();
    // Remembered before the empty check, so a code without a row isn't asked for again on the next
    // call.
    businessCode_ = code;
    businessMark_ = current;
    if (q.IsEmpty()) return;
    const TDateTime date = ImportDate;
    Field& start = q.FieldByName("StartDate");
    Field& end = q.FieldByName("EndDate");
    // Missing ends of the period become the start of 2008 and the end of 2100. An import date
    // outside the period leaves the mark alone.
    const TDateTime from = start.IsNull() ? EncodeDate(2008, 1, 1) : start.AsDateTime();
    const TDateTime to = end.IsNull() ? EncodeDate(2100, 12, 31) : end.AsDateTime();
    if (date < from || date > to) return;
    const std::string mark = Trim(q.FieldByName("BusinessTax").AsString()) == "Y" ? "1" : "0";
    if (mark != current) {
      editor_.SetFieldText(field, mark);
      // The new mark is remembered too; otherwise the next call would see a difference and read
      // the table again.
      businessMark_ = mark;
    }
  } catch (const std::exception&) {
    // The mark stays as it is when the table cannot be read.
  }
}

void InstallBodyLookupHooks() {
  InstallHook(&BodyToolHooks::LookupRefDB, [](BodyEditor& editor, const std::string& field, bool overwrite) {
    // The lookup commands ask nothing: a key not found is reported by the
    // command itself.
    return LookupSessionOf(editor).LookupRefDB(field, overwrite, false);
  });
  // The hook is told whether to take all rows, while WriteBackToRefDB expects the opposite, hence
  // the negation.
  InstallHook(&BodyToolHooks::WriteBackToRefDB,
              [](BodyEditor& editor, bool allRows) { WriteBackToRefDB(editor, !allRows); });
}

// Connects both ways: the session reads its dates and kind from the formula, and the formula's
// lookups run through the session, overwriting fields and opening no window. The session keeps a
// plain pointer, so the formula must live as long as lookups can run.
void AttachFormulaLookups(BodyFormula& formula) {
  LookupSessionOf(formula.Editor()).Formula = &formula;
  formula.LookupField = [](BodyFormula& f, const std::string& field) {
    LookupSessionOf(f.Editor()).LookupRefDB(field, true, false);
  };
}

}  // namespace vyr
