/*
 * Carries permit applications between message lines, the DX5105 work tables in a folder and
 * PermitApplication values in memory. The two line functions use the tables as a bridge: they
 * create them, run one step between lines and tables and one between tables and memory, then
 * delete them. In the tables MsgID ties items, documents, consents, labels and ranges to their
 * application. Reading and writing the tables turn a DbError into a false result with its text in
 * error.
 */
#include "editors/entry/dialogs/permits/PermitApplications.h"

#include <algorithm>

#include "common/messages/ETradeMessageNo.h"
#include "edi/singlewindow/permits/PermitApplicationXml.h"
#include "edi/singlewindow/permits/PermitTables.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

std::string PermitTablesUnavailable() { return "簽審資料工作表 (DX5105) 無法開啟 !"_b5; }

// An unknown table name raises a database error, so callers need not test for a missing
// definition.
const TableDef& PermitTableDef(const char* name) {
  for (const TableDef& def : DX5105Definitions())
    if (def.Name == name) return def;
  ThrowDbError(DbErrorKind::General, name);
}

// Null fields are left out of the record, so they read as empty through Text() and stay unset when
// the record is written back. Without withMsgId the number is skipped too; a document takes it
// from its application on writing.
PermitRecord ReadPermitRecord(Table& table, const char* name, bool withMsgId) {
  PermitRecord record;
  for (const FieldDef& field : PermitTableDef(name).Fields) {
    if (!withMsgId && field.Name == "MsgID") continue;
    if (!table.FieldByName(field.Name).IsNull()) record[field.Name] = table.FieldByName(field.Name).Value();
  }
  return record;
}

// Fields the table does not have are passed over without an error.
void PutPermitRecord(Table& table, const PermitRecord& record) {
  for (const auto& [name, value] : record)
    if (table.FindField(name) != nullptr) table.FieldByName(name).SetValue(value);
}

// The rows of a detail table by message number, in the table's key order.
template <typename Take>
void ForEachPermitDetail(Table& table, const Take& take) {
  // Trimmed here because the owner search in ReadPermitApplications compares with a trimmed number
  // as well.
  for (table.First(); !table.Eof(); table.Next()) take(Trim(table.FieldByName("MsgID").AsString()));
}

}  // namespace

// A field that is missing and one that is null both give an empty text.
std::string PermitApplication::Text(const std::string& field) const {
  const auto found = Fields.find(field);
  return found == Fields.end() || found->second.IsNull() ? std::string() : found->second.AsString();
}

bool ReadPermitApplications(const std::string& folder, std::vector<PermitApplication>& applications,
                            std::string& error) {
  // Cleared before anything can fail, so old entries never survive. After a false result the list
  // may hold only part of the data.
  applications.clear();
  try {
    DX5105Tables tables;
    if (!OpenDX5105Tables(tables, folder, true)) {
      error = PermitTablesUnavailable();
      return false;
    }
    // The applications have to be complete before any detail table is read: details look up their
    // owner here, and the pointers handed out stay valid only while the vector no longer grows.
    for (tables.Applications->First(); !tables.Applications->Eof(); tables.Applications->Next())
      applications.push_back({ReadPermitRecord(*tables.Applications, kDX5105Table, true), {}, {}, {}, {}});
    // The first application with the number wins. A detail row whose number matches none is
    // dropped without an error.
    const auto owner = [&applications](const std::string& msgId) -> PermitApplication* {
      for (PermitApplication& application : applications)
        if (Trim(application.Text("MsgID")) == msgId) return &application;
      return nullptr;
    };
    ForEachPermitDetail(*tables.Items, [&](const std::string& msgId) {
      if (PermitApplication* a = owner(msgId))
        a->Items.push_back(tables.Items->FieldByName("ItemNo").AsInteger());
    });
    ForEachPermitDetail(*tables.Documents, [&](const std::string& msgId) {
      if (PermitApplication* a = owner(msgId))
        a->Documents.push_back(ReadPermitRecord(*tables.Documents, kDX5105DocumentsTable, false));
    });
    ForEachPermitDetail(*tables.Wine, [&](const std::string& msgId) {
      if (PermitApplication* a = owner(msgId))
        a->Consents.push_back(tables.Wine->FieldByName("AddDOCID").AsString());
    });
    // Labels come before ranges, because each label row opens the group that the ranges below are
    // sorted into.
    ForEachPermitDetail(*tables.Labels, [&](const std::string& msgId) {
      if (PermitApplication* a = owner(msgId))
        a->Marks.push_back({tables.Labels->FieldByName("NameCode").AsString(), {}});
    });
    ForEachPermitDetail(*tables.Ranges, [&](const std::string& msgId) {
      PermitApplication* a = owner(msgId);
      if (a == nullptr) return;
      const std::string state = tables.Ranges->FieldByName("NameCode").AsString();
      // A range joins the first group of its application with the same NameCode; if there is none,
      // it is left out.
      auto group = std::find_if(a->Marks.begin(), a->Marks.end(),
                                [&state](const PermitMarkGroup& g) { return g.NameCode == state; });
      if (group == a->Marks.end()) return;
      Table& r = *tables.Ranges;
      // A negative year becomes 0, which stands for no year: the writer stores YearNo only when it
      // is above 0.
      group->Ranges.push_back(
          {"", static_cast<int>(std::max<std::int64_t>(0, r.FieldByName("YearNo").AsInteger())),
           r.FieldByName("Track").AsString(), r.FieldByName("StartNo").AsString(),
           r.FieldByName("EndNo").AsString()});
    });
    CloseDX5105Tables(tables);
    return true;
  } catch (const DbError& e) {
    error = e.what();
    return false;
  }
}

