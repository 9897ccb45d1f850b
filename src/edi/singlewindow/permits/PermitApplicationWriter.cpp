// Writing the permit tables as the header entry's XML lines.
#include <functional>
#include <initializer_list>

#include "common/dates/DateFormats.h"
#include "common/files/XmlText.h"
#include "edi/singlewindow/messages/PlugInVersion.h"
#include "edi/singlewindow/permits/PermitApplicationXml.h"
#include "edi/singlewindow/permits/PermitTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// Years stored in the ROC calendar offset by 1911 too much are moved back.
constexpr int kPermitLatestYear = 3000;
constexpr int kPermitCalendarShift = 1911;

// Trimmed, so a column holding nothing but blanks counts as empty wherever the result is tested.
std::string PermitText(DataSet& row, const char* column) { return Trim(row.FieldByName(column).AsString()); }

// Zero and negative numbers become an empty text, which Value then leaves out of the XML.
std::string PermitNumber(DataSet& row, const char* column) {
  const std::int64_t value = row.FieldByName(column).AsInteger();
  return value >= 1 ? std::to_string(value) : std::string();
}

std::string PermitDate(DataSet& row, const char* column) {
  Field& field = row.FieldByName(column);
  if (field.IsNull()) return {};
  TDateTime date = field.AsDateTime();
  // A zero date is treated like Null and gives no text.
  if (date == 0) return {};
  const DateParts parts = DecodeDate(date);
  // A stored year 3935 becomes 2024, while 3000 itself is left as it is. If the moved day does not
  // exist in the new year, the stored date is written unchanged.
  if (parts.Year > kPermitLatestYear) {
    TDateTime moved = 0;
    if (TryEncodeDate(parts.Year - kPermitCalendarShift, parts.Month, parts.Day, moved)) date = moved;
  }
  return FormatDateTimeGeneral("yyyy-mm-dd", date);
}

// Used to decide whether a group is opened at all, because Group writes its tags even around
// nothing. A column added to a group has to be added to the list in that group's test as well, or
// a row filled in that column alone loses it.
bool AnyPermitText(DataSet& row, std::initializer_list<const char*> columns) {
  for (const char* column : columns)
    if (!PermitText(row, column).empty()) return true;
  return false;
}

// The lines of one application, indented by level.
class PermitXmlLines {
 public:
  explicit PermitXmlLines(std::vector<std::string>& lines) : lines_(lines) {}
  // Level 3 gives twelve blanks. The text goes out unescaped, so data belongs in Value.
  void Line(int level, const std::string& text) { lines_.push_back(std::string(4 * level, ' ') + text); }
  // An empty value gives no line, so callers can pass columns without testing them. The escaping
  // here is what the reader's DecodePermitEntities undoes.
  void Value(int level, const std::string& tag, const std::string& value) {
    if (value.empty()) return;
    Line(level, "<" + tag + ">" + EscapeXmlText(value) + "</" + tag + ">");
  }
  // The callback runs at once, between the two tags, so lambdas may safely capture locals by
  // reference. It has to write its own lines one level deeper.
  void Group(int level, const std::string& tag, const std::function<void()>& inside) {
    Line(level, "<" + tag + ">");
    inside();
    Line(level, "</" + tag + ">");
  }
  // The TypeID line has to follow the ID line directly: the reader learns whether an ID is a
  // telephone number (TE) or a mail address (MA) by looking exactly one line ahead.
  void Communication(int level, const std::string& id, const char* type) {
    if (id.empty()) return;
    Group(level, "Communication", [&] {
      Value(level + 1, "ID", id);
      Line(level + 1, std::string("<TypeID>") + type + "</TypeID>");
    });
  }

 private:
  std::vector<std::string>& lines_;
};

// Calls visit for each row of the table whose key columns hold the values,
// in the order of orderBy.
void ForEachPermitRow(const std::string& folder, const char* table,
                      std::initializer_list<std::pair<const char*, std::string>> keys, const char* orderBy,
                      const std::function<void(DataSet&)>& visit) {
  // Each call has a query of its own, so a visit may start another call, as the labels do for
  // their ranges. Table and column names are put into the SQL text and have to come from the code;
  // the key values travel as parameters named after their columns.
  Query query(folder);
  std::string sql = std::string("Select * From `") + table + "` Where ";
  bool first = true;
  for (const auto& [column, value] : keys) {
    sql += first ? "" : " And ";
    first = false;
    // An empty text is stored as Null.
    sql += value.empty() ? "`" + std::string(column) + "` Is Null"
                         : "`" + std::string(column) + "` = :" + column;
  }
  query.SetSQL(sql + " Order By `" + orderBy + "`");
  // This has to skip the same keys as the loop above, since an empty value became "Is Null" and
  // has no parameter. Keys MsgID "" and NameCode "A" give "`MsgID` Is Null And `NameCode` =
  // :NameCode", with one parameter to set.
  for (const auto& [column, value] : keys)
    if (!value.empty()) query.ParamByName(column).SetAsString(value);
  query.Open();
  for (query.First(); !query.Eof(); query.Next()) visit(query);
}

