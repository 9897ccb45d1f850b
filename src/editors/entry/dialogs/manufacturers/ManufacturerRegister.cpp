/*
 * Keeps the shared manufacturer register in table X101TWCO and moves rows between it and the
 * manufacturer lists of the entries. A register row is found by customer and SEQ, or by customer
 * and both names when exporting, with a walk that leaves the table cursor on the match so that the
 * caller can read, edit or delete it. RegisterPickList builds the texts to choose from,
 * ParseRegisterPickText turns such a text back into its key, ReadPickedRegisterRows loads the
 * chosen rows and MergePickedManufacturers folds them into a list. The functions that change rows
 * first ask MayChangeRegister, which tells the user when the right is missing.
 */
#include "editors/entry/dialogs/manufacturers/ManufacturerRegister.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/TableRoutines.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

constexpr const char* kRegisterTable = "X101TWCO";
constexpr int kRegisterApplicantEntry = 15252;
constexpr int kRegisterFirmEntry = 13090;

// The register's fields in the order of a manufacturer row's first nine.
constexpr const char* kRegisterFields[] = {"CName", "EName", "CAddress", "EAddress", "Code",
                                           "TelNo", "FaxNo", "EMail",    "Master"};

// Walks to the register row of the customer and the predicate; an empty
// customer matches rows stored with no customer at all.
template <typename Match>
bool LocateRegisterRow(Table& table, const std::string& customer, Match match) {
  // The first match in table order wins. On success the cursor stays on that row, which the Edit
  // and Delete calls of the callers rely on; on failure it has run to the end.
  for (table.First(); !table.Eof(); table.Next())
    if (table.FieldByName("Customer").AsString() == customer && match(table)) return true;
  return false;
}

bool MayChangeRegister() {
  if (RegisterWritable()) return true;
  ShowMessageBox("目前您沒有修改參考資料庫的權限 !"_b5, mtWarning, mbOK);
  return false;
}

// SEQ is numbered per customer, so the same number can occur under several customers and both
// parts are needed to find a row.
bool LocateRegisterKey(Table& table, const std::string& customer, int seq) {
  return LocateRegisterRow(table, customer,
                           [seq](Table& t) { return t.FieldByName("SEQ").AsInteger() == seq; });
}

}  // namespace

bool RegisterWritable() { return Global.CanDBase || Global.Supervisor; }

// Numbers run in steps of ten within one customer, which leaves gaps for rows placed between by
// hand.
int NextRegisterSeq(const std::string& customer) {
  Query query(MainDatabaseName());
  // An empty customer is stored as no value at all.
  if (customer.empty()) {
    query.SetSQL("SELECT MAX(`SEQ`) FROM `X101TWCO` WHERE (`Customer` = '' OR `Customer` IS NULL)");
  } else {
    query.SetSQL("SELECT MAX(`SEQ`) FROM `X101TWCO` WHERE `Customer` = :customer");
    query.ParamByName("customer").SetAsString(customer);
  }
  query.Open();
  const long long largest = query.IsEmpty() ? 0 : query.Fields(0).AsInteger();
  // Rounds down to a multiple of ten and then adds ten: 0 gives 10, 25 gives 30 and 30 gives 40,
  // so the result is above the largest number in use.
  return static_cast<int>(largest / 10 * 10 + 10);
}

// An existing table counts as success and is left as it is. A missing catalogue definition gives
// false without a message, while a database error is shown to the user.
bool CreateManufacturerRegister() {
  try {
    auto db = FindDatabase(MainDatabaseName());
    if (db->TableExists(kRegisterTable)) return true;
    const TableDef* def = TableCatalogue().Find(kRegisterTable);
    if (def == nullptr) return false;
    db->CreateTable(*def);
    return db->TableExists(kRegisterTable);
  } catch (const DbError& error) {
    ShowMessageBox("建立 X101TWCO 資料庫發生錯誤 !"_b5 + "\r\n\r\n" + error.what(), mtError, mbOK);
    return false;
  }
}

// The first entry that is not blank after trimming wins, 15252 before 13090. With 15252 blank and
// "AB" in 13090 the result is code "AB" with the text "<13090> AB"; with both blank the code is
// empty and just the text says so.
RegisterApplicant ReadRegisterApplicant() {
  for (int entryNo : {kRegisterApplicantEntry, kRegisterFirmEntry}) {
    const std::string code = Trim(ReadWorkEntryField(entryNo));
    if (!code.empty()) return {code, "<" + std::to_string(entryNo) + "> " + code};
  }
  return {{}, "[空白]"_b5};
}

// A table that cannot be opened gives false as well, the same answer as a table without the field.
bool RegisterHasTypeCode() {
  Table table(kRegisterTable, MainDatabaseName());
  if (!TryOpenTable(table)) return false;
  const bool typed = table.FindField("TypeCode") != nullptr;
  table.Close();
  return typed;
}