bool WritePermitApplications(const std::string& folder, const std::vector<PermitApplication>& applications,
                             std::string& error) {
  try {
    DX5105Tables tables;
    if (!OpenDX5105Tables(tables, folder, false)) {
      error = PermitTablesUnavailable();
      return false;
    }
    // Emptying and refilling share one transaction, started on the database of the applications
    // table, so the old rows and the new ones are exchanged as one unit. The list passed in
    // replaces the whole content; an empty list leaves the tables empty.
    tables.Applications->Db()->RunInTransaction([&] {
      for (Table* table : {tables.Applications.get(), tables.Documents.get(), tables.Items.get(),
                           tables.Labels.get(), tables.Ranges.get(), tables.Wine.get()})
        table->EmptyTable();
      for (const PermitApplication& application : applications) {
        // Each detail row below is stamped with this number, whatever number it was read under.
        const std::string msgId = application.Text("MsgID");
        tables.Applications->Append();
        PutPermitRecord(*tables.Applications, application.Fields);
        tables.Applications->Post();
        for (int item : application.Items) {
          tables.Items->Append();
          tables.Items->FieldByName("MsgID").SetAsString(msgId);
          tables.Items->FieldByName("ItemNo").SetAsInteger(item);
          tables.Items->Post();
        }
        for (const PermitRecord& document : application.Documents) {
          tables.Documents->Append();
          PutPermitRecord(*tables.Documents, document);
          // Set after the record's own fields, so a MsgID still in the document cannot override
          // that of the application.
          tables.Documents->FieldByName("MsgID").SetAsString(msgId);
          tables.Documents->Post();
        }
        for (const std::string& consent : application.Consents) {
          tables.Wine->Append();
          tables.Wine->FieldByName("MsgID").SetAsString(msgId);
          tables.Wine->FieldByName("AddDOCID").SetAsString(consent);
          tables.Wine->Post();
        }
        for (const PermitMarkGroup& group : application.Marks) {
          tables.Labels->Append();
          tables.Labels->FieldByName("MsgID").SetAsString(msgId);
          tables.Labels->FieldByName("NameCode").SetAsString(group.NameCode);
          tables.Labels->Post();
          // Counted anew for each group: three ranges get 10, 20 and 30, and the next group starts
          // at 10 again under its own NameCode.
          int seq = 10;
          for (const PermitMarkRow& range : group.Ranges) {
            Table& r = *tables.Ranges;
            r.Append();
            r.FieldByName("MsgID").SetAsString(msgId);
            r.FieldByName("NameCode").SetAsString(group.NameCode);
            r.FieldByName("SEQ").SetAsInteger(seq);
            r.FieldByName("EndNo").SetAsString(range.EndNo);
            r.FieldByName("StartNo").SetAsString(range.StartNo);
            r.FieldByName("Track").SetAsString(range.Track);
            if (range.YearNo > 0) r.FieldByName("YearNo").SetAsInteger(range.YearNo);
            r.Post();
            seq += 10;
          }
        }
      }
    });
    CloseDX5105Tables(tables);
    return true;
  } catch (const DbError& e) {
    error = e.what();
    return false;
  }
}

bool PermitApplicationsFromLines(const std::string& folder, const std::vector<std::string>& lines,
                                 std::vector<PermitApplication>& applications, std::vector<int>& unreadLines,
                                 std::string& error) {
  // Both results start empty, even when the tables cannot be created. A true result can still come
  // with unreadLines filled, so callers have to look at both.
  applications.clear();
  unreadLines.clear();
  if (!CreateDX5105Tables(folder, error)) return false;
  bool read = ReadTWApplicationXML(folder, lines, unreadLines);
  if (!read) error = PermitTablesUnavailable();
  // The tables are read only if the lines went in; otherwise the error set above stays.
  read = read && ReadPermitApplications(folder, applications, error);
  // A failure to delete the tables goes into its own text, so it neither hides the reason of a
  // failed read nor turns a good one into a failure.
  std::string ignored;
  DeleteDX5105Tables(folder, ignored);
  return read;
}

bool PermitApplicationsToLines(const std::string& folder, const std::vector<PermitApplication>& applications,
                               std::vector<std::string>& lines, std::string& error) {
  if (!CreateDX5105Tables(folder, error)) return false;
  bool written = WritePermitApplications(folder, applications, error);
  // Built aside and copied to lines only when both steps succeeded, so after a failure the caller
  // still has its old lines.
  std::vector<std::string> out;
  if (written && !WriteTWApplicationXML(folder, out)) {
    error = PermitTablesUnavailable();
    written = false;
  }
  std::string ignored;
  DeleteDX5105Tables(folder, ignored);
  if (written) lines = out;
  return written;
}

std::string PermitLinesUnreadMessage(const std::vector<std::string>& lines,
                                     const std::vector<int>& unreadLines) {
  std::string text = "下列簽審資料無法讀取，視窗只供檢視，不會寫回表頭："_b5;
  for (int number : unreadLines) {
    text += "\r\n" + "第 "_b5 + std::to_string(number) + " 行"_b5;
    if (number >= 1 && static_cast<std::size_t>(number) <= lines.size())
      text += "："_b5 + Trim(lines[static_cast<std::size_t>(number) - 1]);
  }
  return text;
}

// Changing MsgID in the fields is enough, as the writer gives the details the new number. If no
// number can be had, the application stays as it was and the result is false.
bool RenumberPermitApplication(PermitApplication& application, const std::string& senderId) {
  const std::string number = NewETradeMessageNo(senderId, true);
  if (number.empty()) return false;
  application.Set("MsgID", number);
  return true;
}

}  // namespace vyr