void WriteApplicationDocuments(PermitXmlLines& out, const std::string& folder, const std::string& msgID) {
  ForEachPermitRow(folder, kDX5105DocumentsTable, {{"MsgID", msgID}}, "ID", [&](DataSet& doc) {
    // A row that holds nothing beyond its MsgID would give an empty element and is skipped.
    if (!AnyPermitText(doc, {"ID", "Content", "Format", "eType", "FileName", "TypeCode", "AgencyID"})) return;
    out.Group(2, "AdditionalDocument", [&] {
      out.Value(3, "ID", PermitText(doc, "ID"));
      out.Value(3, "tw_Content", PermitText(doc, "Content"));
      out.Value(3, "tw_ImageFileFormat", PermitText(doc, "Format"));
      out.Value(3, "mk_FileCategory", PermitText(doc, "eType"));
      out.Value(3, "tw_ImageFileName", PermitText(doc, "FileName"));
      out.Value(3, "TypeCode", PermitText(doc, "TypeCode"));
      const std::string agency = PermitText(doc, "AgencyID");
      // Inside the document group the reader finds AdditionalDocument above the agency and stores
      // the ID in the document, not in the application.
      if (!agency.empty()) out.Group(3, "ResponsibleGovernmentAgency", [&] { out.Value(4, "ID", agency); });
    });
  });
}

// Writes the groups fed from the application row itself, each only when one of its columns is
// filled. The reader tells equal tags apart by the group around them, so moving a value to another
// group changes the column it is read back into.
void WriteApplicationParties(PermitXmlLines& out, DataSet& app) {
  if (AnyPermitText(app, {"StatementDesc", "ReturnCAddr", "DeductionSample", "ElectronicReceipt",
                          "ProvedPaper", "ReturnSample"})) {
    out.Group(2, "AdditionalInformation", [&] {
      out.Value(3, "StatementDescription", PermitText(app, "StatementDesc"));
      out.Value(3, "tw_DeductionSample", PermitText(app, "DeductionSample"));
      out.Value(3, "tw_ElectronicReceipt", PermitText(app, "ElectronicReceipt"));
      out.Value(3, "tw_ProvedPaper", PermitText(app, "ProvedPaper"));
      out.Value(3, "tw_ReturnSample", PermitText(app, "ReturnSample"));
      const std::string address = PermitText(app, "ReturnCAddr");
      // Plug-in versions before 01.20.01 get no return address.
      if (!address.empty() && PlugInVersionAtLeast("01.20.01"))
        out.Group(3, "Address", [&] { out.Value(4, "tw_ChineseLine", address); });
    });
  }
  if (AnyPermitText(app, {"AgentID", "AgentName", "AgentTypeCode", "AgentAddress", "AgentTelNo", "AgentEMail",
                          "AgentContacter"})) {
    out.Group(2, "Agent", [&] {
      out.Value(3, "ID", PermitText(app, "AgentID"));
      out.Value(3, "Name", PermitText(app, "AgentName"));
      out.Value(3, "tw_TypeCode", PermitText(app, "AgentTypeCode"));
      const std::string address = PermitText(app, "AgentAddress");
      if (!address.empty()) out.Group(3, "Address", [&] { out.Value(4, "tw_ChineseLine", address); });
      out.Communication(3, PermitText(app, "AgentTelNo"), "TE");
      out.Communication(3, PermitText(app, "AgentEMail"), "MA");
      const std::string contact = PermitText(app, "AgentContacter");
      if (!contact.empty()) out.Group(3, "Contact", [&] { out.Value(4, "Name", contact); });
    });
  }
  // This list and columns below run in parallel: entry i names the group and the element for
  // column i. With i = 2 the Payment column is written as MethodCode inside Payment. A new pair
  // has to go into both lists and into the loop's bound.
  const std::pair<const char*, const char*> single[] = {{"BankAccount", "ID"},
                                                        {"ContactOffice", "ID"},
                                                        {"Payment", "MethodCode"},
                                                        {"ResponsibleGovernmentAgency", "ID"}};
  const char* const columns[] = {"BankAccount", "ContactOffice", "Payment", "AgencyID"};
  for (std::size_t i = 0; i < 4; ++i) {
    const std::string value = PermitText(app, columns[i]);
    if (!value.empty()) out.Group(2, single[i].first, [&] { out.Value(3, single[i].second, value); });
  }
  const std::string appointDate = PermitDate(app, "AppointDate");
  const std::string appointPeriod = PermitText(app, "AppointPeriod");
  // Either half is enough to open the group; Value drops the missing one.
  if (!appointDate.empty() || !appointPeriod.empty()) {
    out.Group(2, "tw_Appointment", [&] {
      out.Value(3, "tw_ReservationDate", appointDate);
      out.Value(3, "tw_ReservationPeriodCode", appointPeriod);
    });
  }
  const std::string approval = PermitText(app, "ApprovalID");
  if (!approval.empty())
    out.Group(2, "tw_ApprovalAuthenticationInformation", [&] { out.Value(3, "tw_ID", approval); });
  const std::string authorizedCode = PermitText(app, "AuthorizedCode");
  const std::string authorizedID = PermitText(app, "AuthorizedID");
  if (!authorizedCode.empty() || !authorizedID.empty()) {
    out.Group(2, "tw_AuthorizedInformation", [&] {
      out.Value(3, "tw_AuthorizedTypeCode", authorizedCode);
      // The ID sits in an AdditionalDocument of its own, which the reader keeps apart from the
      // application's documents by the tw_AuthorizedInformation around it.
      if (!authorizedID.empty())
        out.Group(3, "AdditionalDocument", [&] { out.Value(4, "ID", authorizedID); });
    });
  }
  if (AnyPermitText(app, {"DeclCName", "DeclID", "DeclEName", "DeclTypeCode", "DeclEAddress", "DeclCAddress",
                          "DeclTelNo", "DeclEMail"})) {
    out.Group(2, "tw_Declarer", [&] {
      out.Value(3, "tw_ChineseName", PermitText(app, "DeclCName"));
      out.Value(3, "tw_ID", PermitText(app, "DeclID"));
      out.Value(3, "tw_Name", PermitText(app, "DeclEName"));
      out.Value(3, "tw_TypeCode", PermitText(app, "DeclTypeCode"));
      // The two address lines share one Address group, which needs its own test because the
      // declarer may have a name or an ID and no address.
      if (AnyPermitText(app, {"DeclEAddress", "DeclCAddress"})) {
        out.Group(3, "Address", [&] {
          out.Value(4, "Line", PermitText(app, "DeclEAddress"));
          out.Value(4, "tw_ChineseLine", PermitText(app, "DeclCAddress"));
        });
      }
      out.Communication(3, PermitText(app, "DeclTelNo"), "TE");
      out.Communication(3, PermitText(app, "DeclEMail"), "MA");
    });
  }
}

