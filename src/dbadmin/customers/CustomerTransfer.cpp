/*
 * Copies customer records between three places: the firm table, the local customer list and the
 * JRW database. RunCustomerTransfer first makes sure JRW can be reached when the direction needs
 * it, then runs one of four copy functions inside a transaction on the database being written.
 * Each copy function reads its source row by row, finds or appends the target row by customer code
 * through EditOrAppend, fills the fields and posts. FillField keeps what the target already holds
 * while SetField replaces it, so the choice between them decides which side wins.
 */
#include "dbadmin/customers/CustomerTransfer.h"

#include <memory>
#include <optional>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "refdata/CustomerRules.h"

namespace vyr {

using namespace literals;

namespace {

// The firm table and the JRW customer table share these fields, firm name first.
struct MappedField {
  const char* Firm;
  const char* JRW;
};
// Both JRW directions walk this table, one reading it left to right and the other right to left.
// The first pair is the key: EditOrAppend leaves an appended row blank, and this pair is what
// writes the customer code into it.
constexpr MappedField kFirmJRWMap[] = {
    {"Code", "Customer"},
    {"CName", "Company"},
    {"EName", "ECompanyName"},
    {"CAddress", "Address"},
    {"BankBox", "CustomsTaxBankNo"},
    {"BossName", "Leader"},
    {"TelNo", "TelNo"},
    {"FaxNo", "FaxNo"},
    {"EMail", "EMail"},
};

std::string FirmTableName() { return Global.TWCOFileName.empty() ? "TWCO" : Global.TWCOFileName; }

// A field the table lacks reads as empty text, which FillField then ignores, so tables with fewer
// columns can still be copied.
std::string CustomerFieldText(DataSet& rows, const char* field) {
  Field* found = rows.FindField(field);
  return found ? found->AsString() : std::string();
}

// Sets the field only when it is empty; a field the table lacks is passed over.
void FillField(DataSet& target, const char* field, const std::string& value) {
  Field* found = target.FindField(field);
  // An empty source value leaves the target alone. On a freshly appended row the fields without a
  // default are empty, so there the source values go in; on an existing row only the gaps are
  // closed.
  if (!found || value.empty()) return;
  if (found->IsNull() || found->AsString().empty()) found->SetAsString(value);
}

// Replaces whatever the field holds, so a caller that wants to keep the old value when it has no
// new one must test for that first.
void SetField(DataSet& target, const char* field, const std::string& value) {
  if (Field* found = target.FindField(field)) found->SetAsString(value);
}

// Puts the cursor in edit on the row of these key values, or appends one.
void EditOrAppend(Table& target, const std::string& fields, const std::vector<Variant>& values,
                  CustomerTransferResult& result) {
  // Either way the row is left open: the caller has to write the fields, the key included for an
  // appended row, and then call Post.
  if (target.Locate(fields, values)) {
    target.Edit();
    // Counts the row as soon as it is found, even when no field in it turns out to need filling.
    ++result.Changed;
  } else {
    target.Append();
    ++result.Added;
  }
}

// The first value of field in the JRW table's row of this customer; empty when none.
std::string FirstJRWValue(const char* table, const char* field, const std::string& code) {
  Query query(kJRWAlias);
  // Table and field names cannot be bound as parameters, so they are joined into the text and must
  // be constants of this code; the customer code is data and is bound. Without an Order By, the
  // first row is whichever the engine returns first.
  query.SetSQL(std::string("Select `") + field + "` From `" + table + "` Where `Customer` = :Code");
  query.ParamByName("Code").SetAsString(code);
  query.Open();
  return query.Eof() ? std::string() : query.Fields(0).AsString();
}

// A supervisor is not tied to one VAN account: for one, JRWCustomersToFirms reads the customers of
// every account and leaves VANID in the firm table untouched.
bool FirmHasRowsPerVan() { return Global.TWCOHasVanId && !Global.Supervisor; }
// A firm taken in is given the account's VAN id only when the customer list
// keeps rows per VAN account as well.
bool FirmTakesVanId() { return FirmHasRowsPerVan() && Global.CustomerHasVanId; }

void FirmsToCustomerList(CustomerTransferResult& result) {
  Table firms(FirmTableName());
  firms.SetOpenMode(OpenMode::ReadOnly);
  firms.Open();
  Table customers("Customer");
  customers.Open();
  const std::string allClerks = CustomerAllClerks();
  for (firms.First(); !firms.Eof(); firms.Next()) {
    const std::string code = CustomerFieldText(firms, "Code");
    // The code is the key on both sides, so a row without one can be neither found nor added.
    if (code.empty()) continue;
    EditOrAppend(customers, "Code", {Variant(code)}, result);
    FillField(customers, "Code", code);
    FillField(customers, "CName", CustomerFieldText(firms, "CName"));
    // Filled only when empty, so a customer already assigned to a user keeps that assignment.
    FillField(customers, "User", allClerks);
    customers.Post();
  }
}

void CustomerListToFirms(CustomerTransferResult& result) {
  Table customers("Customer");
  customers.SetOpenMode(OpenMode::ReadOnly);
  customers.Open();
  Table firms(FirmTableName());
  firms.Open();
  for (customers.First(); !customers.Eof(); customers.Next()) {
    const std::string code = CustomerFieldText(customers, "Code");
    if (code.empty()) continue;
    EditOrAppend(firms, "Code", {Variant(code)}, result);
    // Needed for an appended row; on a row found by its code the field is already set and this
    // does nothing.
    FillField(firms, "Code", code);
    FillField(firms, "CName", CustomerFieldText(customers, "CName"));
    firms.Post();
  }
}

std::string JoinAddressLines(const std::string& first, const std::string& second) {
  std::string text;
  // Each line that is not empty gets its own line end, the last one too: "A" and "B" give
  // "A\r\nB\r\n", while "" and "B" give "B\r\n". Two empty lines give empty text, which FillField
  // passes over.
  for (const std::string* line : {&first, &second})
    if (!line->empty()) text += *line + "\r\n";
  return text;
}

void JRWCustomersToFirms(CustomerTransferResult& result) {
  Table jrw("Customer", kJRWAlias);
  jrw.SetOpenMode(OpenMode::ReadOnly);
  const bool perVan = FirmHasRowsPerVan();
  // A workstation of one VAN account takes only its own customers.
  if (perVan) jrw.SetSqlFilter("`VANID` = :VanId", {{"VanId", Variant(Global.VANID)}});
  jrw.Open();
  Table firms(FirmTableName());
  firms.Open();
  for (jrw.First(); !jrw.Eof(); jrw.Next()) {
    const std::string code = CustomerFieldText(jrw, "Customer");
    if (code.empty()) continue;
    // The firm's code is its key: the firm of that code is taken whatever
    // its account.
    EditOrAppend(firms, "Code", {Variant(code)}, result);
    // Overwrites on purpose, unlike the mapped fields below: a firm found under this code is moved
    // to the current account.
    if (FirmTakesVanId()) SetField(firms, "VANID", Global.VANID);
    for (const MappedField& field : kFirmJRWMap)
      FillField(firms, field.Firm, CustomerFieldText(jrw, field.JRW));
    FillField(firms, "EAddress",
              JoinAddressLines(CustomerFieldText(jrw, "EAddress1"), CustomerFieldText(jrw, "EAddress2")));
    // The invoice number and the contact person of the sibling product are
    // the current ones: these two overwrite.
    const std::string ivNo = FirstJRWValue("IVCoName", "IVNo", code);
    // A customer without a row in IVCoName yields empty text here; the test keeps that from wiping
    // the number the firm already has.
    if (!ivNo.empty()) SetField(firms, "BusinessCode", ivNo);
    const std::string contact = FirstJRWValue("Contact", "Contact", code);
    if (!contact.empty()) SetField(firms, "TalkerMan", contact);
    firms.Post();
  }
}

void FirmsToJRWCustomers(CustomerTransferResult& result) {
  Table firms(FirmTableName());
  firms.SetOpenMode(OpenMode::ReadOnly);
  firms.Open();
  Table customers("Customer", kJRWAlias);
  customers.Open();
  Table invoices("IVCoName", kJRWAlias);
  invoices.Open();
  Table contacts("Contact", kJRWAlias);
  contacts.Open();
  for (firms.First(); !firms.Eof(); firms.Next()) {
    const std::string code = CustomerFieldText(firms, "Code");
    if (code.empty()) continue;
    EditOrAppend(customers, "Customer", {Variant(code)}, result);
    for (const MappedField& field : kFirmJRWMap)
      FillField(customers, field.JRW, CustomerFieldText(firms, field.Firm));
    // The address is one text in the firm table but two fields in JRW. Lines A, B and C put A in
    // EAddress1 and B in EAddress2; C has no field to go to.
    const std::vector<std::string> lines = SplitFileLines(CustomerFieldText(firms, "EAddress"));
    if (!lines.empty()) FillField(customers, "EAddress1", lines[0]);
    if (lines.size() > 1) FillField(customers, "EAddress2", lines[1]);
    customers.Post();

    // Takes the counts of the invoice and contact rows and is then dropped, so that the result
    // reports customers only.
    CustomerTransferResult rowsOfCode;
    const std::string ivNo = CustomerFieldText(firms, "BusinessCode");
    // The row is found by customer and invoice number together. If JRW holds number 1 for a
    // customer and the firm now has number 2, a second row is added and the first stays as it is.
    EditOrAppend(invoices, "Customer;IVNo", {Variant(code), Variant(ivNo)}, rowsOfCode);
    SetField(invoices, "Customer", code);
    SetField(invoices, "IVNo", ivNo);
    SetField(invoices, "IVCompany", CustomerFieldText(firms, "CName"));
    SetField(invoices, "IVAddress", CustomerFieldText(firms, "CAddress"));
    SetField(invoices, "IVLeader", CustomerFieldText(firms, "BossName"));
    SetField(invoices, "IVTelNo", CustomerFieldText(firms, "TelNo"));
    invoices.Post();

    const std::string talker = CustomerFieldText(firms, "TalkerMan");
    // Works like the invoice rows: a new contact person gets a row beside the earlier ones, with
    // the firm's own telephone and fax numbers.
    EditOrAppend(contacts, "Customer;Contact", {Variant(code), Variant(talker)}, rowsOfCode);
    SetField(contacts, "Customer", code);
    SetField(contacts, "Contact", talker);
    SetField(contacts, "TelNo", CustomerFieldText(firms, "TelNo"));
    SetField(contacts, "FaxNo", CustomerFieldText(firms, "FaxNo"));
    contacts.Post();
  }
}

}  // namespace

bool EnsureJRWAlias() {
  if (IsDatabaseAlias(kJRWAlias)) return true;
  const std::string settings = LocateINIFile(kJRWAlias);
  if (settings.empty() || !LocalFileExists(settings)) return false;
  const std::string folder = Trim(ReadINIValue(settings, "System", "DatabasePath"));
  if (folder.empty()) return false;
  const std::string withDelim = AddPathBackslash(folder);
  // Checked before registering, so the alias never gets bound here to a folder that holds no
  // database. Each return above it likewise leaves the alias unregistered, and a later call can
  // try again.
  if (!LocalFileExists(withDelim + kFolderDatabaseFile)) return false;
  DatabaseParams params;
  params.Engine = DatabaseParams::EngineKind::SQLite;
  params.Folder = withDelim;
  RegisterDatabase(kJRWAlias, params);
  return true;
}

CustomerTransferResult RunCustomerTransfer(CustomerTransferDirection direction) {
  CustomerTransferResult result;
  const bool toJRW = direction == CustomerTransferDirection::FirmsToJRWCustomers;
  const bool fromJRW = direction == CustomerTransferDirection::JRWCustomersToFirms;
  if (toJRW || fromJRW) {
    bool found = false;
    try {
      // The order matters: FindDatabase is asked for the alias only after EnsureJRWAlias has
      // confirmed it. An engine error while looking counts as not found.
      found = EnsureJRWAlias() && FindDatabase(kJRWAlias)->TableExists("Customer");
    } catch (const DbError&) {
      found = false;
    }
    if (!found) {
      result.NoJRW = true;
      result.Message = "找不到 JRW 系統 !"_b5;
      return result;
    }
  }
  // One transaction for speed; an error of the engine ends the run, and the
  // rows posted before it are kept.
  std::optional<std::string> failure;
  try {
    // The transaction belongs to the database that is written, which is JRW in one direction only;
    // the empty name stands for the main database.
    std::shared_ptr<Database> target = FindDatabase(toJRW ? std::string(kJRWAlias) : std::string());
    target->RunInTransaction([&] {
      // The error is caught inside the lambda so that RunInTransaction ends normally and keeps the
      // rows posted so far. The outer catch is for errors from FindDatabase and from the
      // transaction itself.
      try {
        switch (direction) {
          case CustomerTransferDirection::FirmsToCustomerList: FirmsToCustomerList(result); break;
          case CustomerTransferDirection::CustomerListToFirms: CustomerListToFirms(result); break;
          case CustomerTransferDirection::JRWCustomersToFirms: JRWCustomersToFirms(result); break;
          case CustomerTransferDirection::FirmsToJRWCustomers: FirmsToJRWCustomers(result); break;
        }
      } catch (const DbError& error) {
        failure = error.what();
      }
    });
  } catch (const DbError& error) {
    failure = error.what();
  }
  if (failure) {
    result.Done = false;
    result.Message = *failure;
    return result;
  }
  result.Done = true;
  result.Message = "-- 轉檔完成 --"_b5;
  return result;
}

std::vector<TableDef> JRWCustomerTableDefs() {
  // The names must match those in kFirmJRWMap and in the copy functions. A field missing here
  // raises no error in FillField or SetField; its value is just not stored.
  TableDef customer{"Customer", {}, {}};
  customer.Field("Customer", FieldKind::String, 10, true)
      .Field("Company", FieldKind::String, 70)
      .Field("ECompanyName", FieldKind::String, 70)
      .Field("Address", FieldKind::Memo)
      .Field("CustomsTaxBankNo", FieldKind::String, 20)
      .Field("Leader", FieldKind::String, 20)
      .Field("TelNo", FieldKind::String, 30)
      .Field("FaxNo", FieldKind::String, 30)
      .Field("EMail", FieldKind::String, 60)
      .Field("EAddress1", FieldKind::String, 70)
      .Field("EAddress2", FieldKind::String, 70)
      .Field("VANID", FieldKind::String, 20)
      .PrimaryKey("Customer");
  // A firm without an invoice number or a contact person still has its row,
  // with that field empty: these two tables have no primary key.
  TableDef invoices{"IVCoName", {}, {}};
  // The index covers the two fields FirmsToJRWCustomers locates by, and starts with the one
  // FirstJRWValue selects on.
  invoices.Field("Customer", FieldKind::String, 10)
      .Field("IVNo", FieldKind::String, 12)
      .Field("IVCompany", FieldKind::String, 70)
      .Field("IVAddress", FieldKind::Memo)
      .Field("IVLeader", FieldKind::String, 20)
      .Field("IVTelNo", FieldKind::String, 30)
      .Index("ByCustomer", "Customer;IVNo");
  TableDef contacts{"Contact", {}, {}};
  contacts.Field("Customer", FieldKind::String, 10)
      .Field("Contact", FieldKind::String, 20)
      .Field("TelNo", FieldKind::String, 30)
      .Field("FaxNo", FieldKind::String, 30)
      .Index("ByCustomer", "Customer;Contact");
  return {customer, invoices, contacts};
}

}  // namespace vyr