// Rows whose customer and both names match a register row exactly update it; others are appended.
// The result counts the rows posted, so it can be lower than rows.size(), and it is 0 when the
// right is missing or the table does not open.
int ExportRowsToRegister(const std::vector<ManufacturerRow>& rows, const std::string& customer,
                         bool withTypeCode) {
  // The register is everyone's data, like the reference tables.
  if (!MayChangeRegister()) return 0;
  Table table(kRegisterTable, MainDatabaseName());
  if (!TryOpenTable(table)) return 0;
  const bool typed = withTypeCode && table.FindField("TypeCode") != nullptr;
  int written = 0;
  for (const ManufacturerRow& row : rows) {
    try {
      const bool found = LocateRegisterRow(table, customer, [&row](Table& t) {
        return t.FieldByName("CName").AsString() == row[kMakerCName] &&
               t.FieldByName("EName").AsString() == row[kMakerEName];
      });
      if (found) {
        table.Edit();
      } else {
        // Asked for each new row after the previous one was posted, so that rows added earlier in
        // this loop are counted. It also comes before Append, so a failing query leaves no
        // half-filled record behind.
        const int seq = NextRegisterSeq(customer);
        table.Append();
        table.FieldByName("Customer").SetAsString(customer);
        table.FieldByName("SEQ").SetAsInteger(seq);
        table.FieldByName("CName").SetAsString(row[kMakerCName]);
        table.FieldByName("EName").SetAsString(row[kMakerEName]);
      }
      // The field constants index both the row and kRegisterFields, so the two orders must stay
      // the same. The names are left out because they either matched already or were set just
      // above.
      for (std::size_t field = kMakerCAddress; field <= kMakerMaster; ++field)
        table.FieldByName(kRegisterFields[field]).SetAsString(row[field]);
      if (typed) table.FieldByName("TypeCode").SetAsString(row[kMakerTypeCode]);
      table.Post();
      ++written;
    } catch (const DbError&) {
      // A failed row is dropped and the loop goes on. The pending edit has to be cancelled first,
      // as the next search moves the cursor of the same table.
      if (table.State() != DataSetState::Browse) table.Cancel();
    }
  }
  table.Close();
  return written;
}

// Offers the rows without a customer together with those of the applicant. A row with neither a
// Chinese nor an English name is left out, and the Chinese name is preferred. The names vector
// runs parallel to items until the texts are built.
std::vector<RegisterPickItem> RegisterPickList(const std::string& applicant) {
  std::vector<RegisterPickItem> items;
  std::vector<std::string> names;
  Table table(kRegisterTable, MainDatabaseName());
  if (!TryOpenTable(table)) return items;
  int largest = 0;
  for (table.First(); !table.Eof(); table.Next()) {
    const std::string customer = table.FieldByName("Customer").AsString();
    if (!customer.empty() && customer != applicant) continue;
    const int seq = static_cast<int>(table.FieldByName("SEQ").AsInteger());
    largest = std::max(largest, seq);
    std::string name = table.FieldByName("CName").AsString();
    if (name.empty()) name = table.FieldByName("EName").AsString();
    if (name.empty()) continue;
    items.push_back({customer, seq, {}});
    names.push_back(name);
  }
  table.Close();
  // Numbers are padded on the left to the width of the largest one so that they line up: with 10
  // and 120 the texts start " 10." and "120.". The width stops at four, and longer numbers are
  // written in full.
  const std::size_t width = largest < 10 ? 1 : largest < 100 ? 2 : largest < 1000 ? 3 : 4;
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::string number = std::to_string(items[i].Seq);
    if (number.size() < width) number.insert(0, width - number.size(), ' ');
    items[i].Text =
        number + "." + (items[i].Customer.empty() ? "" : "[" + items[i].Customer + "]") + names[i];
  }
  return items;
}

// Reverses the text of RegisterPickList: " 10.[AB]Name" gives customer "AB" and seq 10, and "
// 10.Name" gives an empty customer. When it returns false, neither output has been changed.
bool ParseRegisterPickText(const std::string& text, std::string& customer, int& seq) {
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos) return false;
  try {
    // Trim takes off the padding. std::stoi throws both for text without a number and for one too
    // large for int, and either makes the text invalid.
    seq = std::stoi(Trim(text.substr(0, dot)));
  } catch (const std::exception&) {
    return false;
  }
  customer.clear();
  // Only the bracket right after the number is the customer: a name may hold
  // brackets of its own.
  if (dot + 1 < text.size() && text[dot + 1] == '[') {
    const std::size_t close = text.find(']', dot + 2);
    if (close != std::string::npos) customer = text.substr(dot + 2, close - dot - 2);
  }
  return true;
}