void WriteApplicationLabels(PermitXmlLines& out, const std::string& folder, const std::string& msgID) {
  // Items give one group each with nothing but their number; a number below 1 is left out.
  ForEachPermitRow(folder, kDX5105ItemsTable, {{"MsgID", msgID}}, "ItemNo", [&](DataSet& item) {
    const std::string number = PermitNumber(item, "ItemNo");
    if (!number.empty())
      out.Group(2, "tw_ItemGroupReference", [&] { out.Value(3, "tw_SequenceNumeric", number); });
  });
  // Versions up to and including 01.09.06 get tw_YearNumeric, later ones tw_Year. The reader
  // accepts both.
  const std::string yearTag = PlugInVersion() <= "01.09.06" ? "tw_YearNumeric" : "tw_Year";
  ForEachPermitRow(folder, kDX5105LabelsTable, {{"MsgID", msgID}}, "NameCode", [&](DataSet& label) {
    const std::string nameCode = PermitText(label, "NameCode");
    // A label without a code is left out together with its ranges, which are looked up by that
    // code.
    if (nameCode.empty()) return;
    out.Group(2, "tw_Label", [&] {
      // The code is written ahead of the ranges because the reader needs it as their key by the
      // time the first tw_LabelDetail opens.
      out.Group(3, "Status", [&] { out.Value(4, "NameCode", nameCode); });
      ForEachPermitRow(folder, kDX5105RangesTable, {{"MsgID", msgID}, {"NameCode", nameCode}}, "SEQ",
                       [&](DataSet& range) {
                         const std::string year = PermitNumber(range, "YearNo");
                         // The year is tested apart, as a number, so that a year of 0 does not
                         // make an otherwise empty range count as filled.
                         if (!AnyPermitText(range, {"EndNo", "StartNo", "Track"}) && year.empty()) return;
                         out.Group(3, "tw_LabelDetail", [&] {
                           out.Value(4, "tw_EndNumber", PermitText(range, "EndNo"));
                           out.Value(4, "tw_StartNumber", PermitText(range, "StartNo"));
                           out.Value(4, "tw_Track", PermitText(range, "Track"));
                           out.Value(4, yearTag, year);
                         });
                       });
    });
  });
}

void WriteApplicationTail(PermitXmlLines& out, const std::string& folder, DataSet& app,
                          const std::string& msgID) {
  if (AnyPermitText(app, {"LocalCName", "LocalAddress", "LocalTelNo"})) {
    out.Group(2, "tw_LocalManufacturer", [&] {
      out.Value(3, "tw_ChineseName", PermitText(app, "LocalCName"));
      const std::string address = PermitText(app, "LocalAddress");
      if (!address.empty()) out.Group(3, "Address", [&] { out.Value(4, "tw_ChineseLine", address); });
      out.Communication(3, PermitText(app, "LocalTelNo"), "TE");
    });
  }
  const std::string statement = PermitText(app, "OrgStatement");
  if (!statement.empty()) {
    out.Group(2, "tw_Quarantine", [&] {
      // The AdditionalInformation level is needed for reading back: the reader looks two levels up
      // from StatementDescription and must find tw_Quarantine there to fill OrgStatement.
      out.Group(3, "AdditionalInformation", [&] { out.Value(4, "StatementDescription", statement); });
    });
  }
  // The documents are collected first, because whether tw_Wine is opened at all depends on there
  // being one.
  std::vector<std::string> wineDocuments;
  ForEachPermitRow(folder, kDX5105WineTable, {{"MsgID", msgID}}, "AddDOCID", [&](DataSet& wine) {
    const std::string id = PermitText(wine, "AddDOCID");
    if (!id.empty()) wineDocuments.push_back(id);
  });
  const std::string previousCode = PermitText(app, "PreviousCode");
  const std::string previousID = PermitText(app, "PreviousID");
  if (previousCode.empty() && previousID.empty() && wineDocuments.empty()) return;
  // This group has to stay the last of the application: once it has been opened, the reader takes
  // no more AdditionalDocument elements as documents of that application.
  out.Group(2, "tw_Wine", [&] {
    for (const std::string& id : wineDocuments)
      out.Group(3, "AdditionalDocument", [&] { out.Value(4, "ID", id); });
    if (!previousCode.empty())
      out.Group(3, "GovernmentProcedure", [&] { out.Value(4, "PreviousCode", previousCode); });
    if (!previousID.empty()) out.Group(3, "PreviousDocument", [&] { out.Value(4, "ID", previousID); });
  });
}

}  // namespace

// Walks the application table and builds one tw_Application element per row, fetching the
// dependent rows by MsgID through separate queries, so the position in the application table is
// not disturbed.
bool WriteTWApplicationXML(const std::string& folder, std::vector<std::string>& lines) {
  DX5105Tables tables;
  if (!OpenDX5105Tables(tables, folder, true)) return false;
  Table& app = *tables.Applications;
  // With no applications the result is still a success, and not even an empty Declaration element
  // is added.
  if (app.RecordCount() == 0) return true;
  // The lines are built aside and handed over only when complete, so a database error halfway
  // leaves the caller's list as it was.
  std::vector<std::string> written;
  PermitXmlLines out(written);
  try {
    out.Line(0, "<Declaration>");
    for (app.First(); !app.Eof(); app.Next()) {
      const std::string msgID = PermitText(app, "MsgID");
      out.Group(1, "tw_Application", [&] {
        // The reference ID comes first because the reader stamps it on each dependent row as that
        // row begins; a document or label written ahead of it would be read back under the wrong
        // key.
        out.Value(2, "tw_FunctionalReferenceID", msgID);
        out.Value(2, "mk_eTradeType", PermitText(app, "eTradeType"));
        out.Value(2, "tw_ID", PermitText(app, "PermitID"));
        out.Value(2, "tw_PurposeCode", PermitText(app, "PurposeCode"));
        out.Value(2, "tw_TypeCode", PermitText(app, "DeclType"));
        WriteApplicationDocuments(out, folder, msgID);
        WriteApplicationParties(out, app);
        WriteApplicationLabels(out, folder, msgID);
        WriteApplicationTail(out, folder, app, msgID);
      });
    }
    out.Line(0, "</Declaration>");
  } catch (const DbError&) {
    // Half an application list would replace the whole one in the entry.
    return false;
  }
  lines.insert(lines.end(), written.begin(), written.end());
  return true;
}

}  // namespace vyr