// Rows come back in the order chosen, with the type code left empty for MergePickedManufacturers
// to fill.
std::vector<ManufacturerRow> ReadPickedRegisterRows(const std::vector<RegisterPickItem>& chosen, bool chinese,
                                                    bool english) {
  std::vector<ManufacturerRow> rows;
  Table table(kRegisterTable, MainDatabaseName());
  if (!TryOpenTable(table)) return rows;
  for (const RegisterPickItem& item : chosen) {
    if (!LocateRegisterKey(table, item.Customer, item.Seq)) continue;  // deleted meanwhile
    ManufacturerRow row{};
    for (std::size_t field = kMakerCName; field <= kMakerMaster; ++field)
      row[field] = table.FieldByName(kRegisterFields[field]).AsString();
    // A language not asked for loses its name and address, while code, telephone and the other
    // fields stay. The merge later compares the names as they are left here.
    if (!chinese) row[kMakerCName].clear(), row[kMakerCAddress].clear();
    if (!english) row[kMakerEName].clear(), row[kMakerEAddress].clear();
    rows.push_back(row);
  }
  table.Close();
  return rows;
}

// A picked row replaces the held row with the same two names at its place in the list, or goes to
// the end. Rows added here are searched too, so of two picks with equal names the later one stays.
void MergePickedManufacturers(std::vector<ManufacturerRow>& list, const std::vector<ManufacturerRow>& picked,
                              bool identityTypes) {
  for (ManufacturerRow row : picked) {
    auto same = std::find_if(list.begin(), list.end(), [&row](const ManufacturerRow& held) {
      return held[kMakerCName] == row[kMakerCName] && held[kMakerEName] == row[kMakerEName];
    });
    // Copied before the replacement, since the picked row overwrites the held one whole and its
    // type would be lost.
    const std::string heldType = same != list.end() ? (*same)[kMakerTypeCode] : std::string();
    row[kMakerTypeCode] = heldType;
    // With identityTypes, a code "#123" becomes "123" with type "58", whatever type was held.
    // Other codes keep the held type, or get "160" when there is none.
    if (identityTypes && row[kMakerCode].starts_with('#')) {
      row[kMakerCode].erase(0, 1);
      row[kMakerTypeCode] = "58";
    } else if (identityTypes && heldType.empty()) {
      row[kMakerTypeCode] = "160";
    }
    if (same != list.end())
      *same = row;
    else
      list.push_back(row);
  }
}

// Reads the rows of all customers, in table order. A register without the TypeCode field leaves
// that cell empty.
std::vector<RegisterRecord> ReadRegisterRecords() {
  std::vector<RegisterRecord> records;
  Table table(kRegisterTable, MainDatabaseName());
  if (!TryOpenTable(table)) return records;
  const bool typed = table.FindField("TypeCode") != nullptr;
  for (table.First(); !table.Eof(); table.Next()) {
    RegisterRecord record;
    record.Customer = table.FieldByName("Customer").AsString();
    record.Seq = static_cast<int>(table.FieldByName("SEQ").AsInteger());
    for (std::size_t field = kMakerCName; field <= kMakerMaster; ++field)
      record.Row[field] = table.FieldByName(kRegisterFields[field]).AsString();
    if (typed) record.Row[kMakerTypeCode] = table.FieldByName("TypeCode").AsString();
    records.push_back(record);
  }
  table.Close();
  return records;
}

// The old key finds the row and record carries the new one, so customer and SEQ can themselves be
// changed. When the old key matches nothing, the record is appended.
bool WriteRegisterRecord(const std::string& oldCustomer, int oldSeq, const RegisterRecord& record) {
  if (!MayChangeRegister()) return false;
  Table table(kRegisterTable, MainDatabaseName());
  if (!TryOpenTable(table)) return false;
  try {
    if (LocateRegisterKey(table, oldCustomer, oldSeq))
      table.Edit();
    else
      table.Append();
    table.FieldByName("Customer").SetAsString(record.Customer);
    table.FieldByName("SEQ").SetAsInteger(record.Seq);
    for (std::size_t field = kMakerCName; field <= kMakerMaster; ++field)
      table.FieldByName(kRegisterFields[field]).SetAsString(record.Row[field]);
    if (table.FindField("TypeCode") != nullptr)
      table.FieldByName("TypeCode").SetAsString(record.Row[kMakerTypeCode]);
    table.Post();
  } catch (const DbError& error) {
    if (table.State() != DataSetState::Browse) table.Cancel();
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  return true;
}

// A row that is already gone counts as deleted and gives true; false means a missing right, a
// table that did not open or a database error.
bool DeleteRegisterRecord(const std::string& customer, int seq) {
  if (!MayChangeRegister()) return false;
  Table table(kRegisterTable, MainDatabaseName());
  if (!TryOpenTable(table)) return false;
  try {
    if (LocateRegisterKey(table, customer, seq)) table.Delete();
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
  return true;
}

}  // namespace vyr
